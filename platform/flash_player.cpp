/*
 * Loads a movie, counts its frames on a timer and paints its text fields with the variables set on
 * it. Each way of loading goes through load, which replaces m_data, stops the timer and returns to
 * frame 1; Play then starts the timer behind tick, which moves m_frame and raises the end signals.
 * What alters the picture goes through changed, which schedules a repaint and emits
 * pictureChanged. paintEvent reads that state and descends through paintTimeline into sprites and
 * to paintField, which hands HTML text to paintHtml.
 */
#include "platform/flash_player.h"

#include "platform/background_writes.h"
#include "platform/paths.h"

#include <QDebug>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace platform {

namespace {

// Files larger than this are not read as movies.
constexpr qint64 kLargestMovie = 64 * 1024 * 1024;
// The movie's own timeline is level 0, so sprites nested up to eight deep are still painted.
constexpr int kDeepestSprite = 8;

// Any code other than 1, 2 or 3 aligns left.
Qt::Alignment alignmentFlag(int align)
{
    return align == 1 ? Qt::AlignRight
        : align == 2  ? Qt::AlignHCenter
        : align == 3  ? Qt::AlignJustify
                      : Qt::AlignLeft;
}

// The player's names for the fonts a device always has.
QString deviceFamily(const QString &name)
{
    if (name.isEmpty() || name == u"_sans")
        return QStringLiteral("Sans Serif");
    if (name == u"_serif")
        return QStringLiteral("Serif");
    if (name == u"_typewriter")
        return QStringLiteral("Monospace");
    return name;
}

} // namespace

ShockwaveFlash::ShockwaveFlash(QWidget *parent) : QWidget(parent)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ShockwaveFlash::tick);
}

void ShockwaveFlash::setMovie(const QString &storedPath)
{
    // A movie still on its way to disk plays from its bytes.
    if (const std::optional<QByteArray> bytes = background::pending(storedPath)) {
        load(storedPath, *bytes);
        return;
    }
    const QString native = paths::toNative(storedPath);
    QFile file(native);
    if (file.open(QIODevice::ReadOnly) && file.size() <= kLargestMovie) {
        load(storedPath, file.readAll());
        return;
    }
    // Loading no bytes still sets the name, stops the timer and resets the frame. The header is
    // then read from the file itself, so that its problem text says why the movie could not be
    // used.
    load(storedPath, {});
    m_data.header = readSwfHeaderOfFile(native);
    if (m_data.header.readable) {
        // A header that reads well means the size limit was the obstacle. It is blanked so that
        // the size and frame count of a movie that was not loaded are not reported.
        m_data.header = SwfHeader();
        m_data.header.problem = QStringLiteral("larger than a movie is read");
    }
}

void ShockwaveFlash::setMovieData(const QByteArray &bytes, const QString &name)
{
    load(name, bytes);
}

// The timer interval is the frame time rounded to whole milliseconds: 12 frames a second give 1000
// / 12 = 83.3, so 83. It is held to at least 1, because a zero interval fires on every pass of the
// event loop. m_variables is left alone, so values set before a load show in the new movie's
// fields.
void ShockwaveFlash::load(const QString &name, const QByteArray &bytes)
{
    m_timer.stop();
    m_movie = name;
    m_data = readSwfMovie(bytes);
    if (!m_data.header.readable)
        qDebug().noquote() << "Flash stand-in: movie" << name
                           << "not read:" << m_data.header.problem;
    else if (!m_data.complete)
        qDebug().noquote() << "Flash stand-in: movie" << name << "read in part:" << m_data.problem;
    // An unreadable movie ends at its first tick.
    m_timer.setInterval(m_data.header.readable
            ? std::max(1, int(std::lround(1000.0 / m_data.header.frameRate)))
            : 0);
    // Set directly and announced without showFrame, which would see no change when the old movie
    // also stood on frame 1.
    m_frame = 1;
    changed();
}

int ShockwaveFlash::TotalFrames() const
{
    return m_data.header.readable ? m_data.header.frameCount : 1;
}

void ShockwaveFlash::setPlaying(bool on)
{
    if (on)
        Play();
    else
        Stop();
}

