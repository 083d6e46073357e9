/*
 * Turns a product name into one row of a constant table and derives from it what the edition fixes
 * at start-up: flags, output size, media pattern, data folder, settings file name and caption.
 * selectEdition gives the row pointer that the other functions take; nullptr means no known
 * edition, and each of them has an answer for it. applyOutputGeometry runs the longest path: it
 * reads Resolution.ini, lets chooseResolution settle the width under the row's rule, then copies
 * geometryFor's sizes into EditionValues. dataFolderFor expects the bare letter that readDataDrive
 * returns.
 */
#include "core/edition.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/value_rules.h"

#include <QStringList>

#include <cmath>

namespace {

using EV = EditionValues;
using RR = ResolutionRule;

// Early changes.
constexpr EarlyChanges kNoChange{};
constexpr EarlyChanges kVistrel3{300, false, false, "Picture8"};
constexpr EarlyChanges kVistrel2{300, false, false, "PictureVistrel"};
// The -1 leaves the flash control's Left alone, as the control is hidden here anyway.
constexpr EarlyChanges kIconEdition{-1, true, true, nullptr};

// Menu panels.
constexpr MenuLayout kPicture1{};
// Picture1 stays the panel in both of these layouts. Lumivo Plus swaps its picture late in
// start-up, while Numbrelo takes another widget's picture and hides lblYear(0) to lblYear(3).
constexpr MenuLayout kLumivoPlus{nullptr, false, false, false, nullptr, 0, "picLVO5plus"};
constexpr MenuLayout kNumbrelo{nullptr, false, false, false, "picNumbrel", 4, nullptr};
// Layout for an edition with a panel of its own; Picture1 is then cleared in every case. The
// initialiser is positional, so it must follow the field order of MenuLayout.
constexpr MenuLayout panel(const char *name, bool raised = false, bool picture1Hidden = false)
{
    return MenuLayout{name, raised, picture1Hidden, true, nullptr, 0, nullptr};
}

// Rows are positional and follow the field order of EditionRow. The size 15 is repeated in the
// header and must grow with the table: a shorter list would leave zeroed rows whose product name
// is nullptr. Vistrel2 and Lumivo5P set two flags each, so a test of VistrelEdition or
// LumivoEdition alone is true for them as well.
const std::array<EditionRow, 15> kEditions = {{
    {"Vistrel3", {&EV::VistrelEdition, nullptr}, true, kVistrel3, kPicture1, nullptr,
     "VISTREL3", "vstz.ini", "Vistrel", "Vistrel", false, RR::Fixed720, false},
    {"Vistrel2", {&EV::VistrelEdition, &EV::Vistrel2Edition}, true, kVistrel2, kPicture1, nullptr,
     "VISTREL2", "vstz.ini", "Vistrel", "Vistrel", false, RR::Fixed720, false},
    {"Pyrrell3", {&EV::PyrrellEdition, nullptr}, false, kNoChange, panel("picYB"), "Pyrrell",
     "Pyrrell3", "pyrel.ini", "Pyrrell", "Pyrrell", true, RR::Standard, false},
    {"Tessivo2018", {&EV::TessivoEdition, nullptr}, false, kNoChange, panel("picCscore", true),
     "Tessivo", "Tessivo", "sports.ini", "Tessivo", "Tessivo", true, RR::Standard, false},
    {"Lumivo5", {&EV::LumivoEdition, nullptr}, false, kNoChange, kPicture1, nullptr, "LVO5",
     "lvo.ini", "Lumivo 5", "Lumivo", true, RR::UpTo1024, false},
    {"Numbrelo", {&EV::NumbreloEdition, nullptr}, false, kNoChange, kNumbrelo, nullptr,
     "Numbrel5", "numbrel.ini", "Numbrelo 5", "Numbrelo", false, RR::UpTo1024, false},
    {"Lumivo5P", {&EV::LumivoEdition, &EV::LumivoPlusEdition}, false, kNoChange, kLumivoPlus,
     nullptr, "LVO5", "lvo.ini", "Lumivo 5", "Lumivo Plus", false, RR::UpTo1024, false},
    {"Lumivo4", {&EV::LumivoEdition, nullptr}, false, kNoChange, kPicture1, nullptr, "LVO5",
     "lvo.ini", "Lumivo 5", "Lumivo", true, RR::UpTo1024, false},
    {"Quillor3", {&EV::QuillorEdition, nullptr}, false, kIconEdition, panel("picQlvr"), "Quillor",
     "Quillor3", "qlvr.ini", "Quillor 3", "Quillor", true, RR::UpTo1024, false},
    // Fennick3 has no display name and keeps the first caption.
    {"Fennick3", {&EV::FennickEdition, nullptr}, false, kIconEdition, panel("picZelt", false, true),
     "Fennick", "zelt3", "Zelt3.ini", "", "Lumivo", true, RR::Standard, false},
    {"QuillorPro", {&EV::QuillorProEdition, nullptr}, false, kNoChange, panel("picQlvrplus"),
     "Quillor Pro", "QuillorPro", "qlvr.ini", "Quillor Pro", "Quillor Pro", true,
     RR::HighDefinition, false},
    {"Rivulen2", {&EV::RivulenEdition, nullptr}, false, kNoChange, panel("picTZVO", false, true),
     "Rivulen", nullptr, "tzvo.ini", "Rivulen 2", "Rivulen", true, RR::Standard, false},
    {"Keldra3", {&EV::KeldraEdition, nullptr}, false, kNoChange, panel("picKeldra", true), "Keldra",
     "Keldra3", "keldra.ini", "Keldra 3", "Keldra", true, RR::HighDefinition, false},
    {"Parvel5", {&EV::ParvelEdition, nullptr}, false, kNoChange, panel("picParvel", true), "Parvel",
     "Parvel5", "pvrz.ini", "Parvel 5", "Parvel", true, RR::Standard, false},
    // The blank after the caption word is the edition's own.
    {"Sonvel2", {&EV::SonvelEdition, nullptr}, false, kNoChange, panel("picSonvel"), "Sonvel",
     "Sonvel2", "snvq.ini", "Sonvel 2", "Sonvel ", false, RR::Standard, true},
}};

// applyEditionFlags clears through this list, so a flag added to EditionValues must be added here
// too, or it would keep its old value when another edition is applied.
constexpr EditionFlag kAllFlags[] = {
    &EV::VistrelEdition, &EV::Vistrel2Edition,  &EV::PyrrellEdition,    &EV::TessivoEdition,
    &EV::LumivoEdition,  &EV::LumivoPlusEdition, &EV::NumbreloEdition,  &EV::QuillorEdition,
    &EV::QuillorProEdition, &EV::FennickEdition, &EV::RivulenEdition,   &EV::KeldraEdition,
    &EV::ParvelEdition,  &EV::SonvelEdition,
};

const char kVideoPattern[] = "*.dat;*.mpg;*.avi;*.vob;*.asf;*.wmv;*.mkv;*.m2p;*.ts;*.mp4;*.flv;"
                             "*.m2ts;*.mt2s;*.mpeg;*.mov;*.mts";
const char kAudioPattern[] = "*.wav;*.mp3";

// Must name the same widths as kRows in geometryFor; a width accepted here without a row there
// would give a zero output size. Exact comparison of doubles works because these are whole
// numbers.
bool isTableResolution(double value)
{
    return value == 720 || value == 800 || value == 1024 || value == 1280 || value == 1920;
}

QString programFile(const QString &name)
{
    return platform::paths::join(platform::paths::appPath(), name);
}

} // namespace

