#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

// The ID3v1 tag at the end of a media file: "TAG" and a 125-byte body.
struct Id3Tag {
    QByteArray title = QByteArray(30, ' ');
    QByteArray artist = QByteArray(30, ' ');
    QByteArray album = QByteArray(30, ' ');
    QByteArray year = QByteArray(4, ' ');
    QByteArray comment = QByteArray(30, ' ');
    uint8_t genre = 0;

    // Cut or blank-padded to the field's length, in the 8-bit code page.
    static QByteArray field(const QString &text, int length);
    QByteArray body() const; // the 125 bytes after "TAG"
    static Id3Tag fromBody(const QByteArray &body);
};

// The tag shared by the tag editor and the module.
Id3Tag &id3Tag();

// Reads the tag of the file (stored path) into id3Tag(); an untagged, short or missing file
// leaves it empty. Never creates the file. False when the file is missing or unreadable.
bool ReadId3Tag(const QString &file);

// The outcome of a write: 0, or the system's error number.
struct Id3WriteResult {
    int error = 0;
    bool ok() const { return error == 0; }
};

// Writes tag into the existing file at path: over the old body when it ends in a tag, else as
// 128 bytes appended. Only the tag's bytes are written; a missing file is never created.
Id3WriteResult WriteId3Tag(const QString &path, const Id3Tag &tag);

// Test seam: opens a native path for reading and writing and gives a descriptor or -errno.
using Id3FileOpener = std::function<int(const QByteArray &nativePath)>;
void setId3FileOpener(Id3FileOpener opener); // empty restores the real open
