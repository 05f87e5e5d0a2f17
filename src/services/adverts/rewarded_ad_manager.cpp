/*
 * Loads rewarded adverts ahead of time, shows one on request and settles the caller's callbacks
 * from the advert service's events. InitializeAsync connects the events and starts the first load;
 * a failed load is retried after a growing delay, and a closed or undisplayable advert is followed
 * by a new load. While an advert is up, _showing is true and the two cached callbacks belong to
 * its caller. The reward event has to come before the hidden event, since hiding without a
 * recorded reward is treated as failure.
 */
#include "services/adverts/rewarded_ad_manager.h"

#include <algorithm>
#include <cmath>

#include "core/data/remote_config_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/features/membership_benefits.h"
#include "core/text/localization_manager.h"
#include "engine/device/device.h"
#include "engine/device/outside_world.h"
#include "engine/device/rewarded_ads.h"
#include "engine/tasks/waits.h"
#include "server/network_prompts.h"
#include "server/server_manager.h"
#include "services/adverts/screens/rewarded_ad_overlay_ui.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/attribution/attribution_controller.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// Nothing here reads this object; it exists for what its constructor does at program start.
const ManagerRegistration<RewardedAdManager> kRow("RewardedAdManager");

struct ToastText {
    const char* key;
    const char* fallback;  // shown when the texts lack the key
};
constexpr ToastText kNetworkRequired{"ad_network_required", "인터넷 연결을 확인해주세요"};
constexpr ToastText kNotReady{"ad_not_ready", "광고가 준비되지 않았습니다. 잠시 후 다시 시도해주세요."};
constexpr ToastText kLoadFailed{"ad_load_failed", "광고를 불러올 수 없습니다. 잠시 후 다시 시도해주세요."};

void Toast(const ToastText& text) {
    std::string shown = LocalizationManager::GetLocalizedText(text.key);
    // A lookup that returns the key itself counts as missing; without this test the player would
    // read "ad_not_ready".
    if (shown == text.key) shown = text.fallback;
    ToastManager::ShowToast(shown, RewardedAdManager::kToastSeconds, ToastType::Default);
}

// The display failure event passes "unknown" in lower case while the other events use "Unknown",
// so reports see two different values.
std::string OrUnknown(const std::string& text, const char* unknown = "Unknown") {
    return text.empty() ? unknown : text;
}

engine::RewardedAds& Ads() { return engine::OutsideWorld::Ads(); }

}  // namespace

engine::Task<> RewardedAdManager::InitializeAsync() {
    // A second call must not connect the SDK event again.
    if (IsInitialized()) co_return;
    std::string sdkKey;
    // Without a settings store the SDK key stays empty and the desktop unit is used. The unit has
    // to be set before the connection below, because the SDK handler loads it at once.
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings()) {
        sdkKey = settings->GetString(kSdkKeySetting);
        adUnitId = settings->GetString(kAdUnitSetting, kDesktopAdUnit);
    } else {
        adUnitId = kDesktopAdUnit;
    }
    // Connected before Initialize so that its completion cannot be missed. If the SDK is already
    // up, there may be no further event, so the handler is called directly.
    Ads().onInitialized.Connect(this, &RewardedAdManager::OnSdkInitializedEvent);
    if (Ads().IsInitialized())
        OnSdkInitializedEvent();
    else
        Ads().Initialize(sdkKey);
    co_await BaseManager::InitializeAsync();
}

void RewardedAdManager::OnSdkInitializedEvent() { InitializeRewardedAds(); }

void RewardedAdManager::InitializeRewardedAds() {
    // The advert events are connected once, however often the SDK event arrives; a second
    // connection would handle each of them twice. The load is requested each time.
    if (!_handlersAttached) AttachRewardedAdHandlers();
    LoadRewardedAd();
}

