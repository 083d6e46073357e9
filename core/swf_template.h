#pragma once

#include "platform/record_file.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// What a Flash graphic offers the template loader: its set-variable call.
class TemplateVariableSink {
public:
    virtual ~TemplateVariableSink() = default;
    virtual void SetVariable(const QString &name, const QString &value) = 0;
};

// One slot of a text template: record 1 holds the language, record n + 1 line n. Only LineText
// is ever read; the other fields are written blank (text) or zero (numbers and filler) so a
// saved template is always the same bytes.
struct SwfTemplateRecord {
    static constexpr int kSlot = 8792;
    static constexpr int kLineText = 0, kLineLength = 200;
    static constexpr int kText200 = 200; // 5 x 200
    static constexpr int kSpare500 = 1200, kText500 = 1700; // 500, then 5 x 500
    static constexpr int kShorts = 4200, kLongs = 4210; // 5 x 16-bit, 5 x 32-bit
    static constexpr int kSpare30 = 4230, kText30 = 4260; // 30, then 5 x 30
    static constexpr int kFiller = 4410;

    QString LineText;

    platform::RecordBuffer toBuffer() const;
    static SwfTemplateRecord fromBuffer(const platform::RecordBuffer &record);
};

// A template as the panel edits it: the language and lines 1 to 100.
struct SwfTemplate {
    static constexpr int kLines = 100;
    QString language;
    QStringList lines; // kLines entries when read
};

// The movie's name with its last four characters replaced by ".tpl"; other dots and the case
// stay. Throws platform::RuntimeError 5 for a name shorter than four characters.
QString swfTemplateName(const QString &swfName);
// The stored path of a template file name in the data folder's templates folder.
QString swfTemplatePath(const QString &templateName);
// Records a file of that length holds, rounded half to even (half a slot counts as none).
int16_t swfTemplateCount(qint64 fileLength);

// Reads a template file by its name: none when it is missing or counts no record; a record
// past the file's end is an empty line. Never creates the file. Throws platform::RuntimeError
// for a file that is there but cannot be read.
std::optional<SwfTemplate> readSwfTemplate(const QString &templateName);
// Writes the 101 records, replacing the file atomically and making the folder when missing.
bool writeSwfTemplate(
    const QString &templateName, const SwfTemplate &content, QString *error = nullptr);

// Sets "txtline1" to "txtline99" of the graphic from records 2 to 100 of its template. A
// missing or empty template sets nothing. Throws platform::RuntimeError for a name shorter than
// four characters (5) or a template that cannot be read.
void LoadSWFTemplate(const QString &swfName, TemplateVariableSink &flash);
