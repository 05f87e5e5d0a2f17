/*
 * Drives a screen that shows one tower at a time. Opening sorts the towers, selects one and starts
 * two detached tasks: one loads the data and repaints the screen, the other rewrites the countdown
 * every second until closing cancels it. The selected race lives in the manager and the refresh
 * methods read it from there, so a switch must set the race first and repaint afterwards. Taps on
 * the floor cells come back through callbacks and lead to a stage request, another popup or the
 * purchase panel. Tasks that touch the screen after a wait hold a Ref to it and test that first,
 * since the screen may be gone by then.
 */
#include "modes/race_tower/screens/race_tower_lobby_ui.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/number_format.h"
#include "lobby/screens/dungeon_select_ui.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "modes/race_tower/screens/race_tower_lobby_widgets.h"
#include "player/currency/currency_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(RaceTowerLobbyUI);

namespace {

constexpr float kToastSeconds = 2.0f;
constexpr const char* kGemSprite = "<sprite name=Gem> ";
constexpr const char* kUnitIconTemplate = "RaceTowerUnitIcon";

// Accepts null, so callers can pass a widget that was left unassigned without testing it first.
void Show(engine::Node* node, bool visible) {
    if (node) node->SetActive(visible);
}

void Toast(const char* key) { ToastManager::ShowToast(UIText::Get(key), kToastSeconds, ToastType::Default); }

// Pads with a leading zero, so 7 becomes 07 while 12 stays as it is.
std::string TwoDigits(int value) { return engine::FormatNumber(value, "D2"); }

}  // namespace

// Wires the buttons once for the life of the screen; what has to start and stop with each showing
// belongs in OpenedAsync and Closed. The loading panel goes up here already, so the unfilled
// widgets stay covered until the first load has been painted.
void RaceTowerLobbyUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _manager = Managers::Find<RaceTowerManager>();
    Show(_loadingPanel.Get(), true);
    // Each button is paired with its handler, and unassigned buttons are skipped by the loop. A
    // button added here also belongs in the list in OnDestroy, which disconnects it again.
    const std::pair<engine::Button*, void (RaceTowerLobbyUI::*)()> buttons[] = {
        {_exchangeButton.Get(), &RaceTowerLobbyUI::OnClickExchange},
        {_rankingButton.Get(), &RaceTowerLobbyUI::OnClickRanking},
        {_achieveButton.Get(), &RaceTowerLobbyUI::OnClickAchieve},
        {_closeButton.Get(), &RaceTowerLobbyUI::OnClickClose},
        {_prevButton.Get(), &RaceTowerLobbyUI::OnClickPrev},
        {_nextButton.Get(), &RaceTowerLobbyUI::OnClickNext},
        {_infoButton.Get(), &RaceTowerLobbyUI::OnClickInfo},
        {_additionalPurchaseConfirmButton.Get(), &RaceTowerLobbyUI::OnClickAdditionalPurchaseConfirm},
        {_additionalPurchaseCancelButton.Get(), &RaceTowerLobbyUI::OnClickAdditionalPurchaseCancel},
    };
    for (auto [button, handler] : buttons)
        if (button) button->OnClick(this, handler);
    Show(_additionalPurchasePanel.Get(), false);
    // The badge is tied to a key of the manager rather than set by this screen. RefreshAll only
    // asks the manager to refresh its red dots.
    if (_achieveButton)
        if (RedDotComponent* badge = RedDotComponent::GetOrAdd(_achieveButton->GetNode()))
            badge->SetNodeID(RaceTowerManager::RedDotKeyAchieve);
    if (_rankingButton)
        if (RedDotComponent* badge = RedDotComponent::GetOrAdd(_rankingButton->GetNode()))
            badge->SetNodeID(RaceTowerManager::RedDotKeyRanking);
}

