#include "platform/swf_header.h"

#include "platform/swf_bits.h"

#include <QFile>

#include <zlib.h>

#include <cstdint>

namespace platform {

namespace {

// After the 8-byte file header: a RECT of at most 5 + 4 x 31 bits (17 bytes), the rate and the
// count (4 bytes).
constexpr int kBodyNeeded = 21;
// A CWS file's first compressed bytes that are inflated; plenty for 21 bytes of output.
constexpr qint64 kFilePrefix = 64 * 1024;

SwfHeader unreadable(const QString &problem)
{
    SwfHeader h;
    h.problem = problem;
    return h;
}

// The first bytes of a zlib stream, as many as fit in out (fewer when the stream ends first).
QByteArray inflatePrefix(QByteArrayView compressed, int wanted, bool &ok)
{
    QByteArray out(wanted, '\0');
    z_stream z {};
    ok = inflateInit(&z) == Z_OK;
    if (!ok)
        return {};
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    z.avail_in = uInt(std::min<qsizetype>(compressed.size(), kFilePrefix));
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_SYNC_FLUSH);
    const uLong produced = z.total_out;
    inflateEnd(&z);
    ok = rc == Z_OK || rc == Z_STREAM_END || rc == Z_BUF_ERROR;
    out.truncate(qsizetype(produced));
    return out;
}

} // namespace

SwfHeader readSwfHeader(QByteArrayView bytes)
{
    if (bytes.size() < 8)
        return unreadable(QStringLiteral("shorter than an SWF header"));
    const QByteArrayView signature = bytes.first(3);
    SwfHeader h;
    if (signature == "CWS")
        h.compressed = true;
    else if (signature == "ZWS")
        return unreadable(QStringLiteral("LZMA-compressed movie"));
    else if (signature != "FWS")
        return unreadable(QStringLiteral("not an SWF movie"));
    h.version = uint8_t(bytes[3]);

    QByteArray inflated;
    QByteArrayView body = bytes.sliced(8);
    if (h.compressed) {
        bool ok = false;
        inflated = inflatePrefix(body, kBodyNeeded + 11, ok);
        if (!ok)
            return unreadable(QStringLiteral("damaged compressed header"));
        body = inflated;
    }

    swf::BitReader reader(body);
    uint32_t nbits = 0;
    int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    if (!reader.bits(5, nbits) || !reader.signedBits(int(nbits), xmin)
        || !reader.signedBits(int(nbits), xmax) || !reader.signedBits(int(nbits), ymin)
        || !reader.signedBits(int(nbits), ymax))
        return unreadable(QStringLiteral("truncated stage size"));
    const qsizetype at = reader.bytePosition();
    if (body.size() < at + 4)
        return unreadable(QStringLiteral("truncated frame rate or count"));
    const auto byte = [&](qsizetype i) { return uint8_t(body[at + i]); };
    // 8.8 fixed point, fraction first.
    const double rate = byte(1) + byte(0) / 256.0;
    const int count = byte(2) | (byte(3) << 8);
    if (int64_t(xmax) < int64_t(xmin) || int64_t(ymax) < int64_t(ymin))
        return unreadable(QStringLiteral("negative stage size"));
    if (rate <= 0)
        return unreadable(QStringLiteral("frame rate 0"));
    h.width = int((int64_t(xmax) - xmin) / 20);
    h.height = int((int64_t(ymax) - ymin) / 20);
    h.frameRate = rate;
    // A movie without frames still shows one.
    h.frameCount = std::max(count, 1);
    h.readable = true;
    return h;
}

SwfHeader readSwfHeaderOfFile(const QString &nativePath)
{
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(QStringLiteral("cannot be opened: ") + file.errorString());
    return readSwfHeader(file.read(kFilePrefix));
}

} // namespace platform
