/*
 * Fills and animates the three repeated widgets of the return event screen: mission rows,
 * milestone cells and attendance cards. Each is handed its data by a setup call, keeps it, and
 * redraws from it. Mission rows and milestone cells ask the ReturnEventManager for progress and
 * claim state on each refresh, and claim through it when tapped. A day card holds no manager: its
 * status is pushed in, and a tap only passes its day to a callback. The functions at the top are
 * shared steps for reward popups and for sliding a bar to a new value.
 */
#include "events/return_event/return_event_widgets.h"

#include <algorithm>
#include <cmath>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "events/return_event/return_event_ui.h"
#include "lobby/routes/acquisition_route_manager.h"
#include "meta/passes/reward_item_component.h"
#include "modes/guild/ui/guild_entry_router.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(ReturnEventQuestItemUI, "_progressText", "_progressSlider", "_shortcutButton",
                   "_rewardItem", "_incompleteColor", "_claimableOverlay", "_claimedOverlay");
REGISTER_COMPONENT(ReturnEventRewardComponent, "_progressSlider", "_topPointText", "_bottomPointText");
REGISTER_COMPONENT(ReturnEventDayCard, "_cardImage", "_dayText", "_normalColor", "_claimedColor");

namespace {

using Condition = EDailyQuestCondition;
using Route = EAcquisitionRouteType;

// A bar this close to its target counts as already there. On a milestone bar, which runs from 0 to
// 1, that is one percent of its length; on a mission bar, which counts in whole steps, a change of
// 1 is well above it.
constexpr float kBarTolerance = 0.01f;
constexpr engine::Color kClaimedColor(0.5f, 0.5f, 0.5f, 1);
constexpr engine::Color kClaimableColor(253 / 255.0f, 249 / 255.0f, 118 / 255.0f, 1);
constexpr const char* kPassId = "ReturnEvent";
// Compared with the start of the enumerator's own name, so renaming a currency can change which
// detail popup it opens.
constexpr const char* kSkinBoxPrefix = "skinbox";

// An unset reference is skipped, so a template may leave out parts it has no use for.
template <class Widget>
void SetShown(const engine::Ref<Widget>& widget, bool shown) {
    if (widget) widget->GetNode()->SetActive(shown);
}
void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Day 3 looks up the text key NewbieTraining_Day_3.
std::string DayName(int32_t day) {
    return LocalizationManager::GetLocalizedText(engine::Compose("NewbieTraining_Day_{0}", day));
}

// The first button inside a reward cell, inactive ones included.
engine::Button* FirstButtonOf(engine::Node* node) {
    std::vector<engine::Button*> buttons;
    if (node) node->GetComponentsInChildren<engine::Button>(buttons, true);
    return buttons.empty() ? nullptr : buttons.front();
}

}  // namespace

// ---------------------------------------------------------------- shared steps

void return_event::ShowRewardDetail(ECurrencyType currency, int32_t amount) {
    if (!UIManager::Find()) return;
    const bool skinBox = engine::EnumName(currency).starts_with(kSkinBoxPrefix);
    ScreenRegistry::ShowByName(skinBox ? "SkinBoxDetailPopupUI" : "ItemDetailPopupUI",
                               UIParams{currency, static_cast<int>(amount)});
}

// An empty reward map opens no popup, so callers can pass on the result of RewardsToShow without
// checking it first.
void return_event::ShowClaimedRewards(const ReturnEventManager::Rewards& rewards,
                                      const ReturnEventManager::Chips& chips) {
    if (rewards.empty()) return;
    auto ui = UIManager::Find();
    auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (popup)
        popup->ShowAlreadyClaimedRewards(rewards, chips, {}, UIText::Get("congratulations"),
                                         RewardClaimPopupUI::DefaultDescription(), nullptr);
}

// What the claim reported wins. If it reported nothing, the reward configured on the row stands
// in: no result with an own reward of 50 of some currency gives a map with that one entry of 50.
// An own type of None gives an empty map.
ReturnEventManager::Rewards return_event::RewardsToShow(
    const std::optional<ReturnEventManager::Rewards>& obtained, ECurrencyType ownType, int32_t ownAmount) {
    if (obtained && !obtained->empty()) return *obtained;
    ReturnEventManager::Rewards own;
    if (ownType != ECurrencyType::None) own[ownType] = ownAmount;
    return own;
}

