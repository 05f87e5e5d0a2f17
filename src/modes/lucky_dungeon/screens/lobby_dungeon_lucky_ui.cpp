/*
 * Draws the lucky dungeon's lobby and answers its buttons. OnCreate wires the controls, subscribes
 * to events and starts building the stage lists one frame later; Opened finds the other managers
 * and fills the two observable amounts, tickets and gems, whose handlers update the labels. The
 * arrows move _currentStageIndex through _allStageIDs, SelectStage stores the matching id and
 * starts the slot machine, and Refresh redraws each part from that shared selection. Stepping does
 * nothing until the lists are built, and the slot machine waits for its own setup after that.
 */
#include "modes/lucky_dungeon/screens/lobby_dungeon_lucky_ui.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "battle/flow/tables/stage_rows.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/time/time_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "lobby/lobby_stage_module.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/screens/dungeon_select_ui.h"
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"
#include "modes/lucky_dungeon/screens/boss_slot_machine_controller.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

// The sub buttons beside the arrows and the second close of the purchase panel are extras that a
// layout may leave out.
REGISTER_SCREEN(LobbyDungeonLuckyUI, "_prevSubButton", "_nextSubButton", "_exitButton2");

namespace {

constexpr float kToastSeconds = 2.0f;
constexpr float kSecondsPerMinute = 60;
// Half grey with alpha kept at 1, so a locked control turns dark but does not fade out.
const engine::Color kLockedTint{0.5f, 0.5f, 0.5f, 1};

// Falls back to the image on the button's own node when no target graphic is set; with neither,
// the button keeps its colour.
void Tint(engine::Button* button, bool usable) {
    if (!button) return;
    engine::Graphic* image = button->targetGraphic ? button->targetGraphic.Get()
                                                   : button->GetNode()->GetComponent<engine::UiImage>();
    if (image) image->color = usable ? engine::Color::White() : kLockedTint;
}

// Changes input and colour together, so a button that looks locked cannot be pressed either. The
// null test lets callers pass optional buttons unchecked.
void SetUsable(engine::Button* button, bool usable) {
    if (!button) return;
    button->SetInteractable(usable);
    Tint(button, usable);
}

// An empty ref is accepted, so callers can pass a part that the layout leaves out.
void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

std::optional<EBottomTabType> LobbyDungeonLuckyUI::OwningBottomTab() const { return EBottomTabType::Dungeon; }
std::optional<std::type_index> LobbyDungeonLuckyUI::ParentUIType() const {
    // typeid needs the complete class, so a forward declaration of DungeonSelectUI would not be
    // enough here.
    return std::type_index(typeid(DungeonSelectUI));
}

// ---------------------------------------------------------------- life

void LobbyDungeonLuckyUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // These two are looked up here and not in Opened because BuildStageLists, started below, reads
    // the stage rows through one and the elite progress through the other.
    _lobbyUIManager = Managers::Find<LobbyUIManager>();
    _playerDataManager = Managers::Find<PlayerDataManager>();
    WireControls();
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &LobbyDungeonLuckyUI::HandleCurrencyChanged);
    // This event can arrive before Opened has found the lucky dungeon manager; RefreshQuestBadge
    // then just turns the dot off.
    EventManager::Subscribe(GameEventType::LuckyDungeonAchievementUpdated, this,
                            &LobbyDungeonLuckyUI::RefreshQuestBadge);
    _listening = true;
    // Runs past the end of OnCreate: until the lists are built, the selected id is 0 and both
    // stage lists are empty.
    InitializeStageDataAsync().Forget();
    RequestEquipmentPackagePopupAsync().Forget();
}

void LobbyDungeonLuckyUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _uiManager = UIManager::Find();
    _currencyManager = Managers::Find<CurrencyManager>();
    _luckyDungeonManager = Managers::Find<LuckyDungeonManager>();
    _timeManager = Managers::Find<TimeManager>();
    // One answer decides both the sweep ticket in the currency strip and the quest button; without
    // a manager both stay hidden.
    const bool sweepUnlocked = _luckyDungeonManager && _luckyDungeonManager->IsLuckyStage6Reached();
    if (_topCurrencyBox && _currencyManager) {
        // The order matters: the entrance ticket must stay second, because the call below
        // addresses it as slot 1, counting from 0.
        std::vector<ECurrencyType> strip{ECurrencyType::Stamina, ECurrencyType::LuckyDungeonEntrance};
        if (sweepUnlocked) strip.push_back(ECurrencyType::LuckySweepTicket);
        _topCurrencyBox->Initialize(strip, _currencyManager.Get(), false);
        // A tap on the ticket slot opens the purchase panel. The handler holds a ref and tests it,
        // since the currency box may call it later.
        _topCurrencyBox->SetSlotCurrencyType(1, ECurrencyType::LuckyDungeonEntrance, false,
                                             [self = engine::Ref<LobbyDungeonLuckyUI>(this)](ECurrencyType) {
                                                 if (self) self->OpenPurchasePanel();
                                             });
    }
    SetShown(_questButton ? engine::Ref<engine::Node>(_questButton->GetNode()) : engine::Ref<engine::Node>{},
             sweepUnlocked);
    // Opened can run again on the same screen, so the flag keeps a second set of handlers from
    // being added.
    if (!_subscribedToValues) {
        _subscribedToValues = true;
        _remainingEntries.Subscribe(this, [this](int32_t value) { OnRemainingEntriesChanged(value); });
        _gemAmount.Subscribe(this, [this](int32_t value) {
            if (_gemAmountText) _gemAmountText->SetText(std::to_string(value));
        });
    }
    CheckDailyGrantAsync().Forget();
    // Set after the handlers are in place, so that the wallet's amounts reach the labels through
    // them.
    if (_currencyManager) {
        _gemAmount.Set(_currencyManager->GetCurrency(ECurrencyType::Gem));
        _remainingEntries.Set(_currencyManager->GetCurrency(ECurrencyType::LuckyDungeonEntrance));
    }
    // A redraw may already have run from the ticket handler above; while this text is empty,
    // RefreshStageInformation looks it up itself.
    _highTime = UIText::Get("ui_high_time");
    CheckReforgePackage();
}

void LobbyDungeonLuckyUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    if (auto ui = UIManager::Find()) ui->Hide<LobbyDungeonLuckyUI>();
}

void LobbyDungeonLuckyUI::OnDestroy() {
    StopCountdown();
    StopConfirmCountdown();
    // Only a screen that got through the subscriptions in OnCreate has any to remove.
    if (_listening) {
        EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                            &LobbyDungeonLuckyUI::HandleCurrencyChanged);
        EventManager::Unsubscribe(GameEventType::LuckyDungeonAchievementUpdated, this,
                                  &LobbyDungeonLuckyUI::RefreshQuestBadge);
        _listening = false;
    }
    // The same buttons that WireControls binds, so a button added to one list belongs in the other
    // as well. Clear drops the click handlers that point at this screen.
    for (engine::Ref<engine::Button>* button :
         {&_previousStageButton, &_prevSubButton, &_nextStageButton, &_nextSubButton, &_stageInfoButton,
          &_cancelButton, &_gameStartButton, &_confirmButton, &_exitButton, &_exitButton2, &_gemPopupButton,
          &_ruleButton, &_sweepButton, &_questButton, &_buyEntranceButton})
        if (*button) (*button)->onClick.Clear();
}

