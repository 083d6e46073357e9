#pragma once

#include "player/device_sources.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace pexorin {

// One crossbar on the way from a connector to the capture device.
struct RouteHop {
    int videoInput = 0;
    int videoOutput = 0;
    int audioInput = -1;  // the related pin of the video input, -1 when none
    int audioOutput = -1; // the related pin of the video output
    std::shared_ptr<Crossbar> crossbar;
    int inputType = 0;
    int outputType = 0;
    int depth = 0;        // 0 next to the capture device
};

// Hops from the crossbar farthest from the capture device (whose input is the connector) to the
// one next to it.
using InputRoute = std::vector<RouteHop>;

// Name of a physical connector type; "Unknown" for any other.
QString ConnectorName(int type);

// Every way through the crossbars in front of a capture device's analog video input back to a
// video connector, numbered in the order found; switches the crossbars to one of them.
class InputRouter {
public:
    // Searches the routes from what feeds the capture device's analog video input.
    explicit InputRouter(const CrossbarLink &start);

    int routeCount() const { return int(m_routes.size()); }
    const std::vector<InputRoute> &routes() const { return m_routes; }
    int currentRoute() const { return m_current; }
    // Switches every crossbar of route n, video and (when both related pins exist) sound;
    // the status of the last routing call, a failure when there is no route n.
    int32_t SelectInput(int n);
    // The connector name of route n; a failure when there is no route n.
    int32_t InputName(int n, QString *name) const;

private:
    enum class Search { Success, Terminal, Failure };
    Search buildRoutes(const CrossbarLink &link, std::vector<RouteHop> &chain, int depth);

    std::vector<InputRoute> m_routes;
    int m_current = 0;
};

// The crossbar set-up of a live graph: the capture device's routes, route inputIndex selected
// when it exists and is not negative, and the input names as "%" and each route's name.
struct CrossbarSetup {
    std::unique_ptr<InputRouter> router; // none without an analog video input
    QString inputNames;
    int routes = 0;
};
CrossbarSetup setUpCrossbar(const Device &device, int inputIndex);

} // namespace pexorin