void return_event::TweenSlider(engine::Slider* slider, float target, float seconds) {
    if (!slider || std::abs(slider->value - target) <= kBarTolerance) return;
    // The earlier tween on this slider has to go first, or two tweens would write different values
    // to the same bar. The new one starts from wherever the bar stands now.
    engine::Tweens::Kill(slider);
    // The lambdas hold a Ref rather than the raw pointer and test it on each call, since the tween
    // goes on running after this function returns.
    engine::Ref<engine::Slider> bar(slider);
    engine::Tweens::To<float>(
        slider, [bar] { return bar ? bar->value : 0.0f; },
        [bar](const float& v) {
            if (bar) bar->SetValue(v, false);
        },
        target, seconds)
        ->SetEase(engine::Ease::OutQuad);
}

// ---------------------------------------------------------------- a mission row

std::optional<EAcquisitionRouteType> ReturnEventQuestItemUI::RouteOf(EDailyQuestCondition condition) {
    // Several conditions share a destination: KillEnemies and WatchAds both lead to Normal,
    // ChipSynthesis and BunkerUpgrade both to Equipment.
    switch (condition) {
        case Condition::ConsumeStamina:
            return Route::Stamina;
        case Condition::SpendGem:
            return Route::Shop;
        case Condition::KillEnemies:
            return Route::Normal;
        case Condition::ChallengeEliteStage:
            return Route::Elite;
        case Condition::ChallengeLuckyStage:
            return Route::Luck;
        case Condition::ChallengeSwarmStage:
            return Route::Swarm;
        case Condition::ChallengeSimul:
            return Route::Simul;
        case Condition::ClearArkStage:
            return Route::Ark;
        case Condition::ChallengeRaceTower:
            return Route::RaceTower;
        case Condition::UnitUpgrade:
            return Route::UnitUpgrade;
        case Condition::ChipSynthesis:
            return Route::Equipment;
        case Condition::EquipmentEnhance:
            return Route::Enhance;
        case Condition::BunkerUpgrade:
            return Route::Equipment;
        case Condition::DrawEpicGacha:
            return Route::Gacha;
        case Condition::QuickPatrol:
            return Route::Patrol;
        case Condition::WatchAds:
            return Route::Normal;
        case Condition::VanguardRank:
            return Route::Vanguard;
        // GuildRaidEnter also lands here; OnShortcutClicked handles it before asking for a route.
        default:
            return std::nullopt;
    }
}

engine::Task<> ReturnEventQuestItemUI::Initialize(const ReturnMissionQuestDataData& row,
                                                  engine::Ref<ReturnEventManager> manager,
                                                  ClaimCallback onClaimed) {
    _row = row;
    _manager = std::move(manager);
    _onClaimed = std::move(onClaimed);
    // For a rank mission requiredValue is a tier, not an amount. It is therefore shown by the
    // tier's name, and the bar has just the two states 0 and 1.
    _isRankMission = row.condition == Condition::VanguardRank;
    if (_descriptionText) {
        const std::string argument =
            _isRankMission
                ? VanguardTierUtil::GetLocalizedDisplayName(static_cast<EVanguardTier>(row.requiredValue))
                : std::to_string(row.requiredValue);
        _descriptionText->SetText(LocalizationManager::GetLocalizedTextFormat(row.missionName, argument));
    }
    if (_rewardItem) _rewardItem->SetupItem(ECurrencyType::ReturnEventCoin, row.passExp);
    if (_progressSlider) {
        _progressSlider->minValue = 0;
        _progressSlider->maxValue = _isRankMission ? 1.0f : static_cast<float>(row.requiredValue);
        _progressSlider->wholeNumbers = true;
    }
    // Forgets what the previous row had drawn, so a row object can be initialized again with other
    // data. The instant refresh that follows ignores the cache and sets the bar without sliding.
    _cachedProgress = -1;
    _cachedCompleted = _cachedClaimed = false;
    RefreshUI(true);
    if (_claimButton) {
        // Disconnecting first keeps a second Initialize from connecting the handler twice, which
        // would run it twice for one tap.
        _claimButton->onClick.DisconnectOwner(this);
        _claimButton->OnClick(this, &ReturnEventQuestItemUI::OnClaimClicked);
    }
    if (_shortcutButton) {
        _shortcutButton->onClick.DisconnectOwner(this);
        _shortcutButton->OnClick(this, &ReturnEventQuestItemUI::OnShortcutClicked);
    }
    // Nothing above waits, so the row is fully set up by the time the caller receives the task.
    return engine::Task<>::Completed();
}

