#pragma once

#include "platform/clock.h"
#include "platform/launcher.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "schedule/schedule_editor.h"
#include "schedule/session_console.h"
#include "schedule/tests/day_schedule_fixture.h"

#include <QCoreApplication>
#include <QTableView>

namespace schedule_testing {

// The working window in time-based playout on a temporary root, its clock set.
class ScheduleEditorTest : public DayScheduleTest {
protected:
    void SetUp() override
    {
        DayScheduleTest::SetUp();
        SettingsStore &s = store();
        s.TimeBasedPlayout = 1;
        s.MediaFilter = "*.AVI;*.MPG";
        s.VersionYear = "2026";
        root.writeFile("C:\\Data\\data\\keep.txt", "");
        // Folders are "opened" by a program that does nothing.
        platform::launcher::setDesktopOpener("true");
    }
    void TearDown() override
    {
        for (const char *name : { "frmTBPLSelect", "frmVideoPoint", "frmNSetFillerCat",
                 "frmAdWizard", "frmYesNo", "frmInputBox", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::launcher::setDesktopOpener("xdg-open");
        SlotPickBusy = 0;
        DayScheduleTest::TearDown();
    }

    // Opens the working window at the time given; the shown date is that day.
    frmMovieData *open(const QDateTime &at = QDateTime(QDate(2009, 6, 5), QTime(14, 20, 0)))
    {
        clock.set(at);
        w = qobject_cast<frmMovieData *>(platform::windows::load("frmMovieData"));
        EXPECT_NE(w, nullptr);
        editor = w ? &static_cast<SessionConsole *>(w->console())->editor() : nullptr;
        EXPECT_NE(editor, nullptr);
        messages.clear();
        return w;
    }

    // Windows that closed themselves are gone.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ScheduleGrid &shown() { return editor->day().MSHFlexGrid1; }
    QString at(int row, int col) { return shown().text(row, col); }
    void put(int row, int col, const QString &text)
    {
        shown().setText(row, col, text);
        editor->refresh();
    }
    void select(int row, int col) { editor->setCurrentCell(row, col); }
    // What the view shows of a cell.
    QVariant shownData(int row, int col, int role = Qt::DisplayRole)
    {
        return w->MSHFlexGrid1->model()->data(w->MSHFlexGrid1->model()->index(row, col), role);
    }

    platform::FakeClock clock;
    platform::ScopedClock useClock { &clock };
    frmMovieData *w = nullptr;
    ScheduleEditor *editor = nullptr;
};

} // namespace schedule_testing
