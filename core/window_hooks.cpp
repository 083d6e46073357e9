#include "core/window_hooks.h"

#include "platform/handles.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

// The program icon in its three sizes: a blue square with a white K.
QIcon programIcon()
{
    QIcon icon;
    for (const int side : {16, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(24, 80, 170));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(0, 0, side, side), side / 8.0, side / 8.0);
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(side * 3 / 4);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("K"));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

void SetIcon(uint32_t hWnd, const QString &iconName, bool setTopOwner)
{
    // Resource names match without regard to case.
    if (iconName.compare(QLatin1String("AAA"), Qt::CaseInsensitive) != 0)
        return;
    QWidget *widget = platform::handles::window(hWnd);
    if (!widget)
        return;
    const QIcon icon = programIcon();
    if (setTopOwner) {
        QWidget *top = widget;
        while (top->parentWidget())
            top = top->parentWidget();
        top->setWindowIcon(icon);
        QApplication::setWindowIcon(icon);
    }
    widget->setWindowIcon(icon);
}
