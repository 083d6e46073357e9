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
};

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

// The box's number, when its whole text (blanks around it allowed) is a number in its range.
bool holdsNumber(const QLineEdit *box, double *value = nullptr);
// What the operator is told of the box's text, or nothing when it passes.
QString refusal(const QLineEdit *box);
// The first of boxes whose text is refused, or null.
QLineEdit *firstRefused(std::initializer_list<QLineEdit *> boxes);
QLineEdit *firstRefused(const QList<QLineEdit *> &boxes);

// Shows the refusal of the first refused box (ShowMsg) and gives it the focus: false then, and
// the Save must write nothing.
bool accept(std::initializer_list<QLineEdit *> boxes);
bool accept(const QList<QLineEdit *> &boxes);

} // namespace number_boxes
