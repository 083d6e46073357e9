/*
 * Polls the counts with one background request at a time: the timer method opens it, and a good
 * reply passes through Text1_Change into the shared store and on to the sink. An open-request flag
 * links the timer to the reply.
 */
#include "playout/poll_result.h"

#include "core/asp_parser.h"
#include "core/http_get.h"
#include "core/store.h"
#include "platform/value_rules.h"

#include <QLineEdit>

PollResult::PollResult(QLineEdit *Text1, CountsSink counts)
    : m_text1(Text1)
    , m_counts(std::move(counts))
{
}

void PollResult::tmrPOLL_Timer()
{
    // A slow service must not pile requests up, one per tick.
    if (m_open)
        return;
    const QUrl url = serviceRequest(store().PollServiceHost, QStringLiteral("/getpollscore.asp"),
        { { "userid", store().JOVAKID } });
    if (!url.isValid())
        return;
    HttpOptions options;
    options.timeoutMs = timeoutMilliseconds;
    options.maxBytes = kMaxReplyBytes;
    // Set before the call, so the reply handler's reset always comes after it.
    m_open = true;
    httpGet(url, options, this, [this](const HttpReply &r) {
        m_open = false;
        if (r.ok) {
            if (m_text1)
                m_text1->setText(r.text);
            Text1_Change(r.text);
        }
        emit requestFinished();
    });
}

void PollResult::Text1_Change(const QString &reply)
{
    SettingsStore &s = store();
    // Each count is converted before it is assigned, so a bad "polly" keeps its old value and
    // "polln" is still read.
    const auto take = [&](const char *key, int16_t &count) {
        try {
            count = platform::textToI16(ASPParser(reply, QLatin1String(key), QStringLiteral("&")));
        } catch (const platform::RuntimeError &) {
            // Not a 16-bit number: the count stays.
        }
    };
    take("polly", s.PollYesCount);
    take("polln", s.PollNoCount);
    if (m_counts)
        m_counts(s.PollYesCount, s.PollNoCount);
}
