#pragma once

#include <QStringList>

// The folders of extracats.ref in the data folder: element k (1 to n) is record k's trimmed
// Path, element 0 empty; an empty list when there are none. A missing file is made empty, as
// opening any record file does.
QStringList readExtraCategoryPaths();

// The titles of the working window's extra-category selector, in its order; none when the
// working window is not loaded.
QStringList extraCategoryTitles();

// What a category selector's position stands for: 1 to 10 the video categories, 11 the
// advertisements, 12 on the extra categories (code 101 on), with the category's folder.
struct CategoryChoice {
    int code = 0;
    QString folder;
};
CategoryChoice categoryOfPosition(int position, const QStringList &extraPaths);
