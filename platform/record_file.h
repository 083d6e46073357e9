#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdint>

namespace platform {

// One record's bytes with little-endian field access and fixed-length code-page text.
class RecordBuffer {
public:
    explicit RecordBuffer(int slotLength);

    int slotLength() const { return int(m_bytes.size()); }
    QByteArray &bytes() { return m_bytes; }
    const QByteArray &bytes() const { return m_bytes; }
    void clear(); // all zero

    int16_t i16(int offset) const;
    int32_t i32(int offset) const;
    uint8_t u8(int offset) const;
    double f64(int offset) const;
    QString text(int offset, int length) const; // raw, not trimmed

    void setI16(int offset, int16_t value);
    void setI32(int offset, int32_t value);
    void setU8(int offset, uint8_t value);
    void setF64(int offset, double value);
    // Cut to length, padded with blanks.
    void setText(int offset, int length, QStringView value);

private:
    QByteArray m_bytes;
};

// A random-access file of fixed-length slots, records numbered from 1. Opening a missing file
// creates it empty. The record count is length / slot length rounded half to even and must fit
// a 16-bit signed number (RuntimeError 6 otherwise).
class RecordFile {
public:
    RecordFile(const QString &storedPath, int slotLength);

    bool open();   // read and write, creating the file when missing
    bool openReadOnly(); // a missing file stays missing (openError() 53)
    void close();
    bool isOpen() const;
    QString errorString() const;
    // Why open() failed: RuntimeError::PathNotFound when the drive or folder is missing,
    // RuntimeError::BadFileName otherwise.
    int openError() const { return m_openError; }
    static constexpr int kFileNotFound = 53;

    int16_t count() const;                        // throws RuntimeError(6) past 32767
    // Reads record n; bytes past the end of the file read as zero. False on an I/O error.
    bool read(int n, RecordBuffer &record);
    bool write(int n, const RecordBuffer &record); // updates one record in place

    // Rewrites the file whole with records 1..n, replacing it atomically. With lastLength > 0
    // the file ends that many bytes into the last record's slot.
    static bool rewrite(const QString &storedPath, const QList<RecordBuffer> &records,
                        QString *error = nullptr, int lastLength = 0);
    // The bytes rewrite() puts in the file.
    static QByteArray bytesOf(const QList<RecordBuffer> &records, int lastLength = 0);
    static int16_t countFor(qint64 fileLength, int slotLength);

private:
    bool openWith(QIODevice::OpenMode mode);

    QString m_nativePath;
    int m_slot;
    QFile m_file;
    int m_openError = 0;
};

} // namespace platform
