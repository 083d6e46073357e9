/*
 * Sorts a row's File text into the special kinds, with one function for each use. They differ in
 * whether the text is trimmed first and whether a word must be the whole name or only begin it, so
 * one text can have several answers: "BLANK 2" is Other for play() and edit() but Blank for the
 * rest.
 */
#include "core/playlist_row_kind.h"

#include "platform/value_rules.h"

namespace {

bool begins(QStringView text, const char *word)
{
    return text.startsWith(QLatin1String(word));
}

// "BLAN", "LIVE" or "FILLER" at the start of an already trimmed name.
RowKind byBeginning(QStringView name)
{
    // The three words begin with different letters, so the order of the tests does not matter.
    if (begins(name, "FILLER"))
        return RowKind::Filler;
    if (begins(name, "BLAN"))
        return RowKind::Blank;
    if (begins(name, "LIVE"))
        return RowKind::Live;
    return RowKind::Other;
}

} // namespace

namespace row_kind {

RowKind play(const QString &file)
{
    const QStringView name = platform::trimBlanks(file);
    if (begins(name, "FILLER"))
        return RowKind::Filler;
    if (begins(name, "COMING UP"))
        return RowKind::ComingUp;
    if (name == QLatin1String("BLANK"))
        return RowKind::Blank;
    if (name == QLatin1String("LIVE"))
        return RowKind::Live;
    return RowKind::Other;
}

RowKind colour(const QString &file)
{
    // Tested before trimming: " COMING UP" with a leading blank is Other, while " LIVE" is still
    // Live.
    if (begins(file, "COMING UP"))
        return RowKind::ComingUp;
    return byBeginning(file.trimmed());
}

RowKind addedColour(const QString &caption, bool trimComingUp)
{
    const QString name = caption.trimmed();
    if (begins(trimComingUp ? name : caption, "COMING UP"))
        return RowKind::ComingUp;
    const RowKind kind = byBeginning(name);
    // byBeginning() also finds fillers, which must not be reported here.
    return kind == RowKind::Filler ? RowKind::Other : kind;
}

RowKind check(const QString &file)
{
    const QString name = file.trimmed();
    // "COMING UP NEXT" therefore falls through to Other.
    if (name == QLatin1String("COMING UP LIST"))
        return RowKind::ComingUp;
    return byBeginning(name);
}

RowKind edit(const QString &file)
{
    if (begins(file, "FILLER"))
        return RowKind::Filler;
    if (file == QLatin1String("BLANK"))
        return RowKind::Blank;
    if (file == QLatin1String("LIVE"))
        return RowKind::Live;
    return RowKind::Other;
}

RowKind trimmedEdit(const QString &file)
{
    return byBeginning(file.trimmed());
}

} // namespace row_kind
