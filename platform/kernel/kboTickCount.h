// Milliseconds of a steady clock, wrapping at 32 bits as the runtime's
// GetTickCount does: for intervals, never for the time of day.
#pragma once

#include <cstdint>

uint32_t kboTickCount();