// Redraws the row from the manager's progress entry; with no entry the row stays as it is. A
// refresh that is not instant stops early when count, completion and claim all match what was last
// drawn, so calling it often is cheap.
void ReturnEventQuestItemUI::RefreshUI(bool instant) {
    const ReturnEventQuestProgress* entry = _manager ? _manager->GetQuestProgress(_row.index) : nullptr;
    if (!entry) return;
    if (!instant && entry->current == _cachedProgress && entry->isCompleted == _cachedCompleted &&
        entry->isRewardClaimed == _cachedClaimed)
        return;
    _cachedProgress = entry->current;
    _cachedCompleted = entry->isCompleted;
    _cachedClaimed = entry->isRewardClaimed;
    const int32_t target = _isRankMission ? 1 : _row.requiredValue;
    // With a required value of 5, a count of 7 is drawn as 5/5. A rank mission reads 0/1 until it
    // is completed, then 1/1, whatever its count. The inner max keeps the upper bound from falling
    // below 0, as std::clamp needs its bounds in order.
    const int32_t value =
        std::clamp(_isRankMission ? (entry->isCompleted ? 1 : 0) : entry->current, 0, std::max(0, target));
    if (_progressSlider) {
        if (instant) {
            // A tween still running would overwrite the value set on the next line.
            engine::Tweens::Kill(_progressSlider.Get());
            _progressSlider->SetValue(static_cast<float>(value), false);
        } else {
            return_event::TweenSlider(_progressSlider.Get(), static_cast<float>(value), kBarTweenSeconds);
        }
    }
    if (_progressText) _progressText->SetText(engine::Compose("{0}/{1}", value, target));
    engine::Color description = _incompleteColor;
    // Claimed is tested first because a claimed mission can still be marked completed, and the
    // claimed colour must win.
    if (entry->isRewardClaimed) {
        description = kClaimedColor;
    } else if (entry->isCompleted) {
        description = kClaimableColor;
    }
    SetShown(_claimedOverlay, entry->isRewardClaimed);
    SetShown(_claimableOverlay, entry->isCompleted && !entry->isRewardClaimed);
    // The claim button and the shortcut exclude each other: the first needs a completed mission,
    // the second an incomplete one. A completed and claimed row shows neither.
    SetShown(_claimButton, entry->isCompleted && !entry->isRewardClaimed);
    SetShown(_shortcutButton, !entry->isCompleted);
    if (_descriptionText) _descriptionText->color = description;
}

// The coins fly from the reward's icon.
void ReturnEventQuestItemUI::OnClaimClicked() {
    const ReturnEventQuestProgress* entry = _manager ? _manager->GetQuestProgress(_row.index) : nullptr;
    // The state is read afresh at the tap, since it may have changed after the row was last drawn.
    if (!entry || !entry->isCompleted || entry->isRewardClaimed) return;
    engine::Node* from = _rewardItem ? _rewardItem->GetNode() : GetNode();
    // Taken before the claim, so nothing the claim or the callback does to the layout can shift
    // the point the coins start from.
    const engine::Vec2 start = from->Position();
    if (!_manager->ClaimQuestReward(_row.index)) return;
    if (_onClaimed) _onClaimed(start);
    RefreshUI(false);
}

void ReturnEventQuestItemUI::OnShortcutClicked() {
    if (_row.condition == Condition::GuildRaidEnter) {
        GuildEntryRouter::EnterAsync();
    } else {
        const auto route = RouteOf(_row.condition);
        auto routes = Managers::Find<AcquisitionRouteManager>();
        // Without a destination the method ends here and the event screen stays open; it is hidden
        // only once the player is being sent somewhere.
        if (!route || !routes) return;
        routes->ExecuteAcquisitionRoute(*route).Forget();
    }
    if (auto ui = UIManager::Find()) ui->Hide<ReturnEventUI>();
}

// Makes the row transparent until PlayEntrance fades it in. Any fade still running on the group is
// stopped first, as it would raise the alpha again.
void ReturnEventQuestItemUI::PrepareEntrance() {
    engine::UiGroup* group = UiTweens::GroupOf(GetNode());
    engine::Tweens::Kill(group);
    group->alpha = 0;
}

