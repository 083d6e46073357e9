#include "player/capture_form.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace pexorin;

TEST(CaptureForm, FilenameChoosesTheForm)
{
    struct Case {
        const char *filename;
        CaptureKind kind;
        int64_t port;
        bool network;
    } cases[] = {
        {"8080", CaptureKind::Port, 8080, false},
        // First and last characters digits: the leading digits are the port.
        {"12a4", CaptureKind::Port, 12, false},
        {"007", CaptureKind::Port, 7, false},
        {"70000", CaptureKind::Port, 70000, false},
        {"99999999999999999999999", CaptureKind::Port, INT64_C(1) << 40, false},
        // Leading digits of 0: the other rows decide.
        {"0", CaptureKind::Avi, 0, false},
        {"0x.wmv4", CaptureKind::WindowsMediaFile, 0, false},
        {"00.asf", CaptureKind::WindowsMediaFile, 0, false},
        {"12a", CaptureKind::Avi, 0, false},
        {"-1", CaptureKind::Push, -1, false},
        {"-12", CaptureKind::Avi, 0, false},
        {"c:\\clip.WMV", CaptureKind::WindowsMediaFile, 0, false},
        {"c:\\a.Wma", CaptureKind::WindowsMediaFile, 0, false},
        {"x.asfx", CaptureKind::WindowsMediaFile, 0, false},
        {"MMS://host/pub", CaptureKind::WindowsMediaFile, 0, true},
        {"VIR", CaptureKind::Virtual, 0, false},
        {"vir", CaptureKind::Avi, 0, false},
        {"VIR.wmv", CaptureKind::WindowsMediaFile, 0, false},
        {"c:\\clip.avi", CaptureKind::Avi, 0, false},
        {"", CaptureKind::Avi, 0, false},
    };
    for (const Case &c : cases) {
        const CaptureForm form = captureFormOf(QString::fromUtf8(c.filename));
        EXPECT_EQ(form.kind, c.kind) << c.filename;
        EXPECT_EQ(form.port, c.port) << c.filename;
        EXPECT_EQ(form.networkName, c.network) << c.filename;
    }
}

TEST(CaptureForm, ProfileIsTheTextOrTheFileItNames)
{
    QByteArray file("\xFF\xFE", 2);
    for (char c : QByteArray("<profile/>")) {
        file.append(c);
        file.append('\0');
    }
    file.append('\x41'); // an odd last byte is no character
    QMap<QString, QByteArray> files{{QStringLiteral("D:\\profile.prx"), file}};
    QStringList asked;
    auto read = [&](const QString &path, QByteArray *bytes) {
        asked << path;
        if (!files.contains(path))
            return false;
        *bytes = files.value(path);
        return true;
    };
    EXPECT_EQ(profileTextOf(QString(), read), QString());
    EXPECT_EQ(profileTextOf(QStringLiteral("D:\\profile.prx"), read), QStringLiteral("<profile/>"));
    EXPECT_EQ(profileTextOf(QStringLiteral("D:\\none.prx"), read), QString());
    const QString path255 = QStringLiteral("D:\\") + QString(252, u'p');
    EXPECT_EQ(profileTextOf(path255, read), QString());
    const QString text256 = QString(256, u' ');
    EXPECT_EQ(profileTextOf(text256, read), text256);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("D:\\profile.prx"), QStringLiteral("D:\\none.prx"),
                                  path255}));
    // The low byte of each unit; too short a file is empty.
    EXPECT_EQ(profileFromBytes(QByteArray("\xFF\xFE\x41\x01\x42\x00", 6)), QStringLiteral("AB"));
    EXPECT_EQ(profileFromBytes(QByteArray("\xFF", 1)), QString());
}

