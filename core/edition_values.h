#pragma once

#include <QString>

#include <array>
#include <cstdint>

struct EditionValues {
};
