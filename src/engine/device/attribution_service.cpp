/*
 * Adds a line to the record for each step reported; StartTracking also answers before it returns,
 * so the callback has to be set first.
 */
#include "engine/device/attribution_service.h"

#include <fmt/format.h>

namespace engine {

void DesktopAttribution::Enable() { record_.Add("enable"); }

void DesktopAttribution::StartTracking() {
    record_.Add("start tracking");
    // Without a callback the start is still recorded, but one set later hears nothing until
    // StartTracking is called again.
    if (!callback_) return;
    Json::Object attribution;
    attribution["attributedChannel"] = Json("organic");
    attribution["attributedCampaign"] = Json("");
    callback_(attribution);
}

void DesktopAttribution::StartPurchaseTracking() { record_.Add("start purchase tracking"); }

void DesktopAttribution::SetUserId(std::string_view userId) {
    // Kept apart from the record so that UserId() gives the latest id.
    userId_ = userId;
    record_.Add(fmt::format("user {}", userId));
}

void DesktopAttribution::TrackEvent(std::string_view category, const Json::Object& semanticAttributes,
                                    const Json::Object& customAttributes) {
    record_.Add(fmt::format("event {} semantic={} custom={}", category, Json(semanticAttributes).Dump(),
                            Json(customAttributes).Dump()));
}

void DesktopAttribution::RegisterPushToken(std::string_view token) {
    record_.Add(fmt::format("push token {}", token));
}

}  // namespace engine
