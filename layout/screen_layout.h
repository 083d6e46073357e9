#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The 20 components of the output screen's layout, numbered as the layout editor's boxes.
struct LayoutComponent {
    enum class File { None, Edition, Logo };
    enum class Kept { No, Yes, TopOnly };
    int no;
    const char *label;
    const char *topKey; // nullptr: none
    const char *leftKey; // nullptr: none
    const char *widthKey;
    const char *heightKey;
    File file;
    Kept kept;
    // The box's size on the canvas, in canvas pixels (the Movie box's comes from its keys).
    double boxWidth;
    double boxHeight;
};

constexpr int kLayoutComponents = 20;
const std::array<LayoutComponent, kLayoutComponents> &layoutComponents();

namespace layout_no {
constexpr int NewsLines = 0, Clock = 1, Weather = 2, BreakingNews = 3, Logo1 = 4, Captions = 8,
              Movie = 9, Scala = 10, PIP = 11, Watermark = 15, NowText = 16, NowBG = 17,
              BackInText = 18, BackIn = 19;
}

// A box on the editor's canvas, in canvas pixels (half the output frame's), fractions kept.
struct CanvasBox {
    double top = 0;
    double left = 0;
    double width = 0;
    double height = 0;
    bool visible = true;
};

// The editor's model: the boxes and the value labels, which hold output-frame pixels as text.
// The labels are what a save writes, whatever the boxes show.
struct LayoutModel {
    std::array<CanvasBox, kLayoutComponents> boxes;
    std::array<QString, kLayoutComponents> top;
    std::array<QString, kLayoutComponents> left;
    std::array<QString, kLayoutComponents> width; // Movie and P-I-P only
    std::array<QString, kLayoutComponents> height; // Movie and P-I-P only

    LayoutModel();

    // Buttons and keys: the box moves or grows by canvas pixels and the label shows twice the
    // new value. A size stops at 0.
    void moveBy(int n, double down, double right);
    void growBy(int n, double wider, double higher);
    // A drag of box n dropped at canvas point (x, y), pressed at offset (dx, dy) inside it.
    void dropAt(int n, double x, double y, int dx, int dy);
};

// Box sizes, labels and places from the settings values; the default layout when no top of
// components 0 to 4 is stored; the Scala box hidden while the output runs its own scripts.
void LoadPositions(LayoutModel &model);

// The default layout for the output resolution (720, 800, 1024, 1280 or 1920) and frame.
void applyDefaultLayout(LayoutModel &model, int resolution, double frameWidth, double frameHeight);

struct PositionSaveResult {
    bool written = true;
    QString message; // the failure shown, when not written
};

// Writes the position keys from the value labels, in order, the logo and watermark keys into
// chlogo.ini and the others into the edition settings file, setting each settings value. A
// Movie or P-I-P size label at 0 takes its default first. IniPath names the edition settings
// file afterwards.
PositionSaveResult SavePositions(LayoutModel &model);

// A value label's text for a number of output-frame pixels.
QString positionLabel(double value);

// The first layout a new station is given: the graphics it places over the programme, each one's
// size on air (the editor's box for the operator's own pictures), and the step that moves the
// later of two graphics that lie over each other to the nearest free place of the frame. A
// component the station has placed itself (kept) stays where it is.
const std::vector<int> &firstLayoutGraphics();
QSize onAirSize(int no, const LayoutModel &model);
// What the graphic draws from its place: its picture (onAirSize) and the text layers it lays at
// a margin from it (the breaking news's item over a picture sequence, the Now and back-in names).
QRect onAirExtent(int no, const LayoutModel &model);
void spreadFirstLayout(LayoutModel &model, const std::array<bool, kLayoutComponents> &kept);
