#include "core/extra_categories.h"

#include "core/debug_trace.h"
#include "core/dialogs.h"
#include "core/extra_category_record.h"
#include "core/helpers.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/value_rules.h"

void ReadExtraCats()
{
    readExtraCategoryFolders(
        QStringLiteral("Error when Loading More Categories.. Check More Cetgories LEC "));
}

void readExtraCategoryFolders(const QString &failureText)
{
    const auto reportFailure = [&failureText](int number) {
        ShowMsg(failureText + QString::number(number));
    };
    SettingsStore &s = store();
    platform::RecordFile file(platform::paths::join(s.DataFolder, QStringLiteral("extracats.ref")),
                              ExtraCategoryRecord::SlotLength);
    if (!file.open()) {
        // A data folder that refuses writes still reads the list it has; one it could not make
        // is an empty list, and the operator hears of the disk from what could not be written.
        const int refused = file.openError();
        const QString why = file.errorString();
        if (refused == platform::RuntimeError::PathNotFound) {
            reportFailure(refused);
            return;
        }
        if (!file.openReadOnly()) {
            if (file.openError() == platform::RecordFile::kFileNotFound) {
                appendDebugTrace(QStringLiteral("extracats.ref could not be made (%1)").arg(why));
                s.ExtraCategoryCount = 0;
            } else {
                reportFailure(refused);
            }
            return;
        }
    }
    int16_t count = 0;
    try {
        count = file.count();
    } catch (const platform::RuntimeError &e) {
        reportFailure(e.number());
        return;
    }
    s.ExtraCategoryCount = count;
    if (count == 0)
        return;

    s.ExtraCategoryPaths = QStringList(count + 1);
    platform::RecordBuffer slot(ExtraCategoryRecord::SlotLength);
    for (int k = 1; k <= count; ++k) {
        if (!file.read(k, slot)) {
            reportFailure(platform::RuntimeError::DeviceIoError);
            return;
        }
        // NUL bytes (a slot never written, or past the end of the file) read as blanks.
        QString path = ExtraCategoryRecord::decode(slot).Path;
        s.ExtraCategoryPaths[k] = TrimNulls(path);
    }
}
