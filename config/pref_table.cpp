/*
 * Drives the settings window from two tables: one lays out the controls, the other ties a
 * setting's key to its control, its field in the store and the rule its text must pass. build
 * makes the controls and fills the window's members, so it has to run before rows, which copies
 * those pointers. load shows the store's values and reports through keep those the controls cannot
 * show. For a save, passes judges a row's text, and stage hands the key and its new text to a
 * KeyWriter, mostly with a callback that changes the store and then updates whatever depends on
 * the setting.
 */
#include "config/pref_table.h"

#include "config/folder_choice.h"
#include "config/frmPref.h"
#include "config/pref_rules.h"
#include "core/key_writer.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "schedule/output_link.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <map>
#include <optional>
#include <string>
#include <type_traits>

namespace pref_table {

namespace {

// The fields are positional: member, object name, caption, parent, place, typing limit, look, tip
// and button group. A parent is a page ("#0" to "#4"), the window ("frmPref") or the name of an
// entry further up; build looks it up as it goes, so a frame must stand above what it holds. An
// entry without a member is a plain caption. Fields left out at the end take their defaults, but
// one skipped in the middle needs its 0 or nullptr. On belongs to radio buttons and Zero to line
// edits, as build casts without checking.
std::vector<Control> controls()
{
    using F = frmPref;
    // clang-format off
    return {
        // Above the Decklink frame where the Vistrel edition moves it (top 24).
        { &F::chkVexumo, "chkVexumo", "Do not log to Vexumo", "#0", { 8, 4, 220, 20 } },
        { &F::Frame7, "Frame7", "Audio Channel", "#0", { 8, 34, 250, 50 } },
        { Pick { &F::OptionAudio, 0 }, "OptionAudio(0)", "Both", "Frame7", { 8, 20, 74, 22 }, 0, On, nullptr, 1 },
        { Pick { &F::OptionAudio, 1 }, "OptionAudio(1)", "Left", "Frame7", { 86, 20, 74, 22 }, 0, 0, nullptr, 1 },
        { Pick { &F::OptionAudio, 2 }, "OptionAudio(2)", "Right", "Frame7", { 164, 20, 74, 22 }, 0, 0, nullptr, 1 },
        { &F::Frame13, "Frame13", "Decklink Volume", "#0", { 8, 34, 250, 80 }, 0, Hidden },
        { &F::Slider1, "Slider1", nullptr, "Frame13", { 8, 20, 180, 22 } },
        { &F::lbldecklinkVol, "lbldecklinkVol", nullptr, "Frame13", { 196, 20, 46, 22 } },
        { &F::chkRenderSoundCard, "chkRenderSoundCard", "Render to Audio Soundcard", "Frame13", { 8, 48, 230, 22 } },
        { &F::Frame8, "Frame8", "Display Output No", "#0", { 8, 118, 250, 80 } },
        { Pick { &F::OptionDisplay, 0 }, "OptionDisplay(0)", "1", "Frame8", { 8, 20, 54, 22 }, 0, On, nullptr, 2 },
        { Pick { &F::OptionDisplay, 1 }, "OptionDisplay(1)", "2", "Frame8", { 66, 20, 54, 22 }, 0, 0, nullptr, 2 },
        { Pick { &F::OptionDisplay, 2 }, "OptionDisplay(2)", "3", "Frame8", { 124, 20, 54, 22 }, 0, 0, nullptr, 2 },
        { Pick { &F::OptionDisplay, 3 }, "OptionDisplay(3)", "4", "Frame8", { 182, 20, 54, 22 }, 0, 0, nullptr, 2 },
        { {}, nullptr, "Refresh Rate", "Frame8", { 8, 48, 80, 22 } },
        { &F::txtHz, "txtHz", nullptr, "Frame8", { 90, 48, 50, 22 }, 4, 0, "Set to 50 for TV and 60 or 75 for LCD" },
        { {}, nullptr, "Hz", "Frame8", { 144, 48, 24, 22 } },
        { &F::Command17, "Command17", "...", "Frame8", { 176, 48, 28, 22 }, 0, 0, "Set PC Volume" },
        { &F::Command18, "Command18", "...", "Frame8", { 208, 48, 28, 22 }, 0, 0, "Show Display Properties" },
        { &F::Frame9, "Frame9", "General", "#0", { 270, 8, 270, 400 } },
        { {}, nullptr, "Shut PC at           Hrs", "Frame9", { 8, 20, 150, 22 } },
        { &F::txtSHUTTime, "txtSHUTTime", nullptr, "Frame9", { 162, 20, 80, 22 }, 4 },
        { {}, nullptr, "Shut SW at           Hrs", "Frame9", { 8, 46, 150, 22 } },
        { &F::txtSwTime, "txtSwTime", nullptr, "Frame9", { 162, 46, 80, 22 }, 4 },
        { {}, nullptr, "Set Current Time", "Frame9", { 8, 72, 150, 22 } },
        { &F::Command19, "Command19", "...", "Frame9", { 162, 72, 28, 22 }, 0, 0, "Set Current Time" },
        { &F::Picture6, "Picture6", nullptr, "Frame9", { 8, 98, 254, 50 } },
        { {}, nullptr, "Display Output :", "Picture6", { 0, 0, 120, 20 } },
        { Pick { &F::OptionRes, 0 }, "OptionRes(0)", "800x600", "Picture6", { 0, 24, 82, 22 }, 0, 0, nullptr, 3 },
        { Pick { &F::OptionRes, 1 }, "OptionRes(1)", "1024x768", "Picture6", { 84, 24, 82, 22 }, 0, On, nullptr, 3 },
        { Pick { &F::OptionRes, 2 }, "OptionRes(2)", "720x576", "Picture6", { 168, 24, 82, 22 }, 0, Hidden | Off, nullptr, 3 },
        { &F::Check7, "Check7", "Direct Start Session", "Frame9", { 8, 152, 220, 22 } },
        { &F::OptionDSV, "OptionDSV", "Videos", "Frame9", { 24, 178, 90, 22 }, 0, On, nullptr, 4 },
        { &F::OptionDSL, "OptionDSL", "Live", "Frame9", { 120, 178, 90, 22 }, 0, 0, nullptr, 4 },
        { &F::chkRun, "chkRun", "Run on Startup", "Frame9", { 8, 204, 220, 22 } },
        { {}, nullptr, "Base/Network Drive :", "Frame9", { 8, 230, 150, 22 } },
        { &F::TextDrive, "TextDrive", nullptr, "Frame9", { 162, 230, 30, 22 }, 1 },
        { {}, nullptr, "Tel Password: ", "Frame9", { 8, 256, 150, 22 } },
        { &F::txtPhoneCode, "txtPhoneCode", nullptr, "Frame9", { 162, 256, 80, 22 }, 7 },
        { &F::Check4, "Check4", "Show Time Box", "Frame9", { 8, 282, 220, 22 } },
        { &F::Frame5, "Frame5", nullptr, "#0", { 8, 300, 250, 120 } },
        { &F::cmdcodecSettings, "cmdcodecSettings", "Codec Settings", "Frame5", { 0, 0, 200, 22 } },
        { &F::Command2, "Command2", "News Based Items", "Frame5", { 0, 26, 200, 22 } },
        { &F::Command9, "Command9", "Set Channel Logos", "Frame5", { 0, 52, 200, 22 } },
        { &F::Check640480, "Check640480", "Use 640x480 SWF Settings", "#1", { 8, 8, 220, 22 } },
        { &F::Picture8, "Picture8", nullptr, "#1", { 8, 34, 260, 26 } },
        { {}, nullptr, "SWF Banner HT", "Picture8", { 0, 0, 150, 22 } },
        { &F::txtBannerSWFHeight, "txtBannerSWFHeight", nullptr, "Picture8", { 154, 0, 40, 22 }, 3 },
        { &F::txtBannerSWFWidth, "txtBannerSWFWidth", nullptr, "Picture8", { 226, 0, 34, 22 }, 4 },
        { {}, nullptr, "WD", "Picture8", { 200, 0, 24, 22 } },
        // Below Picture8 where the Vistrel edition moves it (top 48).
        { &F::chkRunTickerWithAnimation, "chkRunTickerWithAnimation", "Scroll Text and Graphic Together", "#1", { 8, 78, 260, 22 } },
        { &F::lblScrollTop, "lblScrollTop", "Default Scroll Top (0-576)", "#1", { 8, 104, 150, 22 } },
        { &F::txtScrollTop, "txtScrollTop", nullptr, "#1", { 162, 104, 80, 22 }, 3 },
        { &F::chkScrollTextBox, "chkScrollTextBox", "Show Text BG during Graphic", "#1", { 8, 130, 260, 22 } },
        { &F::Check6, "Check6", "Do Not Loop SWF Ads", "#1", { 8, 156, 220, 22 } },
        { &F::chkMakeGraphicsTransparent, "chkMakeGraphicsTransparent", "Make Black Graphics Transparent", "#1", { 8, 182, 260, 22 } },
        { &F::Picture7, "Picture7", nullptr, "#1", { 8, 208, 260, 110 } },
        { {}, nullptr, "FLC Transparent Color", "Picture7", { 0, 0, 150, 22 } },
        { &F::Label4, "Label4", nullptr, "Picture7", { 154, 0, 80, 22 } },
        { &F::picFLCCOLOR, "picFLCCOLOR", nullptr, "Picture7", { 240, 0, 20, 20 }, 0, Fill },
        { {}, nullptr, "FLC Offset in Pixels", "Picture7", { 0, 26, 150, 22 } },
        { &F::txtFLCOffset, "txtFLCOffset", nullptr, "Picture7", { 154, 26, 80, 22 }, 4 },
        { &F::Command4, "Command4", "Config Scala", "Picture7", { 0, 52, 120, 22 } },
        { &F::Command21, "Command21", "Config FLC", "Picture7", { 0, 78, 120, 22 } },
        { {}, nullptr, "File :", "#1", { 290, 8, 220, 22 } },
        { &F::File1, "File1", nullptr, "#1", { 290, 34, 240, 200 } },
        { &F::Label9, "Label9", nullptr, "#1", { 290, 238, 240, 22 } },
        { &F::Check1, "Check1", "Show Scrolls", "#1", { 290, 264, 220, 22 } },
        { &F::chkTBScrolls, "chkTBScrolls", "Time Based Scrolls", "#1", { 290, 290, 220, 22 } },
        { &F::chkAspectRatio, "chkAspectRatio", "Keep Aspect Ratio", "#2", { 8, 8, 220, 22 } },
        { &F::chkVideoChroma, "chkVideoChroma", "Use Chroma on Video", "#2", { 8, 34, 220, 22 } },
        { &F::chkLoopPL, "chkLoopPL", "Loop Playlist", "#2", { 8, 60, 220, 22 } },
        { &F::Check19, "Check19", "Play Live at End of Playlist", "#2", { 8, 86, 220, 22 } },
        { &F::Check5, "Check5", "Time Based Playout", "#2", { 8, 112, 220, 22 } },
        { &F::Check2, "Check2", "Always skip Videos on delays", "#2", { 8, 138, 220, 22 } },
        { &F::Check9, "Check9", "Show Picture In Picture", "#2", { 8, 164, 220, 22 } },
        { &F::Check3, "Check3", "Show Magic Bars", "#2", { 8, 190, 220, 22 } },
        { &F::Frame10, "Frame10", "Play Counter", "#2", { 290, 8, 240, 90 } },
        { &F::lblCounter, "lblCounter", nullptr, "Frame10", { 8, 20, 100, 22 } },
        { &F::Command7, "Command7", "Rewind", "Frame10", { 8, 52, 72, 26 } },
        { &F::Command8, "Command8", "Forward", "Frame10", { 84, 52, 72, 26 } },
        { &F::Command1, "Command1", "Reset", "Frame10", { 160, 52, 72, 26 } },
        { {}, nullptr, "Background Ad File :", "#3", { 8, 8, 150, 22 } },
        { &F::lblAdFileName, "lblAdFileName", nullptr, "#3", { 162, 8, 200, 22 } },
        { &F::chkVertFillers, "chkVertFillers", "Run Vertical Ads during Fillers", "#3", { 8, 34, 260, 22 } },
        { {}, nullptr, "Video/Live", "#3", { 8, 60, 220, 22 } },
        { {}, nullptr, "Top :", "#3", { 8, 86, 150, 22 } },
        { &F::txtVTop, "txtVTop", nullptr, "#3", { 162, 86, 80, 22 } },
        { {}, nullptr, "Left :", "#3", { 8, 112, 150, 22 } },
        { &F::txtVLeft, "txtVLeft", nullptr, "#3", { 162, 112, 80, 22 } },
        { {}, nullptr, "Width :", "#3", { 8, 138, 150, 22 } },
        { &F::txtVWidth, "txtVWidth", nullptr, "#3", { 162, 138, 80, 22 } },
        { {}, nullptr, "Height :", "#3", { 8, 164, 150, 22 } },
        { &F::txtVHeight, "txtVHeight", nullptr, "#3", { 162, 164, 80, 22 } },
        { {}, nullptr, "Back Ad", "#3", { 8, 190, 220, 22 } },
        { {}, nullptr, "Top :", "#3", { 8, 216, 150, 22 } },
        { &F::txtAdTop, "txtAdTop", nullptr, "#3", { 162, 216, 80, 22 } },
        { {}, nullptr, "Left :", "#3", { 8, 242, 150, 22 } },
        { &F::txtAdLeft, "txtAdLeft", nullptr, "#3", { 162, 242, 80, 22 } },
        { {}, nullptr, "Width :", "#3", { 8, 268, 150, 22 } },
        { &F::txtAdWidth, "txtAdWidth", nullptr, "#3", { 162, 268, 80, 22 } },
        { {}, nullptr, "Height :", "#3", { 8, 294, 150, 22 } },
        { &F::txtAdHeight, "txtAdHeight", nullptr, "#3", { 162, 294, 80, 22 } },
        { {}, nullptr, "Compress every      Seconds", "#3", { 8, 320, 150, 22 } },
        { &F::txtCompressInterval, "txtCompressInterval", nullptr, "#3", { 162, 320, 80, 22 } },
        { {}, nullptr, "Compress For        Seconds", "#3", { 8, 346, 150, 22 } },
        { &F::txtCompressDurn, "txtCompressDurn", nullptr, "#3", { 162, 346, 80, 22 } },
        { &F::fileVbanners, "fileVbanners", nullptr, "#3", { 290, 8, 240, 90 } },
        { {}, nullptr, "Screen :", "#3", { 290, 102, 60, 22 } },
        { &F::Label19, "Label19", nullptr, "#3", { 350, 102, 50, 22 } },
        { &F::Label20, "Label20", nullptr, "#3", { 404, 102, 50, 22 } },
        { &F::PicScreen, "PicScreen", nullptr, "#3", { 290, 128, 240, 192 }, 0, Fill },
        { &F::picVideo, "picVideo", nullptr, "PicScreen", { 0, 0, 100, 30 }, 0, Fill },
        { &F::Command6, "Command6", "Apply", "#3", { 8, 400, 96, 26 } },
        { &F::Command3, "Command3", "Reset", "#3", { 112, 400, 96, 26 } },
        { &F::cmdStart, "cmdStart", "Start", "#3", { 216, 400, 96, 26 } },
        { &F::Command20, "Command20", "Time Based", "#3", { 320, 400, 96, 26 } },
        { &F::Command16, "Command16", "View Folder", "#3", { 424, 400, 96, 26 } },
        { &F::Check10, "Check10", "Now Next Video Bar", "#4", { 8, 8, 220, 22 } },
        { {}, nullptr, "Show every      Minutes", "#4", { 8, 34, 150, 22 } },
        { &F::txtVideoBarGap, "txtVideoBarGap", nullptr, "#4", { 162, 34, 80, 22 } },
        { {}, nullptr, "Animation File", "#4", { 8, 60, 150, 22 } },
        { &F::lblSkinName, "lblSkinName", nullptr, "#4", { 162, 60, 300, 22 } },
        { &F::cmdOpenPNG2, "cmdOpenPNG2", "PNG", "#4", { 8, 86, 60, 24 } },
        { &F::cmdOpenSWF, "cmdOpenSWF", "SWF", "#4", { 72, 86, 60, 24 } },
        { &F::cmbNowfont, "cmbNowfont", nullptr, "#4", { 8, 114, 220, 22 } },
        { &F::chkNowItalics, "chkNowItalics", "Italics:", "#4", { 8, 140, 220, 22 } },
        { {}, nullptr, "Font Size: ", "#4", { 8, 166, 150, 22 } },
        { &F::txtNowTextSize, "txtNowTextSize", nullptr, "#4", { 162, 166, 80, 22 }, 4 },
        { &F::Frame11, "Frame11", "'Back In' Display", "#4", { 8, 192, 520, 90 } },
        { {}, nullptr, "Countdown Seconds :", "Frame11", { 8, 20, 150, 22 } },
        { &F::txtBackInCountDown, "txtBackInCountDown", nullptr, "Frame11", { 162, 20, 80, 22 } },
        { {}, nullptr, "PNG Background File :", "Frame11", { 8, 46, 150, 22 } },
        { &F::lblBackInPNG, "lblBackInPNG", nullptr, "Frame11", { 162, 46, 300, 22 } },
        { &F::Command13, "Command13", "PNG", "Frame11", { 460, 20, 50, 24 } },
        { &F::Frame12, "Frame12", "Now Box", "#4", { 8, 286, 520, 110 } },
        { &F::chkFillerNames, "chkFillerNames", "Show 'Now Box' for Fillers", "Frame12", { 8, 20, 260, 22 } },
        { &F::chkContMovName, "chkContMovName", "Show 'Now' Box Always", "Frame12", { 8, 46, 260, 22 } },
        { {}, nullptr, "PNG Background File :", "Frame12", { 8, 72, 150, 22 } },
        { &F::lblPNGBG, "lblPNGBG", nullptr, "Frame12", { 162, 72, 300, 22 } },
        { &F::cmdOpenPNG, "cmdOpenPNG", "PNG", "Frame12", { 460, 20, 50, 24 } },
        { &F::Picture12, "Picture12", nullptr, "frmPref", { -2000, 0, 300, 400 }, 0, Hidden },
        { &F::txtNNMarginTop, "txtNNMarginTop", nullptr, "Picture12", { 0, 0, 220, 22 }, 0, Zero },
        { &F::txtNNMarginLeft, "txtNNMarginLeft", nullptr, "Picture12", { 0, 26, 220, 22 }, 0, Zero },
        { &F::txtNowIn, "txtNowIn", nullptr, "Picture12", { 0, 52, 220, 22 }, 0, Zero },
        { &F::txtNowOut, "txtNowOut", nullptr, "Picture12", { 0, 78, 220, 22 }, 0, Zero },
        { &F::txtNextIn, "txtNextIn", nullptr, "Picture12", { 0, 104, 220, 22 }, 0, Zero },
        { &F::txtNextOut, "txtNextOut", nullptr, "Picture12", { 0, 130, 220, 22 }, 0, Zero },
        { &F::txtOnlyNowTop, "txtOnlyNowTop", nullptr, "Picture12", { 0, 156, 220, 22 }, 0, Zero },
        { &F::txtOnlyNowLeft, "txtOnlyNowLeft", nullptr, "Picture12", { 0, 182, 220, 22 }, 0, Zero },
        { &F::txtBackInMarginTop, "txtBackInMarginTop", nullptr, "Picture12", { 0, 208, 220, 22 }, 0, Zero },
        { &F::txtBackInMarginLeft, "txtBackInMarginLeft", nullptr, "Picture12", { 0, 234, 220, 22 }, 0, Zero },
        { &F::txtBackinIn, "txtBackinIn", nullptr, "Picture12", { 0, 260, 220, 22 }, 0, Zero },
        { &F::txtBackinOut, "txtBackinOut", nullptr, "Picture12", { 0, 286, 220, 22 }, 0, Zero },
        { &F::Picture10, "Picture10", nullptr, "frmPref", { -2000, 400, 300, 200 }, 0, Hidden },
        { &F::chkPoll, "chkPoll", "Show Polls", "Picture10", { 0, 0, 220, 22 } },
        { {}, nullptr, "Question :", "Picture10", { 0, 26, 150, 22 } },
        { &F::txtPollQn, "txtPollQn", nullptr, "Picture10", { 154, 26, 80, 22 }, 200 },
        { {}, nullptr, "Jovak123 Id :", "Picture10", { 0, 52, 150, 22 } },
        { &F::txtKHID, "txtKHID", nullptr, "Picture10", { 154, 52, 80, 22 }, 12 },
        { &F::Command15, "Command15", "Login", "Picture10", { 0, 78, 220, 22 } },
        { &F::Command14, "Command14", "Reset Polls", "Picture10", { 0, 104, 220, 22 }, 0, Off },
        { &F::Picture1, "Picture1", nullptr, "frmPref", { -2000, 600, 300, 100 }, 0, Hidden },
        { {}, nullptr, "Size", "Picture1", { 0, 0, 150, 22 } },
        { &F::txtEmSize, "txtEmSize", nullptr, "Picture1", { 154, 0, 80, 22 }, 0, Zero },
        { {}, nullptr, "YES :", "Picture1", { 0, 26, 150, 22 } },
        { &F::txtPollY, "txtPollY", nullptr, "Picture1", { 154, 26, 80, 22 } },
        { {}, nullptr, "NO :", "Picture1", { 0, 52, 150, 22 } },
        { &F::txtPollN, "txtPollN", nullptr, "Picture1", { 154, 52, 80, 22 } },
        { &F::Picture4, "Picture4", nullptr, "frmPref", { 0, 0, 100, 30 }, 0, Hidden },
        { &F::Label42, "Label42", nullptr, "Picture4", {} },
    };
    // clang-format on
}

// A control of the member's type; a caption where there is no member.
template <typename T> T *make(const Control &c)
{
    // Entries without a caption hold nullptr, which fromLatin1 turns into a null QString, so the
    // widget simply starts without text.
    const QString caption = QString::fromLatin1(c.caption);
    // The range set here is also what load measures a stored volume against: anything above 100
    // counts as a value the slider cannot show.
    if constexpr (std::is_same_v<T, QSlider>) {
        auto *slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 100);
        return slider;
    } else if constexpr (std::is_same_v<T, QLineEdit>) {
        // QLineEdit has a QString constructor too, so this branch must come before the general
        // one, which would build the box without its typing limit.
        auto *box = new QLineEdit;
        // A limit of 0, as for txtVTop, means that no validator is set.
        if (c.limit > 0)
            box->setValidator(new folder_choice::TypingLimit(c.limit, box));
        return box;
    } else if constexpr (std::is_constructible_v<T, QString>) {
        // Labels, group boxes, check boxes and buttons all take their caption in the constructor
        // and meet here.
        return new T(caption);
    } else {
        // For types that cannot be built from a QString, such as the combo box; a caption in their
        // entry would be dropped.
        return new T;
    }
}

} // namespace

