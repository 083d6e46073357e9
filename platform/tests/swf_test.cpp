/*
 * Checks the reading of a Flash file's header and the player control's frame counting, end
 * signals, background and variables. Small helpers pack a header bit by bit and wrap it as a plain
 * or zlib-compressed file, followed by filler in place of real content. The header tests pass
 * those bytes straight to the reader, while the control tests mostly write them to a temporary
 * directory and load them by path. Time does not pass by itself here: the tests call tick() to
 * move from frame to frame.
 */
#include "platform/flash_player.h"
#include "platform/paths.h"
#include "platform/swf_header.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

using namespace platform;

namespace {

// The header body: a RECT of nbits-wide fields (twips), the rate (8.8) and the frame count.
QByteArray body(int nbits, int xmin, int xmax, int ymin, int ymax, double rate, int frames)
{
    QByteArray out;
    // Bits gather here with the highest first and leave as a byte once eight are in; used counts
    // those waiting.
    uint32_t acc = 0;
    int used = 0;
    const auto put = [&](uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            acc = (acc << 1) | ((value >> i) & 1u);
            if (++used == 8) {
                out.append(char(acc));
                acc = 0;
                used = 0;
            }
        }
    };
    // The width of the four fields is itself stored in five bits, so nbits can be at most 31.
    put(uint32_t(nbits), 5);
    // Keeps the low nbits of each value, so a negative one such as -2000 goes out in two's
    // complement of that width.
    for (int v : { xmin, xmax, ymin, ymax })
        put(uint32_t(v), nbits);
    // The rate must begin on a byte boundary. With 15-bit fields there are 5 + 4 x 15 = 65 bits:
    // eight full bytes and one bit, moved up by 7 to lead a ninth.
    if (used > 0)
        out.append(char(acc << (8 - used)));
    // 12.5 x 256 = 3200 = 0x0C80, written low byte first as 80 0C.
    const int fixed = int(rate * 256);
    out.append(char(fixed & 0xff)).append(char(fixed >> 8));
    out.append(char(frames & 0xff)).append(char(frames >> 8));
    out.append(QByteArray(40, '\x3f')); // tags, never read
    return out;
}

QByteArray swfFile(const char *signature, const QByteArray &bodyBytes)
{
    QByteArray out(signature);
    out.append(char(9));
    // The length covers the eight-byte file header and the body before compression, so it is the
    // same for both signatures.
    const uint32_t length = uint32_t(8 + bodyBytes.size());
    for (int i = 0; i < 4; ++i)
        out.append(char((length >> (8 * i)) & 0xff));
    if (QByteArrayView(signature) == "CWS") {
        // compressBound() gives the worst case for the buffer. compress() then sets size to the
        // bytes really used, and the rest is cut off. The eight bytes in front stay uncompressed.
        uLongf size = compressBound(uLong(bodyBytes.size()));
        QByteArray packed(qsizetype(size), '\0');
        compress(reinterpret_cast<Bytef *>(packed.data()), &size,
            reinterpret_cast<const Bytef *>(bodyBytes.data()), uLong(bodyBytes.size()));
        packed.truncate(qsizetype(size));
        return out + packed;
    }
    return out + bodyBytes;
}

// A 720 x 90 stage, 25 frames a second, 100 frames.
QByteArray banner(const char *signature = "FWS")
{
    // Lengths are in twentieths of a pixel: 14400 / 20 = 720 and 1800 / 20 = 90. The fields are
    // signed, so 14400 needs 15 bits; in 14 it would read as negative.
    return swfFile(signature, body(15, 0, 14400, 0, 1800, 25, 100));
}

} // namespace

TEST(SwfHeader, ReadsPlainAndCompressedHeaders)
{
    for (const char *signature : { "FWS", "CWS" }) {
        SCOPED_TRACE(signature);
        const SwfHeader h = readSwfHeader(banner(signature));
        ASSERT_TRUE(h.readable) << h.problem.toStdString();
        EXPECT_EQ(h.compressed, QByteArrayView(signature) == "CWS");
        EXPECT_EQ(h.version, 9);
        EXPECT_EQ(h.width, 720);
        EXPECT_EQ(h.height, 90);
        EXPECT_DOUBLE_EQ(h.frameRate, 25.0);
        EXPECT_EQ(h.frameCount, 100);
    }
    // A stage that does not start at 0, a fractional rate, no frames (shown as one).
    const SwfHeader odd = readSwfHeader(swfFile("FWS", body(16, -2000, 2000, 100, 300, 12.5, 0)));
    ASSERT_TRUE(odd.readable);
    // The size is the difference of the edges: (2000 + 2000) / 20 = 200 across and (300 - 100) /
    // 20 = 10 down.
    EXPECT_EQ(odd.width, 200);
    EXPECT_EQ(odd.height, 10);
    EXPECT_DOUBLE_EQ(odd.frameRate, 12.5);
    EXPECT_EQ(odd.frameCount, 1);
}

