/*
 * Turns a painting's background and layers into fixed-length slots and back, and puts the picture
 * and the slots on disk. Going out, backgroundRecord and layerRecord fill a PainterRecord,
 * toBuffer lays it out as bytes, rawBytes joins the slots and writePictureFiles stores them beside
 * the bitmap. Coming in, readRawFile returns records in file order, and readBackground or
 * readLayer applies one to an existing painting. Nothing in a slot says which kind it is, so the
 * background must stay first.
 */
#include "ads/painter_record.h"

#include "platform/atomic_file.h"
#include "platform/value_rules.h"

#include <QBuffer>
#include <QFileInfo>

#include <algorithm>

namespace {

// The texts take 200, 200 and 100 bytes, so the numbers start at 500 and E ends just before byte
// 510. toBuffer and fromBuffer share these offsets; a changed one makes files already written read
// wrongly.
constexpr int kF1 = 0, kF2 = 200, kF3 = 400, kA = 500, kB = 502, kC = 504, kD = 506, kE = 508;
constexpr int kWide = 200, kNarrow = 100;
constexpr int kPatternBase = 100;

int16_t heldTo16Bits(double value)
{
    // Clamping before the conversion keeps the value in range: 40000 and positive infinity both
    // become 32767.
    return platform::toI16(std::clamp(value, -32768.0, 32767.0));
}

} // namespace

platform::RecordBuffer PainterRecord::toBuffer() const
{
    platform::RecordBuffer buffer(kSlotLength);
    buffer.setText(kF1, kWide, F1);
    buffer.setText(kF2, kWide, F2);
    buffer.setText(kF3, kNarrow, F3);
    buffer.setI16(kA, A);
    buffer.setI16(kB, B);
    buffer.setI16(kC, C);
    buffer.setI16(kD, D);
    buffer.setI16(kE, E);
    return buffer;
}

PainterRecord PainterRecord::fromBuffer(const platform::RecordBuffer &buffer)
{
    PainterRecord r;
    r.F1 = buffer.text(kF1, kWide);
    r.F2 = buffer.text(kF2, kWide);
    r.F3 = buffer.text(kF3, kNarrow);
    r.A = buffer.i16(kA);
    r.B = buffer.i16(kB);
    r.C = buffer.i16(kC);
    r.D = buffer.i16(kD);
    r.E = buffer.i16(kE);
    return r;
}

