#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class DirListBox;
class DriveListBox;
class QPushButton;

// The folder chooser: a topmost drive and folder list that hands the chosen folder to the
// category window or the extra folders window, by its mode.
class frmSelectAdPath2 : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString MyMode READ MyMode WRITE setMyMode)

public:
    frmSelectAdPath2();

    DriveListBox *Drive1;
    DirListBox *Dir1;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    QString MyMode() const { return m_mode; }
    // Also remembers the window that asks, so an answer never reaches one opened later.
    void setMyMode(const QString &mode);

public slots:
    void Form_Load();
    void Drive1_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    static QString requesterOf(const QString &mode);

    QString m_mode;
    QPointer<QWidget> m_requester;
};
