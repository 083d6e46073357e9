/*
 * Gives each folder window test its own temporary root, where root.native turns stored Windows
 * paths into native ones. SetUp resets the store before it fills in an edition's values, and
 * TearDown unloads the windows before it resets the store again. Tests can switch editions through
 * setEdition and feed controls through drop.
 */
#pragma once

#include "core/edition.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

// The folder windows on a temporary root: the program folder, a data folder and an edition's
// values in the store.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        QDir().mkpath(root.native(QStringLiteral("C:\\Kelvane")));
        QDir().mkpath(root.native(QStringLiteral("C:\\Data")));
        setEdition("Keldra3");
    }

    void TearDown() override
    {
        for (const char *name :
            { "frmCat", "frmMoreCats", "frmSelectAdPath2", "frmMsgBox", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        // Nothing turns an event loop between tests, so deletions posted with deleteLater are
        // carried out here, before the store is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetStore();
    }

    static void setEdition(const char *product)
    {
        SettingsStore &s = store();
        applyEditionFlags(selectEdition(QString::fromLatin1(product)), s);
        // Set after the edition's flags, so these values hold whatever the edition brings.
        s.DataFolder = QStringLiteral("C:\\Data");
        s.IniFileName = QStringLiteral("test.ini");
        s.SoftwareName = QStringLiteral("Station");
    }

    QString makeFolder(const QString &stored) const
    {
        // Creates the native folder but returns the stored form, ready to be put into a setting or
        // a box.
        QDir().mkpath(root.native(stored));
        return stored;
    }

    // Drops the native paths onto a control, as a file manager would.
    static void drop(QWidget *target, const QStringList &nativePaths)
    {
        // Both events are sent synchronously, so the mime data can live on the stack; a target
        // must not keep the pointer.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &p : nativePaths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent event(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
};
