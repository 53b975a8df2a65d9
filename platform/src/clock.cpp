// Clock, local dates and delays, with a test clock that tests set by hand.
#include "platform/clock.h"
#include "platform/testing.h"
#include "platform/text.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {

// While test_on is set, clock_ms_elapsed, clock_now and thread_sleep_ms use test_ms and test_now
// instead of the real clocks, and a sleep only adds to test_ms, so a test's delays take no real
// time.
struct clock_state {
    bool test_on = false;
    std::int64_t test_ms = 0;
    std::int64_t test_now = 0;
};

// Made on the first call and shared by every function in this file.
clock_state& clock_data() {
    static clock_state state;
    return state;
}

// Two digits (or four for the year) with leading zeros.
void append_number(std::string& out, long long value, int digits) {
    // The sign goes before the padding, and digits counts digits only: -5 with 2 digits gives
    // "-05", and 7 gives "07". Longer numbers are never cut, so 12345 with 4 digits stays "12345".
    std::string text = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    for (int i = static_cast<int>(text.size()); i < digits; ++i) out += '0';
    out += text;
}

}  // namespace

std::int64_t clock_ms_elapsed() {
    clock_state& c = clock_data();
    // The test clock answers without fixing the real origin, so the origin is set by the first
    // call made with the test clock off.
    if (c.test_on) return c.test_ms;
    // Set by the first real call; a static local is safe from any thread.
    static const auto origin = std::chrono::steady_clock::now();
    auto now = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - origin).count();
}

std::int32_t clock_ms32() { return wrap_int32(clock_ms_elapsed()); }

std::int64_t clock_now() {
    clock_state& c = clock_data();
    if (c.test_on) return c.test_now;
    std::time_t utc = std::time(nullptr);
    std::tm local{};
    // tm_gmtoff is the zone's offset east of UTC in seconds, so at UTC+2 the result is utc + 7200.
    // If the conversion fails, plain UTC seconds come back.
    if (!::localtime_r(&utc, &local)) return static_cast<std::int64_t>(utc);
    // The local wall-clock time counted as if it were UTC.
    return static_cast<std::int64_t>(utc) + local.tm_gmtoff;
}

// local_time is already shifted to wall-clock time, as clock_now returns it, so gmtime_r splits it
// without applying the zone a second time. On failure the mask comes back unchanged.
std::string clock_format(const std::string& mask, std::int64_t local_time) {
    std::time_t t = static_cast<std::time_t>(local_time);
    std::tm parts{};
    if (!::gmtime_r(&t, &parts)) return mask;
    struct field {
        const char* token;
        long long value;
        int digits;
    };
    const field fields[] = {
        {"%yyyy", parts.tm_year + 1900LL, 4}, {"%mm", parts.tm_mon + 1LL, 2},
        {"%dd", parts.tm_mday + 0LL, 2},      {"%hh", parts.tm_hour + 0LL, 2},
        {"%ii", parts.tm_min + 0LL, 2},       {"%ss", parts.tm_sec + 0LL, 2},
    };
    std::string out;
    // At each '%', the tokens are tried in table order and the first match wins. Anything else,
    // such as "%x" or "%DD", is copied as it is. For 7 March 2024, "%dd.%mm.%yyyy" gives
    // "07.03.2024".
    for (std::size_t i = 0; i < mask.size();) {
        bool replaced = false;
        if (mask[i] == '%') {
            for (const field& f : fields) {
                std::string token = f.token;
                if (mask.compare(i, token.size(), token) == 0) {
                    append_number(out, f.value, f.digits);
                    i += token.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += mask[i++];
    }
    return out;
}

void thread_sleep_ms(std::int64_t ms) {
    clock_state& c = clock_data();
    // Zero and negative delays return at once and leave the test clock alone.
    if (ms <= 0) return;
    if (c.test_on) {
        c.test_ms += ms;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Switching the test clock on or off keeps test_ms and test_now, so old values come back the next
// time it is switched on.
void clock_test_enable(bool on) { clock_data().test_on = on; }

void clock_test_set_ms(std::int64_t ms) { clock_data().test_ms = ms; }

// Unlike thread_sleep_ms, this adds any amount, negative ones included.
void clock_test_advance_ms(std::int64_t ms) { clock_data().test_ms += ms; }

void clock_test_set_now(std::int64_t local_time) { clock_data().test_now = local_time; }
