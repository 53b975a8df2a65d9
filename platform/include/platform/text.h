// Texts (UTF-8 std::string) and number conversion.
#pragma once
#include <cstdint>
#include <string>

bool text_equal(const std::string& a, const std::string& b);
// Decimal with optional sign; "$" leads hexadecimal, "%" binary; reads the
// leading number only ("1280.9" gives 1280); no number gives 0.
std::int64_t text_to_int(const std::string& s);
// Locale-independent; reads the leading number; no number gives 0.
double text_to_float(const std::string& s);
std::string text_from_int(std::int64_t n);
// Shortest form without trailing zeros: 640 gives "640", 0.5 gives "0.5".
std::string text_from_float(double f);
std::string text_strip_both(const std::string& s);   // spaces only
std::string text_strip_right(const std::string& s);  // trailing spaces only
// 1-based position of needle in s from start (1-based), 0 when absent.
std::int64_t text_find(const std::string& s, const std::string& needle, std::int64_t start = 1);
bool text_prefix(const std::string& s, const std::string& prefix);
std::int64_t text_length(const std::string& s);      // in characters (UTF-8 code points)
std::string text_upper(const std::string& s);         // ASCII letters
std::string text_lower(const std::string& s);
std::string text_replace(const std::string& s, const std::string& from, const std::string& to);

// Rounds to the nearest whole number, halves to the even neighbour
// (2.5 gives 2, 3.5 gives 4). NaN gives 0; values outside int64 saturate.
std::int64_t round_half_even(double v);