// Goes through the control table once. For an entry it creates the widget, stores the pointer in
// the window's member, then names, groups, places and styles it. The members are overwritten
// without a look at their old value, so this is meant to run once for a window.
void build(frmPref &w, const std::array<QWidget *, 5> &pages)
{
    // One group for each of the table's numbers 1 to 4: audio, display, resolution and the
    // Videos/Live pair. A QButtonGroup is exclusive by default, so checking one button clears the
    // others of that group wherever they sit. The window owns the groups.
    std::array<QButtonGroup *, 4> groups {};
    for (QButtonGroup *&group : groups)
        group = new QButtonGroup(&w);
    // Maps the names that entries may give as their parent to widgets. It starts with the window
    // and the five pages, and a named widget joins at the end of its own turn.
    std::map<QString, QWidget *> parents { { QStringLiteral("frmPref"), &w } };
    for (size_t i = 0; i < pages.size(); ++i)
        parents[QStringLiteral("#%1").arg(i)] = pages[i];

    for (const Control &c : controls()) {
        // Array buttons replace this with their index, so OptionDisplay(2) gets id 2. OptionDSV
        // and OptionDSL are members of their own and keep -1, for which QButtonGroup hands out a
        // negative id itself.
        int id = -1;
        // The kind of member held in the entry picks the widget: no member gives a label, an array
        // pick gives a radio button, and a plain member gives the class it points to.
        QWidget *made = std::visit(
            [&](auto member) -> QWidget * {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, std::monostate>) {
                    return make<QLabel>(c);
                } else if constexpr (std::is_same_v<M, Pick<3>> || std::is_same_v<M, Pick<4>>) {
                    id = member.index;
                    // Filling the array slot by index matters later: rows copies these arrays in
                    // order, and load and stage turn a button's position into a setting's value.
                    return (w.*member.options)[size_t(member.index)] = make<QRadioButton>(c);
                } else {
                    using T = std::remove_pointer_t<std::remove_reference_t<decltype(w.*member)>>;
                    // The widget's class comes from the member's declaration, so changing the type
                    // in the window's header changes what is made here.
                    return w.*member = make<T>(c);
                }
            },
            c.member);
        if (c.name)
            made->setObjectName(QString::fromLatin1(c.name));
        // Group numbers count from 1, with 0 for none, hence the subtraction. The cast is
        // unchecked, so a group may be given to radio buttons alone.
        if (c.group > 0)
            groups[size_t(c.group - 1)]->addButton(static_cast<QRadioButton *>(made), id);
        // at throws std::out_of_range for an unknown name, so a misspelled parent, or an entry
        // placed above its frame, stops the build instead of leaving a stray widget.
        made->setParent(parents.at(QString::fromLatin1(c.parent)));
        // An entry with an empty rectangle, as Label42 has, is given no geometry.
        if (!c.place.isNull())
            made->setGeometry(c.place);
        // Being editable lets setControlText show a stored font name that the list does not hold.
        if (auto *combo = qobject_cast<QComboBox *>(made))
            combo->setEditable(true);
        if (c.tip)
            made->setToolTip(QString::fromLatin1(c.tip));
        if (c.look & Zero)
            static_cast<QLineEdit *>(made)->setText(QStringLiteral("0"));
        // The table marks one button of each group, so a choice exists before load runs. The price
        // is that a stored value without a button still leaves this default checked; load has to
        // report such a value through keep, or a save would replace it with the default.
        if (c.look & On)
            static_cast<QRadioButton *>(made)->setChecked(true);
        if (c.look & Off)
            made->setEnabled(false);
        // Hiding a container hides its children with it. The boxes inside Picture12 are thus out
        // of sight, yet their rows are loaded and staged like the others.
        if (c.look & Hidden)
            made->hide();
        if (c.look & Fill)
            made->setAutoFillBackground(true);
        // Registered under the object name, so entries below can use it as their parent.
        if (c.name)
            parents[made->objectName()] = made;
    }
}

