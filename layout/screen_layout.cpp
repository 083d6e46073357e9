/*
 * Carries component positions between three forms: the settings values in the store, text labels
 * in output-frame pixels, and boxes on a canvas at half that scale. Loading fills the labels from
 * the settings and then the boxes from the labels. Edits and the default layout work the other
 * way, changing a box first and deriving its label from it. Saving reads only the labels, writes
 * their text to the two ini files and then sets the matching settings value. A static component
 * table ties a component's number to its keys, and the store's IniPath is switched during a save
 * and put back at its end.
 */
#include "layout/screen_layout.h"

#include "core/debug_trace.h"
#include "core/dialogs.h"
#include "core/store.h"
#include "layout/key_writer.h"
#include "platform/value_rules.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

using File = LayoutComponent::File;
using Kept = LayoutComponent::Kept;

using Value = std::variant<std::monostate, int16_t *, int32_t *, double *>;

// The settings value named like a position key.
Value valueOf(const char *key)
{
    SettingsStore &s = store();
    struct Entry {
        const char *key;
        Value value;
    };
    // The entries hold pointers into the live store, so a caller that writes through one changes
    // the setting itself. A new position key needs a row here as well as in the component table:
    // without it the key loads as 0 and a save leaves its setting unchanged.
    const Entry table[] = {
        { "NEWSLINEBOXLEFT", &s.NEWSLINEBOXLEFT },
        { "CLOCKTOP", &s.CLOCKTOP },
        { "CLOCKLEFT", &s.CLOCKLEFT },
        { "WEATHERTOP", &s.WEATHERTOP },
        { "WEATHERLEFT", &s.WEATHERLEFT },
        { "BNEWSTOP", &s.BNEWSTOP },
        { "BNEWSLEFT", &s.BNEWSLEFT },
        { "LogoTop1", &s.LogoTop1 },
        { "LogoLeft1", &s.LogoLeft1 },
        { "LogoTop2", &s.LogoTop2 },
        { "LogoLeft2", &s.LogoLeft2 },
        { "LogoTop3", &s.LogoTop3 },
        { "LogoLeft3", &s.LogoLeft3 },
        { "LogoTop4", &s.LogoTop4 },
        { "LogoLeft4", &s.LogoLeft4 },
        { "CAPTIONTOP", &s.CAPTIONTOP },
        { "CAPTIONLEFT", &s.CAPTIONLEFT },
        { "MOVIETOP", &s.MOVIETOP },
        { "MOVIELEFT", &s.MOVIELEFT },
        { "MOVIEWIDTH", &s.MOVIEWIDTH },
        { "MOVIEHEIGHT", &s.MOVIEHEIGHT },
        { "SCALATOP", &s.SCALATOP },
        { "WLIVETOP", &s.WLIVETOP },
        { "WLIVELEFT", &s.WLIVELEFT },
        { "WLIVEWIDTH", &s.WLIVEWIDTH },
        { "WLIVEHEIGHT", &s.WLIVEHEIGHT },
        { "SCORETOP", &s.SCORETOP },
        { "SCORELEFT", &s.SCORELEFT },
        { "ComingTOP", &s.ComingTOP },
        { "ComingLEFT", &s.ComingLEFT },
        { "PollBoxTop", &s.PollBoxTop },
        { "PollBoxleft", &s.PollBoxleft },
        { "LogoTop5", &s.LogoTop5 },
        { "LogoLeft5", &s.LogoLeft5 },
        { "NowBGTop", &s.NowBGTop },
        { "NowBGLeft", &s.NowBGLeft },
        { "BackinBGTop", &s.BackinBGTop },
        { "BackinBGLeft", &s.BackinBGLeft },
    };
    for (const Entry &e : table) {
        if (qstrcmp(e.key, key) == 0)
            return e.value;
    }
    // An unknown key gives the empty alternative, which valueNumber reads as 0 and setValue
    // ignores.
    return {};
}

