/*
 * Keeps two program-wide registries keyed by box address, number boxes with their caption, range
 * and button, and free-text boxes, and judges typed text against them. A window registers its
 * boxes first. At a Save, accept() walks them through firstRefused() and holdsNumber(), which asks
 * rangeOf() for the range at that moment, and shows the wording() of the first that fails.
 * unclassified() lists the editable boxes found in neither registry. An entry goes when its box is
 * destroyed.
 */
#include "core/number_boxes.h"

#include "core/dialogs.h"
#include "core/store.h"
#include "platform/value_rules.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace number_boxes {

namespace {

struct Mark {
    QString caption;
    RangeOf range;
    QPointer<QAbstractButton> save;
};

// Built at the first call and shared by all windows. The keys are addresses for lookup and are not
// dereferenced.
QHash<const QObject *, Mark> &marks()
{
    static QHash<const QObject *, Mark> m;
    return m;
}

QSet<const QObject *> &texts()
{
    static QSet<const QObject *> t;
    return t;
}

// An output or frame size, or the top of a 16-bit number while it is not fixed.
double sizeOr16(double size)
{
    // Left at 0, an unset size would give a place the range 0 to -1, which refuses every number.
    return size >= 1 ? size : 32767;
}

QString numberText(double v)
{
    return platform::numberText(v);
}

// The output's height and width: of its window or of the frame it composes, whichever is
// larger (an edition without an output on screen keeps a window of 80 x 60).
double outputDown()
{
    // The frame is cut to whole units before the comparison. The 16-bit top comes in when the
    // larger of the two is below 1.
    return sizeOr16(std::max(double(store().OutHeight), std::floor(store().FrameHeight)));
}

double outputAcross()
{
    return sizeOr16(std::max(double(store().OutWidth), std::floor(store().FrameWidth)));
}

} // namespace

Range whole16(double low)
{
    return { low, 32767, true };
}

Range fontSize(bool zero)
{
    return { .low = 6, .high = 200, .zero = zero };
}

Range byte()
{
    return { 0, 255, true };
}

Range downTheOutput()
{
    // Places count from 0: an output 1080 high takes 0 to 1079 here, while outputHeight() takes
    // 1080 too.
    return { 0, outputDown() - 1, true };
}

Range acrossTheOutput()
{
    return { 0, outputAcross() - 1, true };
}

Range outputHeight()
{
    return { 0, outputDown(), true };
}

Range outputWidth()
{
    return { 0, outputAcross(), true };
}

Range downTheFrame()
{
    return { 0, std::floor(sizeOr16(store().FrameHeight)), true };
}

Range acrossTheFrame()
{
    return { 0, std::floor(sizeOr16(store().FrameWidth)), true };
}

Range frameHeight()
{
    return { 0, std::floor(sizeOr16(store().FrameHeight)), true };
}

Range frameWidth()
{
    return { 0, std::floor(sizeOr16(store().FrameWidth)), true };
}

void mark(QLineEdit *box, const QString &caption, RangeOf range, QAbstractButton *save)
{
    if (!box)
        return;
    // Connected at the first mark alone; marking again just replaces the entry. Without the
    // removal, a new box at the same address would inherit the old mark.
    if (!marks().contains(box))
        QObject::connect(box, &QObject::destroyed, [](QObject *gone) { marks().remove(gone); });
    marks().insert(box, { caption, std::move(range), save });
}

void markText(std::initializer_list<QWidget *> boxes)
{
    for (QWidget *box : boxes) {
        if (!box || texts().contains(box))
            continue;
        texts().insert(box);
        QObject::connect(box, &QObject::destroyed, [](QObject *gone) { texts().remove(gone); });
    }
}

bool isText(const QWidget *box)
{
    return box && texts().contains(box);
}

QList<QWidget *> unclassified(const QWidget *window)
{
    QList<QWidget *> found;
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        if (box->isReadOnly() || isMarked(box) || isText(box))
            continue;
        QWidget *owner = box->parentWidget();
        // A spin or date box takes only what it can hold.
        if (qobject_cast<QAbstractSpinBox *>(owner))
            continue;
        // The search also finds the line edit inside an editable combo box. The combo is what
        // markText() was given, so it is looked up and reported in place of its edit.
        if (auto *combo = qobject_cast<QComboBox *>(owner); combo && combo->lineEdit() == box) {
            if (!isText(combo) && !isMarked(combo))
                found << combo;
            continue;
        }
        found << box;
    }
    for (QPlainTextEdit *box : window->findChildren<QPlainTextEdit *>())
        if (!box->isReadOnly() && !isText(box))
            found << box;
    for (QTextEdit *box : window->findChildren<QTextEdit *>())
        if (!box->isReadOnly() && !isText(box))
            found << box;
    return found;
}

bool isMarked(const QWidget *box)
{
    return box && marks().contains(box);
}

QString captionOf(const QLineEdit *box)
{
    return marks().value(box).caption;
}

