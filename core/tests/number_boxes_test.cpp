/*
 * Checks text boxes that must hold a number within a range. A box is marked with a name, a
 * function that gives its range and its save button; after that its text can be tested, explained
 * by a refusal message, or accepted together with other boxes. Because the range comes from a
 * function, it can follow the store as settings change. The fixture supplies the window that owns
 * the boxes and captures the messages that accept shows.
 */
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/windows.h"
#include "testing/message_capture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class NumberBoxesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        // The window is the parent and deletes both widgets, so the fixture holds plain pointers
        // to them.
        box = new QLineEdit(&window);
        box->setObjectName(QStringLiteral("txtTop"));
        save = new QPushButton(&window);
    }

    void TearDown() override
    {
        // Unloading may leave the message box to a deferred delete. No event loop runs here, so
        // those deletes are sent by hand before the next test.
        platform::windows::unload(QStringLiteral("frmMsgBox"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetStore();
    }

    QWidget window;
    QLineEdit *box = nullptr;
    QPushButton *save = nullptr;
    testing_support::MessageCapture messages;
};

} // namespace

TEST_F(NumberBoxesTest, TheWholeTextMustBeANumberOfTheRange)
{
    number_boxes::mark(box, "Top", [] { return number_boxes::Range { 0, 10 }; }, save);
    // The number is rounded half to even before the range is tested: 10.5 becomes 10 and passes,
    // 10.6 becomes 11 and fails, and -0.4 becomes 0 and passes.
    const struct {
        const char *text;
        bool passes;
        double value;
    } cases[] = {
        { "7", true, 7 }, { " 7 ", true, 7 }, { "+7", true, 7 }, { "10", true, 10 },
        { "0", true, 0 }, { "1e1", true, 10 }, { "10.5", true, 10 }, { ".5", true, 0 },
        { "-0.4", true, 0 }, { "11", false, 0 }, { "-1", false, 0 }, { "10.6", false, 0 },
        { "abc", false, 0 }, { "7px", false, 0 }, { "1 2", false, 0 }, { "&H5", false, 0 },
        { "", false, 0 }, { "-", false, 0 }, { "1e400", false, 0 }, { "94d824", false, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        box->setText(QString::fromLatin1(c.text));
        // -99 lies outside the range, so a pass that left the value unset would be noticed.
        double value = -99;
        EXPECT_EQ(number_boxes::holdsNumber(box, &value), c.passes);
        if (c.passes) {
            EXPECT_EQ(value, c.value);
        }
        EXPECT_EQ(number_boxes::refusal(box).isEmpty(), c.passes);
    }
}

TEST_F(NumberBoxesTest, TheRefusalNamesTheBoxAndItsRangeAndTheBoxFollowsTheOutput)
{
    SettingsStore &s = store();
    number_boxes::mark(box, "Top", number_boxes::downTheOutput, save);
    EXPECT_TRUE(number_boxes::isMarked(box));
    EXPECT_EQ(number_boxes::saveOf(box), save);
    EXPECT_EQ(number_boxes::boxesOf(&window), QList<QLineEdit *> { box });
    box->setText("600");
    EXPECT_TRUE(number_boxes::holdsNumber(box)) << "no output fixed yet: a 16-bit place";
    // An output 600 high has places 0 to 599, so the 600 in the box, accepted a moment ago, is now
    // refused without marking the box again.
    s.OutHeight = 600;
    EXPECT_FALSE(number_boxes::holdsNumber(box));
    EXPECT_EQ(number_boxes::refusal(box), "Not saved: Top must be a number from 0 to 599");
    // An output window kept small off the screen: the frame counts.
    s.OutHeight = 60;
    s.FrameHeight = 576;
    EXPECT_EQ(number_boxes::refusal(box), "Not saved: Top must be a number from 0 to 575");

    QLineEdit *other = new QLineEdit(&window);
    // This range has a lower end alone and allows an empty box, hence the wording "1 or more" in
    // the message below.
    number_boxes::mark(other, "Size", [] { return number_boxes::Range { .low = 1, .empty = true }; },
        save);
    other->setText("");
    box->setText("12");
    EXPECT_TRUE(number_boxes::accept({ box, other }));
    EXPECT_TRUE(messages.texts().isEmpty());
    other->setText("0");
    EXPECT_FALSE(number_boxes::accept(number_boxes::boxesOf(&window)));
    EXPECT_EQ(messages.texts(), QStringList { "Not saved: Size must be a number of 1 or more" });

    // A deleted box must drop out of the window's list, or accept would reach a dead pointer.
    delete other;
    EXPECT_EQ(number_boxes::boxesOf(&window), QList<QLineEdit *> { box });
}
