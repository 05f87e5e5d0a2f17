/*
 * Shows the returning player's event as a popup with day tabs, missions, a milestone track and
 * attendance cards, all read from ReturnEventManager. Opened builds the parts and draws them once;
 * after that OnProgressChanged marks the screen dirty and LateUpdate redraws it. Taps on rewards
 * go to the manager, which decides whether a claim succeeds, and the screen then shows what was
 * obtained. The countdown and the rows' entrance run as tasks with a cancel source each, renewed
 * when they start and cancelled when the screen closes or is destroyed.
 */
#include "events/return_event/return_event_ui.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "events/return_event/return_event_manager.h"
#include "events/return_event/return_event_widgets.h"
#include "meta/passes/reward_item_component.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/coin_fly_effect.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(ReturnEventUI, "_finalRewardItem", "_finalSlider", "_coinFlyTarget", "_coinFlyLayer",
                "_countdownText", "_countdownText2", "_pointText");
REGISTER_COMPONENT(TabItem, "onObj", "offObj", "lockObj", "text");
REGISTER_COMPONENT(ReturnEventTabBar, "_tabIndicator");

namespace {

constexpr engine::Color kLockedTextColor(0.29411766f, 0.29411766f, 0.29411766f, 0.5019608f);
constexpr engine::Color kOpenColor(1, 1, 1, 1);
constexpr const char* kPassId = "ReturnEvent";
// Frames to wait before the rows' places are read, so that the layout has had time to set them.
constexpr int kLayoutSettleFrames = 2;

void PlayClick() { AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1); }

// Claimable first, then open, then claimed.
int32_t SortScore(const ReturnEventQuestProgress* entry) {
    if (!entry || !entry->isCompleted) return 1;
    return entry->isRewardClaimed ? 2 : 0;
}

// The filled share of the bar between two thresholds: a total of 150 between 100 and 300 gives 50
// / 200 = 0.25. Totals below the first threshold give 0, those above the second 1.
float ConnectorValue(int32_t total, int32_t from, int32_t to) {
    const int32_t gap = to - from;
    // Equal or reversed thresholds leave nothing to fill, so the bar is full and the division by
    // zero is avoided.
    if (gap < 1) return 1;
    return std::clamp(static_cast<float>(std::max(0, total - from)) / static_cast<float>(gap), 0.0f, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- the tab bar

void ReturnEventTabBar::Awake() {
    // Taps animate the indicator; only callers that pass instant as true skip the tween.
    if (_questTabButton) _questTabButton->onClick.Connect(this, [this] { SetState(true, false); });
    if (_attendanceTabButton) _attendanceTabButton->onClick.Connect(this, [this] { SetState(false, false); });
}

void ReturnEventTabBar::OnDisable() {
    // A disabled bar must not leave a tween behind that still changes the indicator's scale.
    if (_indicatorTween) _indicatorTween->Kill(false);
    _indicatorTween = nullptr;
}

// The indicator is mirrored toward the shown panel.
void ReturnEventTabBar::SetState(bool questPanel, bool instant) {
    // The panels switch at once and do so even without an indicator; only the mirroring is
    // animated.
    if (_questPanel) _questPanel->SetActive(questPanel);
    if (_attendancePanel) _attendancePanel->SetActive(!questPanel);
    if (!_tabIndicator) return;
    const engine::Vec2 scale{questPanel ? 1.0f : -1.0f, _tabIndicator->LocalScale().y};
    // The running tween is dropped on both paths. After quick taps two tweens would otherwise pull
    // the scale in opposite directions, or one would overwrite the instant value.
    if (_indicatorTween) _indicatorTween->Kill(false);
    _indicatorTween = nullptr;
    if (instant) {
        _tabIndicator->SetLocalScale(scale);
        return;
    }
    // The tween runs on unscaled time, so it keeps its pace when game time is slowed or stopped.
    _indicatorTween =
        engine::Ref<engine::Tween>(engine::Tweens::ScaleTo(_tabIndicator.Get(), scale, TabAnimDuration)
                                       ->SetEase(engine::Ease::OutQuad)
                                       ->SetUnscaled(true));
}

// ---------------------------------------------------------------- opening and closing

std::string ReturnEventUI::FormatRemaining(engine::TimeSpan remaining) {
    // A negative span is shown as zero.
    if (remaining.Ticks() < 0) remaining = engine::TimeSpan();
    return TextUtility::FormatClockCountdown(remaining);
}

void ReturnEventUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &ReturnEventUI::OnCloseClicked);
}

void ReturnEventUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _manager = Managers::Find<ReturnEventManager>();
    // Without the manager the popup opens with nothing built, and RefreshAll does nothing either.
    if (!_manager) return;
    _selectedDay = _manager->GetCurrentEventDay();
    // The same screen can be opened again, so an earlier connection is removed before the new one
    // is made; otherwise the handler could be connected twice.
    _manager->OnProgressChanged.DisconnectOwner(this);
    _manager->OnProgressChanged.Connect(this, &ReturnEventUI::MarkDirty);
    BuildDayTabs();
    BuildMilestones();
    SetupAttendance();
    BuildBadges();
    // Must be set before RefreshAll, because RefreshQuestList uses up the flag and starts the
    // entrance.
    _pendingEntrance = true;
    RefreshAll();
    // Closed cancelled the previous source, so each opening needs a fresh token for its countdown.
    _countdownCts.Renew();
    RunCountdownAsync(_countdownCts->Token()).Forget();
}

void ReturnEventUI::Closed(const UIParams& params) {
    if (_manager) _manager->OnProgressChanged.DisconnectOwner(this);
    _countdownCts->Cancel();
    _entranceCts->Cancel();
    UIBase::Closed(params);
}

// Repeats the clean-up of Closed for a screen that is destroyed without being closed first.
void ReturnEventUI::OnDestroy() {
    if (_manager) _manager->OnProgressChanged.DisconnectOwner(this);
    _countdownCts->Cancel();
    _entranceCts->Cancel();
}

// A burst of changes in one frame draws once, at its end.
void ReturnEventUI::LateUpdate() {
    if (!_isDirty) return;
    // Cleared before drawing, so a change reported during RefreshAll is drawn on the next pass and
    // not lost.
    _isDirty = false;
    RefreshAll();
}

void ReturnEventUI::RefreshAll() {
    // The refresh helpers use _manager without testing it and rely on this check or on one made by
    // their caller.
    if (!_manager) return;
    RefreshMilestones();
    RefreshQuestList();
    UpdateTabStates();
    RefreshAttendance();
    RefreshPoints();
    RefreshBadges();
}

// ---------------------------------------------------------------- day tabs

// Days still to come are greyed, locked and cannot be chosen.
void ReturnEventUI::BuildDayTabs() {
    const std::vector<int32_t> days = _manager->GetAvailableDays();
    const int32_t today = _manager->GetCurrentEventDay();
    for (size_t i = 0; i < _dayTabs.size(); ++i) {
        TabItem* tab = _dayTabs[i].Get();
        if (!tab) continue;
        // Tabs are filled in order with the available days; those left over are hidden, and
        // UpdateTabStates and RefreshBadges treat them as absent.
        if (i >= days.size()) {
            tab->GetNode()->SetActive(false);
            continue;
        }
        const int32_t day = days[i];
        // On day 3 the tabs up to day 3 are open and day 4 is locked. Past days stay open.
        const bool locked = day > today;
        tab->day = day;
        tab->GetNode()->SetActive(true);
        if (tab->text) {
            tab->text->SetText(
                LocalizationManager::GetLocalizedText(engine::Compose("NewbieTraining_Day_{0}", day)));
            tab->text->color = locked ? kLockedTextColor : kOpenColor;
        }
        if (tab->lockObj) tab->lockObj->SetActive(locked);
        if (tab->button) {
            tab->button->SetInteractable(!locked);
            // The tabs are rebuilt on each opening, so old handlers are cleared first; otherwise
            // one tap would run several. The day is captured by value because the loop variable is
            // gone by then.
            tab->button->onClick.Clear();
            tab->button->onClick.Connect(this, [this, day] { OnTabPressed(day); });
        }
    }
}

