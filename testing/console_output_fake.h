#pragma once

// The shared recording output window as the console's and the layout editor's tests read it: every
// procedure called on it is noted, with its arguments, in one journal as "Name a b c" (a bitmap as
// pic or none, a window as win or none).

#include "testing/output_window_fake.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

#include <utility>

namespace console_fake {

using Output = output_fake::Output;
using output_fake::output;

inline QStringList &journal()
{
    static QStringList calls;
    return calls;
}

// The same calls with their arguments as given, for a test that reads a list argument.
inline QList<std::pair<QString, QVariantList>> &calls()
{
    static QList<std::pair<QString, QVariantList>> list;
    return list;
}

// Notes the console's calls; the window's own load and unload are not the console's.
inline void listen()
{
    output_fake::setRecorder([](const QString &procedure, QVariantList args) {
        if (procedure == QLatin1String("Form_Load") || procedure == QLatin1String("Form_Unload"))
            return;
        calls().append({ procedure, args });
        if (procedure == QLatin1String("SetBitmapOverlay"))
            args[1] = args.at(1).toInt() != 0 ? QStringLiteral("pic") : QStringLiteral("none");
        if (procedure == QLatin1String("UpdateBitmapOverlayFromWindow"))
            args[1] = args.at(1).toInt() != 0 ? QStringLiteral("win") : QStringLiteral("none");
        journal() << output_fake::line(procedure, args);
    });
}

} // namespace console_fake