void RewardedAdManager::AttachRewardedAdHandlers() {
    _handlersAttached = true;
    // The desktop service answers on the main loop already; a device's would be posted to it
    // in the order it delivered, so a reward is always handled before its advert closes.
    engine::RewardedAds& ads = Ads();
    ads.onLoaded.Connect(this, &RewardedAdManager::OnRewardedAdLoadedEvent);
    ads.onLoadFailed.Connect(this, &RewardedAdManager::OnRewardedAdLoadFailedEvent);
    ads.onDisplayFailed.Connect(this, &RewardedAdManager::OnRewardedAdFailedToDisplayEvent);
    ads.onClicked.Connect(this, &RewardedAdManager::OnRewardedAdClickedEvent);
    ads.onRevenuePaid.Connect(this, &RewardedAdManager::OnRewardedAdRevenuePaidEvent);
    ads.onHidden.Connect(this, &RewardedAdManager::OnRewardedAdHiddenEvent);
    ads.onReceivedReward.Connect(this, &RewardedAdManager::OnRewardedAdReceivedRewardEvent);
    // A device's mediation draws its own adverts; the desktop's are drawn by the game.
    if (auto* desktop = dynamic_cast<engine::DesktopRewardedAds*>(&ads))
        RewardedAdOverlayUI::FollowDesktopAdverts(*desktop, this);
}

// The result arrives later as onLoaded or onLoadFailed.
void RewardedAdManager::LoadRewardedAd() { Ads().Load(adUnitId); }

// A successful load puts the next failure back at the shortest delay.
void RewardedAdManager::OnRewardedAdLoadedEvent(const std::string&) { retryAttempt = 0; }

void RewardedAdManager::OnRewardedAdLoadFailedEvent(const std::string&, const engine::AdError&) {
    ++retryAttempt;
    // The delay is two to the power of the failure count, capped at exponent 6: the first failure
    // waits 2 seconds, the third 8, and from the sixth on it stays at 64. The count itself goes on
    // growing.
    RetryLoadAsync(std::pow(2.0f, float(std::min(kMaxRetryExponent, retryAttempt)))).Forget();
}

engine::Task<> RewardedAdManager::RetryLoadAsync(float seconds) {
    // The wait is tied to DestroyToken because the load after it uses this manager's unit id.
    co_await engine::Delay(seconds, DestroyToken());
    LoadRewardedAd();
}

// The checks run in a fixed order: advert already showing, network, membership, advert ready. A
// member without a connection is therefore refused, but a member with one needs no loaded advert.
// Either callback may be empty.
void RewardedAdManager::ShowRewardedAd(std::string page, Callback onAdComplete, Callback onAdFailed) {
    // One advert at a time: a second caller is refused at once and the first keeps its answer.
    if (_showing) {
        // Reports the refused page from the parameter, since _adPage still names the advert on
        // screen and is used when that one ends.
        InvokeAdFailure(std::move(onAdFailed), page);
        return;
    }
    _adPage = page;
    if (!NetworkPrompts::HasConnectedNetwork()) {
        Toast(kNetworkRequired);
        InvokeAdFailure(std::move(onAdFailed), _adPage);
        return;
    }
    if (auto membership = GetManagerAs<MembershipBenefits>(); membership && membership->HasAdRemoval()) {
        GrantMembershipSkip(onAdComplete);
        return;
    }
    if (Ads().IsReady(adUnitId)) {
        // All of this is set before Show, because the reward and hidden handlers ignore events
        // while _showing is false. Clearing _rewardReceived keeps an earlier reward from counting
        // for this advert.
        _cachingAdComplete = std::move(onAdComplete);
        _cachingAdFailed = std::move(onAdFailed);
        _rewardReceived = false;
        _showing = true;
        Ads().Show(adUnitId);
        return;
    }
    // The caller fails now and is not kept waiting; the load is for a later attempt.
    Toast(kNotReady);
    LoadRewardedAd();
    InvokeAdFailure(std::move(onAdFailed), _adPage);
}

// Grants the reward without touching _showing or the cached callbacks, as no advert is started.
// Callback, signal, analytics and AdWatched follow in the same order as for a watched advert. For
// the page "shop" the event is "ad_shop_membership", which keeps skips apart from "ad_shop".
void RewardedAdManager::GrantMembershipSkip(const Callback& onAdComplete) {
    if (onAdComplete) onAdComplete();
    OnAdComplete.Emit();
    AnalyticsEventLogger::LogEvent(AnalyticsEventParams("ad_" + _adPage + "_membership")
                                       .WithAttributionAction("ad_membership")
                                       .WithParameter("is_membership", true)
                                       .WithParameter("ad_skipped", true)
                                       .WithParameter("dsp_name", std::string("none"))
                                       .WithParameter("creative_identifier", std::string("none"))
                                       .WithServerEnabled());
    DispatchAdWatched(true, _adPage);
}

