#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

// The settings editors' writer of keys of section General, in one of two ways:
// - put writes one key at once through IniPath; the first key that cannot be written stops the
//   run, and later puts write nothing;
// - add keeps a key with what its settings value becomes once the file holds it, and commit
//   writes the kept keys in one rewrite, in the order added, then sets their values; when the
//   file cannot be written no value is set.
class KeyWriter {
public:
    bool put(const QString &key, const QString &text);

    void add(const QString &key, const QString &text, std::function<void()> apply = {});
    bool commit(const QString &file);

    bool failed() const { return !m_failedFile.isEmpty(); }
    QString failedFile() const { return m_failedFile; }
    // "<file> could not be written", naming the file the failed key went to.
    QString failureMessage() const;

private:
    QList<std::pair<QString, QString>> m_keys;
    std::vector<std::function<void()>> m_applies;
    QString m_failedFile;
};