// Drops the click connections by owner, so a button that is still alive cannot call into a
// destroyed screen. The list has to cover the same nine buttons that OnCreate connects.
void RaceTowerLobbyUI::OnDestroy() {
    for (engine::Button* button :
         {_exchangeButton.Get(), _rankingButton.Get(), _achieveButton.Get(), _closeButton.Get(),
          _prevButton.Get(), _nextButton.Get(), _infoButton.Get(), _additionalPurchaseConfirmButton.Get(),
          _additionalPurchaseCancelButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
}

// The manager owns the selection, so this can differ from one call to the next. Without a manager
// it falls back to Human, which gives callers a real race to work with instead of None.
EUnitRaceType RaceTowerLobbyUI::CurrentRaceType() const {
    return _manager ? _manager->SelectedRaceType() : EUnitRaceType::Human;
}

// None is ignored and leaves the earlier selection standing.
void RaceTowerLobbyUI::SetCurrentRaceType(EUnitRaceType race) {
    if (_manager && race != EUnitRaceType::None) _manager->SetSelectedRaceType(race);
}

// Without a manager each tower counts as open, so no closed notice appears. The weekday comes from
// race_tower::Now(), the same clock that the reset countdown reads, so the two agree on when the
// day changes.
bool RaceTowerLobbyUI::IsOpenToday(EUnitRaceType race) const {
    if (!_manager) return true;
    return _manager->WeeklyOpenService().IsRaceOpenToday(race,
                                                         static_cast<int32_t>(race_tower::Now().WeekDay()));
}

// Open towers first, then the closed ones, each in the tower order.
void RaceTowerLobbyUI::BuildSortedRaceTypes() {
    const auto& all = RaceTowerUtility::AllRaceTypes;
    _displayRaceTypes.assign(all.begin(), all.end());
    if (!_manager) return;
    std::vector<EUnitRaceType> closed;
    // The predicate does two jobs: it keeps the open towers in place and collects the closed ones
    // as they are removed. With towers A, B, C, D and only B closed, the list becomes A, C, D and
    // then A, C, D, B.
    std::erase_if(_displayRaceTypes, [&](EUnitRaceType race) {
        if (IsOpenToday(race)) return false;
        closed.push_back(race);
        return true;
    });
    _displayRaceTypes.insert(_displayRaceTypes.end(), closed.begin(), closed.end());
}

// Does not wait for the load. The tower is chosen at once from what is already known, the two
// tasks are started, and the loading panel covers the screen until EnterAndRefreshAsync has
// painted it.
engine::Task<> RaceTowerLobbyUI::OpenedAsync(UIParams params) {
    Show(_loadingPanel.Get(), true);
    HideAdditionalPurchasePanel();
    BuildSortedRaceTypes();
    _currentRaceIndex = 0;
    // The caller may pass the race to show first. If it is absent, None or not in the list, index
    // 0 is used, which is an open tower whenever there is one.
    if (const auto* race = params.Get<EUnitRaceType>(0); race && *race != EUnitRaceType::None) {
        auto found = std::find(_displayRaceTypes.begin(), _displayRaceTypes.end(), *race);
        _currentRaceIndex =
            found == _displayRaceTypes.end() ? 0 : static_cast<int32_t>(found - _displayRaceTypes.begin());
    }
    // Has to come before the switch controller and the refresh below, because both get the race
    // through CurrentRaceType().
    SetCurrentRaceType(_displayRaceTypes[static_cast<size_t>(_currentRaceIndex)]);
    if (_switchController) {
        _switchController->ResetPosition();
        _switchController->SetUnit(CurrentRaceType());
    }
    EnterAndRefreshAsync().Forget();
    // Each opening gets a new source, because Closed cancels the one before it.
    _resetTimerCts = engine::CancelSource();
    ResetTimerLoopAsync(_resetTimerCts.Token()).Forget();
    // The flag keeps the subscriptions to one per event, even if the screen is opened again
    // without a Closed in between.
    if (!_subscribed) {
        EventManager::Subscribe<TimeEventData>(GameEventType::DailyReset, this,
                                               &RaceTowerLobbyUI::OnDailyReset);
        EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                          &RaceTowerLobbyUI::OnCurrencyChanged);
        _subscribed = true;
    }
    co_return;
}

void RaceTowerLobbyUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Show(_loadingPanel.Get(), false);
    // Ends the countdown loop. The screen object can outlive its closing, so the loop's own test
    // of self would not stop it, and the next opening would start a second loop beside it.
    _resetTimerCts.Cancel();
    if (_subscribed) {
        EventManager::Unsubscribe<TimeEventData>(GameEventType::DailyReset, this,
                                                 &RaceTowerLobbyUI::OnDailyReset);
        EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                            &RaceTowerLobbyUI::OnCurrencyChanged);
        _subscribed = false;
    }
}

