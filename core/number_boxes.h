#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <limits>

class QAbstractButton;
class QLineEdit;
class QWidget;

// The boxes whose number a Save stores: each is marked with the caption that names it to the
// operator, the range its number must lie in and the button that saves it. A Save asks
// accept() first, so a letter or a number out of range is refused by name and nothing is
// written.
namespace number_boxes {

struct Range {
    double low = std::numeric_limits<double>::lowest();
    double high = std::numeric_limits<double>::max();
    bool whole = true; // rounded half to even before the range is looked at
    bool empty = false; // an empty box passes: the Save puts the window's own default there
    bool unit = false; // the number may be followed by a unit of its own ("32 C"), kept as typed
    bool zero = false; // 0 passes as well: the key's own default
};

// A font size that shows on air, or 0 for the key's default where zero is set.
Range fontSize(bool zero = false);

// Any value of a 16-bit whole number, or from low up to its top.
Range whole16(double low = -32768);
// A byte.
Range byte();
// A place within the output (its window or its frame, whichever is larger): 0 to one less than
// its height or width (a 16-bit top where the output is not fixed yet).
Range downTheOutput();
Range acrossTheOutput();
// A size up to the output's height or width; 0 is the key's default (the loader's rule).
Range outputHeight();
Range outputWidth();
// The same within the output frame, in the units the video squeeze and the vertical ads use.
Range downTheFrame();
Range acrossTheFrame();
Range frameHeight();
Range frameWidth();

// The range is asked at each check, so one that follows the output is current.
using RangeOf = std::function<Range()>;

// Marks box; save is the button whose press stores its number (may be null).
void mark(QLineEdit *box, const QString &caption, RangeOf range, QAbstractButton *save);

// Whether the box is marked, and what it was marked with.
bool isMarked(const QWidget *box);
QString captionOf(const QLineEdit *box);
Range rangeOf(const QLineEdit *box);
QAbstractButton *saveOf(const QLineEdit *box);
// Every marked box of the window, in the order they were made.
QList<QLineEdit *> boxesOf(const QWidget *window);
// Those of them that save stores: a window's other buttons keep boxes of their own.
QList<QLineEdit *> boxesOf(const QWidget *window, const QAbstractButton *save);

// The box's number, when its whole text (blanks around it allowed) is a number in its range.
bool holdsNumber(const QLineEdit *box, double *value = nullptr);
// The same for a text that is to go into the box (a row of a table the box edits).
bool holdsNumber(const QLineEdit *box, const QString &text, double *value = nullptr);
// What the operator is told of the box's text, or nothing when it passes.
QString refusal(const QLineEdit *box);
// What the operator is told when the box is refused, whatever it holds.
QString wording(const QLineEdit *box);
// The first of boxes whose text is refused, or null.
QLineEdit *firstRefused(std::initializer_list<QLineEdit *> boxes);
QLineEdit *firstRefused(const QList<QLineEdit *> &boxes);

// Marks boxes whose text is kept as typed: no Save, send or graphic reads a number from them.
// A combo box stands for the box it types into.
void markText(std::initializer_list<QWidget *> boxes);
bool isText(const QWidget *box);

// Every box of the window an operator can type into that is neither marked as a number box
// nor as text; a combo box stands for the box it types into.
QList<QWidget *> unclassified(const QWidget *window);

// Shows the refusal of the first refused box (ShowMsg) and gives it the focus: false then, and
// the Save must write nothing.
bool accept(std::initializer_list<QLineEdit *> boxes);
bool accept(const QList<QLineEdit *> &boxes);

} // namespace number_boxes
