#include "shop/packages/package_clock.h"

#include <fmt/format.h>

#include <limits>

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"

namespace cb::PackageClock {

engine::DateTime Now() {
    if (auto clock = Managers::Find<ServerTimeManager>()) return clock->NowUnscaled();
    return engine::DateTime::SystemUtcNow();
}

int64_t NowSeconds() { return Now().Ticks() / engine::TimeSpan::kTicksPerSecond; }

std::string FormatHours(engine::TimeSpan left) {
    const int64_t seconds = std::max<int64_t>(0, left.Ticks() / engine::TimeSpan::kTicksPerSecond);
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

int32_t TrailingNumber(const std::string& productId, int32_t fallback) {
    size_t start = productId.size();
    while (start > 0 && productId[start - 1] >= '0' && productId[start - 1] <= '9') --start;
    if (start == productId.size()) return fallback;
    int64_t value = 0;
    for (size_t i = start; i < productId.size(); ++i) {
        value = value * 10 + (productId[i] - '0');
        if (value > std::numeric_limits<int32_t>::max()) return fallback;
    }
    return static_cast<int32_t>(value);
}

}  // namespace cb::PackageClock
