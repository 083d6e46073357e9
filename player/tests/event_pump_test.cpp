/*
 * Posts numbered messages to a Pexor, or lets small GStreamer graphs run to their end, and checks
 * which signals come out, on which thread and how often. A message takes effect only when the
 * posted events of the control's thread are delivered, so a test must call sendPostedEvents,
 * flush, or wait in a running event loop before it looks at the result. A graph keeps its ending
 * as a waiting event until a message makes the pump take it, and much of the checking is about
 * what happens to that event while the programme is paused.
 */
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/event_pump.h"
#include "player/graph.h"
#include "player/tests/media_fixtures.h"
#include "testing/wait_for.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using namespace pexorin;

namespace {

// Every event of the control, recorded with its arguments and the thread that raised it.
struct EventLog {
    // The connections name no receiver object, so each lambda runs directly in the thread that
    // emits the signal; that is what makes currentThread() the raising thread. The lambdas hold
    // this log's address, so it must not be copied or moved.
    explicit EventLog(Pexor &p)
    {
        auto add = [this](const QString &e) {
            entries << e;
            threads << QThread::currentThread();
        };
        QObject::connect(&p, &Pexor::Complete, [add] { add("Complete"); });
        QObject::connect(&p, &Pexor::Started, [add] { add("Started"); });
        QObject::connect(&p, &Pexor::OpenComplete, [add] { add("OpenComplete"); });
        QObject::connect(&p, &Pexor::ScrollOver, [add](int i) { add(QString("ScrollOver %1").arg(i)); });
        QObject::connect(&p, &Pexor::ScrollOverLR, [add](int i) { add(QString("ScrollOverLR %1").arg(i)); });
        QObject::connect(&p, &Pexor::LayerComplete,
                         [add](int i) { add(QString("LayerComplete %1").arg(i)); });
        QObject::connect(&p, &Pexor::LayerVideoComplete,
                         [add](int i) { add(QString("LayerVideoComplete %1").arg(i)); });
        QObject::connect(&p, &Pexor::FrameComplete, [add](int i, int n) {
            add(QString("FrameComplete %1 %2").arg(i).arg(n));
        });
    }
    // Filled in step with threads, one entry each per signal; a test that clears this list alone
    // breaks the pairing.
    QStringList entries;
    QList<QThread *> threads;
};

struct Message {
    int message;
    int64_t wParam;
    int64_t lParam;
};

// Joining the worker first means the whole list is queued, in order, before delivery starts. The
// events are then delivered in the calling thread, so the results can be checked as soon as this
// returns.
void postFromWorker(Pexor &pexor, const std::vector<Message> &list)
{
    const PostMessageFn post = [&pexor](int m, int64_t w, int64_t l) { pexor.postMessage(m, w, l); };
    std::thread worker([&] {
        for (const Message &m : list)
            post(m.message, m.wParam, m.lParam);
    });
    worker.join();
    QCoreApplication::sendPostedEvents();
}

// A pipeline that runs to its end at once.
std::unique_ptr<CDSGraph> shortGraph(int buffers)
{
    auto g = std::make_unique<CDSGraph>();
    GstElement *src = g->makeElement("videotestsrc", "src");
    // The source sends end of stream after this many frames, which is what makes the graph finish
    // by itself.
    g_object_set(src, "num-buffers", buffers, nullptr);
    g->makeElement("fakesink", "sink");
    g_object_set(g->element("sink"), "sync", FALSE, nullptr);
    g->link({"src", "sink"});
    return g;
}

// With no frame limit the source never ends, so a programme made from this adds no ending of its
// own to a test about layers.
std::unique_ptr<CDSGraph> liveGraph()
{
    auto g = std::make_unique<CDSGraph>();
    GstElement *src = g->makeElement("videotestsrc", "src");
    g_object_set(src, "is-live", TRUE, nullptr);
    g->makeElement("fakesink", "sink");
    g->link({"src", "sink"});
    return g;
}

// Only asks whether an event is waiting and leaves it in the graph, so the test can still decide
// when it is handled. False means that ten seconds passed without one.
bool waitForEnd(CDSGraph &g)
{
    return QTest::qWaitFor([&g] { return g.hasEvents(); }, 10000);
}

} // namespace

