/*
 * Moves fixed-length binary records between memory and a file by record number. A RecordBuffer
 * holds one slot's bytes and turns offsets into numbers and text, while RecordFile places record n
 * at byte (n - 1) * slot length and transfers one slot at a time. An open must succeed before read
 * and write can work. The static rewrite and bytesOf need no open file: they join the buffers and
 * replace the file as a whole.
 */
#include "platform/record_file.h"

#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/value_rules.h"

#include <QFileInfo>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <limits>

namespace platform {

RecordBuffer::RecordBuffer(int slotLength)
    : m_bytes(slotLength, '\0')
{
}

void RecordBuffer::clear()
{
    m_bytes.fill('\0');
}

int16_t RecordBuffer::i16(int offset) const
{
    // As in the other accessors, the bounds are a precondition: Q_ASSERT is normally compiled out
    // of release builds, so callers must pass offsets that fit the slot.
    Q_ASSERT(offset >= 0 && offset + 2 <= m_bytes.size());
    return qFromLittleEndian<qint16>(m_bytes.constData() + offset);
}

int32_t RecordBuffer::i32(int offset) const
{
    Q_ASSERT(offset >= 0 && offset + 4 <= m_bytes.size());
    return qFromLittleEndian<qint32>(m_bytes.constData() + offset);
}

uint8_t RecordBuffer::u8(int offset) const
{
    Q_ASSERT(offset >= 0 && offset < m_bytes.size());
    return static_cast<uint8_t>(m_bytes.at(offset));
}

double RecordBuffer::f64(int offset) const
{
    Q_ASSERT(offset >= 0 && offset + 8 <= m_bytes.size());
    // The eight bytes are put in host order as an integer and only then reinterpreted, so the
    // double keeps its exact bits on either byte order.
    return std::bit_cast<double>(qFromLittleEndian<quint64>(m_bytes.constData() + offset));
}

QString RecordBuffer::text(int offset, int length) const
{
    Q_ASSERT(offset >= 0 && length >= 0 && offset + length <= m_bytes.size());
    return fromCodePage(m_bytes.constData() + offset, length);
}

void RecordBuffer::setI16(int offset, int16_t value)
{
    Q_ASSERT(offset >= 0 && offset + 2 <= m_bytes.size());
    qToLittleEndian<qint16>(value, m_bytes.data() + offset);
}

void RecordBuffer::setI32(int offset, int32_t value)
{
    Q_ASSERT(offset >= 0 && offset + 4 <= m_bytes.size());
    qToLittleEndian<qint32>(value, m_bytes.data() + offset);
}

void RecordBuffer::setU8(int offset, uint8_t value)
{
    Q_ASSERT(offset >= 0 && offset < m_bytes.size());
    m_bytes[offset] = static_cast<char>(value);
}

void RecordBuffer::setF64(int offset, double value)
{
    Q_ASSERT(offset >= 0 && offset + 8 <= m_bytes.size());
    qToLittleEndian<quint64>(std::bit_cast<quint64>(value), m_bytes.data() + offset);
}

void RecordBuffer::setText(int offset, int length, QStringView value)
{
    Q_ASSERT(offset >= 0 && length >= 0 && offset + length <= m_bytes.size());
    // The cut is made after encoding, so length counts bytes in the slot. With length 5, "abc" is
    // stored as those three bytes and two blanks.
    const QByteArray encoded = toCodePage(value).left(length);
    char *field = m_bytes.data() + offset;
    std::memcpy(field, encoded.constData(), size_t(encoded.size()));
    std::memset(field + encoded.size(), ' ', size_t(length - encoded.size()));
}

RecordFile::RecordFile(const QString &storedPath, int slotLength)
    : m_nativePath(paths::toNative(storedPath))
    , m_slot(slotLength)
{
    Q_ASSERT(slotLength > 0);
}

bool RecordFile::open()
{
    return openWith(QIODevice::ReadWrite);
}

bool RecordFile::openReadOnly()
{
    return openWith(QIODevice::ReadOnly);
}

bool RecordFile::openWith(QIODevice::OpenMode mode)
{
    // QFile refuses to open while it is already open, so closing first lets the same object be
    // opened again.
    close();
    m_openError = 0;
    // QFile would report a missing folder like any other failure; the callers tell them apart.
    if (!QFileInfo(QFileInfo(m_nativePath).absolutePath()).isDir()) {
        m_openError = RuntimeError::PathNotFound;
        return false;
    }
    m_file.setFileName(m_nativePath);
    // Unbuffered: another open of the same file sees each record as soon as it is written.
    if (!m_file.open(mode | QIODevice::Unbuffered)) {
        // ReadWrite creates a missing file, so only a read-only open can report one as missing.
        m_openError = mode == QIODevice::ReadOnly && !m_file.exists() ? kFileNotFound
                                                                      : RuntimeError::BadFileName;
        return false;
    }
    return true;
}

void RecordFile::close()
{
    m_file.close();
}

bool RecordFile::isOpen() const
{
    return m_file.isOpen();
}

QString RecordFile::errorString() const
{
    // This failure is found before QFile is asked to open anything, so m_file has no message for
    // it.
    if (m_openError == RuntimeError::PathNotFound)
        return QStringLiteral("Path not found: ") + QFileInfo(m_nativePath).absolutePath();
    return m_file.errorString();
}

int16_t RecordFile::count() const
{
    // QFile::size() can also answer for a closed file by its name; the isOpen() test is what makes
    // a closed file count as 0.
    return m_file.isOpen() ? countFor(m_file.size(), m_slot) : 0;
}

int16_t RecordFile::countFor(qint64 fileLength, int slotLength)
{
    // With 128-byte slots, 320 bytes are 2.5 slots and count as 2, while 448 bytes are 3.5 and
    // count as 4. The range check must precede the cast, which is undefined for a value that does
    // not fit.
    const double records = roundHalfEven(double(fileLength) / slotLength);
    if (records > std::numeric_limits<int16_t>::max())
        throw RuntimeError(RuntimeError::Overflow);
    return int16_t(records);
}

bool RecordFile::read(int n, RecordBuffer &record)
{
    if (!m_file.isOpen() || n < 1)
        return false;
    QByteArray &bytes = record.bytes();
    // This also resizes the caller's buffer to the slot length. The zeros stay wherever the file
    // supplies no bytes, as in a short last record.
    bytes.fill('\0', m_slot);
    const qint64 at = qint64(n - 1) * m_slot;
    // A record wholly past the end is a success and looks the same as a stored record of zeros.
    if (at >= m_file.size())
        return true;
    if (!m_file.seek(at))
        return false;
    return m_file.read(bytes.data(), m_slot) >= 0;
}

bool RecordFile::write(int n, const RecordBuffer &record)
{
    if (!m_file.isOpen() || n < 1)
        return false;
    QByteArray slot = record.bytes();
    // A longer buffer is cut so that it cannot run into the next slot, and a shorter one is filled
    // with zeros.
    slot.resize(m_slot, '\0');
    // A seek past the end leaves a hole that reads as zeros once the write extends the file.
    return m_file.seek(qint64(n - 1) * m_slot) && m_file.write(slot) == m_slot;
}

bool RecordFile::rewrite(const QString &storedPath, const QList<RecordBuffer> &records,
                         QString *error, int lastLength)
{
    return writeFileAtomically(paths::toNative(storedPath), bytesOf(records, lastLength), error);
}

QByteArray RecordFile::bytesOf(const QList<RecordBuffer> &records, int lastLength)
{
    QByteArray bytes;
    qsizetype total = 0;
    for (const RecordBuffer &record : records)
        total += record.slotLength();
    bytes.reserve(total);
    for (const RecordBuffer &record : records)
        bytes.append(record.bytes());
    // Two 100-byte records with lastLength 30 give 200 - 70 = 130 bytes. A lastLength of 0 or
    // less, or of at least the slot length, keeps the last record whole.
    if (lastLength > 0 && !records.isEmpty() && lastLength < records.last().slotLength())
        bytes.chop(records.last().slotLength() - lastLength);
    return bytes;
}

} // namespace platform