// Widens whichever type the setting has to double, so that labels are made the same way for
// 16-bit, 32-bit and fractional settings.
double valueNumber(const char *key)
{
    return std::visit(
        [](auto v) -> double {
            if constexpr (std::is_same_v<decltype(v), std::monostate>)
                return 0;
            else
                return double(*v);
        },
        valueOf(key));
}

// Sets the settings value from the number written: whole numbers rounded, halves to even.
void setValue(const char *key, double number)
{
    std::visit(
        [number](auto v) {
            using T = decltype(v);
            // The target's type decides the conversion. A label of "12.5" sets a whole-number
            // setting to 12, while the file has already been given the text "12.5". The empty
            // alternative matches no branch, so nothing is set.
            if constexpr (std::is_same_v<T, int16_t *>)
                *v = platform::toI16(number);
            else if constexpr (std::is_same_v<T, int32_t *>)
                *v = platform::toI32(number);
            else if constexpr (std::is_same_v<T, double *>)
                *v = platform::keep15(number);
        },
        valueOf(key));
}

double labelNumber(const QString &label)
{
    return platform::leadingNumber(label);
}

} // namespace

// Row i must carry number i: LoadPositions goes by the number in the row, while SavePositions
// indexes the table directly. A null key means that coordinate has no setting of its own, and a
// row with a width key must have a height key too.
const std::array<LayoutComponent, kLayoutComponents> &layoutComponents()
{
    static const std::array<LayoutComponent, kLayoutComponents> table = { {
        { 0, "NewsLines", nullptr, "NEWSLINEBOXLEFT", nullptr, nullptr, File::Edition, Kept::No,
            400, 30 },
        { 1, "Clock", "CLOCKTOP", "CLOCKLEFT", nullptr, nullptr, File::Edition, Kept::Yes, 40, 14 },
        { 2, "Weather Box", "WEATHERTOP", "WEATHERLEFT", nullptr, nullptr, File::Edition, Kept::Yes,
            72, 30 },
        { 3, "Breaking News", "BNEWSTOP", "BNEWSLEFT", nullptr, nullptr, File::Edition, Kept::Yes,
            333, 30 },
        { 4, "Logo1", "LogoTop1", "LogoLeft1", nullptr, nullptr, File::Logo, Kept::Yes, 40, 30 },
        { 5, "Logo2", "LogoTop2", "LogoLeft2", nullptr, nullptr, File::Logo, Kept::Yes, 40, 30 },
        { 6, "Logo3", "LogoTop3", "LogoLeft3", nullptr, nullptr, File::Logo, Kept::Yes, 40, 30 },
        { 7, "Logo4", "LogoTop4", "LogoLeft4", nullptr, nullptr, File::Logo, Kept::Yes, 40, 30 },
        { 8, "Captions", "CAPTIONTOP", "CAPTIONLEFT", nullptr, nullptr, File::Edition, Kept::Yes,
            111, 30 },
        { 9, "Movie", "MOVIETOP", "MOVIELEFT", "MOVIEWIDTH", "MOVIEHEIGHT", File::Edition,
            Kept::Yes, 0, 0 },
        { 10, "Scala", "SCALATOP", nullptr, nullptr, nullptr, File::Edition, Kept::TopOnly, 60,
            60 },
        { 11, "P-I-P", "WLIVETOP", "WLIVELEFT", "WLIVEWIDTH", "WLIVEHEIGHT", File::Edition,
            Kept::Yes, 80, 60 },
        { 12, "Cricket Score", "SCORETOP", "SCORELEFT", nullptr, nullptr, File::Edition, Kept::Yes,
            72, 30 },
        { 13, "Coming Up", "ComingTOP", "ComingLEFT", nullptr, nullptr, File::Edition, Kept::Yes,
            112, 30 },
        { 14, "Poll Box", "PollBoxTop", "PollBoxleft", nullptr, nullptr, File::Edition, Kept::Yes,
            1, 1 },
        { 15, "Watermark", "LogoTop5", "LogoLeft5", nullptr, nullptr, File::Logo, Kept::Yes, 40,
            30 },
        { 16, "Now Box Text", nullptr, nullptr, nullptr, nullptr, File::None, Kept::No, 96, 27 },
        { 17, "Now Box BG", "NowBGTop", "NowBGLeft", nullptr, nullptr, File::Edition, Kept::Yes, 96,
            30 },
        { 18, "BackIn Text", nullptr, nullptr, nullptr, nullptr, File::None, Kept::No, 88, 30 },
        { 19, "BackIn", "BackinBGTop", "BackinBGLeft", nullptr, nullptr, File::Edition, Kept::Yes,
            80, 30 },
    } };
    return table;
}