// Slides the row in from the left while it fades in. With a rest position of x = 20 and an offset
// of 700 it starts at x = -680 and ends at 20. The delay comes first in the sequence, so rows
// given growing delays arrive one after another.
void ReturnEventQuestItemUI::PlayEntrance(engine::Vec2 restPosition, float offset, float delay,
                                          float duration) {
    auto* rect = GetNode()->GetComponent<engine::RectTransform>();
    engine::UiGroup* group = UiTweens::GroupOf(GetNode());
    if (!rect || !group) return;
    rect->SetAnchoredPosition({restPosition.x - offset, restPosition.y});
    engine::Sequence* entrance = engine::Tweens::MakeSequence(this);
    entrance->AppendInterval(delay);
    entrance->Append(
        UiTweens::AnchoredPosition(rect, restPosition, duration)->SetEase(engine::Ease::OutCubic));
    // Join runs the fade alongside the slide; Append would start it only after the row had come to
    // rest.
    entrance->Join(UiTweens::GroupAlpha(group, 1, duration));
    entrance->SetUnscaled(true);
}

void ReturnEventQuestItemUI::OnDestroy() {
    // The bar's tween is registered on the slider, not on this row, so it has to be stopped by
    // that key.
    if (_progressSlider) engine::Tweens::Kill(_progressSlider.Get());
    if (_claimButton) _claimButton->onClick.DisconnectOwner(this);
    if (_shortcutButton) _shortcutButton->onClick.DisconnectOwner(this);
}

// ---------------------------------------------------------------- a milestone cell

void ReturnEventRewardComponent::Setup(const std::vector<ReturnMissionRewardDataData>& rows,
                                       int32_t previousThreshold, engine::Ref<ReturnEventManager> manager,
                                       bool bottom) {
    // No rows leaves the cell untouched. Otherwise only the first row is used, for the threshold,
    // the reward and the claim alike.
    if (rows.empty()) return;
    _row = rows.front();
    _previousThreshold = previousThreshold;
    _manager = std::move(manager);
    SetShown(_topRewardContainer, !bottom);
    SetShown(_bottomRewardContainer, bottom);
    if (engine::UiText* points = bottom ? _bottomPointText.Get() : _topPointText.Get())
        points->SetText(std::to_string(_row.requiredPoints));
    // Needs _row to be set already, and has to come before RefreshStatus, which marks the cells
    // created here.
    CreateRewardCells(bottom ? _bottomRewardContainer.Get() : _topRewardContainer.Get());
    RefreshStatus();
}

// Replaces the old reward cell instead of adding to it, so Setup can run again. The list is
// emptied before the early returns and so never keeps references to destroyed cells.
void ReturnEventRewardComponent::CreateRewardCells(engine::Node* container) {
    for (auto& cell : _cells)
        if (cell) cell->GetNode()->DestroyImmediate();
    _cells.clear();
    if (!container || _rewardCellTemplate.empty()) return;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_rewardCellTemplate, container);
    auto* cell = node ? node->GetComponent<RewardItemComponent>() : nullptr;
    if (!cell) return;
    // Anchors at opposite corners with no extra size stretch the icon over its whole parent.
    if (engine::RectTransform* icon = cell->IconRectTransform()) {
        icon->spec.anchorMin = {0, 0};
        icon->spec.anchorMax = {1, 1};
        icon->spec.sizeDelta = {0, 0};
        icon->SetAnchoredPosition({0, 0});
    }
    cell->SetupRewardItem(kPassId, _row.index, 0, 0, _row.rewardType, _row.rewardAmount);
    if (engine::Button* button = FirstButtonOf(node)) {
        // Clearing drops whatever was connected before, leaving OnCellTapped as the single
        // response to a tap. This has to follow SetupRewardItem, so that its handlers, if it adds
        // any, go too.
        button->onClick.Clear();
        button->OnClick(this, &ReturnEventRewardComponent::OnCellTapped);
    }
    _cells.emplace_back(cell);
}

void ReturnEventRewardComponent::RefreshStatus() {
    if (!_manager) return;
    // Exactly the required points are enough; OnCellTapped draws the line at the same place.
    const bool reached = _manager->TotalPassExp() >= _row.requiredPoints;
    const bool claimed = _manager->IsMilestoneClaimed(_row.index, 0);
    for (auto& cell : _cells)
        if (cell) cell->SetSingleTrackStatus(reached, claimed);
}

