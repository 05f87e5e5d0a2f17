#include "engine/values/decimal_digits.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// Made only as far as the rounding reads, a value's digits are its exact digits rounded: halves
// away from zero, carries into a new digit, values that round to nothing, tens and hundreds.
TEST(DecimalDigits, RoundedIsTheExactDigitsRounded) {
    const double values[] = {0,
                             -0.0,
                             0.125,
                             2.5,
                             -2.5,
                             1.005,
                             0.05,
                             999.95f,
                             9.995,
                             99.5,
                             0.49999999999999994,
                             1e-7,
                             123456.789f,
                             -1234.5,
                             1e20,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max()};
    const int decimals[] = {-3, -1, 0, 1, 2, 6, 20};
    for (double value : values)
        for (int count : decimals) {
            DecimalDigits exact = DecimalDigits::Exact(value);
            exact.RoundToDecimals(count);
            const DecimalDigits rounded = DecimalDigits::Rounded(value, count);
            EXPECT_EQ(rounded.digits, exact.digits) << value << " to " << count;
            EXPECT_EQ(rounded.point, exact.point) << value << " to " << count;
            EXPECT_EQ(rounded.negative, exact.negative) << value << " to " << count;
        }
}

}  // namespace
}  // namespace engine
