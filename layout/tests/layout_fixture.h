#pragma once

// A fresh store on a temporary root with the edition's data folder, as the layout's writers
// and readers see it after start-up.

#include "core/store.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

namespace layout_fixture {

inline const QString kDataFolder = QStringLiteral("C:\\Keldra3");
inline const QString kEditionFile = QStringLiteral("C:\\Keldra3\\keldra.ini");
inline const QString kLogoFile = QStringLiteral("C:\\Keldra3\\chlogo.ini");

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = kDataFolder;
        s.IniFileName = QStringLiteral("keldra.ini");
        s.IniPath = kEditionFile;
        s.Resolution = 720;
        s.OutWidth = 720;
        s.OutHeight = 576;
        s.FrameWidth = 720;
        s.FrameHeight = 576;
        root.writeFile(QStringLiteral("C:\\Keldra3\\playLogs\\.keep"), {});
    }
    void TearDown() override { resetStore(); }

    // The file's lines, CR LF taken off.
    QStringList lines(const QString &storedPath) const
    {
        QStringList all
            = QString::fromLatin1(root.readFile(storedPath)).split(QStringLiteral("\r\n"));
        if (!all.isEmpty() && all.last().isEmpty())
            all.removeLast();
        return all;
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
};

} // namespace layout_fixture