// Fills the stretch between the previous threshold and this one. From 100 to 300, a total of 150
// gives 50 / 200 = 0.25, a total of 80 gives 0, and a total of 400 gives 1.5, cut to 1. A gap
// below 1 counts as full, which also avoids dividing by zero.
void ReturnEventRewardComponent::UpdateProgress(int32_t totalPoints) {
    const int32_t gap = _row.requiredPoints - _previousThreshold;
    const float target = gap < 1
                             ? 1.0f
                             : std::clamp(static_cast<float>(std::max(0, totalPoints - _previousThreshold)) /
                                              static_cast<float>(gap),
                                          0.0f, 1.0f);
    return_event::TweenSlider(_progressSlider.Get(), target, kBarTweenSeconds);
    RefreshStatus();
}

void ReturnEventRewardComponent::OnCellTapped() {
    if (!_manager) return;
    // A milestone not yet reached or already claimed only shows what the reward is; a tap claims
    // in the remaining case.
    if (_manager->TotalPassExp() < _row.requiredPoints || _manager->IsMilestoneClaimed(_row.index, 0))
        return return_event::ShowRewardDetail(_row.rewardType, _row.rewardAmount);
    std::optional<ReturnEventManager::Rewards> obtained;
    ReturnEventManager::Chips chips;
    // A refused claim leaves the cell as it was and opens no popup.
    if (!_manager->ClaimMilestoneReward(_row.index, 0, obtained, chips)) return;
    RefreshStatus();
    // The row's own reward stands in for a missing result only when no chips came back.
    ReturnEventManager::Rewards shown =
        !chips.empty() ? obtained.value_or(ReturnEventManager::Rewards())
                       : return_event::RewardsToShow(obtained, _row.rewardType, _row.rewardAmount);
    return_event::ShowClaimedRewards(shown, chips);
}

// ---------------------------------------------------------------- a day card

void ReturnEventDayCard::Setup(int32_t day, ECurrencyType rewardType, int32_t amount,
                               std::function<void(int32_t)> onTapped) {
    _day = day;
    _rewardType = rewardType;
    _amount = amount;
    _onTapped = std::move(onTapped);
    // Until this is set, SetStatus only stores its flags. A status given before Setup is not lost:
    // it is drawn together with the data.
    _hasData = true;
    ScheduleApply();
}

void ReturnEventDayCard::SetStatus(bool available, bool claimed) {
    _available = available;
    _claimed = claimed;
    ScheduleApply();
}

// A card updates one frame after it is asked, once for any number of asks.
void ReturnEventDayCard::ScheduleApply() {
    // A request made while the card is inactive is dropped, but the stored values stay, and
    // OnEnable asks again. A request already waiting covers later ones, because Apply reads the
    // fields as they are when it runs.
    if (!_hasData || _applyScheduled || !GetNode()->ActiveInHierarchy() || !Enabled()) return;
    _applyScheduled = true;
    _scheduledFrame = engine::Time::FrameCount();
}

void ReturnEventDayCard::OnEnable() { ScheduleApply(); }

void ReturnEventDayCard::Update() {
    // A request made in frame 120 is applied in the first Update of frame 121 or later, so Setup
    // and SetStatus called in the same frame end in one Apply that sees both.
    if (!_applyScheduled || engine::Time::FrameCount() <= _scheduledFrame) return;
    _applyScheduled = false;
    if (_hasData) Apply();
}

void ReturnEventDayCard::Apply() {
    if (_rewardItem) {
        _rewardItem->SetupRewardItem(AttendancePassId, _day, 0, 0, _rewardType, _amount);
        _rewardItem->SetSingleTrackStatus(_available, _claimed);
    }
    if (_dayText) _dayText->SetText(DayName(_day));
    if (_cardImage) _cardImage->color = _claimed ? _claimedColor : _normalColor;
    // The card's own button and the one inside the reward item do the same thing, so a tap on
    // either counts. Apply runs many times in a card's life, and clearing first keeps the handler
    // from piling up.
    for (engine::Button* button :
         {_button.Get(), _rewardItem ? FirstButtonOf(_rewardItem->GetNode()) : nullptr}) {
        if (!button) continue;
        button->onClick.Clear();
        button->OnClick(this, &ReturnEventDayCard::OnTapped);
        // Claimed and locked cards stay tappable too; what a tap means is left to the callback
        // given to Setup.
        button->SetInteractable(true);
    }
}

void ReturnEventDayCard::OnTapped() {
    if (_onTapped) _onTapped(_day);
}

}  // namespace cb
