#include "platform/messages.h"

#include <QFile>
#include <QMutex>

namespace platform::messages {

namespace {
Observer &observer()
{
    static Observer o;
    return o;
}
} // namespace

void setObserver(Observer o)
{
    observer() = std::move(o);
}

void log(const QString &title, const QString &text)
{
    if (observer())
        observer()(title, text);
    const QString path = qEnvironmentVariable("KELVANE_MESSAGE_LOG");
    if (path.isEmpty())
        return;
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QString line = title + '\t' + text;
    line.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    line.replace('\n', QLatin1String("\\n"));
    line.replace('\r', QLatin1String("\\n"));
    f.write(line.toUtf8() + '\n');
}

bool autoAnswer()
{
    return !qEnvironmentVariableIsEmpty("KELVANE_AUTO_ANSWER");
}

QMessageBox::StandardButton systemBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                      const QString &text, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton)
{
    log(title, text);
    if (autoAnswer())
        return defaultButton;
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    const int r = box.exec();
    return static_cast<QMessageBox::StandardButton>(r);
}

} // namespace platform::messages