void ReturnEventUI::UpdateTabStates() {
    for (const auto& tab : _dayTabs) {
        if (!tab || !tab->GetNode()->ActiveSelf()) continue;
        if (tab->onObj) tab->onObj->SetActive(tab->day == _selectedDay);
        if (tab->offObj) tab->offObj->SetActive(tab->day != _selectedDay);
    }
}

void ReturnEventUI::OnTabPressed(int32_t day) {
    // Tapping the selected day neither redraws nor plays a sound.
    if (day == _selectedDay) return;
    _selectedDay = day;
    RefreshAll();
    PlayClick();
}

// ---------------------------------------------------------------- missions

void ReturnEventUI::RefreshQuestList() {
    std::vector<ReturnMissionQuestDataData> quests = _manager->GetQuestsByDay(_selectedDay);
    if (quests.empty()) {
        // A day without missions also uses up the entrance, so it does not play later when another
        // tab is chosen.
        _pendingEntrance = false;
        for (auto& item : _activeMissionItems)
            if (item) item->GetNode()->SetActive(false);
        return;
    }
    const ReturnEventManager* manager = _manager.Get();
    // Missions with the same score keep the order in which GetQuestsByDay returned them. Claimed,
    // open and claimable rows, in that order, come out reversed.
    engine::StableSortBy(quests, [manager](const ReturnMissionQuestDataData& row) {
        return SortScore(manager->GetQuestProgress(row.index));
    });
    size_t shown = 0;
    // The coin callback may run after the screen is gone, so it tests this reference and does not
    // rely on a bare pointer.
    engine::Ref<ReturnEventUI> self(this);
    for (size_t i = 0; i < quests.size(); ++i) {
        ReturnEventQuestItemUI* item = MissionItemAt(i);
        // If a row cannot be made, the list ends here, and shown holds the number of rows filled
        // so far.
        if (!item) break;
        item->GetNode()->SetName("Mission_" + std::to_string(quests[i].index));
        item->Initialize(quests[i], _manager,
                         [self](engine::Vec2 from) {
                             if (self) self->FlyCoins(from);
                         })
            .Forget();
        // Rows are reused, so a mission may land on any node; the sibling index makes the drawn
        // order follow the sorted one.
        if (item->GetNode()->SiblingIndex() != static_cast<int>(i))
            item->GetNode()->SetSiblingIndex(static_cast<int>(i));
        shown = i + 1;
    }
    // Rows are kept for reuse: after a day with five missions, a day with three hides the last
    // two.
    for (size_t i = shown; i < _activeMissionItems.size(); ++i)
        if (_activeMissionItems[i]) _activeMissionItems[i]->GetNode()->SetActive(false);
    // The entrance plays on the first refresh after opening; tab changes and progress updates
    // redraw without it.
    if (!_pendingEntrance) return;
    _pendingEntrance = false;
    _entranceCts.Renew();
    PlayEntranceAsync(shown, _entranceCts->Token()).Forget();
}

// Returns the kept row at this index, made visible again, or appends a new one from the template.
// The caller asks upward from 0, so while the kept rows are alive an appended row lands at the
// index asked for. Null means the template, the parent or the row's component is missing.
ReturnEventQuestItemUI* ReturnEventUI::MissionItemAt(size_t index) {
    if (index < _activeMissionItems.size() && _activeMissionItems[index]) {
        _activeMissionItems[index]->GetNode()->SetActive(true);
        return _activeMissionItems[index].Get();
    }
    if (_missionTemplate.empty() || !_missionListParent) return nullptr;
    engine::Node* node =
        engine::TemplateLibrary::Main().Instantiate(_missionTemplate, _missionListParent.Get());
    auto* item = node ? node->GetComponent<ReturnEventQuestItemUI>() : nullptr;
    if (!item) return nullptr;
    node->SetLocalScale(1);
    _activeMissionItems.emplace_back(item);
    return item;
}

