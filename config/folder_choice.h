#pragma once

#include <QString>
#include <QValidator>

class QMimeData;
class QWidget;

// What the folder windows share: the case a chosen folder keeps, the folder of a drop, the
// folder's name, and opening a folder on the desktop.
namespace folder_choice {

// The part after the last separator; empty when there is none or the path ends with one.
QString folderNameOf(const QString &path);
// A drive-form path ("e:\clips") upper-cased, as the drive model finds names without regard to
// case; a native path keeps its case.
QString chosenCase(const QString &path);
// The folder a drop names, stored form: the last local file, itself when it is a folder, its
// folder when it is a file; a name that does not exist is a file when it holds a dot. Empty
// when the drop carries no local files.
QString droppedFolder(const QMimeData *data);
bool folderExists(const QString &storedPath);
// The desktop opener on an existing folder, else the not-found message.
void openFolder(const QString &storedPath);
QString notFoundText(const QString &folder);

// The most an operator may type; text the window sets itself is kept whole.
class TypingLimit : public QValidator {
public:
    TypingLimit(int length, QObject *parent)
        : QValidator(parent)
        , m_length(length)
    {
    }
    State validate(QString &input, int &) const override
    {
        return input.size() > m_length ? Invalid : Acceptable;
    }

private:
    int m_length;
};

} // namespace folder_choice
