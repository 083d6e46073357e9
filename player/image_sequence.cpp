#include "player/image_sequence.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "player/blend.h"
#include "player/output_format.h"
#include "player/skipped_files.h"
#include "player/tga_reader.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <list>
#include <optional>
#include <mutex>
#include <unordered_map>

namespace pexorin {

namespace {

using FileStamp = ImageSequence::FileStamp;

// A folder stamped this long before it was listed has not changed since the listing, whatever
// the file system's time steps.
constexpr int64_t kSettledNs = int64_t(3) * 1000 * 1000 * 1000;

bool isTga(const QString &path)
{
    return path.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive);
}

bool hasAlpha(QImage::Format format)
{
    return QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha;
}

// Qt's own limit for decoded pictures applies to TGA frames too, so a header cannot ask for
// gigabytes.
bool frameTooLarge(int width, int height)
{
    const qint64 limitMb = QImageReader::allocationLimit();
    return limitMb > 0 && qint64(width) * height * 4 > limitMb * 1024 * 1024;
}

QByteArray foldedBytes(const QString &text)
{
    QByteArray bytes = platform::toCodePage(text);
    for (char &c : bytes) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return bytes;
}

bool matchFrom(QStringView pattern, QStringView name)
{
    // Greedy match with one back-tracking point: the last "*". A "*" of the pattern is a
    // wildcard before it is a character, also where the name holds a "*" itself.
    qsizetype p = 0, n = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?'
                       || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// Pictures decoded whole, shared by every sequence: a pass restarted with the same files (the
// breaking news after each item) decodes nothing again. A file is known by its path and what
// stat says of it, so a file written anew is decoded anew. The least recently used go first
// beyond the budget.
class DecodedFrames {
public:
    static DecodedFrames &shared()
    {
        static DecodedFrames frames;
        return frames;
    }

    QImage find(const QString &native, const FileStamp &stamp, int bits)
    {
        std::lock_guard guard(m_lock);
        const auto it = m_index.find(native);
        if (it == m_index.end())
            return {};
        if (!(it->second->stamp == stamp) || it->second->bits != bits)
            return {};
        m_used.splice(m_used.begin(), m_used, it->second);
        return it->second->picture;
    }

    void keep(const QString &native, const FileStamp &stamp, int bits, const QImage &picture)
    {
        const size_t bytes = size_t(picture.sizeInBytes());
        if (bytes > kBudget)
            return;
        std::lock_guard guard(m_lock);
        if (const auto it = m_index.find(native); it != m_index.end())
            drop(it->second);
        m_used.push_front({ native, stamp, bits, picture });
        m_index[native] = m_used.begin();
        m_bytes += bytes;
        while (m_bytes > kBudget)
            drop(std::prev(m_used.end()));
    }

private:
    // Whole small sequences and the first pictures of the others.
    static constexpr size_t kBudget = size_t(32) << 20;
    struct Entry {
        QString native;
        FileStamp stamp;
        int bits;
        QImage picture;
    };
    void drop(std::list<Entry>::iterator entry)
    {
        m_bytes -= size_t(entry->picture.sizeInBytes());
        m_index.erase(entry->native);
        m_used.erase(entry);
    }

    std::mutex m_lock;
    std::list<Entry> m_used; // most recent first
    std::unordered_map<QString, std::list<Entry>::iterator> m_index;
    size_t m_bytes = 0;
};

// A pattern's folder as written before the names, its name part and the folder to read.
struct PatternParts {
    QString folder;
    QString names;
    QString nativeFolder;
};

PatternParts partsOf(const QString &pattern)
{
    PatternParts parts;
    if (pattern.startsWith(u'/')) {
        // A native path: kept as it is.
        const qsizetype cut = pattern.lastIndexOf(u'/') + 1;
        parts.folder = pattern.left(cut);
        parts.names = pattern.mid(cut);
        parts.nativeFolder = parts.folder;
        return parts;
    }
    QString stored = pattern;
    stored.replace(u'/', u'\\');
    qsizetype cut = stored.lastIndexOf(u'\\') + 1;
    // "D:a*.png" lies in the drive's folder, where the names must be found again.
    if (cut == 0 && stored.size() >= 2 && stored.at(1) == u':')
        cut = 2;
    parts.folder = stored.left(cut);
    parts.names = stored.mid(cut);
    parts.nativeFolder
        = platform::paths::toNative(parts.folder.isEmpty() ? QStringLiteral(".") : parts.folder);
    return parts;
}

int64_t wallClockNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::optional<FileStamp> stampOf(const QString &native)
{
    struct stat st {};
    if (::stat(QFile::encodeName(native).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp { uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size),
                       int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec) };
}

} // namespace

ImageSequence::ImageSequence(const QString &pattern, int32_t frameRate, int32_t fileLimit,
                             size_t cacheBudget)
    : m_pattern(pattern)
    , m_fileLimit(fileLimit)
    , m_rate(float(frameRate))
    , m_cacheBudget(cacheBudget)
{
    if (frameRate < 1) {
        m_status = kInvalidArg;
        return;
    }
    Listing listing = listFolder();
    m_files = std::move(listing.files);
    m_folder = listing.folder;
    m_listedAt = listing.readAt;
    if (m_files.isEmpty()) {
        m_status = kFileNotFound;
        return;
    }
    if (!readFormat(m_files.first())) {
        m_status = kFail;
        return;
    }
    const size_t frameBytes = size_t(m_width) * size_t(m_height) * 4;
    m_keepWhole = m_cacheBudget > 0 && frameBytes * size_t(m_files.size()) <= m_cacheBudget;
    if (m_keepWhole)
        m_cache.resize(size_t(m_files.size()));
}

int64_t ImageSequence::frameDuration() const
{
    return m_rate > 0 ? int64_t(10000000.0 / double(m_rate)) : 0;
}

bool ImageSequence::pathLess(const QString &a, const QString &b)
{
    const QByteArray x = foldedBytes(a);
    const QByteArray y = foldedBytes(b);
    if (x != y)
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                            [](char l, char r) { return uint8_t(l) < uint8_t(r); });
    // Names differing only in case (possible on this file system): a fixed order.
    return a < b;
}

