#pragma once

// The layout windows write their keys one at a time through the settings editors' writer.
#include "core/key_writer.h"
