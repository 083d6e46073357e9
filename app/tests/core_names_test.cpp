// Core sits below every module that builds windows, so the only windows it may name are its own.
// What a window above wants from core (the answer to its reply code, its colour-picker calls) it
// registers itself. Comments count too: a comment naming a window above is where the next reach
// to it gets written.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

TEST(CoreNames, CoreNamesNoWindowAboveIt)
{
    const QDir core(QStringLiteral(KELVANE_SOURCE_DIR "/core"));
    QList<std::pair<QString, QString>> sources; // file name, text
    for (const QString &name : core.entryList({ "*.cpp", "*.h" }, QDir::Files, QDir::Name)) {
        QFile file(core.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        sources.append({ name, QString::fromUtf8(file.readAll()) });
    }

    const QRegularExpression registration(QStringLiteral(R"(KELVANE_REGISTER_WINDOW\((\w+)\))"));
    QSet<QString> own;
    for (const auto &[name, text] : std::as_const(sources)) {
        for (const QRegularExpressionMatch &m : registration.globalMatch(text))
            own.insert(m.captured(1));
    }
    ASSERT_TRUE(own.contains(QStringLiteral("frmBrowse"))) << "core's windows were not found";

    const QRegularExpression window(QStringLiteral(R"(\bfrm[A-Z]\w*)"));
    for (const auto &[name, text] : std::as_const(sources)) {
        for (const QRegularExpressionMatch &m : window.globalMatch(text)) {
            const qsizetype line = text.left(m.capturedStart()).count(u'\n') + 1;
            EXPECT_TRUE(own.contains(m.captured()))
                << "core/" << name.toStdString() << ':' << line << " names "
                << m.captured().toStdString()
                << ", which is no window of core: let that window register what it needs";
        }
    }
}
