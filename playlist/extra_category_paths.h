#pragma once

#include <QStringList>

// The folders of extracats.ref in the data folder: element k (1 to n) is record k's trimmed
// Path, element 0 empty; an empty list when there are none. A missing file is made empty, as
// opening any record file does.
QStringList readExtraCategoryPaths();

// The titles of the working window's extra-category selector, in its order; none when the
// working window is not loaded.
QStringList extraCategoryTitles();
