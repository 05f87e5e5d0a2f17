/*
 * Drives the capsule page from its first wiring to its end. InitializeAsync connects buttons and
 * signals, then ShowAsync lets the manager prepare the season, takes up the roulette service again
 * and fills the page before revealing it. Two background loops, the countdown and the notice
 * ticker, each run on their own cancel source, which is cancelled and replaced when the loop
 * stops. Spins and claims end in the same refresh methods, which read the manager again instead of
 * keeping totals on the page.
 */
#include "events/lucky_capsule/lucky_capsule_event_panel.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/event_shop/event_reward_probability_popup.h"
#include "events/kit/event_page_parts.h"
#include "events/kit/notice_ticker.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/lucky_capsule/lucky_capsule_roulette_panel.h"
#include "meta/skins/skin_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_COMPONENT(LuckyCapsuleEventPanel, "_shopButton", "_exchangeButton", "_tutorialButton",
                   "_rewardInfoButton", "_shopRedDot", "_titleText", "_topCurrencyBox", "_remainingTimeText",
                   "_roulettePanel", "_progressSlider", "_progressText", "_claimAllProgressButton",
                   "_progressScrollRect", "_progressRewardContainer", "_lastProgressRewardItem",
                   "_skipAnimationToggle", "_guaranteedRewardRoot", "_guaranteedSpinsRemainingText",
                   "_touchToClaimObject", "_fingerIndicator", "_guaranteedCenterButton", "_rewardNoticeText1",
                   "_rewardNoticeText2");
REGISTER_SCREEN(EventLuckyCapsuleTutorialPopup);

