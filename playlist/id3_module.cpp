/*
 * Reads and writes the 128-byte tag at the end of a media file. Reading goes through QFile and
 * fills the shared tag; writing works on a raw descriptor, looks for "TAG" 128 bytes before the
 * end, and then overwrites the body behind it or appends a whole block. Errors travel as errno
 * values: openForWriting gives them negated and WriteId3Tag turns them positive for its result.
 */
#include "playlist/id3_module.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTagLength = 128;
// The marker's three letters and the body's fields add up to the whole tag: 3 + 30 + 30 + 30 + 4 +
// 30 + 1 = 128.
constexpr int kBodyLength = 125;

Id3FileOpener &opener()
{
    static Id3FileOpener o;
    return o;
}

int openForWriting(const QByteArray &native)
{
    if (opener())
        return opener()(native);
    // No O_CREAT: a tag is never written into a file that is not there.
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    return fd < 0 ? -errno : fd;
}

bool readAll(int fd, char *data, size_t size, off_t offset)
{
    // pread may deliver less than asked, so the loop goes on from where it stopped. Reaching the
    // end of the file early counts as failure.
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, offset);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}

int writeAll(int fd, const char *data, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            // A signal came before anything was written, so the same range is tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= size_t(n);
        offset += n;
    }
    return 0;
}

} // namespace

QByteArray Id3Tag::field(const QString &text, int length)
{
    // The cut comes after the conversion because length counts bytes; it also keeps the padding
    // count from going negative. "Abc" with length 4 becomes "Abc ".
    QByteArray bytes = platform::toCodePage(text).left(length);
    bytes.append(QByteArray(length - bytes.size(), ' '));
    return bytes;
}

QByteArray Id3Tag::body() const
{
    QByteArray b;
    b.reserve(kBodyLength);
    // Passing true also cuts longer fields, so the offsets that fromBody relies on hold whatever
    // the members contain.
    b += title.leftJustified(30, ' ', true);
    b += artist.leftJustified(30, ' ', true);
    b += album.leftJustified(30, ' ', true);
    b += year.leftJustified(4, ' ', true);
    b += comment.leftJustified(30, ' ', true);
    b += char(genre);
    return b;
}

Id3Tag Id3Tag::fromBody(const QByteArray &body)
{
    Id3Tag tag;
    tag.title = body.mid(0, 30);
    tag.artist = body.mid(30, 30);
    tag.album = body.mid(60, 30);
    tag.year = body.mid(90, 4);
    tag.comment = body.mid(94, 30);
    // Needs a body of at least 125 bytes; ReadId3Tag makes sure of that by checking for the full
    // 128 first.
    tag.genre = uint8_t(body.at(124));
    return tag;
}

Id3Tag &id3Tag()
{
    static Id3Tag tag;
    return tag;
}

bool ReadId3Tag(const QString &file)
{
    // Cleared first, so no early return leaves the previous file's tag behind.
    id3Tag() = Id3Tag();
    QFile f(platform::paths::toNative(file));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 length = f.size();
    if (length < kTagLength || !f.seek(length - kTagLength))
        return true;
    const QByteArray last = f.read(kTagLength);
    if (last.size() == kTagLength && last.startsWith("TAG"))
        id3Tag() = Id3Tag::fromBody(last.mid(3));
    return true;
}

void setId3FileOpener(Id3FileOpener o)
{
    opener() = std::move(o);
}

Id3WriteResult WriteId3Tag(const QString &path, const Id3Tag &tag)
{
    const int fd = openForWriting(QFile::encodeName(platform::paths::toNative(path)));
    if (fd < 0)
        return { -fd };
    Id3WriteResult result;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = errno;
    } else {
        const off_t length = st.st_size;
        char head[3] = {};
        const bool tagged
            = length >= kTagLength && readAll(fd, head, 3, length - kTagLength) && head[0] == 'T'
            && head[1] == 'A' && head[2] == 'G';
        const QByteArray body = tag.body();
        if (tagged) {
            // In a tagged file of 1000 bytes the tag starts at 872 and this writes from 875,
            // leaving the marker alone.
            result.error = writeAll(fd, body.constData(), size_t(body.size()), length - kBodyLength);
        } else {
            const QByteArray block = QByteArrayLiteral("TAG") + body;
            result.error = writeAll(fd, block.constData(), size_t(block.size()), length);
            // A partly appended tag is taken back, so the media keeps its old end.
            if (result.error != 0 && ::ftruncate(fd, length) != 0) { }
        }
    }
    // Closing can report a late write error; an earlier error takes precedence.
    if (::close(fd) != 0 && result.error == 0)
        result.error = errno;
    return result;
}
