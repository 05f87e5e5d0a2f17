// The lucky dungeon's lobby: step through the lucky stages and see each one's name, best record
// and special box while the slot machine lands on its boss; start a stage for entrance tickets and
// stamina, buy tickets for gems, sweep from stage 6 on, and open the achievements. Every rule is
// the lucky dungeon manager's; the screen holds the order of calls and what they show.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/signals/observable_value.h"
#include "engine/tasks/cancel.h"
#include "ui/framework/ui_base.h"

namespace engine {
// The types declared here and below appear in this header only behind refs, pointers and
// references, so their full headers are left to the .cpp.
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class BossSlotMachineController;
class CurrencyManager;
class ItemDisplayComponent;
class LobbyUIManager;
class LuckyDungeonManager;
class PlayerDataManager;
class RedDotComponent;
class TimeManager;
class TopCurrencyBoxComponent;
class UIManager;
struct CurrencyChangedEventData;
struct StageDataSO;

// One object holds both the widgets and the selection. The public getters expose the selection for
// reading; changes go through the private stage methods.
class LobbyDungeonLuckyUI : public UIBase {
public:
    // A stage number, not an id: it is compared after LUCKY_STAGE_ID_BASE has been subtracted.
    static constexpr int32_t SWEEP_MIN_STAGE_NUMBER = 6;
    // The sprite names go into the text labels as sprite tags, so they have to match names the
    // label's sprites use.
    static constexpr std::string_view SPRITE_STAMINA = "icon_stamina";
    static constexpr std::string_view SPRITE_SWEEP_TICKET = "UI_luck_icon_2";
    static constexpr std::string_view COLOR_HEX_AFFORDABLE = "#4CFF4C";
    static constexpr std::string_view COLOR_HEX_INSUFFICIENT = "#FF4C4C";
    // Used both for the unlock test and for the number in the unlock hint; the two agree only
    // while they share it.
    static constexpr int32_t kEliteStagesPerLuckyStage = 10;
    // Pause between a daily grant and the second read of the ticket count.
    static constexpr int kAfterGrantMs = 100;
    static constexpr int kCountdownTickMs = 1000;

    // An entry may be empty, so each use tests the ref first.
    engine::Ref<engine::Button> _previousStageButton, _prevSubButton, _nextStageButton, _nextSubButton,
        _stageInfoButton, _cancelButton, _gameStartButton, _confirmButton, _exitButton, _exitButton2,
        _gemPopupButton, _ruleButton, _sweepButton, _questButton, _buyEntranceButton;
    engine::Ref<engine::UiText> _stageNumberText, _gameStartText, _bestDefenseRecordText, _confirmButtonText,
        _gemAmountText, _purchaseMessageText, _remainingPurchaseCountText, _sweepStaminaCostText,
        _sweepTicketCostText, _remainText, _guiedText;
    // _clearOverlay marks a stage with a clear record, and _guiedPanel carries the unlock hint of
    // a locked one.
    engine::Ref<engine::Node> _clearOverlay, _buyPanel, _specialRewardRoot, _guiedPanel;
    engine::Ref<RedDotComponent> _gameStartRedDot, _questRedDot;
    engine::Ref<BossSlotMachineController> _slotMachineController;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<ItemDisplayComponent> _specialRewardItemDisplay;
    // Repeats each widget ref declared above; STAGE_STAMINA_COST is not part of the list.
    FIELDS(_previousStageButton, _prevSubButton, _nextStageButton, _nextSubButton, _stageInfoButton,
           _cancelButton, _gameStartButton, _confirmButton, _exitButton, _exitButton2, _gemPopupButton,
           _ruleButton, _sweepButton, _questButton, _buyEntranceButton, _stageNumberText, _gameStartText,
           _bestDefenseRecordText, _confirmButtonText, _gemAmountText, _purchaseMessageText,
           _remainingPurchaseCountText, _sweepStaminaCostText, _sweepTicketCostText, _remainText, _guiedText,
           _clearOverlay, _buyPanel, _specialRewardRoot, _guiedPanel, _gameStartRedDot, _questRedDot,
           _slotMachineController, _topCurrencyBox, _specialRewardItemDisplay)
    // An instance field: the stamina a start spends and a sweep needs.
    int32_t STAGE_STAMINA_COST = 10;

    std::optional<EBottomTabType> OwningBottomTab() const override;
    std::optional<std::type_index> ParentUIType() const override;