namespace {

constexpr float kToastSeconds = 0.1f;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int kCountdownStepMs = 1000;
constexpr const char* kShopNode = "Lobby.Event.LuckyCapsule.Shop";
constexpr const char* kRemainingKey = "luckycapsule_guaranteed_remaining";
constexpr const char* kRewardSound = "VictoryResult";

// A line without a rect counts as height 0.
float LocalY(const engine::UiText* line) {
    auto* rect = line->GetNode()->GetComponent<engine::RectTransform>();
    return rect ? rect->AnchoredPosition().y : 0;
}

// Moves the line vertically and keeps its x, so the two notice lines may sit at different
// horizontal offsets.
void PlaceAt(engine::UiText* line, float y) {
    if (auto* rect = line->GetNode()->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

}  // namespace

// The group has to exist before ShowAsync, which uses it to hide the page while the node is
// already active.
void LuckyCapsuleEventPanel::Awake() {
    _canvasGroup = engine::Ref<engine::UiGroup>(GetNode()->GetOrAddComponent<engine::UiGroup>());
}

void LuckyCapsuleEventPanel::OnDisable() {
    StopCountdown();
    StopNoticeTextLoop();
}

// The signals are dropped first, so that no list update can start the ticker again while the rest
// is taken down.
void LuckyCapsuleEventPanel::OnDestroy() {
    Unsubscribe();
    StopNoticeTextLoop();
    StopCountdown();
    ClearTrack();
}

std::string LuckyCapsuleEventPanel::FormatCountdown(int64_t remaining) {
    if (remaining <= 0) return "00:00";
    // The comparison is strict, so exactly 86400 seconds still takes the clock form. 90000 seconds
    // gives 90000 / 86400 = 1 day and a rest of 3600, which is 1 hour; the minutes are dropped.
    if (remaining > kSecondsPerDay)
        return LocalizationManager::GetLocalizedTextFormat(
            "event_countdown_days_hours", remaining / kSecondsPerDay, remaining % kSecondsPerDay / 3600);
    // The operators run from left to right: 3661 seconds gives 1 hour, 3661 % 3600 = 61 and 61 /
    // 60 = 1 minute, and 1 second, shown as 01:01:01.
    return engine::Compose("{0:D2}:{1:D2}:{2:D2}", remaining / 3600, remaining % 3600 / 60, remaining % 60);
}

engine::Task<> LuckyCapsuleEventPanel::InitializeAsync(EventScheduleRef schedule) {
    using P = LuckyCapsuleEventPanel;
    _manager = Managers::Find<LuckyCapsuleManager>();
    // The service can still be null here, because the manager creates it while preparing a season.
    // ShowAsync takes it again after that step.
    _rouletteService = _manager ? _manager->RouletteService() : nullptr;
    SetSchedule(std::move(schedule));
    if (_manager) event_page::Reconnect(_manager->OnRewardInfoListUpdated, this, &P::StartNoticeTextLoop);
    // Measured once, before the ticker has moved its lines.
    if (!_noticeHeightsMeasured && _rewardNoticeText1 && _rewardNoticeText2) {
        _noticeVisibleY = LocalY(_rewardNoticeText1.Get());
        _noticeHiddenY = LocalY(_rewardNoticeText2.Get());
        // The exit height mirrors the hidden one across the visible one, so a line leaves as far
        // as the next one travels to arrive. With visible at 0 and hidden at -40, the exit is at
        // 40.
        _noticeExitY = _noticeVisibleY + (_noticeVisibleY - _noticeHiddenY);
        _noticeHeightsMeasured = true;
    }
    BindButtons();
    // A badge set on the component is kept; otherwise one is found or added on the shop button's
    // node.
    if (!_shopRedDot && _shopButton)
        _shopRedDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_shopButton->GetNode()));
    if (_shopRedDot) _shopRedDot->SetNodeID(kShopNode);
    event_page::BindSkipToggle(_skipAnimationToggle.Get(), _manager && _manager->IsSkipAnimationEnabled(),
                               this, &P::OnSkipToggleChanged, _roulettePanel.Get());
    SetupProgressRewardItems();
    if (_guaranteedCenterButton) {
        // Clearing first keeps one handler on the button when the page is initialised again.
        // Without it a single tap would run the handler twice.
        _guaranteedCenterButton->onClick.Clear();
        _guaranteedCenterButton->OnClick(this, &P::OnGuaranteedCenterButtonClicked);
    }
    if (_roulettePanel) {
        _roulettePanel->Initialize(_manager.Get());
        event_page::Reconnect(_roulettePanel->OnSpinCompleted, this, &P::OnRouletteSpinCompleted);
        event_page::Reconnect(_roulettePanel->OnSlotSkinSelected, this, &P::OnSlotSkinSelected);
        event_page::Reconnect(_roulettePanel->OnRequestShowPackagePopup, this, &P::OnRequestShowPackagePopup);
    }
    if (_rouletteService)
        event_page::Reconnect(_rouletteService->OnSpinCompleted, this, &P::OnServiceSpinCompleted);
    return engine::Task<>::Completed();
}

// Removes this page's handlers from the roulette panel, the manager and the service, which may
// outlive the page.
void LuckyCapsuleEventPanel::Unsubscribe() {
    if (_roulettePanel) {
        _roulettePanel->OnSpinCompleted.DisconnectOwner(this);
        _roulettePanel->OnSlotSkinSelected.DisconnectOwner(this);
        _roulettePanel->OnRequestShowPackagePopup.DisconnectOwner(this);
    }
    event_page::DisconnectFromEvent(_manager.Get(), _rouletteService, this);
}

void LuckyCapsuleEventPanel::BindButtons() {
    using P = LuckyCapsuleEventPanel;
    event_page::BindClicks<P>(this, {{&_shopButton, &P::OnShopButtonClicked},
                                     {&_exchangeButton, &P::OnExchangeShopButtonClicked},
                                     {&_tutorialButton, &P::OnTutorialButtonClicked},
                                     {&_rewardInfoButton, &P::OnRewardInfoButtonClicked},
                                     {&_claimAllProgressButton, &P::OnClaimAllProgressButtonClicked}});
}

