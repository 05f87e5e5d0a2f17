/*
 * Turns clicks on the golden-Dozedove screen into pick requests to the manager and answers the
 * manager's signals with a reveal, then the rewards popup. Closing that popup runs a list of steps
 * that redraw the screen, open the manager's selectable gate again and carry on a run of ten.
 * Opening the screen finds the managers, draws the state, creates the cancel sources for the hero
 * preview and the reveals, and connects the signals; closing undoes this through Cleanup. The
 * countdowns, the notice ticker and the hero preview run beside the picks and do not wait for
 * them.
 */
#include "events/dozedove/event_dozedove_ui.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/collection_helpers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "core/time/time_manager.h"
#include "engine/animation/animator.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/dozedove/dozedove_badges.h"
#include "events/dozedove/dozedove_game_slot.h"
#include "events/dozedove/dozedove_popups.h"
#include "events/dozedove/event_dozedove_manager.h"
#include "events/kit/event_page_parts.h"
#include "events/kit/notice_ticker.h"
#include "events/schedule/event_main_ui.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/gem/screens/gem_shop_popup.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(EventDozedoveUI, "_closeButton", "_freeButton", "_randomButton", "_autoButton", "_skipButton",
                "_resetButton", "_tutorialButton", "_rewardInfoListButton", "_randomButtonText",
                "_randomButtonPriceText", "_autoButtonText", "_autoButtonPriceText", "_remainCountText",
                "_rewardNoticeText", "_rewardNoticeText2", "_countdownText", "_freeCountdownText",
                "_autoTextBox", "_autoSelectRotationEffect", "_skipCheckIcon", "_freeCountdown",
                "_heroAnimRoot", "_topCurrencyBox", "_goldenDozedovePanel", "_heroAnim", "_weaponSkinImage",
                "_nextSkinDelay", "_goldenDozedoveFadeDuration", "_flipCount", "_minDelay", "_maxDelay",
                "_rareAllBlinkCount", "_rareMinDelay", "_rareMaxDelay");

namespace {

constexpr float kResetToastSeconds = 0.1f;
// Used once for shrinking and once for growing, so a full skin swap lasts twice this long.
constexpr float kSkinSwapSeconds = 0.2f;
// The total is fixed text and does not follow kAutoDrawCount, so a change to that constant has to
// be repeated here.
constexpr const char* kTenPicksFormat = "{0} / 10";
// A weapon skin's id lies this far above its hero skin's.
constexpr int32_t kWeaponSkinIdOffset = 1000;

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}
template <class Widget>
void SetShown(const engine::Ref<Widget>& widget, bool shown) {
    // Switches the node the widget sits on. References to bare nodes are passed with Get() and
    // take the overload above instead.
    if (widget) widget->GetNode()->SetActive(shown);
}

void SetLineHeight(engine::UiText* line, float y) {
    if (!line) return;
    // Only y changes, so the line keeps the horizontal place it was laid out with.
    if (auto* rect = line->GetNode()->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

void CancelAndClear(std::optional<engine::CancelSource>& source) {
    // Cancelling comes first so that loops still holding a token stop. The empty optional
    // afterwards marks that nothing is running, and a second call does nothing.
    if (source) source->Cancel();
    source.reset();
}

}  // namespace

std::string EventDozedoveUI::FormatCountdown(int64_t seconds) {
    // Negative spans are held at zero, so a countdown whose end has passed stays at zero and does
    // not run backwards.
    return event_page::FormatSpan(std::max<int64_t>(seconds, 0), "remaining_time_format_full",
                                  "remaining_time_format_hours", "remaining_time_format_minutes");
}

// Without an animator of its own the preview drives the rig of the hero display placed under it.
void EventDozedoveUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (!_heroAnim && _heroAnimRoot)
        _heroAnim =
            engine::Ref<engine::Animator>(_heroAnimRoot->GetComponentInChildren<engine::Animator>(true));
}

