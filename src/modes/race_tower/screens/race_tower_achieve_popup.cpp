/*
 * Shows the goals of one race at a time and hands claims to the achieve service. Opened picks the
 * race, and BuildList turns the service's goals into sorted rows, giving each its state and a
 * callback through Setup. A click on a row travels through that callback to OnItemClaim and
 * ClaimOneAsync, while the button for all goals starts ClaimAllAsync. Once the service has granted
 * something, AfterClaim updates the badges, shows the reward and builds the list anew. Rows hold a
 * snapshot, so a changed goal shows only after BuildList has run again.
 */
#include "modes/race_tower/screens/race_tower_achieve_popup.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "modes/race_tower/screens/race_tower_screen_kit.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(RaceTowerAchievePopup, "_claimAllButton");
REGISTER_COMPONENT(RaceTowerAchieveItemUI);

namespace kit = race_tower_screens;

namespace {

constexpr const char* kTabBadgePrefix = "Lobby.Dungeon.RaceTower.Achieve.";
// The values are sort keys: the lowest comes first in the list.
constexpr int32_t kClaimable = 0, kNotReached = 1, kClaimed = 2;

}  // namespace

// ---- one goal

void RaceTowerAchieveItemUI::Awake() {
    if (_claimButton) _claimButton->OnClick(this, &RaceTowerAchieveItemUI::OnClickClaim);
}

// Handlers are registered with this item as owner, and the same owner removes them.
void RaceTowerAchieveItemUI::OnDestroy() { kit::Unhook({_claimButton.Get()}, this); }

// Fills the row from the values passed in and asks no service, so the caller must hand over a
// matching stage and claimed state. Widgets that are not set are skipped.
void RaceTowerAchieveItemUI::Setup(const RaceTowerAchieveDataSO& row, int32_t currentStageId, bool claimed,
                                   ClaimAction onClaim) {
    // The row is copied because the click comes later, when the caller's row need not exist any
    // more.
    _data = row;
    _onClaim = std::move(onClaim);
    // requireStage is a stage id; players see the floor number derived from it.
    const int32_t goal = RaceTowerUtility::GetStageNumber(row.requireStage);
    // The goals' texts name their floor.
    if (_conditionText) _conditionText->SetText(UIText::Format(row.achievementName, {std::to_string(goal)}));
    if (_rewardItem) _rewardItem->SetupItem(row.currencyType, row.rewardAmount);

    // Progress stops at the goal: floor 37 against a goal of 30 fills the bar at 30 instead of
    // running past it.
    const int32_t progress = std::min(RaceTowerUtility::GetStageNumber(currentStageId), goal);
    if (_progressSlider) {
        _progressSlider->minValue = 0;
        // The upper end is at least 1, so a goal of 0 does not leave the slider with an empty
        // range.
        _progressSlider->maxValue = static_cast<float>(std::max(goal, 1));
        _progressSlider->SetValue(static_cast<float>(std::max(progress, 0)), false);
    }
    // Reached is decided on the raw stage ids, not on the floor numbers used for the bar and the
    // text.
    const bool reached = currentStageId >= row.requireStage;
    kit::Show(_checkMark, reached);
    if (_progressText) {
        // The count gives way to the check mark once the goal is reached. Until then floor 12 of a
        // goal of 30 reads 12/30.
        _progressText->GetNode()->SetActive(!reached);
        if (!reached)
            _progressText->SetText(
                UIText::FormatText("{0}/{1}", {std::to_string(std::max(progress, 0)), std::to_string(goal)}));
    }
    // The button needs a goal that is reached and still unclaimed; after the claim the overlay
    // takes its place.
    if (_claimButton) _claimButton->GetNode()->SetActive(!claimed && reached);
    kit::Show(_claimedOverlay, claimed);
}

void RaceTowerAchieveItemUI::OnClickClaim() {
    AudioUtils::PlayButtonClick();
    if (_onClaim) _onClaim(_data);
}

// ---- the popup

void RaceTowerAchievePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The manager is looked up once and may be null, so the methods that use it test it first.
    _manager = Managers::Find<RaceTowerManager>();
    if (_closeButton) _closeButton->OnClick(this, &RaceTowerAchievePopup::OnClickClose);
    if (_claimAllButton) _claimAllButton->OnClick(this, &RaceTowerAchievePopup::OnClickClaimAll);
    const auto& races = RaceTowerUtility::AllRaceTypes;
    // Tabs and races are paired by index up to the shorter list. The race is captured by value, so
    // each handler keeps its own.
    for (size_t i = 0; i < _raceTabButtons.size() && i < races.size(); ++i)
        if (_raceTabButtons[i])
            _raceTabButtons[i]->onClick.Connect(this, [this, race = races[i]] { OnRaceTabClicked(race); });
}

void RaceTowerAchievePopup::OnDestroy() {
    kit::Unhook({_closeButton.Get(), _claimAllButton.Get()}, this);
    kit::Unhook(_raceTabButtons, this);
    ClearItems();
}

void RaceTowerAchievePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_titleText) _titleText->SetText(UIText::Get(KEY_ACHIEVE_TITLE));
    const EUnitRaceType selected = _manager ? _manager->SelectedRaceType() : EUnitRaceType::None;
    // The popup opens on the race selected in the manager; with no manager or no selection it
    // falls back to Human.
    _currentRaceType = selected == EUnitRaceType::None ? EUnitRaceType::Human : selected;
    kit::BindRaceTabBadges(_raceTabButtons, kTabBadgePrefix);
    // The badges are bound to the tabs first and their state is refreshed afterwards.
    if (_manager) _manager->RefreshAchieveTabRedDots();
    RefreshTabs();
    BuildList();
}

void RaceTowerAchievePopup::Closed(const UIParams& params) {
    ClearItems();
    UIBase::Closed(params);
}

void RaceTowerAchievePopup::OnRaceTabClicked(EUnitRaceType race) {
    AudioUtils::PlayButtonClick();
    _currentRaceType = race;
    RefreshTabs();
    BuildList();
}

void RaceTowerAchievePopup::RefreshTabs() {
    kit::PaintRaceTabs(_raceTabImages, _currentRaceType, _selectedSprite, _unselectedSprite);
}

// A claimable goal is recognised first; of the rest, IsClaimed separates the finished from those
// still out of reach.
int32_t RaceTowerAchievePopup::GetSortPriority(const RaceTowerAchieveDataSO& row,
                                               const RaceTowerAchieveService& service) {
    if (service.CanClaim(row)) return kClaimable;
    return service.IsClaimed(row) ? kClaimed : kNotReached;
}

void RaceTowerAchievePopup::ClearItems() { kit::DestroyRows(_itemInstances); }

// The old rows are destroyed before the early return, so without a manager or a content root the
// list ends up empty.
void RaceTowerAchievePopup::BuildList() {
    ClearItems();
    if (!_manager || !_contentRoot) return;
    const RaceTowerAchieveService& service = _manager->AchieveService();
    // Sorting moves pointers rather than whole rows; Setup later copies what an item has to keep.
    std::vector<const RaceTowerAchieveDataSO*> rows;
    for (const RaceTowerAchieveDataSO& row : service.GetAllAchieves())
        if (row.raceType == EUnitRaceType::None || row.raceType == _currentRaceType) rows.push_back(&row);
    // Within a group the lower stage comes first. With goals 10 and 20 claimable, 30 not reached
    // and 5 claimed, the order is 10, 20, 30, 5. Equal goals keep their table order.
    engine::StableSort(rows, [&service](const auto* a, const auto* b) {
        const int32_t pa = GetSortPriority(*a, service), pb = GetSortPriority(*b, service);
        return pa != pb ? pa < pb : a->requireStage < b->requireStage;
    });
    for (const RaceTowerAchieveDataSO* row : rows) {
        auto* item = kit::AddRow<RaceTowerAchieveItemUI>(kItemTemplate, _contentRoot.Get(),
                                                         "Goal" + std::to_string(row->id));
        if (!item) continue;
        // The stage is asked for per row, not per tab, because one tab mixes goals of its race
        // with goals marked None.
        item->Setup(*row, service.CurrentStageFor(*row), service.IsClaimed(*row),
                    [this](const RaceTowerAchieveDataSO& claimed) { OnItemClaim(claimed); });
        _itemInstances.emplace_back(item);
    }
    if (_scrollRect) _scrollRect->SetNormalizedPosition(1, 1);
}

void RaceTowerAchievePopup::OnItemClaim(const RaceTowerAchieveDataSO& row) { ClaimOneAsync(row).Forget(); }

void RaceTowerAchievePopup::OnClickClaimAll() { ClaimAllAsync().Forget(); }

// The row is taken by value: the callback passes a reference into the item, and the item may be
// destroyed while this coroutine waits.
engine::Task<> RaceTowerAchievePopup::ClaimOneAsync(RaceTowerAchieveDataSO row) {
    engine::Ref<RaceTowerManager> manager = _manager;
    if (!manager) co_return;
    engine::Ref<RaceTowerAchievePopup> self(this);
    std::optional<RaceTowerRewardMap> granted = co_await manager->AchieveService().ClaimAsync(row);
    // The popup may have gone during the wait, so self is tested before any member is touched. No
    // grant leaves the list as it is.
    if (!self || !granted) co_return;
    AfterClaim(*granted);
}

engine::Task<> RaceTowerAchievePopup::ClaimAllAsync() {
    engine::Ref<RaceTowerManager> manager = _manager;
    if (!manager) co_return;
    engine::Ref<RaceTowerAchievePopup> self(this);
    RaceTowerRewardMap granted = co_await manager->AchieveService().ClaimAllAsync();
    // With nothing to claim the button stays silent, since the click sound is played only after a
    // grant.
    if (!self || granted.empty()) co_return;
    AudioUtils::PlayButtonClick();
    AfterClaim(granted);
}

// Both claim paths end here. The list is rebuilt last, which moves the goals just claimed to the
// bottom and takes away their buttons.
void RaceTowerAchievePopup::AfterClaim(const RaceTowerRewardMap& granted) {
    if (_manager) {
        _manager->RefreshAchieveTabRedDots();
        _manager->RefreshRedDots();
    }
    kit::ShowGranted(granted, UIText::Get(KEY_ACHIEVE_REWARD_TITLE));
    BuildList();
}

void RaceTowerAchievePopup::OnClickClose() {
    AudioUtils::PlayButtonClick();
    kit::Close(this);
}

}  // namespace cb
