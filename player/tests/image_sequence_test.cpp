/*
 * These tests build small picture files, some of them TGA files written byte by byte, and check
 * the whole way from file to screen slot. Expected pictures are computed apart from the decoder,
 * then compared with what decodeTga, ImageSequence and ImageSequenceSource produce. The sequence
 * tests write into the fixture's own root and tell files apart by colour, so a wrong, stale or
 * repeated picture shows up as the wrong colour. The source tests add a Compositor and a Recorder:
 * the source draws into a slot, posts a message, and the Recorder copies the slot at that moment.
 * There the slot must be installed before run(), and compositor and recorder are declared before
 * the source that uses them.
 */
#include "player/compositor.h"
#include "player/event_pump.h"
#include "player/image_sequence.h"
#include "player/image_sequence_source.h"
#include "player/skipped_files.h"
#include "player/tga_reader.h"
#include "testing/test_root.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using pexorin::ImageSequence;
using pexorin::ImageSequenceSource;
using pexorin::TgaHeader;
using pexorin::TgaStatus;

namespace {

// ---- TGA files written byte by byte ----

QByteArray tgaHeader(int type, int width, int height, int depth, int descriptor = 0,
                     int idLength = 0, int mapType = 0, int firstEntry = 0, int mapLength = 0,
                     int entrySize = 0)
{
    // Two-byte fields are stored low byte first: 640 is 0x0280 and becomes 80 02.
    const auto le = [](int v) {
        const char b[] = {char(v & 0xff), char((v >> 8) & 0xff)};
        return QByteArray(b, 2);
    };
    // The fields add up to exactly 18 bytes: three single bytes, two map words, the entry size,
    // four words of origin and size, then depth and descriptor. Other tests rely on this length
    // when they cut files by byte count, so a field added or dropped here would shift every
    // offset.
    QByteArray h;
    h += char(idLength);
    h += char(mapType);
    h += char(type);
    h += le(firstEntry) + le(mapLength);
    h += char(entrySize);
    h += le(0) + le(0) + le(width) + le(height);
    h += char(depth);
    // In the descriptor 0x20 means the top row is stored first, 0x10 means rows run from the
    // right, and the low four bits give the number of alpha bits. So 0x28 is a top-first file with
    // 8 alpha bits, and 0 is bottom-up from the left.
    h += char(descriptor);
    return h;
}

QByteArray bgr(QRgb c)
{
    const char b[] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c))};
    return QByteArray(b, 3);
}

QByteArray bgra(QRgb c)
{
    return bgr(c) + char(qAlpha(c));
}

QByteArray v555(QRgb c)
{
    // Five bits per channel with red highest. D, which is 200, 96, 48, gives 25, 12 and 6, so the
    // word is 0x6586, and 0xE586 with the top bit set, stored as 86 E5. The tests want the
    // channels back as multiples of 8: a decoder that widened 31 to 255 instead of 248 would fail
    // them.
    const int v = ((qRed(c) / 8) << 10) | ((qGreen(c) / 8) << 5) | (qBlue(c) / 8) | 0x8000;
    const char b[] = {char(v & 0xff), char(v >> 8)};
    return QByteArray(b, 2);
}

// A 3 x 2 picture, top row first. Channels are multiples of 8 so 16-bit files hold them exactly.
const QRgb A = qRgba(248, 0, 0, 255);
const QRgb B = qRgba(0, 248, 0, 255);
const QRgb C = qRgba(0, 0, 248, 255);
// The one translucent colour, so it alone shows whether alpha is kept, dropped or premultiplied.
const QRgb D = qRgba(200, 96, 48, 128);
const std::vector<QRgb> kTop = {B, C, D};
// Bottom row then top row reads A B B B C D. The three Bs in a row span the row end, which is what
// lets one run-length packet cross it.
const std::vector<QRgb> kBottom = {A, B, B};

// Uncompressed pixel data, bottom row first unless topFirst, each row from the left unless
// rightFirst.
QByteArray rows(QByteArray (*encode)(QRgb), bool topFirst, bool rightFirst = false)
{
    QByteArray out;
    // The order of rows and the order within a row are chosen separately, so the four corners a
    // file can start from are all reachable. The reversal works on a copy because the row
    // constants are shared by all cases.
    for (const auto *row : topFirst ? std::vector{&kTop, &kBottom} : std::vector{&kBottom, &kTop}) {
        std::vector<QRgb> stored = *row;
        if (rightFirst)
            std::reverse(stored.begin(), stored.end());
        for (QRgb c : stored)
            out += encode(c);
    }
    return out;
}

// Builds the picture by colour, never through the file helpers, so a mistake in those cannot
// cancel out here. With keepAlpha, D becomes 100, 48, 24 at alpha 128; without it D stays 200, 96,
// 48 and is made opaque, so alpha is thrown away and not blended.
QImage expected(bool keepAlpha, bool grey = false)
{
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y) {
            QRgb c = (y == 0 ? kTop : kBottom)[x];
            if (grey)
                c = qRgb(qRed(c), qRed(c), qRed(c));
            image.setPixel(x, y, keepAlpha ? qPremultiply(c) : (c | 0xff000000u));
        }
    }
    return image;
}

QImage blankFrame(int w = 3, int h = 2, QRgb fill = 0)
{
    QImage frame(w, h, QImage::Format_ARGB32_Premultiplied);
    frame.fill(fill);
    return frame;
}

TEST(TgaReader, HeaderAcceptsOnlyKnownTypesSizesAndDepths)
{
    // The pairs sit at the edges of what is accepted: 256 map entries pass and 257 fail, depth 15
    // passes and 12 fails, and a header cut to 17 of its 18 bytes fails. Zero width and zero
    // height are tried separately, since either one alone must be refused.
    const struct {
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {tgaHeader(2, 3, 2, 24), true},
        {tgaHeader(1, 3, 2, 8, 0, 0, 1, 0, 256, 24), true},
        {tgaHeader(1, 3, 2, 8, 0, 0, 1, 0, 257, 24), false},
        {tgaHeader(3, 3, 2, 8), true},
        {tgaHeader(9, 3, 2, 8), true},
        {tgaHeader(10, 3, 2, 32), true},
        {tgaHeader(11, 3, 2, 16), true},
        {tgaHeader(2, 3, 2, 15), true},
        {tgaHeader(0, 3, 2, 24), false},
        {tgaHeader(4, 3, 2, 24), false},
        {tgaHeader(32, 3, 2, 24), false},
        {tgaHeader(2, 0, 2, 24), false},
        {tgaHeader(2, 3, 0, 24), false},
        {tgaHeader(2, 3, 2, 0), false},
        {tgaHeader(2, 3, 2, 12), false},
        {tgaHeader(2, 3, 2, 64), false},
        {tgaHeader(2, 3, 2, 24).left(17), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TgaHeader::parse(c.bytes).has_value(), c.accepted) << c.bytes.toHex().constData();

    const auto h = TgaHeader::parse(tgaHeader(10, 640, 480, 32, 0x20));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->width, 640);
    EXPECT_EQ(h->height, 480);
    EXPECT_TRUE(h->runLength());
    EXPECT_TRUE(h->topRowFirst());
    EXPECT_EQ(h->frameBits(), 32);
    // The frame depth is not the file's depth: a 16-bit file gives a 24-bit frame, because its
    // single extra bit is not treated as alpha.
    EXPECT_EQ(TgaHeader::parse(tgaHeader(2, 1, 1, 16))->frameBits(), 24);
}

