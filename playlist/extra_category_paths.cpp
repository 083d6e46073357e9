/*
 * Reads the folders of the extra categories from a record file and turns a position in the
 * category list into a category number and folder. categoryOfPosition() expects the list in the
 * form readExtraCategoryPaths() returns it.
 */
#include "playlist/extra_category_paths.h"

#include "core/extra_category_record.h"
#include "core/helpers.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/media_browser.h"
#include "playlist/working_window.h"

#include <QComboBox>

QStringList readExtraCategoryPaths()
{
    platform::RecordFile file(
        platform::paths::join(store().DataFolder, QStringLiteral("extracats.ref")),
        ExtraCategoryRecord::SlotLength);
    if (!file.open())
        return {};
    int16_t count = 0;
    try {
        count = file.count();
    } catch (const platform::RuntimeError &) {
        return {};
    }
    if (count == 0)
        return {};
    // Entry 0 stays empty, so an index equals its record number, which starts at 1.
    QStringList paths(count + 1);
    platform::RecordBuffer slot(ExtraCategoryRecord::SlotLength);
    for (int n = 1; n <= count; ++n) {
        // An unreadable record is decoded from a cleared buffer and keeps its entry, so later ones
        // do not shift.
        if (!file.read(n, slot))
            slot.clear();
        QString path = ExtraCategoryRecord::decode(slot).Path;
        paths[n] = TrimNulls(path);
    }
    return paths;
}

CategoryChoice categoryOfPosition(int position, const QStringList &extraPaths)
{
    const SettingsStore &s = store();
    if (position < 11)
        return {position, s.VideoPath[size_t(position)]};
    if (position == 11)
        return {11, s.AdPath};
    // Position 12 gives category 101 and extraPaths[1]; value() yields an empty path beyond the
    // list.
    return {position - 11 + 100, extraPaths.value(position - 11)};
}

QStringList extraCategoryTitles()
{
    const auto *w = workingWindow();
    QStringList titles;
    if (w)
        for (int i = 0; i < w->MediaBrowser1->Combo1->count(); ++i)
            titles << w->MediaBrowser1->Combo1->itemText(i);
    return titles;
}
