/*
 * Turns what a capture is started with into plain settings: the kind of capture from its file
 * name, stream settings from a profile, an encoder from a compressor's name, and the frame of a DV
 * recording. The functions keep no state and open nothing; a result depends on the arguments
 * alone. Bytes of a profile go through profileFromBytes before wmSettingsOf parses the text, and
 * the DvFrame chosen by dvFrameFor is what dvCaps writes out.
 */
#include "player/capture_form.h"

#include "player/graph.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace pexorin {

namespace {

// ASCII digits only: QChar's own isDigit also takes digits of other scripts, for which subtracting
// '0' in captureFormOf would give a wrong number.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Major types of a profile's stream configurations.
const QString AudioMajorType = QStringLiteral("{73647561-0000-0010-8000-00AA00389B71}");
// Both constants are in upper case because wmSettingsOf upper-cases the attribute before
// comparing.
const QString VideoMajorType = QStringLiteral("{73646976-0000-0010-8000-00AA00389B71}");

// Gives 0 both for a missing attribute and for text that is not an int, so callers cannot tell the
// two apart.
int intAttribute(const QXmlStreamAttributes &attributes, const char *name)
{
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return a.value().toInt();
    }
    return 0;
}

QString textAttribute(const QXmlStreamAttributes &attributes, const char *name)
{
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return a.value().toString();
    }
    return {};
}

} // namespace

CaptureForm captureFormOf(const QString &Filename)
{
    CaptureForm form;
    // Only the two ends must be digits: "8080" gives port 8080 and "80x5" gives port 80, while
    // "2.wmv" goes on to the name tests.
    if (!Filename.isEmpty() && isDigit(Filename.front()) && isDigit(Filename.back())) {
        int64_t value = 0;
        for (QChar c : Filename) {
            if (!isDigit(c))
                break;
            // Beyond any port already; stop growing so it cannot overflow.
            value = std::min<int64_t>(value * 10 + (c.unicode() - u'0'), INT64_C(1) << 40);
        }
        // A leading number of 0, as in "0" or "0a7", is no port and falls through to the tests
        // below.
        if (value != 0) {
            form.kind = CaptureKind::Port;
            form.port = value;
            return form;
        }
    }
    if (Filename == u"-1") {
        form.kind = CaptureKind::Push;
        form.port = -1;
        return form;
    }
    const QString lower = Filename.toLower();
    if (isWindowsMediaName(lower)) {
        form.kind = CaptureKind::WindowsMediaFile;
        form.networkName = lower.contains(u"mms://");
        return form;
    }
    // Compared as written, not in lower case: "vir" is the name of an AVI file.
    form.kind = Filename == u"VIR" ? CaptureKind::Virtual : CaptureKind::Avi;
    return form;
}

QString profileFromBytes(const QByteArray &bytes)
{
    QString text;
    // Fewer than 2 bytes give an empty text, and an odd last byte is dropped: 7 bytes hold (7 - 2)
    // / 2 = 2 characters.
    const qsizetype count = bytes.size() >= 2 ? (bytes.size() - 2) / 2 : 0;
    text.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        text.append(QChar(uchar(bytes[2 + 2 * i])));
    return text;
}

