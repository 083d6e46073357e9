#pragma once

#include <QString>

#include <array>
#include <cstdint>

struct HelperValues {
};