const std::array<EditionRow, 15> &editionTable()
{
    return kEditions;
}

// The pointer leads into the constant table, so it stays valid for the whole run and nobody frees
// it.
const EditionRow *selectEdition(const QString &productName)
{
    for (const EditionRow &row : kEditions) {
        if (productName == QLatin1String(row.productName))
            return &row;
    }
    return nullptr;
}

void applyEditionFlags(const EditionRow *row, EditionValues &values)
{
    for (EditionFlag flag : kAllFlags)
        values.*flag = 0;
    if (!row)
        return;
    for (EditionFlag flag : row->flags) {
        if (flag)
            values.*flag = 1;
    }
    if (row->offScreenOutput)
        values.OffScreenOutput = 1;
}

ResolutionRule resolutionRuleOf(const EditionRow *row)
{
    return row ? row->resolutionRule : ResolutionRule::Standard;
}

int16_t defaultResolution(ResolutionRule rule)
{
    return rule == ResolutionRule::HighDefinition ? 1280 : 720;
}

// Settles the width in a fixed order: the Fixed720 rule, then no value, then the 1024 limit, then
// the table. Under UpTo1024, 1920 quietly becomes 720, while 900 also ends at 720 but sets
// fellBack, which makes the caller show a message. Under HighDefinition, 0 gives 1280 without a
// message and 1920 is kept.
ResolutionChoice chooseResolution(ResolutionRule rule, double value)
{
    ResolutionChoice choice;
    if (rule == ResolutionRule::Fixed720) {
        choice.resolution = 720;
        return choice;
    }
    if (value == 0) {
        choice.resolution = defaultResolution(rule);
        return choice;
    }
    // Has to come before the table test, which would accept 1280 and 1920 as they are.
    if (rule == ResolutionRule::UpTo1024 && (value == 1280 || value == 1920))
        value = 720;
    if (!isTableResolution(value)) {
        // Any other value would leave the output without a size.
        choice.resolution = defaultResolution(rule);
        choice.fellBack = true;
        return choice;
    }
    choice.resolution = int16_t(value);
    return choice;
}

