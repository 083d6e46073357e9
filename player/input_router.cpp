/*
 * Searches the crossbars upstream of a capture device, depth first, and stores each chain of hops
 * that ends at a connector as a numbered route. The constructor does the whole search, so route
 * numbers stay fixed afterwards. SelectInput then replays a stored route on the crossbars, and
 * InputName labels it by its far end. setUpCrossbar runs these steps in that order for a device
 * with an analog input.
 */
#include "player/input_router.h"

#include "player/graph.h"

#include <array>

namespace pexorin {

// Video types count from 1 and audio types from 4096: 13 gives "Video Encoder", 4097 gives "Audio
// Line", while 14 and 4106 are unknown.
QString ConnectorName(int type)
{
    static constexpr std::array<const char *, 13> video{
        "Video Tuner",        "Video Composite", "Video SVideo",          "Video RGB",
        "Video YRYBY",        "Video SerialDigital", "Video ParallelDigital", "Video SCSI",
        "Video AUX",          "Video 1394",      "Video USB",             "Video Decoder",
        "Video Encoder"};
    static constexpr std::array<const char *, 10> audio{
        "Audio Tuner", "Audio Line", "Audio Mic",  "Audio AESDigital", "Audio SPDIFDigital",
        "Audio SCSI",  "Audio AUX",  "Audio 1394", "Audio USB",        "Audio Decoder"};
    if (type >= 1 && type <= int(video.size()))
        return QString::fromLatin1(video[type - 1]);
    if (type >= 4096 && type < 4096 + int(audio.size()))
        return QString::fromLatin1(audio[type - 4096]);
    return QStringLiteral("Unknown");
}

InputRouter::InputRouter(const CrossbarLink &start)
{
    std::vector<RouteHop> chain;
    buildRoutes(start, chain, 0);
}

InputRouter::Search InputRouter::buildRoutes(const CrossbarLink &link,
                                             std::vector<RouteHop> &chain, int depth)
{
    // Whatever is not a crossbar ends the way: a connector.
    Crossbar *xbar = link.crossbar.get();
    // At depth 0 there is no hop yet, so a device with no crossbar in front gets no route at all.
    if (!xbar || link.output < 0 || link.output >= xbar->outputCount())
        return depth > 0 ? Search::Terminal : Search::Failure;
    for (int in = 0; in < xbar->inputCount(); ++in) {
        // Audio inputs start no route of their own; sound follows the video through the related
        // pins.
        if (xbar->inputType(in) >= 4096 || !xbar->canRoute(link.output, in))
            continue;
        RouteHop hop;
        hop.videoInput = in;
        hop.videoOutput = link.output;
        hop.audioInput = xbar->relatedInput(in);
        hop.audioOutput = xbar->relatedOutput(link.output);
        hop.crossbar = link.crossbar;
        hop.inputType = xbar->inputType(in);
        hop.outputType = xbar->outputType(link.output);
        hop.depth = depth;
        chain.push_back(hop);
        // Only a connector directly behind this input stores a route here; a deeper crossbar has
        // already stored its own and returns Success. The chain runs from the device outwards, so
        // depths 0, 1 are stored as 1, 0 and front() is the connector's hop.
        if (buildRoutes(xbar->upstream(in), chain, depth + 1) == Search::Terminal)
            m_routes.emplace_back(chain.rbegin(), chain.rend());
        chain.pop_back();
    }
    return Search::Success;
}

int32_t InputRouter::SelectInput(int n)
{
    if (n < 0 || n >= routeCount())
        return status::Fail;
    int32_t result = status::Ok;
    for (const RouteHop &hop : m_routes[n]) {
        result = hop.crossbar->route(hop.videoOutput, hop.videoInput);
        if (hop.audioInput != -1 && hop.audioOutput != -1)
            result = hop.crossbar->route(hop.audioOutput, hop.audioInput);
    }
    m_current = n;
    return result;
}

int32_t InputRouter::InputName(int n, QString *name) const
{
    if (n < 0 || n >= routeCount() || !name)
        return status::Fail;
    *name = ConnectorName(m_routes[n].front().inputType);
    return status::Ok;
}

CrossbarSetup setUpCrossbar(const Device &device, int inputIndex)
{
    CrossbarSetup setup;
    if (!device.hasAnalogInput)
        return setup;
    setup.router = std::make_unique<InputRouter>(device.analogInput);
    setup.routes = setup.router->routeCount();
    // An index past the last route is refused by SelectInput and switches nothing; the names are
    // listed all the same.
    if (setup.routes > 0 && inputIndex >= 0)
        setup.router->SelectInput(inputIndex);
    for (int i = 0; i < setup.routes; ++i) {
        QString name;
        setup.router->InputName(i, &name);
        setup.inputNames += QLatin1Char('%') + name;
    }
    return setup;
}

} // namespace pexorin
