#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace pexorin {

// The frames of a set of numbered picture files (PNG, JPG and the other formats Qt reads, and
// TGA), in file-name order, one file a frame. A sequence whose pictures fit the cache budget is
// decoded once and kept whole for later passes; a larger one is decoded as it plays, a few
// frames ahead, and keeps only its first picture for a run started again. Not thread-safe: one
// thread fills the frames.
class ImageSequence {
public:
    static constexpr uint32_t kOk = 0;
    static constexpr uint32_t kFileNotFound = 0x80070002;
    static constexpr uint32_t kInvalidArg = 0x80070057; // a frame rate below 1
    static constexpr uint32_t kFail = 0x80004005; // the first picture cannot be read
    // A sequence of more bytes than this is decoded again on every pass. Decoding a sequence on
    // air costs the output far more than holding it, so only a huge one is decoded as it plays.
    static constexpr size_t kDefaultCacheBudget = size_t(1) << 30;
    // Pictures decodeAhead() keeps ready beyond the one on air.
    static constexpr size_t kDecodeAhead = 2;

    // pattern: a stored or native path whose name may hold "*" and "?"; at most fileLimit + 1
    // files are used.
    ImageSequence(const QString &pattern, int32_t frameRate, int32_t fileLimit,
                  size_t cacheBudget = kDefaultCacheBudget);

    uint32_t status() const { return m_status; }
    bool isValid() const { return m_status == kOk; }
    const QString &pattern() const { return m_pattern; }
    // The files in frame order, each as folder part of the pattern + name.
    const QStringList &files() const { return m_files; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // 32 when the first picture has alpha, else 24; a 24-bit sequence shows every pixel opaque.
    int bits() const { return m_bits; }
    float frameRate() const { return m_rate; }
    // Average time per frame in 100-ns units.
    int64_t frameDuration() const;

    // The first file's picture when another sequence already decoded it whole, else null.
    // Any thread; the frames are not touched.
    QImage knownFirstFrame() const;

    enum class Fill { Frame, End };
    // One frame: the next file's picture into frame(). A pass ends (End) only when reporting,
    // otherwise the files repeat from the first. A file that cannot be decoded leaves the
    // previous frame's picture, which is then kept as that file's frame; the skip is reported
    // (reportSkippedFile) once for each version of the file.
    Fill fillNext(bool reporting);
    // Decodes the pictures of the next frames (up to kDecodeAhead) so that fillNext finds them
    // ready; reporting as for fillNext, so a pass played once decodes nothing past its end.
    void decodeAhead(bool reporting);
    // Back before the first frame, as a new sequence of the same pattern would start, keeping
    // the pictures decoded so far wherever their files are unchanged. False, and nothing
    // changed, when the files listed or the first file (which gives the format) may differ
    // from a new sequence's: a new one is needed then.
    bool startAgain();
    // The frame filled last: premultiplied BGRA, top-down, width() x height().
    const QImage &frame() const { return m_frame; }
    int64_t delivered() const { return m_delivered; } // 1 after the first frame
    int lastIndex() const { return m_lastIndex; } // file index of the last frame
    int64_t sampleStart() const { return m_start; } // 100-ns units
    int64_t sampleStop() const { return m_stop; }

    // The numbered files a pattern names, sorted, at most fileLimit + 1.
    static QStringList listFiles(const QString &pattern, int32_t fileLimit);
    // Case-insensitive, one character at a time (so "f10" comes before "f2").
    static bool pathLess(const QString &a, const QString &b);
    // "*" and "?" are the wildcards, every other character ("[" too) stands for itself, without
    // regard to case; a trailing ".*" also matches a name without a dot.
    static bool wildcardMatch(const QString &pattern, const QString &name);

    // What stat says of a file: a file written anew differs.
    struct FileStamp {
        uint64_t device, inode;
        int64_t size, seconds, nanoseconds;
        bool operator==(const FileStamp &) const = default;
    };

private:
    struct Listing {
        QStringList files;
        // The folder as it was before it was read, and when that was (ns since the epoch).
        std::optional<FileStamp> folder;
        int64_t readAt = 0;
    };
    Listing listFolder() const;
    // The folder cannot have changed since it was listed.
    bool listingHolds() const;
    bool readFormat(const QString &path);
    void decodeInto(int index);
    void decodeNext();
    // Tells the trace once that file index is not shown: why, or the size found (empty when
    // it could not be read).
    void skipped(int index, const QString &why) const;
    void skipped(int index, QSize found) const;

    uint32_t m_status = kOk;
    QString m_pattern;
    int32_t m_fileLimit = 0;
    QStringList m_files;
    std::optional<FileStamp> m_folder; // as m_files were listed
    int64_t m_listedAt = 0;
    std::optional<FileStamp> m_firstFile; // before its format was read
    int m_width = 0;
    int m_height = 0;
    int m_bits = 24;
    float m_rate = 0;
    size_t m_cacheBudget;
    bool m_keepWhole = false; // every picture fits the budget
    std::vector<QImage> m_cache;
    // The picture decoded last, which an undecodable file repeats, and the ones decoded ahead.
    QImage m_decoded;
    QImage m_clear; // the picture before the first, all transparent
    std::deque<QImage> m_ahead;
    int64_t m_decodedCount = 0;
    QImage m_frame;
    int64_t m_delivered = 0;
    int64_t m_time = 0;
    int m_lastIndex = -1;
    int64_t m_start = 0;
    int64_t m_stop = 0;
};

} // namespace pexorin
