/*
 * Sends one event record to the destinations its flags select, in a fixed order: analytics,
 * attribution, then the server. Separate builder functions shape the record for each of them, and
 * the server's object starts from the attribution custom attributes, so a change there reaches
 * both. The class keeps no state. A standard exception in one delivery is logged at debug level
 * and does not stop the deliveries after it.
 */
#include "services/analytics/analytics_event_logger.h"

#include "core/managers/managers.h"
#include "engine/device/outside_world.h"
#include "engine/log/log.h"
#include "server/server_manager.h"

namespace cb {

namespace {

bool NotEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

// Overwrites keys that are already in the target, so the order of calls decides which map wins. A
// null map adds nothing.
void PutAll(engine::Json::Object& into, const std::shared_ptr<AnalyticsMap>& map) {
    if (!map) return;
    for (const auto& [key, value] : *map) into[key] = analytics_values::ToJson(value);
}

}  // namespace

void AnalyticsEventLogger::LogEvent(std::string eventName) {
    LogEvent(AnalyticsEventParams(std::move(eventName)));
}

void AnalyticsEventLogger::LogEvent(const AnalyticsEventParams* record) {
    if (!record) return;
    if (record->SendToAnalytics) LogToAnalytics(*record);
    if (record->SendToAttribution) LogToAttribution(*record);
    if (record->SendToServer) {
        // The object is built before the coroutine starts, so the send owns its data and never
        // reads the record after this call. The record may be a temporary that is gone by the time
        // the server answers.
        engine::Json object;
        try {
            object = ServerObject(*record);
        } catch (const std::exception& error) {
            engine::Log::Debug("analytics: no server copy of {}: {}", record->EventName, error.what());
            return;
        }
        LogToServerAsync(record->EventName, std::move(object)).Forget();
    }
}

std::vector<engine::AnalyticsParameter> AnalyticsEventLogger::AnalyticsParameters(
    const AnalyticsEventParams& record) {
    std::vector<engine::AnalyticsParameter> parameters;
    if (record.Parameters)
        for (const auto& [key, value] : *record.Parameters)
            parameters.emplace_back(key, analytics_values::PlainText(value));
    return parameters;
}

// Empty text counts as absent: the key is left out rather than sent with an empty value.
engine::Json::Object AnalyticsEventLogger::AttributionSemanticAttributes(const AnalyticsEventParams& record) {
    engine::Json::Object semantic;
    if (NotEmpty(record.AttributionAction)) semantic["action"] = engine::Json(*record.AttributionAction);
    if (NotEmpty(record.AttributionLabel)) semantic["label"] = engine::Json(*record.AttributionLabel);
    return semantic;
}

engine::Json::Object AnalyticsEventLogger::AttributionCustomAttributes(const AnalyticsEventParams& record) {
    engine::Json::Object custom;
    PutAll(custom, record.Parameters);
    PutAll(custom, record.CustomAttributes);  // an equal key takes the custom attribute's value
    return custom;
}

// An event "stage_clear" without a category, or with an empty one, is tracked under "stage_clear".
std::string AnalyticsEventLogger::AttributionCategory(const AnalyticsEventParams& record) {
    return NotEmpty(record.AttributionCategory) ? *record.AttributionCategory : record.EventName;
}

// Action and label are written last and so replace parameters or custom attributes of the same
// name. A parameter "action" of "tap" beside an attribution action "StageClear" leaves
// "StageClear" in the object.
engine::Json AnalyticsEventLogger::ServerObject(const AnalyticsEventParams& record) {
    engine::Json::Object object = AttributionCustomAttributes(record);
    if (NotEmpty(record.AttributionAction)) object["action"] = engine::Json(*record.AttributionAction);
    if (NotEmpty(record.AttributionLabel)) object["label"] = engine::Json(*record.AttributionLabel);
    return engine::Json(std::move(object));
}

void AnalyticsEventLogger::LogToAnalytics(const AnalyticsEventParams& record) {
    try {
        engine::OutsideWorld::Analytics().LogEvent(record.EventName, AnalyticsParameters(record));
    } catch (const std::exception& error) {
        engine::Log::Debug("analytics: {} dropped: {}", record.EventName, error.what());
    }
}

void AnalyticsEventLogger::LogToAttribution(const AnalyticsEventParams& record) {
    try {
        engine::OutsideWorld::Attribution().TrackEvent(AttributionCategory(record),
                                                       AttributionSemanticAttributes(record),
                                                       AttributionCustomAttributes(record));
    } catch (const std::exception& error) {
        engine::Log::Debug("attribution: {} dropped: {}", record.EventName, error.what());
    }
}

// Takes both arguments by value because the coroutine can outlive its caller, which does not wait
// for it.
engine::Task<> AnalyticsEventLogger::LogToServerAsync(std::string eventName, engine::Json object) {
    engine::Ref<ServerManager> server = Managers::Find<ServerManager>();
    // Without a server manager the event is dropped; nothing queues it for later.
    if (!server) co_return;
    try {
        co_await server->SendLogAsync(std::move(eventName), std::make_shared<engine::Json>(std::move(object)),
                                      true);
    } catch (const std::exception& error) {
        engine::Log::Debug("analytics: server log failed: {}", error.what());
    }
}

}  // namespace cb
