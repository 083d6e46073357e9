#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

// The manual score panel's bar, built at the output window's load for the size of its box: one
// frame, a dark bar with white text, one text field per variable the panel sets ("txtline3"
// alone on the second row). Its colours keep clear of the layer's see-through pure green.
namespace score_bar {

inline const QColor kBarColour(16, 24, 72);

// The variables of the first row, left to right, and the second row's.
inline constexpr const char *kFirstRow[]
    = { "txtCurrTeamScore", "txtCurrOver", "txtTotalOvers", "txtRR", "txtOppTeam", "txtTGT" };
inline constexpr const char *kSecondRow = "txtline3";

QByteArray movie(QSize size);

} // namespace score_bar
