// Texts (UTF-8 std::string) and number conversion.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

bool text_equal(const std::string& a, const std::string& b);
// Decimal with optional sign; "$" leads hexadecimal, "%" binary; reads the
// leading number only ("1280.9" gives 1280); no number gives 0. Leading
// spaces and tabs are skipped. Decimal saturates at the int64 limits;
// hexadecimal and binary keep the low 64 bits ("$FFFFFFFFFFFFFFFF" is -1).
std::int64_t text_to_int(std::string_view s);
// The low 32 bits as a signed number: the wrap every 32-bit value of a
// file, a record or the clock takes (4294967295 gives -1, 2147483648 gives
// -2147483648).
constexpr std::int32_t wrap_int32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) & 0xFFFFFFFFu));
}
// text_to_int wrapped to 32 bits.
std::int32_t text_to_int32(std::string_view s);
// Locale-independent ("." is the decimal point); reads the leading number
// after spaces and tabs ("2.5e3x" gives 2500); no number gives 0; "inf" and
// "nan" are no numbers; too large gives an infinity.
double text_to_float(const std::string& s);
std::string text_from_int(std::int64_t n);
// Shortest form without trailing zeros nor exponent: 640 gives "640", 0.5
// gives "0.5". A value that is exactly a float is written as that float
// (0.1f gives "0.1"), any other with full double precision.
std::string text_from_float(double f);
std::string text_strip_both(const std::string& s);   // spaces only
std::string text_strip_right(const std::string& s);  // trailing spaces only
// 1-based character position of needle in s, searching from the character
// start on (1-based); 0 when absent or when needle is empty.
std::int64_t text_find(const std::string& s, const std::string& needle, std::int64_t start = 1);
bool text_prefix(const std::string& s, const std::string& prefix);  // s starts with prefix
// The first length characters of s; "" for a length of 0 or less.
std::string text_prefix(const std::string& s, std::int64_t length);
// From the 1-based character start on, at most length characters (all when
// length is negative); "" when start lies past the end.
std::string text_mid(const std::string& s, std::int64_t start, std::int64_t length = -1);
std::int64_t text_length(const std::string& s);      // in characters (UTF-8 code points)
std::string text_replace(const std::string& s, const std::string& from, const std::string& to);

// Rounds to the nearest whole number, halves to the even neighbour
// (2.5 gives 2, 3.5 gives 4). NaN gives 0; values outside int64 saturate.
std::int64_t round_half_even(double v);