// Covers a screen destroyed while still open. After an ordinary close the sources are already
// empty and the handlers disconnected, so the second Cleanup finds little to do.
void EventDozedoveUI::OnDestroy() { Cleanup(); }

// ---------------------------------------------------------------- opening and closing

void EventDozedoveUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Must precede the preview loop started below, which copies the skins loaded here and ends at
    // once if there are none.
    Init();
    _cts.emplace();
    _effectCts.emplace();
    UpdateSkinUILoop(_cts->Token()).Forget();
    // The handlers are connected before the list of wins is requested, so the update signal finds
    // this screen and can start the ticker.
    Subscribe();
    if (_eventDozedoveManager) _eventDozedoveManager->GetRewardInfoListAsync().Forget();
}

void EventDozedoveUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Cleanup();
}

void EventDozedoveUI::FindManagers() {
    // Only references that are empty are looked up, so reopening the screen keeps the managers it
    // has. One that cannot be found stays null, which is why the code below tests them before use.
    if (!_uiManager) _uiManager = UIManager::Find();
    if (!_eventDozedoveManager) _eventDozedoveManager = Managers::Find<EventDozedoveManager>();
    if (!_timeManager) _timeManager = Managers::Find<TimeManager>();
    if (!_serverTimeManager) _serverTimeManager = Managers::Find<ServerTimeManager>();
    if (!_skinManager) _skinManager = Managers::Find<SkinManager>();
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
}

void EventDozedoveUI::Init() {
    FindManagers();
    // Skip mode is not remembered between openings. The flag and its check icon are reset together
    // so that they agree.
    _isEffectSkipOn = false;
    SetShown(_skipCheckIcon.Get(), false);
    for (engine::UiText* line : {_rewardNoticeText.Get(), _rewardNoticeText2.Get()})
        if (line) line->SetText("");
    SetShown(_remainCountText, false);
    // The tiles are given their screen before they are first drawn.
    InitSlots();
    SetupTabButtons();
    UpdateGameSlots();
    UpdateRareRewardSlots();
    if (_eventDozedoveManager) _eventDozedoveManager->SetSelectable(true);
    SetShown(_resetButton, _eventDozedoveManager && _eventDozedoveManager->HasTopTwoRareRewards());
    SetUpButtons();
    SetupTopBox();
    CheckFreeButtonActive();
    CheckFreeCountdownActive();
    SetCountDown();
    SetupRedDot();
    LoadHeroSkinData();
    CheckEventFirstOpen();
    InitGoldenDozedovePanel();
}

void EventDozedoveUI::InitSlots() {
    for (auto& slot : _gameSlots)
        if (slot) slot->InitSlot(this);
}

void EventDozedoveUI::SetupTabButtons() {
    event_page::BindClicks<EventDozedoveUI>(this, {{&_closeButton, &EventDozedoveUI::OnCloseButtonClicked}});
}

void EventDozedoveUI::SetUpButtons() {
    using U = EventDozedoveUI;
    event_page::BindClicks<U>(this, {{&_freeButton, &U::OnClickFreeButton},
                                     {&_randomButton, &U::OnClickRandomButton},
                                     {&_autoButton, &U::OnClickAutoButton},
                                     {&_skipButton, &U::OnClickSkipButton},
                                     {&_resetButton, &U::OnClickResetButton},
                                     {&_tutorialButton, &U::OnClickTutorialButton},
                                     {&_rewardInfoListButton, &U::OnClickRewardInfoListButton}});
    const int32_t onePrice = _eventDozedoveManager ? _eventDozedoveManager->SelectOnePrice() : 0;
    const int32_t tenPrice = _eventDozedoveManager ? _eventDozedoveManager->SelectTenPrice() : 0;
    if (_autoButtonPriceText) _autoButtonPriceText->SetText(std::to_string(tenPrice));
    if (_autoButtonText)
        _autoButtonText->SetText(
            LocalizationManager::GetLocalizedTextFormat("gacha_draw_count_format", kAutoDrawCount));
    SetShown(_remainCountText, false);
    SetShown(_autoTextBox.Get(), true);
    if (_randomButtonPriceText) _randomButtonPriceText->SetText(std::to_string(onePrice));
    if (_randomButtonText)
        _randomButtonText->SetText(LocalizationManager::GetLocalizedTextFormat("gacha_draw_count_format", 1));
}

