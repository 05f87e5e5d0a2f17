/*
 * Checks the text that Compose makes from .NET-style placeholders, from numeric codes and custom
 * patterns to alignment, dates and spans. The larger tests fill a table of got and want strings,
 * so the formatting runs while the table is built and the loop only compares. Malformed input is
 * tested both ways: TryCompose returns a false result, Compose throws FormatError. One test swaps
 * the process-wide locale and puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <limits>
#include <locale>

#include "engine/values/composite_format.h"

using namespace engine;

TEST(CompositeFormat, StandardNumericCodes) {
    struct Case {
        std::string got, want;
    };
    // The float 999.999 rounds up to 1000.0 and stays under K, since the caller picked the unit
    // before rounding. The largest double makes 311 characters with F1: 309 digits, the point and
    // one decimal. A negative that rounds to zero, such as -0.04, loses its sign. INT64_MIN has no
    // positive counterpart in 64 bits, so its digits can't come from a plain negation.
    Case cases[] = {
        {Compose("{0:F1}K", 999999 / 1000.f), "1000.0K"},
        {Compose("{0:F1}M", 1000000 / 1000000.f), "1.0M"},
        {Compose("{0:F0}", 999.6f), "1000"},
        {Compose("{0:F0}", 12.4f), "12"},
        {Compose("{0:F2}", 0.125), "0.13"},  // an exact half rounds away from zero
        {Compose("{0:F0}", 2.5), "3"},
        {Compose("{0:F2}", 1.005), "1.00"},  // 1.005 lies just below the half in binary
        // The longest exact expansions: 1,074 decimals of the smallest subnormal, 309 digits of the
        // largest double.
        {Compose("{0:F2}", std::numeric_limits<double>::denorm_min()), "0.00"},
        {Compose("{0:F0}", std::numeric_limits<double>::max()).substr(0, 17), "17976931348623157"},
        {std::to_string(Compose("{0:F1}", std::numeric_limits<double>::max()).size()), "311"},
        {Compose("{0:F1}", -0.04), "0.0"},
        {Compose("{0:F3}", 7), "7.000"},
        {Compose("{0:N0}", 1234567), "1,234,567"},
        {Compose("{0:N}", -1234.5), "-1,234.50"},
        {Compose("{0:N0}", INT64_MIN), "-9,223,372,036,854,775,808"},
        {Compose("{0:D2}", 5), "05"},
        {Compose("{0:D3}", -5), "-005"},
        {Compose("{0:X}", 255), "FF"},
        {Compose("{0:x8}", -1), "ffffffff"},
        {Compose("{0:P1}", 0.125), "12.5 %"},
        {Compose("{0:E2}", 12345.0), "1.23E+004"},
        {Compose("{0:F2}%", 33.333f), "33.33%"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(CompositeFormat, PlainAndGeneralText) {
    // A float is written with the digits its own type needs; widened to double first, 0.1f would
    // show as 0.10000000149011612.
    EXPECT_EQ(Compose("{0}", 0.1f), "0.1");
    EXPECT_EQ(Compose("{0}", 0.1), "0.1");
    EXPECT_EQ(Compose("{0}", 1.0), "1");
    EXPECT_EQ(Compose("{0}", 1e15), "1E+15");
    EXPECT_EQ(Compose("{0}", 0.00001), "1E-05");
    EXPECT_EQ(Compose("{0}", 123456.0), "123456");
    EXPECT_EQ(Compose("{0}", -42), "-42");
    EXPECT_EQ(Compose("{0} {1}", true, "text"), "True text");
    EXPECT_EQ(Compose("{0}", std::numeric_limits<double>::quiet_NaN()), "NaN");
    // Three significant digits can't spell the four-digit whole part of 1234.5, so G3 turns to an
    // exponent.
    EXPECT_EQ(Compose("{0:G3}", 1234.5), "1.23E+03");
}

TEST(CompositeFormat, CustomPatterns) {
    struct Case {
        std::string got, want;
    };
    // Custom patterns round the short decimal form: 2.675 is stored just below the half yet gives
    // 2.68, unlike 1.005 under F2. The section is settled after rounding, so 0.01 becomes 0.0 and
    // takes the third one. A comma after the last digit place divides by a thousand: 12345678
    // becomes 12345.678, then 12,346.
    Case cases[] = {
        {Compose("{0:0.##}", 12.4f), "12.4"},
        {Compose("{0:0.##}", 3.0f), "3"},
        {Compose("{0:0.##}", 1.2345f), "1.23"},
        {Compose("{0:0.##}", 2.675), "2.68"},
        {Compose("{0:0.##}", 0.285f), "0.29"},
        {Compose("{0:0.00}", 1.5), "1.50"},
        {Compose("{0:#,##0}", 1234567), "1,234,567"},
        {Compose("{0:00}", 7), "07"},
        {Compose("{0:0%}", 0.5), "50%"},
        {Compose("{0:#.#}", 0.0), ""},
        {Compose("{0:.##}", 0.5), ".5"},
        {Compose("{0:0.0;(0.0);zero}", -1.25), "(1.3)"},
        {Compose("{0:0.0;(0.0);zero}", 0.01), "zero"},
        {Compose("{0:0.0;(0.0);zero;more}", 0.01), "zero"},  // a section past the third is not read
        {Compose("{0:'x'0}", 5), "x5"},
        {Compose("{0:#,##0,K}", 12345678), "12,346K"},
        {Compose("{0:0.0E+00}", 12345.0), "1.2E+04"},
        // A lone E is a letter, and what follows the exponent is text: the writer once took both
        // for placeholders and read past the digits (found by the format fuzzer).
        {Compose("{0:0 Eur E+00 00}", 1234.0), "1 Eur E+03 00"},
        {Compose("{0:(###) ###-####}", 5551234567LL), "(555) 123-4567"},
        {Compose("{0:0.##}", -0.001), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(CompositeFormat, BracesAlignmentAndErrors) {
    // The outer pairs are escaped braces, which leaves {0} in the middle as the placeholder.
    EXPECT_EQ(Compose("{{{0}}}", 1), "{1}");
    EXPECT_EQ(Compose("[{0,5}][{1,-4}]", 42, "ab"), "[   42][ab  ]");
    EXPECT_EQ(Compose("[{0,6:F1}]", 3.14159), "[   3.1]");
    EXPECT_EQ(Compose("no placeholders"), "no placeholders");
    // With a single double as argument, {1} is out of range and D2, an integer code, is refused.
    // Oversized precisions and widths fail too instead of producing enormous text.
    for (const char* bad :
         {"{1}", "{a}", "{0", "0}", "{}", "{0:D2}", "{0,x}", "{-1}", "{0:F999999999}", "{0,99999}"})
        EXPECT_FALSE(TryCompose(bad, 1.5)) << bad;
    EXPECT_THROW(Compose("{0:Q}", 5), FormatError);
}

TEST(CompositeFormat, IgnoresTheProcessLocale) {
    // A global locale with a decimal comma and dot grouping must not leak into the game's texts.
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // The string holds the byte value 3, a group size, and not the digit character.
        std::string do_grouping() const override { return "\3"; }
    };
    // The new locale owns the facet by reference count, so nothing here deletes it.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(Compose("{0:F1} {1:N0} {2}", 1.5, 1234, 0.25), "1.5 1,234 0.25");
    // The global locale outlives the test; EXPECT above, unlike ASSERT, still reaches this line
    // after a mismatch.
    std::locale::global(previous);
}

TEST(CompositeFormat, DatesAndSpansFollowTheirPatternsAndASpanAloneShowsItsDays) {
    DateTime d = DateTime::Make(2024, 3, 9, 14, 5, 7);
    EXPECT_EQ(Compose("{0:yyyy-MM-dd HH:mm}", d), "2024-03-09 14:05");
    EXPECT_EQ(Compose("{0:MM-dd}", d), "03-09");
    // The doubled backslashes reach the formatter as single ones that make the colons literal. The
    // day is dropped because the pattern doesn't ask for it.
    EXPECT_EQ(Compose("{0:hh\\:mm\\:ss}", TimeSpan::FromParts(1, 2, 3, 4)), "02:03:04");
    EXPECT_EQ(Compose("{0}", TimeSpan::FromParts(1, 2, 3, 4)), "1.02:03:04");
}
