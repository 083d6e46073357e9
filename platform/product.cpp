/*
 * Keeps the product name in one function-local static, which starts as the build's name and is
 * replaced by setProductName, directly or from the command line.
 */
#include "platform/product.h"

#include <QStringList>

namespace platform {

namespace {
QString &current()
{
    static QString name = QStringLiteral(KELVANE_PRODUCT_NAME);
    return name;
}
} // namespace

QString productName()
{
    return current();
}

void setProductName(const QString &name)
{
    current() = name;
}

void initProductName(QStringList &args)
{
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--product") && i + 1 < args.size()) {
            setProductName(args[i + 1]);
            args.remove(i, 2);
            // Steps back because the next argument now sits at i.
            --i;
        } else if (args[i].startsWith(QLatin1String("--product="))) {
            setProductName(args[i].mid(10));
            args.remove(i);
            --i;
        }
    }
}

} // namespace platform