void EventDozedoveUI::SetupTopBox() {
    if (!_topCurrencyBox) return;
    _topCurrencyBox->Initialize({ECurrencyType::Gold, ECurrencyType::Gem, ECurrencyType::Stamina},
                                _currencyManager.Get(), false);
    _topCurrencyBox->Refresh();
}

void EventDozedoveUI::SetupRedDot() {
    if (!_freeButton) return;
    // The badge is fetched or added at the first opening and kept in the field, so later openings
    // only set its node again.
    if (!_freeButtonRedDot)
        _freeButtonRedDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_freeButton->GetNode()));
    if (_freeButtonRedDot) _freeButtonRedDot->SetNodeID(kFreeDrawNode);
}

// The guide opens once a season on each device.
void EventDozedoveUI::CheckEventFirstOpen() {
    if (!_eventDozedoveManager) return;
    const int32_t season = _eventDozedoveManager->GetPlayerCurrentSeasonNumber();
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    // Only the same season's number suppresses the guide. With 3 stored and season 4 running, 4 is
    // written and the guide opens. Without a settings store nothing can be remembered, and it
    // opens every time.
    if (store && store->HasKey(IS_FIRST_OPEN_KEY) && store->GetInt(IS_FIRST_OPEN_KEY, -1) == season) return;
    if (store) {
        store->SetInt(IS_FIRST_OPEN_KEY, season);
        store->Flush();
    }
    OpenTutorialPopup();
}

void EventDozedoveUI::OpenTutorialPopup() {
    if (_uiManager) _uiManager->Show<EventDozedoveTutorialPopup>();
}

void EventDozedoveUI::InitGoldenDozedovePanel() {
    if (!_goldenDozedovePanel) return;
    // Zero is where the golden find's fade-in begins. A banner left visible here would appear at
    // full strength before its fade.
    _goldenDozedovePanel->alpha = 0;
    _goldenDozedovePanel->GetNode()->SetActive(false);
}

void EventDozedoveUI::Subscribe() {
    // A second call before Cleanup would connect every handler again, and one pick would then be
    // answered by two reveals.
    if (_subscribed) return;
    _subscribed = true;
    if (_eventDozedoveManager) {
        _eventDozedoveManager->OnDozedoveSelect.Connect(this, &EventDozedoveUI::OnDozedoveSelected);
        _eventDozedoveManager->OnDozedoveRandomSelect.Connect(this,
                                                              &EventDozedoveUI::OnDozedoveRandomSelected);
        _eventDozedoveManager->OnRewardInfoListUpdated.Connect(this,
                                                               &EventDozedoveUI::OnRewardInfoListUpdated);
    }
    if (_timeManager) {
        engine::Ref<EventDozedoveUI> self(this);
        // The time handlers hold a checked reference, so a tick that arrives after the screen is
        // gone does nothing.
        _timeManager->RegisterHandlerOnTimeChanged(this, [self](int32_t seconds) {
            if (self) self->OnTimeChanged(seconds);
        });
        _timeManager->RegisterHandlerOnDayChanged(this, [self](engine::DateTime) {
            if (self) self->OnDayChanged();
        });
    }
    OnCoverSelect = [this](int32_t slotIndex) { OnCoverSelected(slotIndex); };
}