// The fields are positional: key, kind, control, store field, rule, label, file, follow-up, option
// buttons, value of the first button, slider. A row that sets a late field spells out the ones
// before it. The kind must suit the field's type: Text and Trimmed need a QString, Typed an
// int16_t, and the PhoneCode rule an int32_t, or std::get throws. It must suit the control's class
// too, since load and stage cast without checking. The control pointers are copied, so build must
// have run.
std::vector<Row> rows(frmPref &w)
{
    using K = Kind;
    using R = Rule;
    using S = SettingsStore;
    // Shortens the rows below. A row with this rule needs a QLineEdit, and its key should be
    // spelled as in rangeOf, where the limits are looked up.
    const auto range = R::InRange;
    // clang-format off
    return {
        { "SecretPhoneCode", K::Number, w.txtPhoneCode, &S::SecretPhoneCode, R::PhoneCode },
        { "swf640", K::Check, w.Check640480, &S::swf640 },
        { "ShutPCTime", K::Text, w.txtSHUTTime, &S::ShutPCTime, R::ShutdownTime },
        { "ShutSWTime", K::Text, w.txtSwTime, &S::ShutSWTime, R::ShutdownTime },
        { "RefHz", K::Typed, w.txtHz, &S::RefHz, R::RefreshRate, "Refresh Rate" },
        { "JOVAKID", K::Trimmed, w.txtKHID, &S::JOVAKID },
        { "FLCOffSet", K::Number, w.txtFLCOffset, &S::FLCOffSet, range, "FLC Offset in Pixels" },
        { "LiveAfterPLEnds", K::Check, w.Check19, &S::LiveAfterPLEnds },
        { "ShowCrawlers", K::Check, w.Check1, &S::ShowCrawlers, R::None, nullptr, File::Edition,
            Follow::ConsoleScrolls },
        { "LoopPlaylist", K::Check, w.chkLoopPL, &S::LoopPlaylist },
        { "ChromaOnVideo", K::Check, w.chkVideoChroma, &S::ChromaOnVideo },
        { "DoNotLogVexumo", K::Check, w.chkVexumo, &S::DoNotLogVexumo },
        { "AlwaysCalibrate", K::Check, w.Check2, &S::AlwaysCalibrate },
        { "ShowTBOXonGraphic", K::Check, w.chkScrollTextBox, &S::ShowTBOXonGraphic },
        { "RunTickerWithAnimation", K::Check, w.chkRunTickerWithAnimation,
            &S::RunTickerWithAnimation },
        { "MakeBlackGraphicsTransparent", K::Check, w.chkMakeGraphicsTransparent,
            &S::MakeBlackGraphicsTransparent },
        { "ShowMovieNameCont", K::Check, w.chkContMovName, &S::ShowMovieNameCont },
        { "ShowFillerNameCont", K::Check, w.chkFillerNames, &S::ShowFillerNameCont },
        { "PicInPic", K::Check, w.Check9, &S::PicInPic },
        { "ShowMagicBars", K::Check, w.Check3, &S::ShowMagicBars },
        { "KeepAspectRatio", K::Check, w.chkAspectRatio, &S::KeepAspectRatio },
        { "RenderSoundCard", K::Check, w.chkRenderSoundCard, &S::RenderSoundCard },
        { "DisplayUnitNumber", K::Options, nullptr, &S::DisplayUnitNumber, R::None, nullptr,
            File::Edition, Follow::CardOutput,
            { w.OptionDisplay.begin(), w.OptionDisplay.end() }, 1 },
        { "AudioUnitNo", K::Options, nullptr, &S::AudioUnitNo, R::None, nullptr, File::Edition,
            Follow::None, { w.OptionAudio.begin(), w.OptionAudio.end() }, 0 },
        { "DIRECTStart", K::Options, w.Check7, &S::DIRECTSTART, R::None, nullptr, File::Edition,
            Follow::None, { w.OptionDSV, w.OptionDSL }, 1 },
        { "TimeBasedPlayout", K::Check, w.Check5, &S::TimeBasedPlayout },
        { "ShowTimeBox", K::Check, w.Check4, &S::ShowTimeBox },
        { "DontLoopSWF", K::Check, w.Check6, &S::DontLoopSWF },
        { "TimeBasedScrolls", K::Check, w.chkTBScrolls, &S::TimeBasedScrolls },
        { "FLCBGCOLOR", K::Text, w.Label4, &S::FLCBGCOLOR },
        { "SCROLLTOP", K::ScrollTop, w.txtScrollTop, &S::SCROLLTOP, range, "Default Scroll Top" },
        { "SWFBANNERWIDTH", K::Number, w.txtBannerSWFWidth, &S::SWFBANNERWIDTH, range,
            "SWF Banner WD" },
        { "SWFBANNEHEIGHT", K::Number, w.txtBannerSWFHeight, &S::SWFBANNEHEIGHT, range,
            "SWF Banner HT", File::Edition, Follow::FlcStrip },
        { "VinfoGap", K::Number, w.txtVideoBarGap, &S::VinfoGap, range, "Show every ... Minutes" },
        { "BackInSecsMargin", K::Number, w.txtBackInCountDown, &S::BackInSecsMargin, range,
            "Countdown Seconds" },
        { "NowNextFont", K::Text, w.cmbNowfont, &S::NowNextFont },
        { "NowTextSize", K::Number, w.txtNowTextSize, &S::NowTextSize, range, "Font Size" },
        { "NowTextItalics", K::Check, w.chkNowItalics, &S::NowTextItalics },
        { "NowNextMarginTop", K::Number, w.txtNNMarginTop, &S::NowNextMarginTop, range,
            "Now/Next Margin Top" },
        { "NowNextMarginLeft", K::Number, w.txtNNMarginLeft, &S::NowNextMarginLeft, range,
            "Now/Next Margin Left" },
        { "NowTextIn", K::Number, w.txtNowIn, &S::NowTextIn, range, "Now Text In" },
        { "NowTextOut", K::Number, w.txtNowOut, &S::NowTextOut, range, "Now Text Out" },
        { "NextTextIn", K::Number, w.txtNextIn, &S::NextTextIn, range, "Next Text In" },
        { "NextTextOut", K::Number, w.txtNextOut, &S::NextTextOut, range, "Next Text Out" },
        { "BackinMarginTop", K::Number, w.txtBackInMarginTop, &S::BackinMarginTop, range,
            "Back In Margin Top" },
        { "OnlyNowLeft", K::Number, w.txtOnlyNowLeft, &S::OnlyNowLeft, range, "Now Only Left" },
        { "OnlyNowTop", K::Number, w.txtOnlyNowTop, &S::OnlyNowTop, range, "Now Only Top" },
        { "BackinMarginLeft", K::Number, w.txtBackInMarginLeft, &S::BackinMarginLeft, range,
            "Back In Margin Left" },
        { "BackinTextIn", K::Number, w.txtBackinIn, &S::BackinTextIn, range, "Back In Text In" },
        { "BackinTextOut", K::Number, w.txtBackinOut, &S::BackinTextOut, range,
            "Back In Text Out" },
        { "ScrollFileForSession", K::Text, w.Label9, &S::ScrollFileForSession },
        { "DecklinkVol", K::Volume, w.lbldecklinkVol, &S::DecklinkVol, R::None, nullptr,
            File::Edition, Follow::None, {}, 0, w.Slider1 },
        { "BarSkin", K::Text, w.lblSkinName, &S::BarSkin },
        { "NowBGSkin", K::Text, w.lblPNGBG, &S::NowBGSkin },
        { "BackInPNGSkin", K::Text, w.lblBackInPNG, &S::BackInPNGSkin },
        { "BannerAdFileName", K::Text, w.lblAdFileName, &S::BannerAdFileName },
        { "VVTOP", K::Number, w.txtVTop, &S::VVTOP, range, "Video/Live Top" },
        { "VVLEFT", K::Number, w.txtVLeft, &S::VVLEFT, range, "Video/Live Left" },
        { "VVWIDTH", K::Number, w.txtVWidth, &S::VVWIDTH, range, "Video/Live Width" },
        { "VVHEIGHT", K::Number, w.txtVHeight, &S::VVHEIGHT, range, "Video/Live Height" },
        { "VATOP", K::Number, w.txtAdTop, &S::VATOP, range, "Back Ad Top" },
        { "VALEFT", K::Number, w.txtAdLeft, &S::VALEFT, range, "Back Ad Left" },
        { "VAWIDTH", K::Number, w.txtAdWidth, &S::VAWIDTH, range, "Back Ad Width" },
        { "VAHEIGHT", K::Number, w.txtAdHeight, &S::VAHEIGHT, range, "Back Ad Height" },
        { "CompressInterval", K::Number, w.txtCompressInterval, &S::CompressInterval, range,
            "Compress every ... Seconds" },
        { "CompressDuration", K::Number, w.txtCompressDurn, &S::CompressDuration, range,
            "Compress For ... Seconds" },
        { "RunVertForFillers", K::Check, w.chkVertFillers, &S::RunVertForFillers },
        { "PollQn", K::Text, w.txtPollQn, &S::PollQn },
        { "PollFontSize", K::Number, w.txtEmSize, &S::PollFontSize, range, "Poll Size" },
        { "ShowPolls", K::Check, w.chkPoll, &S::ShowPolls },

        { "NetworkDrivename", K::Text, w.TextDrive, &S::DataDrive, R::DriveLetter, nullptr,
            File::Drive },
        { "PollY", K::Number, w.txtPollY, &S::PollYesCount, R::None, nullptr, File::Poll },
        { "PollN", K::Number, w.txtPollN, &S::PollNoCount, R::None, nullptr, File::Poll },
        { "Resolution", K::Resolution, nullptr, &S::Resolution, R::None, nullptr,
            File::Resolution, Follow::None, { w.OptionRes.begin(), w.OptionRes.end() } },
    };
    // clang-format on
}