QString positionLabel(double value)
{
    return platform::numberText(value);
}

// Tops and lefts start as "0" because components without a key never get a label from the
// settings, yet LoadPositions reads a number from every top label. Width and height labels start
// empty.
LayoutModel::LayoutModel()
{
    for (const LayoutComponent &c : layoutComponents()) {
        const size_t i = size_t(c.no);
        boxes[i].width = c.boxWidth;
        boxes[i].height = c.boxHeight;
        top[i] = left[i] = QStringLiteral("0");
    }
}

// The label comes from the moved box, not from its own former text. With a box at 426.5 and a
// label of 853, a move of 1 to the right gives 427.5 and 855. An axis with no movement keeps its
// label as it is, even where that text differs from twice the box.
void LayoutModel::moveBy(int n, double down, double right)
{
    CanvasBox &box = boxes[size_t(n)];
    if (down != 0) {
        box.top += down;
        top[size_t(n)] = positionLabel(box.top * 2);
    }
    if (right != 0) {
        box.left += right;
        left[size_t(n)] = positionLabel(box.left * 2);
    }
}

// Shrinking stops at 0 rather than going negative. For the Movie and P-I-P boxes a label of 0 has
// a meaning of its own: the next save replaces it with the default size.
void LayoutModel::growBy(int n, double wider, double higher)
{
    CanvasBox &box = boxes[size_t(n)];
    if (wider != 0) {
        box.width = std::max(0.0, box.width + wider);
        width[size_t(n)] = positionLabel(box.width * 2);
    }
    if (higher != 0) {
        box.height = std::max(0.0, box.height + higher);
        height[size_t(n)] = positionLabel(box.height * 2);
    }
}

void LayoutModel::dropAt(int n, double x, double y, int dx, int dy)
{
    // A drop sets the visibility of all the boxes, not just the dropped one: the news lines and
    // the Movie box are hidden and the rest shown.
    for (int i = 0; i < kLayoutComponents; ++i)
        boxes[size_t(i)].visible = i != layout_no::NewsLines && i != layout_no::Movie;
    CanvasBox &box = boxes[size_t(n)];
    // Taking off the press offset keeps the grabbed point under the pointer. Pressed at (5, 3) and
    // dropped at (105, 53), the box lands at left 100, top 50, with labels 200 and 100. No bound
    // is applied, so a drop near the top or left edge can give negative values.
    box.top = y - dy;
    box.left = x - dx;
    top[size_t(n)] = positionLabel(box.top * 2);
    left[size_t(n)] = positionLabel(box.left * 2);
}

