#pragma once
// A run that must give the same output every time (the demo compared across database engines)
// fixes the clock with QORDA_CLOCK="YYYY-MM-DD HH:MM:SS": rtl::Now() then gives that instant
// unless a clock was set, and the server's SYSDATE follows it too. FixedClock is defined beside
// rtl::Now() in datetime.cpp; this header only names TDateTime, so that the date unit can read it.

#include <optional>

namespace rtl {

struct TDateTime; // rtl/datetime.h, which a caller includes to use the instant

// The instant QORDA_CLOCK names; empty when it is unset or unreadable.
std::optional<TDateTime> FixedClock();

// The instant a QORDA_CLOCK text names; empty when it is null or not a real date and time.
std::optional<TDateTime> ReadClockSetting(const char* text);

} // namespace rtl
