#include "player/image_sequence.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "player/blend.h"
#include "player/output_format.h"
#include "player/tga_reader.h"

#include <QDir>
#include <QImageReader>

#include <algorithm>

namespace pexorin {

namespace {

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

} // namespace

ImageSequence::ImageSequence(const QString &pattern, int32_t frameRate, int32_t fileLimit,
                             size_t cacheBudget)
    : m_rate(float(frameRate))
    , m_cacheBudget(cacheBudget)
{
    if (frameRate < 1) {
        m_status = kInvalidArg;
        return;
    }
    m_files = listFiles(pattern, fileLimit);
    if (m_files.isEmpty()) {
        m_status = kFileNotFound;
        return;
    }
    if (!readFormat(m_files.first())) {
        m_status = kFail;
        return;
    }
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
    QString folder;
    QString namePattern;
    QString nativeFolder;
    if (pattern.startsWith(u'/')) {
        // A native path: kept as it is.
        const qsizetype cut = pattern.lastIndexOf(u'/') + 1;
        folder = pattern.left(cut);
        namePattern = pattern.mid(cut);
        nativeFolder = folder;
    } else {
        QString stored = pattern;
        stored.replace(u'/', u'\\');
        qsizetype cut = stored.lastIndexOf(u'\\') + 1;
        // "D:a*.png" lies in the drive's folder, where the names must be found again.
        if (cut == 0 && stored.size() >= 2 && stored.at(1) == u':')
            cut = 2;
        folder = stored.left(cut);
        namePattern = stored.mid(cut);
        nativeFolder = platform::paths::toNative(folder.isEmpty() ? QStringLiteral(".") : folder);
    }
    if (namePattern.isEmpty())
        return {};

    QStringList files;
    const QStringList names
        = QDir(nativeFolder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString &name : names) {
        if (wildcardMatch(namePattern, name))
            files.append(folder + name);
    }
    std::sort(files.begin(), files.end(), pathLess);
    const qsizetype keep = std::max<qsizetype>(0, qsizetype(fileLimit) + 1);
    if (files.size() > keep)
        files.resize(keep);
    return files;
}

bool ImageSequence::readFormat(const QString &path)
{
    const QString native = platform::paths::toNative(path);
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
    m_frame = QImage(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
    if (m_frame.isNull())
        return false;
    m_frame.fill(0);
    return true;
}

void ImageSequence::decodeInto(const QString &path)
{
    const QString native = platform::paths::toNative(path);
    if (isTga(path)) {
        // A file that ends early keeps the rows read so far, as the frame shows them.
        readTga(native, m_frame, m_bits == 32);
        return;
    }
    const QSize size(m_width, m_height);
    QImageReader reader(native);
    if (reader.size().isValid() && reader.size() != size)
        return;
    QImage picture = reader.read();
    if (picture.isNull() || picture.size() != size)
        return;
    picture = picture.convertToFormat(m_bits == 32 ? QImage::Format_ARGB32_Premultiplied
                                                   : QImage::Format_RGB32);
    blend::copyRect(m_frame.bits(), int(m_frame.bytesPerLine()), picture.constBits(),
                    int(picture.bytesPerLine()), m_width, m_height);
}

ImageSequence::Fill ImageSequence::fillNext(bool reporting)
{
    if (!isValid())
        return Fill::End;
    const int count = int(m_files.size());
    const int k = int(m_delivered % count);
    if (m_delivered != 0 && k == 0 && reporting)
        return Fill::End;

    if (!m_cache[size_t(k)].isNull()) {
        m_frame = m_cache[size_t(k)];
    } else {
        decodeInto(m_files[k]);
        const size_t frameBytes = size_t(m_frame.sizeInBytes());
        if (m_cacheBytes + frameBytes <= m_cacheBudget) {
            // Shared until the next decode writes into the frame.
            m_cache[size_t(k)] = m_frame;
            m_cacheBytes += frameBytes;
        }
    }

    m_start = frameTime100ns(m_time, m_rate);
    m_stop = frameTime100ns(m_time + 1, m_rate);
    ++m_time;
    ++m_delivered;
    m_lastIndex = k;
    return Fill::Frame;
}

} // namespace pexorin
