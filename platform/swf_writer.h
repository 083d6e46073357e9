#pragma once

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace platform {

// A text field of a movie, drawn by the player in a device font. Sizes are in pixels.
struct SwfEditText {
    enum class Align { Left = 0, Right = 1, Center = 2, Justify = 3 };

    int id = 0;
    QRect bounds; // relative to the point the field is placed at
    int fontId = 0; // 0: no font
    int fontHeight = 12; // used with a font
    bool hasColor = true;
    QColor color = Qt::black;
    bool hasLayout = true; // alignment is only written with a layout
    Align align = Align::Left;
    bool border = false;
    bool multiline = false;
    bool wordWrap = false;
    bool html = false;
    bool readOnly = true;
    bool noSelect = true;
    QString variable; // the variable the field shows, "" for none
    bool hasText = false; // whether initialText is written
    QString initialText;
};

// A field of font fontId at the origin of its place, showing variable (and text until it is set).
SwfEditText swfTextField(int id, QSize size, int fontId, int fontHeight, const QColor &colour,
    const QString &variable, const QString &text = {});

// The control tags of a timeline: the movie's own, or a sprite's.
class SwfTimeline {
public:
    // Places a character at a depth, moved by a translation in pixels.
    void place(int depth, int characterId, QPoint translation = {});
    // Moves what is at a depth.
    void move(int depth, QPoint translation);
    void remove(int depth);
    void showFrame();
    // Any other tag, its body as given.
    void addTag(int code, const QByteArray &body);

    int frames() const { return m_frames; }
    // The tags, ending an open frame, and the End tag. A timeline without frames gets one.
    QByteArray finished() const;

protected:
    QByteArray m_tags;
    int m_frames = 0;
    bool m_open = false; // tags since the last frame
};

// Builds SWF movies in memory: a stage, a rate, a background, device fonts named without
// glyphs, edit-text fields, sprites and the timeline that places them. Strings are written as
// UTF-8, so the version is at least 6.
class SwfWriter : public SwfTimeline {
public:
    explicit SwfWriter(QSize stage, double frameRate = 25, int version = 8);

    void setBackground(const QColor &color);
    void defineFont(int id, const QString &name, bool bold = false, bool italic = false);
    void defineEditText(const SwfEditText &field);
    void defineSprite(int id, const SwfTimeline &timeline);

    // The file: "FWS" plain or "CWS" with its body zlib-compressed.
    QByteArray bytes(bool compressed = false) const;

private:
    QSize m_stage;
    double m_rate;
    int m_version;
};

namespace swf {
// A tag's header and body as they are laid out in a file.
QByteArray tag(int code, const QByteArray &body);
} // namespace swf

} // namespace platform
