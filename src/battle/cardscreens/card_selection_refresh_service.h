// The refresh of a card selection screen: the player throws the offered cards away for a new
// offer, a limited number of times per battle, each time for a rewarded advert unless a membership
// removes adverts. The service owns the button (its pop-in, its click) and asks the card logic for
// the new offer; the screen lays it out. A screen without a button offers no refresh.
#pragma once
#include <functional>
#include <vector>

#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

struct CardDataSO;
class RewardedAdManager;

class CardSelectionRefreshService : public engine::Object {
public:
    using Offer = std::vector<const CardDataSO*>;
    static constexpr const char* kAdPlacement = "levelup";

    struct Setup {
        engine::Ref<engine::Button> refreshButton;
        engine::Ref<engine::Node> refreshButtonPanel;
        engine::Ref<RewardedAdManager> rewardedAdManager;
        std::function<Offer()> currentChoices;  // none: the card logic's current offer
        std::function<void(const Offer&)> onChoicesRefreshed;
        bool reuseMode = false;  // the lucky screen's path: it deals its face-down cards itself
        std::function<void()> onRefreshStarted;
    };

    explicit CardSelectionRefreshService(Setup setup);

    void ShowRefreshButton(bool isEliteSelection);
    void ShowRefreshButtonForLucky();
    void HideRefreshButton();
    engine::Task<> PlayRefreshButtonEntranceAnimation();

    void OnRefreshButtonClicked();
    void OnRefreshButtonClickedForReUse();
    void StartRefreshCardChoices();
    void StartRefreshCardChoicesForLucky();
    static void DispatchAdWatchedForSkippedAd();
    // "Refresh 1/1": the refreshes left in this battle and its limit; hidden without card logic.
    static void WriteRefreshCount(const engine::Ref<engine::UiText>& text);

    // Ends the wait for an advert whose offer has gone: its result is then ignored.
    void AbandonPendingAdvert() {
        ++_advertGeneration;
        isProcessingRefreshAd = false;
    }

private:
    static bool CanRefresh();
    void RunClick(bool lucky);
    Offer CurrentOffer() const;

    Setup _setup;
    bool isProcessingRefreshAd = false;
    uint64_t _advertGeneration = 0;
};

}  // namespace cb
