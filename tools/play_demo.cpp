// play_demo OUTPUT_FOLDER: makes a short clip with gst-launch-1.0, plays it through the player
// control with a text and a bitmap layer, and writes a few composed output frames as PNG files.

#include "player/Pexor.h"
#include "player/output_graph.h"

#include "platform/handles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>

#include <cstdio>

namespace {

bool makeClip(const QString &path)
{
    // Three seconds of colour bars with a moving ball and a tone, MPEG-4 in AVI.
    const QStringList args = {
        "-q", "avimux", "name=m", "!", "filesink", "location=" + path,
        "videotestsrc", "num-buffers=75", "pattern=smpte", "horizontal-speed=4", "!",
        "video/x-raw,width=720,height=576,framerate=25/1", "!", "videoconvert", "!",
        "avenc_mpeg4", "bitrate=2000000", "!", "queue", "!", "m.",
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
        const QString name = out.absoluteFilePath(QString("frame_%1.png").arg(written++));
        picture.convertToFormat(QImage::Format_RGB32).save(name);
        std::printf("wrote %s\n", qPrintable(name));
    }
    pexor.Close();
    return written > 0 ? 0 : 1;
}