TEST(SwfHeader, RefusesWhatItCannotRead)
{
    const QByteArray good = banner();
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // The cuts follow the layout: 8 bytes of file header, 9 of stage size, 2 of rate, 2 of frame
    // count. left(12) ends inside the stage size, and 8 + 9 + 3 leaves half of the frame count.
    const Case cases[] = {
        { "empty", QByteArray() },
        { "not a movie", QByteArray("GIF89a........................") },
        { "LZMA", "ZWS" + good.mid(3) },
        { "cut in the file header", good.left(6) },
        { "cut in the stage size", good.left(12) },
        { "cut before the frame count", good.left(8 + 9 + 3) },
        { "compressed body damaged", swfFile("FWS", {}).replace(0, 3, "CWS") + QByteArray(30, '\xff') },
        { "compressed body cut", banner("CWS").left(10) },
        { "rate 0", swfFile("FWS", body(15, 0, 14400, 0, 1800, 0, 10)) },
        { "stage upside down", swfFile("FWS", body(15, 100, 0, 0, 1800, 25, 10)) },
    };
    for (const Case &c : cases) {
        const SwfHeader h = readSwfHeader(c.bytes);
        EXPECT_FALSE(h.readable) << c.what;
        EXPECT_FALSE(h.problem.isEmpty()) << c.what;
    }
}

TEST(SwfHeader, SurvivesMutatedAndRandomBytes)
{
    std::mt19937 random(20260310);
    const QByteArray seeds[] = { banner("FWS"), banner("CWS") };
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes = seeds[i % 2];
        // One input in five is pure noise of 0 to 47 bytes; the others start from a valid file.
        if (i % 5 == 4) {
            bytes.resize(qsizetype(random() % 48));
            for (char &b : bytes)
                b = char(random());
        } else {
            // Overwrites one to six bytes anywhere, the signature included, and only then cuts. At
            // least one byte is kept.
            const int flips = 1 + int(random() % 6);
            for (int k = 0; k < flips; ++k)
                bytes[qsizetype(random() % bytes.size())] = char(random());
            bytes.truncate(qsizetype(random() % bytes.size()) + 1);
        }
        const SwfHeader h = readSwfHeader(bytes);
        // Either outcome is accepted. A header called readable must still have usable numbers,
        // above all a rate over 0 and at least one frame.
        if (h.readable) {
            EXPECT_GE(h.width, 0);
            EXPECT_GE(h.height, 0);
            EXPECT_GT(h.frameRate, 0);
            EXPECT_GE(h.frameCount, 1);
        }
    }
}

// Each test gets its own directory and control. Members are destroyed in reverse order, so the
// control is gone before the directory and its files are removed.
class FlashStandIn : public ::testing::Test {
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        // Closes on return, which flushes the bytes before the caller loads the path. Writing to
        // the same name again replaces the old contents.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    ShockwaveFlash flash;
};

TEST_F(FlashStandIn, CountsFramesAtTheDeclaredRateAndMarksTheLastOne)
{
    flash.setMovie(write("a.swf", swfFile("CWS", body(15, 0, 14400, 0, 1800, 25, 4))));
    EXPECT_EQ(flash.TotalFrames(), 4);
    EXPECT_EQ(flash.CurrentFrame(), 1);
    // Milliseconds for one frame: 1000 / 25 = 40.
    EXPECT_EQ(flash.frameInterval(), 40);
    EXPECT_EQ(flash.TGetProperty("/", 8), "720");
    EXPECT_EQ(flash.TGetProperty("/", 9), "90");
    EXPECT_FALSE(flash.Playing());

    QSignalSpy ends(&flash, &ShockwaveFlash::lastFrameReached);
    flash.Play();
    EXPECT_TRUE(flash.Playing());
    QList<int> frames;
    for (int i = 0; i < 6; ++i) {
        flash.tick();
        frames << flash.CurrentFrame();
    }
    // Looping by default: the last frame, then 1 again; each arrival at 4 is marked.
    EXPECT_EQ(frames, QList<int>({ 2, 3, 4, 1, 2, 3 }));
    EXPECT_EQ(ends.size(), 1);

    // The six ticks ended on frame 3, so this one arrives at 4, signals a second time and, without
    // looping, stops.
    flash.setLoop(false);
    flash.tick();
    EXPECT_EQ(flash.CurrentFrame(), 4);
    EXPECT_EQ(ends.size(), 2);
    EXPECT_FALSE(flash.Playing());

    flash.GotoFrame(1);
    EXPECT_EQ(flash.CurrentFrame(), 1);
    // A frame past the end is brought back to the last one.
    flash.GotoFrame(99);
    EXPECT_EQ(flash.CurrentFrame(), 4);
}