    // 0 until the stage lists have been built, and still 0 if there are no lucky stages.
    int32_t SelectedStageID() const { return _selectedStageID; }
    // These getters return the live vectors, not copies. BuildStageLists clears and refills them,
    // so iterators into them do not outlast a rebuild.
    const std::vector<int32_t>& AvailableStageIDs() const { return _availableStageIDs; }
    const std::vector<int32_t>& AllStageIDs() const { return _allStageIDs; }
    // Holds no duplicates and is not sorted: bosses stand in the order in which the stage cache
    // was walked.
    const std::vector<int32_t>& AllBossIDs() const { return _allBossIDs; }
    // Redraws from the stored selection and the managers without changing the selection, so it may
    // be repeated freely.
    void Refresh();

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;

    // Opening and the stage lists.
    void WireControls();
    engine::Task<> InitializeStageDataAsync();
    void BuildStageLists();
    // Needs the boss list, so it has to run after BuildStageLists.
    engine::Task<> InitializeSlotMachineAsync();
    engine::Task<> RequestEquipmentPackagePopupAsync();
    engine::Task<> CheckDailyGrantAsync();
    const StageDataSO* StageRowOf(int32_t stageId) const;
    int32_t SelectedTicketCount() const;
    bool IsUnlocked(int32_t stageId) const;

    // Stages.
    void OnPrevious();
    void OnNext();
    // Takes an id and leaves _currentStageIndex alone; the caller moves the index first.
    void SelectStage(int32_t stageId);
    void PlaySlotMachineForStage(int32_t stageId);
    void RefreshStageInformation();
    void RefreshNavigation();
    void RefreshStartBadge();
    void RefreshTicketCount();
    void RefreshSweepAndBox();
    void RefreshQuestBadge();
    void OnRemainingEntriesChanged(int32_t remaining);
    void HandleCurrencyChanged(const CurrencyChangedEventData& data);

    // The two countdowns to the next server day.
    void StartCountdown();
    void StopCountdown();
    // The token comes from outside the task, so the matching stop method can end the loop.
    engine::Task<> CountdownAsync(engine::CancelToken token);
    void StartConfirmCountdown();
    void StopConfirmCountdown();
    engine::Task<> ConfirmCountdownAsync(engine::CancelToken token);
    std::string RemainingTimeText() const;

    // Controls.
    void OnStageInfo();
    void OnCancel();
    void OnRules();
    void OnQuest();
    void OpenPurchasePanel();
    void UpdatePurchasePanel();
    void UpdateConfirmButton();
    void ClosePurchasePanel();
    void OnConfirmPurchase();
    void OpenGemShopPopup();
    void OnGameStart();
    engine::Task<> GameStartAsync();
    void OnSweep();
    engine::Task<> SweepAsync();
    void CheckReforgePackage();

    engine::Ref<UIManager> _uiManager;
    // Guards the package popup request, and is set before the wait.
    bool _requestedEquipmentPackagePopup = false;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<LuckyDungeonManager> _luckyDungeonManager;
    engine::Ref<TimeManager> _timeManager;
    // Copy of the wallet's entrance tickets. Setting it is what switches the ticket label between
    // count and countdown.
    engine::ObservableValue<int32_t> _remainingEntries{0};
    engine::ObservableValue<int32_t> _gemAmount{0};
    // Each countdown has its own source, so one can be cancelled while the other goes on.
    std::optional<engine::CancelSource> _countdownCts, _confirmButtonCountdownCts;
    std::string _highTime;
    engine::Ref<LobbyUIManager> _lobbyUIManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
    // Ascending, with the last entry taken as the opening stage. It holds at least one id whenever
    // _allStageIDs does.
    std::vector<int32_t> _availableStageIDs;
    std::vector<int32_t> _allStageIDs;
    // A position in _allStageIDs, not in _availableStageIDs. It has to name the same stage as
    // _selectedStageID, since the arrows and the unlock hint read the index while the rest reads
    // the id.
    int32_t _currentStageIndex = 0;
    int32_t _selectedStageID = 0;
    std::vector<int32_t> _allBossIDs;
    // Turns true when the slot machine's setup completes; a failed setup leaves it false and the
    // machine idle.
    bool _isSlotMachineInitialized = false;
    // Kept apart from _listening: this one covers the observable values joined in Opened, the
    // other the events joined in OnCreate.
    bool _subscribedToValues = false;
    bool _listening = false;
};

}  // namespace cb