TEST(EventPump, MessagesFromAnotherThreadRaiseEventsOnTheControlsThread)
{
    // Numbers in the event text come from the message: 1030 passes on wParam, 1031 both values, so
    // {1031, 4, 12} must give "FrameComplete 4 12". Indexes outside the slots, such as -1 and 50,
    // must be ignored quietly.
    const struct {
        Message message;
        const char *event; // nullptr: nothing raised
    } cases[] = {
        {{1028, 0, 0}, "Complete"},
        {{1030, 7, 0}, "LayerComplete 7"},
        {{1031, 4, 12}, "FrameComplete 4 12"},
        {{1034, 0, 0}, "Started"},
        {{1042, 0, 0}, "LayerVideoComplete 0"},
        {{1043, 0, 0}, "OpenComplete"},
        {{1027, 5, 5}, nullptr},  // slot 5 is not scrolling
        {{1029, 3, 3}, nullptr},
        {{1027, -1, -1}, nullptr},
        {{1029, 50, 50}, nullptr},
        {{5258, 0, 0}, nullptr},
        {{275, 2, 0}, nullptr},   // another timer id
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.message);
        // A new control for each row keeps one message's effects out of the next.
        Pexor pexor;
        EventLog log(pexor);
        postFromWorker(pexor, {c.message});
        EXPECT_EQ(log.entries, c.event ? QStringList{c.event} : QStringList());
        for (QThread *t : log.threads)
            EXPECT_EQ(t, pexor.thread());
    }
}

TEST(EventPump, ScrolledOutSlotsReportOnceWithTextSlotsAbove100)
{
    Pexor pexor;
    EventLog log(pexor);
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    pexor.compositor().SetBitmapOverlay(5, picture, 0, 0, -1, 255, 2, 0);
    pexor.SetTextOverlay(3, "News", 0, 0, "Arial", 12, 0, 0, 0xFFFFFF, -1, -3, 0);
    pexor.SetTextOverlay(4, "Still", 0, 0, "Arial", 12, 0, 0, 0xFFFFFF, -1, 0, 0);

    // The second message for a slot stays silent because the first report ended its scrolling.
    // Text slot 3 comes out as 100 + 3 = 103, and text slot 4 reports nothing because it was set
    // without movement.
    postFromWorker(pexor, {{1027, 5, 5}, {1027, 5, 5}, {1029, 3, 3}, {1029, 3, 3}, {1029, 4, 4}});
    EXPECT_EQ(log.entries, (QStringList{"ScrollOver 5", "ScrollOver 103"}));

    // Set scrolling again, it reports again.
    pexor.compositor().SetBitmapOverlay(55, picture, 0, 0, -1, 255, 0, 1);
    // The overlay was set with index 55, yet it is slot 5 that scrolls again and reports.
    postFromWorker(pexor, {{1027, 5, 5}});
    EXPECT_EQ(log.entries.size(), 3);
    EXPECT_EQ(log.entries.last(), "ScrollOver 5");
}

TEST(EventPump, FirstFrameOfTheNewGraphDropsThePreviousOne)
{
    Pexor pexor;
    pexor.setPreviousGraph(std::make_unique<CDSGraph>());
    pexor.setCurrentGraph(std::make_unique<CDSGraph>());
    // Kept as a plain pointer, since the control owns the graph, to show that the same object is
    // still current afterwards.
    CDSGraph *current = pexor.currentGraph();
    postFromWorker(pexor, {{1026, 0, 0}});
    EXPECT_EQ(pexor.previousGraph(), nullptr);
    EXPECT_EQ(pexor.currentGraph(), current);
}

