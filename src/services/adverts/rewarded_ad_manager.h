// The one way a feature shows a rewarded advert: ShowRewardedAd with a page name and two
// callbacks, exactly one of which runs, once. A member whose membership removes adverts is
// rewarded at once. Every outcome is reported to analytics and on the bus as AdWatched, and every
// paid impression to the analytics and attribution services and the game server's log.
#pragma once
#include <functional>
#include <string>

#include "core/managers/base_manager.h"
#include "engine/records/json.h"
#include "engine/signals/signal.h"

namespace engine {
struct AdInfo;
struct AdError;
struct AdReward;
}  // namespace engine

namespace cb {

class RewardedAdManager : public BaseManager {
public:
    using Callback = std::function<void()>;

    static constexpr int kMaxRetryExponent = 6;
    static constexpr float kToastSeconds = 0.1f;
    static constexpr const char* kSdkKeySetting = "RewardedAdSdkKey";
    static constexpr const char* kAdUnitSetting = "RewardedAdUnitId";
    // The desktop adverts' unit, used when the build names none.
    static constexpr const char* kDesktopAdUnit = "c0ffee0d15ea5e01";
    static constexpr const char* kImpressionLogType = "airbridge.adImpression";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    void ShowRewardedAd(std::string page, Callback onAdComplete, Callback onAdFailed);
    void LoadRewardedAd();
    bool IsShowing() const { return _showing; }

    // After every granted reward (and every membership skip), after the caller's own callback.
    engine::Signal<> OnAdComplete;

    std::string adUnitId;
    int retryAttempt = 0;

private:
    void InitializeRewardedAds();
    void AttachRewardedAdHandlers();
    void OnSdkInitializedEvent();
    void OnRewardedAdLoadedEvent(const std::string& adUnit);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnit, const engine::AdError& error);
    void OnRewardedAdFailedToDisplayEvent(const engine::AdError& error, const engine::AdInfo& info);
    void OnRewardedAdClickedEvent(const engine::AdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const engine::AdInfo& info);
    void OnRewardedAdHiddenEvent(const engine::AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const engine::AdReward& reward, const engine::AdInfo& info);
    void ThreadSafeRewardEvent(const engine::AdInfo& info);
    engine::Task<> RetryLoadAsync(float seconds);
    void InvokeAdFailure(Callback onAdFailed, const std::string& page);
    void GrantMembershipSkip(const Callback& onAdComplete);
    void DispatchAdWatched(bool successful, const std::string& page);
    void SendThreadSafeAnalyticsEvent(const std::string& name, const engine::AdInfo* info);

    std::string _adPage;
    Callback _cachingAdComplete;
    Callback _cachingAdFailed;
    bool _rewardReceived = false;
    bool _showing = false;
    bool _handlersAttached = false;
};

// The game server's record of one paid impression.
class LogPayloadBuilder {
public:
    static engine::Json BuildAdImpression(const engine::AdInfo& adInfo);
};

}  // namespace cb
