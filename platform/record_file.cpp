#include "platform/record_file.h"
