#include "core/air_text.h"

#include "core/debug_trace.h"
#include "platform/text_picture.h"

#include <QHash>
#include <QSet>

namespace {

// The texts already cut at each place, as hashes of the trace file, the place, the length and
// the text; items that take turns on one layer are each traced once in each trace file, so a
// data folder changed during the session gets its own line. Forgotten when it grows past this.
constexpr qsizetype kCutsKept = 4096;

QSet<size_t> &cutsTraced()
{
    static QSet<size_t> cuts;
    return cuts;
}

} // namespace

QString airText(const QString &text, int lineHeight, const QString &where)
{
    QString shown = platform::text_picture::start(text, lineHeight);
    if (shown.size() == text.size())
        return shown;
    const size_t cut = qHashMulti(0, debugTracePath(), where, text.size(), text);
    QSet<size_t> &cuts = cutsTraced();
    if (!cuts.contains(cut)) {
        if (cuts.size() >= kCutsKept)
            cuts.clear();
        cuts.insert(cut);
        appendDebugTrace(QStringLiteral("%1: a text of %2 characters is cut to its first %3")
                             .arg(where)
                             .arg(text.size())
                             .arg(shown.size()));
    }
    return shown;
}

QString airText(const QString &text, const QFont &font, const QString &where)
{
    return airText(text, platform::text_picture::lineHeight(font), where);
}
