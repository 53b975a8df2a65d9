// Clock, dates and delays. Tests replace the clock with one they set.
#pragma once
#include <cstdint>
#include <string>

// Milliseconds since the first call in the process.
std::int64_t clock_ms_elapsed();
// Local date and time as seconds since 1970 (a local-time epoch).
std::int64_t clock_now();
// Masks: %yyyy %mm %dd %hh %ii %ss, two digits with leading zeros.
std::string clock_format(const std::string& mask, std::int64_t local_time);
void thread_sleep_ms(std::int64_t ms);

// Test clock: while on, clock_ms_elapsed returns the set value,
// clock_now returns its own set value and thread_sleep_ms advances the test
// clock instead of sleeping.
void clock_test_enable(bool on);
void clock_test_set_ms(std::int64_t ms);
void clock_test_advance_ms(std::int64_t ms);
void clock_test_set_now(std::int64_t local_time);