// The common end of every failed request: the caller hears first, then the bus. OnAdComplete is
// not emitted, since it stands for rewards.
void RewardedAdManager::InvokeAdFailure(Callback onAdFailed, const std::string& page) {
    if (onAdFailed) onAdFailed();
    DispatchAdWatched(false, page);
}

// A membership skip is reported as successful, just like a watched advert.
void RewardedAdManager::DispatchAdWatched(bool successful, const std::string& page) {
    AdWatchedEventData data;
    data.AdPlacement = page;
    data.IsSuccessful = successful;
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::AdWatched, data);
}

// The reward's own contents are ignored; what the player gets is decided by the caller's callback.
void RewardedAdManager::OnRewardedAdReceivedRewardEvent(const engine::AdReward&, const engine::AdInfo& info) {
    ThreadSafeRewardEvent(info);
}

void RewardedAdManager::ThreadSafeRewardEvent(const engine::AdInfo& info) {
    if (!_showing || _rewardReceived) return;  // a repeated report grants nothing more
    // Set before the callback runs, so a repeated report arriving during it is already turned
    // away. _showing stays true until the advert closes, so a callback that asks for another
    // advert is refused.
    _rewardReceived = true;
    // Taken before it runs: exactly one callback, once.
    Callback onComplete = std::exchange(_cachingAdComplete, nullptr);
    // The reward settles the outcome, so the later hidden event must find no failure callback to
    // run.
    _cachingAdFailed = nullptr;
    if (onComplete) onComplete();
    OnAdComplete.Emit();
    AnalyticsEventLogger::LogEvent(
        AnalyticsEventParams("ad_" + _adPage)
            .WithAttributionAction("ad")
            .WithParameter("is_membership", false)
            .WithParameter("ad_skipped", false)
            .WithParameter("network_name", OrUnknown(info.networkName))
            .WithParameter("dsp_name", OrUnknown(info.dspName))
            .WithParameter("creative_identifier", OrUnknown(info.creativeIdentifier))
            .WithServerEnabled());
    DispatchAdWatched(true, _adPage);
    // Sent in addition to the logger event above, and subject to the remote config check in
    // SendThreadSafeAnalyticsEvent.
    SendThreadSafeAnalyticsEvent("ad_reward", &info);
}

void RewardedAdManager::OnRewardedAdHiddenEvent(const engine::AdInfo&) {
    // After a display failure _showing is already false, so a hidden event that follows does not
    // report the failure twice.
    if (!_showing) return;
    _showing = false;
    Callback onFailed = std::exchange(_cachingAdFailed, nullptr);
    _cachingAdComplete = nullptr;
    // Closed before the reward came: the caller gets its failure callback. After a reward this is
    // skipped, because success was reported already.
    if (!_rewardReceived) InvokeAdFailure(std::move(onFailed), _adPage);
    _rewardReceived = false;
    // The shown advert is used up, so the next one is fetched now.
    LoadRewardedAd();
}

void RewardedAdManager::OnRewardedAdFailedToDisplayEvent(const engine::AdError& error,
                                                         const engine::AdInfo& info) {
    // Logged before the state is cleared; retry_attempt is the current run of failed loads, 0 if
    // the last load succeeded.
    AnalyticsEventLogger::LogEvent(
        AnalyticsEventParams("ad_failed_" + _adPage)
            .WithAttributionAction("ad_failed")
            .WithAttributionCategory("ad_impression")
            .WithParameter("error_code", error.code)
            .WithParameter("error_message", OrUnknown(error.message, "unknown"))
            .WithParameter("network_name", OrUnknown(info.networkName, "unknown"))
            .WithParameter("placement", OrUnknown(info.placement, "unknown"))
            .WithParameter("page", OrUnknown(_adPage, "unknown"))
            .WithParameter("retry_attempt", retryAttempt)
            .WithParameter("dsp_name", OrUnknown(info.dspName, "unknown"))
            .WithParameter("creative_identifier", OrUnknown(info.creativeIdentifier, "unknown"))
            .WithServerEnabled());
    Toast(kLoadFailed);
    LoadRewardedAd();
    // Ends the showing here without waiting for a hidden event. The exchange below empties the
    // failure callback as it hands it over, so it cannot run again.
    _showing = false;
    _cachingAdComplete = nullptr;
    InvokeAdFailure(std::exchange(_cachingAdFailed, nullptr), _adPage);
}

