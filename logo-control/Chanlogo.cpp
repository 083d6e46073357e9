/*
 * Turns a mask picture into a region that decides where the control draws, where it takes clicks
 * and whether it is on screen at all. A new mask, from setP1 or ReadProperties, goes through
 * applyMask, which rebuilds the region; painting and setVisible then rely on it. The pictures are
 * shared, so pixels changed in a mask after it was set have no effect on the region until
 * applyMask runs again.
 */
#include "logo-control/Chanlogo.h"

#include <QBitmap>
#include <QPainter>

Chanlogo::Chanlogo(QWidget *parent)
    : QWidget(parent)
{
    // With no mask yet, this hides the control and lets the mouse through from the start.
    applyMask();
}

Chanlogo::~Chanlogo() = default;

void Chanlogo::setP1(const Picture &mask)
{
    m_mask = mask;
    applyMask();
    emit PropertyChanged(QStringLiteral("P1"));
}

void Chanlogo::setP2(const Picture &picture)
{
    m_picture = picture;
    update();
    emit PropertyChanged(QStringLiteral("P2"));
}

void Chanlogo::ReadProperties(const PropertyBag &bag)
{
    // The later name wins where both are saved; bags saved with the earlier names alone load.
    const auto picture = [&](const char *later, const char *earlier) -> Picture {
        std::optional<QVariant> value = bag.ReadProperty(QString::fromLatin1(later));
        // The earlier name is tried only when the later one is absent: a null picture saved as P1
        // still wins over MaskPicture.
        if (!value)
            value = bag.ReadProperty(QString::fromLatin1(earlier));
        return value ? value->value<Picture>() : Picture();
    };
    m_mask = picture("P1", "MaskPicture");
    m_picture = picture("P2", "Picture");
    applyMask();
}

void Chanlogo::WriteProperties(PropertyBag &bag) const
{
    bag.WriteProperty(QStringLiteral("MaskPicture"), QVariant::fromValue(m_mask));
    bag.WriteProperty(QStringLiteral("Picture"), QVariant::fromValue(m_picture));
    bag.WriteProperty(QStringLiteral("P1"), QVariant::fromValue(m_mask));
    bag.WriteProperty(QStringLiteral("P2"), QVariant::fromValue(m_picture));
}

void Chanlogo::applyMask()
{
    m_area = QRegion();
    if (m_mask && !m_mask->isNull()) {
        // The loop reads rows as QRgb, which needs 32-bit pixels whatever format the mask came in.
        const QImage mask = m_mask->convertToFormat(QImage::Format_ARGB32);
        QImage inside(mask.size(), QImage::Format_MonoLSB);
        inside.setColor(0, Qt::color0);
        inside.setColor(1, Qt::color1);
        inside.fill(0);
        for (int y = 0; y < mask.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
            for (int x = 0; x < mask.width(); ++x)
                if (qAlpha(row[x]) != 0 && (row[x] & 0xffffff) != 0)
                    inside.setPixel(x, y, 1);
        }
        m_area = QRegion(QBitmap::fromImage(inside));
    }
    // An empty region would clear the mask and make the whole control clickable.
    setAttribute(Qt::WA_TransparentForMouseEvents, m_area.isEmpty());
    if (m_area.isEmpty())
        clearMask();
    else
        setMask(m_area);
    // The base method is called because the control's own setVisible would overwrite m_shown, and
    // a later mask could then not bring the control back.
    QWidget::setVisible(m_shown && !m_area.isEmpty());
    update();
}

void Chanlogo::setVisible(bool visible)
{
    m_shown = visible;
    QWidget::setVisible(visible && !m_area.isEmpty());
}

void Chanlogo::paintEvent(QPaintEvent *)
{
    if (m_area.isEmpty() || !m_picture || m_picture->isNull())
        return;
    QPainter painter(this);
    painter.setClipRegion(m_area);
    painter.drawImage(QPoint(0, 0), *m_picture);
}