namespace painter_record {

PainterRecord backgroundRecord(const PainterBackground &background)
{
    PainterRecord r;
    r.F1 = QString::number(background.colour1);
    r.F2 = QString::number(background.colour2);
    switch (background.mode) {
    case PainterBackground::Mode::TopToBottom:
        r.A = 1;
        break;
    case PainterBackground::Mode::LeftToRight:
        r.A = 2;
        break;
    case PainterBackground::Mode::Pattern:
        // Adding in floating point keeps the sum from wrapping before the clamp. Pattern 7 is
        // stored as 107.
        r.A = heldTo16Bits(double(kPatternBase) + background.pattern);
        break;
    }
    return r;
}

PainterRecord layerRecord(const PainterLayer &layer)
{
    PainterRecord r;
    r.F1 = layer.text;
    r.F2 = layer.fontName;
    r.F3 = QString::number(layer.colour);
    r.A = heldTo16Bits(platform::leadingNumberOrInfinity(layer.size));
    r.B = layer.bold ? 1 : 0;
    r.C = layer.italic ? 1 : 0;
    r.D = layer.x;
    r.E = layer.y;
    return r;
}

QByteArray rawBytes(const PainterBackground &background, const PainterLayers &layers)
{
    QByteArray bytes = backgroundRecord(background).toBuffer().bytes();
    for (const PainterLayer &layer : layers)
        bytes += layerRecord(layer).toBuffer().bytes();
    return bytes;
}

std::optional<int32_t> numberField(const QString &text)
{
    try {
        // A RuntimeError from either conversion turns into an empty result, which tells the
        // readers to keep the painting's own colour.
        return platform::toI32(platform::textToNumber(platform::trimBlanks(text)));
    } catch (const platform::RuntimeError &) {
        return std::nullopt;
    }
}

void readBackground(const PainterRecord &record, PainterBackground &background)
{
    if (const auto colour = numberField(record.F1))
        background.colour1 = *colour;
    if (const auto colour = numberField(record.F2))
        background.colour2 = *colour;
    // Numbers other than 1, 2 and those above 100 leave both mode and pattern as they were; 107
    // selects pattern 7.
    if (record.A == 1) {
        background.mode = PainterBackground::Mode::TopToBottom;
    } else if (record.A == 2) {
        background.mode = PainterBackground::Mode::LeftToRight;
    } else if (record.A > kPatternBase) {
        background.mode = PainterBackground::Mode::Pattern;
        background.pattern = record.A - kPatternBase;
    }
    // Comes after both colours are settled, so the parts match them whether they were read or
    // kept.
    background.parts1 = ColorToRGB(background.colour1);
    background.parts2 = ColorToRGB(background.colour2);
}

void readLayer(const PainterRecord &record, PainterLayer &layer)
{
    layer.text = platform::trimBlanks(record.F1).toString();
    layer.fontName = platform::trimBlanks(record.F2).toString();
    if (const auto colour = numberField(record.F3))
        layer.colour = *colour;
    // The size returns as the digits of the stored number; whatever else the original text held is
    // not restored.
    layer.size = QString::number(record.A);
    layer.bold = record.B != 0;
    layer.italic = record.C != 0;
    layer.x = record.D;
    layer.y = record.E;
}

QList<PainterRecord> readRawFile(const QString &storedPath)
{
    QList<PainterRecord> records;
    platform::RecordFile file(storedPath, PainterRecord::kSlotLength);
    if (!file.openReadOnly())
        return records;
    int count = PainterRecord::kRecords;
    try {
        count = file.count();
    } catch (const platform::RuntimeError &) {
        // Too long to count: it holds the ten records all the same.
    }
    platform::RecordBuffer buffer(PainterRecord::kSlotLength);
    // Nothing past record 10 is read: a painting has no more.
    for (int n = 1; n <= std::min(count, int(PainterRecord::kRecords)); ++n) {
        // Slots are numbered from 1. A failed read ends the list but keeps the records already
        // gathered.
        if (!file.read(n, buffer))
            break;
        records << PainterRecord::fromBuffer(buffer);
    }
    file.close();
    return records;
}

bool writePictureFiles(const QString &bmpNative, const QImage &canvas, const QString &rawNative,
    const QByteArray &raw, QString *failedFile, QString *error)
{
    const auto fail = [&](const QString &file, const QString &why) {
        if (failedFile)
            *failedFile = file;
        if (error)
            *error = why;
        return false;
    };
    // A folder in the way would only refuse the rename, after the other file had landed.
    for (const QString &target : { bmpNative, rawNative }) {
        if (QFileInfo(target).isDir())
            return fail(target, QStringLiteral("a folder of that name is in the way"));
    }

    // Encoding into memory first means a failed encode returns before a file is opened.
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (!canvas.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP"))
        return fail(bmpNative, QStringLiteral("the picture could not be encoded"));

    platform::AtomicFile bmpFile(bmpNative);
    if (!bmpFile.open() || !bmpFile.write(bmp))
        return fail(bmpNative, bmpFile.errorString());
    platform::AtomicFile rawFile(rawNative);
    if (!rawFile.open() || !rawFile.write(raw))
        return fail(rawNative, rawFile.errorString());
    // Both temporaries are complete before either rename. If the second rename fails, the new
    // bitmap is already in place.
    if (!bmpFile.commit())
        return fail(bmpNative, bmpFile.errorString());
    if (!rawFile.commit())
        return fail(rawNative, rawFile.errorString());
    return true;
}

} // namespace painter_record
