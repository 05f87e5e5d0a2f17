// The base of every pass panel: one pass shown inside a host screen's layout, switched on and off
// by the host. It draws the header (title, season countdown, level, XP), the track titles, the two
// unlock buttons with their cost labels and the claim-all button with its badge, keeps the level
// rows that the subclass makes in the scroll list, scrolls to the first level with something to
// claim, follows the pass manager's events and runs the season's end. Every pass state stays in
// BattlePassManager; the panel keeps only its services, its pass type id and its rows.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/values/time_span.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class ScrollView;
class Slider;
class UiText;
}  // namespace engine

// The panel's layout fields; a subclass with fields of its own lists them after these, through
// PASS_PANEL_FIELDS(its fields), since its field list replaces the base's.
#define CB_PASS_PANEL_BASE_FIELDS                                                                        \
    _battlePassTitleText, _remainingTimeText, _overallProgressSlider, _currentLevelText, _currentXPText, \
        _nextLevelXPText, _currentLevelProgressSlider, _freeTrackTitleText, _paidTrackTitleText,         \
        _premiumTrackTitleText, _unlockSecondTrackButton, _unlockThirdTrackButton, _secondTrackCostText, \
        _thirdTrackCostText, _claimAllRewardsButton, _battlePassScrollRect, _battlePassScrollContent,    \
        _battlePassItemTemplate
#define CB_PASS_FIELDS_EXPANDED(...) FIELDS(__VA_ARGS__)
#define PASS_PANEL_FIELDS(...) CB_PASS_FIELDS_EXPANDED(CB_PASS_PANEL_BASE_FIELDS __VA_OPT__(, ) __VA_ARGS__)

namespace cb {

class BattlePassItemComponent;
class BattlePassManager;
class RedDotComponent;
class BattlePassBadges;
struct BattlePassProgressSaveData;
struct BattlePassRewardClaimResult;

class BattlePassPanelBase : public engine::Component {
public:
    static constexpr int32_t kDefaultSecondTrackCost = 500;
    static constexpr int kCountdownStepMs = 1000;
    static constexpr float kScrollSeconds = 0.5f;

    engine::Ref<engine::UiText> _battlePassTitleText, _remainingTimeText;
    engine::Ref<engine::Slider> _overallProgressSlider;
    engine::Ref<engine::UiText> _currentLevelText, _currentXPText, _nextLevelXPText;
    engine::Ref<engine::Slider> _currentLevelProgressSlider;
    engine::Ref<engine::UiText> _freeTrackTitleText, _paidTrackTitleText, _premiumTrackTitleText;
    engine::Ref<engine::Button> _unlockSecondTrackButton, _unlockThirdTrackButton;
    engine::Ref<engine::UiText> _secondTrackCostText, _thirdTrackCostText;
    engine::Ref<engine::Button> _claimAllRewardsButton;
    engine::Ref<engine::ScrollView> _battlePassScrollRect;
    engine::Ref<engine::Node> _battlePassScrollContent;
    std::string _battlePassItemTemplate;  // a template carrying BattlePassItemComponent
    PASS_PANEL_FIELDS()

    virtual int32_t SecondTrackUnlockCost() const { return kDefaultSecondTrackCost; }
    // Runs the creation hook once: a host that hides its panels before they first wake has them
    // made (their pass type id set) all the same.
    void EnsurePanelCreated();
    virtual void ShowPanel();
    virtual void HidePanel();
    virtual void CleanupPanel();
    const std::string& PassTypeId() const { return _currentBattlePassTypeID; }
    const std::vector<engine::Ref<BattlePassItemComponent>>& Items() const { return _battlePassItems; }