bool ImageSequence::wildcardMatch(const QString &pattern, const QString &name)
{
    if (matchFrom(pattern, name))
        return true;
    return pattern.endsWith(QLatin1String(".*")) && !name.contains(u'.')
        && matchFrom(QStringView(pattern).chopped(2), name);
}

QStringList ImageSequence::listFiles(const QString &pattern, int32_t fileLimit)
{
    const PatternParts parts = partsOf(pattern);
    if (parts.names.isEmpty())
        return {};

    QStringList files;
    const QStringList names
        = QDir(parts.nativeFolder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString &name : names) {
        if (wildcardMatch(parts.names, name))
            files.append(parts.folder + name);
    }
    std::sort(files.begin(), files.end(), pathLess);
    const qsizetype keep = std::max<qsizetype>(0, qsizetype(fileLimit) + 1);
    if (files.size() > keep)
        files.resize(keep);
    return files;
}

ImageSequence::Listing ImageSequence::listFolder() const
{
    Listing listing;
    listing.readAt = wallClockNs();
    listing.folder = stampOf(partsOf(m_pattern).nativeFolder);
    listing.files = listFiles(m_pattern, m_fileLimit);
    return listing;
}

bool ImageSequence::listingHolds() const
{
    if (!m_folder)
        return false;
    const int64_t changed = m_folder->seconds * 1000000000 + m_folder->nanoseconds;
    // A change within the same time step as the listing may leave the stamp as it was.
    if (changed > m_listedAt - kSettledNs)
        return false;
    return stampOf(partsOf(m_pattern).nativeFolder) == m_folder;
}

bool ImageSequence::startAgain()
{
    if (!isValid())
        return false;
    std::optional<Listing> listing;
    if (!listingHolds()) {
        listing = listFolder();
        if (listing->files != m_files)
            return false;
    }
    const std::optional<FileStamp> first = stampOf(platform::paths::toNative(m_files.first()));
    if (!first || first != m_firstFile)
        return false;
    if (listing) {
        m_folder = listing->folder;
        m_listedAt = listing->readAt;
    }
    // Kept pictures are taken again only through the shared ones, which check their files.
    if (m_keepWhole)
        m_cache.assign(m_cache.size(), QImage());
    m_ahead.clear();
    m_decoded = m_clear;
    m_frame = m_clear;
    m_decodedCount = 0;
    m_delivered = 0;
    m_time = 0;
    m_lastIndex = -1;
    m_start = 0;
    m_stop = 0;
    return true;
}

