#pragma once

#include <QCoreApplication>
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

// Delivers every event posted so far, and those their handlers post in turn: a count taken
// next includes all that was already on its way through the event loop.
inline void flushPostedEvents()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents();
}

} // namespace testing_support
