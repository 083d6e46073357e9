/*
 * Gives the settings-window tests a station of their own: SetUp() clears the store, moves the
 * configuration folder into a temporary root and fills in one edition, and open() then loads
 * frmPref by name without showing it. The store and the environment are shared by the whole
 * process, so TearDown() unloads the windows first and then restores both. A test that needs
 * another edition calls setEdition() before open().
 */
#pragma once

#include "config/frmPref.h"
#include "core/edition.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

// The settings window on a temporary root: an edition's values in the store, its data folder with
// the scripts and vertical-ad folders, and the autostart folder inside the root.
class PrefTest : public ::testing::Test {
protected:
    static constexpr const char *kData = "C:\\Data";
    static constexpr const char *kIni = "C:\\Data\\test.ini";

    void SetUp() override
    {
        resetStore();
        m_xdg = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + "/config"));
        QDir().mkpath(root.native("C:\\Kelvane"));
        QDir().mkpath(root.native("C:\\Data\\scripts"));
        QDir().mkpath(root.native("C:\\Data\\verticalads"));
        setEdition("Lumivo5");
    }

    void TearDown() override
    {
        for (const char *name : { "frmPref", "frmBrowse", "frmShowPNG", "frmViewFLC",
                 "frmColorPicker", "frmPlay", "frmMovieData", "frmMsgBox" })
            platform::windows::unload(QString::fromLatin1(name));
        resetStore();
        // Null means the variable was not set before, so it is removed again rather than left
        // behind empty.
        if (m_xdg.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_xdg);
    }

    // The values start-up would leave for a fresh station of that edition.
    static void setEdition(const char *product)
    {
        SettingsStore &s = store();
        applyEditionFlags(selectEdition(QString::fromLatin1(product)), s);
        // Reads the flags that applyEditionFlags() has just set, so it must come after that call.
        // The scales are the frame divided by 800 and 600: 1280 / 800 = 1.6 and 720 / 600 = 1.2,
        // or 720 / 800 = 0.9 and 576 / 600 = 0.96.
        const bool hd = s.KeldraEdition == 1 || s.QuillorProEdition == 1;
        s.Resolution = hd ? 1280 : 720;
        s.ScaleX = hd ? 1.6 : 0.9;
        s.ScaleY = hd ? 1.2 : 0.96;
        s.FrameWidth = hd ? 1280 : 720;
        s.FrameHeight = hd ? 720 : 576;
        s.OutHeight = hd ? 720 : 576;
        s.DataFolder = QString::fromLatin1(kData);
        s.IniFileName = QStringLiteral("test.ini");
        s.SoftwareName = QStringLiteral("Station");
        s.DisplayUnitNumber = 1;
        s.RefHz = 50;
        s.DecklinkVol = 80;
        s.FLCBGCOLOR = QStringLiteral("0");
        s.SCROLLTOP = 450;
        s.ScrollTopSetting = 450;
        // The list ends with an empty entry that FontCount leaves out: three entries, count 2.
        s.FontNames = QStringList { QStringLiteral("Arial"), QStringLiteral("Courier"), QString() };
        s.FontCount = 2;
        s.NowNextFont = QStringLiteral("Arial");
    }

    frmPref *open()
    {
        return qobject_cast<frmPref *>(platform::windows::load(QStringLiteral("frmPref")));
    }

    QString text(const char *storedPath) const
    {
        return QString::fromLatin1(root.readFile(QString::fromLatin1(storedPath)));
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;

private:
    QByteArray m_xdg;
};