// Loads, settles the weekly rank reward and then paints. A failed load is swallowed so that the
// screen still paints with the data at hand. The reward check is awaited before its popup is asked
// for, while the server prizes load on their own and hold nothing up. The loading panel is hidden
// last, after the widgets have been filled.
engine::Task<> RaceTowerLobbyUI::EnterAndRefreshAsync() {
    engine::Ref<RaceTowerLobbyUI> self(this);
    if (engine::Ref<RaceTowerManager> manager = _manager) {
        try {
            co_await manager->EnsureDataLoadedAsync();
        } catch (const std::exception&) {
        }
        co_await manager->CheckWeeklyRankRewardAsync();
        manager->ShowPendingRankRewardPopupIfAny();
        manager->LoadServerPrizesAsync().Forget();
    }
    if (!self) co_return;
    BuildSortedRaceTypes();
    RefreshAll();
    Show(_loadingPanel.Get(), false);
}

// Repaints what depends on the selected race, so the race must be set before this is called. It
// loads nothing itself; EnterAndRefreshAsync and RefreshAfterLoadAsync wait for the data first.
void RaceTowerLobbyUI::RefreshAll() {
    RefreshTower();
    RefreshWeeklyOpenOverlay();
    RefreshCounterTexts();
    RefreshRankBuff();
    RefreshUnitIcons();
    if (_manager) _manager->RefreshRedDots();
}

// ---- Floors

int32_t RaceTowerLobbyUI::GetChallengeStageID() const {
    if (!_manager) return -1;
    RaceTowerStageService& stages = _manager->StageService();
    // A value at or below kFloorBase means that nothing is cleared yet, so the climb starts at the
    // first stage. Callers read a result below 1 as no stage to challenge, which also covers the
    // -1 returned without a manager.
    const int32_t cleared = _manager->GetMaxClearedStage(CurrentRaceType());
    return cleared > RaceTowerUtility::kFloorBase ? stages.GetNextStageID(cleared) : stages.GetFirstStageID();
}

// Gives the floor in the middle of the three cells, as a floor number and not a stage ID. It is
// normally the next floor to climb. If floor 30 is cleared and no stage follows, the focus becomes
// 31, so the cleared cell below it shows 30. Each path returns a value from 1 to
// kHighestFocusFloor.
int32_t RaceTowerLobbyUI::GetFocusStageNumber() const {
    const int32_t stage = GetChallengeStageID();
    if (stage < 1) {
        // The top is cleared: the cells stand one above it, so the last floor keeps its sweep.
        const int32_t cleared = _manager ? _manager->GetMaxClearedStage(CurrentRaceType()) : 0;
        if (cleared > RaceTowerUtility::kFloorBase)
            return std::clamp(RaceTowerUtility::GetStageNumber(cleared) + 1, 1, kHighestFocusFloor);
        return 1;
    }
    return std::clamp(RaceTowerUtility::GetStageNumber(stage), 1, kHighestFocusFloor);
}

// The order of the tests matters. With focus 7, floor 8 is Locked, 7 is Current, 6 is Cleared and
// 5 is ZeroFloor. With focus 1, floor 0 is also focus - 1 and would come out as Cleared if the
// test for 0 did not run first.
EFloorState RaceTowerLobbyUI::GetFloorState(int32_t floor, int32_t focus) const {
    if (!_manager) return EFloorState::Locked;
    if (floor == 0) return EFloorState::ZeroFloor;
    if (floor == focus) return EFloorState::Current;
    if (floor > focus) return EFloorState::Locked;
    if (floor == focus - 1) return EFloorState::Cleared;
    return EFloorState::ZeroFloor;
}

