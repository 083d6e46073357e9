#pragma once

// The program's main window loaded in this process over a test root, with fake capture devices,
// for tests that start live sessions on the real player.
#include "core/capture_device_use.h"
#include "app/frmMain.h"
#include "core/store.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/device_sources.h"
#include "playout/frmPlay.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

class LiveFixture : public ::testing::Test {
protected:
    // Loads the main window for the product, whose settings file lies in folder and names
    // C:\Clips as its first video folder.
    void start(const char *product, const char *settingsFile, const QString &folder,
        std::shared_ptr<pexorin::DeviceSource> devices = pexorin::FakeDeviceTable::builtIn())
    {
        qputenv("KELVANE_AUTO_ANSWER", "1");
        resetStore();
        CaptureDeviceInUse.fill(0);
        pexorin::setDeviceSource(std::move(devices));
        frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
        platform::setProductName(QString::fromLatin1(product));
        root.writeFile("C:\\Kelvane\\" + QString::fromLatin1(settingsFile),
            "[General]\r\nVideoPath1=C:\\Clips\r\n");
        root.writeFile(folder + "\\" + QString::fromLatin1(settingsFile),
            "[General]\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n");
        QDir().mkpath(root.native("C:\\Clips"));
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
    }

    void TearDown() override
    {
        for (const char *name : { "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        // The windows go now, with their players' threads, not after the application.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
        pexorin::setDeviceSource(nullptr);
        frmMain::setGuardOptions({});
        platform::setProductName(m_product);
        resetStore();
    }

    // Live input 1 on the built-in test camera's colour bars, without sound.
    static void useTestCamera(SettingsStore &s)
    {
        s.InCardNo = 0;
        s.InputNo = 0;
        s.InWidth = 320;
        s.InHeight = 240;
        s.AudioCardNo = -1;
    }

    // The output's last composed frame.
    static QImage frameOf(frmPlay *output)
    {
        output->Pexor1->compositor().keepFrames(true);
        return output->Pexor1->compositor().lastFrame();
    }

    std::string said() const { return messages.all().join('\n').toStdString(); }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;

private:
    std::unique_ptr<frmMain> m_main;
    const QString m_product = platform::productName();
};
