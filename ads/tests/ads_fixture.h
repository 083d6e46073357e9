/*
 * Prepares the process-wide state that the ad windows read (the store, an environment variable and
 * the desktop opener) before each test and clears it afterwards. A derived fixture runs this SetUp
 * first, then writes its files and loads its window. The static helpers drive the builder by
 * setting the selection and calling its handlers directly, and column() reads the result back from
 * the grid.
 */
#pragma once

#include "ads/desktop_opener.h"
#include "ads/frmMakeScript.h"
#include "ads/group_cells.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <initializer_list>

// The ad windows over a throw-away data folder, a standing clock, captured messages and a
// recording desktop opener.
class AdsWindowTest : public ::testing::Test {
protected:
    static constexpr const char *kData = "C:\\Data";

    void SetUp() override
    {
        // Remembered so that TearDown leaves the variable in place when the environment already
        // had it.
        m_hadAutoAnswer = qEnvironmentVariableIsSet("KELVANE_AUTO_ANSWER");
        qputenv("KELVANE_AUTO_ANSWER", "1");
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = QString::fromLatin1(kData);
        s.SoftwareName = QStringLiteral("Keldra 3");
        // Later than the clock's 2026, so new entries end on 31-Dec-2030 until a test changes
        // either year.
        s.VersionYear = QStringLiteral("2030");
        s.IniFileName = QStringLiteral("keldra.ini");
        s.FrameWidth = 1280;
        s.FrameHeight = 720;
        // With edition 1 the builder's library leaves out .flc files; a test that wants them
        // changes this before loading the window.
        s.KeldraEdition = 1;
        for (const char *folder : { "ads", "scripts", "images", "data" })
            QDir().mkpath(root.native(s.DataFolder + u'\\' + QLatin1String(folder)));
        setDesktopOpenerForAds([this](const QString &path) {
            opened << path;
            return true;
        });
    }

    void TearDown() override
    {
        // The opener captured this fixture's address, so it is dropped before the fixture is
        // destroyed.
        setDesktopOpenerForAds(nullptr);
        for (const char *w : { "frmMakeScript", "frmScriptsForEdit", "frmYesNo", "frmInputBox",
                               "frmMsgBox" })
            platform::windows::unload(QLatin1String(w));
        // Destroys the windows while the store's values, the clock and the folder are still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetStore();
        if (!m_hadAutoAnswer)
            qunsetenv("KELVANE_AUTO_ANSWER");
    }

    frmMakeScript *builder()
    {
        // Also returns a builder that is already open, which is how the chooser tests reach the
        // one their button opened.
        return qobject_cast<frmMakeScript *>(
            platform::windows::load(QStringLiteral("frmMakeScript")));
    }

    // A file in the data folder's ads (or another sub-folder).
    void file(const QString &name, const QByteArray &bytes = "x", const char *folder = "ads")
    {
        root.writeFile(QString::fromLatin1(kData) + u'\\' + QLatin1String(folder) + u'\\' + name,
            bytes);
    }

    // Selects a library file as a click does.
    static void pick(frmMakeScript *w, const QString &name)
    {
        // Refreshes the list, so files written after the window was loaded are found. A failed
        // ASSERT below leaves only this helper; the calling test goes on.
        w->Form_Activate();
        const auto found = w->File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        w->File1->setCurrentItem(found.first());
        w->File1_Click();
    }

    // Adds one entry per library file named.
    static void addAll(frmMakeScript *w, std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            pick(w, QString::fromLatin1(name));
            w->cmdAdd_Click();
        }
    }

    static void click(frmMakeScript *w, int row, int column)
    {
        // Setting the current cell does not count as a click in Qt, so the handler is called as
        // well.
        w->FlexGrid1->setCurrentCell(row, column);
        w->FlexGrid1_Click();
    }

    static QStringList column(const QTableWidget *grid, int c, int from = 1)
    {
        QStringList texts;
        for (int r = from; r < grid->rowCount(); ++r)
            texts << group_cells::text(grid, r, c);
        return texts;
    }

    // Members are destroyed in reverse order: useClock, which holds the clock's address, goes
    // before clock, and the folder goes last of these.
    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    platform::FakeClock clock { QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0)) };
    platform::ScopedClock useClock { &clock };
    QStringList opened;

private:
    bool m_hadAutoAnswer = false;
};