void ShockwaveFlash::Play()
{
    // Starting a running timer restarts its interval, so a repeated Play delays the next frame.
    if (!m_movie.isEmpty())
        m_timer.start();
}

void ShockwaveFlash::Stop()
{
    m_timer.stop();
}

// A jump raises no end signals, even onto the last frame, and leaves the timer as it was.
void ShockwaveFlash::GotoFrame(int frame)
{
    if (showFrame(std::clamp(frame, 1, TotalFrames())))
        changed();
}

// Moves m_frame in any case, then compares the display lists of the old and new frame, so that
// frames which only count cause no repaint.
bool ShockwaveFlash::showFrame(int frame)
{
    if (frame == m_frame)
        return false;
    const int before = m_frame;
    m_frame = frame;
    const auto looks = [this](int shown) {
        QList<std::pair<int, QTransform>> out;
        for (const SwfPlaced &placed : m_data.timeline.displayAt(shown)) {
            // A sprite of several frames runs on by itself, so its frame is part of the look.
            const auto sprite = m_data.sprites.constFind(placed.characterId);
            // A three-frame sprite on movie frame 5 gives (5 - 1) % 3 = 1, counted from 0. Sprites
            // nested inside need no entry of their own, since paintTimeline derives their frame
            // from the outer sprite's.
            const int spriteFrame = sprite != m_data.sprites.cend() && sprite->frames > 1
                ? (shown - 1) % sprite->frames
                : 0;
            // Character and sprite frame are packed into one number: character 5 on sprite frame 1
            // gives 5121.
            out.append({ placed.characterId * 1024 + spriteFrame, placed.matrix });
        }
        return out;
    };
    return looks(before) != looks(frame);
}

void ShockwaveFlash::changed()
{
    update();
    emit pictureChanged();
}

void ShockwaveFlash::tick()
{
    const int last = TotalFrames();
    bool arrived = false;
    int next = m_frame;
    if (m_frame < last) {
        ++next;
        // Set only by the step onto the last frame, so standing there does not end another pass.
        arrived = next == last;
    } else if (last == 1) {
        arrived = true;
    } else if (m_loop) {
        next = 1;
    }
    if (showFrame(next))
        changed();
    // The timer stops before the signals go out, so a listener that calls Play from one of them is
    // not overruled afterwards.
    if (m_frame == last && !m_loop)
        m_timer.stop();
    if (arrived) {
        emit lastFrameReached();
        emit FSCommand(QStringLiteral("end"), QString());
    }
}

void ShockwaveFlash::setWMode(const QString &mode)
{
    if (mode == m_wmode)
        return;
    m_wmode = mode;
    changed();
}

void ShockwaveFlash::setBackgroundColor(int rgb)
{
    // Any negative value means the movie's own colour, and bits above the low 24 are dropped:
    // 0x01FF0000 becomes 0xFF0000.
    const int value = rgb < 0 ? -1 : rgb & 0xFFFFFF;
    if (value == m_backgroundColor)
        return;
    m_backgroundColor = value;
    changed();
}

void ShockwaveFlash::LoadMovie(int layer, const QString &url)
{
    if (layer == 0)
        setMovie(url);
    else
        qDebug().noquote() << "Flash stand-in: level" << layer << "not shown:" << url;
}

QString ShockwaveFlash::TGetProperty(const QString &, int property) const
{
    if (property == 8)
        return QString::number(m_data.header.width);
    if (property == 9)
        return QString::number(m_data.header.height);
    return QString();
}

void ShockwaveFlash::SetVariable(const QString &name, const QString &value)
{
    // Names are compared exactly here, while boundValue compares them by swf::variableKey. An
    // update keeps the variable's place in the list, and setting an equal value causes no repaint.
    for (auto &variable : m_variables) {
        if (variable.first == name) {
            if (variable.second == value)
                return;
            variable.second = value;
            changed();
            return;
        }
    }
    m_variables.append({ name, value });
    changed();
}

QString ShockwaveFlash::GetVariable(const QString &name) const
{
    for (const auto &variable : m_variables) {
        if (variable.first == name)
            return variable.second;
    }
    return QString();
}

