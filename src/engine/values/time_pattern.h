// The pattern languages of DateTime and TimeSpan texts, shared by their Format and Parse calls.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/values/date_time.h"
#include "engine/values/time_span.h"

namespace engine {

std::optional<std::string> FormatDatePattern(DateTime date, std::string_view pattern);
std::optional<DateTime> ParseDatePattern(std::string_view text, std::string_view pattern, DateTimeKind kind);
std::optional<DateTime> ParseIsoDate(std::string_view text);
std::optional<DateTime> ParseGeneralDate(std::string_view text);

std::optional<std::string> FormatTimeSpanPattern(TimeSpan span, std::string_view pattern);
std::optional<TimeSpan> ParseTimeSpanConstant(std::string_view text);

}  // namespace engine
