#include "playout/playout_ports.h"

#include <initializer_list>

// Each table runs in ascending order, so the order a step is declared in is its place.
namespace {

constexpr bool ascending(std::initializer_list<int> numbers)
{
    int last = -1;
    for (int n : numbers) {
        if (n <= last)
            return false;
        last = n;
    }
    return true;
}

#define KELVANE_STEP_NUMBER(step, number) number,
#define KELVANE_ASCENDING(m, steps)                                                                \
    static_assert(ascending({ steps(KELVANE_STEP_NUMBER) }), #m "'s steps run in ascending order");
KELVANE_MOMENTS(KELVANE_ASCENDING)
static_assert(ascending({ KELVANE_PLACE_STEPS(KELVANE_STEP_NUMBER) }),
    "the place steps run in ascending order");
#undef KELVANE_ASCENDING
#undef KELVANE_STEP_NUMBER

} // namespace
