// Clock, dates and delays.
#pragma once
#include <cstdint>
#include <string>

// Milliseconds since the first call in the process.
std::int64_t clock_ms_elapsed();
// The same clock wrapped to a signed 32-bit value, as records keep times:
// it turns negative after about 24.8 days and wraps again after 49.7.
std::int32_t clock_ms32();
// Local date and time as seconds since 1970 (a local-time epoch).
std::int64_t clock_now();
// Masks: %yyyy %mm %dd %hh %ii %ss, two digits with leading zeros.
std::string clock_format(const std::string& mask, std::int64_t local_time);
void thread_sleep_ms(std::int64_t ms);