// The order matters: the page is made invisible, its node is activated, the season is prepared,
// and the parts are filled before the page is shown. Nothing happens without a manager or a
// schedule.
engine::Task<> LuckyCapsuleEventPanel::ShowAsync() {
    if (!_manager || !Schedule()) co_return;
    engine::Ref<LuckyCapsuleEventPanel> self(this);
    event_page::SetPageShown(_canvasGroup.Get(), false);
    GetNode()->SetActive(true);
    co_await _manager->PrepareForSeasonAsync(Schedule()->seasonNumber);
    // The page may have been destroyed during the wait, so no member is touched before this check.
    if (!self) co_return;
    // Has to come before the refreshes below, since the preparation may have created the service
    // that the track reads through PageRoulette.
    RebindServiceReferences();
    if (_roulettePanel) _roulettePanel->ReinitializeSlots();
    // The reward items are built again only when the track holds none; otherwise the existing ones
    // are just refreshed.
    if (Track().Empty()) SetupProgressRewardItems();
    RefreshProgress();
    RefreshProgressRewardItems();
    RefreshGuaranteedRewardUI();
    event_page::SetPageShown(_canvasGroup.Get(), true);
    ScrollToTargetRewardDelayed().Forget();
    StartCountdown();
    // Not waited for, so a slow server does not hold up the page. The ticker starts when the reply
    // arrives, through OnRewardInfoListUpdated.
    _manager->GetRewardInfoListAsync().Forget();
    TryShowTutorialPopup();
}

void LuckyCapsuleEventPanel::RebindServiceReferences() {
    event_page::TakeService(_manager ? _manager->RouletteService() : nullptr, _rouletteService, this,
                            &LuckyCapsuleEventPanel::OnServiceSpinCompleted);
}

// Both loops are stopped here and in OnDisable. Stopping twice does no harm, as each stop just
// cancels a source and puts a fresh one in its place.
void LuckyCapsuleEventPanel::Hide() {
    GetNode()->SetActive(false);
    StopCountdown();
    StopNoticeTextLoop();
}

void LuckyCapsuleEventPanel::OnShopButtonClicked() { event_page::OpenScreen("LuckyCapsulePackagePopup"); }

void LuckyCapsuleEventPanel::OnExchangeShopButtonClicked() {
    event_page::OpenScreen("EventShopPopup", UIParams{EEventType::LuckyCapsule});
}

void LuckyCapsuleEventPanel::OnTutorialButtonClicked() {
    event_page::OpenScreen("EventLuckyCapsuleTutorialPopup");
}

void LuckyCapsuleEventPanel::OnRewardInfoButtonClicked() {
    event_page::OpenScreen("LuckyCapsuleRewardInfoListPopup");
}

// Switched on during a spin, the toggle skips that spin only and the stored setting stays.
void LuckyCapsuleEventPanel::OnSkipToggleChanged(bool isOn) {
    event_page::TakeSkipSetting(_manager.Get(), _roulettePanel.Get(), _skipAnimationToggle.Get(), isOn);
}

// Runs when the panel reports the end of a spin, whereas the service's own signal refreshes the
// remaining count alone.
void LuckyCapsuleEventPanel::OnRouletteSpinCompleted() {
    RefreshProgress();
    RefreshProgressRewardItems();
    RefreshGuaranteedRewardUI();
}

// The guaranteed skin is the last hero skin chosen in any skin box of the machine; a weapon skin
// chosen in a weapon box leaves it as it was.
void LuckyCapsuleEventPanel::OnSlotSkinSelected(int32_t, ECurrencyType skin) {
    auto skins = Managers::Find<SkinManager>();
    if (!skins || !_manager) return;
    // The first skin decides the type for its whole group. An unknown type, an empty group or a
    // null first entry leaves the stored choice alone.
    auto group = skins->GetSkinGroupByCurrencyType(skin);
    if (group && !group->empty() && group->front() && group->front()->SkinType() == ESkinType::Hero)
        _manager->SetGuaranteedSkinSelection(skin);
}

// Stopping first leaves at most one live countdown, and the token then comes from the fresh
// source.
void LuckyCapsuleEventPanel::StartCountdown() {
    StopCountdown();
    RunCountdown(_countdownCts.Token()).Forget();
}