void RaceTowerLobbyUI::RefreshTower() {
    const EUnitRaceType race = CurrentRaceType();
    if (_curTowerName) _curTowerName->SetText(RaceTowerUtility::GetTowerTitle(race));
    const int32_t focus = GetFocusStageNumber();
    const bool open = IsOpenToday(race);
    // The cells stand for fixed places around the focus: focus 7 gives 8, 7 and 6, and focus 1
    // gives 2, 1 and 0.
    const std::pair<RaceTowerFloorCell*, int32_t> cells[] = {
        {_lockedCell.Get(), focus + 1}, {_currentCell.Get(), focus}, {_clearedCell.Get(), focus - 1}};
    for (auto [cell, floor] : cells) {
        if (!cell) continue;
        cell->GetNode()->SetActive(floor >= 0);
        if (floor < 0) continue;
        cell->Setup(
            floor, GetFloorState(floor, focus), [this](int32_t n) { OnChallenge(n); },
            [this](int32_t n) { OnSweep(n); }, [this](int32_t n) { OnStageInfoByCell(n); }, race, open);
    }
}

void RaceTowerLobbyUI::RefreshWeeklyOpenOverlay() {
    const EUnitRaceType race = CurrentRaceType();
    const bool open = IsOpenToday(race);
    Show(_closedOverlay.Get(), !open);
    // The text is only needed while the notice is visible, so an open tower stops here and keeps
    // whatever text was set before.
    if (open || !_closedOverlayText || !_manager) return;
    std::vector<std::string> days;
    for (int32_t day : _manager->WeeklyOpenService().GetOpenDaysForRaceWithoutWeekend(race))
        days.push_back(RaceTowerUtility::GetLocalizedDay(day));
    _closedOverlayText->SetText(UIText::Format(KEY_NOTOPENED, days));
}

void RaceTowerLobbyUI::RefreshCounterTexts() {
    if (!_manager) return;
    const auto race = static_cast<int32_t>(CurrentRaceType());
    if (_challengeCountText)
        _challengeCountText->SetText(RaceTowerUtility::FormatChallengeCount(
            _manager->GetRemainingChallengeCount(race), _manager->MaxDailyChanllengeCount()));
    if (_rewardCountText)
        _rewardCountText->SetText(RaceTowerUtility::FormatRewardCount(_manager->GetRemainingRewardCount(race),
                                                                      _manager->MaxDailyRewardCount()));
}

// The pointer stays null without a manager, without an active rank buff, or when no data is found
// for the buff. That one null test then decides both whether the box shows and whether the icon is
// filled.
void RaceTowerLobbyUI::RefreshRankBuff() {
    const RaceTowerBuffDataSO* buff = nullptr;
    if (_manager) {
        RaceTowerBuffService& buffs = _manager->BuffService();
        const EUnitRaceType race = CurrentRaceType();
        if (buffs.IsRankBuffActive(race)) buff = buffs.GetBuffData(buffs.GetRankBuff(race).buffId);
    }
    Show(_buffBox.Get(), buff != nullptr);
    if (buff && _bufficon) _bufficon->Setup(buff, true);
}

// Builds the icons afresh for the selected race. The old nodes are destroyed before the list is
// cleared, since the list is the screen's only record of them; clearing it first would leave them
// on display next to the new ones.
void RaceTowerLobbyUI::RefreshUnitIcons() {
    if (!_unitIconRoot) return;
    for (engine::Ref<engine::Node>& icon : _spawnedUnitIcons)
        if (icon) icon->Destroy();
    _spawnedUnitIcons.clear();
    for (EUnitType unit : RaceTowerUtility::GetUnitsForRace(CurrentRaceType())) {
        if (unit == EUnitType::Marine) continue;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(kUnitIconTemplate, _unitIconRoot.Get());
        if (!node) continue;
        if (auto* icon = node->GetComponent<RaceTowerUnitIconComponent>()) icon->Initialize(unit);
        _spawnedUnitIcons.emplace_back(node);
    }
}

