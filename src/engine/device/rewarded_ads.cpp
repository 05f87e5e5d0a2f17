/*
 * Plays a rewarded advert without a network, as a small state machine driven by the frame loop.
 * Load starts a countdown, Advance turns it into a ready unit or a failure, Show uses up the ready
 * unit, and Hide ends the showing with or without a reward. Initialize must come first, or Load
 * does nothing. Signals are emitted directly, so listeners run inside these calls.
 */
#include "engine/device/rewarded_ads.h"

#include <fmt/format.h>

#include "engine/app/frame_phase.h"
#include "engine/app/time.h"
#include "engine/log/log.h"

namespace engine {

namespace {
constexpr int kDisplayFailedCode = -23;  // the mediation service's "ad not displayed"
}

DesktopRewardedAds::DesktopRewardedAds() {
    // The step captures this, so the destructor has to remove it before the object goes.
    phaseStep_ =
        FramePhases::Add(Phase::Update, "desktop adverts", [this] { Advance(Time::UnscaledDelta()); });
}

DesktopRewardedAds::~DesktopRewardedAds() { FramePhases::Remove(phaseStep_); }

void DesktopRewardedAds::Initialize(std::string sdkKey) {
    // The desktop adverts are drawn by the game and need no key: its absence is the usual case here,
    // not a fault worth a warning at every launch.
    if (sdkKey.empty()) Log::Debug("adverts: no SDK key set; the desktop adverts need none");
    initialized_ = true;
    onInitialized.Emit();
}

void DesktopRewardedAds::Load(std::string_view adUnit) {
    // A refused call emits no signal. A call while another load runs takes its place and starts
    // the wait again.
    if (!initialized_ || adUnit.empty() || readyUnit_ == adUnit) return;
    loadingUnit_ = adUnit;
    loadLeft_ = kLoadSeconds;
}

bool DesktopRewardedAds::IsReady(std::string_view adUnit) const {
    return !showing_ && !readyUnit_.empty() && readyUnit_ == adUnit;
}

void DesktopRewardedAds::Show(std::string_view adUnit) {
    if (showing_) return;
    // Set before MakeInfo, which reads it, so that a failed display also names the unit that was
    // asked for.
    shownUnit_ = std::string(adUnit);
    AdInfo info = MakeInfo();
    if (!IsReady(adUnit) || failNextDisplay_) {
        failNextDisplay_ = false;
        readyUnit_.clear();
        onDisplayFailed.Emit(AdError{kDisplayFailedCode, "Ad failed to display"}, info);
        return;
    }
    shownUnit_ = std::string(adUnit);
    // An advert is good for one showing: the unit must be loaded again before the next Show.
    readyUnit_.clear();
    showing_ = true;
    secondsLeft_ = kWatchSeconds;
    ++shown_;
    onDisplayed.Emit(info);
    onRevenuePaid.Emit(info);
}

void DesktopRewardedAds::CloseEarly() {
    if (showing_) Hide(false);
}

void DesktopRewardedAds::WatchToEnd() {
    if (showing_) Hide(true);
}

void DesktopRewardedAds::Click() {
    if (showing_) onClicked.Emit(MakeInfo());
}

void DesktopRewardedAds::Hide(bool rewarded) {
    AdInfo info = MakeInfo();
    // Cleared before the signals, so listeners to the reward and the hiding already see IsShowing
    // as false.
    showing_ = false;
    secondsLeft_ = 0;
    // Networks grant the reward before they close the advert; callers rely on that order.
    if (rewarded) onReceivedReward.Emit(AdReward{"reward", 1}, info);
    onHidden.Emit(info);
}

void DesktopRewardedAds::Advance(double realSeconds) {
    if (!loadingUnit_.empty()) {
        loadLeft_ -= realSeconds;
        if (loadLeft_ <= 0) {
            // The unit is taken out before either signal, so a listener may call Load again
            // without its new request being wiped. With steps of 0.25 s, the 0.5 s wait ends on
            // the second step.
            std::string unit = std::move(loadingUnit_);
            loadingUnit_.clear();
            if (failingLoads_ > 0) {
                --failingLoads_;
                onLoadFailed.Emit(unit, AdError{204, "No fill"});
            } else {
                readyUnit_ = unit;
                onLoaded.Emit(unit);
            }
        }
    }
    if (showing_) {
        secondsLeft_ -= realSeconds;
        if (secondsLeft_ <= 0) Hide(true);
    }
}

// The revenue is filled in for every signal, a failed display included; only onRevenuePaid means
// that it was earned.
AdInfo DesktopRewardedAds::MakeInfo() const {
    AdInfo info;
    info.adUnitIdentifier = shownUnit_;
    info.adFormat = "REWARDED";
    info.networkName = "Desktop";
    info.networkPlacement = "desktop_rewarded";
    info.creativeIdentifier = fmt::format("desktop-{}", shown_);
    info.revenue = kRevenuePerImpression;
    return info;
}

}  // namespace engine