void LuckyCapsuleEventPanel::StopCountdown() {
    _countdownCts.Cancel();
    // A cancelled source stays cancelled, so a new one is needed or the next countdown would end
    // at once.
    _countdownCts = engine::CancelSource();
}

engine::Task<> LuckyCapsuleEventPanel::RunCountdown(engine::CancelToken token) {
    if (!_remainingTimeText || !Schedule()) co_return;
    engine::Ref<LuckyCapsuleEventPanel> self(this);
    // Read once, when the loop starts. A changed end time is picked up by the next StartCountdown.
    const int64_t end = Schedule()->endTimestamp;
    while (!token.IsCancelled()) {
        auto clock = Managers::Find<ServerTimeManager>();
        if (!clock || !self || !_remainingTimeText) co_return;
        // The time left is worked out from the server clock on each turn instead of being counted
        // down, so late ticks do not add up to an error.
        const int64_t remaining = end - clock->NowUnscaled().ToUnixSeconds();
        // Written before the end check, so that the last text on the page is "00:00" and not the
        // second before it.
        _remainingTimeText->SetText(FormatCountdown(remaining));
        if (remaining <= 0) co_return;
        // A wait that was cut short ends the loop quietly instead of throwing out of a task that
        // nobody awaits.
        if (!co_await engine::Quietly(engine::RealDelayMs(kCountdownStepMs, token))) co_return;
    }
}

// Cancelling the token ends the loop, but a slide already under way is a separate sequence and has
// to be killed as well.
void LuckyCapsuleEventPanel::StopNoticeTextLoop() {
    if (_noticeTextSequence) _noticeTextSequence->Kill(false);
    _noticeTextSequence = nullptr;
    _noticeTextCts.Cancel();
    _noticeTextCts = engine::CancelSource();
}

// Each new list of wins restarts the ticker, so the old loop must stop before the new one moves
// the same two lines.
void LuckyCapsuleEventPanel::StartNoticeTextLoop() {
    StopNoticeTextLoop();
    PlayChangeNoticeTextLoop(_noticeTextCts.Token()).Forget();
}

engine::Task<> LuckyCapsuleEventPanel::PlayChangeNoticeTextLoop(engine::CancelToken token) {
    // An empty list leaves the ticker off until the next update arrives.
    if (!_rewardNoticeText1 || !_rewardNoticeText2 || !_manager || _manager->RewardInfoList.empty())
        co_return;
    // A ticker stopped in the middle of a slide leaves its lines between places, so both are put
    // back on the measured heights before the new run.
    PlaceAt(_rewardNoticeText1.Get(), _noticeVisibleY);
    PlaceAt(_rewardNoticeText2.Get(), _noticeHiddenY);
    engine::Ref<LuckyCapsuleEventPanel> self(this);
    co_await NoticeTicker::RunAsync(
        _rewardNoticeText1, _rewardNoticeText2,
        {_manager->RewardInfoList.begin(), _manager->RewardInfoList.end()},
        {_noticeVisibleY, _noticeHiddenY, _noticeExitY, false},
        [self](engine::Sequence* slide) {
            // Keeps the running slide where StopNoticeTextLoop can kill it, and kills the one
            // before it. The check on self covers a page that went away while the ticker was
            // waiting.
            if (!self) return;
            if (self->_noticeTextSequence) self->_noticeTextSequence->Kill(false);
            self->_noticeTextSequence = engine::Ref<engine::Sequence>(slide);
        },
        token);
}

// The first show of each season opens the guide, read or not.
void LuckyCapsuleEventPanel::TryShowTutorialPopup() {
    if (!_manager) return;
    auto record = _manager->GetSaveData();
    // The stored season is compared for equality: with 3 stored and season 4 current the guide
    // opens and 4 is stored, and a second show in season 4 stops here.
    if (!record || record->lcTutorialSeenSeason == _manager->CurrentSeasonNumber()) return;
    if (UIManager::Find()) ScreenRegistry::ShowByName("EventLuckyCapsuleTutorialPopup");
    record->lcTutorialSeenSeason = _manager->CurrentSeasonNumber();
    _manager->RequestSave();
}

// ---------------------------------------------------------------- the track

