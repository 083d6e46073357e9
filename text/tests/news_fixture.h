/*
 * Prepares the shared store and a data folder before each test and takes down the windows the test
 * opened. Tests load a window with open(), act on it, and read the outcome from the files under
 * root, from messages and from calls. A derived fixture that overrides SetUp must call this one
 * first, because it replaces the whole store.
 */
#pragma once

#include "core/store.h"
#include "platform/windows.h"
#include "testing/message_capture.h"
#include "testing/output_window_fake.h"
#include "testing/test_root.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

// The news windows over a throw-away data folder of a news edition, with captured messages and
// what reaches a recording output window.
class NewsTest : public ::testing::Test {
protected:
    static constexpr const char *kData = "C:\\Data";

    void SetUp() override
    {
        // Noted before the variable is set, so TearDown unsets it only when it was not there
        // before.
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
        // The sizes a station's start gives keys of 0.
        s.BNSize = 20;
        s.capfontSize = 15;
        s.FontNames
            = QStringList { QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"), QString() };
        // Counts the two named fonts, not the empty entry that ends the list.
        s.FontCount = 2;
        for (const char *folder : { "Info1", "Info2", "Info3", "Info4", "skins" })
            QDir().mkpath(root.native(s.DataFolder + u'\\' + QLatin1String(folder)));
        output_fake::setRecorder([this](const QString &procedure, const QVariantList &args) {
            calls << output_fake::line(procedure, args);
        });
    }

    void TearDown() override
    {
        // The recorder holds a pointer to this fixture, so it must go before the fixture does.
        output_fake::setRecorder({});
        for (const char *w : { "frmNewsRelevant", "frmEditNotepad", "frmWeather", "frmEditRTFNews",
                 "frmShowPNG", "frmMsgBox", "frmBrowse" })
            platform::windows::unload(QLatin1String(w));
        // No event loop runs between tests, so deferred deletions are carried out here, before the
        // store is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetStore();
        if (!m_hadAutoAnswer)
            qunsetenv("KELVANE_AUTO_ANSWER");
    }

    template <typename W> W *open(const char *name)
    {
        return qobject_cast<W *>(platform::windows::load(QLatin1String(name)));
    }

    QString file(const QString &name) const { return QString::fromLatin1(kData) + u'\\' + name; }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    QStringList calls; // what reached the recording output window

private:
    bool m_hadAutoAnswer = false;
};
