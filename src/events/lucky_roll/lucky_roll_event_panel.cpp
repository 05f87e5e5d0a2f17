/*
 * Drives one event page that serves two editions, told apart by the schedule's event type.
 * InitializeAsync takes the schedule and wires buttons, badges and signals; it has to come first,
 * since ShowAsync returns at once without a schedule. ShowAsync has the manager prepare the
 * season, picks up the roulette service that this left, refreshes the page and starts its loops.
 * Spin results come back through two signals, one from the service and one from the roulette
 * panel, each refreshing different parts. Hide, OnDisable and OnDestroy stop the loops.
 */
#include "events/lucky_roll/lucky_roll_event_panel.h"

#include <string>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "events/kit/event_page_parts.h"
#include "events/kit/notice_ticker.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/lucky_roll/lucky_roll_progress_reward_item_ui.h"
#include "events/lucky_roll/lucky_roll_roulette_panel.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

// Every part of the page may be left out of a layout.
#define LUCKY_ROLL_PAGE_PARTS                                                                                \
    "_shopButton", "_questButton", "_passButton", "_exchangeButton", "_tutorialButton", "_rewardInfoButton", \
        "_claimAllProgressButton", "_questRedDot", "_shopRedDot", "_passRedDot", "_remainingTimeText",       \
        "_titleText", "_topCurrencyBox", "_roulettePanel", "_skipAnimationToggle", "_rewardNoticeText1",     \
        "_rewardNoticeText2", "_progressSlider", "_progressText", "_progressScrollRect",                     \
        "_progressRewardContainer", "_lastProgressRewardItem", "_guaranteedRewardRoot",                      \
        "_guaranteedSpinsRemainingText", "_guaranteedSkinNameText", "_guaranteedHeroSkinDisplay",            \
        "_guaranteedUnitSkinDisplay", "_guaranteedUnitSkinRoot", "_guaranteedWeaponSkinImage",               \
        "_touchToClaimObject", "_fingerIndicator", "_guaranteedCenterButton", "_guaranteedClaimVFX"
// Both editions register the same optional parts from one list, so a part added there is optional
// in both.
REGISTER_COMPONENT(LuckyRollEventPanel, LUCKY_ROLL_PAGE_PARTS);
REGISTER_COMPONENT(LuckyRoll2EventPanel, LUCKY_ROLL_PAGE_PARTS);
#undef LUCKY_ROLL_PAGE_PARTS

namespace {

constexpr double kPreviousSeasonCheckSeconds = 0.5;

}  // namespace

bool LuckyRollEventPanel::IsSecondEdition() const {
    // Without a schedule the answer is false, so the badge prefix and the screen names fall back
    // to the first edition.
    return Schedule() && Schedule()->eventType == EEventType::LuckyRoll2;
}

const char* LuckyRollEventPanel::BadgePrefix() const {
    return IsSecondEdition() ? "Lobby.Event.LuckyRoll2" : "Lobby.Event.LuckyRoll";
}

void LuckyRollEventPanel::Awake() {
    _alphaGroup = engine::Ref<engine::UiGroup>(GetNode()->GetOrAddComponent<engine::UiGroup>());
    // Taken in Awake, before the page's own code has shown anything, so that the layout's scale is
    // what gets remembered.
    if (_guaranteedHeroSkinDisplay)
        _heroDisplayOriginalScale = _guaranteedHeroSkinDisplay->GetNode()->LocalScale();
}

void LuckyRollEventPanel::OnEnable() {
    // InitializeAsync makes the same lookup, so whichever runs first finds the manager and the
    // other keeps it.
    if (!_manager) _manager = Managers::Find<LuckyRollManager>();
}

void LuckyRollEventPanel::OnDisable() { StopLoops(); }

void LuckyRollEventPanel::StopLoops() {
    StopCountdown();
    StopNoticeTextLoop();
    StopSkinCycleLoop();
}

void LuckyRollEventPanel::OnDestroy() {
    // The manager, the service and the roulette panel hold connections to this page, which have to
    // go before the page does.
    UnsubscribeFromCollaborators();
    StopNoticeTextLoop();
    StopLoops();
    ClearTrack();
}

