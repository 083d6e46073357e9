/*
 * Moves a video's instruction values between an INI file and memory, and turns them into a plan
 * for the start of an item. read and write share the section name and logoKey, so both use the
 * same keys. planInstructions then takes the IC code apart with digit: positions 1 to 4 switch the
 * logo slots, 5 the scrolls and 6 the deletion of the file.
 */
#include "core/video_instruction_file.h"

#include "core/helpers.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace {

const QString kSection = QStringLiteral("General");
constexpr int kBuffer = 180;

QString keyValue(const platform::profile::Reader &reader, const QString &key)
{
    QString value = reader.readString(kSection, key, QString(), kBuffer);
    return TrimNulls(value);
}

QString logoKey(int slot)
{
    return QStringLiteral("LOGO%1").arg(slot + 1);
}

// A colon is refused like the separators, so "C:a.png" is no plain name. An empty name passes,
// hence the separate test in planInstructions.
bool plainFileName(const QString &name)
{
    return !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char(':')) && name != QLatin1String("..")
        && name != QLatin1String(".");
}

} // namespace

VideoInstructions VideoInstructions::read(const QString &file)
{
    const platform::profile::Reader reader(file);
    VideoInstructions v;
    v.IC = keyValue(reader, QStringLiteral("IC"));
    for (int k = 0; k < 4; ++k)
        v.LOGO[size_t(k)] = keyValue(reader, logoKey(k));
    v.SCROLL = keyValue(reader, QStringLiteral("SCROLL"));
    return v;
}

bool VideoInstructions::write(const QString &file) const
{
    bool ok = platform::profile::writeString(file, kSection, QStringLiteral("IC"), IC);
    // The write stands left of &&, so a key that failed earlier does not keep the later ones from
    // being written.
    for (int k = 0; k < 4; ++k)
        ok = platform::profile::writeString(file, kSection, logoKey(k), LOGO[size_t(k)]) && ok;
    return platform::profile::writeString(file, kSection, QStringLiteral("SCROLL"), SCROLL) && ok;
}

int VideoInstructions::digit(const QString &code, int position)
{
    if (position < 1 || position > code.size())
        return 0;
    const QChar c = code.at(position - 1);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

InstructionPlan planInstructions(const VideoInstructions &file, const QString &dataFolder)
{
    InstructionPlan plan;
    if (file.IC.isEmpty())
        return plan;
    plan.apply = true;
    for (int k = 0; k < 4; ++k) {
        const QString &name = file.LOGO[size_t(k)];
        if (VideoInstructions::digit(file.IC, k + 1) == 1 && !name.isEmpty() && plainFileName(name))
            plan.logoPicture[size_t(k)] = dataFolder + QLatin1Char('\\') + name;
    }
    // Zero is the active value here and digit gives 0 for a missing position: "1" shows logo 1,
    // hides the scrolls and deletes the file, while "100011" shows the same logo but keeps both.
    plan.hideScrolls = VideoInstructions::digit(file.IC, 5) == 0;
    plan.deleteFile = VideoInstructions::digit(file.IC, 6) == 0;
    return plan;
}
