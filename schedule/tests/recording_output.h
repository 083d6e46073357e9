#pragma once

// The shared recording output window as the console panels' tests read it: every call, in order,
// as "Procedure arg, arg" (a bitmap or window handle left out).

#include "testing/output_window_fake.h"

#include <QStringList>

namespace recording_output {

using Output = output_fake::Output;

inline QStringList &calls()
{
    static QStringList list;
    return list;
}

inline QStringList callsStartingWith(const QString &prefix)
{
    QStringList found;
    for (const QString &c : calls())
        if (c.startsWith(prefix))
            found << c;
    return found;
}

// Registers the fake as frmPlay for the life of a test, and clears the notes.
class Registration : public output_fake::Registration {
public:
    Registration()
    {
        calls().clear();
        output_fake::setRecorder([](const QString &procedure, QVariantList args) {
            if (procedure == QLatin1String("Form_Load")
                || procedure == QLatin1String("Form_Unload"))
                return;
            if (procedure == QLatin1String("SetBitmapOverlay")
                || procedure == QLatin1String("SetPreviewWindow")
                || procedure == QLatin1String("UpdateBitmapOverlayFromWindow"))
                args.removeAt(1);
            calls() << output_fake::line(procedure, args, QStringLiteral(", "));
        });
    }
    ~Registration() { output_fake::setRecorder({}); }
};

} // namespace recording_output
