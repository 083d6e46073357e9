#pragma once

#include <QString>

// Writes keys of section General one at a time through IniPath, as the settings editors do.
// The first key that cannot be written stops the run: later puts write nothing.
class KeyWriter {
public:
    bool put(const QString &key, const QString &text);
    bool failed() const { return !m_failedFile.isEmpty(); }
    // "<file> could not be written", naming the file the failed key went to.
    QString failureMessage() const;

private:
    QString m_failedFile;
};