// Scales are relative to an 800 x 600 design: 1280 gives 1.6 * 800 = 1280 by 1.2 * 600 = 720, and
// 720 gives 0.9 * 800 = 720 by 0.96 * 600 = 576. A resolution without a row returns zeros and
// empty frame sizes.
Geometry geometryFor(int16_t resolution, ResolutionRule rule)
{
    struct Row {
        int16_t resolution;
        double scaleX, scaleY;
        bool hdFrameKept;
    };
    static constexpr Row kRows[] = {
        {720, 0.9, 0.96, false},  {800, 1.0, 1.0, true},   {1024, 1.28, 1.28, true},
        {1280, 1.6, 1.2, false},  {1920, 2.4, 1.8, false},
    };
    Geometry g;
    for (const Row &r : kRows) {
        if (r.resolution != resolution)
            continue;
        g.ScaleX = r.scaleX;
        g.ScaleY = r.scaleY;
        // Rounded rather than cut, because factors such as 0.96 have no exact binary form and a
        // product just below a whole number would lose a pixel.
        g.OutWidth = int32_t(std::lround(r.scaleX * 800));
        g.OutHeight = int32_t(std::lround(r.scaleY * 600));
        if (rule != ResolutionRule::HighDefinition) {
            g.FrameWidth = 720;
            g.FrameHeight = 576;
        } else if (!r.hdFrameKept) {
            // At 800 and 1024 the high-definition rule sets neither member, and the caller then
            // keeps the frame size it already had.
            g.FrameWidth = g.OutWidth;
            g.FrameHeight = g.OutHeight;
        }
        break;
    }
    return g;
}

