/*
 * Runs the CurtainCall event page and its guide popup. The hub sets the page up with
 * InitializeAsync and then shows it; showing enters the season, restores the mini-game from the
 * save and starts a one-second countdown. The mini-game's mode drives navigation: any mode but
 * Waiting tells the hub to hold it. Coroutines here can outlive the page, so they keep a Ref to it
 * and test that after waiting. Hiding, disabling or destroying the page cancels the countdown.
 */
#include "events/curtain_call/curtain_call_event_panel.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/date_time.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/curtain_call/screens/curtain_call_progress_ui.h"
#include "events/event_shop/event_reward_probability_popup.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_COMPONENT(CurtainCallEventPanel, "_shopButton", "_questButton", "_rankingButton", "_tutorialButton",
                   "_questRedDot", "_shopRedDot", "_remainingTimeText", "_topCurrencyBox", "_progressUI",
                   "_miniGamePanel");
REGISTER_SCREEN(EventCurtainCallTutorialPopup);

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerMinute = 60;
constexpr double kCountdownStepSeconds = 1;
constexpr const char* kClickSound = "ButtonClick";

}  // namespace

// ---------------------------------------------------------------- set-up

void CurtainCallEventPanel::OnEnable() {
    if (!_curtainCallManager) _curtainCallManager = Managers::Find<CurtainCallManager>();
}

void CurtainCallEventPanel::OnDisable() { StopCountdown(); }

void CurtainCallEventPanel::OnDestroy() {
    StopCountdown();
    // The handler is a member of this page, so the mini-game panel must not keep it once the page
    // is gone.
    if (_miniGamePanel) _miniGamePanel->OnModeChanged.DisconnectOwner(this);
}

// Safe to repeat for a new schedule: the button listeners are cleared and the mode signal is
// disconnected before either is connected again. Nothing in it waits, so the returned task is
// already complete.
engine::Task<> CurtainCallEventPanel::InitializeAsync(EventScheduleRef schedule) {
    if (!_curtainCallManager) _curtainCallManager = Managers::Find<CurtainCallManager>();
    SetSchedule(std::move(schedule));
    BindButtons();
    SetupQuestRedDot();
    SetupShopRedDot();
    if (_miniGamePanel) {
        _miniGamePanel->Initialize(_curtainCallManager.Get());
        // Without this a second set-up would leave two connections, and each mode change would
        // reach the hub twice.
        _miniGamePanel->OnModeChanged.DisconnectOwner(this);
        _miniGamePanel->OnModeChanged.Connect(this, &CurtainCallEventPanel::HandleMiniGameModeChanged);
    }
    SetupTopCurrencyBox();
    return engine::Task<>::Completed();
}

// One listener a button, however often the hub sets the page up.
void CurtainCallEventPanel::BindButtons() {
    // Holds pointers to the button fields, so the loop can skip those the layout leaves
    // unassigned.
    const std::pair<engine::Ref<engine::Button>*, void (CurtainCallEventPanel::*)()> buttons[] = {
        {&_shopButton, &CurtainCallEventPanel::OnShopButtonClicked},
        {&_questButton, &CurtainCallEventPanel::OnQuestButtonClicked},
        {&_rankingButton, &CurtainCallEventPanel::OnRankingButtonClicked},
        {&_tutorialButton, &CurtainCallEventPanel::OnTutorialButtonClicked},
    };
    for (auto [button, handler] : buttons) {
        if (!*button) continue;
        (*button)->onClick.Clear();
        (*button)->OnClick(this, handler);
    }
}

void CurtainCallEventPanel::SetupQuestRedDot() {
    if (!_questButton) return;
    // A dot assigned in the layout is kept; otherwise one is found on the button or added to it.
    if (!_questRedDot)
        _questRedDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_questButton->GetNode()));
    if (_questRedDot) _questRedDot->SetNodeID(QuestBadgeNode);
}

void CurtainCallEventPanel::SetupShopRedDot() {
    if (!_shopButton) return;
    if (!_shopRedDot)
        _shopRedDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_shopButton->GetNode()));
    if (_shopRedDot) _shopRedDot->SetNodeID(ShopBadgeNode);
}

void CurtainCallEventPanel::SetupTopCurrencyBox() {
    if (!_topCurrencyBox)
        _topCurrencyBox = engine::Ref<TopCurrencyBoxComponent>(
            GetNode()->GetComponentInChildren<TopCurrencyBoxComponent>(true));
    auto wallet = Managers::Find<CurrencyManager>();
    // Without a wallet the box is left as it is, since Initialize needs one to read the reward
    // currency from.
    if (!_topCurrencyBox || !wallet) return;
    _topCurrencyBox->Initialize({ECurrencyType::CurtainCallReward}, wallet.Get(), false);
    RefreshTopCurrencyBox();
}

void CurtainCallEventPanel::RefreshTopCurrencyBox() {
    if (_topCurrencyBox) _topCurrencyBox->Refresh();
}

CurtainCallGameMode CurtainCallEventPanel::CurrentMode() const {
    // With no mini-game panel the mode counts as Waiting, so such a page never holds navigation.
    return _miniGamePanel ? _miniGamePanel->CurrentMode() : CurtainCallGameMode::Waiting;
}

