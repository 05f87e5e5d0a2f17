// One analytics event as its sender describes it: a name, parameters in the order they were added,
// attribution attributes, and which of the three destinations (the analytics service, the
// attribution service, the game server's log) receive it. Built with chained calls and handed to
// AnalyticsEventLogger::LogEvent once:
//
//     AnalyticsEventLogger::LogEvent(AnalyticsEventParams("stage_clear")
//                                        .WithAttributionAction("StageClear")
//                                        .WithParameter("stage_id", stageId)
//                                        .WithServerEnabled());
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/records/json.h"
#include "engine/values/ordered_map.h"

namespace cb {

// Text, a 32- or 64-bit integer, a single or double number, a boolean, or a JSON array or object
// that the sender built (server-only events).
using AnalyticsValue = std::variant<std::string, int32_t, int64_t, float, double, bool, engine::Json>;
using AnalyticsMap = engine::OrderedMap<std::string, AnalyticsValue, engine::StringHash, std::equal_to<>>;

class AnalyticsEventParams {
public:
    explicit AnalyticsEventParams(std::string eventName) : EventName(std::move(eventName)) {}

    AnalyticsEventParams& WithAttributionAction(std::string action);
    AnalyticsEventParams& WithAttributionLabel(std::string label);
    AnalyticsEventParams& WithAttributionCategory(std::string category);
    // "value" among the custom attributes (not a semantic attribute).
    AnalyticsEventParams& WithAttributionValue(AnalyticsValue value);
    // A repeated key replaces the value and keeps its first place.
    AnalyticsEventParams& WithParameter(std::string key, AnalyticsValue value);
    // The sender's map itself, not a copy: later WithParameter calls add to it.
    AnalyticsEventParams& WithParameters(std::shared_ptr<AnalyticsMap> parameters);
    AnalyticsEventParams& WithCustomAttribute(std::string key, AnalyticsValue value);
    AnalyticsEventParams& SetSendToAnalytics(bool send);
    AnalyticsEventParams& SetSendToServer(bool send);
    AnalyticsEventParams& WithServerEnabled();
    AnalyticsEventParams& AnalyticsOnly();
    AnalyticsEventParams& AttributionOnly();
    AnalyticsEventParams& ServerOnly();

    std::string EventName;
    std::optional<std::string> AttributionAction;
    std::optional<std::string> AttributionLabel;
    std::optional<std::string> AttributionCategory;
    std::shared_ptr<AnalyticsMap> Parameters;  // null until the first parameter
    std::shared_ptr<AnalyticsMap> CustomAttributes;
    bool SendToAnalytics = true;
    bool SendToAttribution = true;
    bool SendToServer = false;
};

// The forms in which the destinations receive a value.
namespace analytics_values {
// Integers in decimal digits, numbers in decimal notation, booleans "True" or "False", text as it is.
std::string PlainText(const AnalyticsValue& value);
// The value with its own type.
engine::Json ToJson(const AnalyticsValue& value);
}  // namespace analytics_values

}  // namespace cb
