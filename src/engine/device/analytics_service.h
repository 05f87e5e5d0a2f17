// The mobile analytics service: named events with named parameters, text or numbers. The desktop
// form records each event as one line ("name key=value ...") in logs/analytics.log.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/device/outside_record.h"

namespace engine {

using AnalyticsParameter = std::pair<std::string, std::variant<std::string, double>>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

class DesktopAnalytics : public AnalyticsService {
public:
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    const OutsideRecord& Record() const { return record_; }

private:
    OutsideRecord record_{"analytics.log"};
};

}  // namespace engine
