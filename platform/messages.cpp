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

// One message as the log holds it: the title, a tab and the text, whose further lines each
// start with a tab, so a reader tells a message's own lines from the next message's title.
QString logEntry(QString title, QString text)
{
    title.replace(QLatin1String("\r\n"), QLatin1String(" "));
    title.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QLatin1String("\n"), QLatin1String("\n\t"));
    return title + u'\t' + text + u'\n';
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
    f.write(logEntry(title, text).toUtf8());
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
