/*
 * Puts a Pexor control behind the OutputPlayer interface, so that code holding an OutputPlayer can
 * drive it without including the control's own header. Each object is tied to one control for
 * life, and the overrides hand their calls to it.
 */
#pragma once

#include "playout/playout_ports.h"

// A forward declaration is enough while the class holds only a reference; the calls themselves
// need the full type, which the .cpp includes.
class Pexor;

// A player control as the playout drives it.
class PexorPlayer : public OutputPlayer {
public:
    explicit PexorPlayer(Pexor &control)
        : m_control(control)
    {
    }

    // Failure must arrive as an exception: the play loop catches std::exception here to take the
    // row off the list, and there is no status to test.
    void OpenFile(const QString &file, double start, double end, int unused) override;
    int Start() override;
    int Stop() override;
    void SetDestRect(int x, int y, int w, int h) override;
    void SetOverlayAlpha(int index, int alpha) override;
    void SetTextOverlay(int index, const QString &caption, int x, int y, const QString &fontName,
        int fontSize, int bold, int italic, int colour, int backColour, int scrollX,
        int scrollY) override;
    void SetBitmapOverlay(int index, const QImage &picture, int x, int y, int keyColour, int alpha,
        int scrollX, int scrollY) override;
    void SetImageSequenceOverlay(
        int index, const QString &path, int x, int y, int keyColour, int alpha, int loop) override;
    int UpdateBitmapOverlayFromWindow(int index, QWidget *window) override;
    void SetEndPoint(int index, const QString &text, int endX) override;
    double Position() override;
    void setPosition(double seconds) override;
    double Duration() override;
    int GetAudioLevel(int &left, int &right) override;
    int graphSerial() const override;
    void prepareNext(const QString &file, double start) override;

    void OpenLive(int device, int input, int width, int height, int audio, int unused) override;
    void SetLiveOverlay(int index, int device, int input, int width, int height, int x, int y,
        int keyColour, int alpha, int scrollX, int scrollY, int audio, int unused) override;
    void SetVideoOverlay(
        int index, const QString &file, int x, int y, int keyColour, int alpha, int loop) override;
    void MoveOverlay(int index, int x, int y, int w, int h, int refWidth, int refHeight) override;
    void SetChromaKey(int index, int colour, int tolerance) override;
    void setDVMixer(int value) override;
    void setDeinterlaceInput(int value) override;

private:
    // Not owned: the control must outlive this object, which does not delete it.
    Pexor &m_control;
};
