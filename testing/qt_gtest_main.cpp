#include "platform/faults.h"
#include "platform/window_look.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Headless and silent, and a system message box never waits for a person.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // One screen of a station's size, on which every window opens at the size it was built
    // with (windows are kept within their screen); a test wanting another screen starts a
    // program with its own.
    QTemporaryDir screens;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.isValid()) {
        QFile config(screens.filePath(QStringLiteral("screens.json")));
        if (config.open(QIODevice::WriteOnly)
            && config.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920,)"
                            R"( "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                            R"( "dpr": 1}]})")
                > 0) {
            config.close();
            qputenv(
                "QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
        }
    }
    if (qEnvironmentVariableIsEmpty("KELVANE_AUTO_ANSWER"))
        qputenv("KELVANE_AUTO_ANSWER", "1");
    if (qEnvironmentVariableIsEmpty("KELVANE_NO_SOUND"))
        qputenv("KELVANE_NO_SOUND", "1");
    // The program's own event dispatch, so a test meets what the station does with a fault.
    platform::faults::Application app(argc, argv);
    // The windows' own look, as the program draws them.
    platform::useWindowLook();
    // A fault the net catches is a failure of the test that met it, unless the test expects one.
    platform::faults::setHandler([](const QString &where, const QString &what, bool) {
        ADD_FAILURE() << "raised out of " << where.toStdString() << ": " << what.toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