// Does its work at once and returns a finished task; the awaiting part of opening the page is in
// ShowAsync.
engine::Task<> LuckyRollEventPanel::InitializeAsync(EventScheduleRef schedule) {
    if (!_manager) _manager = Managers::Find<LuckyRollManager>();
    _rouletteService = _manager ? _manager->RouletteService() : nullptr;
    // Must precede SetupRedDots, whose badge prefix depends on the schedule's edition. With the
    // schedule set later, a second edition page would get the first edition's badges.
    SetSchedule(std::move(schedule));
    SubscribeToCollaborators();
    BindButtons();
    SetupRedDots();
    event_page::BindSkipToggle(_skipAnimationToggle.Get(), _manager && _manager->IsSkipAnimationEnabled(),
                               this, &LuckyRollEventPanel::OnSkipToggleChanged, _roulettePanel.Get());
    SetupProgressRewardItems();
    if (_guaranteedCenterButton) {
        // Cleared first because the hub may initialise the page again, and a second handler would
        // run the claim click twice.
        _guaranteedCenterButton->onClick.Clear();
        _guaranteedCenterButton->OnClick(this, &LuckyRollEventPanel::OnGuaranteedCenterButtonClicked);
    }
    if (_roulettePanel) {
        // The panel gets its manager before its signals are connected to this page.
        _roulettePanel->Initialize(_manager.Get());
        using P = LuckyRollEventPanel;
        event_page::Reconnect(_roulettePanel->OnSpinCompleted, this, &P::OnPanelSpinCompleted);
        event_page::Reconnect(_roulettePanel->OnSlotSkinSelected, this, &P::OnSlotSkinSelected);
        event_page::Reconnect(_roulettePanel->OnRequestShowPackagePopup, this, &P::OnRequestShowPackagePopup);
        event_page::Reconnect(_roulettePanel->OnRequestHighlightGuaranteedReward, this,
                              &P::HighlightGuaranteedReward);
    }
    // This signal comes from the service and not from the panel, and a season change may replace
    // the service, so RebindRouletteService repeats the connection after preparation.
    if (_rouletteService)
        event_page::Reconnect(_rouletteService->OnSpinCompleted, this,
                              &LuckyRollEventPanel::OnServiceSpinCompleted);
    return engine::Task<>::Completed();
}

// Each handler once, however often the hub initialises the page.
void LuckyRollEventPanel::SubscribeToCollaborators() {
    if (_manager)
        event_page::Reconnect(_manager->OnRewardInfoListUpdated, this,
                              &LuckyRollEventPanel::RestartNoticeTicker);
}

void LuckyRollEventPanel::UnsubscribeFromCollaborators() {
    if (_roulettePanel) {
        _roulettePanel->OnSpinCompleted.DisconnectOwner(this);
        _roulettePanel->OnSlotSkinSelected.DisconnectOwner(this);
        _roulettePanel->OnRequestShowPackagePopup.DisconnectOwner(this);
        _roulettePanel->OnRequestHighlightGuaranteedReward.DisconnectOwner(this);
    }
    // Passes the service the page holds now, which is why _rouletteService has to be kept up to
    // date by RebindRouletteService.
    event_page::DisconnectFromEvent(_manager.Get(), _rouletteService, this);
}

void LuckyRollEventPanel::BindButtons() {
    using P = LuckyRollEventPanel;
    event_page::BindClicks<P>(this, {{&_shopButton, &P::OnShopButtonClicked},
                                     {&_questButton, &P::OnQuestButtonClicked},
                                     {&_passButton, &P::OnPassButtonClicked},
                                     {&_exchangeButton, &P::OnExchangeButtonClicked},
                                     {&_tutorialButton, &P::OnTutorialButtonClicked},
                                     {&_rewardInfoButton, &P::OnRewardInfoButtonClicked},
                                     {&_claimAllProgressButton, &P::OnClaimAllProgressButtonClicked}});
}

