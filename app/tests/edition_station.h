/*
 * Puts the process-wide guard options, product name and store in place for one edition row before
 * loading the main window, then on destruction takes the windows down before resetting the options
 * and store.
 */
#pragma once

#include "app/frmMain.h"
#include "core/edition.h"
#include "core/store.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "testing/test_root.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

// One edition's station, its main window loaded as at start-up.
class EditionStation {
public:
    explicit EditionStation(const EditionRow &edition)
    {
        frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
        platform::setProductName(QString::fromLatin1(edition.productName));
        // With a null folderWord no folder is made on drive C.
        if (edition.folderWord)
            QDir().mkpath(root.native(QStringLiteral("C:\\") + QLatin1String(edition.folderWord)));
        resetStore();
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
    }

    ~EditionStation()
    {
        unloadAll();
        m_main.reset();
        frmMain::setGuardOptions({});
        resetStore();
    }

    static void unloadAll()
    {
        // frmMain is left out because m_main owns it and deletes it itself.
        for (const QString &name : platform::windows::registeredNames())
            if (name != QLatin1String("frmMain"))
                platform::windows::unload(name);
        // Runs deletions queued by deleteLater now, without an event loop, so the destructor
        // finishes them before m_main goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    testing_support::TestRoot root;

private:
    std::unique_ptr<frmMain> m_main;
};