TEST(TgaReader, DecodesEveryLayoutToTheSamePicture)
{
    // Bottom-up file order: A B B | B C D. The packets below run across the row end.
    const QByteArray rleRunAcross
        = QByteArray(1, char(0x00)) + bgr(A) + char(0x82) + bgr(B) + char(0x01) + bgr(C) + bgr(D);
    // A packet byte holds the pixel count less one in its low seven bits, and its top bit marks a
    // run. Here 0x04 is five raw pixels, A B B B C, and 0x80 is a run of one, D. In the run
    // version 0x82 repeats B three times, from the end of the first stored row into the second.
    const QByteArray rleRawAcross = QByteArray(1, char(0x04)) + bgr(A) + bgr(B) + bgr(B) + bgr(B)
        + bgr(C) + char(0x80) + bgr(D);
    const QByteArray rle32 = QByteArray(1, char(0x00)) + bgra(A) + char(0x82) + bgra(B) + char(0x01)
        + bgra(C) + bgra(D);
    // Right to left, bottom-up: B B A | D C B, a raw packet running across the row end.
    const QByteArray rleFromRight = QByteArray(1, char(0x81)) + bgr(B) + char(0x02) + bgr(A)
        + bgr(D) + bgr(C) + char(0x00) + bgr(B);
    // Map entries 10..13 = A B C D.
    const QByteArray map = bgr(A) + bgr(B) + bgr(C) + bgr(D);
    // The map's first entry is number 10, so index 0x0a means A and 0x0d means D; a decoder that
    // ignored the first entry number would look past the four entries. The lengths are given
    // because these byte strings may hold zeros, which would otherwise end them early.
    const QByteArray indexes("\x0a\x0b\x0b\x0b\x0c\x0d", 6);
    // The grey bytes are the red channels of A B B B C D: 248, four zeros, and 200. That matches
    // the grey form of the expected picture, which copies red into the other channels.
    const QByteArray greys = QByteArray("\xf8\x00\x00\x00\x00\xc8", 6);

    const struct {
        const char *name;
        QByteArray file;
        bool keepAlpha;
        QImage want;
    } cases[] = {
        {"24-bit bottom-up", tgaHeader(2, 3, 2, 24) + rows(bgr, false), true, expected(false)},
        {"24-bit top-first", tgaHeader(2, 3, 2, 24, 0x20) + rows(bgr, true), true, expected(false)},
        {"32-bit keeps alpha", tgaHeader(2, 3, 2, 32, 8) + rows(bgra, false), true, expected(true)},
        {"32-bit in a 24-bit sequence", tgaHeader(2, 3, 2, 32, 8) + rows(bgra, false), false,
         expected(false)},
        {"32-bit top-first", tgaHeader(2, 3, 2, 32, 0x28) + rows(bgra, true), true, expected(true)},
        {"24-bit bottom-up from the right", tgaHeader(2, 3, 2, 24, 0x10) + rows(bgr, false, true),
         true, expected(false)},
        {"32-bit top-first from the right", tgaHeader(2, 3, 2, 32, 0x38) + rows(bgra, true, true),
         true, expected(true)},
        {"16-bit", tgaHeader(2, 3, 2, 16) + rows(v555, false), true, expected(false)},
        {"15-bit top-first", tgaHeader(2, 3, 2, 15, 0x20) + rows(v555, true), true,
         expected(false)},
        {"run crossing a row", tgaHeader(10, 3, 2, 24) + rleRunAcross, true, expected(false)},
        {"raw packet crossing a row", tgaHeader(10, 3, 2, 24) + rleRawAcross, true,
         expected(false)},
        {"32-bit run-length", tgaHeader(10, 3, 2, 32, 8) + rle32, true, expected(true)},
        {"run-length from the right, crossing a row", tgaHeader(10, 3, 2, 24, 0x10) + rleFromRight,
         true, expected(false)},
        {"image id skipped", tgaHeader(2, 3, 2, 24, 0, 5) + "hello" + rows(bgr, false), true,
         expected(false)},
        {"unused map skipped",
         tgaHeader(2, 3, 2, 24, 0, 0, 1, 0, 2, 16) + "mmmm" + rows(bgr, false), true,
         expected(false)},
        {"colour-mapped", tgaHeader(1, 3, 2, 8, 0, 0, 1, 10, 4, 24) + map + indexes, true,
         expected(false)},
        {"colour-mapped run-length",
         tgaHeader(9, 3, 2, 8, 0, 0, 1, 10, 4, 24) + map + QByteArray("\x00\x0a\x82\x0b\x01\x0c\x0d", 7), true,
         expected(false)},
        {"grey", tgaHeader(3, 3, 2, 8) + greys, true, expected(false, true)},
    };
    for (const auto &c : cases) {
        // A new clear frame for each case, so a layout that writes too few pixels cannot pass on
        // what the case before it left behind.
        QImage frame = blankFrame();
        EXPECT_EQ(pexorin::decodeTga(c.file, frame, c.keepAlpha), TgaStatus::Ok) << c.name;
        EXPECT_EQ(frame, c.want) << c.name;
    }
}

TEST(TgaReader, BadFilesFailWithoutReadingPastTheEnd)
{
    // The good file is the base for two of the failures: it is refused for a frame of another
    // width or height, and it is cut by two bytes so that its last row is incomplete.
    const QByteArray good = tgaHeader(2, 3, 2, 24) + rows(bgr, false);
    // Holds the 12 bytes of a four-entry map, then five of the six indexes a 3 x 2 picture needs.
    // The case that uses it adds 0x0e as the sixth, which is 14 and one beyond the last entry, 13.
    // The file is therefore long enough, and the index alone makes it fail.
    const QByteArray mapped
        = tgaHeader(1, 3, 2, 8, 0, 0, 1, 10, 4, 24) + QByteArray(12, '\0') + "\x0a\x0a\x0a\x0a\x0a";
    // The wanted status matters as much as the failure. An 8-bit true colour file or a mapped one
    // without a map comes back as Unsupported and not as BadHeader, while 0x85 announces a run of
    // six whose colour never comes, so it is Truncated.
    const struct {
        const char *name;
        QByteArray file;
        QSize frameSize;
        TgaStatus want;
    } cases[] = {
        {"bad header", tgaHeader(7, 3, 2, 24) + rows(bgr, false), {3, 2}, TgaStatus::BadHeader},
        {"other width", good, {4, 2}, TgaStatus::WrongSize},
        {"other height", good, {3, 1}, TgaStatus::WrongSize},
        {"ends in the id",
         tgaHeader(2, 3, 2, 24, 0, 200) + rows(bgr, false),
         {3, 2},
         TgaStatus::Truncated},
        {"ends in the map",
         tgaHeader(1, 3, 2, 8, 0, 0, 1, 0, 256, 32) + "xyz",
         {3, 2},
         TgaStatus::Truncated},
        {"ends in a row", good.chopped(2), {3, 2}, TgaStatus::Truncated},
        {"ends before a run's value",
         tgaHeader(10, 3, 2, 24) + "\x85",
         {3, 2},
         TgaStatus::Truncated},
        {"ends in a raw packet",
         tgaHeader(10, 3, 2, 24) + "\x05" + bgr(A),
         {3, 2},
         TgaStatus::Truncated},
        {"index outside the map", mapped + "\x0e", {3, 2}, TgaStatus::Unsupported},
        {"8-bit true colour",
         tgaHeader(2, 3, 2, 8) + QByteArray(6, '\0'),
         {3, 2},
         TgaStatus::Unsupported},
        {"mapped without a map",
         tgaHeader(1, 3, 2, 8) + QByteArray(6, '\0'),
         {3, 2},
         TgaStatus::Unsupported},
    };
    for (const auto &c : cases) {
        QImage frame = blankFrame(c.frameSize.width(), c.frameSize.height());
        // Decoding from a detached copy of exactly the file's bytes: a read past the end is
        // caught by the address sanitizer builds.
        const QByteArray bytes(c.file.constData(), c.file.size());
        EXPECT_EQ(pexorin::decodeTga(bytes, frame, true), c.want) << c.name;
    }

    // Every shorter prefix of a valid run-length file fails; none reads beyond its bytes.
    const QByteArray rle = tgaHeader(10, 3, 2, 32, 8) + QByteArray(1, char(0x00)) + bgra(A)
        + char(0x82) + bgra(B) + char(0x01) + bgra(C) + bgra(D);
    // The whole file is 37 bytes, so lengths 0 to 36 are tried. They cut it in the header, right
    // before a packet byte and inside a pixel, and a cut between packets must fail too, since the
    // picture is not yet filled.
    for (qsizetype n = 0; n < rle.size(); ++n) {
        QImage frame = blankFrame();
        const QByteArray prefix(rle.constData(), n);
        EXPECT_NE(pexorin::decodeTga(prefix, frame, true), TgaStatus::Ok) << n;
    }
}

