/*
 * Converts rich text between the rtf model and a QTextDocument, and builds a text box's properties
 * and file access on that conversion. Loading runs from bytes through rtf::read and toTextDocument
 * into the box's document; saving runs back through fromTextDocument and rtf::write. A raise and a
 * picture's original bytes and sizes travel as user properties on the character format, so both
 * directions must agree on the ids and their contents. The Sel members work on the widget's text
 * cursor, which makes them depend on the current selection or caret.
 */
#include "platform/rich_text_box.h"

#include "platform/atomic_file.h"
#include "platform/back_color.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/units.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <cmath>

namespace platform {

namespace {

// Properties that carry what a text document has no place for.
constexpr int kUpProperty = QTextFormat::UserProperty + 1;
// insertPicture sets these three and pictureOf reads them back. Whether the bytes are present
// tells a picture that came from the model from one added in the box.
constexpr int kPictureBytes = QTextFormat::UserProperty + 2;
constexpr int kPictureKind = QTextFormat::UserProperty + 3;
// Six numbers in the order picw, pich, picwgoal, pichgoal, scalex, scaley. The writer and the
// reader must keep the same order, and a list of another length is ignored.
constexpr int kPictureSizes = QTextFormat::UserProperty + 4;

// Larger pictures are not shown: a hostile header cannot make the box allocate gigabytes.
constexpr int kMaxPictureSide = 8192;
// The total is tighter than the side limit: 8192 x 8192 is 67108864 pixels, twice this value, so a
// picture at both side limits is refused.
constexpr qint64 kMaxPicturePixels = 32LL * 1024 * 1024;

// An empty font, a size of 0 and an absent colour set no property, which leaves the document's
// defaults in force. Weight, italic and underline are set in either state, so they do not carry
// over from the text before.
QTextCharFormat toCharFormat(const rtf::CharFormat &f)
{
    QTextCharFormat out;
    if (!f.font.isEmpty())
        out.setFontFamilies(QStringList { f.font });
    if (f.halfPoints > 0)
        out.setFontPointSize(f.halfPoints / 2.0);
    if (f.color)
        out.setForeground(fromWinColor(*f.color));
    if (f.highlight)
        out.setBackground(fromWinColor(*f.highlight));
    if (f.up != 0)
        out.setProperty(kUpProperty, f.up);
    out.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    out.setFontItalic(f.italic);
    out.setFontUnderline(f.underline);
    return out;
}

// The reverse of toCharFormat, except that a missing font or size is filled in from defaultFont
// instead of staying empty.
rtf::CharFormat fromCharFormat(const QTextCharFormat &f, const QFont &defaultFont)
{
    rtf::CharFormat out;
    const QStringList families = f.fontFamilies().toStringList();
    out.font = families.isEmpty() ? defaultFont.family() : families.first();
    const double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                                     : defaultFont.pointSizeF();
    // 10.5 points become 21 half points. A default font sized in pixels reports -1 points, which
    // becomes 0, the model's default size.
    out.halfPoints = points > 0 ? int(std::lround(points * 2)) : 0;
    // The property can be present with a NoBrush brush, which still means no colour of its own.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        out.color = toWinColor(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        out.highlight = toWinColor(f.background().color());
    out.up = f.intProperty(kUpProperty);
    // The model knows only bold or not, so a DemiBold weight comes back from a save as Bold.
    out.bold = f.fontWeight() >= QFont::DemiBold;
    out.italic = f.fontItalic();
    out.underline = f.fontUnderline();
    return out;
}

QImage decodePicture(const rtf::Picture &p)
{
    QByteArray bytes = p.data;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, p.kind == rtf::Picture::Kind::Png ? "png" : "jpeg");
    // QImageReader::size() takes the size from the header without decoding the pixels, so an
    // oversized picture is refused before its image is allocated.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide
        || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return QImage();
    return reader.read();
}

// The run must have a picture, and number must be unique within the document because it makes the
// resource name. A picture that cannot be decoded inserts nothing.
void insertPicture(QTextCursor &cursor, const rtf::Run &run, int number)
{
    const rtf::Picture &p = *run.picture;
    const QImage image = decodePicture(p);
    if (image.isNull())
        return;
    const QString name = QStringLiteral("rtfpict:%1").arg(number);
    // The image format holds only a name; the layout finds the image by looking that name up among
    // the document's resources.
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.merge(toCharFormat(run.format));
    f.setName(name);
    // The goal is in twips, 15 a pixel: picwgoal 3000 is 200 pixels, and scalex 50 then shows it
    // 100 pixels wide. Without a goal, the decoded image's own pixel size is scaled.
    const double w = p.picwgoal > 0 ? p.picwgoal / double(kTwipsPerPixel) : image.width();
    const double h = p.pichgoal > 0 ? p.pichgoal / double(kTwipsPerPixel) : image.height();
    f.setWidth(w * p.scalex / 100.0);
    f.setHeight(h * p.scaley / 100.0);
    // Keeping the original bytes means that saving does not encode the picture again, which would
    // cost a JPEG some quality.
    f.setProperty(kPictureBytes, p.data);
    f.setProperty(kPictureKind, int(p.kind));
    f.setProperty(kPictureSizes,
        QVariantList { p.picw, p.pich, p.picwgoal, p.pichgoal, p.scalex, p.scaley });
    cursor.insertImage(f);
}

rtf::Picture pictureOf(const QTextImageFormat &f, const QTextDocument &document)
{
    rtf::Picture p;
    // The stored bytes and sizes win over the format's present width and height, so a picture from
    // the model is returned as it was read.
    if (f.hasProperty(kPictureBytes)) {
        p.data = f.property(kPictureBytes).toByteArray();
        p.kind = rtf::Picture::Kind(f.intProperty(kPictureKind));
        const QVariantList sizes = f.property(kPictureSizes).toList();
        if (sizes.size() == 6) {
            p.picw = sizes[0].toInt();
            p.pich = sizes[1].toInt();
            p.picwgoal = sizes[2].toInt();
            p.pichgoal = sizes[3].toInt();
            p.scalex = sizes[4].toInt();
            p.scaley = sizes[5].toInt();
        }
        return p;
    }
    // A picture pasted or inserted in the box: stored as PNG.
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(f.name()));
    // The resource may hold a QImage or a QPixmap. When it gives neither, the picture keeps empty
    // data, which fromTextDocument takes as a sign to skip it.
    QImage image = resource.value<QImage>();
    if (image.isNull())
        image = resource.value<QPixmap>().toImage();
    if (image.isNull())
        return p;
    QBuffer buffer(&p.data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    p.picw = image.width();
    p.pich = image.height();
    const double w = f.width() > 0 ? f.width() : image.width();
    const double h = f.height() > 0 ? f.height() : image.height();
    // A picture shown 100 pixels wide gets a goal of 1500 twips. The scales stay at 100, so the
    // goal alone carries the shown size.
    p.picwgoal = int(std::lround(w * kTwipsPerPixel));
    p.pichgoal = int(std::lround(h * kTwipsPerPixel));
    return p;
}

Qt::Alignment toAlignment(rtf::Align a)
{
    switch (a) {
    case rtf::Align::Center:
        return Qt::AlignHCenter;
    case rtf::Align::Right:
        return Qt::AlignRight;
    case rtf::Align::Justify:
        return Qt::AlignJustify;
    case rtf::Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

rtf::Align fromAlignment(Qt::Alignment a)
{
    // An alignment is a set of flags that may include vertical ones, so single bits are tested. No
    // matching flag means left.
    if (a & Qt::AlignHCenter)
        return rtf::Align::Center;
    if (a & Qt::AlignRight)
        return rtf::Align::Right;
    if (a & Qt::AlignJustify)
        return rtf::Align::Justify;
    return rtf::Align::Left;
}

} // namespace

void toTextDocument(const rtf::Document &model, QTextDocument &document)
{
    document.clear();
    QTextCursor cursor(&document);
    // The edit block makes the inserts one change to the document and must be closed by
    // endEditBlock().
    cursor.beginEditBlock();
    int pictures = 0;
    for (qsizetype i = 0; i < model.paragraphs.size(); ++i) {
        const rtf::Paragraph &p = model.paragraphs.at(i);
        QTextBlockFormat block;
        block.setAlignment(toAlignment(p.align));
        // A cleared document still has one empty block. The first paragraph formats that block and
        // later ones add their own; inserting for the first too would leave an empty paragraph on
        // top.
        if (i == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        QTextCharFormat last;
        for (const rtf::Run &run : p.runs) {
            if (run.picture) {
                // The number goes up even when the picture is left out, so names can have gaps but
                // do not repeat.
                insertPicture(cursor, run, ++pictures);
                continue;
            }
            last = toCharFormat(run.format);
            cursor.insertText(run.text, last);
        }
        // An empty paragraph keeps the format its text would have.
        if (p.runs.isEmpty() && i > 0)
            cursor.setBlockCharFormat(cursor.charFormat());
    }
    cursor.endEditBlock();
}

rtf::Document fromTextDocument(const QTextDocument &document)
{
    rtf::Document out;
    const QFont defaultFont = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        rtf::Paragraph p;
        p.align = fromAlignment(block.blockFormat().alignment());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            const rtf::CharFormat format = fromCharFormat(f, defaultFont);
            if (f.isImageFormat()) {
                const rtf::Picture picture = pictureOf(f.toImageFormat(), document);
                if (picture.data.isEmpty())
                    continue;
                // Neighbouring characters of equal format share a fragment, so the same picture
                // twice in a row is one fragment of length 2 and needs two runs.
                for (qsizetype n = 0; n < fragment.length(); ++n)
                    p.runs.append(rtf::Run { QString(), format, picture });
                continue;
            }
            QString text = fragment.text();
            // This character stands for an embedded object. Outside an image format there is no
            // picture to store for it, so only the real text is kept.
            text.remove(QChar::ObjectReplacementCharacter);
            if (text.isEmpty())
                continue;
            // Fragments that differ in Qt's terms can be equal in the model, such as DemiBold
            // beside Bold. Joining them keeps the number of runs down; a picture run is not
            // extended because its text must stay empty.
            if (!p.runs.isEmpty() && !p.runs.last().picture && p.runs.last().format == format)
                p.runs.last().text += text;
            else
                p.runs.append(rtf::Run { text, format, std::nullopt });
        }
        // An empty block is added as a paragraph without runs, so blank lines survive.
        out.paragraphs.append(p);
    }
    return out;
}

RichTextBox::RichTextBox(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
}

QString RichTextBox::TextRTF() const
{
    // The bytes are turned into characters through the code page so that setTextRTF and SaveFile
    // can turn them back with toCodePage.
    return fromCodePage(rtf::write(fromTextDocument(*document()), document()->defaultFont().family()));
}

void RichTextBox::setTextRTF(const QString &rtf)
{
    const QByteArray bytes = toCodePage(rtf);
    if (!rtf::looksLikeRtf(bytes)) {
        setText(rtf);
        return;
    }
    toTextDocument(rtf::read(bytes).document, *document());
    moveCursor(QTextCursor::Start);
}

QString RichTextBox::Text() const
{
    QStringList paragraphs;
    // A line break inside a paragraph becomes a vertical tab, which keeps it distinct from the CR
    // LF between paragraphs.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        paragraphs << block.text().replace(QChar::LineSeparator, u'\v');
    return paragraphs.join(QStringLiteral("\r\n"));
}

void RichTextBox::setText(const QString &text)
{
    QString plain = text;
    // CR LF must be folded first: replacing single CRs before it would turn each pair into two
    // line ends. "a\r\nb\rc" gives three paragraphs.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    setPlainText(plain);
}

int RichTextBox::SelStart() const
{
    return textCursor().selectionStart();
}

void RichTextBox::setSelStart(int start)
{
    QTextCursor c = textCursor();
    // characterCount() includes the final paragraph end, so the last position is one less: "abc"
    // counts 4 and allows 0 to 3.
    c.setPosition(std::clamp(start, 0, document()->characterCount() - 1));
    // textCursor() returns a copy, so a change has no effect on the box until it is set back.
    setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

// Measured from the present selection start, so set SelStart first; setting it afterwards empties
// the selection again.
void RichTextBox::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    // In "abc" with start 2, a length of 5 ends at 3. A negative length counts as 0.
    const int end = std::clamp(start + std::max(length, 0), 0, document()->characterCount() - 1);
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const
{
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

void RichTextBox::setSelText(const QString &text)
{
    QTextCursor c = textCursor();
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // insertText() removes the selection first and starts a new paragraph at each LF.
    c.insertText(plain);
    setTextCursor(c);
}

QTextCharFormat RichTextBox::selectionFormat() const
{
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return selection.charFormat();
    // The format of the first selected character.
    QTextCursor c(document());
    // charFormat() describes the character before the cursor, hence the step past the first one.
    // The selection is not empty here, so this position exists. In a mixed selection only that
    // character decides what the getters report.
    c.setPosition(selection.selectionStart() + 1);
    return c.charFormat();
}

void RichTextBox::mergeSelection(const QTextCharFormat &format)
{
    // A merge changes only the properties set in format, so making text bold leaves its font and
    // colour alone. Without a selection it affects what is typed next.
    mergeCurrentCharFormat(format);
}

int32_t RichTextBox::SelColor() const
{
    const QTextCharFormat f = selectionFormat();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        return int32_t(toWinColor(f.foreground().color()));
    return int32_t(toWinColor(palette().color(QPalette::Text)));
}

void RichTextBox::setSelColor(int32_t color)
{
    QTextCharFormat f;
    f.setForeground(shownColor(color));
    mergeSelection(f);
}

bool RichTextBox::SelBold() const
{
    // The same threshold as in fromCharFormat, so text reported as bold is also saved as bold.
    return selectionFormat().fontWeight() >= QFont::DemiBold;
}

void RichTextBox::setSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeSelection(f);
}

bool RichTextBox::SelItalic() const
{
    return selectionFormat().fontItalic();
}

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeSelection(f);
}

bool RichTextBox::SelUnderline() const
{
    return selectionFormat().fontUnderline();
}

void RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeSelection(f);
}