TEST(EventPump, EndTimeRule)
{
    // All three conditions must hold: an end time other than zero, a position strictly past it,
    // and a running graph. Of these rows only 5.04 against 5.0 while running meets them.
    const struct {
        double endTime, position;
        bool running, reached;
    } cases[] = {
        {0.0, 100.0, true, false}, // no end time
        {5.0, 5.0, true, false},   // equal is not past
        {5.0, 5.04, true, true},
        {5.0, 9.0, false, false},  // paused at its end
        {5.0, 1.0, true, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EventPump::endTimeReached(c.endTime, c.position, c.running), c.reached)
            << c.endTime << " " << c.position << " " << c.running;
}

TEST(EventPump, TimerCheckStopsARunningGraphPastItsEndTime)
{
    Pexor pexor;
    EventLog log(pexor);
    // Thirty frames at the source's default rate of 30 per second last one second, so the finished
    // graph stands well past the end time of 0.5. No listener is set, so Complete has to come from
    // the timer message.
    pexor.setCurrentGraph(shortGraph(30));
    CDSGraph &g = *pexor.currentGraph();
    g.endTime = 0.5;
    g.run();
    ASSERT_TRUE(waitForEnd(g));

    g.pause();
    g.isRunning(1000);
    pexor.postMessage(275, 1, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(log.entries.isEmpty()) << "a paused programme is not ended";

    // The position is still past the end time; only the running state differs from the check
    // above.
    g.run();
    g.isRunning(1000);
    pexor.postMessage(275, 1, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(log.entries, QStringList{"Complete"});
    EXPECT_FALSE(g.isRunning(1000));

    // The checks above posted the timer message by hand, so this covers the real timer, though
    // only that it is active.
    pexor.startEndTimeTimer();
    EXPECT_TRUE(pexor.endTimeTimerActive());
}

TEST(EventPump, EndOfTheProgrammeGraphRaisesComplete)
{
    Pexor pexor;
    QSignalSpy complete(&pexor, &Pexor::Complete);
    pexor.setCurrentGraph(shortGraph(5));
    CDSGraph &g = *pexor.currentGraph();
    // Passing the notice on through postMessage queues it for the control's thread, where the
    // event loop inside qWaitFor delivers it.
    g.setNotify([&pexor](int m, int64_t w, int64_t l) { pexor.postMessage(m, w, l); });
    g.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.count() > 0; }, 10000));
    EXPECT_EQ(complete.count(), 1);
    EXPECT_FALSE(g.isRunning(1000));
}

TEST(EventPump, AnEndThatFindsTheProgrammeNotRunningWaitsUntilItRuns)
{
    Pexor pexor;
    QSignalSpy complete(&pexor, &Pexor::Complete);
    pexor.setCurrentGraph(shortGraph(5));
    CDSGraph &g = *pexor.currentGraph();
    // Nobody listens yet, so the ending stays in the graph while it is paused.
    g.run();
    ASSERT_TRUE(waitForEnd(g));
    g.pause();
    ASSERT_FALSE(g.isRunning(1000));

    // The notice of the waiting end comes as soon as someone listens; it is kept, not lost.
    g.setNotify([&pexor](int m, int64_t w, int64_t l) { pexor.postMessage(m, w, l); });
    // The notice is posted as the listener is set; the paused graph makes no other.
    testing_support::flushPostedEvents();
    EXPECT_EQ(complete.count(), 0);
    EXPECT_TRUE(g.hasEvents());

    // The test posts nothing itself here: running the graph again must be enough to bring out the
    // kept ending.
    g.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete.count() > 0; }, 10000));
    // The ended stream's threads are idle: what they told is posted, and no more can come.
    ASSERT_TRUE(media_fixtures::waitUntilStreamEnded(g.pipeline()));
    testing_support::flushPostedEvents();
    EXPECT_EQ(complete.count(), 1);
    EXPECT_FALSE(g.hasEvents());
}

TEST(EventPump, LayerGraphEndings)
{
    Pexor pexor;
    EventLog log(pexor);
    pexor.setCurrentGraph(liveGraph());
    pexor.currentGraph()->pause(); // the programme is not running

    pexor.setLayerGraph(13, shortGraph(3));
    pexor.setLayerGraph(18, shortGraph(3));
    for (int i : {13, 18}) {
        pexor.layerGraph(i)->run();
        ASSERT_TRUE(waitForEnd(*pexor.layerGraph(i)));
    }
    // The message names no layer, and both endings are already waiting, so this one message must
    // deal with both.
    postFromWorker(pexor, {{1025, 0, 0}});
    QCoreApplication::sendPostedEvents();
    // Layer 18 always reports as layer 0; layer 13 is neither rewound nor reported while the
    // programme is paused, and its ending is not kept for later.
    EXPECT_EQ(log.entries, QStringList{"LayerVideoComplete 0"});
    // An empty result shows that the ending was taken from the graph although nothing was
    // reported.
    EXPECT_TRUE(pexor.layerGraph(13)->takeEvents().empty());

    // With the programme running, layer 13 is rewound, reported and run again.
    pexor.currentGraph()->run();
    pexor.currentGraph()->isRunning(2000);
    // The earlier ending was dropped, so a fresh graph has to supply a new one.
    pexor.setLayerGraph(13, shortGraph(3));
    pexor.layerGraph(13)->run();
    ASSERT_TRUE(waitForEnd(*pexor.layerGraph(13)));
    log.entries.clear();
    postFromWorker(pexor, {{1025, 0, 0}});
    EXPECT_EQ(log.entries, QStringList{"LayerVideoComplete 13"});
    EXPECT_TRUE(pexor.layerGraph(13)->isRunning(2000));
}
