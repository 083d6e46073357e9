#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include <memory>

class Pexor;
class QLineEdit;
class QPushButton;
class QTimer;

// The player calls of the box picker's preview; tests put a recording one in its place.
class PreviewCalls {
public:
    virtual ~PreviewCalls() = default;
    virtual void setFramesPerSecond(float rate) = 0;
    virtual void OpenFile(const QString &file) = 0;
    virtual void Start() = 0;
    virtual void SetImageSequenceOverlay(
        int index, const QString &pattern, int x, int y, int transparent, int alpha, int loop)
        = 0;
    virtual void SetTextOverlay(int index, const QString &caption, int x, int y,
        const QString &font, int size, int bold, int italic, int colour, int back, int scrollX,
        int scrollY)
        = 0;
};

// The picker's file label: a new text set by name, as the file browser and the asking windows
// set it, is told, so that the preview follows the file shown.
class PictureFileLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setFile NOTIFY fileChanged)

public:
    using QLabel::QLabel;
    void setFile(const QString &file);

signals:
    void fileChanged();
};

// The box picker: previews a box's picture sequence over a chequered picture with a sample
// text, lets the operator move the text and take the in and out seconds, and writes them back
// into the window that asked (the settings window, or the news settings for "BREAKING").
class frmShowPNG : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int PreviewSeconds MEMBER PreviewSeconds)
    Q_PROPERTY(int BoxLeft MEMBER BoxLeft)
    Q_PROPERTY(int BoxTop MEMBER BoxTop)

public:
    frmShowPNG();

    Pexor *Pexor1;
    QLabel *lblMode;
    QLabel *lblPNGFile;
    QLabel *lbltop;
    QLabel *lblLeft;
    QLabel *lblFontName;
    QLabel *lblFontSize;
    QWidget *Picture2;
    QLabel *Label2;
    QLineEdit *txtNowIn;
    QLineEdit *txtNowOut;
    QPushButton *Command1;
    QPushButton *Command2;
    QWidget *Picture1;
    QLabel *Label4;
    QLineEdit *txtNextIn;
    QLineEdit *txtNextOut;
    QPushButton *Command8;
    QPushButton *Command7;
    QLabel *Label5;
    QPushButton *cmdMoveUp;
    QPushButton *cmdMoveDown;
    QPushButton *cmdMoveLeft;
    QPushButton *cmdMoveRight;
    QPushButton *Command9;
    QPushButton *Command11;
    QPushButton *Command10;
    QPushButton *cmdMoveRight2;
    QPushButton *Command6;
    QPushButton *Command5;
    QPushButton *Command3;
    QPushButton *Command4;
    QTimer *Timer1;
    QTimer *Timer2;
    QLabel *Label3;
    QLabel *Label1;

    int PreviewSeconds = 0;
    int BoxLeft = 0;
    int BoxTop = 0;

    void setPreviewCalls(std::unique_ptr<PreviewCalls> calls);

public slots:
    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void Command6_Click();
    void Command3_Click();
    void Command5_Click();
    void Command4_Click();
    void resetCounter();

private:
    struct Fields;
    // The requesting window's fields for the mode shown; a window is null when it is not loaded.
    Fields fields() const;
    void startPreview();
    // A file changed after the preview started plays in its place.
    void followFile();
    void moveText(int dx, int dy);
    void showSampleText(int x, int y);
    // Runs a player call; a failure is shown and the window stays usable.
    template <typename F> bool playerCall(F &&call);

    std::unique_ptr<PreviewCalls> m_calls;
    QString m_previewFile; // the file the preview last started with
    bool m_followPending = false;
};