// A null result means no variable is bound, which differs from a bound empty value: the latter
// blanks the field instead of leaving its initial text. The pointer leads into m_variables and
// holds only until that list changes.
const QString *ShockwaveFlash::boundValue(const QString &fieldVariable) const
{
    if (fieldVariable.isEmpty())
        return nullptr;
    const QString key = swf::variableKey(fieldVariable);
    // Searched from the end, so among names with the same key the one added last wins.
    for (auto it = m_variables.crbegin(); it != m_variables.crend(); ++it) {
        if (swf::variableKey(it->first) == key)
            return &it->second;
    }
    return nullptr;
}

void ShockwaveFlash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // In transparent mode nothing is filled. Otherwise a colour set by the host comes first, then
    // the movie's own, then black.
    if (m_wmode.compare(u"transparent", Qt::CaseInsensitive) != 0)
        painter.fillRect(rect(),
            m_backgroundColor >= 0     ? QColor::fromRgb(QRgb(m_backgroundColor))
                : m_data.hasBackground ? m_data.background
                                       : QColor(Qt::black));

    const QRectF stage = m_data.stage;
    QSet<QString> boundKeys;
    if (m_data.header.readable && stage.width() > 0 && stage.height() > 0) {
        // The whole stage shows, centred, at one scale for both directions.
        const double scale = std::min(width() / stage.width(), height() / stage.height());
        // Applied left to right: stage corner to the origin, scale, then centre. A 550 by 400
        // stage in a 1100 by 1000 widget gets scale min(2, 2.5) = 2 and an offset of 0 across and
        // (1000 - 800) / 2 = 100 down.
        const QTransform toWidget = QTransform::fromTranslate(-stage.left(), -stage.top())
            * QTransform::fromScale(scale, scale)
            * QTransform::fromTranslate(
                (width() - stage.width() * scale) / 2, (height() - stage.height() * scale) / 2);
        paintTimeline(painter, m_data.timeline, m_frame, toWidget, 0);
        // Collected from all the movie's fields, not just those on this frame, so a variable does
        // not turn into a plain line while its field is off stage. For an unreadable movie the set
        // stays empty and each non-empty variable is listed.
        for (const SwfField &field : m_data.fields) {
            if (!field.variable.isEmpty())
                boundKeys.insert(swf::variableKey(field.variable));
        }
    }

    painter.setClipping(false);
    painter.setFont(font());
    painter.setPen(Qt::white);
    const int lineHeight = painter.fontMetrics().height();
    int y = 0;
    for (const auto &variable : m_variables) {
        if (variable.second.isEmpty() || boundKeys.contains(swf::variableKey(variable.first)))
            continue;
        painter.drawText(QRect(2, y, width() - 4, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
            variable.second);
        y += lineHeight;
    }
}

void ShockwaveFlash::paintTimeline(QPainter &painter, const SwfTimelineSteps &timeline, int frame,
    const QTransform &toWidget, int nesting) const
{
    // A sprite that places itself would never end.
    if (nesting > kDeepestSprite)
        return;
    const QMap<int, SwfPlaced> list = timeline.displayAt(frame);
    // QMap iterates in ascending key order, so entries with higher keys are painted over lower
    // ones. Characters that are neither fields nor sprites are passed over.
    for (const SwfPlaced &placed : list) {
        // The placement applies first and the parent's transform after it; swapping them would
        // scale and shift in the wrong space.
        const QTransform transform = placed.matrix * toWidget;
        if (const auto field = m_data.fields.constFind(placed.characterId);
            field != m_data.fields.cend()) {
            paintField(painter, *field, transform);
        } else if (const auto sprite = m_data.sprites.constFind(placed.characterId);
                   sprite != m_data.sprites.cend()) {
            // Sprites run on their own, from the movie's frame.
            const int spriteFrame = sprite->frames > 0 ? (frame - 1) % sprite->frames + 1 : 1;
            paintTimeline(painter, *sprite, spriteFrame, transform, nesting + 1);
        }
    }
}

