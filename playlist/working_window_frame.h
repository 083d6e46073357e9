#pragma once

#include <QObject>
#include <QString>

#include <initializer_list>

class frmMovieData;
class QColor;
class QWidget;

// The working window's frame: what its load sets up for the edition and the settings, in order;
// its activation, exit and console tabs, and the error trap of the load's later steps. Controls
// that the on-air console builds are reached by name, so a panel not built is simply skipped.
class WorkingWindowFrame : public QObject {
    Q_OBJECT

public:
    explicit WorkingWindowFrame(frmMovieData &window);

    // The error trap of the load from the playlist on: the message, then what the error asks.
    void LoadErrorTrap(int number, const QString &description);

    // Label5's text for an output resolution.
    static QString resolutionText(int resolution);

    // Not a slot: the window's own load runs it, so a by-name load reaches the window alone.
    void Form_Load();

public slots:
    void Form_Activate();
    void cmdExit_Click();
    void GAExit8();
    void SSTab2_Click();
    void Command42_Click();
    void Command43_Click();
    void Label5_DblClick();
    void Picture10_DblClick();

private:
    void editionSteps();
    void laterSteps();
    // Hidden while a session or live runs (the output calls back into the window), else closed;
    // the main menu is shown either way.
    void leave(bool keepLoaded);
    QWidget *control(const char *name) const;
    void setShown(const char *name, bool shown) const;
    // The session bar and its check box in one colour, the session buttons in another.
    void barColours(const QColor &bar, const QColor &buttons,
        std::initializer_list<QWidget *> sessionButtons) const;

    frmMovieData &w;
};