// The status reports the failure, yet the rows that did arrive stay in the frame and the others
// are left as they were. The caller's earlier content therefore remains visible in the missing
// part.
TEST(TgaReader, FileEndingEarlyKeepsTheRowsReadSoFar)
{
    const QRgb old = 0xff102030;
    QImage frame = blankFrame(3, 2, old);
    // Only the first stored row (the bottom one) is complete.
    const QByteArray file = tgaHeader(2, 3, 2, 24) + rows(bgr, false).left(9);
    // Nine bytes are one row of three 3-byte pixels. In a bottom-up file that row lands at y = 1,
    // and y = 0 must still hold the old colour.
    EXPECT_EQ(pexorin::decodeTga(file, frame, true), TgaStatus::Truncated);
    const QImage want = expected(false);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(frame.pixel(x, 1), want.pixel(x, 1)) << x;
        EXPECT_EQ(frame.pixel(x, 0), old) << x;
    }
}

// ---- sequences ----

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray tga32(const QImage &image)
{
    // TGA holds straight, not premultiplied, channels, so the pixels are taken from the plain ARGB
    // form. The 0x28 below writes them top row first with 8 alpha bits, which makes such a file
    // open as a 32-bit sequence.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray file = tgaHeader(2, argb.width(), argb.height(), 32, 0x28);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            file += bgra(argb.pixel(x, y));
    return file;
}

QImage solid(QRgb colour, int w = 8, int h = 6)
{
    // The format has an alpha channel even for an opaque colour, so files saved from it give
    // 32-bit sequences. A test that wants a 24-bit PNG converts to RGB32 first.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    // A marked corner, so an upside-down frame shows.
    image.setPixel(0, 0, 0xffffffff);
    return image;
}

