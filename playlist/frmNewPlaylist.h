#pragma once

#include <QWidget>

class QPushButton;
class PlaylistGridView;

// The offline list: a second playlist grid that the working window's playlist operations
// address while it is open, leaving the running order alone.
class frmNewPlaylist : public QWidget {
    Q_OBJECT

public:
    frmNewPlaylist();

    QWidget *Picture1;
    PlaylistGridView *FlexG;
    QPushButton *Command1; // Exit

public slots:
    void Form_Load();
    void ClearPL();
    void Command1_Click();
    // Exit's steps, once, however the window goes.
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_unloaded = false;
};
