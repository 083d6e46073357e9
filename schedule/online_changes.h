#pragma once

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>

class frmMovieData;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The console's overlay switches ("Online Changes"): info lines, scrolls, breaking news, weather,
// logos and watermark, cricket score bar and SMS poll. Most act through the output window's
// procedures; the logo fade, the score bar and the poll box drive its player directly.
class OnlineChanges : public QObject {
    Q_OBJECT

public:
    OnlineChanges(frmMovieData &window, QWidget *panel);

    QPushButton *cmdStartStopInfoLines;
    QPushButton *cmdRefreshInfoLines;
    QPushButton *cmdSetInfoLines;
    QPushButton *cmdStartStopScrolls;
    QPushButton *cmdRefreshScrolls;
    QPushButton *cmdNextScroll;
    QLineEdit *txtgoto;
    QPushButton *cmdScrollGoto;
    QPushButton *Command5;
    QPushButton *cmdStartStopBreakingNews;
    QPushButton *cmdSetBNEws;
    QPushButton *Command7;
    QPushButton *cmdWeatherBox;
    QPushButton *cmdSetWeather;
    QPushButton *cmdRefreshLogos;
    QPushButton *cmdSetLogos;
    QPushButton *cmdSetPositions;
    QPushButton *cmdCricketScore;
    QPushButton *cmdSMSPoll;
    QWidget *Picture17;
    QPushButton *Command22;
    QPushButton *cmdCricketScores2;
    QPushButton *cmdFootBall;
    // The logo fade's pace: one tick of this timer makes several steps.
    QTimer tmrLogoFade;
    static constexpr int kFadeTicks = 25;

    void chkLogo_Click(int n); // 1 to 4
    // then runs when the fade has ended (at once when nothing fades).
    void HideOverlayLogos(int NOX, std::function<void()> then);
    bool fading() const { return m_fadeSteps > 0; }

public slots:
    void LoadOnlineVars();
    void HideOverlayLogos(int NOX);
    void cmdRefreshLogos_Click();
    void cmdCricketScore_Click();
    void ShowHideCricketScores(int flag);
    void cmdStartStopInfoLines_Click();
    void cmdStartStopScrolls_Click();
    void cmdRefreshScrolls_Click();
    void cmdScrollGoto_Click();
    void cmdStartStopBreakingNews_Click();
    void cmdMovieName_Click();
    void cmdSMSPoll_Click();
    void Command22_Click();
    void cmdFootBall_Click();

public:
    // The poll box's second text line, and the third to fifth.
    static QString pollYesLine(const QString &serviceId, const QString &smsNumber);
    static QString pollNoLine(const QString &serviceId, const QString &smsNumber);

private:
    void fadeTick();
    std::array<QCheckBox *, 4> logoBoxes() const;

    frmMovieData &w;
    // The logo slot fading (0 to 3), -1 for none.
    int m_fadeSlot = 0;
    double m_fadeFrom = 0;
    int m_fadeDone = 0;
    int m_fadeSteps = 0;
    std::function<void()> m_afterFade;
};
