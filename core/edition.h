#pragma once

#include "core/edition_values.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// How an edition picks its output resolution and frame size.
enum class ResolutionRule {
    Standard,       // default 720; the frame is always 720 x 576
    HighDefinition, // default 1280; the frame follows the output at 720, 1280 and 1920
    Fixed720,       // always 720
    UpTo1024,       // 1280 and 1920 become 720; the frame is always 720 x 576
};

using EditionFlag = int16_t EditionValues::*;

// Changes to the main window as soon as the edition is known, by child widget name.
struct EarlyChanges {
    int flashLeftTwips = -1;              // ShockwaveFlash1's Left; -1 keeps it
    bool flashHidden = false;
    bool iconFromPicture5 = false;
    const char *picture1Source = nullptr; // Picture1 takes this widget's picture
};

// The edition's menu panel; nullptr keeps Picture1 as the panel.
struct MenuLayout {
    const char *panel = nullptr;
    bool raised = false;
    bool picture1Hidden = false;
    bool picture1Cleared = false;
    const char *picture1Source = nullptr;
    int yearLabelsHidden = 0;             // lblYear(0) to lblYear(n - 1)
    const char *lateSource = nullptr;     // Picture1's picture near the end of start-up
};

struct EditionRow {
    const char *productName;
    std::array<EditionFlag, 2> flags;     // unused entries are nullptr
    bool offScreenOutput;
    EarlyChanges early;
    MenuLayout menu;
    const char *title;                    // application title; nullptr keeps the build's
    // The data folder is drive + ":\" + folderWord, or the program folder when folderWord is
    // nullptr.
    const char *folderWord;
    const char *iniFileName;
    const char *displayName;              // SoftwareName
    const char *captionWord;
    bool captionShowsScreen;
    ResolutionRule resolutionRule;
    bool audioMedia;
};

// Every edition, in the order the product name is tested.
const std::array<EditionRow, 15> &editionTable();

// The row whose product name equals productName exactly (case-sensitive); nullptr for none.
const EditionRow *selectEdition(const QString &productName);

// Sets the row's flags (all others 0) and OffScreenOutput. No row leaves every flag 0.
void applyEditionFlags(const EditionRow *row, EditionValues &values);

ResolutionRule resolutionRuleOf(const EditionRow *row);
int16_t defaultResolution(ResolutionRule rule);

// The resolution actually used: value is what Resolution.ini gave (or the current value),
// 0 meaning none. A value the output cannot use falls back to the default.
struct ResolutionChoice {
    int16_t resolution = 0;
    bool fellBack = false; // value was not one of 720, 800, 1024, 1280, 1920
};
ResolutionChoice chooseResolution(ResolutionRule rule, double value);

struct Geometry {
    double ScaleX = 0;
    double ScaleY = 0;
    int32_t OutWidth = 0;
    int32_t OutHeight = 0;
    // Empty when the frame size stays as it was.
    std::optional<double> FrameWidth;
    std::optional<double> FrameHeight;
};
// Scale factors, output size and frame size of a resolution of the table.
Geometry geometryFor(int16_t resolution, ResolutionRule rule);

// Reads Resolution.ini of the program folder (pointing IniPath at it), chooses the resolution
// and fills Resolution, the scale factors and the sizes. Tells the operator when the file held
// a resolution the output cannot use.
void applyOutputGeometry(const EditionRow *row, EditionValues &values);

QString mediaFilterFor(const EditionRow *row);

// The data drive letter of drive.ini in the program folder; "C" with a message when it gives
// none or anything but one letter.
QString readDataDrive();
QString dataFolderFor(const EditionRow *row, const QString &drive);
QString iniFileNameFor(const EditionRow *row);
QString softwareNameFor(const EditionRow *row);

// "3.2411.0018" gives "3.2411.18": each number as a plain decimal integer, three of them.
QString versionText(const QString &versionBlock);
// The version of this build, as the caption shows it.
QString buildVersionText();

// The main window's caption.
QString captionFor(const EditionRow *row, const QString &version, int16_t displayUnitNumber);

// The latest year the date rules use (default end dates, the fixed play time's year):
// VersionYear, or the year of the program's clock once that is later, so a station running
// after the build's year does not make every new ad out of date on the day it is made.
int dateRuleYear(const EditionValues &values);