void LoadPositions(LayoutModel &model)
{
    const SettingsStore &s = store();
    // The table gives the Movie box no size, so it is taken here from the settings, halved to
    // canvas scale.
    model.boxes[layout_no::Movie].width = s.MOVIEWIDTH / 2.0;
    model.boxes[layout_no::Movie].height = s.MOVIEHEIGHT / 2.0;
    for (const LayoutComponent &c : layoutComponents()) {
        const size_t i = size_t(c.no);
        if (c.topKey)
            model.top[i] = positionLabel(valueNumber(c.topKey));
        if (c.leftKey)
            model.left[i] = positionLabel(valueNumber(c.leftKey));
        // The height key is read without a check of its own, relying on the table to give both
        // keys or neither.
        if (c.widthKey) {
            model.width[i] = positionLabel(valueNumber(c.widthKey));
            model.height[i] = positionLabel(valueNumber(c.heightKey));
        }
    }
    // The news lines' row stands for the emergency-line boxes, which run at this top and the
    // left above; the key is only shown, never saved from here.
    model.top[layout_no::NewsLines] = positionLabel(s.NEWSLINEBOXTOP);
    // This runs after the labels are complete, since the boxes are placed from them. A label of
    // 225 gives 112.5, and keeping the half lets a later doubling return to 225. Scala has no left
    // key, so its box keeps the left it had instead of going to the placeholder "0".
    for (int i = 0; i < kLayoutComponents; ++i) {
        CanvasBox &box = model.boxes[size_t(i)];
        box.top = labelNumber(model.top[size_t(i)]) / 2;
        if (i != layout_no::Scala)
            box.left = labelNumber(model.left[size_t(i)]) / 2;
    }
    // Only the tops of components 1 to 4 decide this. If all four are 0, the defaults also replace
    // the labels loaded for the other components up to the watermark, lefts included. The settings
    // themselves stay unchanged until a save.
    bool noTops = true;
    for (int i = layout_no::Clock; i <= layout_no::Logo1; ++i)
        noTops = noTops && labelNumber(model.top[size_t(i)]) == 0;
    if (noTops)
        applyDefaultLayout(model, s.Resolution, s.FrameWidth, s.FrameHeight);
    if (s.ScrollEngine == QLatin1String("QUENVAR"))
        model.boxes[layout_no::Scala].visible = false;
}

void applyDefaultLayout(LayoutModel &model, int resolution, double frameWidth, double frameHeight)
{
    // These factors serve every resolution other than 1280 and 1920. Even there the horizontal one
    // is 1.25, not 1, so a left of 240 becomes 300 on the canvas and 600 in the label.
    double h = 720.0 / 576;
    double v = 1;
    if (resolution == 1280) {
        h = 1280.0 / 720;
        v = 720.0 / 576;
    } else if (resolution == 1920) {
        h = 1920.0 / 720;
        v = 1080.0 / 576;
    }
    struct Place {
        int no;
        double top, left;
        bool keepLeft = false;
    };
    // Places are in canvas pixels. A left without a factor, such as 10 or 51, is the same at every
    // resolution. Components 17 and 19 have no row, so their boxes stay where they were.
    const Place places[] = {
        { 0, 8 * v, 0 },
        { 1, 60 * v, 240 * h },
        { 2, 100 * v, 10 },
        { 3, 200 * v, 0 },
        { 4, 20 * v, 10 },
        { 5, 20 * v, 240 * h },
        { 6, 120 * v, 10 * h },
        { 7, 200 * v, 240 * h },
        { 8, 150 * v, 100 * h },
        { 9, 0, 0 },
        { 10, 240 * v, 275 * h },
        { 11, 100 * v, 200 * h },
        { 12, 100 * v, 10 },
        { 13, 150 * v, 51 },
        { 14, 150 * v, 200 * h },
        { 15, 60 * v, 10 },
        // Below the canvas, out of sight.
        { 16, 5000, 50 },
        { 18, 5000, 0, true },
    };
    for (const Place &p : places) {
        CanvasBox &box = model.boxes[size_t(p.no)];
        box.top = p.top;
        if (!p.keepLeft)
            box.left = p.left;
    }
    // Only the size labels change here; the boxes keep their sizes. The P-I-P labels are twice its
    // 80 by 60 box from the table.
    model.width[layout_no::Movie] = positionLabel(frameWidth);
    model.height[layout_no::Movie] = positionLabel(frameHeight);
    model.width[layout_no::PIP] = QStringLiteral("160");
    model.height[layout_no::PIP] = QStringLiteral("120");
    // Labels are cut down to whole pixels while the boxes keep their fractions. At 1280 the
    // clock's left is 240 * 1280 / 720, about 426.67, so its label is 853. The loop ends at the
    // watermark, leaving the labels of 17 and 19 as loaded; 16 and 18 have no keys to save.
    for (int i = 0; i <= layout_no::Watermark; ++i) {
        const CanvasBox &box = model.boxes[size_t(i)];
        model.top[size_t(i)] = positionLabel(std::floor(box.top * 2));
        model.left[size_t(i)] = positionLabel(std::floor(box.left * 2));
    }
}