void EventDozedoveUI::Cleanup() {
    // Waiting reveals and loops are told to stop before the signals and the ticker are taken down.
    // A reveal stopped this way reports false and opens no rewards popup.
    CancelAndClear(_cts);
    CancelAndClear(_effectCts);
    StopNoticeText();
    if (_subscribed) {
        _subscribed = false;
        if (_eventDozedoveManager) {
            _eventDozedoveManager->OnDozedoveSelect.DisconnectOwner(this);
            _eventDozedoveManager->OnDozedoveRandomSelect.DisconnectOwner(this);
            _eventDozedoveManager->OnRewardInfoListUpdated.DisconnectOwner(this);
        }
        if (_timeManager) {
            _timeManager->UnregisterHandlerOnTimeChanged(this);
            _timeManager->UnregisterHandlerOnDayChanged(this);
        }
    }
    OnCoverSelect = nullptr;
    // Clears the screen's own list only. An open rewards popup holds its own copy of the steps,
    // and those check the screen themselves.
    onPopupClose.clear();
}

// ---------------------------------------------------------------- controls

// While a pick is revealed, or its rewards popup is open, no control answers, not even with a sound.
bool EventDozedoveUI::IsIdle() const {
    // A missing manager counts as busy. The click handlers rely on this: once past this test they
    // use the manager without checking it again.
    return _eventDozedoveManager && _eventDozedoveManager->IsSelectable();
}

void EventDozedoveUI::OnCloseButtonClicked() {
    if (!IsIdle()) return;
    AudioUtils::PlayButtonClick(1);
    // The page closes by hiding the event screen around it, not by hiding itself.
    if (_uiManager) _uiManager->Hide<EventMainUI>();
}

void EventDozedoveUI::OnClickFreeButton() {
    if (!IsIdle()) return;
    AudioUtils::PlayButtonClick(1);
    if (!_isFreeButtonActive) return;
    // Zero means no run is under way, so no further draw is queued behind this pick's rewards
    // popup.
    SetRemainAutoDrawCount(0);
    _eventDozedoveManager->FreeSelectDozedove();
    // Lowered at once instead of at the redraw after the popup. CheckFreeButtonActive then sets it
    // again from the manager's answer.
    _isFreeButtonActive = false;
}

void EventDozedoveUI::OnClickRandomButton() {
    if (!IsIdle()) return;
    AudioUtils::PlayButtonClick(1);
    // Checked before the count is touched, so a player sent to the gem shop leaves no half-started
    // run behind.
    if (!_eventDozedoveManager->CanAffordSelectOne()) return OpenGemShop();
    // The reveal takes one off for its tile, so a lone pick ends at -1. That still reads as no
    // run, because the tests are for a count below 1.
    SetRemainAutoDrawCount(0);
    _eventDozedoveManager->RandomSelectDozedove(1);
}

void EventDozedoveUI::OnClickAutoButton() {
    if (!IsIdle()) return;
    AudioUtils::PlayButtonClick(1);
    if (!_eventDozedoveManager->CanAffordSelectTen()) return OpenGemShop();
    // The count must be set first: ProcessAutoDraw uses it as the size of the batch it asks for
    // and does nothing while it is below 1.
    SetRemainAutoDrawCount(kAutoDrawCount);
    ProcessAutoDraw();
}

void EventDozedoveUI::OnClickSkipButton() {
    if (!IsIdle()) return;
    AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget();
    // A batch reveal reads this once at its start and no click is accepted while one plays, so a
    // change applies from the next batch.
    _isEffectSkipOn = !_isEffectSkipOn;
    SetShown(_skipCheckIcon.Get(), _isEffectSkipOn);
}

void EventDozedoveUI::OnClickResetButton() {
    if (!IsIdle()) return;
    AudioUtils::PlayButtonClick(1);
    engine::Ref<EventDozedoveUI> self(this);
    ConfirmPopupUI::ShowConfirmPopup(UIText::Get("goldendozedove_skip_desc"), UIText::Get("confirm"),
                                     UIText::Get("cancel"),
                                     [self] {
                                         if (self) self->ConfirmReset();
                                     },
                                     nullptr, {});
}

void EventDozedoveUI::OnClickTutorialButton() {
    if (!IsIdle()) return;
    AudioUtils::PlayButtonClick(1);
    OpenTutorialPopup();
}

