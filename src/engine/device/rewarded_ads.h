// The rewarded-advert mediation service: loads one advert of an ad unit at a time, shows it, and
// reports what happened through its signals, always on the main loop. The desktop form is a short
// skippable overlay: it rewards when watched to the end (reward before hidden), and can be told to
// close early, to fail its next loads or its next display.
#pragma once
#include <string>
#include <string_view>

#include "engine/signals/signal.h"

namespace engine {

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    std::string dspName;  // empty when the network reports none
    double revenue = 0;   // US dollars
};

struct AdError {
    int code = -1;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

class RewardedAds {
public:
    virtual ~RewardedAds() = default;

    virtual void Initialize(std::string sdkKey) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(std::string_view adUnit) = 0;
    virtual bool IsReady(std::string_view adUnit) const = 0;
    virtual void Show(std::string_view adUnit) = 0;
    // The country the mediation service places the device in (ISO 3166 alpha-2).
    virtual std::string CountryCode() const = 0;

    Signal<> onInitialized;
    Signal<const std::string&> onLoaded;
    Signal<const std::string&, const AdError&> onLoadFailed;
    Signal<const AdInfo&> onDisplayed;
    Signal<const AdError&, const AdInfo&> onDisplayFailed;
    Signal<const AdInfo&> onClicked;
    Signal<const AdInfo&> onRevenuePaid;
    Signal<const AdInfo&> onHidden;
    Signal<const AdReward&, const AdInfo&> onReceivedReward;
};

class DesktopRewardedAds : public RewardedAds {
public:
    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kWatchSeconds = 5;
    static constexpr double kRevenuePerImpression = 0.012;

    DesktopRewardedAds();
    ~DesktopRewardedAds() override;

    void Initialize(std::string sdkKey) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(std::string_view adUnit) override;
    bool IsReady(std::string_view adUnit) const override;
    void Show(std::string_view adUnit) override;
    std::string CountryCode() const override { return "KR"; }

    // The overlay's state, for the screen that draws it.
    bool IsShowing() const { return showing_; }
    double SecondsLeft() const { return showing_ ? secondsLeft_ : 0; }
    // The viewer's choices while it shows.
    void CloseEarly();
    void WatchToEnd();
    void Click();

    // Scripted faults, for tests and scenarios.
    void FailNextLoads(int count) { failingLoads_ = count; }
    void FailNextDisplay() { failNextDisplay_ = true; }

    // Moves loads and the showing advert on; the frame loop calls it with real seconds.
    void Advance(double realSeconds);

private:
    AdInfo MakeInfo() const;
    void Hide(bool rewarded);

    int phaseStep_ = 0;
    bool initialized_ = false;
    std::string loadingUnit_;
    double loadLeft_ = 0;
    std::string readyUnit_;
    std::string shownUnit_;
    bool showing_ = false;
    double secondsLeft_ = 0;
    int failingLoads_ = 0;
    bool failNextDisplay_ = false;
    int shown_ = 0;
};

}  // namespace engine
