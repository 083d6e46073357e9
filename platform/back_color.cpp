/*
 * Turns a colour number into a QColor and shows it as a widget's background through the palette.
 * setBackColor() keeps the raw number as a dynamic property on the control itself, while the
 * colour goes to its face, which for a scroll area is the viewport. backColor() answers from the
 * property first and reads the face only when there is none.
 */
#include "platform/back_color.h"

#include "platform/units.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace platform {

namespace {
constexpr char kProperty[] = "kelvaneBackColor";
}

QColor systemColor(int index)
{
    struct Entry {
        int index;
        QPalette::ColorRole role;
    };
    static constexpr Entry kEntries[] = {
        {1, QPalette::Window},        {4, QPalette::Window},         {5, QPalette::Base},
        {6, QPalette::WindowText},    {7, QPalette::WindowText},     {8, QPalette::Text},
        {13, QPalette::Highlight},    {14, QPalette::HighlightedText}, {15, QPalette::Button},
        {16, QPalette::Dark},         {17, QPalette::PlaceholderText}, {18, QPalette::ButtonText},
        {20, QPalette::Light},        {21, QPalette::Shadow},        {22, QPalette::Midlight},
        {23, QPalette::ToolTipText},  {24, QPalette::ToolTipBase},
    };
    const QPalette palette = QApplication::palette();
    for (const Entry &e : kEntries) {
        if (e.index == index)
            return palette.color(e.role);
    }
    // An index outside the table falls back to the button colour.
    return palette.color(QPalette::Button);
}

QColor shownColor(int32_t color)
{
    const auto value = uint32_t(color);
    // The low 16 bits are the index: 0x8000000F gives 15, the Button role.
    if (value & 0x80000000u)
        return systemColor(int(value & 0xFFFFu));
    return fromWinColor(value);
}

void setBackColor(QWidget *control, int32_t color)
{
    if (!control)
        return;
    // The shown colour cannot give a system colour's number back, as several indexes share a role,
    // so the number is kept beside it.
    control->setProperty(kProperty, color);
    const QColor shown = shownColor(color);
    QWidget *face = control;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        face = area->viewport();
    QPalette palette = face->palette();
    // Which role a widget fills its background with depends on its kind, so three common ones get
    // the colour.
    palette.setColor(QPalette::Window, shown);
    palette.setColor(QPalette::Base, shown);
    palette.setColor(QPalette::Button, shown);
    face->setPalette(palette);
    face->setAutoFillBackground(true);
    face->update();
}

int32_t backColor(const QWidget *control)
{
    if (!control)
        return 0;
    const QVariant kept = control->property(kProperty);
    if (kept.isValid())
        return kept.toInt();
    const QWidget *face = control;
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(control))
        face = area->viewport();
    return int32_t(toWinColor(face->palette().color(face->backgroundRole())));
}

} // namespace platform
