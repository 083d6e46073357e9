#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Headless and silent, and a system message box never waits for a person.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("KELVANE_AUTO_ANSWER"))
        qputenv("KELVANE_AUTO_ANSWER", "1");
    if (qEnvironmentVariableIsEmpty("KELVANE_NO_SOUND"))
        qputenv("KELVANE_NO_SOUND", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
