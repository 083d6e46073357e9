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

QString logField(const QString &text)
{
    // Backslashes are doubled first, so a path's "\n" is never read as a line break.
    QString field = text;
    field.replace(u'\\', QLatin1String("\\\\"));
    field.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    field.replace(u'\n', QLatin1String("\\n"));
    field.replace(u'\r', QLatin1String("\\n"));
    field.replace(u'\t', QLatin1String("\\t"));
    return field;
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
    f.write((logField(title) + '\t' + logField(text)).toUtf8() + '\n');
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
