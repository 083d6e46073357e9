// Every registered window, walked as a careless operator would while a session is on air: an
// overflowing number, an empty text and a 100 KB text typed into each of its text boxes, then
// each of its buttons pressed. Nothing may raise out of a handler, and air plays on.
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "app/tests/edition_station.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "platform/faults.h"
#include "platform/launcher.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/tests/media_fixtures.h"
#include "playout/frmPlay.h"
#include "playout/playout.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::waitFor;

// Buttons that start a session, end, empty or pause air, or leave the program: pressing them is
// the operator's choice, not a careless operator's fault.
const QSet<QString> kLeftAlone = {
    QStringLiteral("frmMain.cmdExit"),
    QStringLiteral("frmMain.cmdStart"),
    QStringLiteral("frmMovieData.cmdStartPlaylist"),
    QStringLiteral("frmMovieData.cmdStopSession"),
    QStringLiteral("frmMovieData.cmdExit"),
    QStringLiteral("frmMovieData.cmdPause"),
    // Clearing or deleting the rows of the list on air ends air when the list is saved.
    QStringLiteral("frmMovieData.cmdClear"),
    QStringLiteral("frmMovieData.Command9"),
    // Saving other folders for the categories moves the clips the list plays away.
    QStringLiteral("frmCat.Command2"),
    QStringLiteral("frmMovieData.cmdStartLive"),
    QStringLiteral("frmMovieData.cmdStart1"),
    QStringLiteral("frmMovieData.cmdStart2"),
    QStringLiteral("frmMovieData.cmdStart3"),
    QStringLiteral("frmMovieData.cmdStart4"),
};

// Windows that belong to the session itself: their boxes are walked, their buttons are the
// session's own controls above.
const QSet<QString> kSessionWindows = { QStringLiteral("frmPlay") };

QList<QWidget *> boxesOf(QWidget *w)
{
    QList<QWidget *> boxes;
    for (QWidget *c : w->findChildren<QWidget *>()) {
        if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        auto *combo = qobject_cast<QComboBox *>(c);
        if (qobject_cast<QLineEdit *>(c) || qobject_cast<QTextEdit *>(c)
            || qobject_cast<QPlainTextEdit *>(c) || (combo && combo->isEditable()))
            boxes << c;
    }
    return boxes;
}

void type(QWidget *box, const QString &text)
{
    if (!box->isEnabled())
        return;
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        if (line->isReadOnly())
            return;
        line->setFocus();
        line->selectAll();
        line->setText(text);
        // A key typed at the end, so a handler of what the operator types runs too.
        QTest::keyClick(line, Qt::Key_0);
    } else if (auto *edit = qobject_cast<QTextEdit *>(box)) {
        if (!edit->isReadOnly())
            edit->setPlainText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        if (!plain->isReadOnly())
            plain->setPlainText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(box)) {
        combo->setEditText(text);
    }
}

class WindowWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("KELVANE_POWER_OFF_LOG", QFile::encodeName(root.path() + "/poweroff.log"));
        prepareDirectStart(root);
        // The folders and files the windows open for the operator stay shut.
        m_opener = platform::launcher::desktopOpener();
        platform::launcher::setDesktopOpener(QStringLiteral("true"));
        m_previous = platform::faults::setHandler(
            [this](const QString &where, const QString &what, bool) {
                m_faults << where + QStringLiteral(" (") + m_typed.left(12) + QStringLiteral("): ")
                        + what;
            });
    }

    void TearDown() override
    {
        platform::faults::setHandler(m_previous);
        platform::launcher::setDesktopOpener(m_opener);
        EditionStation::unloadAll();
        m_main.reset();
        frmMain::setGuardOptions({});
        platform::setProductName(m_product);
        resetStore();
        qunsetenv("KELVANE_POWER_OFF_LOG");
    }

    // The items the day's play log lists, over the days the test ran on.
    int itemsPlayed() const { return copiedItemsLogged(root, QStringLiteral("WALK"), m_startDay); }

    frmPlay *startSession()
    {
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->tmrDirectStart_Timer();
        return qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
    }

    // Loads the window, shown as the operator sees it; nullptr when it does not load.
    static QWidget *open(const QString &name)
    {
        QWidget *w = platform::windows::load(name);
        if (w && !w->isVisible())
            w->show();
        return w;
    }

    // What the operator can press on the window: its named, enabled buttons.
    static QStringList buttonsOf(const QString &window, QWidget *w)
    {
        QStringList names;
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            const QString name = b->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || names.contains(name))
                continue;
            if (kLeftAlone.contains(window + QLatin1Char('.') + name)
                || kSessionWindows.contains(window))
                continue;
            names << name;
        }
        return names;
    }

    // Typing runs the boxes' change handlers outside any event the net sits under.
    void typeInto(const QString &window, QWidget *w, const QString &text)
    {
        for (QWidget *box : boxesOf(w)) {
            try {
                type(box, text);
            } catch (...) {
                m_faults << window + QLatin1Char('.') + box->objectName() + QStringLiteral(" typed ")
                        + text.left(12) + QStringLiteral(": ")
                        + platform::faults::describe(std::current_exception());
            }
        }
    }

    void walk(const QString &name, const QString &text)
    {
        m_typed = text;
        QWidget *w = open(name);
        if (!w)
            return;
        typeInto(name, w, text);
        QCoreApplication::processEvents();
        for (const QString &button : buttonsOf(name, w)) {
            // A button may close its window; the next one finds it loaded again.
            QPointer<QWidget> window = open(name);
            if (!window)
                return;
            auto *b = window->findChild<QAbstractButton *>(button);
            if (!b || !b->isEnabled())
                continue;
            if (window != w) {
                typeInto(name, window, text);
                w = window;
            }
            m_pressed << name + QLatin1Char('.') + button;
            QTest::mouseClick(b, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    QStringList m_faults;
    QSet<QString> m_pressed;
    QString m_typed;

private:
    std::unique_ptr<frmMain> m_main;
    const QString m_product = platform::productName();
    platform::faults::Handler m_previous;
    QString m_opener;
    const QDate m_startDay = QDate::currentDate();
};

} // namespace

TEST_F(WindowWalk, EveryBoxAndButtonOfEveryWindowLeavesTheProgramRunningAndAirPlaying)
{
    // Long enough that air is still on the list when the walk ends on a slow machine.
    QString error;
    ASSERT_TRUE(writeCopiedClipList(root, QStringLiteral("WALK"), 150, 3, 0x0000ff, &error))
        << error.toStdString();
    QPointer<frmPlay> output = startSession();
    ASSERT_NE(output, nullptr) << messages.all().join('\n').toStdString();
    ASSERT_TRUE(waitFor([&] { return itemsPlayed() >= 2; }, 60000));

    const QString big = QString(QStringLiteral("Kelvane 24 news ")).repeated(100 * 1024 / 16);
    const QStringList texts = { QStringLiteral("1e400"), QStringLiteral("94d824"), QString(), big };
    const QStringList windows = platform::windows::registeredNames();
    ASSERT_GT(windows.size(), 40);
    for (const QString &text : texts) {
        for (const QString &name : windows) {
            walk(name, text);
            // What the window opened closes with it, but for the session's own windows.
            for (const QString &other : platform::windows::registeredNames())
                if (other != QLatin1String("frmMain") && other != QLatin1String("frmMovieData")
                    && other != QLatin1String("frmPlay"))
                    platform::windows::unload(other);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_FALSE(output.isNull()) << "the output closed after " << name.toStdString();
        }
    }
    EXPECT_GT(m_pressed.size(), 200);
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.join('\n').toStdString();

    // Air plays on: the next items start and are logged.
    const int played = itemsPlayed();
    EXPECT_TRUE(waitFor([&] { return itemsPlayed() >= played + 2; }, 30000))
        << played << " played; on air: " << int(output->playout().state.onAir) << " at "
        << output->Pexor1->Position() << " of " << output->Pexor1->Duration() << "\n"
        << messages.all().mid(messages.all().size() - 15).join('\n').toStdString();
    EXPECT_FALSE(output.isNull());
}