QString RichTextBox::SelFontName() const
{
    const QStringList families = selectionFormat().fontFamilies().toStringList();
    return families.isEmpty() ? document()->defaultFont().family() : families.first();
}

void RichTextBox::setSelFontName(const QString &name)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList { name });
    mergeSelection(f);
}

double RichTextBox::SelFontSize() const
{
    const QTextCharFormat f = selectionFormat();
    // The default font's size is -1 when that font was set in pixels, and callers then get -1.
    return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                     : document()->defaultFont().pointSizeF();
}

void RichTextBox::setSelFontSize(double points)
{
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeSelection(f);
}

int32_t RichTextBox::BackColor() const
{
    return backColor(this);
}

void RichTextBox::setBackColor(int32_t color)
{
    // The qualifier is needed because the plain name would find this member and hide the free
    // function.
    platform::setBackColor(this, color);
}

bool RichTextBox::LoadFile(const QString &path, int fileType)
{
    m_error.clear();
    QFile file(paths::toNative(path));
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (fileType == 1) {
        setText(fromCodePage(bytes));
        return true;
    }
    // Failing here leaves the box's content as it was, and so does a file that cannot be opened.
    if (!rtf::looksLikeRtf(bytes)) {
        m_error = QStringLiteral("Invalid file format");
        return false;
    }
    const rtf::ReadResult result = rtf::read(bytes);
    toTextDocument(result.document, *document());
    moveCursor(QTextCursor::Start);
    // The box already shows the part that could be read, so a false result at this point does not
    // mean that the old content is still there.
    if (!result.complete)
        m_error = QStringLiteral("Invalid file format: ") + result.problem;
    return result.complete;
}

bool RichTextBox::SaveFile(const QString &path, int fileType)
{
    m_error.clear();
    const QByteArray bytes = fileType == 1 ? toCodePage(Text()) : toCodePage(TextRTF());
    return writeFileAtomically(paths::toNative(path), bytes, &m_error);
}

} // namespace platform
