#pragma once

#include "player/window_messages.h"

#include <QMutex>
#include <QString>

#include <gst/gst.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace pexorin {

class AudioRenderer;

// Statuses in the platform's HRESULT numbering, so hosts and the debug box see familiar codes.
namespace status {
constexpr int32_t Ok = 0;
constexpr int32_t False = 1;                                      // done, but not completely
constexpr int32_t StateIntermediate = 0x00040237;                 // a state change still pending
constexpr int32_t CantCue = 0x00040268;                           // live source: paused without data
constexpr int32_t Fail = static_cast<int32_t>(0x80004005);        // E_FAIL
constexpr int32_t NoInterface = static_cast<int32_t>(0x80004002); // E_NOINTERFACE
constexpr int32_t Pointer = static_cast<int32_t>(0x80004003);     // E_POINTER
constexpr int32_t ClassNotRegistered = static_cast<int32_t>(0x80040154);
constexpr int32_t NotFound = static_cast<int32_t>(0x80040216);
constexpr int32_t CannotConnect = static_cast<int32_t>(0x80040217);
} // namespace status

// Graph event codes in the platform's numbering, as the event pump tests them.
namespace graph_events {
constexpr int Complete = 1;   // end of stream
constexpr int UserAbort = 2;
constexpr int ErrorAbort = 3; // a streaming error
} // namespace graph_events

// Initialises GStreamer once per process, and the heap's bound for blocks of their own pages;
// every pipeline maker calls it first.
void ensureGStreamer();

// The media type of caps ("video/x-raw"), empty for none, empty or any caps.
QString capsName(GstCaps *caps);
// The same for what a pad carries now, or can carry while nothing is negotiated.
QString padCapsName(GstPad *pad);
// Hundredths of a decibel as a linear gain; -10000 and below is silence, above 0 is 0 dB.
double linearVolume(int64_t hundredthsOfDb);
// Names that open through the Windows Media reader (tested on the lower-case name).
bool isWindowsMediaName(const QString &lowerName);

// One media graph: a GStreamer pipeline with the values that belong to it. Elements play the
// part of filters, their names are the filters' names, source pads are output pins.
class CDSGraph {
public:
    enum class State { Stopped, Paused, Running };

    CDSGraph();
    virtual ~CDSGraph();
    CDSGraph(const CDSGraph &) = delete;
    CDSGraph &operator=(const CDSGraph &) = delete;

    // Push-broadcast account of this graph.
    QString userName;
    QString password;
    QString publishingPoint;
    // The video and audio tees of the output graph; the pipeline holds them.
    GstElement *firstTee = nullptr;
    GstElement *secondTee = nullptr;
    // The renderer feeding the output's sound, when the graph has one; it takes the volume.
    std::shared_ptr<AudioRenderer> audioRenderer;
    // Identity of a playback graph among the control's graphs (0 = none); its events carry it.
    int serial = 0;
    // Seconds; an end time of 0 means none.
    double startTime = 0.0;
    double endTime = 0.0;

    // Result of the last pipeline call.
    int32_t status() const { return m_status; }
    GstElement *pipeline() const { return m_pipeline; }

    // Makes an element from a factory and adds it under name; nullptr (status "class not
    // registered") when the factory is not installed.
    GstElement *makeElement(const char *factory, const char *name);
    // Takes the caller's (floating) reference.
    int32_t addElement(GstElement *element, const char *name);
    GstElement *element(const char *name) const; // borrowed, nullptr when absent
    int elementCount() const;
    // Links the named elements in a chain.
    int32_t link(std::initializer_list<const char *> names);

    int32_t run();
    int32_t pause();
    int32_t stop();
    // Stops a graph whose streams have all ended: it pauses at once and is stopped from then
    // on, while its decoders are taken down on a thread of their own (that can take a while,
    // and the next item waits for the caller meanwhile).
    int32_t stopEnded();
    int32_t state(int waitMs, State *state);
    // A failed state query counts as not running.
    bool isRunning(int waitMs);

    int32_t position(double *seconds);
    // The media's length; once known it stays known while the graph is stopped or seeking.
    int32_t duration(double *seconds);
    int32_t seek(double seconds);
    // Volume in hundredths of a decibel (0 full, -10000 silence) on the graph's audio renderer,
    // else on its first volume control; "no interface" when the graph has neither.
    int32_t setVolume(int32_t hundredthsOfDb);

    // "%" and each element's name; recurse also names the elements inside bins.
    QString elementNames(bool recurse) const;

    // Removes every element, first one first, until the pipeline is empty.
    void removeAllFilters();

    // Ends of stream and errors are kept in the graph, each once, and announced by posting
    // message (with 0, 0) from the streaming thread; an empty function switches the
    // announcement off. Events already waiting are announced as soon as a function is set.
    void setNotify(PostMessageFn post, int message = messages::GraphEvent);
    // Takes every queued event without waiting.
    std::vector<int> takeEvents();
    // True while an event waits to be taken.
    bool hasEvents() const;
    // Text of the last streaming error taken.
    QString lastError() const { return m_lastError; }

    // The crossbar inputs of a live graph as "%" followed by each name.
    QString inputNames() const { return m_inputNames; }
    void setInputNames(const QString &names) { m_inputNames = names; }

    // Output pin n (from 0) of element, borrowed; nullptr when it has fewer.
    static GstPad *nthOutputPin(GstElement *element, int n);
    // True when the pin offers DV.
    static bool isDvPin(GstPad *pad);

protected:
    // Learns the length while the graph is prerolled, for the times a query cannot answer.
    void rememberDuration();
    // Keeps an event and announces it, as one from the bus.
    void recordEvent(int code, QString error = {});
    // True when the end the pipeline reports now was already told (and is to be dropped).
    virtual bool endToldAhead() { return false; }
    // Waits for the end of stopEnded's state change; a graph's end calls it first.
    void finishStop();

private:
    struct Event {
        int code;
        QString error;
    };

    static GstBusSyncReply onBusMessage(GstBus *bus, GstMessage *message, gpointer self);
    int32_t setState(GstState target);
    void announceWaitingEvents();

    GstElement *m_pipeline = nullptr;
    int32_t m_status = status::Ok;
    QString m_inputNames;
    QString m_lastError;
    // Guards the events and the announcement; the streaming threads take it.
    mutable QMutex m_eventLock;
    std::vector<Event> m_events;
    PostMessageFn m_notify;
    int m_notifyMessage = messages::GraphEvent;
    // A stopped pipeline forgets where it was; the graph remembers it.
    bool m_stopped = false;
    double m_stoppedAt = 0.0;
    std::thread m_stopper; // stopEnded's state change
    double m_knownDuration = -1.0;
};

// A bin of the elements linked in order, its sink the first one's.
GstElement *sinkBin(std::initializer_list<GstElement *> chain);

} // namespace pexorin
