#pragma once

#include "platform/swf_header.h"

#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QTransform>

namespace platform {

// What the Flash stand-in draws of a movie, read from its tags. Sizes are in pixels.
struct SwfFont {
    QString name;
    bool bold = false;
    bool italic = false;
};

struct SwfField {
    QRectF bounds; // relative to the point the field is placed at
    int fontId = 0;
    double fontHeight = 0;
    bool hasColor = false;
    QColor color = Qt::black;
    int align = 0; // 0 left, 1 right, 2 centre, 3 justified
    bool border = false;
    bool multiline = false;
    bool wordWrap = false;
    bool html = false;
    bool password = false;
    QString variable;
    bool hasText = false;
    QString initialText;
};

// One placing, moving or removal on a timeline, and the frame it belongs to.
struct SwfDisplayStep {
    enum Kind { Place, Move, Remove };
    Kind kind = Place;
    int frame = 1;
    int depth = 0;
    int characterId = 0; // Place only
    bool hasMatrix = false;
    QTransform matrix; // translation in pixels
};

struct SwfPlaced {
    int characterId = 0;
    QTransform matrix;
};

struct SwfTimelineSteps {
    QList<SwfDisplayStep> steps;
    int frames = 0; // frames shown

    // What stands at each depth once frame (from 1) is shown.
    QMap<int, SwfPlaced> displayAt(int frame) const;
};

struct SwfMovie {
    SwfHeader header;
    QRectF stage; // the stage rectangle of the header, in pixels
    bool complete = false; // every tag read up to End
    QString problem; // where reading stopped, when not complete
    bool hasBackground = false;
    QColor background;
    QHash<int, SwfFont> fonts;
    QHash<int, SwfField> fields;
    QHash<int, SwfTimelineSteps> sprites;
    SwfTimelineSteps timeline;
};

// Reads a whole movie ("FWS", or "CWS" inflated up to a bound). Reads are bounds-checked: a
// damaged tag list keeps what was read before the damage; bytes that are no movie give an
// unreadable header and nothing else.
SwfMovie readSwfMovie(QByteArrayView bytes);

// A stretch of an HTML field's text in one format. An empty face, a size of 0 and an invalid
// colour take the field's own.
struct SwfHtmlRun {
    QString text;
    QString face;
    double size = 0; // pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color;
};

struct SwfHtmlParagraph {
    int align = -1; // as SwfField::align; -1 takes the field's
    QList<SwfHtmlRun> runs;
};

namespace swf {
// The last segment of a variable path ("_root.a", "/:a", "a/b" all end in "a"), lower case.
QString variableKey(const QString &name);
// The paragraphs of an HTML field's text: <p align>, <font face size color>, <b>, <i>, <u> and
// <br>; a closing tag may be written with a backslash ("<\FONT>"); other tags are dropped and
// entities decoded, so no markup is ever shown.
QList<SwfHtmlParagraph> htmlParagraphs(const QString &html);
// The text of an HTML field without its tags, one line per paragraph.
QString plainTextOfHtml(const QString &html);
} // namespace swf

} // namespace platform