    // The store product of a paid track: the balance table first, the packed list second.
    static std::optional<std::string> GetBattlePassProductId(const std::string& passTypeId,
                                                             int32_t trackIndex);

protected:
    // The creation hook: buttons, fixed texts and the claim-all badge.
    virtual void OnPanelCreated();
    virtual void OnPanelDestroyed();
    virtual void SetupButtons();
    virtual void InitializeUI();
    virtual void UpdateBattlePassDisplay();
    virtual void UpdateBasicInfo(const BattlePassProgressSaveData& progress);
    virtual void UpdateProgressInfo(const BattlePassProgressSaveData& progress);
    virtual void UpdateLevelProgress(const BattlePassProgressSaveData& progress) = 0;
    virtual void UpdateOverallProgress(const BattlePassProgressSaveData& progress) = 0;
    virtual void UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress);
    virtual void UpdateClaimAllButtonStatus(const BattlePassProgressSaveData& progress);
    virtual void CreateBattlePassItems() = 0;
    virtual std::string GetBattlePassTitle() = 0;
    virtual void UpdateRemainingTime();
    virtual int64_t GetRemainingTimeForExpiry();
    virtual engine::Task<> HandleBattlePassExpired();
    virtual engine::Task<> ClaimAllAvailableRewards();
    virtual void CleanupBattlePassItems();
    virtual void SubscribeToEvents();
    virtual void UnsubscribeFromEvents();
    virtual void OnBattlePassXPChanged(const std::string& passTypeId, int32_t xp, int32_t level);
    virtual void OnBattlePassLevelUp(const std::string& passTypeId, int32_t level);
    virtual void OnBattlePassRewardClaimed(const std::string& passTypeId, int32_t level, int32_t trackIndex);
    virtual void OnBattlePassExpired(const std::string& passTypeId);
    virtual void OnTrackUnlocked(int32_t trackIndex) {}
    virtual void OnUnlockSecondTrackClicked();
    virtual void OnUnlockThirdTrackClicked() {}
    virtual engine::Task<> OnClaimAllRewardsClicked();
    virtual void SetupRedDot();
    virtual void UpdateRedDotStatus();
    virtual std::string GetRedDotNodeID();
    virtual void UpdateRedDotStatusInternal();
    // The passes' badges over the live badge tree, or null.
    static BattlePassBadges* PassBadges();
    virtual void CleanupRedDot();

    void StartTimeUpdateLoop();
    void StopTimeUpdateLoop();
    engine::Task<> TimeUpdateLoopAsync(engine::CancelToken token);
    void CheckAvailableBattlePassItem();
    engine::Task<> ScrollAfterLayoutRebuildAsync(int32_t targetLevel);

    // The store purchase of a track, after the caller's click: the store's checks and messages,
    // then the purchase, whose success redraws and shows `successToastKey`.
    void PurchaseTrack(int32_t trackIndex, std::string successToastKey, bool callTrackUnlocked);
    // The label of a track sold in the store: "ui_unlocked", its store price, or "ui_purchase".
    std::string StoreTrackCostText(bool unlocked, int32_t trackIndex) const;
    // The restart's wait: the countdown reaches 0 in the season's last second, before the season
    // is over by the manager's rule.
    engine::Task<> WaitUntilSeasonOverAsync();
    // The showing sequence's token: the host's clean-up and hiding stop a sequence still waiting.
    engine::CancelToken ShowToken() const { return _showCancellation->Token(); }
    void ShowBase();
    // A button's handler on this panel, through the virtual so that a subclass's override runs.
    void BindButton(const engine::Ref<engine::Button>& button, void (BattlePassPanelBase::*handler)());
    static void ShowToast(const std::string& key);
    // A season pass's time left: days, hours and minutes; hours and minutes; or minutes and
    // seconds, and "ui_expired" once it is over.
    static std::string SeasonRemainingText(engine::TimeSpan left);
    // A level's row item, made from the row template under the list and named by its level; none
    // (and nothing left behind) when the template gives no item.
    BattlePassItemComponent* NewLevelItem(int32_t level);
    // The gem track's price ("ui_unlocked" once open) and the store track's price when the store
    // names one; otherwise the store track keeps the base's text.
    void ShowGemAndStoreTrackCosts(const BattlePassProgressSaveData& progress, int32_t gems);
    BattlePassProgressSaveData* CurrentProgress() const;

    std::string _currentBattlePassTypeID;
    engine::Ref<BattlePassManager> _battlePassManager;
    engine::Ref<RedDotComponent> _claimAllRewardsRedDot;
    std::vector<engine::Ref<BattlePassItemComponent>> _battlePassItems;
    engine::Fresh<engine::CancelSource> _timeUpdateCancellation;
    engine::Fresh<engine::CancelSource> _showCancellation;
    bool _isInitialized = false;

private:
    void Awake() override;
    void OnDestroy() override;
    void RunClaimAll();
    bool _created = false;
};

}  // namespace cb