void EventDozedoveUI::OnClickRewardInfoListButton() {
    if (!IsIdle()) return;
    AudioUtils::PlayButtonClick(1);
    if (_uiManager) _uiManager->Show<EventDozedoveRewardInfoListPopup>();
}

void EventDozedoveUI::OpenGemShop() {
    if (_uiManager) _uiManager->Show<GemShopPopup>();
}

// No rewards popup follows a reset, so the screen lowers the manager's flag itself and runs the
// steps that popup would have run: the redraw, the reset toast, a pending run.
void EventDozedoveUI::ConfirmReset() {
    // Tested again because the click was checked before the confirmation popup opened, and the
    // state may have changed by the time the player confirms.
    if (!_eventDozedoveManager || !_eventDozedoveManager->IsSelectable()) return;
    _eventDozedoveManager->ResetAllRewards();
    // Built while the reset flag is still up, since the toast step is added only then. Lowering
    // the flag first would lose the toast.
    std::vector<std::function<void()>> steps = BuildAfterPopupSteps();
    _eventDozedoveManager->IsResetRareBoard = false;
    for (auto& step : steps) step();
}

// ---------------------------------------------------------------- state

void EventDozedoveUI::SetRemainAutoDrawCount(int32_t count) {
    _remainAutoDrawCountValue = count;
    UpdateRemainCountText();
}

void EventDozedoveUI::UpdateRemainCountText() {
    if (!_remainCountText) return;
    // Covers 0 and the -1 a lone pick leaves. The rotating effect is not stopped here, so it keeps
    // turning through the last tile's reveal until BuildAfterPopupSteps hides it.
    if (_remainAutoDrawCountValue < 1) {
        SetShown(_remainCountText, false);
        SetShown(_autoTextBox.Get(), true);
        return;
    }
    SetShown(_remainCountText, true);
    SetShown(_autoTextBox.Get(), false);
    SetShown(_autoSelectRotationEffect.Get(), true);
    // The count drops before its tile opens, so with 10 set at the click the text already shows 9
    // while the first tile is being revealed.
    _remainCountText->SetText(
        UIText::FormatText(kTenPicksFormat, {std::to_string(_remainAutoDrawCountValue)}));
}

void EventDozedoveUI::CheckFreeButtonActive() {
    // The free and the paid single pick take turns in the layout: exactly one of the two buttons
    // is meant to show. The badges are checked in the same step so that the red dot follows the
    // button.
    _isFreeButtonActive = _eventDozedoveManager && _eventDozedoveManager->CheckFreeDozedoveSelectable();
    SetShown(_freeButton, _isFreeButtonActive);
    SetShown(_randomButton, !_isFreeButtonActive);
    if (auto* badges = FeatureBadges::Find<DozedoveBadges>()) badges->CheckAll();
}

void EventDozedoveUI::CheckFreeCountdownActive() {
    _isFreeCountdownActive = !(_eventDozedoveManager && _eventDozedoveManager->CheckFreeDozedoveSelectable());
    SetShown(_freeCountdown.Get(), _isFreeCountdownActive);
    // Written at once, because the text would otherwise stay out of date until the next time tick
    // reaches OnTimeChanged.
    if (_isFreeCountdownActive && _freeCountdownText && _timeManager)
        _freeCountdownText->SetText(FormatCountdown(_timeManager->TodayRemainTime()));
}

void EventDozedoveUI::SetCountDown() {
    if (!_countdownText || !_eventDozedoveManager || !_serverTimeManager) return;
    // Both values are Unix seconds. After the event's end the difference is negative, which
    // FormatCountdown turns into zero.
    const int64_t remaining =
        _eventDozedoveManager->EndTimestamp - _serverTimeManager->NowUnscaled().ToUnixSeconds();
    _countdownText->SetText(FormatCountdown(remaining));
}

void EventDozedoveUI::OnTimeChanged(int32_t secondsLeftToday) {
    SetCountDown();
    if (_isFreeCountdownActive && _freeCountdownText)
        _freeCountdownText->SetText(FormatCountdown(secondsLeftToday));
}

