/*
 * Checks that a label signals each real change of its caption, whether set by method or by
 * property, and that user settings are saved in a file under the test's root folder.
 */
#include "platform/change_label.h"
#include "platform/paths.h"
#include "platform/user_settings.h"
#include "testing/test_root.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace platform;

TEST(ChangeLabel, RaisesChangeWhenItsCaptionChangesByCodeOrByProperty)
{
    ChangeLabel label;
    QSignalSpy spy(&label, &ChangeLabel::Change);
    label.setText("1048592");
    label.setProperty("text", "255"); // as a dialog writes a return label
    label.setProperty("text", "255"); // the same caption again: no change
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(label.text(), "255");
}

TEST(UserSettings, KeptUnderTheRootOutsideTheDrives)
{
    testing_support::TestRoot root;
    // Nothing is saved under the fresh root yet, so the caller's default comes back. Further down,
    // the same section and key under another application name give an empty string, which shows
    // that applications do not share values.
    EXPECT_EQ(user_settings::GetSetting("BFColorPicker", "Slots", "Color3", "16777215"), "16777215");
    ASSERT_TRUE(user_settings::SaveSetting("BFColorPicker", "Slots", "Color3", "255"));
    EXPECT_EQ(user_settings::GetSetting("BFColorPicker", "Slots", "Color3"), "255");
    EXPECT_EQ(user_settings::GetSetting("Other", "Slots", "Color3"), "");
    const QString file = user_settings::filePath();
    EXPECT_TRUE(file.startsWith(root.path()));
    EXPECT_FALSE(file.startsWith(root.path() + "/drives"));
    EXPECT_TRUE(QFileInfo::exists(file));
}
