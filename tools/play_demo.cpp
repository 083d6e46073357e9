// play_demo OUTPUT_FOLDER: makes a short clip with gst-launch-1.0, plays it through the player
// control with a text and a bitmap layer, and writes a few composed output frames as PNG files.
// Then a live run: a test camera as the main video under a video layer and a picture-sequence
// layer, written as live_frame_N.png.

#include "player/Pexor.h"
#include "player/device_sources.h"
#include "player/output_graph.h"

#include "platform/handles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>

#include <cstdio>

namespace {

bool makeClip(const QString &path, const QString &pattern = "smpte", int width = 720,
              int height = 576)
{
    // Three seconds of a test pattern (colour bars with a moving ball) and a tone, MPEG-4 in AVI.
    const QStringList args = {
        "-q", "avimux", "name=m", "!", "filesink", "location=" + path,
        "videotestsrc", "num-buffers=75", "pattern=" + pattern, "horizontal-speed=4", "!",
        QString("video/x-raw,width=%1,height=%2,framerate=25/1").arg(width).arg(height), "!",
        "videoconvert", "!", "avenc_mpeg4", "bitrate=2000000", "!", "queue", "!", "m.",
        "audiotestsrc", "num-buffers=300", "samplesperbuffer=480", "!",
        "audio/x-raw,rate=48000,channels=2,format=S16LE", "!", "queue", "!", "m."};
    QProcess launch;
    launch.start("gst-launch-1.0", args);
    return launch.waitForFinished(60000) && launch.exitStatus() == QProcess::NormalExit
           && launch.exitCode() == 0 && QFileInfo(path).size() > 0;
}

QImage logo()
{
    QImage picture(200, 90, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(230, 120, 20, 200));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(picture.rect().adjusted(2, 2, -2, -2), 18, 18);
    p.setPen(Qt::white);
    p.setFont(QFont("Arial", 30, QFont::Bold));
    p.drawText(picture.rect(), Qt::AlignCenter, "TV 7");
    return picture;
}

// Twelve numbered pictures of a turning half-transparent bar.
bool makeSequence(const QDir &folder)
{
    for (int i = 0; i < 12; ++i) {
        QImage picture(160, 160, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(80, 80);
        p.rotate(i * 15);
        p.fillRect(-70, -12, 140, 24, QColor(255, 255, 255, 180));
        p.end();
        if (!picture.save(folder.absoluteFilePath(QString("spin%1.png").arg(i, 3, 10, QChar('0')))))
            return false;
    }
    return true;
}

// Writes every fifteenth composed frame once the picture runs, up to four, as prefix_N.png.
int writeFrames(QApplication &app, Pexor &pexor, const QDir &out, const QString &prefix,
                const bool &started, const bool &complete)
{
    int written = 0;
    int64_t frame = 0;
    QElapsedTimer clock;
    clock.start();
    while (written < 4 && !complete && clock.elapsed() < 20000) {
        app.processEvents();
        std::optional<pexorin::TapFrame> f = pexor.outputGraph()->pullTapFrame(200);
        if (!f || !started)
            continue;
        if (frame++ % 15 != 0)
            continue;
        const QImage picture(f->bytes.data(), f->width, f->height, f->stride,
                             QImage::Format_ARGB32_Premultiplied);
        const QString name = out.absoluteFilePath(QString("%1_%2.png").arg(prefix).arg(written++));
        picture.convertToFormat(QImage::Format_RGB32).save(name);
        std::printf("wrote %s\n", qPrintable(name));
    }
    return written;
}

// The test camera (colour bars, 320 x 240) as the main video; a 240 x 180 clip as video layer
// 20 at (440, 40); the turning bar as sequence layer 30 at (60, 360), looped.
int liveRun(QApplication &app, const QDir &out)
{
    const QString clip = out.absoluteFilePath("layer_clip.avi");
    const QDir sequence(out.absoluteFilePath("sequence"));
    if (!makeClip(clip, "ball", 240, 180) || !out.mkpath("sequence") || !makeSequence(sequence)) {
        std::fprintf(stderr, "cannot make the live run's layers\n");
        return 0;
    }
    pexorin::setDeviceSource(pexorin::FakeDeviceTable::builtIn());
    Pexor pexor;
    pexor.setFrameSize(720);
    pexor.setFramesPerSecond(25.0f);
    pexor.OpenLive(0, -1, 0, 0, -1, 0);
    std::printf("live: %d x %d\nfilters: %s\n", pexor.VideoWidth(), pexor.VideoHeight(),
                qPrintable(pexor.FilterString()));
    pexor.SetVideoOverlay(20, clip, 440, 40, -1, 255, 1);
    pexor.SetImageSequenceOverlay(30, sequence.absoluteFilePath("spin*.png"), 60, 360, 0, 255, 1);
    pexor.Start();
    // A second for every layer to show its pictures.
    for (int i = 0; i < 25; ++i) {
        app.processEvents();
        pexor.outputGraph()->pullTapFrame(200);
    }
    const bool started = true, complete = false;
    const int written = writeFrames(app, pexor, out, "live_frame", started, complete);
    pexor.SetVideoOverlay(20, "", 0, 0, 0, 0, 0);
    pexor.SetImageSequenceOverlay(30, "", 0, 0, 0, 0, 0);
    pexor.Close();
    pexorin::setDeviceSource(nullptr);
    return written;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("KELVANE_NO_SOUND"))
        qputenv("KELVANE_NO_SOUND", "1");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: play_demo OUTPUT_FOLDER\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(".")) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    const QString clip = out.absoluteFilePath("demo_clip.avi");
    if (!makeClip(clip)) {
        std::fprintf(stderr, "cannot make the clip with gst-launch-1.0\n");
        return 1;
    }

    Pexor pexor;
    pexor.setFrameSize(720);
    pexor.setFramesPerSecond(25.0f);
    bool started = false;
    bool complete = false;
    QObject::connect(&pexor, &Pexor::Started, [&started] { started = true; });
    QObject::connect(&pexor, &Pexor::Complete, [&complete] { complete = true; });
    try {
        pexor.OpenFile(clip, 0, 0, 0);
    } catch (...) {
        std::fprintf(stderr, "OpenFile failed: %s\n", qPrintable(pexor.FilterString()));
        return 1;
    }
    std::printf("opened %s: %d x %d, %.2f s\nfilters: %s\n", qPrintable(clip), pexor.VideoWidth(),
                pexor.VideoHeight(), pexor.Duration(), qPrintable(pexor.FilterString()));

    pexor.SetTextOverlay(0, "Kelvane evening news", 40, 480, "Arial", 28, 1, 0, 0xFFFFFF,
                         0x000000, 0, 0);
    const uint32_t handle = platform::handles::addBitmap(logo());
    pexor.SetBitmapOverlay(1, int(handle), 500, 30, -2, 255, 0, 0);
    platform::handles::releaseBitmap(handle);
    pexor.Start();

    const int written = writeFrames(app, pexor, out, "frame", started, complete);
    pexor.Close();
    const int live = liveRun(app, out);
    return written > 0 && live > 0 ? 0 : 1;
}