// Frames and slot pictures are premultiplied, so an expected picture must be brought to that form
// before it is compared; the translucent colours would differ otherwise.
QImage premultiplied(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Entries 2 and 4 are translucent, the others opaque. Five different colours let a frame be traced
// to the file it came from.
const QRgb kColours[] = {0xffff0000, 0xff00ff00, 0x800000ff, 0xffffff00, 0x40ff00ff};

// The lines the player tells of files it passes over, while it lives.
class SkippedLines {
public:
    // The sink captures this object, and the previous one is kept to be put back. A test declares
    // this before the sequence or source it watches, so that the lines are still collected while
    // those run.
    SkippedLines()
        : m_previous(pexorin::setSkippedFileSink([this](const QString &line) {
            // The lock is needed because a source decodes away from the test's thread while the
            // test may be reading the lines.
            std::lock_guard guard(m_mutex);
            m_lines.append(line);
        }))
    {
    }
    ~SkippedLines() { pexorin::setSkippedFileSink(std::move(m_previous)); }
    // One line each, for a readable comparison.
    std::string lines()
    {
        std::lock_guard guard(m_mutex);
        return m_lines.join(u'\n').toStdString();
    }

private:
    // The mutex and the list come before the previous sink on purpose: members are built in this
    // order, and building the last one installs a sink that uses the first two.
    std::mutex m_mutex;
    QStringList m_lines;
    pexorin::SkippedFileSink m_previous;
};

class ImageSequenceTest : public ::testing::Test {
protected:
    void writePng(const QString &stored, const QImage &image)
    {
        root.writeFile(stored, encoded(image, "PNG"));
    }
    // Files a001.png ... in C:\Seq, one colour each.
    void writePngSequence(int count, const QString &name = "a%1.png")
    {
        // Numbers are padded to three digits, as in a001.png, so that name order equals number
        // order under the character-by-character sort. Colours repeat after the fifth file.
        for (int i = 0; i < count; ++i)
            writePng("C:\\Seq\\" + name.arg(i + 1, 3, 10, QChar('0')), solid(kColours[i % 5]));
    }

    testing_support::TestRoot root;
};

TEST_F(ImageSequenceTest, SortsNamesCharacterByCharacterWithoutCase)
{
    // Digits are compared as characters: s010, s10, s9 because 0 comes before 1 and 1 before 9,
    // and img1.png precedes img10.png because a dot sorts before 0. The order x1, x_1, xa also
    // fixes how case is folded: the underscore lies between capitals and small letters, so folding
    // to capitals would put xa before x_1.
    const struct {
        QStringList names;
        QStringList sorted;
    } cases[] = {
        {{"img1.png", "img10.png", "img2.png"}, {"img1.png", "img10.png", "img2.png"}},
        {{"a2.tga", "a10.tga", "a1.tga"}, {"a1.tga", "a10.tga", "a2.tga"}},
        {{"b003.png", "B001.png", "b002.PNG"}, {"B001.png", "b002.PNG", "b003.png"}},
        {{"x_1.png", "x1.png", "xa.png"}, {"x1.png", "x_1.png", "xa.png"}},
        {{"s10.png", "s9.png", "s010.png"}, {"s010.png", "s10.png", "s9.png"}},
    };
    for (const auto &c : cases) {
        // The folder is emptied for each case, since the pattern takes everything in it and files
        // of the last case would be listed too.
        QDir(root.native("C:\\Sort")).removeRecursively();
        for (const QString &n : c.names)
            root.writeFile("C:\\Sort\\" + n, "x");
        QStringList want;
        for (const QString &n : c.sorted)
            want << "C:\\Sort\\" + n;
        EXPECT_EQ(ImageSequence::listFiles("C:\\Sort\\*", 3000), want)
            << c.names.join(' ').toStdString();
    }
}

TEST_F(ImageSequenceTest, ListsTheMatchingFilesOfTheFolder)
{
    for (const char *n : {"a1.png", "a2.PNG", "a3.tga", "b1.png", "ab", "a.b.png"})
        root.writeFile(QString("C:\\Seq\\") + n, "x");
    QDir().mkpath(root.native("C:\\Seq\\a9.png")); // a folder is no frame

    // The limit is the highest index listed, not a count: 1 gives two files and 0 still gives one,
    // and they are the first in sorted order. Patterns match without regard to case and accept
    // forward slashes, but results carry backslashes and the names as stored. A pattern that ends
    // in a backslash has no name part and lists nothing.
    const struct {
        QString pattern;
        int32_t limit;
        QStringList want;
    } cases[] = {
        {"C:\\Seq\\a*.png", 3000, {"C:\\Seq\\a.b.png", "C:\\Seq\\a1.png", "C:\\Seq\\a2.PNG"}},
        {"C:/Seq/A?.PNG", 3000, {"C:\\Seq\\a1.png", "C:\\Seq\\a2.PNG"}},
        {"C:\\Seq\\a*", 1, {"C:\\Seq\\a.b.png", "C:\\Seq\\a1.png"}},
        {"C:\\Seq\\a*", 0, {"C:\\Seq\\a.b.png"}},
        {"C:\\Seq\\a*.*",
         3000,
         {"C:\\Seq\\a.b.png", "C:\\Seq\\a1.png", "C:\\Seq\\a2.PNG", "C:\\Seq\\a3.tga",
          "C:\\Seq\\ab"}},
        {"C:\\Seq\\*.tga", 3000, {"C:\\Seq\\a3.tga"}},
        {"C:\\Seq\\", 3000, {}},
        {"C:\\Nowhere\\*.png", 3000, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ImageSequence::listFiles(c.pattern, c.limit), c.want) << c.pattern.toStdString();

    // Without a folder part the names are kept as found, in the program's folder.
    root.writeFile("C:\\Kelvane\\p1.png", "x");
    EXPECT_EQ(ImageSequence::listFiles("p*.png", 3000), QStringList{"p1.png"});
}

TEST_F(ImageSequenceTest, NamesHoldingPatternCharactersAreMatchedLikeAnyOther)
{
    // Only "*" and "?" are wildcards, and a "*" is one wherever it stands, also where the name
    // holds a "*" of its own. Every other character, "[" included, stands for itself.
    const struct {
        // The less obvious rows: "x*y" against "x*y*y" needs the star to stretch past the first y,
        // "*.*" matches a name without a dot, and "a*" against "b*a" fails because a match must
        // start at the first character.
        const char *pattern;
        const char *name;
        bool match;
    } cases[] = {
        {"a*", "a*b", true},
        {"*.png", "*x.png", true},
        {"x*y", "x*y*y", true},
        {"A*.PNG", "a*1.png", true},
        {"a*b.png", "a*b.png", true},
        {"a*b.png", "axxb.png", true},
        {"?", "*", true},
        {"a?.png", "a?.png", true},
        {"a?.png", "ab.png", true},
        {"*.*", "*", true},
        {"a[1].png", "a[1].png", true},
        {"a[1].png", "a1.png", false},
        {"a[12].png", "a2.png", false},
        {"a*", "b*a", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ImageSequence::wildcardMatch(c.pattern, c.name), c.match)
            << c.pattern << " / " << c.name;

    // The folder part is a plain name whatever it holds.
    for (const char *n : {"f*1.png", "f?2.png", "f[3].png", "f4.png", "g*.png"})
        root.writeFile(QString("C:\\Odd[1]*?\\") + n, "x");
    // This folder would be found if "Odd[1]*?" were read as a pattern, with [1] as 1 and the rest
    // as x and y. Since f5.png is missing from the lists below, the folder part was taken
    // literally.
    root.writeFile("C:\\Odd1xy\\f5.png", "x");
    const QString folder = "C:\\Odd[1]*?\\";
    EXPECT_EQ(ImageSequence::listFiles(folder + "f*.png", 3000),
              (QStringList{folder + "f*1.png", folder + "f4.png", folder + "f?2.png",
                           folder + "f[3].png"}));
    EXPECT_EQ(ImageSequence::listFiles(folder + "f[3].png", 3000),
              QStringList{folder + "f[3].png"});
    // The other direction: a "?" in the folder part does not reach Odd1xy, although that folder
    // exists and its file fits the name part.
    EXPECT_EQ(ImageSequence::listFiles("C:\\Odd?xy\\f*.png", 3000), QStringList{});
    EXPECT_EQ(ImageSequence::listFiles(folder + "g*.png", 3000), QStringList{folder + "g*.png"});
}

TEST_F(ImageSequenceTest, FrameFormatComesFromTheFirstFile)
{
    root.writeFile("C:\\F\\rgb1.png",
                   encoded(solid(0xff336699).convertToFormat(QImage::Format_RGB32), "PNG"));
    root.writeFile("C:\\F\\jpg1.jpg", encoded(solid(0xff336699, 16, 8), "JPG"));
    writePng("C:\\F\\alpha1.png", solid(0x80336699, 10, 4));
    root.writeFile("C:\\F\\t32.tga", tga32(solid(0x80336699, 5, 3)));
    root.writeFile("C:\\F\\t24.TGA", tgaHeader(2, 7, 2, 24) + QByteArray(42, '\0'));
    root.writeFile("C:\\F\\bad1.tga", "not a picture at all");
    root.writeFile("C:\\F\\bad2.png", "not a picture at all");
    // A header without pixels that announces 65535 x 65535 at 32 bits, about 17 GB. The sequence
    // must fail on it like on any other unusable first file.
    root.writeFile("C:\\F\\huge.tga", tgaHeader(2, 65535, 65535, 32));

    const struct {
        QString pattern;
        int32_t rate;
        uint32_t status;
        QSize size;
        int bits;
    } cases[] = {
        {"C:\\F\\rgb*.png", 25, ImageSequence::kOk, {8, 6}, 24},
        {"C:\\F\\jpg*.jpg", 25, ImageSequence::kOk, {16, 8}, 24},
        {"C:\\F\\alpha*.png", 25, ImageSequence::kOk, {10, 4}, 32},
        {"C:\\F\\t32.tga", 25, ImageSequence::kOk, {5, 3}, 32},
        {"C:\\F\\t24.tga", 25, ImageSequence::kOk, {7, 2}, 24},
        {"C:\\F\\none*.png", 25, ImageSequence::kFileNotFound, {0, 0}, 24},
        {"C:\\F\\bad1.tga", 25, ImageSequence::kFail, {0, 0}, 24},
        {"C:\\F\\bad2.png", 25, ImageSequence::kFail, {0, 0}, 24},
        {"C:\\F\\huge.tga", 25, ImageSequence::kFail, {0, 0}, 24},
        {"C:\\F\\rgb*.png", 0, ImageSequence::kInvalidArg, {0, 0}, 24},
    };
    for (const auto &c : cases) {
        const ImageSequence seq(c.pattern, c.rate, 3000);
        EXPECT_EQ(seq.status(), c.status) << c.pattern.toStdString();
        // A failed sequence is checked for its status alone; the size and depth given in the
        // failing rows are only placeholders.
        if (c.status != ImageSequence::kOk)
            continue;
        EXPECT_EQ(QSize(seq.width(), seq.height()), c.size) << c.pattern.toStdString();
        EXPECT_EQ(seq.bits(), c.bits) << c.pattern.toStdString();
    }
    // Durations count in units of 100 nanoseconds, so 25 frames a second make 10,000,000 / 25 =
    // 400,000. At 29 the quotient is 344,827.58 and is cut down, not rounded.
    EXPECT_EQ(ImageSequence("C:\\F\\rgb*.png", 25, 3000).frameDuration(), 400000);
    EXPECT_EQ(ImageSequence("C:\\F\\rgb*.png", 29, 3000).frameDuration(), 344827);
}

TEST_F(ImageSequenceTest, PlaysOncePassThenEnds)
{
    writePngSequence(3);
    ImageSequence seq("C:\\Seq\\a*.png", 30, 3000);
    ASSERT_TRUE(seq.isValid());
    ASSERT_EQ(seq.bits(), 32);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(seq.fillNext(true), ImageSequence::Fill::Frame);
        EXPECT_EQ(seq.delivered(), i + 1);
        EXPECT_EQ(seq.frame(), premultiplied(solid(kColours[i]))) << i;
        // 10,000,000 / 30 per frame, each time truncated.
        EXPECT_EQ(seq.sampleStart(), int64_t(i * (10000000.0L / 30)));
        // Times come from the frame number and are not added up, so the cut-off fractions do not
        // pile up. The second frame runs from 333333 to 666666, and its start equals the stop of
        // the first, leaving no gap.
        EXPECT_EQ(seq.sampleStop(), int64_t((i + 1) * (10000000.0L / 30)));
    }
    // The end is lasting: asking again gives End again and does not raise the delivered count.
    EXPECT_EQ(seq.fillNext(true), ImageSequence::Fill::End);
    EXPECT_EQ(seq.fillNext(true), ImageSequence::Fill::End);
    EXPECT_EQ(seq.delivered(), 3);
}

TEST_F(ImageSequenceTest, LoopsWithRisingTimesAndDecodesEachFileOnce)
{
    writePngSequence(3);
    // With a budget of 0 nothing is kept between passes. That is the counter-check that the
    // changed file would be noticed if it were read again.
    for (const bool cached : {true, false}) {
        // The round before left this file in another colour, so it is set back first.
        writePng("C:\\Seq\\a002.png", solid(kColours[1]));
        ImageSequence seq("C:\\Seq\\a*.png", 25, 3000,
                          cached ? ImageSequence::kDefaultCacheBudget : 0);
        std::vector<int> indexes;
        int64_t lastStart = -1;
        for (int i = 0; i < 7; ++i) {
            ASSERT_EQ(seq.fillNext(false), ImageSequence::Fill::Frame);
            indexes.push_back(seq.lastIndex());
            EXPECT_GT(seq.sampleStart(), lastStart);
            lastStart = seq.sampleStart();
            if (i == 2) // after the first pass the file changes on disk
                writePng("C:\\Seq\\a002.png", solid(kColours[3]));
            // The fifth frame is file 2 in the second pass. With the cache it still has the colour
            // from before the change, and without it the new one.
            if (i == 4) {
                EXPECT_EQ(seq.frame(), premultiplied(solid(kColours[cached ? 1 : 3]))) << cached;
            }
        }
        EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
        // Seven frames over three files wrap twice, yet the seventh starts at 6 x 400,000 =
        // 2,400,000: times follow the delivered count, not the position in the list.
        EXPECT_EQ(seq.sampleStart(), 6 * 400000);
    }
}

// A pass restarted on the same files (a new sequence each time) takes the pictures decoded
// before; a file written anew in between is decoded anew.
TEST_F(ImageSequenceTest, RestartedSequenceReusesDecodedPicturesUntilAFileChanges)
{
    writePngSequence(3);
    root.writeFile("C:\\Seq\\b001.tga", tga32(solid(kColours[2])));
    const auto firstPass = [](const QString &pattern, int frames) {
        ImageSequence seq(pattern, 25, 3000);
        // The pictures share the sequence's pixel memory instead of copying it, which is what
        // makes comparing addresses below meaningful.
        std::vector<QImage> pictures;
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(seq.fillNext(true), ImageSequence::Fill::Frame);
            pictures.push_back(seq.frame());
        }
        return pictures;
    };
    for (const QString pattern : { "C:\\Seq\\a*.png", "C:\\Seq\\b*.tga" }) {
        const int frames = pattern.endsWith("png") ? 3 : 1;
        // The first set stays alive while the second is made, so equal addresses mean the same
        // picture and cannot be freed memory that was handed out again.
        const std::vector<QImage> before = firstPass(pattern, frames);
        const std::vector<QImage> again = firstPass(pattern, frames);
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(again[size_t(i)], before[size_t(i)]) << pattern.toStdString() << i;
            EXPECT_EQ(again[size_t(i)].constBits(), before[size_t(i)].constBits())
                << "decoded again: " << pattern.toStdString() << i;
        }
    }
    writePng("C:\\Seq\\a002.png", solid(kColours[3]));
    EXPECT_EQ(firstPass("C:\\Seq\\a*.png", 3)[1], premultiplied(solid(kColours[3])));
}