// The rows slide in one after another with the list's layout off, so that the slides own the rows'
// places. Once they have come to rest the layout takes them back: a day with more missions than
// the first one shown gets rows that only the layout puts below the others.
engine::Task<> ReturnEventUI::PlayEntranceAsync(size_t count, engine::CancelToken token) {
    if (count < 1) co_return;
    engine::Ref<ReturnEventUI> self(this);
    std::vector<engine::Ref<ReturnEventQuestItemUI>> rows;
    // Only rows that are visible now take part. The list of references is separate, so a row that
    // goes away during the wait is skipped below.
    for (size_t i = 0; i < count && i < _activeMissionItems.size(); ++i)
        if (_activeMissionItems[i] && _activeMissionItems[i]->GetNode()->ActiveSelf()) {
            _activeMissionItems[i]->PrepareEntrance();
            rows.push_back(_activeMissionItems[i]);
        }
    // The screen can be closed or destroyed during any wait, so both the token and self are
    // checked before a member is touched.
    for (int frame = 0; frame < kLayoutSettleFrames; ++frame)
        if (!co_await engine::Quietly(engine::NextFrame(token)) || !self) co_return;
    // Switched off only after the wait, so the positions read below are the resting places the
    // layout chose. Left on, it could move the rows during their slides.
    SetListLayoutEnabled(false);
    float delay = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (!rows[k]) continue;
        auto* rect = rows[k]->GetNode()->GetComponent<engine::RectTransform>();
        // Row k starts k staggers late: the first at once, the third after two. After the loop,
        // delay holds the start of the last row that slides.
        delay = static_cast<float>(k) * MissionEntranceStagger;
        rows[k]->PlayEntrance(rect ? rect->AnchoredPosition() : engine::Vec2{}, MissionEntranceOffsetX, delay,
                              MissionEntranceDuration);
    }
    // The last start plus one duration is when the last slide ends, so the layout does not return
    // while a row is still moving.
    if (co_await engine::Quietly(engine::RealDelay(delay + MissionEntranceDuration, token)) && self)
        SetListLayoutEnabled(true);
}

void ReturnEventUI::SetListLayoutEnabled(bool enabled) {
    if (!_missionListParent) return;
    if (auto* layout = _missionListParent->GetComponent<engine::LayoutGroup>()) layout->SetEnabled(enabled);
    if (auto* fitter = _missionListParent->GetComponent<engine::SizeFitter>()) fitter->SetEnabled(enabled);
}

void ReturnEventUI::FlyCoins(engine::Vec2 from) {
    // Coins fly in their own layer if there is one, else directly on the screen's node.
    engine::Node* layer = _coinFlyLayer ? _coinFlyLayer.Get() : GetNode();
    if (!_coinFlyTarget || !layer) return;
    // The icon is looked up on the first flight and kept. If it cannot be found no coins fly, and
    // the next call tries again.
    if (_coinSprite.empty())
        if (auto wallet = Managers::Find<CurrencyManager>())
            if (const CurrencyDataSO* row = wallet->GetCurrencyData(ECurrencyType::ReturnEventCoin))
                _coinSprite = row->iconPath;
    if (_coinSprite.empty()) return;
    CoinFlyEffect::PlayAsync(engine::Ref<engine::Node>(layer), _coinSprite, from, _coinFlyTarget, _coinCount,
                             _coinSize)
        .Forget();
}

// ---------------------------------------------------------------- milestones

