#pragma once

#include "core/store.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

class KeyWriter;
class frmPref;
class QRadioButton;
class QSlider;
class QWidget;

// The settings window's entries, one row per key, in the order Save writes them: the load, the
// save and the checks before it all read this table.
namespace pref_table {

enum class Kind {
    Check, // a check box: a stored 1 checks it, 0 clears it, any other value is kept
    Number, // a box of a number: the leading number, rounded to the setting's type
    Typed, // a box of a number the whole text must be
    Text, // a box, caption or font list, as it stands
    Trimmed, // a box, without the blanks around it
    Options, // one option of several: the first stands for Row::base; a check box beside them
             // (the control) unchecked stands for 0
    Resolution, // one option of the resolution table
    Volume, // the slider, and the caption (the control) that follows it
    ScrollTop, // the configured scroll top, which the session may move
};

// What Save asks of the entry before anything is written; the checks run rule by rule, each
// rule over the rows in order.
enum class Rule {
    None,
    ShutdownTime,
    PhoneCode,
    RefreshRate,
    InRange, // the leading number fits the setting's type; the caption names the entry
    DriveLetter,
};

enum class File {
    Edition, // the edition settings file
    Drive, // drive.ini beside the program
    Poll, // Poll.ini in the data folder
    Resolution, // Resolution.ini beside the program
};

// What follows the value at once when Save sets it.
enum class Follow {
    None,
    ConsoleScrolls, // the console's scroll controls
    FlcStrip, // the FLC strip on air moves to the new scroll top
    CardOutput, // the card output stays chosen until the next start
};

using Field = std::variant<uint8_t SettingsStore::*, int16_t SettingsStore::*,
    int32_t SettingsStore::*, double SettingsStore::*, QString SettingsStore::*>;

struct Row {
    const char *key;
    Kind kind;
    QWidget *control;
    Field field;
    Rule rule = Rule::None;
    const char *caption = nullptr;
    File file = File::Edition;
    Follow follow = Follow::None;
    std::vector<QRadioButton *> options = {};
    int base = 0;
    QSlider *slider = nullptr;
};

std::vector<Row> rows(frmPref &w);

// The editions with the HD layout: their own resolutions and the card output.
bool hdLayout(const SettingsStore &s);

// Shows the row's setting in its control; a stored value the control cannot show goes to keep.
void load(const Row &row, const std::function<void(const QString &key, const QString &value)> &keep);
// Whether the control's entry passes the row's rule.
bool passes(const Row &row);
// Adds the row's key to keys, with what the setting becomes once the file holds it. kept, a
// stored value the control could not show, goes back as it was and the setting stays.
void stage(const Row &row, KeyWriter &keys, const QString *kept);

} // namespace pref_table
