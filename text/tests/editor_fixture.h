/*
 * Gives each message editor test its own small world: a store filled by hand, a data folder under
 * a throw-away root and a recorder for messages. SetUp fills the store and makes the folders
 * before a test asks for the editor, and TearDown unloads the windows before it resets the store
 * they work from. The helpers go through the same buttons and list a user would, so a test calls
 * makeNew or pick first and then reads the editor's fields or the files on disk.
 */
#pragma once

#include "core/store.h"
#include "platform/rich_text_box.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "text/frmEditRTFNews.h"
#include "text/frmMakeInfoLine.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

// The message editor over a throw-away data folder of a news edition, on line 1 unless a test
// opens another, with captured messages.
class EditorTest : public ::testing::Test {
protected:
    static constexpr const char *kData = "C:\\Data";

    void SetUp() override
    {
        // Remembered so that TearDown removes the variable only when it was not there before the
        // test.
        m_hadAutoAnswer = qEnvironmentVariableIsSet("KELVANE_AUTO_ANSWER");
        qputenv("KELVANE_AUTO_ANSWER", "1");
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = QString::fromLatin1(kData);
        s.IniFileName = QStringLiteral("quillor.ini");
        s.IniPath = s.DataFolder + QStringLiteral("\\quillor.ini");
        s.SoftwareName = QStringLiteral("Quillor 3");
        s.QuillorEdition = 1;
        s.Resolution = 720;
        s.CurrRTF = 1;
        s.FontNames
            = QStringList { QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"), QString() };
        // Counts the two named fonts; the empty third entry of the list is left out.
        s.FontCount = 2;
        for (const char *folder : { "Info1", "Info2", "Info3", "Info4", "skins" })
            QDir().mkpath(root.native(s.DataFolder + u'\\' + QLatin1String(folder)));
    }

    void TearDown() override
    {
        for (const char *w : { "frmEditRTFNews", "frmMakeInfoLine", "frmInputBox", "frmMsgBox",
                 "frmBrowse", "frmColorPicker" })
            platform::windows::unload(QLatin1String(w));
        // Carries out deletions still queued for the windows, since no event loop runs here to do
        // it before the store is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetStore();
        if (!m_hadAutoAnswer)
            qunsetenv("KELVANE_AUTO_ANSWER");
    }

    frmEditRTFNews *editor()
    {
        return qobject_cast<frmEditRTFNews *>(
            platform::windows::load(QStringLiteral("frmEditRTFNews")));
    }

    // "Make New" with a name, rich text or a Unicode line.
    void makeNew(frmEditRTFNews *e, const QString &name, bool unicode = false)
    {
        e->Command15->click();
        auto *dialog = qobject_cast<frmMakeInfoLine *>(
            platform::windows::find(QStringLiteral("frmMakeInfoLine")));
        // A failure here leaves only this helper; the calling test runs on.
        ASSERT_NE(dialog, nullptr);
        dialog->txtName->setText(name);
        if (unicode)
            dialog->chkUnicode->click();
        dialog->cmdOK->click();
    }

    // Picks a message of the list as a click does.
    static void pick(frmEditRTFNews *e, const QString &name)
    {
        // Reads the folder again, so that a file written after the list was filled is found.
        e->File1->Refresh();
        const auto found = e->File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        e->File1->setCurrentItem(found.first());
        e->File1_Click();
    }

    // file("Info1\\A.txt") gives C:\Data\Info1\A.txt, the path the program works with; exists has
    // root turn that into the real place on disk.
    QString file(const QString &name) const { return QString::fromLatin1(kData) + u'\\' + name; }
    bool exists(const QString &name) const { return QFile::exists(root.native(file(name))); }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;

private:
    bool m_hadAutoAnswer = false;
};