TEST(CaptureForm, ProfileSettings)
{
    const QString profile = QStringLiteral(
        "<profile version=\"589824\" name=\"x\">"
        "<streamconfig majortype=\"{73647561-0000-0010-8000-00AA00389B71}\" bitrate=\"64000\">"
        "<wmmediatype><waveformatex wFormatTag=\"353\" nChannels=\"2\" nSamplesPerSec=\"44100\"/>"
        "</wmmediatype></streamconfig>"
        "<streamconfig majortype=\"{73646976-0000-0010-8000-00aa00389b71}\" bitrate=\"500000\">"
        "<wmmediatype><videoinfoheader dwbitrate=\"500000\" avgtimeperframe=\"400000\">"
        "<bitmapinfoheader biwidth=\"320\" biheight=\"240\"/></videoinfoheader></wmmediatype>"
        "</streamconfig></profile>");
    const WmSettings s = wmSettingsOf(profile);
    EXPECT_EQ(s.videoBitrate, 500000);
    EXPECT_EQ(s.width, 320);
    EXPECT_EQ(s.height, 240);
    EXPECT_EQ(s.fpsNum, 10000000);
    EXPECT_EQ(s.fpsDen, 400000);
    EXPECT_EQ(s.audioBitrate, 64000);
    EXPECT_EQ(s.sampleRate, 44100);
    EXPECT_EQ(s.channels, 2);
    for (const char *bad : {"", "not xml <", "<profile><streamconfig></profile>"}) {
        const WmSettings none = wmSettingsOf(QString::fromUtf8(bad));
        EXPECT_EQ(none.videoBitrate, 0) << bad;
        EXPECT_EQ(none.width, 0) << bad;
    }
}

TEST(CaptureForm, EncoderByTableThenByNameInFactoryOrder)
{
    const std::vector<EncoderName> video{
        {QStringLiteral("x264enc"), QStringLiteral("x264 H.264 Encoder")},
        {QStringLiteral("avenc_mpeg4"), QStringLiteral("libav MPEG-4 part 2 encoder")},
        {QStringLiteral("avenc_dvvideo"), QStringLiteral("libav DV (Digital Video) encoder")},
        {QStringLiteral("avenc_h263"), QStringLiteral("libav H.263 / H.263-1996 encoder")},
    };
    const std::vector<EncoderName> audio{
        {QStringLiteral("lamemp3enc"), QStringLiteral("L.A.M.E. mp3 encoder")},
        {QStringLiteral("avenc_aac"), QStringLiteral("libav AAC (Advanced Audio Coding) encoder")},
    };
    struct Case {
        const char *wanted;
        bool video;
        const char *factory;
    } cases[] = {
        {"DV Video Encoder", true, "avenc_dvvideo"},
        {"MPEG Layer-3", false, "lamemp3enc"},
        {"MPEG Layer-3", true, ""},
        {"H.26", true, "avenc_h263"}, // name order, not listing order
        {"x264", true, "x264enc"},
        {"X264", true, ""},           // case-sensitive
        {"AAC", false, "avenc_aac"},
        {"NoSuchCodec", true, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(encoderFor(QString::fromUtf8(c.wanted), c.video, c.video ? video : audio),
                  QString::fromUtf8(c.factory))
            << c.wanted;
    }
}

TEST(CaptureForm, DvFrameByTheOutputsRateAndShape)
{
    struct Case {
        QSize output;
        double fps;
        DvFrame frame;
    } cases[] = {
        { { 720, 576 }, 25, { 720, 576, 25, 1, 16, 15 } },
        { { 360, 288 }, 25, { 720, 576, 25, 1, 16, 15 } },
        { { 1280, 720 }, 25, { 720, 576, 25, 1, 64, 45 } },
        { { 1920, 1080 }, 50, { 720, 576, 25, 1, 64, 45 } },
        { { 800, 600 }, 25, { 720, 576, 25, 1, 16, 15 } },
        { { 720, 480 }, 30000.0 / 1001, { 720, 480, 30000, 1001, 8, 9 } },
        { { 1920, 1080 }, 60000.0 / 1001, { 720, 480, 30000, 1001, 32, 27 } },
        { { 1280, 720 }, 24, { 720, 576, 25, 1, 64, 45 } },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dvFrameFor(c.output, c.fps), c.frame)
            << c.output.width() << "x" << c.output.height() << "@" << c.fps;
    }
    EXPECT_EQ(dvCaps(dvFrameFor({ 1280, 720 }, 25)),
        QStringLiteral("video/x-raw,width=720,height=576,framerate=25/1,"
                       "pixel-aspect-ratio=64/45"));
}