// Pictures of 800 x 600, three of them more than a sequence keeps whole: each pass decodes
// them again, a few frames ahead of the one shown, and only the first picture stays known
// for a run started again.
TEST_F(ImageSequenceTest, LargeSequenceIsDecodedAsItPlays)
{
    const auto big = [](int colour) { return solid(kColours[colour], 800, 600); };
    for (int i = 0; i < 3; ++i)
        writePng(QString("C:\\Big\\p%1.png").arg(i + 1), big(i));
    // Three pictures of 1.9 MB over a budget of 4 MB.
    constexpr size_t budget = size_t(4) << 20;
    // Each picture takes 800 x 600 x 4 = 1,920,000 bytes. Two fit into the 4,194,304 of the budget
    // and three, at 5,760,000, do not, which is what switches the sequence to decoding as it
    // plays.
    ImageSequence seq("C:\\Big\\p*.png", 25, 3000, budget);
    ASSERT_TRUE(seq.isValid());
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(seq.fillNext(false), ImageSequence::Fill::Frame);
    // Changed after its first showing, so the second pass tells a picture kept from one decoded
    // again.
    writePng("C:\\Big\\p2.png", big(3));
    const auto next = [&seq] {
        EXPECT_EQ(seq.fillNext(false), ImageSequence::Fill::Frame);
        return seq.frame();
    };
    EXPECT_EQ(next(), premultiplied(big(0)));
    EXPECT_EQ(next(), premultiplied(big(3))) << "the second pass shows a picture kept";
    seq.decodeAhead(false); // p3 and p1, before p3 changes
    writePng("C:\\Big\\p3.png", big(4));
    // The old p3, because it was decoded ahead before the file changed. The new one appears only
    // when the third pass comes round to it, three frames later.
    EXPECT_EQ(next(), premultiplied(big(2)));
    EXPECT_EQ(next(), premultiplied(big(0)));
    EXPECT_EQ(next(), premultiplied(big(3)));
    EXPECT_EQ(next(), premultiplied(big(4)));

    ImageSequence again("C:\\Big\\p*.png", 25, 3000, budget);
    // Known without filling a frame, since the sequence before has decoded this file and it was
    // not changed since.
    EXPECT_EQ(again.knownFirstFrame(), premultiplied(big(0)));
    // A pass played once decodes nothing beyond its last picture.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(again.fillNext(true), ImageSequence::Fill::Frame);
        again.decodeAhead(true);
    }
    EXPECT_EQ(again.frame(), premultiplied(big(4)));
    EXPECT_EQ(again.fillNext(true), ImageSequence::Fill::End);
}

