// Numeric format codes of the invariant culture: the standard ones ("F1", "N0", "D2", "P", "E3",
// "G", "X", "R", "C") and custom patterns ("0.##", "#,##0", "00%", "0.0;-0.0;zero").
#pragma once
#include <string>
#include <string_view>

#include "engine/values/composite_format.h"

namespace engine {

// For an argument of kind Int, UInt, Float or Double; throws FormatError for a code that the
// argument does not take.
std::string FormatNumber(const FormatArg& number, std::string_view code);

}  // namespace engine
