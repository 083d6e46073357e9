#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// A throw-away root for the drive model: made in a temporary folder and set as the root, so a
// test never touches the user's. Drive C exists; other drives are made on request.
class TestRoot {
public:
    TestRoot();
    ~TestRoot();

    QString path() const { return m_dir.path(); }
    // Native path of a stored path ("C:\Kelvane\x.ini") without any case matching.
    QString native(const QString &storedPath) const;
    void makeDrive(QChar drive) const;
    // Writes bytes to a stored path, making its folders.
    void writeFile(const QString &storedPath, const QByteArray &bytes) const;
    QByteArray readFile(const QString &storedPath) const;

private:
    QTemporaryDir m_dir;
    QString m_oldRoot;
};

} // namespace testing_support