// The highest milestone stands apart as the final reward; the others alternate above and below.
void ReturnEventUI::BuildMilestones() {
    if (_milestonesBuilt || !_milestoneContainer || _milestoneTemplate.empty() ||
        _manager->AllMilestones().empty())
        return;
    // Set only once there are rows and a place for them, so an opening with an empty table leaves
    // the track to be built by a later one. After that the cells are kept.
    _milestonesBuilt = true;
    std::vector<ReturnMissionRewardDataData> rows = _manager->AllMilestones();
    engine::StableSortBy(rows, [](const auto& row) { return row.requiredPoints; });
    // With a single milestone nothing is split off, and it is drawn as an ordinary cell.
    if (_finalRewardItem && rows.size() > 1) {
        _finalMilestone = rows.back();
        rows.pop_back();
    }
    // The final bar starts at the last threshold left in the track: of 100, 200 and 500, the final
    // reward takes 500 and its bar runs from 200.
    _finalPreviousThreshold = rows.empty() ? 0 : rows.back().requiredPoints;
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_milestoneTemplate, _milestoneContainer.Get());
        auto* cell = node ? node->GetComponent<ReturnEventRewardComponent>() : nullptr;
        if (!cell) continue;
        node->SetLocalScale(1);
        node->SetName("Milestone_" + std::to_string(rows[i].index));
        // Each cell gets the threshold before its own, 0 for the first, as the start of its
        // connector. The last argument is true for the second, fourth and so on.
        cell->Setup({rows[i]}, i == 0 ? 0 : rows[i - 1].requiredPoints, _manager, i % 2 == 1);
        _milestoneCells.emplace_back(cell);
    }
    if (_finalRewardItem && _finalMilestone) {
        _finalRewardItem->SetupRewardItem(kPassId, _finalMilestone->index, 0, 0, _finalMilestone->rewardType,
                                          _finalMilestone->rewardAmount);
        std::vector<engine::Button*> buttons;
        _finalRewardItem->GetNode()->GetComponentsInChildren<engine::Button>(buttons, true);
        if (!buttons.empty()) {
            // Handlers already on the item's first button are removed, so that a tap leads only to
            // OnFinalRewardTapped.
            buttons.front()->onClick.Clear();
            buttons.front()->OnClick(this, &ReturnEventUI::OnFinalRewardTapped);
        }
    }
}

void ReturnEventUI::RefreshMilestones() {
    const int32_t total = _manager->TotalPassExp();
    for (auto& cell : _milestoneCells)
        if (cell) cell->UpdateProgress(total);
    if (!_finalMilestone) return;
    if (_finalRewardItem)
        _finalRewardItem->SetSingleTrackStatus(total >= _finalMilestone->requiredPoints,
                                               _manager->IsMilestoneClaimed(_finalMilestone->index, 0));
    // With thresholds 200 and 500, a total of 350 moves the slider to 150 / 300 = 0.5.
    return_event::TweenSlider(_finalSlider.Get(),
                              ConnectorValue(total, _finalPreviousThreshold, _finalMilestone->requiredPoints),
                              ReturnEventRewardComponent::kBarTweenSeconds);
}

void ReturnEventUI::OnFinalRewardTapped() {
    if (!_finalMilestone || !_manager) return;
    // Copied, so the reward's type and amount stay available whatever the claim changes.
    const ReturnMissionRewardDataData row = *_finalMilestone;
    // A reward not yet reached, or already claimed, only shows its details.
    if (_manager->TotalPassExp() < row.requiredPoints || _manager->IsMilestoneClaimed(row.index, 0))
        return return_event::ShowRewardDetail(row.rewardType, row.rewardAmount);
    std::optional<ReturnEventManager::Rewards> obtained;
    ReturnEventManager::Chips chips;
    // The manager has the last word: if it refuses the claim, no reward window opens.
    if (!_manager->ClaimMilestoneReward(row.index, 0, obtained, chips)) return;
    return_event::ShowClaimedRewards(return_event::RewardsToShow(obtained, row.rewardType, row.rewardAmount),
                                     chips);
    RefreshMilestones();
}

// ---------------------------------------------------------------- attendance

void ReturnEventUI::SetupAttendance() {
    engine::Ref<ReturnEventUI> self(this);
    for (size_t i = 0; i < _dayCards.size(); ++i) {
        // The first card is day 1, so the day is the position plus one.
        const int32_t day = static_cast<int32_t>(i) + 1;
        const ReturnMissionRewardDataData* row = _manager->GetAttendanceReward(day);
        // A card without a table row is never set up, and RefreshAttendance then passes it over
        // through HasData.
        if (!_dayCards[i] || !row) continue;
        _dayCards[i]->Setup(day, row->rewardType, row->rewardAmount, [self](int32_t tapped) {
            if (self) self->OnAttendanceTapped(tapped);
        });
    }
}

void ReturnEventUI::RefreshAttendance() {
    const int32_t today = _manager->GetCurrentEventDay();
    for (auto& card : _dayCards)
        if (card && card->HasData())
            card->SetStatus(today >= card->Day(), _manager->IsAttendanceClaimed(card->Day()));
}

