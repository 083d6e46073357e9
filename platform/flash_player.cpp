#include "platform/flash_player.h"

#include "platform/paths.h"

#include <QDebug>
#include <QPainter>

#include <cmath>

namespace platform {

ShockwaveFlash::ShockwaveFlash(QWidget *parent) : QWidget(parent)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ShockwaveFlash::tick);
}

void ShockwaveFlash::setMovie(const QString &storedPath)
{
    m_timer.stop();
    m_movie = storedPath;
    m_header = readSwfHeaderOfFile(paths::toNative(storedPath));
    if (!m_header.readable)
        qDebug().noquote() << "Flash stand-in: movie" << storedPath << "not read:"
                           << m_header.problem;
    // An unreadable movie ends at its first tick.
    m_timer.setInterval(m_header.readable
            ? std::max(1, int(std::lround(1000.0 / m_header.frameRate)))
            : 0);
    m_frame = 1;
    update();
}

int ShockwaveFlash::TotalFrames() const
{
    return m_header.readable ? m_header.frameCount : 1;
}

void ShockwaveFlash::setPlaying(bool on)
{
    if (on)
        Play();
    else
        Stop();
}

void ShockwaveFlash::Play()
{
    if (!m_movie.isEmpty())
        m_timer.start();
}

void ShockwaveFlash::Stop()
{
    m_timer.stop();
}

void ShockwaveFlash::GotoFrame(int frame)
{
    m_frame = std::clamp(frame, 1, TotalFrames());
    update();
}

void ShockwaveFlash::tick()
{
    if (m_frame < TotalFrames())
        ++m_frame;
    else if (m_loop)
        m_frame = 1;
    update();
    if (m_frame == TotalFrames()) {
        if (!m_loop)
            m_timer.stop();
        emit lastFrameReached();
    }
}

void ShockwaveFlash::setWMode(const QString &mode)
{
    m_wmode = mode;
    update();
}

QString ShockwaveFlash::TGetProperty(const QString &, int property) const
{
    if (property == 8)
        return QString::number(m_header.width);
    if (property == 9)
        return QString::number(m_header.height);
    return QString();
}

void ShockwaveFlash::SetVariable(const QString &name, const QString &value)
{
    for (auto &variable : m_variables) {
        if (variable.first == name) {
            variable.second = value;
            update();
            return;
        }
    }
    m_variables.append({ name, value });
    update();
}

QString ShockwaveFlash::GetVariable(const QString &name) const
{
    for (const auto &variable : m_variables) {
        if (variable.first == name)
            return variable.second;
    }
    return QString();
}

void ShockwaveFlash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_wmode.compare(u"transparent", Qt::CaseInsensitive) != 0)
        painter.fillRect(rect(), Qt::black);
    painter.setPen(Qt::white);
    const int lineHeight = painter.fontMetrics().height();
    int y = 0;
    for (const auto &variable : m_variables) {
        if (variable.second.isEmpty())
            continue;
        painter.drawText(QRect(2, y, width() - 4, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
            variable.second);
        y += lineHeight;
    }
}

} // namespace platform