void LobbyDungeonLuckyUI::WireControls() {
    // The table holds pointers to the ref fields, so each is tested at binding time. An arrow and
    // its sub button share one handler, as do the two exits of the purchase panel.
    const std::pair<engine::Ref<engine::Button>*, void (LobbyDungeonLuckyUI::*)()> controls[] = {
        {&_previousStageButton, &LobbyDungeonLuckyUI::OnPrevious},
        {&_prevSubButton, &LobbyDungeonLuckyUI::OnPrevious},
        {&_nextStageButton, &LobbyDungeonLuckyUI::OnNext},
        {&_nextSubButton, &LobbyDungeonLuckyUI::OnNext},
        {&_stageInfoButton, &LobbyDungeonLuckyUI::OnStageInfo},
        {&_cancelButton, &LobbyDungeonLuckyUI::OnCancel},
        {&_gameStartButton, &LobbyDungeonLuckyUI::OnGameStart},
        {&_buyEntranceButton, &LobbyDungeonLuckyUI::OpenPurchasePanel},
        {&_confirmButton, &LobbyDungeonLuckyUI::OnConfirmPurchase},
        {&_exitButton, &LobbyDungeonLuckyUI::ClosePurchasePanel},
        {&_exitButton2, &LobbyDungeonLuckyUI::ClosePurchasePanel},
        {&_ruleButton, &LobbyDungeonLuckyUI::OnRules},
        {&_gemPopupButton, &LobbyDungeonLuckyUI::OpenGemShopPopup},
        {&_sweepButton, &LobbyDungeonLuckyUI::OnSweep},
        {&_questButton, &LobbyDungeonLuckyUI::OnQuest},
    };
    for (const auto& [button, handler] : controls)
        if (*button) (*button)->OnClick(this, handler);
}

engine::Task<> LobbyDungeonLuckyUI::RequestEquipmentPackagePopupAsync() {
    if (_requestedEquipmentPackagePopup) co_return;
    // Set before the wait, so a second call made while the popup is still pending returns at once.
    // It also stays set when no scene manager is found, so the request is made at most once per
    // screen.
    _requestedEquipmentPackagePopup = true;
    if (auto scenes = Managers::Find<SceneManager>()) co_await scenes->ShowEquipmentPackagePopupAsync(false);
}

engine::Task<> LobbyDungeonLuckyUI::CheckDailyGrantAsync() {
    auto lucky = Managers::Find<LuckyDungeonManager>();
    if (!lucky) co_return;
    const int32_t granted = lucky->CheckAndGrantPendingEntrances();
    // Zero means nothing was due, so there is no toast and no second read of the wallet.
    if (granted < 1) co_return;
    ToastManager::ShowToast(engine::Compose("{0} + {1}", UIText::Get("dungeon_ticket_granted"), granted),
                            kToastSeconds, ToastType::Default);
    // The screen may be destroyed during the delay, so the ref is tested before a field is
    // touched. The wallet is then read again, which takes the granted tickets into the label and
    // the start badge.
    engine::Ref<LobbyDungeonLuckyUI> self(this);
    co_await engine::DelayMs(kAfterGrantMs);
    if (self && _currencyManager)
        _remainingEntries.Set(_currencyManager->GetCurrency(ECurrencyType::LuckyDungeonEntrance));
}

// ---------------------------------------------------------------- the stage lists

engine::Task<> LobbyDungeonLuckyUI::InitializeStageDataAsync() {
    engine::Ref<LobbyDungeonLuckyUI> self(this);
    // Gives OnCreate time to finish. The screen can go away during this wait or the next, hence a
    // test of self after each.
    co_await engine::NextFrame();
    if (!self) co_return;
    BuildStageLists();
    // Without stage rows there is nothing to spin or draw, so the widgets keep their state.
    if (_availableStageIDs.empty()) co_return;
    co_await InitializeSlotMachineAsync();
    if (self) Refresh();
}