TEST_F(ImageSequenceTest, UnreadableFrameShowsThePreviousPicture)
{
    root.writeFile("C:\\T\\f1.tga", tga32(solid(kColours[0])));
    root.writeFile("C:\\T\\f2.tga", tga32(solid(kColours[1], 9, 6))); // another width
    root.writeFile("C:\\T\\f3.tga", "broken");
    root.writeFile("C:\\T\\f4.tga", tga32(solid(kColours[2])));
    writePng("C:\\T\\f5.tga.png", solid(kColours[3])); // PNG among TGA files
    writePng("C:\\T\\f6.png", solid(kColours[4], 8, 5)); // another height
    SkippedLines skipped;
    ImageSequence seq("C:\\T\\f*", 25, 3000);
    ASSERT_TRUE(seq.isValid());
    // For each file, the index of the colour shown: the wrong-sized f2 and the broken f3 repeat
    // f1, and f6 repeats f5. What is repeated is the last picture that could be shown, so two bad
    // files in a row both fall back to the same one.
    const int want[] = {0, 0, 0, 2, 3, 3};
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(seq.fillNext(true), ImageSequence::Fill::Frame);
        EXPECT_EQ(seq.frame(), premultiplied(solid(kColours[want[i]]))) << i;
    }
    // The second pass shows what the first one kept.
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(seq.fillNext(false), ImageSequence::Fill::Frame);
        EXPECT_EQ(seq.frame(), premultiplied(solid(kColours[want[i]]))) << i;
    }
    // Twelve frames were filled from the six files, but each of the three bad ones is told once. A
    // wrong size is told with both sizes, damage without.
    const QString before = QStringLiteral(": its frame shows the picture before it");
    EXPECT_EQ(skipped.lines(), QStringList({"C:\\T\\f2.tga is 9 x 6, not the sequence's 8 x 6" + before,
                                            "C:\\T\\f3.tga is damaged or no picture" + before,
                                            "C:\\T\\f6.png is 8 x 5, not the sequence's 8 x 6" + before})
                                   .join(u'\n')
                                   .toStdString());
}

// ---- the source on its own thread ----

struct Message {
    int message;
    // For a frame report this is the layer and the next field the frame's number, counted from 1.
    // For the end of a layer the second value is 0.
    int64_t wParam;
    int64_t lParam;
    bool operator==(const Message &) const = default;
};

// Collects the posted messages and, at each frame report, the slot's picture.
class Recorder {
public:
    explicit Recorder(pexorin::Compositor &compositor, int slot)
        : m_comp(compositor)
        , m_slot(slot)
    {
    }

    pexorin::PostMessageFn poster()
    {
        // The function holds a pointer to this recorder and is called from the source's side, so
        // the recorder has to outlive the source. Tests get this by declaring it first.
        return [this](int message, int64_t w, int64_t l) {
            QImage picture;
            if (message == pexorin::messages::FrameComplete) {
                // The source draws into the same slot for the next frame, so the picture is copied
                // deeply and under the frame lock. A shared or unlocked copy could show a later or
                // half-drawn frame.
                std::lock_guard frame(m_comp.frameLock());
                picture = m_comp.bitmapSlot(m_slot).picture.copy();
            }
            // Before the report is seen, so a test waiting for it finds the hook's effect.
            if (onFrame && message == pexorin::messages::FrameComplete)
                onFrame(l);
            {
                // Message and picture go in together under one lock, so the same index in both
                // lists belongs to one report. Messages other than frame reports get a null
                // picture to keep the lists in step.
                std::lock_guard guard(m_mutex);
                m_messages.push_back({message, w, l});
                m_pictures.push_back(picture);
            }
            m_changed.notify_all();
        };
    }

    // Waits (bounded, so a fault fails instead of hanging) until the count reaches n.
    bool waitFor(size_t n)
    {
        std::unique_lock lock(m_mutex);
        // The count is tested as well as waited for, so messages that came before the call are not
        // missed. It accepts more than n, and exact counts are left to the comparisons that
        // follow.
        return m_changed.wait_for(lock, std::chrono::seconds(20),
                                  [&] { return m_messages.size() >= n; });
    }
    std::vector<Message> messages()
    {
        std::lock_guard guard(m_mutex);
        return m_messages;
    }
    std::vector<QImage> pictures()
    {
        std::lock_guard guard(m_mutex);
        return m_pictures;
    }

    // Set this before run(): it is read without a lock when messages are posted. It is called with
    // neither the frame lock nor the recorder's mutex held, so a hook may stop or pause the
    // source.
    std::function<void(int64_t)> onFrame;

private:
    pexorin::Compositor &m_comp;
    int m_slot;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Message> m_messages;
    std::vector<QImage> m_pictures;
};

std::vector<Message> frameReports(int layer, int from, int to)
{
    std::vector<Message> out;
    for (int n = from; n <= to; ++n)
        out.push_back({pexorin::messages::FrameComplete, layer, n});
    return out;
}

TEST_F(ImageSequenceTest, SourceReportsEachFrameThenOneLayerComplete)
{
    writePngSequence(4);
    root.writeFile("C:\\Seq\\a005.tga", tga32(solid(kColours[4])));
    pexorin::Compositor comp;
    Recorder rec(comp, 7);
    // The layer is 57 but its picture goes to slot 7. The messages carry the layer number, so the
    // two must not be mixed up.
    ImageSequenceSource source(comp, 57, "C:\\Seq\\a*", 200, 3000, false, rec.poster());
    ASSERT_EQ(source.status(), ImageSequence::kOk);
    EXPECT_EQ(source.slot(), 7);
    ASSERT_TRUE(source.installSlot(200));
    {
        std::lock_guard frame(comp.frameLock());
        const auto &slot = comp.bitmapSlot(7);
        EXPECT_EQ(slot.picture.size(), QSize(8, 6));
        EXPECT_EQ(QSize(slot.DrawnWidth, slot.DrawnHeight), QSize(8, 6));
        EXPECT_EQ(slot.TransparentColor, -2);
        EXPECT_EQ(slot.Alpha, 200);
    }

    source.run();
    // Five frame reports and one layer report make six.
    ASSERT_TRUE(rec.waitFor(6));
    auto want = frameReports(57, 1, 5);
    want.push_back({pexorin::messages::LayerComplete, 57, 0});
    EXPECT_EQ(rec.messages(), want);
    EXPECT_EQ(source.state(), ImageSequenceSource::State::Ended);
    const auto pictures = rec.pictures();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pictures[size_t(i)], premultiplied(solid(kColours[i]))) << i;

    // Run again, it ends again at once: the count does not start over.
    source.stop();
    source.run();
    ASSERT_TRUE(rec.waitFor(7));
    want.push_back({pexorin::messages::LayerComplete, 57, 0});
    EXPECT_EQ(rec.messages(), want);
    EXPECT_EQ(source.delivered(), 5);
}

