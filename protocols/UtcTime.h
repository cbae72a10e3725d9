#pragma once

#include "core/util/SystemTime.h"

// The system clock's present time in UTC.
SYSTEMTIME UtcTimeNow();
