#pragma once

#include "core/store.h"
#include "platform/clock.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/playlist_grid_view.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

#include <gtest/gtest.h>

#include <initializer_list>

// A working window over a throw-away data folder, a standing clock and captured messages.
class PlaylistWindowTest : public ::testing::Test {
protected:
    static constexpr const char *kData = "C:\\Kelvane\\Data";
    static constexpr const char *kRunning = "C:\\Kelvane\\Data\\PlayList.Ref";
    static constexpr const char *kBackup = "C:\\Kelvane\\Data\\PlayList.bak";

    void SetUp() override
    {
        m_hadAutoAnswer = qEnvironmentVariableIsSet("KELVANE_AUTO_ANSWER");
        qputenv("KELVANE_AUTO_ANSWER", "1");
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = QString::fromLatin1(kData);
        s.SoftwareName = QStringLiteral("Kelvane");
        // The list's start the window's load shows; without it the load shows the present time.
        s.TopVideoTime = QStringLiteral("060000");
        QDir().mkpath(root.native(s.DataFolder + "\\PlayLogs"));
    }

    void TearDown() override
    {
        platform::windows::unload(QStringLiteral("frmMovieData"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetStore();
        if (!m_hadAutoAnswer)
            qunsetenv("KELVANE_AUTO_ANSWER");
    }

    frmMovieData *open()
    {
        platform::windows::unload(QStringLiteral("frmMovieData"));
        auto *w
            = qobject_cast<frmMovieData *>(platform::windows::load(QStringLiteral("frmMovieData")));
        // The browser reports the category folders this data folder lacks.
        messages.clear();
        return w;
    }

public:
    // Replaces the grid's item rows; each row lists its cells from Time on, the rest empty.
    static void fill(
        frmMovieData *w, std::initializer_list<std::initializer_list<const char *>> rows)
    {
        w->FlexG->setRowCount(1);
        for (const auto &row : rows) {
            const int r = w->FlexG->rowCount();
            w->FlexG->setRowCount(r + 1);
            int c = 0;
            for (const char *text : row)
                grid_cells::setText(w->FlexG, r, c++, QString::fromLatin1(text));
        }
    }

    static QStringList column(const PlaylistGridView *grid, int c)
    {
        QStringList texts;
        for (int r = 1; r < grid->rowCount(); ++r)
            texts << grid_cells::text(grid, r, c);
        return texts;
    }

    // A cell's background; invalid when it has none.
    static QColor cellColour(const PlaylistGridView *grid, int r, int c)
    {
        const QBrush brush = grid_cells::background(grid, r, c);
        return brush.style() == Qt::NoBrush ? QColor() : brush.color();
    }

protected:

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    platform::FakeClock clock { QDateTime(QDate(2026, 12, 14), QTime(9, 30, 0)) };
    platform::ScopedClock useClock { &clock };

private:
    bool m_hadAutoAnswer = false;
};