// A sequence decoded as it plays shows every picture on its own frame; a damaged file shows
// the picture before it and the sequence goes on.
TEST_F(ImageSequenceTest, SourceOfALargeSequenceShowsEachPictureOnItsFrame)
{
    const auto big = [](int colour) { return solid(kColours[colour], 800, 600); };
    writePng("C:\\Big\\q1.png", big(0));
    root.writeFile("C:\\Big\\q2.tga", tga32(big(1)));
    root.writeFile("C:\\Big\\q3.png", "damaged");
    writePng("C:\\Big\\q4.png", big(3));
    writePng("C:\\Big\\q5.png", big(4));
    pexorin::Compositor comp;
    Recorder rec(comp, 9);
    ImageSequenceSource source(comp, 9, "C:\\Big\\q*", 50, 3000, false, rec.poster());
    ASSERT_TRUE(source.installSlot(255));
    source.run();
    ASSERT_TRUE(rec.waitFor(6));
    auto want = frameReports(9, 1, 5);
    want.push_back({pexorin::messages::LayerComplete, 9, 0});
    EXPECT_EQ(rec.messages(), want);
    // The damaged third file repeats picture 1 but still counts as a frame: it has its own report,
    // and the numbers run on to 5.
    const int shown[] = {0, 1, 1, 3, 4};
    const auto pictures = rec.pictures();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pictures[size_t(i)], premultiplied(big(shown[i]))) << i;
}

