#pragma once

#include <QDebug>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

// Adds the rows windows register for their reply codes. A code registered again replaces the
// earlier row, with a warning: two windows claiming one code is a slip that the asker would
// otherwise only notice as a wrong answer.
template <typename Row>
void addCodeRows(std::vector<Row> &table, std::initializer_list<Row> rows, const char *what)
{
    for (const Row &row : rows) {
        const auto same = std::find_if(table.begin(), table.end(),
            [&](const Row &known) { return std::strcmp(known.code, row.code) == 0; });
        if (same == table.end()) {
            table.push_back(row);
            continue;
        }
        qWarning().noquote() << what << row.code << "of" << row.window << "replaces the one of"
                             << same->window;
        *same = row;
    }
}