engine::Task<> RaceTowerLobbyUI::ResetTimerLoopAsync(engine::CancelToken token) {
    engine::Ref<RaceTowerLobbyUI> self(this);
    while (self && !token.IsCancelled()) {
        const engine::DateTime now = race_tower::Now();
        // Counts to the next midnight of race_tower::Now(). At 22:58:05 the rest is 1:01:55, shown
        // as 01, 01 and 55. The hours come from TotalHours, cut to a whole number, because at
        // exactly 00:00:00 a full day is left and must read 24, where an hours-of-day part would
        // read 0.
        const engine::TimeSpan left = now.Date().AddDays(1) - now;
        if (_resetTimeText)
            _resetTimeText->SetText(
                UIText::Format(KEY_CHALLENGERESET, {TwoDigits(static_cast<int>(left.TotalHours())),
                                                    TwoDigits(left.Minutes()), TwoDigits(left.Seconds())}));
        // Cancelling the token makes the wait throw. Catching it here lets the loop end quietly as
        // a normal stop, since nobody awaits this task.
        try {
            co_await engine::RealDelayMs(1000, token);
        } catch (const engine::TaskCanceled&) {
            co_return;
        }
    }
}

void RaceTowerLobbyUI::OnDailyReset(const TimeEventData&) {
    BuildSortedRaceTypes();
    RefreshWeeklyOpenOverlay();
}

// Only a gem change while the purchase panel is up matters here, because it can change whether the
// price is affordable. A hidden panel needs no update, as ShowAdditionalPurchasePanel refreshes it
// before showing it.
void RaceTowerLobbyUI::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    if (data.CurrencyType == ECurrencyType::Gem && _additionalPurchasePanel &&
        _additionalPurchasePanel->ActiveSelf())
        RefreshAdditionalPurchasePanel();
}

// ---- Switching towers

void RaceTowerLobbyUI::OnClickPrev() { Switch(-1, true); }
void RaceTowerLobbyUI::OnClickNext() { Switch(1, false); }

// Taps during a running switch are dropped, so the index cannot run ahead of the animation. Only
// the index moves here; the selected race changes in OnSetupNextTower, which the controller gets
// as a callback, or which runs at once if there is no controller.
void RaceTowerLobbyUI::Switch(int step, bool toRight) {
    if ((_switchController && _switchController->IsAnimating()) || _displayRaceTypes.empty()) return;
    const int count = static_cast<int>(_displayRaceTypes.size());
    // Adding count keeps the left side from going negative, since % in C++ keeps the sign. With 4
    // towers, stepping back from 0 gives (0 - 1 + 4) % 4 = 3, and stepping on from 3 gives (3 + 1
    // + 4) % 4 = 0.
    _currentRaceIndex = (_currentRaceIndex + step + count) % count;
    const EUnitRaceType next = _displayRaceTypes[static_cast<size_t>(_currentRaceIndex)];
    if (_switchController)
        _switchController->SwitchAsync(toRight, [this] { OnSetupNextTower(); }, next).Forget();
    else
        OnSetupNextTower();
}

// Switch has already moved the index, so this only passes the new race to the manager. That must
// come before the refresh, which reads the race back from there.
void RaceTowerLobbyUI::OnSetupNextTower() {
    SetCurrentRaceType(_displayRaceTypes[static_cast<size_t>(_currentRaceIndex)]);
    RefreshAfterLoadAsync().Forget();
}

// The lighter form of EnterAndRefreshAsync, for a change of tower: no reward check, no prizes and
// no loading panel. A failed load still ends in a repaint with the data at hand.
engine::Task<> RaceTowerLobbyUI::RefreshAfterLoadAsync() {
    engine::Ref<RaceTowerLobbyUI> self(this);
    if (engine::Ref<RaceTowerManager> manager = _manager) {
        try {
            co_await manager->EnsureDataLoadedAsync();
        } catch (const std::exception&) {
        }
    }
    if (self) RefreshAll();
}

// ---- Actions

void RaceTowerLobbyUI::OnChallenge(int32_t) {
    // The floor sent by the cell is not used. ExecuteChallengeAsync works out the stage again from
    // the cleared floors when it starts.
    if (!_manager || TryOfferSkip()) return;
    const auto race = static_cast<int32_t>(CurrentRaceType());
    // Tries are checked before rewards. With none left, the player is offered more if another
    // purchase is allowed, and otherwise only sees the toast.
    if (!_manager->CanChallenge(race)) {
        if (!_manager->CanAdditionalPurchase(race))
            Toast(KEY_NOT_ENOUGH_TRY_COUNT);
        else
            ShowAdditionalPurchasePanel();
        return;
    }
    // Tries remain but the day's rewards are used up, so the popup asks first, unless that warning
    // was dismissed for today. It receives the start as a callback, which tests self because the
    // lobby may be gone by the time it is called.
    if (!_manager->CanClaimReward(race) && !_manager->IsNoRewardWarnDismissedToday(race)) {
        engine::Ref<RaceTowerLobbyUI> self(this);
        std::function<void()> start = [self] {
            if (self) self->ExecuteChallengeAsync().Forget();
        };
        ScreenRegistry::ShowByName("RaceTowerNoRewardWarningPopup", UIParams{CurrentRaceType(), start});
        return;
    }
    ExecuteChallengeAsync().Forget();
}