namespace {

// Returns the text of a line edit, label or combo box. A null control, as in the rows made of
// radio buttons alone, or another class such as a check box gives empty text, so passes and stage
// can call this before they look at the row's rule or kind.
QString controlText(const QWidget *control)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text();
    if (const auto *caption = qobject_cast<const QLabel *>(control))
        return caption->text();
    if (const auto *fonts = qobject_cast<const QComboBox *>(control))
        return fonts->currentText();
    return {};
}

// Handles the same three classes as controlText and leaves any other control, or null, alone.
void setControlText(QWidget *control, const QString &text)
{
    if (auto *box = qobject_cast<QLineEdit *>(control))
        box->setText(text);
    else if (auto *caption = qobject_cast<QLabel *>(control))
        caption->setText(text);
    else if (auto *fonts = qobject_cast<QComboBox *>(control))
        fonts->setEditText(text);
}

// A number setting's value; a text setting has none.
double numberOf(const SettingsStore &s, const Field &field)
{
    // One body serves all field types. The test has to be made at compile time, because the
    // conversion to double would not compile for a QString member. A double holds any 16-bit or
    // 32-bit whole number exactly.
    return std::visit(
        [&s](auto member) -> double {
            if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(s.*member)>>)
                return double(s.*member);
            else
                return 0;
        },
        field);
}

