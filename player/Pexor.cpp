#include "player/Pexor.h"

#include <QPainter>

#include <gst/gst.h>

namespace {

void ensureGStreamer()
{
    static const bool ready = [] {
        gst_init(nullptr, nullptr);
        return true;
    }();
    (void)ready;
}

} // namespace

Pexor::Pexor(QWidget *parent) : QWidget(parent)
{
    ensureGStreamer();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Pexor::~Pexor() = default;

QString Pexor::mediaFrameworkVersion()
{
    ensureGStreamer();
    guint major = 0, minor = 0, micro = 0, nano = 0;
    gst_version(&major, &minor, &micro, &nano);
    return QStringLiteral("GStreamer %1.%2.%3").arg(major).arg(minor).arg(micro);
}

void Pexor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}