bool ImageSequence::readFormat(const QString &path)
{
    const QString native = platform::paths::toNative(path);
    m_firstFile = stampOf(native);
    if (isTga(path)) {
        const auto header = readTgaHeader(native);
        if (!header)
            return false;
        m_width = header->width;
        m_height = header->height;
        m_bits = header->frameBits();
    } else {
        QImageReader reader(native);
        QSize size = reader.size();
        QImage::Format format = reader.imageFormat();
        if (!size.isValid() || format == QImage::Format_Invalid) {
            const QImage picture = reader.read();
            if (picture.isNull())
                return false;
            size = picture.size();
            format = picture.format();
        }
        m_width = size.width();
        m_height = size.height();
        m_bits = hasAlpha(format) ? 32 : 24;
    }
    if (m_width <= 0 || m_height <= 0 || frameTooLarge(m_width, m_height))
        return false;
    m_decoded = QImage(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
    if (m_decoded.isNull())
        return false;
    m_decoded.fill(0);
    m_clear = m_decoded;
    m_frame = m_decoded;
    return true;
}

QImage ImageSequence::knownFirstFrame() const
{
    if (!isValid() || m_cacheBudget == 0)
        return {};
    const QString native = platform::paths::toNative(m_files.first());
    const std::optional<FileStamp> stamp = stampOf(native);
    if (!stamp)
        return {};
    const QImage known = DecodedFrames::shared().find(native, *stamp, m_bits);
    return known.size() == QSize(m_width, m_height) ? known : QImage();
}

void ImageSequence::decodeInto(int index)
{
    const QString native = platform::paths::toNative(m_files[index]);
    // Only pictures decoded whole are shared: a damaged file's frame depends on the frame before.
    // Of a sequence too large to keep, only the first picture is, for a run started again.
    const bool share = m_cacheBudget > 0 && (m_keepWhole || index == 0);
    const std::optional<FileStamp> stamp = share ? stampOf(native) : std::nullopt;
    if (stamp) {
        const QImage known = DecodedFrames::shared().find(native, *stamp, m_bits);
        if (!known.isNull() && known.size() == m_decoded.size()) {
            m_decoded = known;
            return;
        }
    }
    if (isTga(m_files[index])) {
        // A file that ends early keeps the rows read so far, as the frame shows them.
        const TgaStatus read = readTga(native, m_decoded, m_bits == 32);
        if (read == TgaStatus::Ok) {
            if (stamp)
                DecodedFrames::shared().keep(native, *stamp, m_bits, m_decoded);
        } else if (read == TgaStatus::Truncated) {
            skipped(index, QStringLiteral("ends early: its frame shows the rows read over the "
                                          "picture before it"));
        } else if (read == TgaStatus::WrongSize) {
            const auto header = readTgaHeader(native);
            skipped(index, header ? QSize(header->width, header->height) : QSize());
        } else {
            skipped(index, QSize());
        }
        return;
    }
    const QSize size(m_width, m_height);
    QImageReader reader(native);
    if (reader.size().isValid() && reader.size() != size) {
        skipped(index, reader.size());
        return;
    }
    QImage picture = reader.read();
    if (picture.isNull() || picture.size() != size) {
        skipped(index, picture.size());
        return;
    }
    picture = picture.convertToFormat(m_bits == 32 ? QImage::Format_ARGB32_Premultiplied
                                                   : QImage::Format_RGB32);
    // Opaque pixels read the same either way; the frame keeps one format.
    if (m_bits != 32)
        picture.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.format() == m_decoded.format()
        && picture.bytesPerLine() == m_decoded.bytesPerLine()) {
        m_decoded = picture;
        if (stamp)
            DecodedFrames::shared().keep(native, *stamp, m_bits, m_decoded);
        return;
    }
    blend::copyRect(m_decoded.bits(), int(m_decoded.bytesPerLine()), picture.constBits(),
                    int(picture.bytesPerLine()), m_width, m_height);
}

void ImageSequence::skipped(int index, const QString &why) const
{
    reportSkippedFile(platform::paths::toNative(m_files[index]), m_files[index] + u' ' + why);
}

void ImageSequence::skipped(int index, QSize found) const
{
    if (found.isEmpty()) {
        skipped(index, QStringLiteral("is damaged or no picture: its frame shows the picture "
                                      "before it"));
        return;
    }
    skipped(index, QStringLiteral("is %1 x %2, not the sequence's %3 x %4: its frame shows the "
                                  "picture before it")
                       .arg(found.width())
                       .arg(found.height())
                       .arg(m_width)
                       .arg(m_height));
}

void ImageSequence::decodeNext()
{
    const int k = int(m_decodedCount % m_files.size());
    if (m_keepWhole && !m_cache[size_t(k)].isNull()) {
        m_decoded = m_cache[size_t(k)];
    } else {
        decodeInto(k);
        // Shared until the next decode writes into the picture.
        if (m_keepWhole)
            m_cache[size_t(k)] = m_decoded;
    }
    m_ahead.push_back(m_decoded);
    ++m_decodedCount;
}

void ImageSequence::decodeAhead(bool reporting)
{
    if (!isValid())
        return;
    const int64_t count = m_files.size();
    while (m_ahead.size() < kDecodeAhead) {
        // A pass played once ends with its last file; the one after it is never shown.
        if (reporting && m_decodedCount >= count && m_decodedCount % count == 0)
            return;
        decodeNext();
    }
}

ImageSequence::Fill ImageSequence::fillNext(bool reporting)
{
    if (!isValid())
        return Fill::End;
    const int count = int(m_files.size());
    const int k = int(m_delivered % count);
    if (m_delivered != 0 && k == 0 && reporting)
        return Fill::End;

    if (m_ahead.empty())
        decodeNext();
    m_frame = std::move(m_ahead.front());
    m_ahead.pop_front();

    m_start = frameTime100ns(m_time, m_rate);
    m_stop = frameTime100ns(m_time + 1, m_rate);
    ++m_time;
    ++m_delivered;
    m_lastIndex = k;
    return Fill::Frame;
}

} // namespace pexorin
