#pragma once

#include <QStringList>
#include <QWidget>

#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The manual cricket score panel: the operator keeps the score by hand and the output's score
// bar shows it. Every value is read from its box when it is needed; all it does acts on the
// running output window at once, which it never loads.
class frmDirectCricketScores : public QWidget {
    Q_OBJECT

public:
    frmDirectCricketScores();
    ~frmDirectCricketScores() override;

    // Match box.
    QLineEdit *Text8; // batting team
    QLineEdit *Text15; // opposite team
    QLineEdit *Text6; // target
    QLineEdit *Text7; // overs of the chase
    QLineEdit *Text9; // batsman 1
    QLineEdit *Text10; // and his runs
    QLineEdit *Text11; // batsman 2
    QLineEdit *Text12; // and his runs
    // Score row.
    QLineEdit *Text3; // runs
    QLineEdit *Text4; // wickets
    QLineEdit *Text5; // overs, "42.5" for 42 overs and 5 balls
    QLineEdit *Text14; // overs shown on the bar
    QLabel *Label11; // run rate
    // Third lines of the bar.
    QLineEdit *Text13;
    QLineEdit *Text16;
    QLineEdit *Text17;
    QFrame *Frame1;
    QPushButton *Command6; // Show Target Score
    QPushButton *Command7; // To Win Equation
    QPushButton *Command4; // Batsman and Runs
    QPushButton *Command11; // Hide / Show
    QPushButton *Command1; // Update with Text13
    QPushButton *Command9; // Update with Text16
    QPushButton *Command10; // Update with Text17
    QPushButton *Command25; // Grab
    QPushButton *Command16; // Stop
    QPushButton *Command19; // Fire
    QPushButton *Command17; // Replay
    QPushButton *Command12; // Live
    QPushButton *Command8; // Exit
    // The up-downs' arrows: [0] down, [1] up.
    QToolButton *UpDown1[2];
    QToolButton *UpDown2[2];
    QToolButton *UpDown3[2];
    QToolButton *UpDownP1[2];
    QToolButton *UpDownP2[2];

    int16_t CompletedOvers = 0;
    int16_t BallsInOver = 0;
    int16_t ScoreBarHidden = 0;
    int16_t RunsNeeded = 0;
    int16_t BallsLeft = 0;

public slots:
    void Form_Load();
    void Form_Unload();

    // A new session's output starts without the bar: while the panel is open its score graphic
    // asks for it again and gets the values sent last, hidden if the operator hid it.
    void PutBarOnAir();

    void SendScores(const QString &line);
    // The bar's values for a score line, name and value in turn.
    QStringList scores(const QString &line) const;
    void UpdateRunRate();
    void ParseOvers(const QString &text);

    void Command6_Click();
    void Command7_Click();
    void Command4_Click();
    void Command11_Click();
    void Command1_Click();
    void Command9_Click();
    void Command10_Click();
    void Command25_Click();
    void Command16_Click();
    void Command19_Click();
    void Command17_Click();
    void Command12_Click();
    void Command8_Click();

    void UpDown1_UpClick();
    void UpDown1_DownClick();
    void UpDown2_UpClick();
    void UpDown2_DownClick();
    void UpDown3_UpClick();
    void UpDown3_DownClick();
    void UpDownP1_UpClick();
    void UpDownP1_DownClick();
    void UpDownP2_UpClick();
    void UpDownP2_DownClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The bar's values, name and value in turn, on the output; each kept as sent last, also
    // while no output runs.
    void sendToBar(const QStringList &values, bool restart = false);
    void showStep();
    // Whether the boxes the bar shows as numbers hold them; a refusal names the first that does
    // not.
    bool scoresHold();
    bool targetHolds();
    void prompt(const QString &text, QLineEdit *box);

    bool m_unloaded = false;
    QStringList m_barValues;
};
