/*
 * Checks that movies from SwfWriter read back through readSwfHeader() with the stage and rate they
 * were given, plain and compressed, and that swf::tag() picks its header form by body size.
 * fileLength() and inflated() decode the raw bytes with no help from the platform code, so an
 * error shared by writer and reader can still show.
 */
#include "platform/swf_header.h"
#include "platform/swf_writer.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace platform;

namespace {

// Reads bytes 4 to 7 low byte first: 10 27 00 00 in hex gives 0x2710, or 10000. The uint8_t cast
// keeps a byte of 0x80 or more from being sign-extended over the higher bits.
uint32_t fileLength(const QByteArray &bytes)
{
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= uint32_t(uint8_t(bytes[4 + i])) << (8 * i);
    return n;
}

QByteArray inflated(const QByteArray &cws)
{
    // The first eight bytes stay uncompressed, so the body unpacks to the length field less 8.
    // uncompress() reports an error if this buffer is too small.
    QByteArray out(qsizetype(fileLength(cws)) - 8, '\0');
    uLongf size = uLongf(out.size());
    const QByteArray packed = cws.mid(8);
    const int rc = uncompress(reinterpret_cast<Bytef *>(out.data()), &size,
        reinterpret_cast<const Bytef *>(packed.constData()), uLong(packed.size()));
    EXPECT_EQ(rc, Z_OK);
    out.truncate(qsizetype(size));
    return out;
}

} // namespace

TEST(SwfWriter, HeaderReadsBackPlainAndCompressed)
{
    struct Case {
        QSize stage;
        double rate;
        int frames; // frames shown
        int expectedFrames;
    };
    const Case cases[] = {
        { { 720, 110 }, 25, 1, 1 },
        { { 1, 1 }, 12.5, 3, 3 },
        { { 4000, 3000 }, 30, 0, 1 }, // a movie always has a frame
        { { 0, 0 }, 0.5, 2, 2 },
    };
    for (const Case &c : cases) {
        SwfWriter writer(c.stage, c.rate);
        writer.setBackground(Qt::darkBlue);
        for (int i = 0; i < c.frames; ++i)
            writer.showFrame();
        for (bool compressed : { false, true }) {
            SCOPED_TRACE(testing::Message()
                << c.stage.width() << "x" << c.stage.height() << " compressed " << compressed);
            const QByteArray bytes = writer.bytes(compressed);
            const SwfHeader h = readSwfHeader(bytes);
            ASSERT_TRUE(h.readable) << h.problem.toStdString();
            EXPECT_EQ(h.compressed, compressed);
            EXPECT_EQ(h.version, 8);
            EXPECT_EQ(h.width, c.stage.width());
            EXPECT_EQ(h.height, c.stage.height());
            EXPECT_DOUBLE_EQ(h.frameRate, c.rate);
            EXPECT_EQ(h.frameCount, c.expectedFrames);
            // The length field is the uncompressed file's, and the compressed body is the plain
            // one.
            const QByteArray plain = writer.bytes(false);
            EXPECT_EQ(fileLength(bytes), uint32_t(plain.size()));
            if (compressed) {
                EXPECT_EQ(inflated(bytes), plain.mid(8));
            }
        }
    }
}

TEST(SwfWriter, TagsUseTheShortFormBelow63BytesAndTheLongFormFrom63)
{
    for (int size : { 0, 62, 63, 300 }) {
        const QByteArray t = swf::tag(37, QByteArray(size, 'x'));
        // Tag 37 with 62 bytes packs to 37 * 64 + 62 = 2430, stored low byte first as 7E 09.
        const int head = uint8_t(t[0]) | (uint8_t(t[1]) << 8);
        EXPECT_EQ(head >> 6, 37);
        if (size < 63) {
            EXPECT_EQ(head & 0x3f, size);
            EXPECT_EQ(t.size(), 2 + size);
        } else {
            // A size field of 63 marks that the real size follows in four more bytes, so a body of
            // exactly 63 bytes cannot use the short form.
            EXPECT_EQ(head & 0x3f, 0x3f);
            EXPECT_EQ(uint8_t(t[2]) | (uint8_t(t[3]) << 8), size);
            EXPECT_EQ(t.size(), 6 + size);
        }
    }
}