// A sequence decoded anew on every pass, looping and started again, tells a damaged file once,
// and again only once the file is written anew.
TEST_F(ImageSequenceTest, ADamagedFileOfALoopingSequenceIsToldOnceForEachVersion)
{
    const auto big = [](int colour) { return solid(kColours[colour], 800, 600); };
    writePng("C:\\Big\\r1.png", big(0));
    root.writeFile("C:\\Big\\r2.png", "damaged");
    writePng("C:\\Big\\r3.png", big(2));
    SkippedLines skipped;
    const std::string line = "C:\\Big\\r2.png is damaged or no picture: its frame shows the "
                             "picture before it";
    const auto play = [&] {
        pexorin::Compositor comp;
        ImageSequenceSource source(comp, 9, "C:\\Big\\r*", 1000, 3000, true, {}, 1);
        ASSERT_TRUE(source.installSlot(255));
        source.run();
        // Ten frames over three files are three full passes and one more, so the damaged file
        // comes up at least three times in each play. The loop gives up after about 20 seconds and
        // lets the check below fail instead of hanging.
        for (int i = 0; i < 20000 && source.delivered() < 10; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        source.stop();
        EXPECT_GE(source.delivered(), 10);
    };
    // Two separate sources, so being told once must hold across sources and not just across the
    // passes of one.
    play();
    play();
    EXPECT_EQ(skipped.lines(), line);
    root.writeFile("C:\\Big\\r2.png", "damaged again");
    play();
    EXPECT_EQ(skipped.lines(), line + "\n" + line);
}

TEST_F(ImageSequenceTest, SourceStoppedOrPausedGoesOnWithTheNextFrame)
{
    writePngSequence(5);
    for (const bool pausing : {false, true}) {
        pexorin::Compositor comp;
        Recorder rec(comp, 3);
        ImageSequenceSource source(comp, 3, "C:\\Seq\\a*.png", 500, 3000, false, rec.poster());
        ASSERT_TRUE(source.installSlot(255));
        // The hook runs inside the report of frame 2, before the recorder counts that message.
        // When waitFor(2) returns, the stop or pause has therefore already been asked for, and the
        // state can be checked at once.
        rec.onFrame = [&](int64_t n) {
            if (n == 2)
                pausing ? source.pause() : source.stop();
        };
        source.run();
        ASSERT_TRUE(rec.waitFor(2));
        EXPECT_EQ(source.state(),
                  pausing ? ImageSequenceSource::State::Paused
                          : ImageSequenceSource::State::Stopped);
        EXPECT_EQ(source.rewind(), ImageSequenceSource::kNotImpl);
        source.run();
        ASSERT_TRUE(rec.waitFor(6));
        // One unbroken row from 1 to 5 shows that no frame was lost or shown twice around the
        // break. Going on with frame 3 is confirmed by its picture below.
        auto want = frameReports(3, 1, 5);
        want.push_back({pexorin::messages::LayerComplete, 3, 0});
        EXPECT_EQ(rec.messages(), want) << pausing;
        EXPECT_EQ(rec.pictures()[2], premultiplied(solid(kColours[2]))) << pausing;
    }
}

TEST_F(ImageSequenceTest, LoopingSourceRepeatsWithoutReports)
{
    writePngSequence(3);
    pexorin::Compositor comp;
    Recorder rec(comp, 4);
    ImageSequenceSource source(comp, 4, "C:\\Seq\\a*.png", 1000, 3000, true, rec.poster());
    ASSERT_TRUE(source.installSlot(255));
    source.run();
    // Bounded wait for more than two passes.
    for (int i = 0; i < 20000 && source.delivered() < 8; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    source.stop();
    // Three files make a pass, so eight frames mean the loop wrapped at least twice. A looping
    // source posts neither frame reports nor the layer report.
    EXPECT_GE(source.delivered(), 8);
    EXPECT_TRUE(rec.messages().empty());
    EXPECT_EQ(source.state(), ImageSequenceSource::State::Stopped);
}

TEST_F(ImageSequenceTest, SourceNeverWritesAPictureItDidNotInstall)
{
    writePngSequence(2);
    pexorin::Compositor comp;
    Recorder rec(comp, 5);
    ImageSequenceSource source(comp, 5, "C:\\Seq\\a*.png", 500, 3000, false, rec.poster());
    ASSERT_TRUE(source.installSlot(255));
    // Another picture takes over the slot after the source installed its own. From here on the
    // source must leave the slot's pixels alone, but it still counts and reports its frames.
    comp.SetBitmapOverlay(5, solid(0xff123456), 0, 0, -2, 255, 0, 0);
    QImage still;
    {
        std::lock_guard frame(comp.frameLock());
        still = comp.bitmapSlot(5).picture.copy();
    }
    source.run();
    ASSERT_TRUE(rec.waitFor(3));
    // Two frame reports and the layer report arrive as usual, and at both frames the slot still
    // shows the foreign picture.
    EXPECT_EQ(rec.pictures()[0], still);
    EXPECT_EQ(rec.pictures()[1], still);
}

// A sequence started again on files decoded before shows its first picture as soon as it is
// installed, so the layer is never empty between two runs; files not decoded yet start clear.
TEST_F(ImageSequenceTest, SourceOnKnownFilesStartsOnItsFirstPicture)
{
    writePngSequence(2);
    // Installs a source without running it, so the result is what the slot shows before any frame
    // is due.
    const auto installed = [](const QString &pattern) {
        pexorin::Compositor comp;
        ImageSequenceSource source(comp, 6, pattern, 25, 3000, true, {});
        EXPECT_TRUE(source.installSlot(255));
        std::lock_guard frame(comp.frameLock());
        return comp.bitmapSlot(6).picture.copy();
    };
    // The corner of each file is opaque white, so 0 there means a clear picture and not one from
    // the file.
    EXPECT_EQ(installed("C:\\Seq\\a*.png").pixel(0, 0), 0u); // transparent
    {
        // Decoding a single frame through a separate sequence is enough to make the first picture
        // known to a source built later.
        ImageSequence seq("C:\\Seq\\a*.png", 25, 3000);
        ASSERT_EQ(seq.fillNext(false), ImageSequence::Fill::Frame);
    }
    EXPECT_EQ(installed("C:\\Seq\\a*.png"), premultiplied(solid(kColours[0])));
    // A rewritten file no longer counts as known, so the slot starts clear again instead of
    // showing the outdated picture.
    writePng("C:\\Seq\\a001.png", solid(kColours[3]));
    EXPECT_EQ(installed("C:\\Seq\\a*.png").pixel(0, 0), 0u); // transparent
}

// One pass of a source played once: the picture installed before it, then each report with the
// slot's picture at it.
struct Pass {
    QImage installed;
    std::vector<Message> messages;
    std::vector<QImage> pictures;
};

Pass playPass(pexorin::Compositor &comp, int slot, ImageSequenceSource &source, Recorder &rec,
              size_t reports)
{
    Pass pass;
    // The recorder keeps collecting over several passes. Noting its length first lets this one
    // wait for, and cut out, only its own reports.
    const size_t before = rec.messages().size();
    EXPECT_TRUE(source.installSlot(255));
    {
        std::lock_guard frame(comp.frameLock());
        pass.installed = comp.bitmapSlot(slot).picture.copy();
    }
    source.run();
    EXPECT_TRUE(rec.waitFor(before + reports));
    const auto messages = rec.messages();
    const auto pictures = rec.pictures();
    pass.messages.assign(messages.begin() + ptrdiff_t(before), messages.end());
    pass.pictures.assign(pictures.begin() + ptrdiff_t(before), pictures.end());
    return pass;
}

// A pass started again on the source that played the last shows and reports what a new source
// of the same files does, also where a file was written anew in between; where the files listed
// or the first file changed, it refuses and a new source is needed.
TEST_F(ImageSequenceTest, APassStartedAgainShowsWhatANewSourceShows)
{
    struct Case {
        const char *name;
        bool settled; // the folder last changed long before it was listed
        std::function<void(const QString &folder)> change;
        bool startsAgain;
    };
    // A later file may change and the pass still starts again, showing the new picture. A longer
    // list or a changed first file makes startPass() refuse.
    const std::vector<Case> cases = {
        { "nothing changed", true, [](const QString &) {}, true },
        { "nothing changed in a folder just written", false, [](const QString &) {}, true },
        { "a later file written anew", true,
          [this](const QString &f) { writePng(f + "\\f3.png", solid(kColours[4])); }, true },
        { "a file added", true,
          [this](const QString &f) { writePng(f + "\\f5.png", solid(kColours[4])); }, false },
        { "the first file written anew", true,
          [this](const QString &f) { root.writeFile(f + "\\f1.tga", tga32(solid(kColours[4]))); },
          false },
    };
    SkippedLines skipped;
    int n = 0;
    for (const Case &c : cases) {
        // A folder for each case keeps changes apart. The first picture in it has 82 of its 210
        // bytes, the header and two of its six rows.
        const QString folder = QString("C:\\Again%1").arg(++n);
        // A first picture that ends early shows its rows over a clear frame, not over the
        // picture the pass before ended on.
        root.writeFile(folder + "\\f1.tga", tga32(solid(kColours[0])).left(18 + 8 * 4 * 2));
        writePng(folder + "\\f2.png", solid(kColours[1]));
        writePng(folder + "\\f3.png", solid(kColours[2]));
        root.writeFile(folder + "\\f4.tga", tga32(solid(kColours[3])));
        if (c.settled) {
            // This comes after the files are written, because adding files to a folder renews its
            // time. The case for a folder just written leaves the recent time in place.
            const timespec long_ago[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(root.native(folder)).constData(),
                                  long_ago, 0),
                      0);
        }
        const QString pattern = folder + "\\f*";
        pexorin::Compositor comp;
        Recorder rec(comp, 8);
        ImageSequenceSource source(comp, 8, pattern, 500, 3000, false, rec.poster());
        ASSERT_TRUE(source.madeFor(pattern, 500, false)) << c.name;
        EXPECT_FALSE(source.madeFor(pattern, 250, false)) << c.name;
        EXPECT_FALSE(source.madeFor(pattern, 500, true)) << c.name;
        EXPECT_FALSE(source.startPass()) << c.name << ": not ended yet";
        // Four frames and the layer report make five, after which the source has ended; before
        // that startPass() refuses.
        playPass(comp, 8, source, rec, 5);
        ASSERT_EQ(source.state(), ImageSequenceSource::State::Ended) << c.name;
        c.change(folder);
        ASSERT_EQ(source.startPass(), c.startsAgain) << c.name;
        if (!c.startsAgain) {
            // A refusal leaves the source as it was, still ended.
            EXPECT_EQ(source.state(), ImageSequenceSource::State::Ended) << c.name;
            continue;
        }
        // The slot is installed anew for this pass, so the picture shown before the first frame is
        // part of the comparison, not only the frames.
        const Pass again = playPass(comp, 8, source, rec, 5);

        // The new source gets its own compositor and recorder, so nothing the first one drew or
        // reported can slip into the result. Equal messages also mean that the restarted pass
        // counts from 1 again.
        pexorin::Compositor freshComp;
        Recorder freshRec(freshComp, 8);
        ImageSequenceSource fresh(freshComp, 8, pattern, 500, 3000, false, freshRec.poster());
        const Pass first = playPass(freshComp, 8, fresh, freshRec, 5);
        EXPECT_EQ(again.messages, first.messages) << c.name;
        EXPECT_EQ(again.installed, first.installed) << c.name;
        ASSERT_EQ(again.pictures.size(), first.pictures.size()) << c.name;
        for (size_t i = 0; i < first.pictures.size(); ++i)
            EXPECT_EQ(again.pictures[i], first.pictures[i]) << c.name << " frame " << i;
    }
}

TEST_F(ImageSequenceTest, SourceWithoutFilesDoesNothing)
{
    pexorin::Compositor comp;
    Recorder rec(comp, 1);
    ImageSequenceSource source(comp, 1, "C:\\Seq\\none*.png", 25, 3000, false, rec.poster());
    EXPECT_EQ(source.status(), ImageSequence::kFileNotFound);
    // Without files there is no picture to install, and run() and stop() must still be harmless
    // calls that post nothing and leave the slot empty.
    EXPECT_FALSE(source.installSlot(255));
    source.run();
    source.stop();
    EXPECT_TRUE(rec.messages().empty());
    std::lock_guard frame(comp.frameLock());
    EXPECT_TRUE(comp.bitmapSlot(1).picture.isNull());
}

} // namespace
