/*
 * Installs 8-point Arial and a proxy style that changes one thing, how item-view cells treat text
 * too long for them; other controls pass through to the base style. QApplication takes ownership
 * of the style object.
 */
#include "platform/window_look.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOptionViewItem>

namespace platform {

namespace {

// The system's style, but for a cell's text, which is never elided.
class WindowStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        if (element != CE_ItemViewItem || !item) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The option arrives const, so a copy carries the changed elide mode and the caller's
        // option stays as it was.
        QStyleOptionViewItem whole(*item);
        whole.textElideMode = Qt::ElideNone;
        QProxyStyle::drawControl(element, &whole, painter, widget);
    }
};

} // namespace

QFont windowFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    return font;
}

void useWindowLook()
{
    QApplication::setFont(windowFont());
    QApplication::setStyle(new WindowStyle);
}

} // namespace platform