bool CurtainCallEventPanel::HoldsNavigation() const { return CurrentMode() != CurtainCallGameMode::Waiting; }

void CurtainCallEventPanel::HandleMiniGameModeChanged(CurtainCallGameMode mode) {
    if (OnNavigationHoldChanged.ListenerCount() > 0)
        OnNavigationHoldChanged.Emit(mode != CurtainCallGameMode::Waiting);
}

// ---------------------------------------------------------------- showing

// The hub waits for this, the season's entry included, before it hides the page it leaves.
engine::Task<> CurtainCallEventPanel::ShowAsync() {
    // Comes ahead of the checks, so the page becomes visible even when the manager or schedule is
    // absent; music, entry and countdown are then skipped.
    GetNode()->SetActive(true);
    if (!_curtainCallManager || !Schedule()) co_return;
    // The page can be destroyed during the wait below; this Ref then tests false, where a plain
    // this would dangle.
    engine::Ref<CurtainCallEventPanel> self(this);
    AudioUtils::SaveAndPlayBGM(EventBGMFileName, true, kMusicVolume);
    engine::Ref<CurtainCallManager> manager = _curtainCallManager;
    // The entry gets its own copy of the schedule, so a SetSchedule during the wait cannot change
    // or free what it is working on.
    co_await manager->TryEnterFromScheduleAsync(std::make_shared<EventScheduleSO>(*Schedule()));
    if (!self) co_return;
    // Follows the entry so that the panel reads the record as the entry left it.
    if (_miniGamePanel) _miniGamePanel->LoadStateFromSave();
    // Sent by hand so that the hub learns the hold state on every showing, whether or not loading
    // raised a mode change.
    HandleMiniGameModeChanged(CurrentMode());
    if (_progressUI) _progressUI->RefreshUI();
    RefreshTopCurrencyBox();
    StartCountdown();
    // Not awaited, so the popup is no part of what the hub waits for.
    TryShowPreviousSeasonRewardPopupAsync().Forget();
}

void CurtainCallEventPanel::Hide() {
    GetNode()->SetActive(false);
    StopCountdown();
    AudioUtils::RestoreSavedBGM(true);
}

// ---------------------------------------------------------------- the countdown

void CurtainCallEventPanel::StartCountdown() {
    // Cancels an earlier loop first, so showing the page twice does not leave two loops writing
    // the label.
    StopCountdown();
    UpdateRemainingTimeText();
    _countdownCts.emplace();
    RunCountdownAsync(_countdownCts->Token()).Forget();
}

void CurtainCallEventPanel::StopCountdown() {
    // Cancel comes before the reset because the running loop holds only a token; dropping the
    // source alone would not tell it to stop.
    if (_countdownCts) _countdownCts->Cancel();
    _countdownCts.reset();
}

// Runs until it is stopped; past the end the label stays empty.
engine::Task<> CurtainCallEventPanel::RunCountdownAsync(engine::CancelToken token) {
    engine::Ref<CurtainCallEventPanel> self(this);
    while (!token.IsCancelled() && self) {
        UpdateRemainingTimeText();
        // A cancelled delay gives false here instead of throwing, and the coroutine leaves without
        // touching the label again.
        if (!co_await engine::Quietly(engine::Delay(kCountdownStepSeconds, token))) co_return;
    }
}

void CurtainCallEventPanel::UpdateRemainingTimeText() {
    if (_remainingTimeText) _remainingTimeText->SetText(RemainingTimeText(Schedule()));
}

std::string CurtainCallEventPanel::RemainingTimeText(const EventScheduleSO* schedule) {
    // An end timestamp below 1 counts as no end, and the label stays empty.
    if (!schedule || schedule->endTimestamp < 1) return {};
    auto clock = Managers::Find<ServerTimeManager>();
    // Server time is preferred; the device clock is used only while no time manager exists.
    const int64_t now =
        clock ? clock->NowUnscaled().ToUnixSeconds() : engine::DateTime::SystemUtcNow().ToUnixSeconds();
    const int64_t remaining = schedule->endTimestamp - now;
    // The end moment itself already counts as over: 0 seconds left gives an empty text, not a zero
    // countdown.
    return remaining <= 0 ? std::string() : FormatCountdown(remaining);
}

std::string CurtainCallEventPanel::FormatCountdown(int64_t remainingSeconds) {
    // A negative span is treated as 0, for callers that do not check the sign first.
    const int64_t span = std::max<int64_t>(remainingSeconds, 0);
    // Each remainder drops the larger units. 93784 seconds give 1 day, 2 hours, 3 minutes and 4
    // seconds; the day format then shows 1, 2 and 3 and leaves the seconds out.
    const int64_t days = span / kSecondsPerDay;
    const int64_t hours = span % kSecondsPerDay / kSecondsPerHour;
    const int64_t minutes = span % kSecondsPerHour / kSecondsPerMinute;
    const int64_t seconds = span % kSecondsPerMinute;
    if (days >= 1)
        return LocalizationManager::GetLocalizedTextFormat("remaining_time_format_full", days, hours,
                                                           minutes);
    // Below a day the seconds appear: 7384 gives 2, 3 and 4. Below an hour only minutes and
    // seconds remain, so 59 gives 0 and 59.
    if (hours >= 1)
        return LocalizationManager::GetLocalizedTextFormat("remaining_time_format_hours", hours, minutes,
                                                           seconds);
    return LocalizationManager::GetLocalizedTextFormat("remaining_time_format_minutes", minutes, seconds);
}