Range rangeOf(const QLineEdit *box)
{
    const auto found = marks().constFind(box);
    // An unmarked box, or one marked without a range, gets the default Range: no bounds, rounded
    // to whole, empty text refused.
    if (found == marks().constEnd() || !found->range)
        return {};
    return found->range();
}

QAbstractButton *saveOf(const QLineEdit *box)
{
    return marks().value(box).save.data();
}

QList<QLineEdit *> boxesOf(const QWidget *window)
{
    QList<QLineEdit *> boxes;
    for (QLineEdit *box : window->findChildren<QLineEdit *>())
        if (isMarked(box))
            boxes << box;
    return boxes;
}

// A null save picks the marked boxes that were given no button or whose button has been destroyed.
QList<QLineEdit *> boxesOf(const QWidget *window, const QAbstractButton *save)
{
    QList<QLineEdit *> boxes = boxesOf(window);
    boxes.removeIf([save](const QLineEdit *box) { return saveOf(box) != save; });
    return boxes;
}

bool holdsNumber(const QLineEdit *box, double *value)
{
    return holdsNumber(box, box->text(), value);
}

bool holdsNumber(const QLineEdit *box, const QString &typed, double *value)
{
    // Signs, digits, one point and an exponent: what the stored files' readers take whole.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$"));
    // A number and then a unit: a blank or a sign that is no digit, point or exponent.
    static const QRegularExpression withUnit(
        QStringLiteral("^([+-]?(\\d+\\.?\\d*|\\.\\d+))(\\s|[^\\d.eEdD]|$)"));
    const QString text = platform::trimBlanks(typed).toString();
    const Range r = rangeOf(box);
    // An empty box reports 0 even where the range leaves 0 out, so a caller must look at the text
    // to tell the two apart.
    if (text.isEmpty() && r.empty) {
        if (value)
            *value = 0;
        return true;
    }
    QString digits = text;
    // With a unit allowed, "32 C" and "32C" both give 32, but "32D" is refused, as D could begin
    // an exponent.
    if (r.unit) {
        const QRegularExpressionMatch m = withUnit.match(text);
        if (!m.hasMatch())
            return false;
        digits = m.captured(1);
    } else if (!number.match(text).hasMatch()) {
        return false;
    }
    double v = 0;
    try {
        v = platform::leadingNumber(digits);
    } catch (const platform::RuntimeError &) {
        return false;
    }
    // NaN compares false with both bounds, so the range test below would let it through.
    if (!std::isfinite(v))
        return false;
    if (r.whole)
        v = platform::roundHalfEven(v);
    // Judged after rounding: for 0 to 255, 255.4 passes as 255, but 255.5 becomes 256 and is
    // refused. With zero set, 0.5 rounds to 0 and passes although it lies under the low bound.
    if ((v < r.low || v > r.high) && !(r.zero && v == 0))
        return false;
    // Written on success alone: after a refusal the caller's variable holds what it held before.
    if (value)
        *value = v;
    return true;
}

QString refusal(const QLineEdit *box)
{
    if (holdsNumber(box))
        return {};
    return wording(box);
}

QString wording(const QLineEdit *box)
{
    const Range r = rangeOf(box);
    const QString caption = captionOf(box).isEmpty() ? box->objectName() : captionOf(box);
    // The default limits mean no bound and go unnamed. fontSize(true) reads "a number from 6 to
    // 200, or 0 for its default".
    const bool bottom = r.low > std::numeric_limits<double>::lowest();
    const bool top = r.high < std::numeric_limits<double>::max();
    QString what = QStringLiteral("a number");
    if (bottom && top)
        what += QStringLiteral(" from %1 to %2").arg(numberText(r.low), numberText(r.high));
    else if (bottom)
        what += QStringLiteral(" of %1 or more").arg(numberText(r.low));
    else if (top)
        what += QStringLiteral(" of %1 or less").arg(numberText(r.high));
    if (r.zero)
        what += QStringLiteral(", or 0 for its default");
    if (r.unit)
        what += QStringLiteral(", a unit may follow");
    return QStringLiteral("Not saved: %1 must be %2").arg(caption, what);
}

QLineEdit *firstRefused(const QList<QLineEdit *> &boxes)
{
    for (QLineEdit *box : boxes)
        if (box && !holdsNumber(box))
            return box;
    return nullptr;
}

QLineEdit *firstRefused(std::initializer_list<QLineEdit *> boxes)
{
    return firstRefused(QList<QLineEdit *>(boxes));
}

// Names one box per try: others refused after it come up at the next Save. Null boxes and an empty
// list pass.
bool accept(const QList<QLineEdit *> &boxes)
{
    QLineEdit *refused = firstRefused(boxes);
    if (!refused)
        return true;
    ShowMsg(refusal(refused));
    refused->setFocus();
    return false;
}

bool accept(std::initializer_list<QLineEdit *> boxes)
{
    return accept(QList<QLineEdit *>(boxes));
}

} // namespace number_boxes
