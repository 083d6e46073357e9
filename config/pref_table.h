#pragma once

#include "core/number_boxes.h"
#include "core/store.h"

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

class FileListBox;
class KeyWriter;
class frmPref;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

// The settings window's controls, one row each in the order they are made: what each is, its
// caption and where it sits.
namespace pref_table {

// One option of an array of options.
template <size_t N> struct Pick {
    std::array<QRadioButton *, N> frmPref::*options;
    int index;
};

// The window member a control is made for; none for a caption.
// clang-format off
using Member = std::variant<std::monostate, QCheckBox *frmPref::*, QLineEdit *frmPref::*,
    QLabel *frmPref::*, QPushButton *frmPref::*, QGroupBox *frmPref::*, QWidget *frmPref::*,
    QRadioButton *frmPref::*, QSlider *frmPref::*, QComboBox *frmPref::*,
    FileListBox *frmPref::*, Pick<3>, Pick<4>>;
// clang-format on

enum Look : unsigned {
    Hidden = 1,
    Off = 2, // disabled
    On = 4, // checked
    Zero = 8, // shows 0
    Fill = 16, // fills its background
};

// A control of the pages and of the hidden panels. The parent is named by its object name, or
// "#" and the tab of its page; an empty place leaves the control's own size.
struct Control {
    Member member;
    const char *name;
    const char *caption;
    const char *parent;
    QRect place;
    // The most characters an operator may type; text the window sets itself is kept whole, so a
    // stored value longer than the box survives the next Save.
    int limit = 0;
    unsigned look = 0;
    const char *tip = nullptr;
    int group = 0; // the options that exclude each other share a group
};

// Makes the controls in the order the table gives, on the window's pages.
void build(frmPref &w, const std::array<QWidget *, 5> &pages);

} // namespace pref_table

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

// The range a number entry (Rule::InRange) must lie in.
number_boxes::RangeOf rangeOf(const char *key);

// The editions with the HD layout: their own resolutions and the card output.
bool hdLayout(const SettingsStore &s);

// Shows the row's setting in its control; a stored value the control cannot show goes to keep.
using Keep = std::function<void(const QString &key, const QString &value)>;
void load(const Row &row, const Keep &keep);
// Whether the control's entry passes the row's rule.
bool passes(const Row &row);
// Adds the row's key to keys, with what the setting becomes once the file holds it. kept, a
// stored value the control could not show, goes back as it was and the setting stays.
void stage(const Row &row, KeyWriter &keys, const QString *kept);

} // namespace pref_table