void ShockwaveFlash::paintField(
    QPainter &painter, const SwfField &field, const QTransform &transform) const
{
    // mapRect gives the upright rectangle around the mapped bounds, so the text of a rotated field
    // is still drawn level.
    const QRectF box = transform.mapRect(field.bounds);
    if (box.isEmpty())
        return;
    painter.save();
    painter.setClipRect(box);
    if (field.border) {
        painter.fillRect(box, Qt::white);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel inward puts the one-pixel line wholly inside the clip.
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }

    const QString *bound = boundValue(field.variable);
    QString text = bound ? *bound : (field.hasText ? field.initialText : QString());
    // The length of the mapped vertical unit, so the font size follows the vertical scale even
    // under rotation: height 12 at scale 2 gives 24 pixels.
    const double scale = std::hypot(transform.m21(), transform.m22());
    QFont font;
    const SwfFont face = m_data.fonts.value(field.fontId);
    font.setFamily(deviceFamily(face.name));
    font.setBold(face.bold);
    font.setItalic(face.italic);
    font.setPixelSize(std::max(1, int(std::lround(field.fontHeight * scale))));
    const QColor color = field.hasColor ? field.color : QColor(Qt::black);
    const double gutter = 2 * scale;
    const QRectF inner = box.adjusted(gutter, gutter, -gutter, -gutter);
    // A password field with HTML takes the plain path below, where its text can be masked.
    if (field.html && !field.password) {
        paintHtml(painter, field, text, font, color, scale, inner);
        painter.restore();
        return;
    }
    // Tags go before masking, so the asterisks stand for the text and not for its markup.
    if (field.html)
        text = swf::plainTextOfHtml(text);
    if (field.password)
        text.fill(u'*');
    if (!field.multiline) {
        const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
        if (end >= 0)
            text.truncate(end);
    }
    if (text.isEmpty()) {
        painter.restore();
        return;
    }

    painter.setFont(font);
    painter.setPen(color);
    int flags = Qt::AlignTop;
    // Justify, code 3, falls to left here; only paintHtml justifies.
    flags |= field.align == 1 ? Qt::AlignRight
        : field.align == 2    ? Qt::AlignHCenter
                              : Qt::AlignLeft;
    if (field.multiline && field.wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(inner, flags, text);
    painter.restore();
}

void ShockwaveFlash::paintHtml(QPainter &painter, const SwfField &field, const QString &html,
    const QFont &font, const QColor &color, double scale, const QRectF &inner) const
{
    QList<SwfHtmlParagraph> paragraphs = swf::htmlParagraphs(html);
    if (!field.multiline && paragraphs.size() > 1)
        paragraphs.resize(1);
    if (paragraphs.isEmpty())
        return;

    QTextDocument document;
    // Qt's default document margin would add to the gutter already taken off inner.
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(
        field.multiline && field.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    QTextCursor cursor(&document);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const SwfHtmlParagraph &paragraph = paragraphs[i];
        // A new document already holds one empty block, which takes the first paragraph; inserting
        // one for it too would leave a blank line on top.
        if (i > 0)
            cursor.insertBlock();
        QTextBlockFormat block;
        // A negative alignment means the paragraph names none, so the field's applies.
        block.setAlignment(alignmentFlag(paragraph.align >= 0 ? paragraph.align : field.align));
        cursor.setBlockFormat(block);
        for (const SwfHtmlRun &run : paragraph.runs) {
            QFont runFont = font;
            if (!run.face.isEmpty())
                runFont.setFamily(deviceFamily(run.face));
            if (run.size > 0)
                runFont.setPixelSize(std::max(1, int(std::lround(run.size * scale))));
            // A run can add bold or italic to the field's font but not take them away.
            runFont.setBold(font.bold() || run.bold);
            runFont.setItalic(font.italic() || run.italic);
            runFont.setUnderline(run.underline);
            QTextCharFormat format;
            format.setFont(runFont);
            format.setForeground(run.color.isValid() ? run.color : color);
            cursor.insertText(run.text, format);
        }
    }
    // Right, centred and justified blocks need a width to align against, as does wrapping.
    document.setTextWidth(inner.width());
    // drawContents paints from the document's own origin, so the painter is moved instead;
    // paintField's restore undoes this.
    painter.translate(inner.topLeft());
    document.drawContents(&painter, QRectF(QPointF(), inner.size()));
}

} // namespace platform
