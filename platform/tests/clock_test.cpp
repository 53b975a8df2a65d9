/*
 * Checks the platform clock: clock_format fills day, month, four-digit year, hour, minute and
 * second fields of a mask from a local seconds count, and copies anything else as it stands.
 * clock_now follows the zone set in TZ. The test clock, once enabled, replaces both the
 * millisecond counter and the current time until it is switched off again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/clock.h"
#include "platform/testing.h"

namespace {

TEST(Clock, FormatMasks) {
    struct row {
        const char* mask;
        std::int64_t local_time;
        const char* expected;
    };
    // Unknown fields, a lone percent sign and the two-letter year are copied unchanged; in "%%dd"
    // only the second percent starts a day field.
    const row rows[] = {
        {"%dd.%mm.%yyyy", 0, "01.01.1970"},
        {"%hh:%ii:%ss", 0, "00:00:00"},
        {"%dd.%mm.%yyyy", 951868799, "29.02.2000"},
        {"%hh:%ii:%ss", 951868799, "23:59:59"},
        {"%yyyy/%mm/%dd TIME %hh:%ii:%ss", 1735635907, "2024/12/31 TIME 09:05:07"},
        {"%ss%ss", 946684799, "5959"},
        {"", 946684799, ""},
        {"no fields", 946684799, "no fields"},
        {"%x %y %% %", 946684799, "%x %y %% %"},
        {"%%dd", 946684799, "%31"},
        {"%yy", 946684799, "%yy"},
    };
    for (const row& r : rows)
        EXPECT_EQ(clock_format(r.mask, r.local_time), r.expected) << r.mask << " at " << r.local_time;
}

// clock_now is the local wall-clock time counted as seconds since 1970, so
// formatting it gives what the local clock shows.
TEST(Clock, NowIsLocalTime) {
    const char* saved = std::getenv("TZ");
    std::string saved_tz = saved ? saved : "";
    setenv("TZ", "XYZ-2", 1);  // two hours east of UTC, no daylight saving
    tzset();
    std::int64_t utc = std::time(nullptr);
    std::int64_t local = clock_now();
    // The bounds allow one second to pass between the two readings.
    EXPECT_GE(local - utc, 7200);
    EXPECT_LE(local - utc, 7201);
    // TZ is put back and tzset run again so later tests see the original zone.
    if (saved) setenv("TZ", saved_tz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(Clock, TestClockStandsInForTheRealOne) {
    clock_test_enable(true);
    clock_test_set_ms(1000);
    EXPECT_EQ(clock_ms_elapsed(), 1000);
    clock_test_advance_ms(16);
    EXPECT_EQ(clock_ms_elapsed(), 1016);
    thread_sleep_ms(4000);  // "c.worldmap" waits four seconds
    EXPECT_EQ(clock_ms_elapsed(), 5016);
    thread_sleep_ms(-5);
    EXPECT_EQ(clock_ms_elapsed(), 5016);
    clock_test_set_now(951868799);
    EXPECT_EQ(clock_now(), 951868799);
    EXPECT_EQ(clock_format("%dd.%mm.%yyyy", clock_now()), "29.02.2000");
    clock_test_enable(false);

    std::int64_t a = clock_ms_elapsed();
    std::int64_t b = clock_ms_elapsed();
    EXPECT_GE(a, 0);
    EXPECT_GE(b, a);
    EXPECT_NE(clock_now(), 951868799);
}

}  // namespace
