#pragma once

#include "platform/rtf.h"

#include <QTextEdit>

#include <cstdint>

class QTextDocument;

namespace platform {

// The rich-text model into a text document and back. Pictures keep the bytes they were read
// with; a picture that does not decode, or is larger than a sane screen picture, is left out.
void toTextDocument(const rtf::Document &model, QTextDocument &document);
// Every run gets a font and a size: the document's default where the text has none.
rtf::Document fromTextDocument(const QTextDocument &document);

// The rich-text box of the windows: a QTextEdit with the members the windows use. Colours are
// numbers 0x00BBGGRR; positions count characters, a paragraph end as one.
class RichTextBox : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString TextRTF READ TextRTF WRITE setTextRTF)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int SelStart READ SelStart WRITE setSelStart)
    Q_PROPERTY(int SelLength READ SelLength WRITE setSelLength)
    Q_PROPERTY(QString SelText READ SelText WRITE setSelText)
    Q_PROPERTY(int SelColor READ SelColor WRITE setSelColor)
    Q_PROPERTY(bool SelBold READ SelBold WRITE setSelBold)
    Q_PROPERTY(bool SelItalic READ SelItalic WRITE setSelItalic)
    Q_PROPERTY(bool SelUnderline READ SelUnderline WRITE setSelUnderline)
    Q_PROPERTY(QString SelFontName READ SelFontName WRITE setSelFontName)
    Q_PROPERTY(double SelFontSize READ SelFontSize WRITE setSelFontSize)
    Q_PROPERTY(int BackColor READ BackColor WRITE setBackColor)

public:
    explicit RichTextBox(QWidget *parent = nullptr);

    // The whole content as rich text (code-page characters, as the files hold it). Setting a
    // text that is not rich text shows it as plain text; setting damaged rich text shows what
    // could be read.
    QString TextRTF() const;
    void setTextRTF(const QString &rtf);
    QString Text() const; // paragraphs separated by CR LF
    void setText(const QString &text);

    int SelStart() const;
    void setSelStart(int start); // also empties the selection
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString &text); // replaces the selection, caret after it
    int32_t SelColor() const;
    void setSelColor(int32_t color);
    bool SelBold() const;
    void setSelBold(bool on);
    bool SelItalic() const;
    void setSelItalic(bool on);
    bool SelUnderline() const;
    void setSelUnderline(bool on);
    QString SelFontName() const;
    void setSelFontName(const QString &name);
    double SelFontSize() const;
    void setSelFontSize(double points);
    int32_t BackColor() const;
    void setBackColor(int32_t color);

    // Stored paths. fileType 0 is rich text, 1 plain text in the code page. A file that is not
    // whole rich text loads what could be read and returns false; SaveFile replaces the file
    // atomically.
    Q_INVOKABLE bool LoadFile(const QString &path, int fileType = 0);
    Q_INVOKABLE bool SaveFile(const QString &path, int fileType = 0);
    QString lastError() const { return m_error; }

private:
    QTextCharFormat selectionFormat() const;
    void mergeSelection(const QTextCharFormat &format);

    QString m_error;
};

} // namespace platform