// Lucky stage n opens with elite stage 10 n; stage 1 is always open, and the screen opens on the
// highest open stage.
void LobbyDungeonLuckyUI::BuildStageLists() {
    const LobbyStageModule* stages = _lobbyUIManager ? _lobbyUIManager->GetStageModule() : nullptr;
    if (!stages) return;
    _allStageIDs.clear();
    _availableStageIDs.clear();
    _allBossIDs.clear();
    const int32_t elite = _playerDataManager ? _playerDataManager->GetHighestClearedEliteStageID() : 0;
    // Elite ids count from 3000: a highest clear of 3025 gives 25. With no clear the number is 0,
    // which opens no numbered lucky stage.
    const int32_t eliteNumber = elite >= 1 ? elite - 3000 : 0;
    const int32_t base = LuckyDungeonManager::LUCKY_STAGE_ID_BASE;
    for (const auto& [id, row] : stages->StageDataCache()) {
        // The cache holds other stages as well; only ids from the base to base + 999 count as
        // lucky stages.
        if (id < base || id > base + 999) continue;
        // With elite number 25, base + 1 needs 10 and base + 2 needs 20, so both open; base + 3
        // needs 30 and stays locked.
        if (eliteNumber >= (id - base) * kEliteStagesPerLuckyStage) _availableStageIDs.push_back(id);
        _allStageIDs.push_back(id);
        // Several stages may share a boss, but the slot machine gets each boss once. Boss ids
        // below 1 are left out.
        if (row && row->bossID >= 1 &&
            std::find(_allBossIDs.begin(), _allBossIDs.end(), row->bossID) == _allBossIDs.end())
            _allBossIDs.push_back(row->bossID);
    }
    // Sorting makes back() the highest open stage and lets the arrows step in stage order,
    // whatever order the cache yields.
    std::sort(_availableStageIDs.begin(), _availableStageIDs.end());
    std::sort(_allStageIDs.begin(), _allStageIDs.end());
    // The position is looked up in the full list, not the open one, because the arrows also reach
    // a locked stage. A missing id gives 0, the first stage.
    const auto indexOf = [this](int32_t id) {
        const auto found = std::find(_allStageIDs.begin(), _allStageIDs.end(), id);
        return found == _allStageIDs.end() ? 0 : static_cast<int32_t>(found - _allStageIDs.begin());
    };
    if (!_availableStageIDs.empty()) {
        _selectedStageID = _availableStageIDs.back();
        _currentStageIndex = indexOf(_selectedStageID);
        return;
    }
    // Reached when elite progress opens nothing, for example at elite number 7. The first lucky
    // stage is then opened, or the lowest id there is if base + 1 has no row.
    int32_t picked = 0;
    if (std::find(_allStageIDs.begin(), _allStageIDs.end(), base + 1) != _allStageIDs.end())
        picked = base + 1;
    else if (!_allStageIDs.empty())
        picked = _allStageIDs.front();
    // 0 stands for no lucky stage at all; the lists stay empty and InitializeStageDataAsync stops
    // there.
    if (!picked) return;
    // Adding the pick to the open list is what makes IsUnlocked true for it.
    _availableStageIDs.push_back(picked);
    _selectedStageID = picked;
    _currentStageIndex = indexOf(picked);
}

engine::Task<> LobbyDungeonLuckyUI::InitializeSlotMachineAsync() {
    if (!_slotMachineController || _allBossIDs.empty()) co_return;
    try {
        co_await _slotMachineController->InitializeAsync(_allBossIDs);
        // Set only once the setup has finished; until then PlaySlotMachineForStage does nothing.
        _isSlotMachineInitialized = true;
        // The selection is read after the wait, so a step taken while the machine was loading
        // still ends on the right boss.
        if (const StageDataSO* row = StageRowOf(_selectedStageID); row && row->bossID >= 1)
            _slotMachineController->PlaySlotMachineAsync(row->bossID);
    } catch (const engine::MissingObject&) {
        // Caught ahead of the general handler so that a missing object is passed on to the caller
        // and not reduced to a warning.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the lucky dungeon's slot machine stays idle: {}", error.what());
    }
}

// Null when the lobby manager, its stage module or the row is absent, so callers have to test the
// result.
const StageDataSO* LobbyDungeonLuckyUI::StageRowOf(int32_t stageId) const {
    const LobbyStageModule* stages = _lobbyUIManager ? _lobbyUIManager->GetStageModule() : nullptr;
    return stages ? stages->GetStageData(stageId) : nullptr;
}

