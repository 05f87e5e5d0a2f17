// The clock and the stored dates of the offer packages. Their records keep moments as the 64-bit
// binary date (0 for none), whatever a field's name says; rules read the server's unscaled clock,
// or the device's UTC time while there is no server clock.
#pragma once
#include <cstdint>
#include <string>

#include "engine/values/date_time.h"

namespace cb {

namespace PackageClock {

engine::DateTime Now();
// Whole seconds since 0001-01-01 on the same clock.
int64_t NowSeconds();

inline int64_t ToStored(engine::DateTime time) {
    return time == engine::DateTime::MinValue() ? 0 : time.ToBinary();
}
inline engine::DateTime FromStored(int64_t stored) {
    return stored == 0 ? engine::DateTime::MinValue() : engine::DateTime::FromBinary(stored);
}

// A countdown of whole hours that are not wrapped at a day: "26:05:09", "100:00:05". A negative
// span reads as zero.
std::string FormatHours(engine::TimeSpan left);

// The run of decimal digits that ends a product id, as a number; `fallback` when there is none
// or it does not fit 32 bits.
int32_t TrailingNumber(const std::string& productId, int32_t fallback);

}  // namespace PackageClock

}  // namespace cb
