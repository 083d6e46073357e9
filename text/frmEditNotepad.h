#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The captions strip: nine zones of 450 twips, caption record k in zone k from the left.
class CaptionStrip : public QWidget {
public:
    explicit CaptionStrip(QWidget *parent = nullptr);
    // Receives the press position in twips from the strip's left edge.
    std::function<void(int)> pressed;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// The plain-text editor of the breaking-news, caption and emergency-line files: the file named
// by its caption is saved whole; captions can be put on air at once.
class frmEditNotepad : public QWidget {
    Q_OBJECT

public:
    frmEditNotepad();

    // The file being edited; the opener sets it with the caption.
    QString FilePath;
    void setFile(const QString &storedPath);

    QPlainTextEdit *Text1;
    QPushButton *Command1, *Command2; // Save, Exit
    QLabel *Label1, *Label2, *Label3, *Label4;
    QFrame *Frame1;
    QLineEdit *txtDirectName, *txtDirectDes;
    QPushButton *Command3; // Show
    CaptionStrip *Picture13;

    // The caption zone of a press at x twips from the strip's left edge; 0 for none.
    static int captionZone(int xTwips);

public slots:
    void Form_Load();
    void Command1_Click(); // Save
    void Command2_Click(); // Exit
    void Command3_Click(); // Show
    void Picture13_MouseDown(int xTwips);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
