#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

// A control's saved properties as its host keeps them: named values in the order written.
class PropertyBag {
public:
    // Replaces the value of an existing name in its place, or adds it at the end.
    void WriteProperty(const QString &name, const QVariant &value);
    std::optional<QVariant> ReadProperty(const QString &name) const;

    QStringList names() const;
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    QList<std::pair<QString, QVariant>> m_entries;
};
