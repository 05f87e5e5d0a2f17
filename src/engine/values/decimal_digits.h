// Decimal digits of a number, the common ground of every numeric format code: exact digits of a
// binary float, rounding with halves away from zero (2.5 shows as 3, 0.125 with two decimals as
// 0.13), and the fixed and grouped spellings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Probe, never landed: a shift too far, written in a header.
inline int ShiftedInHeader(int by) { return 1 << by; }

struct DecimalDigits {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    int point = 0;       // value = 0.digits x 10^point

    // Every digit of the binary value, nothing rounded.
    static DecimalDigits Exact(double v);
    // Exact(v) rounded to this many digits after the point (RoundToDecimals), made without the
    // digits that the rounding drops: a short result stays in the string's own room.
    static DecimalDigits Rounded(double v, int decimals);
    // Rounded to this many significant digits, as custom patterns see a value (15 for a double,
    // 7 for a float).
    static DecimalDigits Significant(double v, int count);
    // A decimal text such as "-1.25", "1e-05" or "3.4028235e+38", digit for digit.
    static DecimalDigits Parse(std::string_view text);
    static DecimalDigits Integer(int64_t v);
    static DecimalDigits Unsigned(uint64_t v);

    bool IsZero() const { return digits.empty(); }
    // Keeps this many digits after the point (negative: rounds to tens, hundreds...).
    void RoundToDecimals(int decimals);
    void RoundToSignificant(int count);
    // Integer digits, "0" for none; grouped in threes with ',' when asked.
    std::string IntegerPart(bool grouped = false) const;
    // Exactly count digits after the point, padded with zeros.
    std::string FractionPart(int count) const;

private:
    // The exact digits of |v|, leading zeros dropped, through the digit after `decimals` past the
    // point: the last one that rounding to `decimals` reads.
    static DecimalDigits ExactThrough(double v, int decimals);
    void RoundAtIndex(int keep);
    void Normalise();
};

}  // namespace engine