void RewardedAdManager::OnRewardedAdClickedEvent(const engine::AdInfo& info) {
    if (auto attribution = GetManager<AttributionController>()) attribution->TrackAdClick(&info);
}

void RewardedAdManager::OnRewardedAdRevenuePaidEvent(const engine::AdInfo& info) {
    // The server log sits inside this check: without an AttributionController neither the tracking
    // nor the log is sent, while the analytics event below is attempted either way.
    if (auto attribution = GetManager<AttributionController>()) {
        attribution->TrackAdImpression("", &info);
        // The log is sent without waiting for it, and its result is not used here.
        if (auto server = GetManager<ServerManager>())
            server
                ->SendLogAsync(kImpressionLogType,
                               std::make_shared<engine::Json>(LogPayloadBuilder::BuildAdImpression(info)),
                               true)
                .Forget();
    }
    SendThreadSafeAnalyticsEvent("ad_impression", &info);
}

void RewardedAdManager::SendThreadSafeAnalyticsEvent(const std::string& name, const engine::AdInfo* info) {
    auto config = GetManager<RemoteConfigManager>();
    // Until the remote config is ready, events are dropped, not queued.
    if (!config || !config->Initalized()) return;
    // Stands in when info is null, so the parameters below can be built the same way; it has to
    // outlive the reference to it.
    engine::AdInfo none;
    const engine::AdInfo& ad = info ? *info : none;
    std::vector<engine::AnalyticsParameter> parameters{
        {"ad_platform", std::string("AppLovin")},
        {"ad_source", OrUnknown(ad.networkName)},
        {"ad_unit_name", OrUnknown(ad.adUnitIdentifier)},
        {"ad_format", OrUnknown(ad.adFormat)},
        {"dsp_name", OrUnknown(ad.dspName)},
        {"creative_identifier", OrUnknown(ad.creativeIdentifier)},
        {"value", ad.revenue},
        {"currency", std::string("USD")},
    };
    engine::OutsideWorld::Analytics().LogEvent(name, parameters);
}

void RewardedAdManager::Cleanup() { BaseManager::Cleanup(); }

// Builds two levels: the payload holds a summary, and the full advert details sit under
// adPartners. The country code comes from the advert service, as the other details come from
// adInfo.
engine::Json LogPayloadBuilder::BuildAdImpression(const engine::AdInfo& adInfo) {
    // Missing text is written as JSON null, so the log can tell it from a real value.
    auto textOrNull = [](const std::string& text) {
        return text.empty() ? engine::Json() : engine::Json(text);
    };
    engine::Json::Object partner;
    partner["revenue"] = engine::Json(adInfo.revenue);
    partner["country_code"] = textOrNull(engine::OutsideWorld::Ads().CountryCode());
    partner["network_name"] = textOrNull(adInfo.networkName);
    partner["network_placement"] = textOrNull(adInfo.networkPlacement);
    partner["adunit_identifier"] = textOrNull(adInfo.adUnitIdentifier);
    partner["creative_identifier"] = textOrNull(adInfo.creativeIdentifier);
    partner["dsp_name"] = textOrNull(adInfo.dspName);
    partner["placement"] = textOrNull(adInfo.placement);
    engine::Json::Object partners;
    // Moves partner away, so its fields have to be complete by this line.
    partners["appLovin"] = engine::Json(std::move(partner));
    engine::Json::Object payload;
    // The summary repeats the network name, its placement and the revenue as action, label and
    // value.
    payload["action"] = textOrNull(adInfo.networkName);
    payload["label"] = textOrNull(adInfo.networkPlacement);
    payload["value"] = engine::Json(adInfo.revenue);
    payload["currency"] = engine::Json("USD");
    payload["adPartners"] = engine::Json(std::move(partners));
    return engine::Json(std::move(payload));
}

}  // namespace cb