int32_t LobbyDungeonLuckyUI::SelectedTicketCount() const {
    return LuckyDungeonManager::GetRequiredEntranceCount(_selectedStageID);
}

// Looks in the list BuildStageLists made, so elite progress gained later does not count until that
// list is built again.
bool LobbyDungeonLuckyUI::IsUnlocked(int32_t stageId) const {
    return std::find(_availableStageIDs.begin(), _availableStageIDs.end(), stageId) !=
           _availableStageIDs.end();
}

// ---------------------------------------------------------------- stepping

void LobbyDungeonLuckyUI::OnPrevious() {
    AudioUtils::PlaySFXUnscaled("ButtonClick", 1, 1).Forget();
    // An index of 0 is the first stage; stopping here keeps the cast to size_t below from seeing a
    // negative number.
    if (_allStageIDs.empty() || _currentStageIndex < 1) return;
    try {
        --_currentStageIndex;
        SelectStage(_allStageIDs[static_cast<size_t>(_currentStageIndex)]);
        // SelectStage has already refreshed once, but this second pass is needed when stepping
        // back from a locked stage. The first pass finds the start button hidden, skips its usable
        // state and then shows it; this one finds it shown and makes it usable.
        Refresh();
    } catch (const engine::MissingObject&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the lucky dungeon's previous stage did not show: {}", error.what());
    }
}

// The unlock is not tested here: the refresh makes the button unusable past the first locked stage.
void LobbyDungeonLuckyUI::OnNext() {
    AudioUtils::PlaySFXUnscaled("ButtonClick", 1, 1).Forget();
    if (_allStageIDs.empty()) return;
    // Stops at the last stage, so the index stays inside _allStageIDs.
    if (_currentStageIndex < static_cast<int32_t>(_allStageIDs.size()) - 1) {
        ++_currentStageIndex;
        SelectStage(_allStageIDs[static_cast<size_t>(_currentStageIndex)]);
    }
}

void LobbyDungeonLuckyUI::SelectStage(int32_t stageId) {
    // Stored before the redraw, because each part of Refresh reads the selected id or its index,
    // not an argument.
    _selectedStageID = stageId;
    PlaySlotMachineForStage(stageId);
    Refresh();
}

void LobbyDungeonLuckyUI::PlaySlotMachineForStage(int32_t stageId) {
    if (!_isSlotMachineInitialized || !_slotMachineController) return;
    // A stage without a row or a boss leaves the machine on its last result.
    if (const StageDataSO* row = StageRowOf(stageId); row && row->bossID >= 1)
        _slotMachineController->PlaySlotMachineAsync(row->bossID);
}

// ---------------------------------------------------------------- drawing

void LobbyDungeonLuckyUI::Refresh() {
    RefreshStageInformation();
    RefreshNavigation();
    RefreshStartBadge();
    RefreshTicketCount();
    RefreshSweepAndBox();
    RefreshQuestBadge();
}

