// The output window's own boxes of the console's graphics: the Now text's box, and the poll
// result's timer and text, whose counts go to the poll box.
#include "playout/frmPlay.h"

#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "playout/output_neighbours.h"
#include "playout/playout.h"
#include "playout/poll_result.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

void frmPlay::buildConsoleGraphics()
{
    const auto hidden = [this](QWidget *widget, const char *name) {
        widget->setParent(this);
        widget->hide();
        return named(widget, QString::fromLatin1(name));
    };
    PicMovieName = hidden(new QLabel, "PicMovieName");
    const auto timer = [this](const char *name, int interval) {
        auto *t = named(new QTimer(this), QString::fromLatin1(name));
        t->setInterval(interval);
        return t;
    };
    tmrPOLL = timer("tmrPOLL", 15000);
    Text1 = named(new QLineEdit(this), QStringLiteral("Text1"));
    Text1->hide();
    // The poll's answer as it came, read by the poll's own parser.
    number_boxes::markText({ Text1 });
    m_poll = std::make_unique<PollResult>(Text1, [this](int yes, int no) {
        if (OnAirGraphics *graphics = m_playout->ports.graphics)
            graphics->call(QStringLiteral("setPollCounts"), { yes, no });
    });
    connect(tmrPOLL, &QTimer::timeout, m_poll.get(), &PollResult::tmrPOLL_Timer);
    platform::windows::addProvider(this, m_poll.get());
}
