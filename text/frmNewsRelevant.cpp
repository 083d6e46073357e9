/*
 * Builds the tabbed window for breaking news, info lines, captions and weather, fills it from the
 * settings store and saves it back. The table made by newsRows ties a key, a control and a store
 * field together, so Form_Load and cmdSave_Click walk the same rows. The constructor makes and
 * connects the controls; Form_Load then fills them while m_loadFinished is false, which keeps
 * chkShowRTFLines_Click from reaching the output. A running session is driven by name through
 * callOutput and setOutputValue, and texts are edited in frmEditNotepad, which openEditor
 * prepares.
 */
#include "text/frmNewsRelevant.h"

#include "core/breaking_news_samples.h"
#include "core/browse.h"
#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/key_writer.h"
#include "core/news_text_files.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/back_color.h"
#include "platform/codepage.h"
#include "platform/flash_player.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "schedule/output_link.h"
#include "text/font_check.h"
#include "text/frmEditNotepad.h"
#include "text/picture_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <type_traits>
#include <variant>
#include <vector>

// The browse codes below name this window again, with the method that takes the chosen path:
// cmdOpenPNG_Click asks with code 4 and is answered in CD4, Command2_Click asks with code 6 and is
// answered in CD6. A renamed window or method has to be changed in these strings too, because the
// compiler does not check them.
KELVANE_REGISTER_WINDOW(frmNewsRelevant);
// clang-format off
KELVANE_REGISTER_BROWSE_CODES(
    { "4", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmNewsRelevant", "CD4", "BREAKING", BrowseSpecial::None },
    { "6", "Select SWF", "*.swf", "frmNewsRelevant", "CD6", nullptr, BrowseSpecial::None });
// clang-format on

using namespace output_link;

namespace {

// Has to match the order of the addTab calls in the constructor: the NewsLines tab is the fifth
// one added, so its index is 4. A tab put in before it would make Form_Load and Form_Activate hide
// the wrong one.
constexpr int kNewsLinesTab = 4;
// Used by openEditor, whose callers give heights in twips: 6300 becomes 420 pixels and 8010
// becomes 534.
constexpr int kTwipsPerPixel = 15;

// Returns the widget in its own type, so that making, naming and placing it fit in one assignment.
// The geometry is relative to the widget's parent.
template <typename T> T *place(T *widget, const QString &name, QRect geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QString indexed(const char *name, int i)
{
    // Names the members of a control array: indexed("Option1", 2) gives "Option1(2)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

QLabel *caption(QWidget *parent, const QString &text, QRect geometry)
{
    // Owned by its parent and left without an object name, so it cannot be found by name later.
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

// A number too large to hold is held, compared and clamped as any number past a box's range.
double leading(const QString &text)
{
    return platform::leadingNumberOrInfinity(text);
}

// A width or height of the preview, held to what a widget can be: a larger one would carry its
// edge past the largest coordinate.
int heldSize(double value)
{
    return int(std::clamp(platform::roundHalfEven(value), 0.0, double(QWIDGETSIZE_MAX)));
}

// A number field's settings value: its leading number, rounded, held to 16 bits.
int16_t held16(const QString &text)
{
    // The clamp comes before the cast, because converting a double that does not fit the integer
    // type is undefined in C++. "40000" becomes 32767, and "2.5" rounds half to even and becomes
    // 2.
    return int16_t(std::clamp(platform::roundHalfEven(leading(text)), -32768.0, 32767.0));
}

// A colour number held to what a colour can be.
int32_t colourOf(const QString &text)
{
    return int32_t(std::clamp(platform::roundHalfEven(leading(text)), 0.0, 16777215.0));
}

QColor shown(int32_t colour)
{
    // Red sits in the low byte, then green, then blue, so 255 is pure red and 16711680 pure blue.
    // QRgb keeps red and blue the other way round, so the two must not be mixed.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int checked(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

// Runs one load or refresh step; a step that throws is skipped and the next runs.
void step(const std::function<void()> &action)
{
    // Whatever the action changed before it threw stays changed. An exception not derived from
    // std::exception is not caught here and leaves the caller as well.
    try {
        action();
    } catch (const std::exception &) {
    }
}

// The window's entries, one row per key in the order Save writes them; the load reads them too.
struct NewsRow {
    // The kind also decides which class the control is cast to, with no check at run time: Check
    // is a QCheckBox, Number a QLineEdit, Font a QComboBox and Graphic a QLabel. A row whose kind
    // and control disagree compiles but is undefined behaviour when used.
    enum Kind {
        Check, // 1 checks the box
        Number, // the box without blanks around it; the setting its leading number, held to 16 bits
        Font, // the font list's text
        Graphic, // the breaking-news graphic's name, shown by the graphic's own load
    };
    // Points at a string literal, so it stays valid after the row itself is gone.
    const char *key;
    Kind kind;
    QWidget *control;
    // A pointer to a store member, not a value, so one row serves both for reading and for
    // writing. The visitors treat a QString field as text and the integer ones as numbers.
    std::variant<int16_t SettingsStore::*, uint8_t SettingsStore::*, QString SettingsStore::*>
        field;
};

// Copies the control pointers out of the window at the moment of the call, so it can run only
// after the constructor has made the controls. The rows are built afresh for each load and save
// and are not kept.
std::vector<NewsRow> newsRows(frmNewsRelevant &w)
{
    using S = SettingsStore;
    // clang-format off
    return {
        { "InfoLine1show", NewsRow::Check, w.chkShowRTFLines[0], &S::InfoLine1show },
        { "InfoLine2show", NewsRow::Check, w.chkShowRTFLines[1], &S::InfoLine2show },
        { "InfoLine3show", NewsRow::Check, w.chkShowRTFLines[2], &S::InfoLine3show },
        { "InfoLine4show", NewsRow::Check, w.chkShowRTFLines[3], &S::InfoLine4show },
        { "BnewsAutoStart", NewsRow::Check, w.chkAutoStartBNews, &S::BnewsAutoStart },
        { "BNSize", NewsRow::Number, w.txtEmSize[2], &S::BNSize },
        { "CapFontSize", NewsRow::Number, w.txtEmSize[3], &S::capfontSize },
        { "BNSWFWidth", NewsRow::Number, w.txtSwfW, &S::BNswfWidth },
        { "BNSWFHeight", NewsRow::Number, w.txtSwfH, &S::BNswfHeight },
        { "BNTextMarginTop", NewsRow::Number, w.txtBNMarginTop, &S::BNTextMarginTop },
        { "BNTextMarginLeft", NewsRow::Number, w.txtBNMarginLeft, &S::BNTextMarginLeft },
        { "BNTextIn", NewsRow::Number, w.txtTextIn, &S::BNTextIn },
        { "BNTextOut", NewsRow::Number, w.txtTextOut, &S::BNTextOut },
        { "BnewsSWF", NewsRow::Graphic, w.lblSwfName, &S::BnewsSWF },
        { "DNDTextInBNews", NewsRow::Check, w.Check1, &S::DNDTextInBNews },
        { "BNFont", NewsRow::Font, w.cmbFont[2], &S::BNFont },
        { "CapFont", NewsRow::Font, w.cmbFont[3], &S::capFont },
        { "WeatherAlpha", NewsRow::Number, w.txtTransWB, &S::WeatherAlpha },
        { "WeatherOnStartup", NewsRow::Check, w.chkWeatherStartup, &S::WeatherOnStartup },
    };
    // clang-format on
}

QString lineFolder(int line)
{
    // Lines count from 1 here, while the control arrays count from 0: filInfoRTF[0] shows the
    // folder "info1" under the data folder.
    return platform::paths::join(store().DataFolder, QStringLiteral("info%1").arg(line));
}

// Gives a reference into the store, so an assignment to the result changes the setting itself. The
// line must be 1 to 4 and is not checked here; chkShowRTFLines_Click has already bounded its
// index.
int16_t &lineShow(int line)
{
    SettingsStore &s = store();
    // Holds addresses of store fields, so the reference returned stays valid although the array
    // itself ends with the call.
    int16_t *values[] = { &s.InfoLine1show, &s.InfoLine2show, &s.InfoLine3show, &s.InfoLine4show };
    return *values[line - 1];
}

} // namespace

frmNewsRelevant::frmNewsRelevant()
{
    // The order below matters in two places: the font boxes come after the tabs because their
    // parents lie on three of them, and the signals are connected last, when every control a
    // handler may touch exists.
    setObjectName(QStringLiteral("frmNewsRelevant"));
    setWindowTitle(QStringLiteral("News Based Items"));
    resize(780, 520);

    SSTab1 = place(new QTabWidget(this), QStringLiteral("SSTab1"), { 8, 8, 764, 460 });
    cmdSave = place(new QPushButton(QStringLiteral("&Save"), this), QStringLiteral("cmdSave"),
        { 8, 478, 90, 30 });
    cmdExit = place(new QPushButton(QStringLiteral("E&xit"), this), QStringLiteral("cmdExit"),
        { 104, 478, 90, 30 });

    // Breaking News
    auto *tab0 = new QWidget;
    auto *bn = place(new QFrame(tab0), QStringLiteral("fraBreakingNews"), { 4, 4, 750, 420 });
    bn->setFrameShape(QFrame::StyledPanel);
    caption(bn, QStringLiteral("Breaking News and Captions"), { 8, 4, 300, 20 });
    chkAutoStartBNews = place(new QCheckBox(QStringLiteral("Auto Start Breaking News"), bn),
        QStringLiteral("chkAutoStartBNews"), { 8, 28, 240, 22 });
    lblSwfName = place(new QLabel(bn), QStringLiteral("lblSwfName"), { 8, 54, 730, 20 });
    picPreview = place(new QWidget(bn), QStringLiteral("picPreview"), { 8, 78, 730, 200 });
    ShockBreakingNews = place(new platform::ShockwaveFlash(picPreview),
        QStringLiteral("ShockBreakingNews"), { 8, 16, 360, 55 });
    const char *const sampleNames[] = { "shockSample01", "shockSample02", "shockSample03" };
    // The three samples share one rectangle, so they start hidden and Option1_Click shows one at a
    // time.
    for (int i = 0; i < 3; ++i) {
        shockSample[size_t(i)] = place(new platform::ShockwaveFlash(picPreview),
            QLatin1String(sampleNames[i]), { 128, 16, 360, 55 });
        shockSample[size_t(i)]->hide();
    }
    Label4 = place(new QLabel(bn), QStringLiteral("Label4"), { 8, 282, 730, 20 });
    fraSamples = place(new QWidget(bn), QStringLiteral("fraSamples"), { 8, 306, 460, 24 });
    const char *const options[] = { "Selected File", "Sample 1", "Sample 2", "Sample 3" };
    // The four options share the parent fraSamples, which makes them exclude each other. Index 0
    // stands for the selected file and 1 to 3 for the samples, so option n belongs to
    // shockSample[n - 1].
    for (int i = 0; i < 4; ++i) {
        Option1[size_t(i)] = place(new QRadioButton(QLatin1String(options[i]), fraSamples),
            indexed("Option1", i), { i * 115, 0, 110, 24 });
    }
    caption(bn, QStringLiteral("SWF Size : "), { 480, 306, 70, 24 });
    txtSwfW = place(new QLineEdit(bn), QStringLiteral("txtSwfW"), { 550, 306, 50, 24 });
    txtSwfH = place(new QLineEdit(bn), QStringLiteral("txtSwfH"), { 606, 306, 50, 24 });
    caption(bn, QStringLiteral("Font"), { 8, 338, 40, 24 });
    Check1 = place(new QCheckBox(QStringLiteral("Do Not Display Text Messages"), bn),
        QStringLiteral("Check1"), { 420, 338, 260, 24 });
    Command2 = place(new QPushButton(QStringLiteral("Top Graphic"), bn), QStringLiteral("Command2"),
        { 8, 372, 110, 28 });
    cmdOpenPNG = place(new QPushButton(QStringLiteral("Use PNG/TGA"), bn),
        QStringLiteral("cmdOpenPNG"), { 124, 372, 110, 28 });
    cmdOpenPNG->setToolTip(
        QStringLiteral("Keep just one file in a folder unless its an animation."));
    cmdEditBreakingNews = place(new QPushButton(QStringLiteral("Edit Text"), bn),
        QStringLiteral("cmdEditBreakingNews"), { 240, 372, 100, 28 });
    cmdRefreshNow[0] = place(new QPushButton(QStringLiteral("Refresh"), bn),
        indexed("cmdRefreshNow", 0), { 346, 372, 100, 28 });
    SSTab1->addTab(tab0, QStringLiteral("Breaking News"));

    // Info Lines
    auto *tab1 = new QWidget;
    auto *il = place(new QFrame(tab1), QStringLiteral("fraInfoLines"), { 4, 4, 750, 420 });
    il->setFrameShape(QFrame::StyledPanel);
    caption(il, QStringLiteral("Info Lines"), { 8, 4, 200, 20 });
    for (int i = 0; i < 4; ++i) {
        // Four columns 184 pixels apart and 176 wide leave a gap of 8: they start at 8, 192, 376
        // and 560, and the last ends at 736, inside the frame's 750.
        const int x = 8 + i * 184;
        filInfoRTF[size_t(i)]
            = place(new FileListBox(il), indexed("filInfoRTF", i), { x, 28, 176, 260 });
        filInfoRTF[size_t(i)]->Pattern = QStringLiteral("*.rtf;*.html;*.rss");
        chkShowRTFLines[size_t(i)]
            = place(new QCheckBox(QStringLiteral("Auto Start Info Line %1").arg(i + 1), il),
                indexed("chkShowRTFLines", i), { x, 294, 176, 24 });
        cmdEditRTF[size_t(i)] = place(new QPushButton(QStringLiteral("Edit"), il),
            indexed("cmdEditRTF", i), { x, 322, 80, 28 });
    }
    cmdRefresh = place(new QPushButton(QStringLiteral("Refresh"), il), QStringLiteral("cmdRefresh"),
        { 8, 360, 100, 28 });
    SSTab1->addTab(tab1, QStringLiteral("Info Lines"));

    // Captions
    auto *tab2 = new QWidget;
    auto *cp = place(new QFrame(tab2), QStringLiteral("fraCaptions"), { 4, 4, 750, 420 });
    cp->setFrameShape(QFrame::StyledPanel);
    caption(cp, QStringLiteral("Captions"), { 8, 4, 200, 20 });
    caption(cp, QStringLiteral("Font"), { 8, 32, 40, 24 });
    caption(cp, QStringLiteral("Size"), { 270, 32, 40, 24 });
    cmdEditCaptions = place(new QPushButton(QStringLiteral("Edit"), cp),
        QStringLiteral("cmdEditCaptions"), { 8, 66, 90, 28 });
    // The logo rows and their font box have this frame as parent, so Form_Load shows or hides them
    // together with one call.
    fraFlapLogos = place(new QFrame(cp), QStringLiteral("fraFlapLogos"), { 8, 110, 730, 200 });
    for (int i = 0; i < 4; ++i) {
        caption(
            fraFlapLogos, QStringLiteral("Flap Logo %1 :").arg(i + 1), { 0, 36 + i * 32, 90, 26 });
        txtLogoText[size_t(i)] = place(
            new QLineEdit(fraFlapLogos), indexed("txtLogoText", i), { 96, 36 + i * 32, 420, 26 });
        Command1[size_t(i)] = place(new QPushButton(QStringLiteral("Show"), fraFlapLogos),
            indexed("Command1", i), { 522, 36 + i * 32, 70, 26 });
    }
    SSTab1->addTab(tab2, QStringLiteral("Captions"));

    // Weather
    auto *tab3 = new QWidget;
    auto *wf = place(new QFrame(tab3), QStringLiteral("fraWeather"), { 4, 4, 750, 420 });
    wf->setFrameShape(QFrame::StyledPanel);
    caption(wf, QStringLiteral("Weather"), { 8, 4, 200, 20 });
    caption(wf, QStringLiteral("Transparency : (1-255)"), { 8, 32, 160, 24 });
    txtTransWB = place(new QLineEdit(wf), QStringLiteral("txtTransWB"), { 170, 32, 60, 24 });
    chkWeatherStartup = place(new QCheckBox(QStringLiteral("Auto Start Weather Box"), wf),
        QStringLiteral("chkWeatherStartup"), { 8, 62, 240, 24 });
    Command4 = place(new QPushButton(QStringLiteral("Edit Data"), wf), QStringLiteral("Command4"),
        { 8, 94, 100, 28 });
    SSTab1->addTab(tab3, QStringLiteral("Weather"));

    // NewsLines: always hidden, but filled and painted.
    auto *tab4 = new QWidget;
    std::array<QFrame *, 2> newsLineFrames {};
    for (int i = 0; i < 2; ++i) {
        auto *nl = place(new QFrame(tab4), indexed("fraNewsLine", i), { 4, 4 + i * 210, 750, 204 });
        newsLineFrames[size_t(i)] = nl;
        nl->setFrameShape(QFrame::StyledPanel);
        caption(nl, QStringLiteral("News Line %1").arg(i + 1), { 8, 4, 200, 20 });
        PictureSamp[size_t(i)]
            = place(new PictureBox(nl), indexed("PictureSamp", i), { 8, 28, 600, 40 });
        // A child of the picture box, so the text lies over the gradient or the bar picture; the
        // translucent background lets that show through.
        lblSample[size_t(i)]
            = place(new QLabel(QStringLiteral("Preview %1").arg(i + 1), PictureSamp[size_t(i)]),
                indexed("lblSample", i), { 0, 0, 400, 24 });
        lblSample[size_t(i)]->setAttribute(Qt::WA_TranslucentBackground);
        // Lies at the same place as PictureSamp and stays hidden. PaintEmLineGradient draws the
        // same gradient into both, and RefreshEmLineSample gives both the same height.
        PictureSave[size_t(i)]
            = place(new PictureBox(nl), indexed("PictureSave", i), { 8, 28, 600, 40 });
        PictureSave[size_t(i)]->hide();
        caption(nl, QStringLiteral("Font"), { 8, 80, 40, 24 });
        caption(nl, QStringLiteral("Size"), { 270, 80, 40, 24 });
        txtEmSize[size_t(i)]
            = place(new QLineEdit(nl), indexed("txtEmSize", i), { 310, 80, 50, 24 });
        caption(nl, QStringLiteral("Speed"), { 370, 80, 50, 24 });
        txtSpeed[size_t(i)] = place(new QLineEdit(nl), indexed("txtSpeed", i), { 420, 80, 50, 24 });
        caption(nl, QStringLiteral("Seperator"), { 480, 80, 70, 24 });
        txtSep[size_t(i)] = place(new QLineEdit(nl), indexed("txtSep", i), { 550, 80, 50, 24 });
        caption(nl, QStringLiteral("Text Color"), { 8, 110, 80, 24 });
        cmdCol[size_t(i)] = place(new QPushButton(QStringLiteral("Select"), nl),
            indexed("cmdCol", i), { 90, 110, 60, 24 });
        caption(nl, QStringLiteral("Back Color"), { 160, 110, 80, 24 });
        cmdBGCol[size_t(i)] = place(new QPushButton(QStringLiteral("From"), nl),
            indexed("cmdBGCol", i), { 240, 110, 50, 24 });
        Picture0001[size_t(i)]
            = place(new PictureBox(nl), indexed("Picture0001", i), { 294, 110, 24, 24 });
        cmdBGColTo[size_t(i)] = place(new QPushButton(QStringLiteral("To"), nl),
            indexed("cmdBGColTo", i), { 324, 110, 50, 24 });
        Picture0002[size_t(i)]
            = place(new PictureBox(nl), indexed("Picture0002", i), { 378, 110, 24, 24 });
        // These labels are storage rather than display: each holds a colour number as decimal
        // text, which the preview code reads back through colourOf.
        lblCol[size_t(i)] = place(new QLabel(nl), indexed("lblCol", i), { 0, 0, 0, 0 });
        lblBGCol[size_t(i)] = place(new QLabel(nl), indexed("lblBGCol", i), { 0, 0, 0, 0 });
        lblBGColTo[size_t(i)] = place(new QLabel(nl), indexed("lblBGColTo", i), { 0, 0, 0, 0 });
        for (QLabel *holder : { lblCol[size_t(i)], lblBGCol[size_t(i)], lblBGColTo[size_t(i)] })
            holder->hide();
        chkNewsBar[size_t(i)] = place(new QCheckBox(QStringLiteral("Use BMP background"), nl),
            indexed("chkNewsBar", i), { 410, 110, 170, 24 });
        chkShowNL[size_t(i)]
            = place(new QCheckBox(QStringLiteral("Auto Start News Line %1").arg(i + 1), nl),
                indexed("chkShowNL", i), { 8, 140, 200, 24 });
        Command6[size_t(i)] = place(new QPushButton(QStringLiteral("View"), nl),
            indexed("Command6", i), { 220, 140, 60, 26 });
        cmdEditEmLines[size_t(i)] = place(new QPushButton(QStringLiteral("Edit Text"), nl),
            indexed("cmdEditEmLines", i), { 290, 140, 90, 26 });
    }
    SSTab1->addTab(tab4, QStringLiteral("NewsLines"));

    // The font boxes: 0 and 1 on the hidden tab, 2 breaking news, 3 captions, 4 flap logos.
    QWidget *const fontParents[] = { newsLineFrames[0], newsLineFrames[1], bn, cp, fraFlapLogos };
    const QRect fontPlaces[] = { { 50, 80, 210, 24 }, { 50, 80, 210, 24 }, { 50, 338, 210, 24 },
        { 50, 32, 210, 24 }, { 96, 4, 210, 26 } };
    for (int i = 0; i < 5; ++i) {
        cmbFont[size_t(i)]
            = place(new QComboBox(fontParents[i]), indexed("cmbFont", i), fontPlaces[i]);
        // Form_Load puts a font name in as free text, which only an editable box can show when the
        // name is not in its list. NoInsert keeps a typed name from being added to that list.
        cmbFont[size_t(i)]->setEditable(true);
        cmbFont[size_t(i)]->setInsertPolicy(QComboBox::NoInsert);
    }
    // The size boxes use the same indexes as the font boxes, 2 for breaking news and 3 for
    // captions, so openEditor takes one number for both.
    txtEmSize[2] = place(new QLineEdit(bn), indexed("txtEmSize", 2), { 270, 338, 50, 24 });
    txtEmSize[3] = place(new QLineEdit(cp), indexed("txtEmSize", 3), { 310, 32, 50, 24 });

    // The holder the positioning window writes back into.
    auto *holder = place(new QWidget(this), QStringLiteral("picBNHolder"), { 0, 0, 0, 0 });
    holder->hide();
    // Nobody sees these four boxes, yet they have rows in newsRows: they are loaded, checked and
    // saved like the visible ones, and cmdOpenPNG_Click passes their values on.
    txtBNMarginTop = place(new QLineEdit(holder), QStringLiteral("txtBNMarginTop"), {});
    txtBNMarginLeft = place(new QLineEdit(holder), QStringLiteral("txtBNMarginLeft"), {});
    txtTextIn = place(new QLineEdit(holder), QStringLiteral("txtTextIn"), {});
    txtTextOut = place(new QLineEdit(holder), QStringLiteral("txtTextOut"), {});

    {
        namespace nb = number_boxes;
        // Gives back a function instead of a range. It copies low, because it may be called long
        // after from has returned.
        const auto from = [](double low) -> nb::RangeOf { return [low] { return nb::whole16(low); }; };
        // Font sizes that show on air; sizes and times from 0 (a size of 0 loads as its
        // default); the text's margins in its bar either way.
        const auto font = [] { return nb::fontSize(); };
        // The button given last ties a box to the action that checks it: cmdSave_Click asks for
        // the boxes of cmdSave, so the emergency lines' sizes, marked with Command6, do not hold
        // up a save.
        nb::mark(txtEmSize[2], QStringLiteral("Breaking News Font Size"), font, cmdSave);
        nb::mark(txtEmSize[3], QStringLiteral("Captions Font Size"), font, cmdSave);
        nb::mark(txtSwfW, QStringLiteral("SWF Width"), from(0), cmdSave);
        nb::mark(txtSwfH, QStringLiteral("SWF Height"), from(0), cmdSave);
        // The emergency lines' previews: their size draws the sample (0 its own size), the rest
        // is shown only.
        for (int i = 0; i < 2; ++i) {
            nb::mark(txtEmSize[size_t(i)], QStringLiteral("Emergency Line %1 Size").arg(i + 1),
                [] { return nb::fontSize(true); }, Command6[size_t(i)]);
            nb::markText({ txtSpeed[size_t(i)], txtSep[size_t(i)] });
        }
        for (int i = 0; i < 4; ++i)
            nb::markText({ txtLogoText[size_t(i)] });
        for (QComboBox *box : cmbFont)
            nb::markText({ box });
        nb::mark(txtBNMarginTop, QStringLiteral("Breaking News Text Margin Top"), from(-32768),
            cmdSave);
        nb::mark(txtBNMarginLeft, QStringLiteral("Breaking News Text Margin Left"), from(-32768),
            cmdSave);
        nb::mark(txtTextIn, QStringLiteral("Breaking News Text In"), from(0), cmdSave);
        nb::mark(txtTextOut, QStringLiteral("Breaking News Text Out"), from(0), cmdSave);
        // As its caption gives it; 0 is the box's own 255.
        nb::mark(txtTransWB, QStringLiteral("Weather Transparency"),
            [] { return nb::Range { .low = 1, .high = 255, .zero = true }; }, cmdSave);
    }

    connect(cmdSave, &QPushButton::clicked, this, &frmNewsRelevant::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmNewsRelevant::cmdExit_Click);
    // Check boxes and options answer a change made by code as they answer a click.
    for (int i = 0; i < 4; ++i) {
        connect(chkShowRTFLines[size_t(i)], &QCheckBox::toggled, this,
            [this, i] { chkShowRTFLines_Click(i); });
        connect(
            cmdEditRTF[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdEditRTF_Click(i); });
        // A change of choice raises toggled twice, once for the option going off and once for the
        // one going on. Without the test the old index would run as well.
        connect(Option1[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option1_Click(i);
        });
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    connect(cmdRefresh, &QPushButton::clicked, this, &frmNewsRelevant::cmdRefresh_Click);
    connect(txtSwfW, &QLineEdit::textChanged, this, &frmNewsRelevant::txtSwfW_Change);
    connect(txtSwfH, &QLineEdit::textChanged, this, &frmNewsRelevant::txtSwfH_Change);
    connect(Command2, &QPushButton::clicked, this, &frmNewsRelevant::Command2_Click);
    connect(cmdOpenPNG, &QPushButton::clicked, this, &frmNewsRelevant::cmdOpenPNG_Click);
    connect(cmdRefreshNow[0], &QPushButton::clicked, this, [this] { cmdRefreshNow_Click(0); });
    connect(cmdEditBreakingNews, &QPushButton::clicked, this,
        &frmNewsRelevant::cmdEditBreakingNews_Click);
    connect(cmdEditCaptions, &QPushButton::clicked, this, &frmNewsRelevant::cmdEditCaptions_Click);
    connect(Command4, &QPushButton::clicked, this, &frmNewsRelevant::Command4_Click);
    // Only the flap-logo font has a live effect; the other font boxes are read when an editor is
    // opened, a preview is refreshed or the window is saved.
    connect(cmbFont[4], &QComboBox::currentTextChanged, this, [this] { cmbFont_Change(4); });
    for (int i = 0; i < 2; ++i) {
        connect(
            chkNewsBar[size_t(i)], &QCheckBox::toggled, this, [this, i] { chkNewsBar_Click(i); });
        connect(Command6[size_t(i)], &QPushButton::clicked, this, [this, i] { Command6_Click(i); });
        connect(cmdEditEmLines[size_t(i)], &QPushButton::clicked, this,
            [this, i] { cmdEditEmLines_Click(i); });
        connect(cmdCol[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdCol_Click(i); });
        connect(cmdBGCol[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdBGCol_Click(i); });
        connect(
            cmdBGColTo[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdBGColTo_Click(i); });
    }
}

int frmNewsRelevant::CurrRTF() const
{
    return store().CurrRTF;
}

void frmNewsRelevant::setCurrRTF(int line)
{
    // The store keeps the line in 8 bits. Clamping first makes 300 into 255 and -1 into 0, where a
    // bare cast would give 44 and 255.
    store().CurrRTF = uint8_t(std::clamp(line, 0, 255));
}

QObject *frmNewsRelevant::shockselectObject() const
{
    // The sample player Option1_Click chose last. Choosing "Selected File" leaves it as it was.
    return shockselect;
}

void frmNewsRelevant::Form_Load()
{
    SettingsStore &s = store();
    // Holds back only the part of chkShowRTFLines_Click that warns and talks to the output. The
    // other handlers run in full when a control is set below, which makes the order of the steps
    // matter.
    m_loadFinished = false;
    // Comes before the players are given their files, and loadBreakingNewsGraphic later copies a
    // path from one of them. Samples are numbered from 1, the array from 0.
    ensureBreakingNewsSamples();
    for (int i = 0; i < 3; ++i)
        shockSample[size_t(i)]->setMovie(breakingNewsSamplePath(i + 1));
    SSTab1->setTabVisible(kNewsLinesTab, false);
    SSTab1->setCurrentIndex(0);
    setWindowIcon(QApplication::windowIcon());
    fraSamples->setVisible(
        s.QuillorEdition == 1 || s.VistrelEdition == 1 || s.LumivoPlusEdition == 1);
    fraFlapLogos->setVisible(s.QuillorProEdition == 1);
    // With LumivoEdition at 1 the button is hidden, unless LumivoPlusEdition is 1 too. When
    // neither LumivoEdition nor PyrrellEdition is 1 it shows in any case.
    cmdOpenPNG->setVisible(
        s.LumivoPlusEdition == 1 || (s.LumivoEdition != 1 && s.PyrrellEdition != 1));
    // std::ref makes the loop work on the store's own strings, so the default font is written
    // there and not only shown. A plain list of QString would hold copies, and the change would be
    // lost.
    for (QString &font : { std::ref(s.MsgFont[1]), std::ref(s.MsgFont[2]) })
        if (font.isEmpty())
            font = QStringLiteral("Arial");
    for (int i = 0; i < 4; ++i)
        filInfoRTF[size_t(i)]->Path = lineFolder(i + 1);
    cmbFont[0]->setEditText(s.MsgFont[1]);
    cmbFont[1]->setEditText(s.MsgFont[2]);
    lblCol[0]->setText(s.MsgCol1);
    lblCol[1]->setText(s.MsgCol2);
    lblBGCol[0]->setText(s.MsgbgCol1);
    lblBGCol[1]->setText(s.MsgbgCol2);
    lblBGColTo[0]->setText(s.MsgbgColto1);
    lblBGColTo[1]->setText(s.MsgbgColto2);
    // From here each step is skipped when it fails, and the load goes on.
    step([this] { loadBreakingNewsGraphic(); });
    // Has to follow the graphic's load: choosing a sample there puts 720 and 110 into the size
    // boxes, and the rows now put the stored width and height back.
    step([this, &s] {
        for (const NewsRow &row : newsRows(*this)) {
            const QString text = std::visit(
                [&s](auto member) {
                    // `s.*member` is an lvalue, so decltype gives a reference and the test has to
                    // name QString &; cmdSave_Click strips the reference first and tests for plain
                    // QString. A uint8_t field is promoted to int, so 200 becomes the text "200"
                    // and not a character.
                    if constexpr (std::is_same_v<decltype(s.*member), QString &>)
                        return s.*member;
                    else
                        return QString::number(s.*member);
                },
                row.field);
            // Only a stored 1 checks a box; any other number leaves it clear, and the next save
            // writes 0. A Graphic row matches none of these branches, as loadBreakingNewsGraphic
            // has already shown it.
            if (row.kind == NewsRow::Check)
                static_cast<QCheckBox *>(row.control)->setChecked(text == u"1");
            else if (row.kind == NewsRow::Number)
                static_cast<QLineEdit *>(row.control)->setText(text);
            else if (row.kind == NewsRow::Font)
                static_cast<QComboBox *>(row.control)->setEditText(text);
        }
        // An unchanged box still shows its folder.
        for (FileListBox *files : filInfoRTF)
            files->Refresh();
        chkShowNL[0]->setChecked(s.Emline1Show == 1);
        chkShowNL[1]->setChecked(s.Emline2Show == 1);
    });
    // Comes before the sample refresh, because the gradient takes its two colours from the
    // swatches painted here.
    step([this] { paintEmLineSwatches(); });
    step([this, &s] {
        txtSpeed[0]->setText(QString::number(s.EmSpeed));
        txtSpeed[1]->setText(QString::number(s.EmSpeed2));
        txtSep[0]->setText(s.Sep1);
        txtSep[1]->setText(s.Sep2);
        txtEmSize[0]->setText(QString::number(s.EmergencySize[1]));
        txtEmSize[1]->setText(QString::number(s.EmergencySize[2]));
    });
    step([this, &s] {
        for (QComboBox *box : cmbFont) {
            // Adding the first item to an empty combo box makes that item current and overwrites
            // the text. The text is therefore kept, the index cleared and the text put back, with
            // signals blocked so that cmbFont_Change does not run in between.
            const QString text = box->currentText();
            const QSignalBlocker quiet(box);
            // Bounded by both the stored count and the list's real length, so a count larger than
            // the list cannot read past its end.
            for (int i = 0; i < int(s.FontCount) && i < s.FontNames.size(); ++i)
                box->addItem(s.FontNames.at(i));
            box->setCurrentIndex(-1);
            box->setEditText(text);
        }
    });
    step([this] { RefreshEmLineSample(0); });
    step([this] { RefreshEmLineSample(1); });
    // Checking a box runs chkNewsBar_Click, which puts the bar picture over the gradient. By now
    // the preview already has the height its text needs.
    step([this, &s] {
        chkNewsBar[0]->setChecked(s.ShowNewsbar1 == 1);
        chkNewsBar[1]->setChecked(s.ShowNewsbar2 == 1);
    });
    // Reached even when steps above threw, since step swallows those exceptions; otherwise the
    // info-line boxes would stay cut off from the output.
    m_loadFinished = true;
}

// Shows the stored graphic in one of three ways: an SWF goes into the player, one of the three
// sample names selects its option, and any other name is only written to lblSwfName.
void frmNewsRelevant::loadBreakingNewsGraphic()
{
    const SettingsStore &s = store();
    const QString graphic = s.BnewsSWF;
    const bool sample = graphic == u"SAMPLE1" || graphic == u"SAMPLE2" || graphic == u"SAMPLE3";
    // A sample name is not a path, so it is left out of the file test, and so is an empty setting.
    // The message does not stop the load: the name is still shown and would be saved again.
    if (!graphic.isEmpty() && !sample && !QFile::exists(platform::paths::toNative(graphic)))
        ShowMsg(QStringLiteral("Breaking News PNG Files are missing... select some other PNG"));
    lblSwfName->setText(graphic);
    if (graphic.right(3).toUpper() == u"SWF") {
        // Set before the option is checked, because that runs Option1_Click(0), which loads its
        // movie from this label.
        Label4->setText(graphic);
        ShockBreakingNews->setMovie(graphic);
        Option1[0]->setChecked(true);
    } else if (sample) {
        // "SAMPLE2" gives 2: the movie comes from shockSample[1] and Option1[2] is checked. The
        // exact comparison above guarantees that n is 1 to 3.
        const int n = graphic.right(1).toInt();
        ShockBreakingNews->setMovie(shockSample[size_t(n - 1)]->Movie());
        Option1[size_t(n)]->setChecked(true);
    }
    ShockBreakingNews->Play();
}

void frmNewsRelevant::Form_Activate()
{
    SSTab1->setTabVisible(kNewsLinesTab, false);
    // Looked at only when the window becomes active, so the button can lag behind a session that
    // starts or ends meanwhile; cmdRefresh_Click tests again.
    cmdRefresh->setVisible(store().OutputWindowRunning != 0);
}

bool frmNewsRelevant::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    // Passed on in every case, so that Qt still does its own handling of the activation.
    return QWidget::event(e);
}

void frmNewsRelevant::cmdSave_Click()
{
    SettingsStore &s = store();
    // The previews' own boxes are not saved here.
    if (!number_boxes::accept(number_boxes::boxesOf(this, cmdSave)))
        return;
    // Clearing a checked box raises toggled, so chkNewsBar_Click wipes the bar picture and
    // repaints the gradient; a box already clear does nothing. Neither box has a row in newsRows.
    chkNewsBar[0]->setChecked(false);
    chkNewsBar[1]->setChecked(false);
    // Equal times pass: in 5 and out 5 is accepted, in 10 and out 5 is refused. The test stands
    // before the KeyWriter, so a refusal leaves the file and the store as they were.
    if (leading(txtTextIn->text()) > leading(txtTextOut->text())) {
        ShowMsg(QStringLiteral("Text Out Time cannot be less than In Time"));
        return;
    }
    KeyWriter keys;
    for (const NewsRow &row : newsRows(*this)) {
        QString text;
        if (row.kind == NewsRow::Check)
            text = QString::number(checked(static_cast<QCheckBox *>(row.control)));
        else if (row.kind == NewsRow::Number)
            text = platform::trimBlanks(static_cast<QLineEdit *>(row.control)->text()).toString();
        else if (row.kind == NewsRow::Font)
            text = static_cast<QComboBox *>(row.control)->currentText();
        else
            text = static_cast<QLabel *>(row.control)->text();
        // The key gets the text, while the store field is set in the function handed over with it.
        // That function copies field and text, because both belong to this turn of the loop and
        // are gone when it ends.
        keys.add(QLatin1String(row.key), text, [&s, field = row.field, text] {
            std::visit(
                [&](auto member) {
                    using T = std::remove_cvref_t<decltype(s.*member)>;
                    // A number takes the field's own type after held16, so the store holds a
                    // rounded integer while the key keeps the digits as typed.
                    if constexpr (std::is_same_v<T, QString>)
                        s.*member = text;
                    else
                        s.*member = T(held16(text));
                },
                field);
        });
    }
    // Put together again from folder and file name at each save, and left in the store for later
    // use.
    s.IniPath = platform::paths::join(s.DataFolder, s.IniFileName);
    if (!keys.commit(s.IniPath)) {
        ShowMsg(QStringLiteral("Not saved: ") + platform::paths::toNative(s.IniPath)
            + QStringLiteral(" could not be written."));
    }
}

void frmNewsRelevant::cmdExit_Click()
{
    platform::windows::unload(QStringLiteral("frmNewsRelevant"));
}

// Info lines

void frmNewsRelevant::chkShowRTFLines_Click(int Index)
{
    if (Index < 0 || Index > 3)
        return;
    const int n = Index + 1;
    QCheckBox *box = chkShowRTFLines[size_t(Index)];
    // Reads the folder again so that the count tested below is current. It stands before the load
    // test, so the list is refreshed during Form_Load as well.
    filInfoRTF[size_t(Index)]->Refresh();
    if (!m_loadFinished)
        return;
    if (box->isChecked() && filInfoRTF[size_t(Index)]->count() == 0) {
        ShowMsg(QStringLiteral("Cannot enable InfoLine - ") + QString::number(n)
            + QStringLiteral("\r\nType in the message, Save and try again"));
        // Raises toggled and so runs this method again before the next line. That inner run finds
        // the box clear, so the message cannot repeat.
        box->setChecked(false);
    }
    SettingsStore &s = store();
    if (s.OutputWindowRunning == 0)
        return;
    // The store follows the box at once only while a session runs; otherwise the choice waits for
    // cmdSave_Click. lineShow counts from 1, whereas the output is given the index from 0.
    lineShow(n) = int16_t(checked(box));
    // The output fades the line out; a switch on stops whatever fade the line was in.
    if (!box->isChecked()) {
        callOutput("FadeOutInfoLine", { Index });
        return;
    }
    callOutput("StopInfoLineFade", { Index });
    // A value other than 0 and 1 gets this far: the fade is stopped, but the line is not shown.
    if (s.OutputWindowRunning != 1)
        return;
    callOutput("ShowInfoLine", { Index });
    callOutput("RefreshInfoLines");
    setOutputValue("InfoLinesRunning", true);
    callOutput("tmrFlashNews_START", { Index });
}

void frmNewsRelevant::cmdRefresh_Click()
{
    // The button is hidden without a session, so the message is for one that ended while this
    // window stayed active.
    if (store().OutputWindowRunning != 0)
        callOutput("RefreshInfoLines");
    else
        ShowMsg(QStringLiteral("You can Refresh only when the session is running...."));
}

void frmNewsRelevant::cmdEditRTF_Click(int Index)
{
    const int n = Index + 1;
    // Set before the editor is loaded, so the editor already finds the current line in the store.
    // It stays set even when the load fails.
    setCurrRTF(n);
    QWidget *editor = platform::windows::load(QStringLiteral("frmEditRTFNews"));
    if (!editor)
        return;
    editor->show();
    // Called by name with the line counted from 1, so this code needs no header of that window.
    // The window is shown first, as EditLine leaves that to its caller.
    platform::windows::call(QStringLiteral("frmEditRTFNews"), QStringLiteral("EditLine"), { n });
}

// Breaking news graphic

void frmNewsRelevant::CD4(const QString &path)
{
    // The label is what gets saved: the Graphic row of newsRows takes its text. No player is
    // touched, since the file is a still picture.
    lblSwfName->setText(path);
}

void frmNewsRelevant::CD6(const QString &path)
{
    ShockBreakingNews->setMovie(path);
    ShockBreakingNews->Play();
    lblSwfName->setText(path);
    // Keeps the SWF path apart from lblSwfName, which a sample choice overwrites. Option1_Click(0)
    // finds its way back to the chosen file through this label.
    Label4->setText(path);
}

void frmNewsRelevant::Option1_Click(int Index)
{
    // All four players are hidden first, so that at most one shows afterwards.
    for (platform::ShockwaveFlash *sample : shockSample)
        sample->hide();
    ShockBreakingNews->hide();
    if (Index == 0) {
        ShockBreakingNews->setMovie(Label4->text());
        ShockBreakingNews->show();
        return;
    }
    if (Index < 1 || Index > 3)
        return;
    shockselect = shockSample[size_t(Index - 1)];
    shockselect->Stop();
    shockselect->setGeometry(128, 16, 360, 55);
    shockselect->show();
    shockselect->Play();
    // Each text set here runs its change handler, which resizes ShockBreakingNews to half: 720 by
    // 110 becomes 360 by 55, the size the samples are shown at.
    txtSwfH->setText(QStringLiteral("110"));
    txtSwfW->setText(QStringLiteral("720"));
    // This name is saved in place of a path, and loadBreakingNewsGraphic recognises it only in
    // this exact spelling, capitals included.
    lblSwfName->setText(QStringLiteral("SAMPLE") + QString::number(Index));
}

void frmNewsRelevant::txtSwfW_Change()
{
    // The preview is drawn at half scale, so "720" gives 360 pixels. An odd number is rounded half
    // to even: "361" gives 180.5 and then 180.
    ShockBreakingNews->resize(heldSize(leading(txtSwfW->text()) / 2), ShockBreakingNews->height());
}

void frmNewsRelevant::txtSwfH_Change()
{
    ShockBreakingNews->resize(ShockBreakingNews->width(), heldSize(leading(txtSwfH->text()) / 2));
}

void frmNewsRelevant::Command2_Click()
{
    BrowseFile(QStringLiteral("Select SWF"), QStringLiteral("*.swf"), QStringLiteral("6"));
}

void frmNewsRelevant::cmdOpenPNG_Click()
{
    const QString picture = lblSwfName->text();
    // With no picture yet, or a name that is no existing file, the button browses for one; once
    // there is a file it opens the positioning window instead. A sample name normally counts as no
    // file.
    if (picture.isEmpty() || !QFile::exists(platform::paths::toNative(picture))) {
        BrowseFile(QStringLiteral("Select Breaking News PNG/TGA"), QStringLiteral("*.png;*.tga"),
            QStringLiteral("4"));
        return;
    }
    QWidget *positioning = platform::windows::load(QStringLiteral("frmShowPNG"));
    if (!positioning)
        return;
    const auto put = [](auto *control, const QString &text) {
        // findChild gives null when there is no child of that name and type, and the value is then
        // left out.
        if (control)
            control->setText(text);
    };
    // Taken from the boxes and not from the store, so edits not yet saved are positioned too.
    put(positioning->findChild<QLabel *>(QStringLiteral("lbltop")), txtBNMarginTop->text());
    put(positioning->findChild<QLabel *>(QStringLiteral("lblLeft")), txtBNMarginLeft->text());
    put(positioning->findChild<QLabel *>(QStringLiteral("lblFontName")), cmbFont[2]->currentText());
    put(positioning->findChild<QLabel *>(QStringLiteral("lblFontSize")), txtEmSize[2]->text());
    put(positioning->findChild<QLineEdit *>(QStringLiteral("txtNowIn")), txtTextIn->text());
    put(positioning->findChild<QLineEdit *>(QStringLiteral("txtNowOut")), txtTextOut->text());
    // By name: an open positioning window restarts its preview on a file it does not show.
    if (QObject *file = positioning->findChild<QObject *>(QStringLiteral("lblPNGFile")))
        file->setProperty("text", picture);
    positioning->show();
}

void frmNewsRelevant::cmdRefreshNow_Click(int)
{
    if (store().ChannelStarted != 1)
        return;
    // Saving comes before the output is asked to show the item. Without a started channel the
    // method has already returned, so then nothing is saved either.
    cmdSave_Click();
    callOutput("ShowBreakingNews", { 1 });
}

// Text commands

frmEditNotepad *frmNewsRelevant::openEditor(const QString &storedPath, int fontBox, int heightTwips)
{
    // Prepares the notepad window for one file but neither fills nor shows it; the callers do
    // that. fontBox indexes the font and the size boxes alike, so it must be 0 to 3: the fifth
    // font box has no size box.
    auto *editor
        = qobject_cast<frmEditNotepad *>(platform::windows::load(QStringLiteral("frmEditNotepad")));
    if (!editor)
        return nullptr;
    editor->setFile(storedPath);
    const QString family = cmbFont[size_t(fontBox)]->currentText();
    const double size = leading(txtEmSize[size_t(fontBox)]->text());
    // The captions editor, box 3, has two more fields for a single entry, and they take the same
    // font as the text.
    QList<QWidget *> boxes { editor->Text1 };
    if (fontBox == 3)
        boxes << editor->txtDirectName << editor->txtDirectDes;
    for (QWidget *box : boxes) {
        QFont font = box->font();
        font.setFamily(family);
        // A size of 0 or less is no valid point size, and a number too large to hold arrives as
        // infinity. In both cases the box keeps the size it had.
        if (size > 0 && std::isfinite(size))
            font.setPointSizeF(size);
        box->setFont(font);
    }
    editor->resize(editor->width(), heightTwips / kTwipsPerPixel);
    return editor;
}

void frmNewsRelevant::cmdEditBreakingNews_Click()
{
    frmEditNotepad *editor = openEditor(breakingNewsPath(), 2, 6300);
    if (!editor)
        return;
    QStringList lines;
    // The file is made sure of before it is read, and the read is not tried when that fails.
    // Either failure ends with the message, before the editor is shown.
    if (!ensureBreakingNewsFile() || !readTextLines(breakingNewsPath(), lines)) {
        ShowMsg(QStringLiteral("BreakingNews.txt File not found... "));
        return;
    }
    editor->Text1->setPlainText(
        joinFromFirstText(lines).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Of the three callers of openEditor only this one shows these two labels.
    editor->Label3->show();
    editor->Label4->show();
    editor->show();
}

void frmNewsRelevant::LoadCaptions()
{
    // Emptied first: a shrunken file's old entries would be saved again.
    CaptionTables tables;
    m_captionsRead = 0;
    QFile file(platform::paths::toNative(captionsPath()));
    // A file that cannot be opened is not reported: the count stays 0, the blank tables are copied
    // to the members, and the editor opens with ten blank entries.
    if (file.open(QIODevice::ReadOnly))
        m_captionsRead = readCaptionRecords(platform::fromCodePage(file.readAll()), tables);
    m_captionKeys = tables.keys;
    m_captionNames = tables.names;
    m_captionHeadings = tables.headings;
}

void frmNewsRelevant::cmdEditCaptions_Click()
{
    frmEditNotepad *editor = openEditor(captionsPath(), 3, 8010);
    if (!editor)
        return;
    LoadCaptions();
    // Ten lines, and an eleventh when the file held one, so a save keeps it.
    const int lines = std::max(10, m_captionsRead);
    QStringList text;
    // One index runs through all three tables, so the number of captions read must never exceed
    // their length.
    for (int i = 0; i < lines; ++i)
        text << captionLine(
            m_captionKeys[size_t(i)], m_captionNames[size_t(i)], m_captionHeadings[size_t(i)]);
    editor->Text1->setPlainText(text.join(u'\n'));
    editor->show();
}

void frmNewsRelevant::cmdEditEmLines_Click(int Index)
{
    if (Index < 0 || Index > 1)
        return;
    const QString path = emergencyLinePath(Index);
    // The index picks both the file and the font and size boxes, as the emergency lines use 0 and
    // 1 in each. When the file does not exist the method ends without a message and without
    // showing the editor.
    frmEditNotepad *editor = openEditor(path, Index, 6300);
    if (!editor || !QFile::exists(platform::paths::toNative(path)))
        return;
    QStringList lines;
    readTextLines(path, lines);
    editor->Text1->setPlainText(
        joinFromFirstText(lines).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    editor->show();
}

// Captions tab and weather tab

void frmNewsRelevant::Command1_Click(int Index)
{
    if (Index < 0 || Index > 3)
        return;
    // Goes straight to the output. The logo texts have no row in newsRows, so cmdSave_Click does
    // not keep them.
    callOutput("SetLogoText", { Index, txtLogoText[size_t(Index)]->text() });
}

void frmNewsRelevant::cmbFont_Change(int Index)
{
    if (Index != 4)
        return;
    for (QLineEdit *box : txtLogoText) {
        // Works on a copy of the box's font, so only the family changes and size and weight stay.
        QFont font = box->font();
        font.setFamily(cmbFont[4]->currentText());
        box->setFont(font);
    }
}

void frmNewsRelevant::Command4_Click()
{
    platform::windows::show(QStringLiteral("frmWeather"));
}

// Emergency-line previews

void frmNewsRelevant::paintEmLineSwatches()
{
    for (int i = 0; i < 2; ++i) {
        // Each line gets its own step, so one that throws does not keep the other from being
        // painted. The gradients wait for a second loop, since they read the colours set here.
        step([this, i] {
            Picture0001[size_t(i)]->setBackColor(colourOf(lblBGCol[size_t(i)]->text()));
            Picture0002[size_t(i)]->setBackColor(colourOf(lblBGColTo[size_t(i)]->text()));
        });
    }
    for (int i = 0; i < 2; ++i)
        step([this, i] { PaintEmLineGradient(i); });
    for (QLabel *holder : { lblCol[0], lblCol[1], lblBGCol[0], lblBGCol[1] })
        if (holder->text().isEmpty())
            holder->setText(QStringLiteral("0"));
}

void frmNewsRelevant::PaintEmLineGradient(int Index)
{
    if (Index < 0 || Index > 1)
        return;
    // Both members are overwritten by each call, so they hold the colours of the line painted
    // last.
    FromColour = ColorToRGB(Picture0001[size_t(Index)]->BackColor());
    ToColour = ColorToRGB(Picture0002[size_t(Index)]->BackColor());
    const int h = PictureSamp[size_t(Index)]->height();
    // One colour for each pixel row of the preview, from the top down. Both boxes are painted from
    // this list, so they need the same height.
    const std::vector<QRgb> lines = GradientLines(FromColour, ToColour, h);
    for (PictureBox *box : { PictureSamp[size_t(Index)], PictureSave[size_t(Index)] }) {
        // A hidden box has not taken its new size yet.
        if (box->image().size() != box->size())
            box->Cls();
        QPainter p(&box->image());
        for (int y = 0; y < int(lines.size()); ++y) {
            p.setPen(QColor::fromRgb(lines[size_t(y)]));
            p.drawLine(0, y, box->width(), y);
        }
        // Releases the image before the repaint is asked for; update only queues that repaint.
        p.end();
        box->update();
    }
}

void frmNewsRelevant::RefreshEmLineSample(int Index)
{
    if (Index < 0 || Index > 1)
        return;
    QLabel *sample = lblSample[size_t(Index)];
    QComboBox *fontBox = cmbFont[size_t(Index)];
    const auto fallBack = [&] {
        ShowMsg(QStringLiteral("The font ") + fontBox->currentText()
            + QStringLiteral(" you had selected for Emergency Message is not available on the PC")
            + QStringLiteral("\r\n") + store().SoftwareName
            + QStringLiteral(" will now replace the font with Arial"));
        QFont font = sample->font();
        font.setFamily(QStringLiteral("Arial"));
        sample->setFont(font);
        // The replacement also goes into the font box, so the next refresh looks for Arial and not
        // for the absent font again.
        fontBox->setEditText(QStringLiteral("Arial"));
    };
    QPalette palette = sample->palette();
    palette.setColor(QPalette::WindowText, shown(colourOf(lblCol[size_t(Index)]->text())));
    sample->setPalette(palette);
    if (fontIsPresent(fontBox->currentText())) {
        QFont font = sample->font();
        font.setFamily(fontBox->currentText());
        font.setBold(true);
        sample->setFont(font);
    } else {
        fallBack();
    }
    const double size = leading(txtEmSize[size_t(Index)]->text());
    // A size of 0 leaves the label at the size it has. The cap of 1000 points also takes in a
    // number too large to hold, so "5000" and infinity both give 1000.
    if (size > 0) {
        QFont font = sample->font();
        font.setPointSizeF(std::min(size, 1000.0));
        sample->setFont(font);
    }
    // Comes after the last font change, because the height measured below is that of the finished
    // text.
    sample->adjustSize();
    sample->move(0, sample->y());
    // Leaves three tenths of the text's height as room: a label 30 pixels high gives a preview of
    // 39.
    const int height = int(platform::roundHalfEven(sample->height() * 1.3));
    for (PictureBox *box : { PictureSamp[size_t(Index)], PictureSave[size_t(Index)] })
        box->resize(box->width(), height);
    // The height has been set by now; stopping here keeps the gradient from being painted over the
    // bar picture.
    if (chkNewsBar[size_t(Index)]->isChecked())
        return;
    PaintEmLineGradient(Index);
}

void frmNewsRelevant::chkNewsBar_Click(int Index)
{
    if (Index < 0 || Index > 1)
        return;
    PictureBox *preview = PictureSamp[size_t(Index)];
    if (chkNewsBar[size_t(Index)]->isChecked()) {
        // Index 0 loads newsbar1.bmp and index 1 newsbar2.bmp. The stored path uses backslashes,
        // so toNative converts it before the file is opened.
        const QString bar = platform::paths::join(
            store().DataFolder, QStringLiteral("skins\\newsbar%1.bmp").arg(Index + 1));
        const QImage picture(platform::paths::toNative(bar));
        // A missing bar picture leaves the gradient showing.
        if (!picture.isNull())
            preview->setPicture(picture);
        return;
    }
    // Wipes the bar picture first. The box is clear at this point, so the refresh goes on to paint
    // the gradient.
    preview->Cls();
    RefreshEmLineSample(Index);
}

void frmNewsRelevant::Command6_Click(int Index)
{
    // The index is tested before it is used on the array, and the size box is checked last, so a
    // refused size leaves the preview as it was.
    if (Index < 0 || Index > 1 || !number_boxes::accept({ txtEmSize[size_t(Index)] }))
        return;
    RefreshEmLineSample(Index);
}

void frmNewsRelevant::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click that a child such as a label ignores is passed up to this window too. Looking
    // for a child at that point limits the call to the bare window area.
    if (childAt(event->position().toPoint()) == nullptr)
        ManualShotClick(this, QStringLiteral("NewsRelevant"));
    QWidget::mouseDoubleClickEvent(event);
}
