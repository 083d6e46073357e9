#include "core/playlist_alignment.h"

#include "core/dialogs.h"
#include "core/playlist_record.h"
#include "core/running_list.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/value_rules.h"

#include <cstdlib>
#include <exception>

namespace {

constexpr int kSixHours = 21600;
constexpr int kDay = 86400;
// What any other failure counts as: an invalid procedure call.
constexpr int kOtherError = 5;

struct TopRecord {
    int count = 0;
    PlaylistRecord row;
};

// The running list's count and record 1, a list the disk did not take included.
TopRecord readTop()
{
    int error = 0;
    if (!runningList().pull(&error))
        throw platform::RuntimeError(error);
    const QList<PlaylistRecord> &rows = runningList().rows();
    TopRecord top;
    top.count = int(rows.size());
    if (!rows.isEmpty())
        top.row = rows.first();
    return top;
}

// A Time field as seconds since midnight; a date alone is midnight, and text that is no date
// fails as a type mismatch.
int secondsOfDay(const QString &time)
{
    const std::optional<QDateTime> value = platform::textToDate(time);
    if (!value)
        throw platform::RuntimeError(platform::RuntimeError::TypeMismatch);
    return value->time().msecsSinceStartOfDay() / 1000;
}

} // namespace

void alignRunningPlaylist(const std::function<bool()> &dropTop)
{
    try {
        TopRecord top = readTop();
        const int n = top.count;
        if (n == 0)
            return;
        const int now = platform::timeOfDay().msecsSinceStartOfDay() / 1000;
        const int due = secondsOfDay(top.row.Time);
        int d = due - now;
        if (d > kSixHours)
            d = -(kDay - due + now);
        if (d >= 0)
            return;

        int e = -d;
        int expected = n;
        for (int pass = 1; pass <= n; ++pass) {
            if (pass > 1)
                top = readTop();
            // A list that did not shrink was not rewritten: going on would charge the same item
            // twice.
            if (top.count == 0 || top.count != expected)
                return;
            e -= top.row.Duration;
            if (e > 0) {
                // A failed rewrite has been reported by DeleteTopVideo itself.
                if (!dropTop())
                    return;
                --expected;
                continue;
            }
            store().PlayPoint = top.row.Duration - std::abs(e);
            return;
        }
    } catch (const platform::RuntimeError &error) {
        ShowMsg(QStringLiteral("Error when Setting Times DPOV") + QString::number(error.number()));
    } catch (const std::exception &) {
        ShowMsg(QStringLiteral("Error when Setting Times DPOV") + QString::number(kOtherError));
    }
}