WmSettings wmSettingsOf(const QString &profile)
{
    WmSettings s;
    QXmlStreamReader xml(profile);
    // The stream the reader is in: format elements carry no type of their own, so they count for
    // the last streamconfig seen. One of another major type sets None, and its formats are
    // skipped.
    enum class Stream { None, Audio, Video } stream = Stream::None;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString().toLower();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"streamconfig") {
            const QString major = textAttribute(attributes, "majortype").toUpper();
            stream = major == AudioMajorType ? Stream::Audio
                     : major == VideoMajorType ? Stream::Video
                                               : Stream::None;
            if (stream == Stream::Audio)
                s.audioBitrate = intAttribute(attributes, "bitrate");
            else if (stream == Stream::Video)
                s.videoBitrate = intAttribute(attributes, "bitrate");
        } else if (stream == Stream::Audio && name == u"waveformatex") {
            s.sampleRate = intAttribute(attributes, "nSamplesPerSec");
            s.channels = intAttribute(attributes, "nChannels");
        } else if (stream == Stream::Video && name == u"videoinfoheader") {
            // Frame time in 100-ns units.
            const int frameTime = intAttribute(attributes, "avgtimeperframe");
            // The rate is 10000000 / frameTime: 400000 gives 25 frames per second. Zero or less
            // leaves fpsNum at 0, the sign of no rate.
            if (frameTime > 0) {
                s.fpsNum = 10000000;
                s.fpsDen = frameTime;
            }
        } else if (stream == Stream::Video && name == u"bitmapinfoheader") {
            s.width = intAttribute(attributes, "biwidth");
            // A bitmap height is negative when its rows run from the top down; only its size
            // matters here.
            s.height = std::abs(intAttribute(attributes, "biheight"));
        }
    }
    // A text that merely ends early keeps what was read up to there; any other XML error discards
    // all of it.
    if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return {};
    return s;
}

// The list is taken by value because it is sorted here. A known name whose factory is not in the
// list still gets the search by text, which does not look at video, so the list should hold
// encoders of the wanted kind only.
QString encoderFor(const QString &wanted, bool video, std::vector<EncoderName> encoders)
{
    struct Known {
        const char *name;
        const char *factory;
        bool video;
    };
    static const Known known[] = {
        {"DV Video Encoder", "avenc_dvvideo", true},
        {"MPEG Layer-3", "lamemp3enc", false},
    };
    std::sort(encoders.begin(), encoders.end(),
              [](const EncoderName &a, const EncoderName &b) { return a.factory < b.factory; });
    for (const Known &k : known) {
        if (k.video != video || wanted != QLatin1String(k.name))
            continue;
        for (const EncoderName &e : encoders) {
            if (e.factory == QLatin1String(k.factory))
                return e.factory;
        }
    }
    for (const EncoderName &e : encoders) {
        if (e.factory.contains(wanted) || e.longName.contains(wanted))
            return e.factory;
    }
    return {};
}

DvFrame dvFrameFor(QSize output, double fps)
{
    DvFrame f;
    // Rounding brings 29.97 to 30 and 59.94 to 60, both multiples of 30; 25 and 50 are not. The
    // test above 0 keeps an unknown rate of 0 from counting as NTSC.
    const bool ntsc = fps > 0 && std::fmod(std::round(fps), 30.0) == 0;
    if (ntsc) {
        f.height = 480;
        f.fpsNum = 30000;
        f.fpsDen = 1001;
    }
    const double shape = output.height() > 0 ? double(output.width()) / output.height() : 4.0 / 3;
    const bool wide = std::abs(shape - 16.0 / 9) < std::abs(shape - 4.0 / 3);
    if (ntsc) {
        // The pixel aspect stretches 720 columns to the shape: 720 * 8 / 9 = 640 by 480 is 4:3,
        // and 720 * 32 / 27 = 853.3 by 480 is 16:9.
        f.parNum = wide ? 32 : 8;
        f.parDen = wide ? 27 : 9;
    } else {
        // Likewise for 576 lines: 720 * 16 / 15 = 768 is 4:3 and 720 * 64 / 45 = 1024 is 16:9.
        f.parNum = wide ? 64 : 16;
        f.parDen = wide ? 45 : 15;
    }
    return f;
}

QString dvCaps(const DvFrame &frame)
{
    return QStringLiteral("video/x-raw,width=%1,height=%2,framerate=%3/%4,pixel-aspect-ratio=%5/%6")
        .arg(frame.width)
        .arg(frame.height)
        .arg(frame.fpsNum)
        .arg(frame.fpsDen)
        .arg(frame.parNum)
        .arg(frame.parDen);
}

} // namespace pexorin
