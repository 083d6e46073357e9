#pragma once

#include <QObject>
#include <QStringList>

namespace platform {

// A telephone line device that answers incoming calls and hears their touch-tone digits. Its
// signals come on the thread that owns it (the user-interface thread); after close() none
// come, so a handler may close and reopen the line from inside one.
class TelephoneLine : public QObject {
    Q_OBJECT

public:
    enum CallState { Idle = 1, Offering = 2, Connected = 0x100 };
    Q_ENUM(CallState)

    // False when the line cannot be opened; it then stays closed.
    virtual bool open() = 0;
    // Hangs up any call and stops listening.
    virtual void close() = 0;
    virtual void answer() = 0;
    virtual void monitorDigits() = 0;

signals:
    void callStateChanged(platform::TelephoneLine::CallState state);
    void lineClosed();
    // The key's character code: '0' to '9', '*', '#'.
    void digitReceived(int key);
};

// A scripted line for tests: records what the program asks of it, and plays the caller's side.
class FakeTelephoneLine : public TelephoneLine {
    Q_OBJECT

public:
    explicit FakeTelephoneLine(QStringList *log = nullptr)
        : m_log(log)
    {
    }
    bool open() override
    {
        record(QStringLiteral("line.open"));
        m_open = !failOpen;
        return m_open;
    }
    void close() override
    {
        record(QStringLiteral("line.close"));
        m_open = false;
    }
    void answer() override { record(QStringLiteral("line.answer")); }
    void monitorDigits() override { record(QStringLiteral("line.monitorDigits")); }

    bool isOpen() const { return m_open; }
    // The caller's side; nothing reaches a closed line.
    void ring() { emitIfOpen([this] { emit callStateChanged(Offering); }); }
    void connectCall() { emitIfOpen([this] { emit callStateChanged(Connected); }); }
    void hangUp() { emitIfOpen([this] { emit callStateChanged(Idle); }); }
    void dropLine() { emitIfOpen([this] { emit lineClosed(); }); }
    void key(const QString &keys)
    {
        for (QChar c : keys)
            emitIfOpen([this, c] { emit digitReceived(c.unicode()); });
    }

    bool failOpen = false;

private:
    template <typename F>
    void emitIfOpen(F f)
    {
        if (m_open)
            f();
    }
    void record(const QString &line)
    {
        if (m_log)
            *m_log << line;
    }

    QStringList *m_log;
    bool m_open = false;
};

} // namespace platform