void EventDozedoveUI::OnDayChanged() {
    // The day may change in the middle of a reveal. Only the free pick's controls are refreshed
    // here; the board and the gate are left to the step after the popup.
    CheckFreeButtonActive();
    CheckFreeCountdownActive();
}

// ---------------------------------------------------------------- after a pick

void EventDozedoveUI::OnDozedoveSelected(int32_t slotIndex, bool isGolden) {
    SetRemainAutoDrawCount(0);
    // Without a live effect source the reveal is left out but the post-pick step still runs, so
    // the rewards are shown and picks can open again.
    if (!_effectCts || _effectCts->IsCancelled()) return PrepareForSelection();
    RevealThenPrepare(PlayDozedoveSelectedEffect(slotIndex, isGolden, _effectCts->Token()));
}

void EventDozedoveUI::OnDozedoveRandomSelected(const std::vector<int32_t>& slotIndices, bool isGolden) {
    if (_remainAutoDrawCountValue < 0) SetRemainAutoDrawCount(0);
    if (!_effectCts || _effectCts->IsCancelled()) return PrepareForSelection();
    RevealThenPrepare(PlayRandomSelectEffect(slotIndices, isGolden, _effectCts->Token()));
}

void EventDozedoveUI::RevealThenPrepare(engine::Task<bool> reveal) {
    AwaitRevealThenPrepare(std::move(reveal)).Forget();
}

// A reveal cut off by closing the screen skips the post-pick step; the next opening allows picks again.
engine::Task<> EventDozedoveUI::AwaitRevealThenPrepare(engine::Task<bool> reveal) {
    engine::Ref<EventDozedoveUI> self(this);
    const bool completed = co_await std::move(reveal);
    if (self && completed) self->PrepareForSelection();
}

std::vector<std::function<void()>> EventDozedoveUI::BuildAfterPopupSteps() {
    engine::Ref<EventDozedoveUI> self(this);
    // The order matters: the redraw opens the gate that the auto draw at the end of the list
    // needs. The flag and the count are read now, when the list is built, not when the steps run.
    std::vector<std::function<void()>> steps{[self] {
        if (self) self->UpdateSelectUI();
    }};
    if (_eventDozedoveManager && _eventDozedoveManager->IsResetRareBoard)
        steps.emplace_back([self] {
            if (self) self->OpenResetToast();
        });
    // With the run over, its controls change back at once, before the popup closes. Otherwise a
    // last step draws the rest, for example 6 more after a first batch of 4.
    if (_remainAutoDrawCountValue < 1) {
        SetShown(_remainCountText, false);
        SetShown(_autoTextBox.Get(), true);
        SetShown(_autoSelectRotationEffect.Get(), false);
    } else {
        steps.emplace_back([self] {
            if (self) self->ProcessAutoDraw();
        });
    }
    return steps;
}

void EventDozedoveUI::PrepareForSelection() {
    onPopupClose = BuildAfterPopupSteps();
    if (!_eventDozedoveManager) return;
    // The popup gets a copy of the steps, since Cleanup or a later pick may change onPopupClose
    // while it is open.
    _eventDozedoveManager->ShowRewardPopup([steps = onPopupClose] {
        for (const auto& step : steps) step();
    });
}

void EventDozedoveUI::UpdateSelectUI() {
    // If the screen is no longer active when the popup closes, the gate stays shut. The auto draw
    // that follows in the same list then stops at its own gate test.
    if (!GetNode()->ActiveInHierarchy()) return;
    // The tiles now take the live board in place of the pick's snapshot, so after a golden find
    // they all turn covered here. Tiles and strip are redrawn before picks open again.
    UpdateGameSlots();
    UpdateRareRewardSlots();
    if (_eventDozedoveManager) _eventDozedoveManager->SetSelectable(true);
    SetShown(_resetButton, _eventDozedoveManager && _eventDozedoveManager->HasTopTwoRareRewards());
    CheckFreeButtonActive();
    CheckFreeCountdownActive();
}