QString textOf(const SettingsStore &s, const Field &field)
{
    // get_if returns a pointer to the member pointer, hence two stars: the inner one fetches the
    // member pointer, the outer one applies it to s.
    if (const auto *text = std::get_if<QString SettingsStore::*>(&field))
        return s.**text;
    // Going through qint64 drops a fraction and avoids exponent form: QString::number would write
    // the double 1234567 as 1.23457e+06.
    return QString::number(qint64(numberOf(s, field)));
}

QString &textField(SettingsStore &s, const Field &field)
{
    // std::get throws std::bad_variant_access if the field is not a text, so this is for rows of
    // kind Text and Trimmed.
    return s.*std::get<QString SettingsStore::*>(field);
}

// The leading number of a text, rounded into the setting's type; a number too large to hold
// counts as none, as the check before Save has refused it.
void setWhole(SettingsStore &s, const Field &field, const QString &text)
{
    // Rounded before the conversion, in the same way as leadingNumberFits tests a value, so a test
    // and a store agree on what a fraction becomes.
    const double value = platform::roundHalfEven(platform::leadingNumberOrZero(text));
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(s.*member)>;
            // A field of a type not named here matches no branch and stays as it was.
            if constexpr (std::is_same_v<T, int16_t>)
                s.*member = platform::toI16(value);
            else if constexpr (std::is_same_v<T, int32_t>)
                s.*member = platform::toI32(value);
            else if constexpr (std::is_same_v<T, uint8_t>)
                s.*member = platform::toU8(value);
        },
        field);
}

