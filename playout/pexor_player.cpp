/*
 * Passes the playout's player calls on to one Pexor control, mostly with the arguments and results
 * unchanged. The exceptions adapt one interface to the other: a caption goes through airText
 * first, a widget becomes an integer handle, SetEndPoint fills in arguments its callers do not
 * have, and a failed OpenLive becomes an exception. No playback state is kept here, so what a call
 * finds open or running is up to the control.
 */
#include "playout/pexor_player.h"

#include "core/air_text.h"
#include "platform/handles.h"
#include "platform/text_picture.h"
#include "player/Pexor.h"

#include <stdexcept>

void PexorPlayer::OpenFile(const QString &file, double start, double end, int unused)
{
    // The control resolves stored paths itself; its errors are std::runtime_errors already.
    m_control.OpenFile(file, start, end, unused);
}

int PexorPlayer::Start()
{
    return m_control.Start();
}

int PexorPlayer::Stop()
{
    return m_control.Stop();
}

void PexorPlayer::SetDestRect(int x, int y, int w, int h)
{
    m_control.SetDestRect(x, y, w, h);
}

void PexorPlayer::SetOverlayAlpha(int index, int alpha)
{
    m_control.SetOverlayAlpha(index, alpha);
}

void PexorPlayer::SetTextOverlay(int index, const QString &caption, int x, int y,
    const QString &fontName, int fontSize, int bold, int italic, int colour, int backColour,
    int scrollX, int scrollY)
{
    // The font for airText is built from the same name and size the control gets. Bold counts only
    // when it is exactly 1, italic when it is anything but 0: with both at -1 this font is italic
    // but not bold, while the control still receives the two raw values.
    const QString shown = airText(caption,
        platform::text_picture::layerFont(fontName, fontSize, bold == 1, italic != 0),
        QStringLiteral("Text layer %1").arg(index));
    m_control.SetTextOverlay(
        index, shown, x, y, fontName, fontSize, bold, italic, colour, backColour, scrollX, scrollY);
}

void PexorPlayer::SetBitmapOverlay(int index, const QImage &picture, int x, int y, int keyColour,
    int alpha, int scrollX, int scrollY)
{
    // Through the control, as a call by name goes: a picture put into a slot ends the layer graph
    // (a video, a sequence, a live input) that writes it, or that graph would paint over it.
    m_control.SetBitmapOverlay(index, picture, x, y, keyColour, alpha, scrollX, scrollY);
}

void PexorPlayer::SetImageSequenceOverlay(
    int index, const QString &path, int x, int y, int keyColour, int alpha, int loop)
{
    m_control.SetImageSequenceOverlay(index, path, x, y, keyColour, alpha, loop);
}

int PexorPlayer::UpdateBitmapOverlayFromWindow(int index, QWidget *window)
{
    // The control takes a window as an integer handle, not as a widget pointer.
    return m_control.UpdateBitmapOverlayFromWindow(
        index, int(platform::handles::windowHandle(window)));
}

void PexorPlayer::SetEndPoint(int index, const QString &text, int endX)
{
    // Callers give only the end position; the control's eight further arguments stay 0.
    m_control.SetEndPoint(index, text, endX, 0, 0, 0, 0, 0, 0, 0, 0);
}

double PexorPlayer::Position()
{
    return m_control.Position();
}

void PexorPlayer::setPosition(double seconds)
{
    m_control.setPosition(seconds);
}

double PexorPlayer::Duration()
{
    return m_control.Duration();
}

int PexorPlayer::GetAudioLevel(int &left, int &right)
{
    return m_control.GetAudioLevel(left, right);
}

int PexorPlayer::graphSerial() const
{
    // The play loop stores this number right after OpenFile and compares it when an end is
    // reported: with 7 on air, the end of graph 6 is ignored. It must therefore be the control's
    // current number, not a copy kept here.
    return m_control.graphSerial();
}

void PexorPlayer::prepareNext(const QString &file, double start)
{
    m_control.prepareNext(file, start);
}

void PexorPlayer::OpenLive(int device, int input, int width, int height, int audio, int unused)
{
    // The method returns nothing, so a negative status has to be thrown or the failure would be
    // lost. A status of -3 throws with "(-3)" in its text; 0 and above count as opened.
    if (const int status = m_control.OpenLive(device, input, width, height, audio, unused);
        status < 0)
        throw std::runtime_error(
            QStringLiteral("The live input could not open (%1)").arg(status).toStdString());
}

void PexorPlayer::SetLiveOverlay(int index, int device, int input, int width, int height, int x,
    int y, int keyColour, int alpha, int scrollX, int scrollY, int audio, int unused)
{
    m_control.SetLiveOverlay(index, device, input, width, height, x, y, keyColour, alpha, scrollX,
        scrollY, audio, unused);
}

void PexorPlayer::SetVideoOverlay(
    int index, const QString &file, int x, int y, int keyColour, int alpha, int loop)
{
    m_control.SetVideoOverlay(index, file, x, y, keyColour, alpha, loop);
}

void PexorPlayer::MoveOverlay(int index, int x, int y, int w, int h, int refWidth, int refHeight)
{
    m_control.MoveOverlay(index, x, y, w, h, refWidth, refHeight);
}

void PexorPlayer::SetChromaKey(int index, int colour, int tolerance)
{
    m_control.SetChromaKey(index, colour, tolerance);
}

void PexorPlayer::setDVMixer(int value)
{
    m_control.setDVMixer(value);
}

void PexorPlayer::setDeinterlaceInput(int value)
{
    m_control.setDeinterlaceInput(value);
}
