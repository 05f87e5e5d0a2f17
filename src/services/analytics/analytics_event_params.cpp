/*
 * Fills in an event record through setters that return the same record, so calls chain, and
 * converts stored values to text or JSON. The setters overwrite, so the last call in a chain wins.
 * Each map is made by the first write to it, which leaves null pointers on an event without
 * entries, and readers have to check for that.
 */
#include "services/analytics/analytics_event_params.h"

#include "engine/values/composite_format.h"

namespace cb {

namespace {
// Takes the pointer by reference so that a map made here lands in the record's own field.
void Put(std::shared_ptr<AnalyticsMap>& map, std::string key, AnalyticsValue value) {
    if (!map) map = std::make_shared<AnalyticsMap>();
    (*map)[std::move(key)] = std::move(value);
}
}  // namespace

AnalyticsEventParams& AnalyticsEventParams::WithAttributionAction(std::string action) {
    AttributionAction = std::move(action);
    return *this;
}

AnalyticsEventParams& AnalyticsEventParams::WithAttributionLabel(std::string label) {
    AttributionLabel = std::move(label);
    return *this;
}

AnalyticsEventParams& AnalyticsEventParams::WithAttributionCategory(std::string category) {
    AttributionCategory = std::move(category);
    return *this;
}

// Shares its slot with WithCustomAttribute("value", ...): whichever is called later wins.
AnalyticsEventParams& AnalyticsEventParams::WithAttributionValue(AnalyticsValue value) {
    Put(CustomAttributes, "value", std::move(value));
    return *this;
}

AnalyticsEventParams& AnalyticsEventParams::WithParameter(std::string key, AnalyticsValue value) {
    Put(Parameters, std::move(key), std::move(value));
    return *this;
}

// Replaces what earlier WithParameter calls gathered, so in a chain it belongs before them. After
// a null map, the next WithParameter makes a new one.
AnalyticsEventParams& AnalyticsEventParams::WithParameters(std::shared_ptr<AnalyticsMap> parameters) {
    Parameters = std::move(parameters);
    return *this;
}

AnalyticsEventParams& AnalyticsEventParams::WithCustomAttribute(std::string key, AnalyticsValue value) {
    Put(CustomAttributes, std::move(key), std::move(value));
    return *this;
}

AnalyticsEventParams& AnalyticsEventParams::SetSendToAnalytics(bool send) {
    SendToAnalytics = send;
    return *this;
}

AnalyticsEventParams& AnalyticsEventParams::SetSendToServer(bool send) {
    SendToServer = send;
    return *this;
}

AnalyticsEventParams& AnalyticsEventParams::WithServerEnabled() {
    SendToServer = true;
    return *this;
}

// Sets all three flags, so earlier choices are lost. A WithServerEnabled call after it adds the
// server again.
AnalyticsEventParams& AnalyticsEventParams::AnalyticsOnly() {
    SendToAnalytics = true;
    SendToAttribution = false;
    SendToServer = false;
    return *this;
}

AnalyticsEventParams& AnalyticsEventParams::AttributionOnly() {
    SendToAnalytics = false;
    SendToAttribution = true;
    SendToServer = false;
    return *this;
}

AnalyticsEventParams& AnalyticsEventParams::ServerOnly() {
    SendToAnalytics = false;
    SendToAttribution = false;
    SendToServer = true;
    return *this;
}

namespace analytics_values {

std::string PlainText(const AnalyticsValue& value) {
    // The branch is picked by the exact type held: true gives "True", and a JSON value gives its
    // dumped text.
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, engine::Json>)
                return v.Dump();
            else
                return engine::Compose("{0}", v);
        },
        value);
}

engine::Json ToJson(const AnalyticsValue& value) {
    // A held JSON array stays an array inside the result instead of turning into text.
    return std::visit([](const auto& v) { return engine::Json(v); }, value);
}

}  // namespace analytics_values

}  // namespace cb