void LobbyDungeonLuckyUI::RefreshStageInformation() {
    const StageDataSO* row = StageRowOf(_selectedStageID);
    // With no row the whole block keeps its old content, including the clear overlay and the stage
    // name.
    if (!row) return;
    const StageClearRecord* clear = nullptr;
    if (_playerDataManager)
        for (const StageClearRecord& record : _playerDataManager->StageClearRecords())
            if (record.stageID == row->stageID) {
                clear = &record;
                break;
            }
    std::string text;
    // A clear record wins over a play time: the best time is shown only for a stage that has not
    // been cleared.
    if (clear) {
        // The health percentage is cut, not rounded: 87.9 shows as 87.
        text = clear->isPerfectClear
                   ? UIText::Get("perfect_clear_t")
                   : UIText::Format("ui_high_hp",
                                    {std::to_string(static_cast<int32_t>(clear->baseHealthPercentage))});
    } else if (_playerDataManager) {
        if (const auto times = _playerDataManager->GetStagePlayTimeRecord())
            for (const StagePlayTimeRecordSaveData& played : times->records)
                if (played.stageID == row->stageID) {
                    // 125.7 seconds gives 2 whole minutes and 5 whole seconds, shown as 02:05. A
                    // time of 0 leaves the text empty.
                    if (played.playTime > 0)
                        text = engine::Compose(
                            "{0} {1:00}:{2:00}", _highTime.empty() ? UIText::Get("ui_high_time") : _highTime,
                            static_cast<int32_t>(std::floor(played.playTime / kSecondsPerMinute)),
                            static_cast<int32_t>(std::floor(std::fmod(played.playTime, 60.0f))));
                    break;
                }
    }
    SetShown(_clearOverlay, clear != nullptr);
    // Written even when empty, so the record of the stage shown before does not linger.
    if (_bestDefenseRecordText) _bestDefenseRecordText->SetText(text);
    if (_stageNumberText) _stageNumberText->SetText(UIText::Get(row->stageName));
    const bool unlocked = IsUnlocked(_selectedStageID);
    // Tests the visibility left by the previous pass, since RefreshNavigation changes it only
    // after this. A button hidden at this point keeps its old usable state.
    if (_gameStartButton && _gameStartButton->GetNode()->ActiveSelf()) {
        SetUsable(_gameStartButton.Get(), unlocked);
        if (_gameStartText) _gameStartText->color = unlocked ? engine::Color::White() : kLockedTint;
    }
}

// One stage past the last open one can be read, for its unlock hint, but no further.
void LobbyDungeonLuckyUI::RefreshNavigation() {
    for (auto* previous : {&_previousStageButton, &_prevSubButton})
        SetUsable(previous->Get(), _currentStageIndex > 0);
    // The main arrow is required for everything below: without it, the start button and the unlock
    // hint keep their state too.
    if (!_nextStageButton) return;
    const bool unlocked = IsUnlocked(_selectedStageID);
    SetShown(_gameStartButton ? engine::Ref<engine::Node>(_gameStartButton->GetNode())
                              : engine::Ref<engine::Node>{},
             unlocked);
    // The hint and the start button take turns: one is shown exactly when the other is hidden.
    SetShown(_guiedPanel, !unlocked);
    // Index 2, the third stage, names elite stage 2 * 10 + 10 = 30, the same gate BuildStageLists
    // applies to base + 3.
    if (!unlocked && _guiedText)
        _guiedText->SetText(UIText::Format(
            "lock_by_elite_stage",
            {std::to_string(_currentStageIndex * kEliteStagesPerLuckyStage + kEliteStagesPerLuckyStage)}));
    // The size is made signed before 1 is taken off, so an empty list gives -1 and the arrow stays
    // off.
    const bool notLast = _currentStageIndex < static_cast<int32_t>(_allStageIDs.size()) - 1;
    for (auto* next : {&_nextStageButton, &_nextSubButton}) {
        if (!*next) continue;
        (*next)->GetNode()->SetActive(true);
        // Both must hold. With stages 1 and 2 open, stage 2 still leads on to stage 3, but on
        // stage 3 the arrow goes dark.
        SetUsable(next->Get(), notLast && unlocked);
    }
}

void LobbyDungeonLuckyUI::RefreshStartBadge() {
    if (!_gameStartRedDot) return;
    const bool grantDue = _luckyDungeonManager && _luckyDungeonManager->IsDailyGrantAvailable();
    const bool affordable =
        _currencyManager &&
        _currencyManager->CanAfford(ECurrencyType::LuckyDungeonEntrance, SelectedTicketCount());
    // A due daily grant lights the dot even with too few tickets, as it may bring the missing
    // ones.
    _gameStartRedDot->SetRedDotActive(grantDue || affordable);
}

