#pragma once

#include "platform/value_rules.h"
#include "platform/windows.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>

// What the ad designer's parts share: the three picture boxes' columns across the 800-pixel
// design space, the numbers its labels hold, and moves of one edge of a control.
namespace designer {

constexpr int kTextWidth = 16383;
inline constexpr std::array<int, 3> kBoxLefts { 0, 140, 660 };
inline constexpr std::array<int, 3> kBoxWidths { 140, 520, 140 };

// A number too large to hold counts as none, as junk does.
inline double value(const QString &text)
{
    return platform::leadingNumberOrZero(text);
}

inline int whole(const QString &text)
{
    return int(std::clamp(platform::roundHalfEven(value(text)), -2147483647.0, 2147483647.0));
}

inline int16_t int16Of(double v)
{
    return int16_t(std::clamp(platform::roundHalfEven(v), -32768.0, 32767.0));
}

// "JPG", "SWF" ...: what a graphic row's file is.
inline QString kindOf(const QString &file)
{
    return file.right(3).toUpper();
}

inline void setTop(QWidget *w, int top)
{
    w->move(w->x(), top);
}
inline void setLeft(QWidget *w, int left)
{
    w->move(left, w->y());
}
inline void setWidth(QWidget *w, int width)
{
    w->resize(std::max(width, 0), w->height());
}
inline void setHeight(QWidget *w, int height)
{
    w->resize(w->width(), std::max(height, 0));
}

// Shows a picker the designer asks, loading it when it is not loaded.
inline void showPicker(const QString &name)
{
    if (QWidget *picker = platform::windows::load(name))
        picker->show();
}

} // namespace designer
