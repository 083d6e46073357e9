/*
 * Reads and writes the text templates that belong to Flash movies and passes their lines to a
 * playing movie. A template is a file of fixed-size records: the first holds the language, the
 * following ones a line each. LoadSWFTemplate derives the template's name from the movie's, reads
 * the file and sets one movie variable per line. An absent template is an ordinary case and gives
 * no value, whereas a file that cannot be read raises a RuntimeError that callers must expect.
 */
#include "core/swf_template.h"

#include "core/store.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/value_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kInvalidCall = 5;
constexpr int kRecords = 1 + SwfTemplate::kLines;

} // namespace

// Only LineText carries content; the remaining fields are written empty or 0 so that each record
// fills its slot. The five groups repeat at fixed strides: the third 200-character text, i = 2,
// starts at kText200 + 400.
platform::RecordBuffer SwfTemplateRecord::toBuffer() const
{
    platform::RecordBuffer record(kSlot);
    record.clear();
    record.setText(kLineText, kLineLength, LineText);
    for (int i = 0; i < 5; ++i) {
        record.setText(kText200 + i * 200, 200, u"");
        record.setText(kText500 + i * 500, 500, u"");
        record.setText(kText30 + i * 30, 30, u"");
        record.setI16(kShorts + i * 2, 0);
        record.setI32(kLongs + i * 4, 0);
    }
    record.setText(kSpare500, 500, u"");
    record.setText(kSpare30, 30, u"");
    return record;
}

SwfTemplateRecord SwfTemplateRecord::fromBuffer(const platform::RecordBuffer &record)
{
    return { platform::trimBlanks(record.text(kLineText, kLineLength)).toString() };
}

// Swaps the last four characters whatever they are: "banner.swf" gives "banner.tpl". A shorter
// name has no extension to swap and throws.
QString swfTemplateName(const QString &swfName)
{
    if (swfName.size() < 4)
        throw platform::RuntimeError(kInvalidCall);
    return swfName.left(swfName.size() - 4) + QStringLiteral(".tpl");
}

QString swfTemplatePath(const QString &templateName)
{
    return store().DataFolder + QStringLiteral("\\images\\templates\\") + templateName;
}

int16_t swfTemplateCount(qint64 fileLength)
{
    return platform::RecordFile::countFor(fileLength, SwfTemplateRecord::kSlot);
}

std::optional<SwfTemplate> readSwfTemplate(const QString &templateName)
{
    QFile file(platform::paths::toNative(swfTemplatePath(templateName)));
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw platform::RuntimeError(platform::RuntimeError::DeviceIoError);
    if (swfTemplateCount(file.size()) == 0)
        return std::nullopt;
    const QByteArray bytes = file.read(qint64(kRecords) * SwfTemplateRecord::kSlot);
    // A failed read can also return fewer bytes, so the error is checked before a short result is
    // taken for a short file.
    if (file.error() != QFileDevice::NoError)
        throw platform::RuntimeError(platform::RuntimeError::DeviceIoError);
    // Only the bytes the file holds: a record past its end is an empty line.
    auto lineOf = [&bytes](int n) {
        const qsizetype start = qsizetype(n - 1) * SwfTemplateRecord::kSlot;
        // If the file ends 10 bytes into a record, held is 10; if it ends before the record
        // starts, the difference is negative and held becomes 0.
        const qsizetype held
            = std::clamp<qsizetype>(bytes.size() - start, 0, SwfTemplateRecord::kLineLength);
        platform::RecordBuffer record(SwfTemplateRecord::kSlot);
        record.clear();
        // The bytes land at offset 0, which relies on LineText being the record's first field.
        // Capping start keeps the pointer inside the array when nothing is copied.
        std::copy_n(bytes.constData() + std::min(start, bytes.size()), held, record.bytes().data());
        record.setText(int(held), SwfTemplateRecord::kLineLength - int(held), u"");
        return SwfTemplateRecord::fromBuffer(record).LineText;
    };
    SwfTemplate content;
    content.language = lineOf(1);
    for (int n = 2; n <= kRecords; ++n)
        content.lines.append(lineOf(n));
    return content;
}

bool writeSwfTemplate(const QString &templateName, const SwfTemplate &content, QString *error)
{
    const QString path = swfTemplatePath(templateName);
    QDir().mkpath(QFileInfo(platform::paths::toNative(path)).absolutePath());
    QList<platform::RecordBuffer> records;
    records.append(SwfTemplateRecord { content.language }.toBuffer());
    // value(n) gives an empty text past the end of the list, so a short list still writes every
    // record; lines beyond kLines are dropped.
    for (int n = 0; n < SwfTemplate::kLines; ++n)
        records.append(SwfTemplateRecord { content.lines.value(n) }.toBuffer());
    return platform::RecordFile::rewrite(path, records, error);
}

// Without a template no variable is touched. With one, all 99 are set, empty lines included, so
// texts from an earlier template do not linger.
void LoadSWFTemplate(const QString &swfName, TemplateVariableSink &flash)
{
    const std::optional<SwfTemplate> content = readSwfTemplate(swfTemplateName(swfName));
    if (!content)
        return;
    // Line 100 is kept in the file but never played.
    for (int n = 1; n <= 99; ++n)
        flash.SetVariable(
            QStringLiteral("txtline") + QString::number(n), content->lines.value(n - 1));
}
