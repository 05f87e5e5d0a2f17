// The connection to the attribution service: switched on and tracking from launch, told who the
// player is after the tap to start, and handed the standard revenue events (advert impressions
// and clicks, a completed store order). Ordinary events reach the service through the analytics
// logger.
#pragma once
#include <string>

#include "core/managers/base_manager.h"
#include "engine/records/json.h"

namespace engine {
struct AdInfo;
}

namespace cb {

struct StoreProductInfo {
    std::string productId;
    std::string localizedTitle;
    std::string isoCurrencyCode;
    double localizedPrice = 0;
};

struct StoreOrderInfo {
    std::string transactionId;
};

class AttributionController : public BaseManager {
public:
    static constexpr const char* kAdImpressionCategory = "airbridge.adImpression";
    static constexpr const char* kAdClickCategory = "airbridge.adClick";
    static constexpr const char* kOrderCompletedCategory = "airbridge.ecommerce.order.completed";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    void StartTrackingAfterATT() { StartTrackingInternal(); }
    void TrackAdImpression(const std::string& reward, const engine::AdInfo* adInfo);
    void TrackAdClick(const engine::AdInfo* adInfo);
    void TrackIAPOrderComplete(const StoreProductInfo* product, const StoreOrderInfo* order);

    // The advert's semantic attributes, shared with the server's impression log.
    static engine::Json::Object AdSemanticAttributes(const engine::AdInfo& adInfo);

    // The attribution the service delivered last, keyed as the service names them.
    engine::Json::Object AirBridgeAttributionInfo;

private:
    void StartTrackingInternal();
    void OnAttributionReceived(const engine::Json::Object& attribution);
    void OnLoginSuccess();
    void TrackAdEvent(const char* category, const engine::AdInfo& adInfo);
};

}  // namespace cb