void setNumber(SettingsStore &s, const Field &field, int value)
{
    // The conversion is a plain cast without a range check. That is enough for what stage passes:
    // 0 or 1 for a check box, and for options a base plus an index, at most 1 + 3 = 4. A text
    // field is left alone.
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(s.*member)>;
            if constexpr (std::is_arithmetic_v<T>)
                s.*member = T(value);
        },
        field);
}

// Returns the position in the row's list, which is also the distance from the row's base value.
// With no button checked the result is -1, and stage then writes the setting's current value back.
int firstSelected(const std::vector<QRadioButton *> &options)
{
    for (size_t i = 0; i < options.size(); ++i) {
        if (options[i]->isChecked())
            return int(i);
    }
    return -1;
}

// Does what a changed setting brings with it. stage calls it after the row's setter, so the store
// read here already holds the new value.
void follow(Follow what)
{
    SettingsStore &s = store();
    switch (what) {
    case Follow::None:
        break;
    case Follow::ConsoleScrolls:
        // Asks the console window to load its variables again, provided that the channel is
        // started and the window is found; in other cases the new setting just stays in the store.
        if (s.ChannelStarted == 1 && platform::windows::find(QStringLiteral("frmMovieData")))
            platform::windows::call(
                QStringLiteral("frmMovieData"), QStringLiteral("LoadOnlineVars"));
        break;
    case Follow::FlcStrip:
        // Without a started channel there is no strip to move, and the height waits in the store.
        if (s.ChannelStarted != 1)
            break;
        output_link::callOutput("PlaceFLCStrip");
        break;
    case Follow::CardOutput:
        // 4 stands for the last display button: the row's base is 1 and that button's index is 3.
        // The case applies in the editions with the HD layout alone.
        if (hdLayout(s) && s.DisplayUnitNumber == 4)
            s.OffScreenOutput = 1;
        break;
    }
}

} // namespace

