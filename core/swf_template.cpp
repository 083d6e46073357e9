#include "core/swf_template.h"

#include "core/store.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/value_rules.h"

#include <QFileInfo>

namespace {

constexpr int kSlot = 8792;
constexpr int kLineLength = 200;
constexpr int kInvalidCall = 5;

} // namespace

void LoadSWFTemplate(const QString &swfName, TemplateVariableSink &flash)
{
    if (swfName.size() < 4)
        throw platform::RuntimeError(kInvalidCall);
    const QString path = store().DataFolder + QStringLiteral("\\images\\templates\\")
        + swfName.left(swfName.size() - 4) + QStringLiteral(".tpl");
    platform::RecordFile file(path, kSlot);
    if (!file.openReadOnly()) {
        // A missing templates folder is a missing template too.
        if (file.openError() == platform::RecordFile::kFileNotFound
            || file.openError() == platform::RuntimeError::PathNotFound)
            return;
        throw platform::RuntimeError(file.openError());
    }
    if (file.count() == 0)
        return;
    const qint64 length = QFileInfo(platform::paths::toNative(path)).size();
    platform::RecordBuffer record(kSlot);
    for (int i = 2; i <= 100; ++i) {
        if (!file.read(i, record))
            throw platform::RuntimeError(platform::RuntimeError::DeviceIoError);
        // Only the bytes the file holds: a record past its end is an empty line.
        const qint64 inFile = std::clamp<qint64>(length - qint64(i - 1) * kSlot, 0, kLineLength);
        const QString line = record.text(0, int(inFile));
        flash.SetVariable(QStringLiteral("txtline") + QString::number(i - 1),
            platform::trimBlanks(line).toString());
    }
}
