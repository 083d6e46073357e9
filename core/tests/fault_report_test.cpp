// An exception that reaches a handler, a timer or a call by name is reported once and the
// program goes on.
#include "core/fault_report.h"
#include "core/store.h"
#include "platform/faults.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A window with two ways to raise error 6: a click on its button and a call to Overflow by name.
// Q_OBJECT and the slots section put Overflow into the meta-object, where a slot can be found by
// its name.
class Raising : public QWidget {
    Q_OBJECT

public:
    Raising()
    {
        // The reports are checked against these object names: window and control appear as
        // frmRaising.cmdGo.
        setObjectName(QStringLiteral("frmRaising"));
        cmdGo = new QPushButton(this);
        cmdGo->setObjectName(QStringLiteral("cmdGo"));
        connect(cmdGo, &QPushButton::clicked, this, [] { throw platform::RuntimeError(6); });
    }
    QPushButton *cmdGo;

public slots:
    // Raises for positive numbers only; otherwise the result shows that the call really ran, as -4
    // gives 4.
    int Overflow(int v)
    {
        if (v > 0)
            throw platform::RuntimeError(6);
        return -v;
    }
};

class FaultReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        store().DataFolder = QStringLiteral("C:\\Keldra3");
        // Puts the playLogs folder in place; the trace file DEBUG.txt is read back from it.
        root.writeFile("C:\\Keldra3\\playLogs\\keep.txt", "");
        // setHandler returns the handler it replaces. It has to be kept before installFaultReport
        // runs, so that TearDown can bring it back for later tests.
        m_previous = platform::faults::setHandler(nullptr);
        installFaultReport();
    }
    void TearDown() override
    {
        platform::faults::setHandler(m_previous);
        resetStore();
    }

    // One element for each traced report. The empty piece after the last line break is skipped, so
    // a count of lines is a count of reports.
    QStringList debugLines() const
    {
        return QString::fromLatin1(root.readFile("C:\\Keldra3\\playLogs\\DEBUG.txt"))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;

private:
    platform::faults::Handler m_previous;
};

} // namespace

TEST_F(FaultReport, AClickThatRaisesIsTracedAndShownAndTheWindowGoesOn)
{
    Raising w;
    QTest::mouseClick(w.cmdGo, Qt::LeftButton);
    // The second click proves that the window still works after the first error. Both clicks are
    // traced, unlike repeated timer ticks.
    QTest::mouseClick(w.cmdGo, Qt::LeftButton);
    const QStringList lines = debugLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("frmRaising.cmdGo"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("error 6"))) << lines[0].toStdString();
    // An operator acted, so the message is shown.
    ASSERT_EQ(messages.all().size(), 2);
    EXPECT_TRUE(messages.all()[0].startsWith(QStringLiteral("Message!|Error in frmRaising.cmdGo")))
        << messages.all()[0].toStdString();
}

TEST_F(FaultReport, ATimerThatRaisesOnEveryTickIsTracedOnceWithoutAMessageAndKeepsTicking)
{
    int ticks = 0;
    QTimer timer;
    timer.setObjectName(QStringLiteral("tmrRaising"));
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] {
        ++ticks;
        throw platform::RuntimeError(13);
    });
    timer.start();
    // Three ticks mean that the timer went on after at least two raised errors.
    EXPECT_TRUE(testing_support::waitFor([&] { return ticks >= 3; }, 10000));
    timer.stop();
    // Once, not once a tick.
    const QStringList lines = debugLines();
    ASSERT_EQ(lines.size(), 1) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("tmrRaising"))) << lines[0].toStdString();
    // The part before the bar tells the kind of entry: Error here, Message! for the click above.
    ASSERT_EQ(messages.all().size(), 1);
    EXPECT_TRUE(messages.all()[0].startsWith(QStringLiteral("Error|Error in tmrRaising")))
        << messages.all()[0].toStdString();
}

TEST_F(FaultReport, ACallByNameThatRaisesIsDeliveredAndTraced)
{
    Raising w;
    const auto fine = platform::windows::callOn(&w, QStringLiteral("Overflow"), { -4 });
    EXPECT_TRUE(fine.delivered());
    EXPECT_EQ(fine.value.toInt(), 4);
    EXPECT_TRUE(debugLines().isEmpty());

    const auto raised = platform::windows::callOn(&w, QStringLiteral("Overflow"), { 4 });
    EXPECT_TRUE(raised.delivered());
    // After a raise the call still counts as delivered, but its value must be either invalid or 0.
    EXPECT_FALSE(raised.value.isValid() && raised.value.toInt() != 0);
    const QStringList lines = debugLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("frmRaising.Overflow: error 6")))
        << lines[0].toStdString();
}

// A handler with its own error trap gets what a procedure it calls by name raises, as it always
// did; only what no trap takes is reported, naming the procedure it came out of.
TEST_F(FaultReport, ACallersOwnTrapSeesWhatItsCallByNameRaisesFirst)
{
    Raising w;
    auto *cmdTrap = new QPushButton(&w);
    auto *cmdBare = new QPushButton(&w);
    cmdBare->setObjectName(QStringLiteral("cmdBare"));
    int trapped = 0;
    // The catch sits outside callOn, so the error has to pass through that call unreported;
    // nothing may be in DEBUG.txt afterwards.
    QObject::connect(cmdTrap, &QPushButton::clicked, &w, [&] {
        try {
            platform::windows::callOn(&w, QStringLiteral("Overflow"), { 4 });
        } catch (const platform::RuntimeError &e) {
            trapped = e.number();
        }
    });
    // With no catch in the handler the error leaves the click, and the report names both the
    // button with its event and the procedure that raised it.
    QObject::connect(cmdBare, &QPushButton::clicked, &w,
        [&] { platform::windows::callOn(&w, QStringLiteral("Overflow"), { 4 }); });

    QTest::mouseClick(cmdTrap, Qt::LeftButton);
    EXPECT_EQ(trapped, 6);
    EXPECT_TRUE(debugLines().isEmpty());

    QTest::mouseClick(cmdBare, Qt::LeftButton);
    const QStringList lines = debugLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("frmRaising.cmdBare MouseButtonRelease in "
                                                 "frmRaising.Overflow: error 6")))
        << lines[0].toStdString();
}

#include "fault_report_test.moc"
