// Delivers one analytics event to up to three destinations: the analytics service (text
// parameters), the attribution service (typed attributes) and the game server's log (one JSON
// object). Never waits for the server and never throws to its caller.
#pragma once
#include <string>

#include "engine/device/analytics_service.h"
#include "engine/records/json.h"
#include "engine/tasks/task.h"
#include "services/analytics/analytics_event_params.h"

namespace cb {

class AnalyticsEventLogger {
public:
    static void LogEvent(const AnalyticsEventParams* eventParams);
    static void LogEvent(const AnalyticsEventParams& eventParams) { LogEvent(&eventParams); }
    // A bare event with the default destinations.
    static void LogEvent(std::string eventName);

    // What each destination receives, for the deliveries and their tests.
    static std::vector<engine::AnalyticsParameter> AnalyticsParameters(const AnalyticsEventParams& record);
    static engine::Json::Object AttributionSemanticAttributes(const AnalyticsEventParams& record);
    static engine::Json::Object AttributionCustomAttributes(const AnalyticsEventParams& record);
    static std::string AttributionCategory(const AnalyticsEventParams& record);
    static engine::Json ServerObject(const AnalyticsEventParams& record);

private:
    static void LogToAnalytics(const AnalyticsEventParams& record);
    static void LogToAttribution(const AnalyticsEventParams& record);
    static engine::Task<> LogToServerAsync(std::string eventName, engine::Json object);
};

}  // namespace cb