void LuckyRollEventPanel::SetupRedDots() {
    // For the second edition the prefix is "Lobby.Event.LuckyRoll2", the same root that
    // LuckyRollBadges writes to. The names have to agree or the dots would follow nothing.
    event_page::SetupBadges(BadgePrefix(), {{&_questRedDot, &_questButton, ".Missions"},
                                            {&_shopRedDot, &_shopButton, ".Shop"},
                                            {&_passRedDot, &_passButton, ".Pass"}});
}

engine::Task<> LuckyRollEventPanel::ShowAsync() {
    if (!_manager || !Schedule()) co_return;
    // The page may be destroyed while the season is being prepared. This reference is tested after
    // the wait, before a member is touched again.
    engine::Ref<LuckyRollEventPanel> self(this);
    if (_alphaGroup) {
        // The node is made active below while still transparent and deaf to taps, so the player
        // neither sees nor presses a page that shows the state from before preparation.
        _alphaGroup->alpha = 0;
        _alphaGroup->blocksRaycasts = false;
    }
    GetNode()->SetActive(true);
    // A copy, so the season and event type passed to the manager do not depend on the page's
    // schedule staying the same across the wait.
    const EventScheduleSO schedule = *Schedule();
    co_await _manager->PrepareForSeasonAsync(schedule.seasonNumber, schedule.eventType);
    if (!self) co_return;
    // From here the order matters: first the current service, then a valid guaranteed skin choice,
    // and only then the panel and the rewards that are drawn from them.
    RebindRouletteService();
    _manager->ValidateGuaranteedSkinSelection();
    if (_roulettePanel) _roulettePanel->ReinitializeFromService();
    // InitializeAsync normally builds the track. It is built here only if still empty, so showing
    // the page again reuses the items and just refreshes them.
    if (Track().Empty()) SetupProgressRewardItems();
    RefreshProgress();
    RefreshProgressRewardItems();
    RefreshGuaranteedRewardUI();
    if (_guaranteedSkinNameText) _guaranteedSkinNameText->SetText("");
    // Revealed only after the refreshes above, with raycasts restored together with the alpha; an
    // early return before this point leaves the page transparent.
    if (_alphaGroup) {
        _alphaGroup->alpha = 1;
        _alphaGroup->blocksRaycasts = true;
    }
    // Started and not awaited, like the two other forgotten tasks below, so showing the page
    // finishes without waiting for them.
    ScrollToTargetRewardDelayed().Forget();
    StartSkinCycleLoop();
    StartCountdown(_remainingTimeText);
    // The notice ticker is not started here. It starts from OnRewardInfoListUpdated, which
    // SubscribeToCollaborators ties to RestartNoticeTicker.
    _manager->GetRewardInfoListAsync().Forget();
    TryShowTutorialPopup();
    CheckPreviousSeasonRewardAsync().Forget();
}

// A season preparation may have made new services.
void LuckyRollEventPanel::RebindRouletteService() {
    LuckyRollRouletteService* current = _manager ? _manager->RouletteService() : nullptr;
    // The same pointer means that InitializeAsync or an earlier show has already connected the
    // page, so there is nothing to do.
    if (current == _rouletteService) return;
    // Stored even when null, so the page does not go on holding a service that the manager no
    // longer offers. The previous pointer is compared but not dereferenced.
    _rouletteService = current;
    if (_rouletteService) {
        // Removing this page's connections first keeps the handler single, so one spin refreshes
        // the text once.
        _rouletteService->OnSpinCompleted.DisconnectOwner(this);
        _rouletteService->OnSpinCompleted.Connect(this, &LuckyRollEventPanel::OnServiceSpinCompleted);
    }
}

void LuckyRollEventPanel::Hide() {
    GetNode()->SetActive(false);
    // Stopped explicitly as well as through OnDisable, so the loops end even if the node was
    // already inactive.
    StopLoops();
    AudioUtils::RestoreSavedBGM(true);
}

// Shared by the buttons whose popups come in two versions: the shop button on a LuckyRoll2
// schedule opens "LuckyRoll2PackagePopup". The click sounds even when there is no UIManager to
// show a screen.
void LuckyRollEventPanel::OpenScreen(const char* firstEdition, const char* secondEdition) {
    AudioUtils::PlayButtonClick(1.0f);
    if (!UIManager::Find()) return;
    ScreenRegistry::ShowByName(IsSecondEdition() ? secondEdition : firstEdition);
}

