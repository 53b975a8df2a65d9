/*
 * Pins down the text helpers with tables of input and expected output: integer reading in decimal,
 * $ hex and % binary forms with saturation at the int64 limits, its 32-bit wrap,
 * locale-independent float reading and writing, space-only stripping, one-based positions that
 * count a UTF-8 sequence as one character, and round-half-even. Each table is checked in a loop
 * whose failure message quotes the input.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/text.h"

namespace {

// Limits at which text_to_int and round_half_even saturate.
const std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();
const std::int64_t int64_min = std::numeric_limits<std::int64_t>::min();

TEST(Text, ToIntReadsEveryForm) {
    struct row {
        const char* text;
        std::int64_t expected;
    };
    // text_to_int skips leading spaces or tabs, takes an optional sign, then decimal, $ hex or %
    // binary digits, stopping at the first character that does not fit; nothing readable gives 0.
    // "-$10" is minus hex 10, -16, and "%102" stops at the 2, giving binary 10 = 2. Decimal past
    // the range saturates, while sixteen hex digits fill all 64 bits and read as their
    // two's-complement value, so $FFFFFFFFFFFFFFFF is -1.
    const row rows[] = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"$", 0},
        {"42", 42},
        {"-17", -17},
        {"+8", 8},
        {"1280.9", 1280},
        {"640x480", 640},
        {"  12", 12},
        {"\t-3", -3},
        {"007", 7},
        {"$FF", 255},
        {"$ff", 255},
        {"-$10", -16},
        {"$1G", 1},
        {"$", 0},
        {"%1011", 11},
        {"%102", 2},
        {"%", 0},
        {"4294967296", 4294967296LL},
        {"-128", -128},
        {"9223372036854775807", int64_max},
        {"9223372036854775808", int64_max},
        {"99999999999999999999999", int64_max},
        {"-9223372036854775808", int64_min},
        {"-99999999999999999999999", int64_min},
        {"$FFFFFFFFFFFFFFFF", -1},
        {"$7FFFFFFFFFFFFFFF", int64_max},
        {"#TRUE", 0},
        {"1 2", 1},
    };
    for (const row& r : rows) EXPECT_EQ(text_to_int(r.text), r.expected) << '"' << r.text << '"';
}

// A 32-bit value of a file keeps the low 32 bits of what text_to_int reads,
// so a number past the 32-bit range wraps instead of saturating there.
TEST(Text, ToInt32KeepsTheLow32Bits) {
    struct row {
        const char* text;
        std::int32_t expected;
    };
    // 4294967296 is 2^32, whose low 32 bits are 0; -2147483649 is one below the int32 minimum and
    // wraps to 2147483647; $100000005 keeps only 5. The oversized rows saturate first, to int64
    // max, whose low 32 bits are all ones (-1), or to int64 min, whose low 32 bits are 0.
    const row rows[] = {
        {"", 0},
        {"-17", -17},
        {"2147483647", 2147483647},
        {"2147483648", std::numeric_limits<std::int32_t>::min()},
        {"4294967295", -1},
        {"4294967296", 0},
        {"-2147483649", 2147483647},
        {"$100000005", 5},
        {"99999999999999999999999", -1},  // saturated at the int64 limit first
        {"-99999999999999999999999", 0},
    };
    for (const row& r : rows) EXPECT_EQ(text_to_int32(r.text), r.expected) << '"' << r.text << '"';
}

TEST(Text, ToFloatReadsTheLeadingNumber) {
    struct row {
        const char* text;
        double expected;
    };
    // text_to_float reads the leading decimal number with optional sign, fraction and exponent.
    // inf and nan read as 0, and "0x10" reads only its leading 0. An e with no digits after it is
    // left off, so "1e" gives 1. A comma ends the number, so "640,5" gives 640, and 1e-400
    // underflows to 0.
    const row rows[] = {
        {"", 0.0},         {"x1", 0.0},       {"1.5", 1.5},      {"-0.25", -0.25},
        {"+2", 2.0},       {".5", 0.5},       {"-.5", -0.5},     {"3.", 3.0},
        {"2.5e3x", 2500.0}, {"1e", 1.0},      {"  7.75", 7.75},  {"640,5", 640.0},
        {"inf", 0.0},      {"nan", 0.0},      {"0x10", 0.0},     {".", 0.0},
        {"1e-400", 0.0},
    };
    for (const row& r : rows) EXPECT_EQ(text_to_float(r.text), r.expected) << '"' << r.text << '"';
    // Overflow is not clamped: 1e400 gives infinity and -1e400 a negative value.
    EXPECT_TRUE(std::isinf(text_to_float("1e400")));
    EXPECT_LT(text_to_float("-1e400"), 0.0);
}

TEST(Text, FloatConversionIgnoresTheLocale) {
    // A null argument only queries the locale, so its name is saved here for restoring.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    // Tries two names for a German locale, whose decimal separator is a comma; without either the
    // test is skipped.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    EXPECT_EQ(text_to_float("1.5"), 1.5);
    EXPECT_EQ(text_from_float(1.5), "1.5");
    // EXPECT failures do not return, so once past the skip the saved locale is always restored
    // before later tests run.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Text, FromFloatDropsTrailingZeros) {
    struct row {
        double value;
        const char* expected;
    };
    // Output never uses exponent form and has no trailing zeros or negative-zero sign, so 1e7 is
    // 10000000 and 1e-5 is 0.00001. Values widened from a float, such as 0.1f, still print as 0.1
    // rather than their longer double expansion, while 1/3 prints 16 digits.
    const row rows[] = {
        {640.0, "640"},
        {0.5, "0.5"},
        {-0.0, "0"},
        {0.0, "0"},
        {-12.25, "-12.25"},
        {0.1, "0.1"},
        {static_cast<double>(0.1f), "0.1"},
        {static_cast<double>(33.3f), "33.3"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e7, "10000000"},
        {1e-5, "0.00001"},
        {1920.0 / 1.5, "1280"},
    };
    for (const row& r : rows) EXPECT_EQ(text_from_float(r.value), r.expected) << r.value;
    // Each written value must read back as exactly the same double, including 1/7 and 123456.789.
    for (double v : {640.0, 0.1, -2.75, 1.0 / 7.0, 123456.789})
        EXPECT_EQ(text_to_float(text_from_float(v)), v) << "round trip of " << v;
}

TEST(Text, FromInt) {
    EXPECT_EQ(text_from_int(0), "0");
    EXPECT_EQ(text_from_int(-42), "-42");
    // The most negative int64 has no positive counterpart, yet all its digits must come out.
    EXPECT_EQ(text_from_int(int64_min), "-9223372036854775808");
}

TEST(Text, StripTouchesSpacesOnly) {
    struct row {
        const char* text;
        const char* both;
        const char* right;
    };
    // Only the space character is stripped; tabs and a carriage return stay, so "\tkey \t " loses
    // just its final space. strip_right keeps the leading spaces that strip_both removes.
    const row rows[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"  a b  ", "a b", "  a b"},
        {"\tkey \t ", "\tkey \t", "\tkey \t"},
        {"value\r", "value\r", "value\r"},
        {"x", "x", "x"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(text_strip_both(r.text), r.both) << '"' << r.text << '"';
        EXPECT_EQ(text_strip_right(r.text), r.right) << '"' << r.text << '"';
    }
}

TEST(Text, FindCountsCharactersFromOne) {
    struct row {
        const char* text;
        const char* needle;
        std::int64_t start;
        std::int64_t expected;
    };
    // text_find gives the one-based character position of the needle at or after start. It gives 0
    // when the needle is absent, empty or longer than the text, or when start is past the end. A
    // start of 0 still searches from the first character. In "ärger.ovra" the two-byte ä is one
    // character, so the dot is at 6, not 7.
    const row rows[] = {
        {"tree.png", ".", 1, 5},
        {"tree", ".", 1, 0},
        {"a.b.png", ".", 3, 4},
        {"a.b.png", ".", 5, 0},
        {"abc", "", 1, 0},
        {"abc", "abcd", 1, 0},
        {"abc", "c", 0, 3},
        {"abc", "c", 99, 0},
        {"\xc3\xa4rger.ovra", ".", 1, 6},  // "ärger": the umlaut is one character
        {"#TRUE", "#", 1, 1},
    };
    for (const row& r : rows)
        EXPECT_EQ(text_find(r.text, r.needle, r.start), r.expected) << '"' << r.text << "\" " << r.start;
}

TEST(Text, PrefixMidAndLength) {
    EXPECT_TRUE(text_prefix("OBJECTSOURCE:tree", "OBJECTSOURCE:"));
    EXPECT_FALSE(text_prefix("OBJ", "OBJECTSOURCE:"));
    EXPECT_TRUE(text_prefix("x", ""));

    struct row {
        const char* text;
        std::int64_t length;
        const char* expected;
    };
    // With a length, text_prefix takes that many characters from the left, at most the whole text.
    // A length of 0 or less gives an empty string, and one character may span several bytes.
    const row rows[] = {
        {"tree.png", 4, "tree"},  {"tree", -1, ""},   {"tree", 0, ""},
        {"tree", 10, "tree"},     {"\xc3\xa4x", 1, "\xc3\xa4"},
    };
    for (const row& r : rows) EXPECT_EQ(text_prefix(r.text, r.length), r.expected) << r.text;

    // text_mid starts at a one-based character position and takes the rest or the given count; a
    // start past the end gives an empty string and a start of 0 the whole text.
    EXPECT_EQ(text_mid("a.b.png", 3), "b.png");
    EXPECT_EQ(text_mid("a.b.png", 3, 1), "b");
    EXPECT_EQ(text_mid("abc", 4), "");
    EXPECT_EQ(text_mid("abc", 0), "abc");
    EXPECT_EQ(text_mid("\xc3\xa4\xc3\xb6x", 2, 1), "\xc3\xb6");

    EXPECT_EQ(text_length(""), 0);
    EXPECT_EQ(text_length("abc"), 3);
    // ä is two bytes and € three, yet they count as 2 characters.
    EXPECT_EQ(text_length("\xc3\xa4\xe2\x82\xac"), 2);  // "ä€"
}

TEST(Text, ReplaceAndEqual) {
    EXPECT_EQ(text_replace("a\\b\\c", "\\", "/"), "a/b/c");
    // Matches are replaced left to right without overlap, so "aaa" loses only its first "aa"; an
    // empty pattern leaves the text unchanged.
    EXPECT_EQ(text_replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(text_replace("abc", "", "x"), "abc");
    EXPECT_EQ(text_equal("Key", "Key"), true);
    // Comparison is case-sensitive.
    EXPECT_EQ(text_equal("Key", "key"), false);
}

TEST(Text, RoundHalfEven) {
    struct row {
        double value;
        std::int64_t expected;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; other values go to the
    // nearest whole number. 0.49999999999999994, the largest double below 0.5, must give 0, and
    // 2^52 + 1 must stay as it is. Values beyond int64 and infinities saturate, with 2^63 itself
    // giving int64 max, and NaN gives 0.
    const row rows[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {-0.5, 0},
        {2.4999999, 2},
        {2.5000001, 3},
        {-1.2, -1},
        {-1.7, -2},
        {0.49999999999999994, 0},
        {4503599627370497.0, 4503599627370497LL},  // 2^52 + 1: already whole
        {1e300, int64_max},
        {-1e300, int64_min},
        {9223372036854775808.0, int64_max},
        {std::numeric_limits<double>::infinity(), int64_max},
        {-std::numeric_limits<double>::infinity(), int64_min},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const row& r : rows) EXPECT_EQ(round_half_even(r.value), r.expected) << r.value;
}

}  // namespace