engine::Task<> RaceTowerLobbyUI::ExecuteChallengeAsync() {
    engine::Ref<RaceTowerManager> manager = _manager;
    if (!manager) co_return;
    const int32_t stage = GetChallengeStageID();
    if (stage < 1) {
        Toast(KEY_MAX_STAGE_TOAST);
        co_return;
    }
    const auto race = static_cast<int32_t>(CurrentRaceType());
    // From here on only the local manager, stage and race are used. The lobby is hidden before the
    // request is sent, so the rest of the task must not rely on its members.
    manager->MarkEnteredTodayForRace(race);
    if (auto screens = UIManager::Find()) {
        screens->Hide(this);
        screens->Hide<DungeonSelectUI>();
    }
    co_await manager->StageService().RequestEnterStageAsync(stage, race);
}

void RaceTowerLobbyUI::OnSweep(int32_t) {
    if (TryOfferSkip()) return;
    engine::Ref<RaceTowerLobbyUI> self(this);
    // Spelled out as std::function<void()> because UIParams values are read back by type, as
    // Get<EUnitRaceType> does in OpenedAsync. The callback repaints only the two counts, not the
    // whole lobby.
    std::function<void()> refresh = [self] {
        if (self) self->RefreshCounterTexts();
    };
    ScreenRegistry::ShowByName("RaceTowerSweepPopup", UIParams{CurrentRaceType(), refresh});
}

// The cell reports a floor number, while the table is keyed by stage ID, hence the conversion. A
// floor without a row opens nothing.
void RaceTowerLobbyUI::OnStageInfoByCell(int32_t floor) {
    if (!_manager) return;
    const RaceTowerStageDataData* row =
        _manager->StageService().GetStageData(RaceTowerUtility::GetStageID(floor));
    if (!row) return;
    ScreenRegistry::ShowByName("StageInfoPopup", UIParams{row});
}

// The panel is filled before it is shown, so it does not appear with the price or title of the
// tower it was last used for.
void RaceTowerLobbyUI::ShowAdditionalPurchasePanel() {
    RefreshAdditionalPurchasePanel();
    Show(_additionalPurchasePanel.Get(), true);
    Show(_lobbyContent.Get(), false);
}

void RaceTowerLobbyUI::RefreshAdditionalPurchasePanel() {
    if (!_manager) return;
    const auto race = static_cast<int32_t>(CurrentRaceType());
    const int32_t price = _manager->GetAdditionalPurchasePrice(race);
    if (_additionalPurchaseTitleText)
        _additionalPurchaseTitleText->SetText(RaceTowerUtility::GetTowerTitle(CurrentRaceType()));
    if (_additionalPurchaseDescText)
        _additionalPurchaseDescText->SetText(
            UIText::Format("dungeon_horde_price_desc", {std::to_string(price)}));
    if (_additionalPurchasePriceText)
        _additionalPurchasePriceText->SetText(kGemSprite + engine::FormatNumber(price, "N0"));
    // Without a wallet the purchase counts as not affordable. The button needs both enough gems
    // and the manager's consent, so a player with plenty of gems is still stopped once no further
    // purchase is allowed.
    auto wallet = Managers::Find<CurrencyManager>();
    const bool affordable = wallet && wallet->GetCurrency(ECurrencyType::Gem) >= price;
    if (_additionalPurchaseConfirmButton)
        _additionalPurchaseConfirmButton->SetInteractable(affordable &&
                                                          _manager->CanAdditionalPurchase(race));
}

void RaceTowerLobbyUI::OnClickAdditionalPurchaseConfirm() {
    OnClickAdditionalPurchaseConfirmAsync().Forget();
}

