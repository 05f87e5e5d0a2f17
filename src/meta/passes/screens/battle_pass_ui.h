// The base of the stand-alone pass screens (debug aids that the lobby's test buttons open): one
// pass on a popup of its own with the header, the track titles, both paid tracks sold in the
// store, a claim-all that claims level by level and counts the claims, and a close at the
// season's end. Unlike a panel it has no badge and no scroll to the first claimable level.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Slider;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class BattlePassItemComponent;
class BattlePassManager;
struct BattlePassProgressSaveData;
struct BattlePassRewardClaimResult;

class BattlePassUI : public UIBase {
public:
    static constexpr int kCountdownStepMs = 1000;

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _closeButton;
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
    FIELDS(_popupContainer, _backgroundCanvasGroup, _closeButton, _battlePassTitleText, _remainingTimeText,
           _overallProgressSlider, _currentLevelText, _currentXPText, _nextLevelXPText,
           _currentLevelProgressSlider, _freeTrackTitleText, _paidTrackTitleText, _premiumTrackTitleText,
           _unlockSecondTrackButton, _unlockThirdTrackButton, _secondTrackCostText, _thirdTrackCostText,
           _claimAllRewardsButton, _battlePassScrollRect, _battlePassScrollContent, _battlePassItemTemplate)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    const std::string& PassTypeId() const { return _currentBattlePassTypeID; }

    // The store product of a paid track, for the daily, level and horde passes; the packed list.
    static std::optional<std::string> GetBattlePassProductId(const std::string& passTypeId,
                                                             int32_t trackIndex);

protected:
    void OnCreate() override;
    virtual void SetupButtons();
    virtual void InitializeUI();
    virtual void ShowBattlePass(const std::string& passTypeId);
    virtual void UpdateBattlePassDisplay();
    virtual void UpdateBasicInfo(const BattlePassProgressSaveData& progress);
    virtual void UpdateProgressInfo(const BattlePassProgressSaveData& progress);
    virtual void UpdateLevelProgress(const BattlePassProgressSaveData& progress) = 0;
    virtual void UpdateOverallProgress(const BattlePassProgressSaveData& progress) = 0;
    virtual void UpdateTrackUnlockStatus(const BattlePassProgressSaveData& progress);
    virtual void UpdateClaimAllButtonStatus(const BattlePassProgressSaveData& progress);
    virtual void CreateBattlePassItems() = 0;
    virtual std::string GetBattlePassTitle() = 0;
    virtual engine::Task<> HandleBattlePassExpired();
    virtual engine::Task<> ClaimAllAvailableRewards();
    virtual void CleanupBattlePassItems();
    virtual void CloseUI();
    virtual void OnBattlePassXPChanged(const std::string& passTypeId, int32_t xp, int32_t level);
    virtual void OnBattlePassLevelUp(const std::string& passTypeId, int32_t level);
    virtual void OnBattlePassRewardClaimed(const std::string& passTypeId, int32_t level, int32_t trackIndex);
    virtual void OnBattlePassExpired(const std::string& passTypeId);
    virtual void OnUnlockSecondTrackClicked();
    virtual void OnUnlockThirdTrackClicked();
    virtual engine::Task<> OnClaimAllRewardsClicked();

    void OpenBase(const UIParams& params);
    void SubscribeToEvents();
    void UnsubscribeFromEvents();
    void UpdateRemainingTime();
    void StartTimeUpdateLoop();
    void StopTimeUpdateLoop();
    engine::Task<> TimeUpdateLoopAsync(engine::CancelToken token);
    // The restart's wait for the season's end, which the countdown reaches a moment early.
    engine::Task<> WaitUntilSeasonOverAsync();
    // Claims every claimable slot level by level (tracks 0 to 2), each saved at once; the count of
    // claims that granted something.
    int32_t ClaimLevelByLevel(BattlePassRewardClaimResult& merged);
    // A row of the list made from the row template; none when it has no row component.
    BattlePassItemComponent* MakeRow(const std::string& name);
    void ShowItemDetailPopup(ECurrencyType type, int32_t amount);
    void PurchaseTrack(int32_t trackIndex);
    void UpdateItemsProgress();
    BattlePassProgressSaveData* CurrentProgress() const;

    std::string _currentBattlePassTypeID;
    engine::Ref<BattlePassManager> _battlePassManager;
    std::vector<engine::Ref<BattlePassItemComponent>> _battlePassItems;
    engine::Fresh<engine::CancelSource> _timeUpdateCancellation;
    engine::Fresh<engine::CancelSource> _openCancellation;

private:
    void OnDestroy() override;
    void RunClaimAll() { OnClaimAllRewardsClicked().Forget(); }
    void BindButton(const engine::Ref<engine::Button>& button, void (BattlePassUI::*handler)());
};

}  // namespace cb
