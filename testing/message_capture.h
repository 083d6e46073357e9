#pragma once

#include "platform/messages.h"

#include <QStringList>

namespace testing_support {

// Collects every message the program shows while it lives, as "title|text".
class MessageCapture {
public:
    MessageCapture()
    {
        platform::messages::setObserver(
            [this](const QString &title, const QString &text) { m_all << title + '|' + text; });
    }
    ~MessageCapture() { platform::messages::setObserver(nullptr); }

    const QStringList &all() const { return m_all; }
    // Only the texts.
    QStringList texts() const
    {
        QStringList t;
        for (const QString &m : m_all)
            t << m.section('|', 1);
        return t;
    }
    void clear() { m_all.clear(); }

private:
    QStringList m_all;
};

} // namespace testing_support