void ReturnEventUI::OnAttendanceTapped(int32_t day) {
    const ReturnMissionRewardDataData* row = _manager ? _manager->GetAttendanceReward(day) : nullptr;
    if (!row) return;
    // A day that cannot be claimed answers the tap with the reward's details.
    if (!_manager->CanClaimAttendance(day)) {
        PlayClick();
        return return_event::ShowRewardDetail(row->rewardType, row->rewardAmount);
    }
    // Type and amount are copied before the claim, so the window below does not depend on the
    // manager's row pointer.
    const ECurrencyType type = row->rewardType;
    const int32_t amount = row->rewardAmount;
    std::optional<ReturnEventManager::Rewards> obtained;
    ReturnEventManager::Chips chips;
    if (!_manager->ClaimAttendanceReward(day, obtained, chips)) return;
    PlayClick();
    return_event::ShowClaimedRewards(return_event::RewardsToShow(obtained, type, amount), chips);
    RefreshAttendance();
}

// ---------------------------------------------------------------- badges, points, countdown

void ReturnEventUI::BuildBadges() {
    if (!_tabBar)
        _tabBar = engine::Ref<ReturnEventTabBar>(GetNode()->GetComponentInChildren<ReturnEventTabBar>(true));
    // The tab bar's dots are created on the first opening and kept; the tests for an existing dot
    // make later openings skip them.
    if (_tabBar && _tabBar->QuestTabButton() && !_missionTabDot)
        _missionTabDot =
            engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_tabBar->QuestTabButton()->GetNode()));
    if (_tabBar && _tabBar->AttendanceTabButton() && !_attendanceTabDot)
        _attendanceTabDot = engine::Ref<RedDotComponent>(
            RedDotComponent::GetOrAdd(_tabBar->AttendanceTabButton()->GetNode()));
    // Rebuilt on each opening, with an empty entry for a tab without a button, so that dot i
    // always belongs to tab i.
    _dayTabDots.clear();
    for (auto& tab : _dayTabs)
        _dayTabDots.emplace_back(tab && tab->button ? RedDotComponent::GetOrAdd(tab->button->GetNode())
                                                    : nullptr);
}

void ReturnEventUI::RefreshBadges() {
    if (_missionTabDot) _missionTabDot->SetRedDotActive(_manager->HasClaimableMissionTab());
    if (_attendanceTabDot) _attendanceTabDot->SetRedDotActive(_manager->HasClaimableAttendance());
    const int32_t today = _manager->GetCurrentEventDay();
    for (size_t i = 0; i < _dayTabDots.size() && i < _dayTabs.size(); ++i) {
        if (!_dayTabDots[i]) continue;
        const TabItem* tab = _dayTabs[i].Get();
        // A hidden tab or a day still to come shows no dot, whatever the manager reports for its
        // missions.
        const bool open = tab && tab->GetNode()->ActiveSelf() && tab->day <= today;
        _dayTabDots[i]->SetRedDotActive(open && _manager->HasClaimableQuestRewardForDay(tab->day));
    }
}

void ReturnEventUI::RefreshPoints() {
    if (_pointText) _pointText->SetText(std::to_string(_manager->TotalPassExp()));
}

void ReturnEventUI::OnCloseClicked() {
    PlayClick();
    if (auto ui = UIManager::Find()) ui->Hide<ReturnEventUI>();
}

// At zero it shows 00:00:00 and goes on.
engine::Task<> ReturnEventUI::RunCountdownAsync(engine::CancelToken token) {
    // The first label decides whether the countdown runs at all; the second only repeats its text.
    if (!_countdownText || !_manager) co_return;
    engine::Ref<ReturnEventUI> self(this);
    while (self && !token.IsCancelled()) {
        // The text is set before the wait, so the labels are filled on opening and not one step
        // later.
        const std::string text =
            FormatRemaining(_manager ? _manager->GetRemainingTime() : engine::TimeSpan());
        for (engine::UiText* label : {_countdownText.Get(), _countdownText2.Get()})
            if (label) label->SetText(text);
        // Cancelling the token ends the task here, during the wait; self is tested again before
        // the next round.
        if (!co_await engine::Quietly(engine::DelayMs(kCountdownStepMs, token))) co_return;
    }
}

}  // namespace cb