void EventDozedoveUI::OpenResetToast() {
    ToastManager::ShowToast(UIText::Get("toast_goldendozedove_reset"), kResetToastSeconds,
                            ToastType::Default);
}

void EventDozedoveUI::ProcessAutoDraw() {
    if (_remainAutoDrawCountValue < 1 || !_eventDozedoveManager || !_eventDozedoveManager->IsSelectable())
        return;
    // Asks for everything left, not a fixed ten. The reveal lowers the count by the tiles it
    // shows, so the run ends when that reaches zero.
    _eventDozedoveManager->RandomSelectDozedove(_remainAutoDrawCountValue);
}

// ---------------------------------------------------------------- the ticker

void EventDozedoveUI::ResetNoticeLines() {
    SetLineHeight(_rewardNoticeText.Get(), kNoticeShown);
    SetLineHeight(_rewardNoticeText2.Get(), kNoticeBelow);
}

void EventDozedoveUI::StopNoticeText() {
    // The loop is cancelled before its slide is killed, so if it wakes it finds its token
    // cancelled. The lines are put back last, because a slide stopped halfway leaves them between
    // positions.
    CancelAndClear(_noticeTextCts);
    if (_noticeTextSequence) _noticeTextSequence->Kill(false);
    _noticeTextSequence = nullptr;
    ResetNoticeLines();
}

void EventDozedoveUI::OnRewardInfoListUpdated() {
    // The old ticker is stopped completely before a new source is made; otherwise two loops would
    // move the same two lines.
    StopNoticeText();
    _noticeTextCts.emplace();
    PlayChangeNoticeTextLoop(_noticeTextCts->Token()).Forget();
}

// A pass in which no entry can be shown ends the ticker; the next list restarts it.
engine::Task<> EventDozedoveUI::PlayChangeNoticeTextLoop(engine::CancelToken token) {
    if (!_eventDozedoveManager || _eventDozedoveManager->RareRewardInfoList.empty() || !_rewardNoticeText ||
        !_rewardNoticeText2)
        co_return;
    engine::Ref<EventDozedoveUI> self(this);
    const auto& entries = _eventDozedoveManager->RareRewardInfoList;
    co_await NoticeTicker::RunAsync(
        _rewardNoticeText, _rewardNoticeText2, {entries.begin(), entries.end()},
        {kNoticeShown, kNoticeBelow, kNoticeAbove, true},
        [self](engine::Sequence* slide) {
            if (!self) return;
            // The current slide is kept so that StopNoticeText can kill it. The one before is
            // ended first, as only a single slide is held at a time.
            if (self->_noticeTextSequence) self->_noticeTextSequence->Kill(false);
            self->_noticeTextSequence = engine::Ref<engine::Sequence>(slide);
        },
        token);
}

// ---------------------------------------------------------------- the hero preview

// One skin a hero skin group, among those the rare rewards' hero skin box gives, in a shuffled
// order; a skin without a clip of its own has nothing to show and is left out.
void EventDozedoveUI::LoadHeroSkinData() {
    // Emptied before the managers are checked, so a missing one leaves no skins from an earlier
    // opening and the preview simply does not start.
    _heroSkins.clear();
    if (!_skinManager || !_eventDozedoveManager) return;
    const std::vector<ECurrencyType> rewards = _eventDozedoveManager->GetMarineSkinRewardList();
    for (const SkinDataSO* skin : _skinManager->GetPickedSkinsFromGroups(ESkinType::Hero))
        if (skin && skin->SkinAnimationClip() &&
            std::find(rewards.begin(), rewards.end(), skin->UnlockCurrencyType()) != rewards.end())
            _heroSkins.push_back(skin);
    LinqExtension::ShuffleEx(_heroSkins);
}