engine::Task<> RaceTowerLobbyUI::OnClickAdditionalPurchaseConfirmAsync() {
    engine::Ref<RaceTowerManager> manager = _manager;
    if (!manager) co_return;
    engine::Ref<RaceTowerLobbyUI> self(this);
    if (_additionalPurchaseConfirmButton) _additionalPurchaseConfirmButton->SetInteractable(false);
    // Read before the wait, so that the purchase and the price check after it concern the same
    // tower, even if the selection changes meanwhile.
    const auto race = static_cast<int32_t>(CurrentRaceType());
    const bool bought = co_await manager->ExecuteAdditionalPurchaseAsync(race);
    if (!self) co_return;
    if (_additionalPurchaseConfirmButton) _additionalPurchaseConfirmButton->SetInteractable(true);
    if (bought) {
        HideAdditionalPurchasePanel();
        RefreshCounterTexts();
        Toast("toast_countplus");
        co_return;
    }
    // Reached only when the purchase did not go through. The gem shop opens only if gems are what
    // is lacking: with a price of 100, a balance of 80 opens it, while 150 means another cause and
    // opens nothing.
    auto wallet = Managers::Find<CurrencyManager>();
    if (wallet && wallet->GetCurrency(ECurrencyType::Gem) < manager->GetAdditionalPurchasePrice(race))
        ScreenRegistry::ShowByName("GemShopPopup");
}

void RaceTowerLobbyUI::OnClickAdditionalPurchaseCancel() { HideAdditionalPurchasePanel(); }

// Reverses ShowAdditionalPurchasePanel. OpenedAsync calls it too, so a lobby that was closed with
// the panel up comes back with its normal content.
void RaceTowerLobbyUI::HideAdditionalPurchasePanel() {
    Show(_additionalPurchasePanel.Get(), false);
    Show(_lobbyContent.Get(), true);
}

void RaceTowerLobbyUI::OnClickExchange() {
    ScreenRegistry::ShowByName("RaceTowerExchangePopup", UIParams{CurrentRaceType()});
}
void RaceTowerLobbyUI::OnClickRanking() {
    ScreenRegistry::ShowByName("RaceTowerRankingPopup", UIParams{CurrentRaceType()});
}
void RaceTowerLobbyUI::OnClickAchieve() { ScreenRegistry::ShowByName("RaceTowerAchievePopup"); }

void RaceTowerLobbyUI::OnClickClose() {
    if (auto screens = UIManager::Find()) screens->Hide(this);
}

void RaceTowerLobbyUI::OnClickInfo() {
    ScreenRegistry::ShowByName(
        "RulePanelPopup", UIParams{UIText::Get("dungeon_standard_rule"), UIText::Get("raacetower_baseRule"),
                                   UIText::Get("dungeon_battle_rule"), UIText::Get("racetower_combatRule")});
}

// Not offered while the skip stays switched off; built for the day it is switched on.
engine::Task<> RaceTowerLobbyUI::OnConfirmSkipAsync(EUnitRaceType race, int32_t targetStageId) {
    engine::Ref<RaceTowerManager> manager = _manager;
    // The flag is set before the first wait, so a second confirmation while the grant is running
    // returns here and does not ask for the rewards again.
    if (!manager || _isProcessingSkip) co_return;
    engine::Ref<RaceTowerLobbyUI> self(this);
    _isProcessingSkip = true;
    ServerLoadingPopupUI::Show(UIText::Get("loading"));
    RaceTowerRewardMap granted =
        co_await manager->GrantSkipRewardsAsync(static_cast<int32_t>(race), targetStageId);
    if (self) {
        RefreshAll();
        if (!granted.empty())
            if (auto screens = UIManager::Find())
                if (auto* popup = screens->Show<RewardClaimPopupUI>()) {
                    RewardClaimPopupUI::Rewards rewards;
                    for (const auto& [type, amount] : granted) rewards[type] = amount;
                    popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("congratulations"), "", {});
                }
        _isProcessingSkip = false;
    }
    // Stands outside the test of self, so the loading popup is taken down even if the lobby was
    // destroyed during the wait.
    ServerLoadingPopupUI::Hide();
}

}  // namespace cb