// Returns a function instead of a range, so limits taken from the output or its frame are worked
// out when the caller asks and not when the map is first built. The map is static and is filled on
// the first call.
number_boxes::RangeOf rangeOf(const char *key)
{
    namespace nb = number_boxes;
    using Of = nb::RangeOf;
    // low is captured by value, because the inner function is kept in the static map long after
    // from has returned.
    const auto from = [](double low) -> Of { return [low] { return nb::whole16(low); }; };
    // Places and sizes on the output or its frame; counts, times and sizes of text from 0 up
    // (a size of 0 loads as its default); margins within their bar either way.
    static const std::map<std::string, Of> ranges = {
        { "FLCOffSet", nb::outputHeight },
        { "SCROLLTOP", [] { return nb::Range { 0, nb::downTheOutput().high, false }; } },
        { "SWFBANNERWIDTH", nb::outputWidth },
        { "SWFBANNEHEIGHT", nb::outputHeight },
        { "VinfoGap", from(0) },
        { "BackInSecsMargin", from(0) },
        { "NowTextSize", [] { return nb::fontSize(true); } },
        { "NowTextIn", from(0) },
        { "NowTextOut", from(0) },
        { "NextTextIn", from(0) },
        { "NextTextOut", from(0) },
        { "BackinTextIn", from(0) },
        { "BackinTextOut", from(0) },
        { "VVTOP", nb::downTheFrame },
        { "VVLEFT", nb::acrossTheFrame },
        { "VVWIDTH", nb::frameWidth },
        { "VVHEIGHT", nb::frameHeight },
        { "VATOP", nb::downTheFrame },
        { "VALEFT", nb::acrossTheFrame },
        { "VAWIDTH", nb::frameWidth },
        { "VAHEIGHT", nb::frameHeight },
        { "CompressInterval", from(0) },
        { "CompressDuration", from(0) },
        { "PollFontSize", [] { return nb::fontSize(true); } },
        // The output's frame rate: what displays and cards run at, 0 for 50.
        { "RefHz", [] { return nb::Range { .low = 24, .high = 240, .zero = true }; } },
    };
    // The std::string keys make the search compare text, where a map of char pointers would
    // compare addresses. A key that is not listed, such as NowNextMarginTop, gets a whole number
    // from -32768 up; a misspelled key would get the same without notice.
    const auto found = ranges.find(key);
    return found != ranges.end() ? found->second : from(-32768);
}

bool hdLayout(const SettingsStore &s)
{
    // load and stage both ask here before they turn a resolution into a button or back, so the
    // first button means 1280 in both with either flag at 1, and 800 in both otherwise.
    return s.KeldraEdition == 1 || s.QuillorProEdition == 1;
}

// Shows one setting in its control. It checks boxes but does not uncheck them, so it expects the
// controls as build left them. A value that the control cannot represent goes to keep with its
// key, so that the caller can pass the text back to stage and the setting survives a save.
void load(const Row &row, const Keep &keep)
{
    SettingsStore &s = store();
    const QString key = QString::fromLatin1(row.key);
    // Rows with a text field get 0 here, and their branches do not use it.
    const int value = int(numberOf(s, row.field));
    switch (row.kind) {
    case Kind::Check:
        // Checked only by a 1.
        if (value == 1)
            static_cast<QCheckBox *>(row.control)->setChecked(true);
        else if (value != 0)
            keep(key, QString::number(value));
        break;
    case Kind::Number:
        // The phone code needs its leading zeros, so 123 is shown as 0000123; other numbers appear
        // as plain whole numbers. std::get demands that the phone code's field is an int32_t.
        setControlText(row.control,
            row.rule == Rule::PhoneCode
                ? pref_rules::phoneCodeText(s.*std::get<int32_t SettingsStore::*>(row.field))
                : textOf(s, row.field));
        break;
    case Kind::Typed:
    case Kind::Text:
    case Kind::Trimmed:
        setControlText(row.control, textOf(s, row.field));
        break;
    case Kind::ScrollTop:
        // Shows ScrollTopSetting and not SCROLLTOP. stage sets the two together, so a saved value
        // comes back here.
        setControlText(row.control, platform::numberText(s.ScrollTopSetting));
        break;
    case Kind::Volume:
        setControlText(row.control, QString::number(value));
        // QSlider limits the value to its own range, so a stored 150 moves it to 100 only. The
        // label gets its text from the stored value first, and the value goes to keep as well, so
        // the slider's limit does not become the setting.
        row.slider->setValue(value);
        if (value > row.slider->maximum())
            keep(key, QString::number(value));
        break;
    case Kind::Resolution:
        // The buttons mean different resolutions in the two layouts. A stored 1280 checks the
        // first button in the HD layout but has none in the standard one; there it is kept, while
        // the default button stays checked.
        if (const std::optional<int> option
            = pref_rules::resolutionIndex(hdLayout(s), int16_t(value)))
            row.options[size_t(*option)]->setChecked(true);
        else
            keep(key, QString::number(value));
        break;
    case Kind::Options: {
        // With a check box beside the options, 0 is the box unchecked.
        if (row.control && value == 0)
            break;
        // DisplayUnitNumber has a base of 1: a stored 3 checks index 2, while a 5 gives index 4,
        // past its four buttons, and is kept.
        const int option = value - row.base;
        if (option < 0 || option >= int(row.options.size())) {
            keep(key, QString::number(value));
            break;
        }
        // For DIRECTStart a stored 2 ticks Check7 and then checks index 1, the Live button.
        if (row.control)
            static_cast<QCheckBox *>(row.control)->setChecked(true);
        row.options[size_t(option)]->setChecked(true);
        break;
    }
    }
}

