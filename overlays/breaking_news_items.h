#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The items of the running breaking news and how its setting chooses a style.
using BreakingNewsTable = std::array<QString, 101>;

// Every entry emptied, then one item per line from entry 0. Comment lines ("*" first) and blank
// lines are skipped: an empty entry would end the rotation there. Lines past the last entry are
// left out.
void fillBreakingNewsItems(const QStringList &lines, BreakingNewsTable &items);
// The entry after index, or 0 when that one is empty or past the table.
int nextBreakingNewsIndex(int index, const BreakingNewsTable &items);

enum class BreakingNewsStyle { None, Sequence, Movie, Sample };
struct BreakingNewsChoice {
    BreakingNewsStyle style = BreakingNewsStyle::None;
    int sample = 0; // 1 to 3 for Sample
};
// The style of a BnewsSWF value; samples only in the editions that offer them.
BreakingNewsChoice chooseBreakingNewsStyle(const QString &BnewsSWF, bool samplesOffered);
// The sequence's file pattern: the folder part with its last backslash, "*." and the
// extension as written.
QString breakingNewsPattern(const QString &BnewsSWF);
