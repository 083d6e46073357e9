#pragma once

#include "platform/windows.h"

#include <QVariant>
#include <QVariantList>

class QWidget;

// The output window frmPlay and its player Pexor1 as the working window's console reaches them:
// by name, only while the window is loaded; nothing here loads it. A procedure missing is noted,
// not an error.
namespace console_output {

QWidget *outputWindow();
platform::windows::CallResult askOutput(const char *procedure, const QVariantList &args = {});
void callOutput(const char *procedure, const QVariantList &args = {});
QVariant outputValue(const char *name);
void setOutputValue(const char *name, const QVariant &value);
// A procedure of the output player; its answer, or an invalid value when nothing answered.
QVariant callOutputPlayer(const char *procedure, const QVariantList &args);
// A property of the output player (such as Volume).
void setOutputPlayerValue(const char *name, const QVariant &value);
// One of the output window's timers, started or stopped; nothing when it has none of the name.
void enableOutputTimer(const char *name, bool enabled);

} // namespace console_output