void applyOutputGeometry(const EditionRow *row, EditionValues &values)
{
    // IniPath is shared state and still points at Resolution.ini on return, so it has to be set
    // again before settings are read from another file through it.
    values.IniPath = programFile(QStringLiteral("Resolution.ini"));
    int copied = 0;
    const QString text = platform::profile::readString(values.IniPath, QStringLiteral("General"),
                                                       QStringLiteral("Resolution"), QString(),
                                                       10, &copied);
    // Stands when the file yields no text; if it is 0 as well, chooseResolution takes the rule's
    // default.
    double value = values.Resolution;
    if (copied != 0)
        value = std::floor(platform::leadingNumber(QStringView(text).left(4)));

    // The rule is needed twice: it limits the width, and it decides whether the frame follows the
    // output.
    const ResolutionRule rule = resolutionRuleOf(row);
    const ResolutionChoice choice = chooseResolution(rule, value);
    values.Resolution = choice.resolution;
    if (choice.fellBack) {
        ShowMsg(QStringLiteral("Resolution %1 in Resolution.ini is not supported... %2 will be used")
                    .arg(text.left(4).trimmed())
                    .arg(choice.resolution));
    }

    const Geometry g = geometryFor(choice.resolution, rule);
    values.ScaleX = g.ScaleX;
    values.ScaleY = g.ScaleY;
    values.OutWidth = g.OutWidth;
    values.OutHeight = g.OutHeight;
    if (g.FrameWidth)
        values.FrameWidth = *g.FrameWidth;
    if (g.FrameHeight)
        values.FrameHeight = *g.FrameHeight;
}

QString mediaFilterFor(const EditionRow *row)
{
    return QString::fromLatin1(row && row->audioMedia ? kAudioPattern : kVideoPattern).toUpper();
}

QString readDataDrive()
{
    QString drive = platform::profile::readString(programFile(QStringLiteral("drive.ini")),
                                                  QStringLiteral("General"),
                                                  QStringLiteral("NetworkDrivename"), QString(),
                                                  80);
    // The test below counts characters, so padding has to go first or a single letter would be
    // refused.
    drive = TrimNulls(drive);
    // Only a drive letter names a drive: a path or "D:" would put the data folder elsewhere.
    const bool letter = drive.size() == 1
                        && ((drive[0] >= u'A' && drive[0] <= u'Z')
                            || (drive[0] >= u'a' && drive[0] <= u'z'));
    if (!letter) {
        ShowMsg(QStringLiteral("Default drive Set to C:\\... Change it in Settings if needed..."));
        return QStringLiteral("C");
    }
    return drive;
}

// Drive "D" with the Pyrrell3 row gives "D:\Pyrrell3". Rivulen2 has no folder word and uses the
// program folder whatever the drive. The colon is added here, which is why the drive must be a
// bare letter.
QString dataFolderFor(const EditionRow *row, const QString &drive)
{
    if (!row)
        return QString();
    if (!row->folderWord)
        return platform::paths::appPath();
    return drive + QStringLiteral(":\\") + QLatin1String(row->folderWord);
}

QString iniFileNameFor(const EditionRow *row)
{
    return row ? QString::fromLatin1(row->iniFileName) : QString();
}

QString softwareNameFor(const EditionRow *row)
{
    return row ? QString::fromLatin1(row->displayName) : QString();
}

// Parts that are absent or not a number count as 0 and parts after the third are dropped, so
// "3.2411" gives "3.2411.0". Going through toInt is what removes leading zeros.
QString versionText(const QString &versionBlock)
{
    const QStringList parts = versionBlock.split(u'.');
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        numbers << QString::number(i < parts.size() ? parts[i].toInt() : 0);
    return numbers.join(u'.');
}

QString buildVersionText()
{
    return versionText(QStringLiteral(KELVANE_VERSION));
}

// With the Pyrrell3 row, version "3.2411.18" and unit 2, the caption begins "Pyrrell Ver
// 3.2411.18" and ends "Display Screen : 2". Without a row it uses the word "Lumivo" and shows the
// screen number.
QString captionFor(const EditionRow *row, const QString &version, int16_t displayUnitNumber)
{
    const bool showsScreen = row ? row->captionShowsScreen : true;
    QString caption = QLatin1String(row ? row->captionWord : "Lumivo") + QStringLiteral(" Ver ")
                      + version;
    if (showsScreen)
        caption += QStringLiteral("    Display Screen : ") + QString::number(displayUnitNumber);
    return caption;
}

// The later year wins: 2030 in VersionYear against a clock in 2026 gives 2030. Text that yields 0
// leaves the clock's year.
int dateRuleYear(const EditionValues &values)
{
    const double build = platform::leadingNumberOrZero(values.VersionYear);
    const int year = platform::today().year();
    return build > year ? int(build) : year;
}