// Tells whether the row's control may be saved as it stands. It reads the control and changes
// neither the control nor the store, so it can be run over the rows before the first of them is
// staged.
bool passes(const Row &row)
{
    const QString text = controlText(row.control);
    switch (row.rule) {
    case Rule::None:
        return true;
    case Rule::ShutdownTime:
        return pref_rules::isShutdownTime(text);
    case Rule::PhoneCode:
        return pref_rules::isPhoneCode(text);
    case Rule::RefreshRate:
        // Both tests are needed. The first demands that the whole text is a whole number of 16
        // bits, because stage converts this row with textToI16 and not by its leading number; the
        // second asks number_boxes about the box itself.
        return pref_rules::isRefreshRate(text)
            && number_boxes::holdsNumber(static_cast<const QLineEdit *>(row.control));
    case Rule::InRange:
        // The cast is unchecked, so this rule must not be given to a row whose control is a label
        // or a combo box.
        return number_boxes::holdsNumber(static_cast<const QLineEdit *>(row.control));
    case Rule::DriveLetter:
        return pref_rules::isDriveLetter(text);
    }
    return true;
}

// Prepares one row for saving: works out the key's text and a callback that sets the field, and
// hands both to the KeyWriter. The store is changed inside the callbacks alone, so the writer
// decides when a setting takes effect. The control is read here, at once; what the operator
// changes afterwards does not reach the callback.
void stage(const Row &row, KeyWriter &keys, const QString *kept)
{
    SettingsStore &s = store();
    const QString key = QString::fromLatin1(row.key);
    // Copied out of the row, as the callbacks may run when the row no longer exists. They capture
    // the field, the text and the follow-up by value; s is captured by reference, which binds to
    // the store itself and not to this local name.
    const Field field = row.field;
    const Follow then = row.follow;
    // Joins the setter and the follow-up in one callback. The order matters: CardOutput, for one,
    // reads the DisplayUnitNumber that the setter has just written.
    const auto add = [&](const QString &text, std::function<void()> set) {
        keys.add(key, text, [set = std::move(set), then] {
            set();
            follow(then);
        });
    };
    // The control could not show this setting, so the text from load is written unchanged and
    // whatever the control shows is ignored. There is no callback: the store already holds the
    // value, and nothing has to follow.
    if (kept) {
        keys.add(key, *kept);
        return;
    }
    const QString text = controlText(row.control);
    switch (row.kind) {
    case Kind::Check: {
        // A ticked box is written as 1 and an empty one as 0; other stored numbers reach the key
        // through the kept text above.
        const int on = static_cast<QCheckBox *>(row.control)->isChecked() ? 1 : 0;
        add(QString::number(on), [&s, field, on] { setNumber(s, field, on); });
        break;
    }
    case Kind::Number:
        // The key gets the text as it stands in the box, the store gets the number: a phone code
        // of 0000123 is written with its zeros and held as 123.
        add(text, [&s, field, text] { setWhole(s, field, text); });
        break;
    case Kind::Typed:
        add(text, [&s, field, text] {
            // Converts the whole text, not just its leading number, which is why the RefreshRate
            // rule refuses anything after the digits that is not part of a number.
            s.*std::get<int16_t SettingsStore::*>(field) = platform::textToI16(text);
        });
        break;
    case Kind::Text:
        add(text, [&s, field, text] { textField(s, field) = text; });
        break;
    case Kind::Trimmed: {
        // Trimmed once, so the key and the store receive the same text.
        const QString trimmed = platform::trimBlanks(text).toString();
        add(trimmed, [&s, field, trimmed] { textField(s, field) = trimmed; });
        break;
    }
    case Kind::ScrollTop:
        add(text, [&s, text] {
            // Unlike the Number rows this value is not rounded. Both fields are set, because load
            // shows ScrollTopSetting.
            s.SCROLLTOP = platform::leadingNumberOrZero(text);
            s.ScrollTopSetting = s.SCROLLTOP;
        });
        break;
    case Kind::Volume:
        add(text, [&s, text] {
            // The volume comes from the label and not from the slider, so the key's text and the
            // stored number have one source.
            s.DecklinkVol = platform::toU8(platform::roundHalfEven(platform::leadingNumber(text)));
        });
        break;
    case Kind::Resolution: {
        const int option = firstSelected(row.options);
        // Without a checked button the current resolution is written back, with no callback, and
        // the scales stay as they are.
        if (option < 0) {
            keys.add(key, textOf(s, field));
            break;
        }
        // A copy, so that the callback can carry the resolution and its scales with it.
        const pref_rules::ResolutionOption chosen
            = pref_rules::resolutionOptions(hdLayout(s))[size_t(option)];
        // The three fields have to change together, since the scales belong to the resolution. The
        // second button in the HD layout sets 1920, 2.4 and 1.8.
        add(QString::number(chosen.resolution), [&s, chosen] {
            s.Resolution = chosen.resolution;
            s.ScaleX = chosen.scaleX;
            s.ScaleY = chosen.scaleY;
        });
        break;
    }
    case Kind::Options: {
        // -1 marks that nothing is chosen; real values start at 0.
        int value = -1;
        // The check box is asked first, because its radio buttons keep a choice even while it is
        // unticked. For DIRECTStart an unticked Check7 gives 0 whatever the buttons say, and a
        // ticked one with Live checked gives 1 + 1 = 2, which load reads back the same way.
        if (row.control && !static_cast<QCheckBox *>(row.control)->isChecked())
            value = 0;
        else if (const int option = firstSelected(row.options); option >= 0)
            value = row.base + option;
        // With no choice made the key keeps the store's current value, and no callback runs.
        if (value < 0)
            keys.add(key, textOf(s, field));
        else
            add(QString::number(value), [&s, field, value] { setNumber(s, field, value); });
        break;
    }
    }
}

} // namespace pref_table
