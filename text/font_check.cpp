/*
 * Looks a font name up in Qt's font list and, if it is missing there, judges it by fontconfig's
 * substitution.
 */
#include "text/font_check.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace {

QString matchedFamily(const QString &family)
{
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return {};
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    // FcFontMatch expects a pattern that has been through both substitutions.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    QString matched;
    FcChar8 *value = nullptr;
    // The string belongs to the match, so it is copied before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        matched = QString::fromUtf8(reinterpret_cast<const char *>(value));
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return matched;
}

} // namespace

bool fontIsPresent(const QString &family)
{
    const QString name = family.trimmed();
    if (name.isEmpty())
        return false;
    if (QFontDatabase::families().contains(name, Qt::CaseInsensitive))
        return true;
    // Fontconfig offers a fallback even for unknown names, so a name that resolves to the same
    // family as the made-up one counts as absent.
    const QString matched = matchedFamily(name);
    return !matched.isEmpty()
        && matched.compare(
               matchedFamily(QStringLiteral("kelvane-no-such-font-x")), Qt::CaseInsensitive)
        != 0;
}
