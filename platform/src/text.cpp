// Texts and number conversion. Texts are UTF-8; positions and lengths count
// characters (code points), which for the ASCII of keywords and file names
// are the bytes.
#include "platform/text.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of the character with 0-based index chars; s.size() when the
// text is shorter.
std::size_t byte_of_char(const std::string& s, std::int64_t chars) {
    std::size_t i = 0;
    while (i < s.size() && chars > 0) {
        ++i;
        while (i < s.size() && is_continuation(static_cast<unsigned char>(s[i]))) ++i;
        --chars;
    }
    return i;
}

std::int64_t chars_before(const std::string& s, std::size_t byte) {
    std::int64_t n = 0;
    for (std::size_t i = 0; i < byte && i < s.size(); ++i)
        if (!is_continuation(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// strtod in the C locale, for the rare text that from_chars reports out of
// range (it then yields the infinity or zero the text stands for).
double strtod_c_locale(const std::string& text) {
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (!c_locale) return 0.0;
    return strtod_l(text.c_str(), nullptr, c_locale);
}

}  // namespace

bool text_equal(const std::string& a, const std::string& b) { return a == b; }

std::int32_t text_to_int32(std::string_view s) { return wrap_int32(text_to_int(s)); }

std::int64_t text_to_int(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_blank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i < s.size() && s[i] == '%') {
        base = 2;
        ++i;
    }
    std::uint64_t value = 0;
    if (base != 10) {
        for (; i < s.size(); ++i) {
            int d = digit_value(s[i]);
            if (d >= base) break;
            value = value * base + d;  // keeps the low 64 bits
        }
        std::int64_t bits = static_cast<std::int64_t>(value);
        return negative ? static_cast<std::int64_t>(0 - value) : bits;
    }
    // value * 10 + d fits while value is below this, or equal to it with d
    // at most the last digit of the largest value (no division per digit).
    constexpr std::uint64_t tenth = std::numeric_limits<std::uint64_t>::max() / 10;
    constexpr unsigned last_digit = std::numeric_limits<std::uint64_t>::max() % 10;
    bool overflow = false;
    for (; i < s.size(); ++i) {
        const unsigned d = static_cast<unsigned char>(s[i]) - unsigned('0');
        if (d > 9) break;
        if (value > tenth || (value == tenth && d > last_digit)) overflow = true;
        else value = value * 10 + d;
    }
    const std::uint64_t max_positive = std::numeric_limits<std::int64_t>::max();
    if (negative) {
        if (overflow || value > max_positive + 1) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(0 - value);
    }
    if (overflow || value > max_positive) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

double text_to_float(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && is_blank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    // A number starts with a digit or with a point before a digit; this
    // keeps out "inf" and "nan", which from_chars would take.
    const char* first = s.data() + i;
    const char* last = s.data() + s.size();
    bool digit_first = first < last && *first >= '0' && *first <= '9';
    bool point_first = first + 1 < last && first[0] == '.' && first[1] >= '0' && first[1] <= '9';
    if (!digit_first && !point_first) return 0.0;
    double value = 0.0;
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = strtod_c_locale(std::string(first, result.ptr));
    else if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

std::string text_from_int(std::int64_t n) { return std::to_string(n); }

std::string text_from_float(double f) {
    if (f == 0.0) return "0";  // no "-0"
    char buffer[400];
    std::to_chars_result result;
    float narrow = static_cast<float>(f);
    if (std::isfinite(f) && static_cast<double>(narrow) == f)
        result = std::to_chars(buffer, buffer + sizeof buffer, narrow, std::chars_format::fixed);
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

std::string text_strip_both(const std::string& s) {
    std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    std::size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

std::string text_strip_right(const std::string& s) {
    std::size_t last = s.find_last_not_of(' ');
    if (last == std::string::npos) return "";
    return s.substr(0, last + 1);
}

std::int64_t text_find(const std::string& s, const std::string& needle, std::int64_t start) {
    if (needle.empty()) return 0;
    if (start < 1) start = 1;
    std::size_t from = byte_of_char(s, start - 1);
    std::size_t at = s.find(needle, from);
    if (at == std::string::npos) return 0;
    return chars_before(s, at) + 1;
}

bool text_prefix(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

std::string text_prefix(const std::string& s, std::int64_t length) {
    if (length <= 0) return "";
    return s.substr(0, byte_of_char(s, length));
}

std::string text_mid(const std::string& s, std::int64_t start, std::int64_t length) {
    if (start < 1) start = 1;
    std::size_t from = byte_of_char(s, start - 1);
    if (from >= s.size()) return "";
    if (length < 0) return s.substr(from);
    std::string rest = s.substr(from);
    return rest.substr(0, byte_of_char(rest, length));
}

std::int64_t text_length(const std::string& s) { return chars_before(s, s.size()); }

std::string text_replace(const std::string& s, const std::string& from, const std::string& to) {
    if (from.empty()) return s;
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t at = s.find(from, pos);
        if (at == std::string::npos) break;
        out.append(s, pos, at - pos);
        out += to;
        pos = at + from.size();
    }
    out.append(s, pos, std::string::npos);
    return out;
}

std::int64_t round_half_even(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 is exact in a double; everything at or beyond it saturates.
    const double limit = 9223372036854775808.0;
    if (v >= limit) return std::numeric_limits<std::int64_t>::max();
    if (v <= -limit) return std::numeric_limits<std::int64_t>::min();
    // Done by hand so the result never depends on the FPU rounding mode.
    double whole = std::floor(v);
    double fraction = v - whole;  // exact for every double below 2^63
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    if (whole >= limit) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(whole);
}
