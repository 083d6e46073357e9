#pragma once

#include <QComboBox>
#include <QString>
#include <QTimer>
#include <QTreeWidget>

// The drive list of a folder browser: the existing drives of the drive model ("C:", "D:").
class DriveListBox : public QComboBox {
    Q_OBJECT

public:
    explicit DriveListBox(QWidget *parent = nullptr);

    // The chosen drive as "X:"; empty while the list is empty.
    QString Drive() const;
    // Chooses a drive by its letter ("c", "C:", "C:\Clips"); false, unchanged, when it does not
    // exist. Choosing another drive raises Change.
    bool setDrive(const QString &drive);
    // Re-reads the drives, keeping the chosen one while it exists.
    void Refresh();

signals:
    void Change();

private:
    QString m_drive;
};

// The folder list of a folder browser: the folder's ancestors from its drive root down to
// itself, then its subfolders, each entry holding its stored path.
class DirListBox : public QTreeWidget {
    Q_OBJECT

public:
    explicit DirListBox(QWidget *parent = nullptr);

    // The open folder (a stored path); empty before one was opened.
    QString Path() const { return m_path; }
    // Opens a folder; false, with the list unchanged, when it is no folder. Opening another
    // folder than the open one raises Change. Opened by a click, the list is laid out anew only
    // after the double-click time, so that a double-click's second click meets the entry its
    // first one opened.
    bool setPath(const QString &folder);
    // Lists the open folder again.
    void Refresh();
    // The folder an entry stands for.
    static QString entryPath(const QTreeWidgetItem *item);

signals:
    void Change();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString m_path;
    bool m_inClick = false;
    QTimer m_relayout;
};