// At 0 tickets the label belongs to the countdown.
void LobbyDungeonLuckyUI::RefreshTicketCount() {
    const int32_t held = _remainingEntries.Value();
    if (!_remainText || held < 1) return;
    const int32_t needed = SelectedTicketCount();
    // Holding 1 of 2 needed tickets reads 1/2 in the insufficient colour; 2 of 2 already takes the
    // affordable one.
    _remainText->SetText(
        engine::Compose("{0} <color={1}>{2}/{3}</color>", UIText::Get("Luckychallenge_count"),
                        held < needed ? COLOR_HEX_INSUFFICIENT : COLOR_HEX_AFFORDABLE, held, needed));
}

void LobbyDungeonLuckyUI::RefreshSweepAndBox() {
    // Subtracting the base turns the id into a stage number, so base + 6 is the first stage with a
    // sweep.
    const bool sweepShown =
        _selectedStageID - LuckyDungeonManager::LUCKY_STAGE_ID_BASE >= SWEEP_MIN_STAGE_NUMBER;
    if (_sweepButton) {
        _sweepButton->GetNode()->SetActive(sweepShown);
        // A locked stage from 6 on still shows its sweep button, but it cannot be pressed.
        if (sweepShown) _sweepButton->SetInteractable(IsUnlocked(_selectedStageID));
    }
    // Both labels share one layout of sprite and amount. The stamina cost is fixed per screen,
    // while the ticket cost follows the selected stage.
    const std::pair<engine::Ref<engine::UiText>*, std::pair<std::string_view, int32_t>> costs[] = {
        {&_sweepStaminaCostText, {SPRITE_STAMINA, STAGE_STAMINA_COST}},
        {&_sweepTicketCostText, {SPRITE_SWEEP_TICKET, SelectedTicketCount()}},
    };
    for (const auto& [label, cost] : costs) {
        if (!*label) continue;
        (*label)->GetNode()->SetActive(sweepShown);
        if (sweepShown)
            (*label)->SetText(engine::Compose("<sprite name=\"{0}\"> x{1}", cost.first, cost.second));
    }
    ECurrencyType box = ECurrencyType::None;
    const LuckyDungeonDataModule* data = _luckyDungeonManager ? _luckyDungeonManager->Data() : nullptr;
    // A lookup that succeeds but yields None counts as no box, so the reward area stays hidden.
    const bool boxed =
        data && data->TryGetSpecialBoxForStage(_selectedStageID, box) && box != ECurrencyType::None;
    SetShown(_specialRewardRoot, boxed);
    if (_specialRewardItemDisplay) {
        _specialRewardItemDisplay->GetNode()->SetActive(boxed);
        if (boxed) _specialRewardItemDisplay->SetupItem(box, 1);
    }
}

// Called by Refresh and directly by the achievement event, so a change in achievements updates the
// dot without a full redraw.
void LobbyDungeonLuckyUI::RefreshQuestBadge() {
    if (!_questRedDot) return;
    const LuckyDungeonAchievementModule* achievements =
        _luckyDungeonManager ? _luckyDungeonManager->Achievement() : nullptr;
    _questRedDot->SetRedDotActive(achievements && achievements->HasAnyClaimableAchievement());
}

// Also runs with the value held when it subscribes, 0, before the wallet is read.
void LobbyDungeonLuckyUI::OnRemainingEntriesChanged(int32_t remaining) {
    if (_remainText) {
        if (remaining != 0) {
            // The countdown has to stop before the count is written, or its next tick could
            // overwrite the label.
            StopCountdown();
            RefreshTicketCount();
        } else {
            StartCountdown();
        }
    }
    // Runs even without the ticket label, because the start badge also depends on the wallet.
    Refresh();
}

void LobbyDungeonLuckyUI::HandleCurrencyChanged(const CurrencyChangedEventData& data) {
    // Only gems are passed on from this event; a change in entrance tickets does not reach
    // _remainingEntries here.
    if (data.CurrencyType == ECurrencyType::Gem) _gemAmount.Set(data.NewAmount);
}

}  // namespace cb
