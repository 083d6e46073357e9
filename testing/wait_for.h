#pragma once

#include <QDeadlineTimer>
#include <QTest>

#include <functional>

namespace testing_support {

// Runs the event loop until condition holds or ms have passed; returns the condition.
inline bool waitFor(const std::function<bool()> &condition, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(5);
    return condition();
}

} // namespace testing_support
