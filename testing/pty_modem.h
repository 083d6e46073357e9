#pragma once

#include "testing/wait_for.h"

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace testing_support {

// The modem's side of a pseudo-terminal: the program opens slavePath() as its serial device,
// the test reads its commands and writes the modem's replies.
class PtyModem {
public:
    PtyModem()
        : m_master(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_slave = QString::fromLocal8Bit(::ptsname(m_master));
    }
    ~PtyModem()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    PtyModem(const PtyModem &) = delete;
    PtyModem &operator=(const PtyModem &) = delete;

    QString slavePath() const { return m_slave; }

    // Waits until the program has sent `bytes`; what came before them is dropped.
    bool expect(const QByteArray &bytes, int ms = 20000)
    {
        const bool seen = waitFor(
            [&] {
                drain();
                return m_received.contains(bytes);
            },
            ms);
        if (seen)
            m_received.remove(0, m_received.indexOf(bytes) + bytes.size());
        return seen;
    }
    // Everything sent since the last expect.
    QByteArray received()
    {
        drain();
        return m_received;
    }
    // Waits until the program has let go of the device: nothing it is said after can reach it.
    bool released(int ms = 20000)
    {
        return waitFor(
            [&] {
                pollfd p { m_master, 0, 0 };
                return ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP);
            },
            ms);
    }
    void say(const QByteArray &bytes) { (void)!::write(m_master, bytes.constData(), bytes.size()); }
    // Answers each command with OK.
    bool accept(const QList<QByteArray> &commands)
    {
        for (const QByteArray &c : commands) {
            if (!expect(c + '\r'))
                return false;
            say("\r\nOK\r\n");
        }
        return true;
    }

private:
    void drain()
    {
        char buffer[512];
        ssize_t n;
        while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
            m_received.append(buffer, n);
    }

    int m_master;
    QString m_slave;
    QByteArray m_received;
};

} // namespace testing_support
