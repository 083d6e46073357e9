/*
 * Makes 8-point Arial the application's font, which widgets without their own font take up.
 */
#include "platform/window_font.h"

#include <QApplication>

namespace platform {

QFont windowFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    return font;
}

void useWindowFont()
{
    QApplication::setFont(windowFont());
}

} // namespace platform