void LuckyRollEventPanel::OnShopButtonClicked() {
    OpenScreen("LuckyRollPackagePopup", "LuckyRoll2PackagePopup");
}
void LuckyRollEventPanel::OnQuestButtonClicked() {
    OpenScreen("LuckyRollQuestPopup", "LuckyRoll2QuestPopup");
}
void LuckyRollEventPanel::OnPassButtonClicked() { OpenScreen("LuckyRollPassPopup", "LuckyRoll2PassPopup"); }
void LuckyRollEventPanel::OnTutorialButtonClicked() {
    OpenScreen("EventLuckyRollTutorialPopup", "EventLuckyRoll2TutorialPopup");
}
void LuckyRollEventPanel::OnRewardInfoButtonClicked() {
    OpenScreen("LuckyRollRewardInfoListPopup", "LuckyRoll2RewardInfoListPopup");
}

void LuckyRollEventPanel::OnExchangeButtonClicked() {
    AudioUtils::PlayButtonClick(1.0f);
    if (!UIManager::Find()) return;
    // One popup serves both editions, so the event type travels as its parameter instead of in the
    // screen's name; without a schedule it is LuckyRoll.
    ScreenRegistry::ShowByName("EventShopPopup",
                               UIParams{Schedule() ? Schedule()->eventType : EEventType::LuckyRoll});
}

// Without a click: the roulette panel asks for it when a spin lacks tickets.
void LuckyRollEventPanel::OnRequestShowPackagePopup() {
    if (!UIManager::Find()) return;
    ScreenRegistry::ShowByName(IsSecondEdition() ? "LuckyRoll2PackagePopup" : "LuckyRollPackagePopup");
}

// Switched on during a spin, the toggle skips that spin only and the stored setting stays.
void LuckyRollEventPanel::OnSkipToggleChanged(bool isOn) {
    event_page::TakeSkipSetting(_manager.Get(), _roulettePanel.Get(), _skipAnimationToggle.Get(), isOn);
}

// Only the count of spins left follows the service's signal. The progress, the track and the
// guaranteed reward wait for the roulette panel's own signal, handled below.
void LuckyRollEventPanel::OnServiceSpinCompleted(const LuckyRollSpinResult&) {
    RefreshGuaranteedSpinsRemainingText();
}

void LuckyRollEventPanel::OnPanelSpinCompleted(const LuckyRollSpinResult&) {
    RefreshProgress();
    RefreshProgressRewardItems();
    RefreshGuaranteedRewardUI();
}

// Line 1 rests at 0, line 2 below; each entry comes in from below as the other line leaves upward.
void LuckyRollEventPanel::RestartNoticeTicker() {
    // Without a manager there is no list to show, so a ticker that is already running is stopped
    // and not left on old entries.
    if (!_manager) return StopNoticeTextLoop();
    StartNoticeTextLoop(_rewardNoticeText1, _rewardNoticeText2,
                        {_manager->RewardInfoList.begin(), _manager->RewardInfoList.end()},
                        {0, -kNoticeOffset, kNoticeOffset, true});
}

// The first show of each season opens the tutorial, read or not.
void LuckyRollEventPanel::TryShowTutorialPopup() {
    // The manager remembers the season in which the tutorial was seen, so a new season lets it
    // open again.
    if (!_manager || _manager->HasSeenTutorialForCurrentSeason()) return;
    if (UIManager::Find())
        ScreenRegistry::ShowByName(IsSecondEdition() ? "EventLuckyRoll2TutorialPopup"
                                                     : "EventLuckyRollTutorialPopup");
    // Marked on opening and not on closing, so hiding and showing the page again in the same
    // season does not bring the popup back.
    _manager->MarkTutorialSeen();
}

// The manager keeps the previous season's reward; nothing presents it yet.
engine::Task<> LuckyRollEventPanel::CheckPreviousSeasonRewardAsync() {
    if (!_manager || !_manager->HasUnclaimedPreviousSeasonReward()) co_return;
    co_await engine::Quietly(engine::RealDelay(kPreviousSeasonCheckSeconds, CountdownToken()));
}

}  // namespace cb
