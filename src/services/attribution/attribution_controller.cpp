/*
 * Connects login, adverts and store orders to the attribution service. Initialization enables the
 * service, subscribes to the login event and starts tracking; the login handler later passes on
 * the gamer id. Advert and order methods build attribute objects and send each as one tracked
 * event. Calls to the attribution service run inside Guarded, so a standard exception ends in the
 * debug log instead of in the caller.
 */
#include "services/attribution/attribution_controller.h"

#include "core/events/event_manager.h"
#include "engine/device/outside_world.h"
#include "engine/log/log.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"

namespace cb {

namespace {

const ManagerRegistration<AttributionController> kRow("AttributionController");

// The service is outside the game: none of its failures may reach the player.
template <class Fn>
void Guarded(const char* what, Fn&& fn) {
    // Only std::exception is caught here; anything else that is thrown still reaches the caller.
    try {
        fn();
    } catch (const std::exception& error) {
        engine::Log::Debug("attribution: {} failed: {}", what, error.what());
    }
}

}  // namespace

engine::Task<> AttributionController::InitializeAsync() {
    if (IsInitialized()) co_return;
    co_await BaseManager::InitializeAsync();
    // The steps share one guard, so if enabling throws, the login subscription and the tracking
    // are skipped too, and the initialization itself still completes.
    Guarded("start", [this] {
        engine::OutsideWorld::Attribution().Enable();
        EventManager::Subscribe(GameEventType::LoginSuccess, this, &AttributionController::OnLoginSuccess);
        StartTrackingInternal();
    });
}

void AttributionController::StartTrackingInternal() {
    Guarded("tracking", [this] {
        // The callback holds a Ref and tests it before use instead of relying on a raw pointer,
        // since the service may deliver an attribution long after this method has returned.
        engine::Ref<AttributionController> self(this);
        engine::AttributionService& service = engine::OutsideWorld::Attribution();
        // Set before tracking starts, so that an attribution delivered right at the start finds
        // its receiver.
        service.SetAttributionCallback([self](const engine::Json::Object& attribution) {
            if (self) self->OnAttributionReceived(attribution);
        });
        service.StartTracking();
        service.StartPurchaseTracking();
    });
}

void AttributionController::OnAttributionReceived(const engine::Json::Object& attribution) {
    // Replaces the whole object, so keys of an earlier attribution do not linger.
    AirBridgeAttributionInfo = attribution;
}

void AttributionController::OnLoginSuccess() {
    engine::Ref<ServerManager> server = GetManager<ServerManager>();
    // An empty gamer id is never sent as the user id.
    if (!server || server->CurrentGamerId().empty()) return;
    std::string gamerId = server->CurrentGamerId();
    Guarded("user id", [&] { engine::OutsideWorld::Attribution().SetUserId(gamerId); });
}

// Revenue, network and placement go out twice: in the nested partner object under their own names,
// and at the top as value, action and label. Revenue 0.02 from network "N" at placement "P" gives
// value 0.02, action "N" and label "P", with the currency fixed to USD.
engine::Json::Object AttributionController::AdSemanticAttributes(const engine::AdInfo& adInfo) {
    engine::Json::Object partner;
    partner["revenue"] = engine::Json(adInfo.revenue);
    partner["country_code"] = engine::Json(engine::OutsideWorld::Ads().CountryCode());
    partner["network_name"] = engine::Json(adInfo.networkName);
    partner["network_placement"] = engine::Json(adInfo.networkPlacement);
    partner["adunit_identifier"] = engine::Json(adInfo.adUnitIdentifier);
    partner["creative_identifier"] = engine::Json(adInfo.creativeIdentifier);
    partner["dsp_name"] = engine::Json(adInfo.dspName);
    partner["placement"] = engine::Json(adInfo.placement);
    engine::Json::Object partners;
    partners["appLovin"] = engine::Json(std::move(partner));
    engine::Json::Object semantic;
    semantic["action"] = engine::Json(adInfo.networkName);
    semantic["label"] = engine::Json(adInfo.networkPlacement);
    semantic["value"] = engine::Json(adInfo.revenue);
    semantic["currency"] = engine::Json("USD");
    semantic["adPartners"] = engine::Json(std::move(partners));
    return semantic;
}

void AttributionController::TrackAdEvent(const char* category, const engine::AdInfo& adInfo) {
    // The attributes are built inside the guard, so a failure while reading the country code is
    // caught as well.
    Guarded(category, [&] {
        engine::OutsideWorld::Attribution().TrackEvent(category, AdSemanticAttributes(adInfo), {});
    });
}

void AttributionController::TrackAdImpression(const std::string&, const engine::AdInfo* adInfo) {
    if (adInfo) TrackAdEvent(kAdImpressionCategory, *adInfo);
}

void AttributionController::TrackAdClick(const engine::AdInfo* adInfo) {
    if (adInfo) TrackAdEvent(kAdClickCategory, *adInfo);
}

void AttributionController::TrackIAPOrderComplete(const StoreProductInfo* product,
                                                  const StoreOrderInfo* order) {
    // Both parts are required, since the event takes its prices from the product and its
    // transaction id from the order.
    if (!product || !order) return;
    engine::Ref<PlayerDataManager> player = GetManager<PlayerDataManager>();
    // The level is 0 when there is no player manager; the order is still reported.
    int level = player ? player->CurrentLevel : 0;
    engine::Json::Object entry;
    entry["query"] = engine::Json("1");
    entry["productID"] = engine::Json(product->productId);
    entry["price"] = engine::Json(product->localizedPrice);
    entry["name"] = engine::Json(product->localizedTitle);
    entry["currency"] = engine::Json(product->isoCurrencyCode);
    // The key is sent with a JSON null rather than left out.
    entry["position"] = engine::Json();
    engine::Json::Object semantic;
    // An order holds exactly one product, so its total value equals the product's price: a price
    // of 4.99 appears both in the product entry and as the order's value.
    semantic["totalQuantity"] = engine::Json(1);
    semantic["productID"] = engine::Json(product->productId);
    semantic["name"] = engine::Json(product->localizedTitle);
    semantic["currency"] = engine::Json(product->isoCurrencyCode);
    semantic["value"] = engine::Json(product->localizedPrice);
    semantic["transactionID"] = engine::Json(order->transactionId);
    semantic["inAppPurchased"] = engine::Json(true);
    semantic["products"] = engine::Json(engine::Json::Array{engine::Json(std::move(entry))});
    engine::Json::Object custom;
    custom["player_level"] = engine::Json(level);
    Guarded("order", [&] {
        engine::OutsideWorld::Attribution().TrackEvent(kOrderCompletedCategory, semantic, custom);
    });
}

void AttributionController::Cleanup() {
    BaseManager::Cleanup();
    // Has to name the same event, object and method as the subscription in InitializeAsync; change
    // the two together.
    EventManager::Unsubscribe(GameEventType::LoginSuccess, this, &AttributionController::OnLoginSuccess);
}

}  // namespace cb
