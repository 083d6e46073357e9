/*
 * Keeps the process's single ProcessValues, built on the first call.
 */
#include "player/process_values.h"

namespace pexorin {

ProcessValues &processValues()
{
    static ProcessValues values;
    return values;
}

} // namespace pexorin
