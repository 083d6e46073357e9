/*
 * Builds the caption movie in memory, writes it to disk when it is missing, and formats the HTML
 * for its two text fields. The field variables named while building are the ones a caller fills
 * with that HTML, so the names have to agree on both sides.
 */
#include "overlays/caption_movie.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/swf_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kStageWidth = 720;
constexpr int kStageHeight = 130;
constexpr int kRate = 25;
constexpr int kFrames = 5 * kRate;

QString escaped(QString text)
{
    // The ampersand goes first: replaced last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    text.replace(u'&', QLatin1String("&amp;"));
    text.replace(u'<', QLatin1String("&lt;"));
    text.replace(u'>', QLatin1String("&gt;"));
    return text;
}

QString wrapped(const QString &fontName, const QString &size, const QString &text)
{
    return QStringLiteral("<HTML><p align='center'><FONT FACE='") + fontName
        + QStringLiteral("' SIZE='") + size + QStringLiteral("'>") + escaped(text)
        + QStringLiteral("<\\FONT><\\HTML>");
}

} // namespace

QString captionMoviePath()
{
    return platform::paths::join(
        platform::paths::appPath(), QStringLiteral("BNSamples\\caption.swf"));
}

QByteArray captionMovie()
{
    platform::SwfWriter movie(QSize(kStageWidth, kStageHeight), kRate);
    movie.setBackground(QColor(0, 30, 90));
    movie.defineFont(1, QStringLiteral("Arial"), true);
    const auto field = [&](int id, QRect bounds, const QString &variable) {
        platform::SwfEditText text;
        text.id = id;
        text.bounds = bounds;
        text.fontId = 1;
        text.fontHeight = 30;
        text.color = Qt::white;
        text.align = platform::SwfEditText::Align::Center;
        text.multiline = true;
        text.wordWrap = true;
        text.html = true;
        text.variable = variable;
        movie.defineEditText(text);
    };
    field(2, QRect(0, 0, kStageWidth, 66), QStringLiteral("txtname"));
    field(3, QRect(0, 0, kStageWidth, 56), QStringLiteral("txtheading"));
    // A rule between the two lines draws in from the left in the first second.
    platform::SwfEditText rule;
    rule.id = 4;
    rule.bounds = QRect(0, 0, kStageWidth - 80, 4);
    rule.border = true;
    movie.defineEditText(rule);
    // The first number is the depth and the second the id defined above; the later move()
    // addresses the rule by its depth, 1.
    movie.place(1, 4, QPoint(-kStageWidth, 68));
    movie.place(2, 2, QPoint(0, 2));
    movie.place(3, 3, QPoint(0, 72));
    for (int frame = 0; frame < kFrames; ++frame) {
        // The slide grows by 28.8 a frame, cut to whole pixels, and stops at 720. Frame 10 gives
        // 288 and x = -392; from frame 25 on x stays 40, which centres the 640 wide rule on the
        // stage.
        const int slide = std::min(kStageWidth, frame * kStageWidth / kRate);
        movie.move(1, QPoint(slide - kStageWidth + 40, 68));
        movie.showFrame();
    }
    return movie.bytes();
}

bool ensureCaptionMovie()
{
    const QString native = platform::paths::toNative(captionMoviePath());
    // An existing file is kept whatever it holds, so a change to captionMovie() does not reach a
    // folder that already has one.
    if (QFile::exists(native))
        return true;
    QDir().mkpath(QFileInfo(native).absolutePath());
    return platform::writeFileAtomically(native, captionMovie());
}

QString captionNameHtml(const QString &fontName, int size, const QString &name)
{
    return wrapped(fontName, QString::number(qint64(size) * 3), name);
}

QString captionHeadingHtml(const QString &fontName, int size, const QString &heading)
{
    // Written as a decimal, so 15 gives "37.5".
    const qint64 fives = qint64(size) * 5;
    // Whole-number arithmetic keeps the half exact: 15 makes 75 fives, 75 / 2 is 37, and the
    // remainder adds ".5". An even size such as 20 gives "50".
    QString text = QString::number(fives / 2);
    if (fives % 2 != 0)
        text += QStringLiteral(".5");
    return wrapped(fontName, text, heading);
}