// ---------------------------------------------------------------- the buttons

void CurtainCallEventPanel::PlayClick() { AudioUtils::PlaySFXUnscaled(kClickSound, 1, 1).Forget(); }

void CurtainCallEventPanel::OpenScreen(const char* name) {
    // Without a UI manager the request is dropped silently.
    if (UIManager::Find()) ScreenRegistry::ShowByName(name);
}

void CurtainCallEventPanel::OnShopButtonClicked() {
    PlayClick();
    OpenScreen("CurtaincallShopUI");
}

void CurtainCallEventPanel::OnQuestButtonClicked() {
    PlayClick();
    OpenScreen("CurtaincallQuestUI");
}

void CurtainCallEventPanel::OnTutorialButtonClicked() {
    PlayClick();
    OpenScreen("EventCurtainCallTutorialPopup");
}

bool CurtainCallEventPanel::IsRankingLocked(const std::string& rankingUnlockAt, int64_t nowUnixSeconds) {
    // An empty moment means no lock. One that does not parse does not lock either, and at the
    // exact unlock second the ranking is open.
    if (rankingUnlockAt.empty()) return false;
    const std::optional<engine::DateTime> unlockAt = engine::DateTime::ParseIso(rankingUnlockAt);
    return unlockAt && nowUnixSeconds < unlockAt->ToUnixSeconds();
}

// The ranking opens from 20000 points, once the server's unlock moment has passed.
void CurtainCallEventPanel::OnRankingButtonClicked() {
    PlayClick();
    CurtainCallMiniGameService* rules =
        _curtainCallManager ? _curtainCallManager->MiniGameService() : nullptr;
    // Points are checked before time, so a player short on both sees the points message. A missing
    // service counts as too few points, while exactly the threshold passes.
    if (!rules || rules->GetCurrentPoint() < RankingThresholdPoints) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("curtaincall_ranking_lowPoint"),
                                kRankingToastSeconds, ToastType::Default);
        return;
    }
    auto clock = Managers::Find<ServerTimeManager>();
    const int64_t now =
        clock ? clock->Now().ToUnixSeconds() : engine::DateTime::SystemUtcNow().ToUnixSeconds();
    // The manager needs no second check: rules came from it and was tested above.
    if (IsRankingLocked(_curtainCallManager->RankingUnlockAt(), now)) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("curtaincall_ranking_locked"),
                                kRankingToastSeconds, ToastType::Default);
        return;
    }
    OpenScreen("CurtaincallEventRankingPopup");
}

engine::Task<> CurtainCallEventPanel::TryShowPreviousSeasonRewardPopupAsync() {
    // All conditions must hold: an unclaimed reward, its ranking info and a UI manager. The info
    // is tested here because it is dereferenced below.
    if (!_curtainCallManager || !_curtainCallManager->HasUnclaimedPreviousSeasonReward() ||
        !_curtainCallManager->PreviousSeasonRankingInfo() || !UIManager::Find())
        co_return;
    ScreenRegistry::ShowByName("CurtainCallPrevSeasonRewardPopup",
                               UIParams{*_curtainCallManager->PreviousSeasonRankingInfo()});
}

// ---------------------------------------------------------------- the guide

void EventCurtainCallTutorialPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void EventCurtainCallTutorialPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Runs on each opening, which is why Init clears a button's listeners before adding its own;
    // otherwise a reopened popup would answer one tap several times.
    Init();
}

void EventCurtainCallTutorialPopup::Init() {
    const std::pair<engine::Ref<engine::Button>*, void (EventCurtainCallTutorialPopup::*)()> buttons[] = {
        {&_closeButton, &EventCurtainCallTutorialPopup::OnClickCloseButton},
        {&_probabilityButton, &EventCurtainCallTutorialPopup::OnClickProbabilityButton},
    };
    for (auto [button, handler] : buttons) {
        if (!*button) continue;
        (*button)->onClick.Clear();
        (*button)->OnClick(this, handler);
    }
}

void EventCurtainCallTutorialPopup::OnClickCloseButton() {
    AudioUtils::PlayButtonClick(1.0f);
    // The manager is looked up at the tap, so a tap while none exists only plays the sound.
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void EventCurtainCallTutorialPopup::OnClickProbabilityButton() {
    AudioUtils::PlayButtonClick(1.0f);
    // Opens the shared probability popup, with the source telling it to show the CurtainCall
    // roulette's odds.
    if (auto ui = UIManager::Find())
        ui->Show<EventRewardProbabilityPopup>(UIParams{EventRewardProbabilitySource::CurtainCallRoulette});
}

}  // namespace cb