// ---------------------------------------------------------------- the guaranteed skin

void LuckyCapsuleEventPanel::RefreshGuaranteedRewardUI() {
    if (!_manager) return;
    const bool claimable = _manager->CanClaimGuaranteedReward();
    RefreshGuaranteedSpinsRemainingText();
    event_page::ShowGuaranteeState(_guaranteedRewardRoot.Get(), claimable,
                                   {_touchToClaimObject.Get(), _fingerIndicator.Get()});
}

// Separate from the full refresh because the service's spin signal updates this text while the
// claim state waits for the panel to finish.
void LuckyCapsuleEventPanel::RefreshGuaranteedSpinsRemainingText() {
    if (!_manager) return;
    event_page::ShowRemainingCount(_guaranteedSpinsRemainingText.Get(), _manager->CanClaimGuaranteedReward(),
                                   kRemainingKey, _manager->GetRemainingSpinsForGuaranteed());
}

// One button does two jobs: it claims when the guarantee is reached, and before that it shows the
// details of the chosen skin. With no skin chosen and nothing to claim, a tap makes just its
// sound.
void LuckyCapsuleEventPanel::OnGuaranteedCenterButtonClicked() {
    AudioUtils::PlayButtonClick(1.0f);
    if (!_manager) return;
    if (_manager->CanClaimGuaranteedReward()) {
        ClaimGuaranteedRewardAsync().Forget();
        return;
    }
    const ECurrencyType choice = _manager->GetGuaranteedSkinSelection();
    if (choice != ECurrencyType::None && UIManager::Find())
        ScreenRegistry::ShowByName("ItemDetailPopupUI", UIParams{choice, 1});
}

engine::Task<> LuckyCapsuleEventPanel::ClaimGuaranteedRewardAsync() {
    // Checked again because the method does not rely on its caller, and another tap may already
    // have spent the progress.
    if (!_manager || !_manager->CanClaimGuaranteedReward()) co_return;
    // Read once before the claim, so the server record and the popup name the same skin even if
    // the choice changes during the wait.
    const ECurrencyType choice = _manager->GetGuaranteedSkinSelection();
    if (choice == ECurrencyType::None) {
        ToastManager::ShowToast(UIText::Get("luckycapsule_select_skinbox_first"), kToastSeconds,
                                ToastType::Default);
        co_return;
    }
    engine::Ref<LuckyCapsuleEventPanel> self(this);
    // A reference of its own lets the claim carry on after the wait without reading a member of a
    // page that may be gone.
    engine::Ref<LuckyCapsuleManager> manager = _manager;
    ServerLoadingPopupUI::Show(UIText::Get("loading"));
    // The skin is granted here, before the server hears of it. A refusal closes the loading popup
    // and leaves the progress as it was.
    if (!manager->ClaimGuaranteedReward()) {
        ServerLoadingPopupUI::Hide();
        ToastManager::ShowToast(UIText::Get("claim_failed"), kToastSeconds, ToastType::Default);
        co_return;
    }
    AudioUtils::RequestPlaySFXUnscaled(kRewardSound);
    // The skin is already granted at this point, so a failed record does not stop the popup below.
    // A cancellation is passed on, after the loading popup is closed.
    try {
        co_await manager->SendGuaranteedRewardRecordAsync(choice);
    } catch (const engine::TaskCanceled&) {
        ServerLoadingPopupUI::Hide();
        throw;
    } catch (const std::exception&) {
    }
    // Closed before the check on self, since the loading popup belongs to no page and would
    // otherwise stay up when this one is destroyed.
    ServerLoadingPopupUI::Hide();
    if (!self) co_return;
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>()) {
            // One piece, matching the amount ClaimGuaranteedReward granted. The popup just
            // displays it, so the skin is not granted a second time.
            RewardClaimPopupUI::Rewards rewards;
            rewards[choice] = 1;
            popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("congratulations"),
                                             UIText::Get("reward_received"), nullptr);
        }
    RefreshGuaranteedRewardUI();
    RefreshProgress();
}

}  // namespace cb
