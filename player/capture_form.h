#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace pexorin {

// What StartCapture's Filename asks for; the rows are tested in this order.
enum class CaptureKind {
    Port,             // serve the output to network clients on `port`
    Push,             // "-1": push to the stored publishing point
    WindowsMediaFile, // a name with ".asf", ".wma", ".wmv" or "mms://"
    Virtual,          // "VIR": the output sound also to the virtual audio device
    Avi,              // anything else: an AVI file
};

struct CaptureForm {
    CaptureKind kind = CaptureKind::Avi;
    // The leading digits of a port form; may be out of the port range, which the caller refuses.
    int64_t port = 0;
    // A Windows Media name with "mms://": no such peer exists here, nothing is opened.
    bool networkName = false;
};

CaptureForm captureFormOf(const QString &Filename);

// The profile text of a Windows Media form: VideoCodec itself when it has 0 or 256 and more
// characters, else the profile read from the file it names (empty when it cannot be read).
// readFile returns the file's bytes, false when it cannot be opened.
template <typename ReadFile>
QString profileTextOf(const QString &VideoCodec, ReadFile readFile);

// A profile file's text: the bytes after the 2-byte mark, one character per 16-bit
// little-endian unit, its low byte kept.
QString profileFromBytes(const QByteArray &bytes);

// What a Windows Media writer takes from a profile; 0 where the profile says nothing.
struct WmSettings {
    int videoBitrate = 0; // bits per second
    int width = 0;
    int height = 0;
    int fpsNum = 0;
    int fpsDen = 1;
    int audioBitrate = 0; // bits per second
    int sampleRate = 0;
    int channels = 0;
};

// Reads the video and audio stream settings of a profile's XML text; an empty or unreadable
// profile leaves every value 0.
WmSettings wmSettingsOf(const QString &profile);

// A video or audio encoder known by name.
struct EncoderName {
    QString factory;  // element factory name
    QString longName; // its long name
};

// Finds the encoder for a compressor's name: first the names the program passes for the usual
// compressors, then the first encoder, in factory name order, whose name or long name contains
// the text (case-sensitive). Empty when none.
QString encoderFor(const QString &wanted, bool video, std::vector<EncoderName> encoders);

// The frame a DV recording of the output takes. DV has two systems: rates of the 30 family
// (30000/1001, 60000/1001) record NTSC, every other rate PAL. The output's shape picks the 4:3
// or 16:9 pixel aspect, whichever is nearer, and the picture fills the frame: a 720 x 576 output
// maps pixel for pixel.
struct DvFrame {
    int width = 720;
    int height = 576;
    int fpsNum = 25;
    int fpsDen = 1;
    int parNum = 16;
    int parDen = 15;
    bool operator==(const DvFrame &) const = default;
};
DvFrame dvFrameFor(QSize output, double fps);
// The caps of that frame, for the filter before the encoder.
QString dvCaps(const DvFrame &frame);

} // namespace pexorin

template <typename ReadFile>
QString pexorin::profileTextOf(const QString &VideoCodec, ReadFile readFile)
{
    if (VideoCodec.isEmpty() || VideoCodec.size() >= 256)
        return VideoCodec;
    QByteArray bytes;
    if (!readFile(VideoCodec, &bytes))
        return {};
    return profileFromBytes(bytes);
}
