#pragma once

#include <QString>

namespace platform {

// The one check for a file name typed by the operator: refused when empty, made only of dots
// ("." and ".."), or holding a path separator ('\' or '/') or a control character.
bool isSafeFileName(const QString &name);

} // namespace platform