PositionSaveResult SavePositions(LayoutModel &model)
{
    SettingsStore &s = store();
    const QString editionFile = s.DataFolder + QStringLiteral("\\") + s.IniFileName;
    const QString logoFile = s.DataFolder + QStringLiteral("\\chlogo.ini");
    KeyWriter keys;
    // The file comes first and the setting follows only if the write succeeded, so a key that
    // could not be written leaves its setting at the old value.
    const auto put = [&](const char *key, const QString &text) {
        if (keys.put(QString::fromLatin1(key), text))
            setValue(key, labelNumber(text));
    };
    // Needs a component with both a top and a left key, which is why Scala is written separately
    // below.
    const auto putPlace = [&](int n) {
        const LayoutComponent &c = layoutComponents()[size_t(n)];
        put(c.topKey, model.top[size_t(n)]);
        put(c.leftKey, model.left[size_t(n)]);
    };
    // A size label at 0 takes its default before it is written.
    const auto putSize = [&](const char *key, QString &label, double fallback) {
        // The default goes into the model's label as well, so the editor's model and the file
        // agree after the save.
        if (labelNumber(label) == 0)
            label = positionLabel(fallback);
        put(key, label);
    };

    try {
        // The writer is handed no file name, so IniPath has to be switched before each group of
        // keys: edition file, logo file, then edition file again.
        s.IniPath = editionFile;
        for (int n : { 1, 2, 3 })
            putPlace(n);
        s.IniPath = logoFile;
        for (int n : { 4, 5, 6, 7 })
            putPlace(n);
        // The watermark's keys get the labels' numbers, whatever text they hold.
        put("LogoTop5", positionLabel(labelNumber(model.top[layout_no::Watermark])));
        put("LogoLeft5", positionLabel(labelNumber(model.left[layout_no::Watermark])));
        s.IniPath = editionFile;
        putPlace(layout_no::Captions);
        putPlace(layout_no::Movie);
        putSize("MOVIEWIDTH", model.width[layout_no::Movie], s.OutWidth);
        putSize("MOVIEHEIGHT", model.height[layout_no::Movie], s.OutHeight);
        putPlace(layout_no::PIP);
        putSize("WLIVEHEIGHT", model.height[layout_no::PIP], 120);
        putSize("WLIVEWIDTH", model.width[layout_no::PIP], 160);
        for (int n : { 12, 13, 17, 19, 14 })
            putPlace(n);
        // Scala's top is its only key. Its left label is never written.
        put("SCALATOP", model.top[layout_no::Scala]);
    } catch (const platform::RuntimeError &e) {
        // A box taken beyond what a settings value holds: the keys so far stay written.
        s.IniPath = editionFile;
        // The key whose number did not fit is already in the file, because its setting is changed
        // only after the write; that setting and the keys after it keep their old values.
        const QString message = QStringLiteral("Unknown error SP ") + QString::number(e.number());
        ShowMsg(message);
        return { false, message };
    }
    // Restored before the failure check, so that both the failed and the successful return leave
    // IniPath on the edition file.
    s.IniPath = editionFile;
    if (keys.failed()) {
        ShowMsg(keys.failureMessage());
        return { false, keys.failureMessage() };
    }
    if (s.DebugVersion == 1)
        appendDebugTrace(QStringLiteral("SP-1-SP"));
    return {};
}