engine::Task<> EventDozedoveUI::UpdateSkinUILoop(engine::CancelToken token) {
    if (_heroSkins.empty()) co_return;
    engine::Ref<EventDozedoveUI> self(this);
    // The loop works on its own copy, because reopening the screen refills _heroSkins while an
    // earlier loop may still be waiting in a tween or delay.
    const std::vector<const SkinDataSO*> skins = _heroSkins;
    size_t position = 0;
    while (!token.IsCancelled()) {
        _currentSkinData = skins[position];
        SetWeaponSkin();
        co_await UpdateSkinUIWithTweenAsync();
        if (!self || token.IsCancelled()) co_return;
        // Wraps round: three skins show as 0, 1, 2, 0. With a single skin the position stays 0 and
        // the same one is swapped in again.
        position = (position + 1) % skins.size();
        if (!co_await engine::Quietly(engine::Delay(_nextSkinDelay, token))) co_return;
        if (!self) co_return;
    }
}

void EventDozedoveUI::SetWeaponSkin() {
    // Cleared first, so a hero skin without a weapon skin does not inherit the previous one's. For
    // hero skin 5 the lookup is 1005, and the result counts only if it really is a weapon skin.
    _currentWeaponSkinData = nullptr;
    if (!_currentSkinData || !_skinManager) return;
    const SkinDataSO* weapon = _skinManager->GetSkinData(_currentSkinData->SkinID() + kWeaponSkinIdOffset);
    if (weapon && weapon->IsWeaponSkin()) _currentWeaponSkinData = weapon;
}

engine::Task<> EventDozedoveUI::UpdateSkinUIWithTweenAsync() {
    engine::Ref<EventDozedoveUI> self(this);
    engine::Ref<engine::Node> root = _heroAnimRoot;
    // Without an animator or a root the skin is changed directly, with no tween. Otherwise the
    // change happens at scale zero, where it cannot be seen.
    const bool animated = _heroAnim && root;
    if (animated)
        co_await engine::Tweens::ScaleTo(root.Get(), {0, 0}, kSkinSwapSeconds)
            ->SetEase(engine::Ease::InBack)
            ->AsTask();
    // The tweens take no token, so closing the screen in the middle of a swap still lets the root
    // grow back to full size. Only a destroyed screen ends it here.
    if (!self) co_return;
    UpdateSkinUI();
    if (animated && root)
        co_await engine::Tweens::ScaleTo(root.Get(), {1, 1}, kSkinSwapSeconds)
            ->SetEase(engine::Ease::OutBack)
            ->AsTask();
}

void EventDozedoveUI::UpdateSkinUI() {
    if (!_heroAnim || !_currentSkinData) return;
    // The old skin's effects are turned off before the new clip starts, so that effects the new
    // clip switches on are not hidden again.
    ResetSkinVfx();
    if (const auto& clip = _currentSkinData->SkinAnimationClip()) _heroAnim->Play(clip->Name());
    if (_currentWeaponSkinData && _weaponSkinImage && _currentWeaponSkinData->WeaponSprite()) {
        _weaponSkinImage->SetSprite(_currentWeaponSkinData->WeaponSprite()->path);
        _weaponSkinImage->GetNode()->SetActive(true);
    }
}

UIHeroSkinDisplay* EventDozedoveUI::GetHeroSkinDisplay() const {
    return _heroAnim ? _heroAnim->GetNode()->GetComponentInParent<UIHeroSkinDisplay>(true) : nullptr;
}

void EventDozedoveUI::ResetSkinVfx() {
    if (!_heroAnim) return;
    // A hero display above the animator does its own reset. The walk below is only for a rig
    // placed without one.
    if (UIHeroSkinDisplay* display = GetHeroSkinDisplay()) {
        display->ResetSkinVfx();
        return;
    }
    // An explicit stack visits the animator's node and everything under it. Children of a node
    // just switched off are visited too, so nested effect nodes are switched off themselves and do
    // not reappear when their parent is shown.
    std::vector<engine::Node*> stack{_heroAnim->GetNode()};
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (node->Name().find(HERO_SKIN_VFX_TOKEN) != std::string::npos) node->SetActive(false);
        for (engine::Node* child : node->Children()) stack.push_back(child);
    }
}

}  // namespace cb
