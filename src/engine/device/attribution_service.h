// The attribution service (installs, purchases and advert revenue traced to where the player came
// from): switched on and tracking from launch, told the player's id, handed typed events and the
// push token. The desktop form records every call as one line in logs/attribution.log and answers
// tracking with an "organic" attribution.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/device/outside_record.h"
#include "engine/records/json.h"

namespace engine {

class AttributionService {
public:
    using AttributionCallback = std::function<void(const Json::Object&)>;

    virtual ~AttributionService() = default;
    virtual void Enable() = 0;
    virtual void SetAttributionCallback(AttributionCallback callback) = 0;
    virtual void StartTracking() = 0;
    virtual void StartPurchaseTracking() = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void TrackEvent(std::string_view category, const Json::Object& semanticAttributes,
                            const Json::Object& customAttributes) = 0;
    virtual void RegisterPushToken(std::string_view token) = 0;
};

class DesktopAttribution : public AttributionService {
public:
    void Enable() override;
    void SetAttributionCallback(AttributionCallback callback) override { callback_ = std::move(callback); }
    void StartTracking() override;
    void StartPurchaseTracking() override;
    void SetUserId(std::string_view userId) override;
    void TrackEvent(std::string_view category, const Json::Object& semanticAttributes,
                    const Json::Object& customAttributes) override;
    void RegisterPushToken(std::string_view token) override;

    const OutsideRecord& Record() const { return record_; }
    const std::string& UserId() const { return userId_; }

private:
    OutsideRecord record_{"attribution.log"};
    AttributionCallback callback_;
    std::string userId_;
};

}  // namespace engine