TEST_F(FlashStandIn, APassEndsWithTheCommandEndEachTimeWithLoopAndOnceWithout)
{
    struct Case {
        int frames;
        bool loop;
        int ticks;
        int ends;
        bool playingAfter;
    };
    // A pass ends on arrival at the last frame: with 3 frames and looping, nine ticks reach frame
    // 3 three times. Without looping the first arrival stops the movie.
    const Case cases[] = {
        { 3, true, 9, 3, true }, // frames 2 3 1 2 3 1 2 3 1
        { 3, false, 9, 1, false },
        { 1, true, 4, 4, true }, // every tick is a whole pass
        { 1, false, 4, 1, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, loop " << c.loop);
        flash.setMovie(write("m.swf", swfFile("FWS", body(15, 0, 2000, 0, 2000, 25, c.frames))));
        flash.setLoop(c.loop);
        // A new spy for each case starts from zero, though the control is shared.
        QSignalSpy commands(&flash, &ShockwaveFlash::FSCommand);
        flash.GotoFrame(1);
        flash.Play();
        // Without looping this leaves as soon as playing stops, after two of the nine ticks for 3
        // frames.
        for (int i = 0; i < c.ticks && (flash.Playing() || c.loop); ++i) {
            if (flash.Playing())
                flash.tick();
        }
        EXPECT_EQ(commands.size(), c.ends);
        for (const auto &args : commands)
            EXPECT_EQ(args, QVariantList({ "end", "" }));
        EXPECT_EQ(flash.Playing(), c.playingAfter);
        // Leaves out the single frame, where each tick is a whole pass and replaying would not
        // need a rewind.
        if (!c.loop && c.frames > 1) {
            // Played again on its last frame it shows no new pass; from frame 1 it does.
            flash.Play();
            flash.tick();
            EXPECT_EQ(commands.size(), 1);
            EXPECT_FALSE(flash.Playing());
            flash.GotoFrame(1);
            flash.Play();
            flash.tick();
            flash.tick();
            EXPECT_EQ(commands.size(), 2);
        }
    }
}

TEST_F(FlashStandIn, TheBackgroundColourReplacesTheMoviesOwn)
{
    flash.resize(40, 20);
    flash.setMovie(write("a.swf", swfFile("FWS", body(15, 0, 800, 0, 400, 25, 1))));
    EXPECT_EQ(flash.BackgroundColor(), -1);
    EXPECT_EQ(QColor(flash.grab().toImage().pixel(5, 5)), QColor(Qt::black));
    // Red is in the high byte: 0x102030 paints as (0x10, 0x20, 0x30). The value -1 stands for no
    // colour set and brings back black.
    flash.setBackgroundColor(0x102030);
    EXPECT_EQ(QColor(flash.grab().toImage().pixel(5, 5)), QColor(0x10, 0x20, 0x30));
    flash.setBackgroundColor(-1);
    EXPECT_EQ(QColor(flash.grab().toImage().pixel(5, 5)), QColor(Qt::black));
    flash.LoadMovie(0, write("b.swf", swfFile("FWS", body(15, 0, 1600, 0, 400, 25, 5))));
    EXPECT_EQ(flash.TotalFrames(), 5);
}

TEST_F(FlashStandIn, AnUnreadableMovieHasOneFrameAndEndsAtTheFirstTick)
{
    // Both fail in the header reader, so the control falls back to one frame and a 0 x 0 stage,
    // and still reports the end so that a listener is not left waiting.
    for (const QByteArray &bytes : { QByteArray("not a movie"), "ZWS" + banner().mid(3) }) {
        flash.setMovie(write("bad.swf", bytes));
        EXPECT_EQ(flash.TotalFrames(), 1);
        EXPECT_EQ(flash.TGetProperty("/", 8), "0");
        EXPECT_EQ(flash.TGetProperty("/", 9), "0");
        QSignalSpy ends(&flash, &ShockwaveFlash::lastFrameReached);
        flash.setLoop(false);
        flash.Play();
        flash.tick();
        EXPECT_EQ(ends.size(), 1);
        EXPECT_EQ(flash.CurrentFrame(), 1);
    }
    flash.setMovie(dir.filePath("missing.swf"));
    EXPECT_EQ(flash.TotalFrames(), 1);
}

TEST_F(FlashStandIn, KeepsVariablesAndPaintsThemOverItsBackground)
{
    flash.resize(200, 60);
    flash.SetVariable("txtline1", "Fresh bread");
    flash.SetVariable("txtline2", "");
    flash.SetVariable("txtline1", "Fresh milk");
    EXPECT_EQ(flash.GetVariable("txtline1"), "Fresh milk");
    EXPECT_EQ(flash.GetVariable("nothing"), "");
    // Three calls leave two variables, because setting a name again replaces its value.
    ASSERT_EQ(flash.variables().size(), 2);

    const auto whitePixels = [](const QImage &image) {
        int n = 0;
        // Brightness alone tells text from the opaque black background; the alpha test makes the
        // same count work on the transparent image.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) > 128 && qAlpha(image.pixel(x, y)) > 0;
        return n;
    };
    const QImage opaque = flash.grab().toImage();
    EXPECT_EQ(QColor(opaque.pixel(190, 55)), QColor(Qt::black));
    EXPECT_GT(whitePixels(opaque), 10);

    flash.setWMode("transparent");
    QImage clear(flash.size(), QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    flash.render(&clear, QPoint(), QRegion(), QWidget::DrawChildren);
    // This pixel near the bottom right corner lies away from the text lines. It was black in the
    // opaque picture and has to be untouched here.
    EXPECT_EQ(qAlpha(clear.pixel(190, 55)), 0);
    EXPECT_GT(whitePixels(clear), 10);
}
