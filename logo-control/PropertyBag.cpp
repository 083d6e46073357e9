/*
 * Keeps named values in a list searched from the front; rewriting a name keeps its place, and an
 * absent name reads as nullopt, which differs from a stored empty value.
 */
#include "logo-control/PropertyBag.h"

void PropertyBag::WriteProperty(const QString &name, const QVariant &value)
{
    for (auto &entry : m_entries) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({ name, value });
}

std::optional<QVariant> PropertyBag::ReadProperty(const QString &name) const
{
    for (const auto &entry : m_entries)
        if (entry.first == name)
            return entry.second;
    return std::nullopt;
}

QStringList PropertyBag::names() const
{
    QStringList list;
    for (const auto &entry : m_entries)
        list << entry.first;
    return list;
}
