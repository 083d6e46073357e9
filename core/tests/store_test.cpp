#include "core/store.h"

#include <gtest/gtest.h>

// Every fixture starts from a reset store, so a value the reset missed would leak from one test
// into the next. A value from each part of the store, and a reference taken before the reset.
TEST(Store, ResetClearsEveryPartInPlace)
{
    SettingsStore &held = store();
    held.VistrelEdition = 1;
    held.FontNames = QStringList{QStringLiteral("Arial")};
    held.JOVAKID = QStringLiteral("42");
    held.ShowLogo1 = -1;
    held.FriendlyName1 = QStringLiteral("Camera");
    held.LastBrowseFolder = QStringLiteral("C:\\Clips");
    held.ExtraCategoryPaths = QStringList{QStringLiteral("C:\\Extra")};
    held.LiveSession = -1;
    held.CurrentListName = QStringLiteral("Evening");

    resetStore();

    ASSERT_EQ(&store(), &held);
    EXPECT_EQ(held.VistrelEdition, 0);
    EXPECT_TRUE(held.FontNames.isEmpty());
    EXPECT_TRUE(held.JOVAKID.isEmpty());
    EXPECT_EQ(held.ShowLogo1, 0);
    EXPECT_TRUE(held.FriendlyName1.isEmpty());
    EXPECT_TRUE(held.LastBrowseFolder.isEmpty());
    EXPECT_TRUE(held.ExtraCategoryPaths.isEmpty());
    EXPECT_EQ(held.LiveSession, 0);
    EXPECT_TRUE(held.CurrentListName.isEmpty());
}

// A value with a start other than 0 or empty would also be the value every test starts from,
// unnoticed. Empty texts and lists and zero numbers are all-zero bytes; the one value with a
// start of its own is cleared before the bytes are read.
TEST(Store, EveryValueStartsAsZeroOrEmpty)
{
    SettingsStore &held = store();
    held.ShowLogo1 = -1;
    held.FontNames = QStringList { QStringLiteral("Arial") };
    resetStore();
    EXPECT_EQ(held.ManualsFolder, QStringLiteral("C:\\Kelvane\\Manuals"));
    held.ManualsFolder = QString();

    const auto *bytes = reinterpret_cast<const unsigned char *>(&held);
    for (std::size_t at = 0; at < sizeof held; ++at)
        ASSERT_EQ(bytes[at], 0) << "byte " << at << " of the store";
    resetStore();
}
