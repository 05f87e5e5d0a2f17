/*
 * Draws one threshold of a reward track: a progress bar, a locked or unlocked marker, and up to
 * one free and one premium reward cell. Setup picks the rows and builds the cells; after that
 * UpdateProgress moves the bar and redraws the marker and cells from the manager's current state.
 * The component stores milestone indices rather than row pointers, and looks the rows up again
 * through the manager on each use. A tap on a cell either claims the reward and opens a popup, or
 * shows what the reward is.
 */
#include "meta/quests/training/screens/newbie_training_reward_component.h"

#include <algorithm>
#include <cmath>

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/reward_item_component.h"
#include "meta/quests/training/newbie_training_manager.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_type.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_COMPONENT(NewbieTrainingRewardComponent, "_expImg", "_levelBoxLockedFinal");

namespace {
// Differences in slider value up to this size start no new tween, so repeated refreshes with an
// unchanged total leave the bar alone.
constexpr float kBarTolerance = 0.01f;

// A milestone that cannot be claimed now shows what it gives.
void ShowRewardDetail(ECurrencyType rewardType, int32_t rewardAmount) {
    UIParams params;
    params.Add(UIParam(rewardType));
    params.Add(UIParam(rewardAmount));
    ScreenRegistry::ShowByName(IsSkinBoxType(rewardType) ? "SkinBoxDetailPopupUI" : "ItemDetailPopupUI",
                               params);
}

// What the claim popup lists: what the claim reports it gave, or, where it gave no chips and
// reports nothing, the milestone's own reward.
RewardClaimPopupUI::Rewards ShownRewards(const std::optional<NewbieTrainingManager::CurrencyMap>& obtained,
                                         bool gaveChips, ECurrencyType rewardType, int32_t rewardAmount) {
    // With chips, only the reported currencies are listed, and the result may be empty, because
    // the popup gets the chips separately. The milestone's own reward stands in only when there
    // are neither chips nor reported currencies: a row worth 500 with an empty report shows 500 of
    // its type.
    RewardClaimPopupUI::Rewards shown;
    if (gaveChips) {
        if (obtained)
            for (const auto& [type, amount] : *obtained) shown[type] = amount;
    } else if (obtained && !obtained->empty()) {
        for (const auto& [type, amount] : *obtained) shown[type] = amount;
    } else {
        shown[rewardType] = rewardAmount;
    }
    return shown;
}
}  // namespace

const NewbieTrainingRewardDataSO* NewbieTrainingRewardComponent::Milestone(int32_t index) const {
    // Index 0 means that this threshold has no such row, so it is never looked up. Before Setup
    // there is no manager either, and both cases give null.
    return _manager && index != 0 ? _manager->FindMilestone(index) : nullptr;
}

// The free row speaks for the threshold when there is one, and the premium row only when there is
// not. The points, the marker and the bar all read from this one row, so the rows given to Setup
// are expected to share their requiredPoints.
const NewbieTrainingRewardDataSO* NewbieTrainingRewardComponent::DisplayRow() const {
    const NewbieTrainingRewardDataSO* normal = NormalRow();
    return normal ? normal : PremiumRow();
}

int32_t NewbieTrainingRewardComponent::TargetPoints() const {
    const NewbieTrainingRewardDataSO* row = DisplayRow();
    return row ? row->requiredPoints : 0;
}

void NewbieTrainingRewardComponent::Setup(std::vector<int32_t> milestoneIndices, int32_t prevTargetPoints,
                                          engine::Ref<NewbieTrainingManager> manager, bool isFinal,
                                          bool isFirst) {
    // The manager has to be stored first, because Milestone resolves the indices below through it.
    _manager = std::move(manager);
    _prevTargetPoints = prevTargetPoints;
    _isFinal = isFinal;
    // Both indices are reset so that a second Setup cannot keep a row from the first. In the loop
    // the first row of each type wins, and later rows of the same type are ignored.
    _normalIndex = _premiumIndex = 0;
    for (int32_t index : milestoneIndices) {
        const NewbieTrainingRewardDataSO* row = Milestone(index);
        if (!row) continue;
        if (row->newbieRewardType == ENewbieRewardType::Normal && _normalIndex == 0) _normalIndex = index;
        if (row->newbieRewardType == ENewbieRewardType::Premium && _premiumIndex == 0) _premiumIndex = index;
    }
    if (_expImg) _expImg->SetActive(isFirst);
    if (targetPointText) targetPointText->SetText(std::to_string(TargetPoints()));
    CreateCells(NewbieTrainingManager::kFreeTrack);
    CreateCells(NewbieTrainingManager::kPremiumTrack);
    // This has to follow CreateCells, since it also passes the claim status to the cells just
    // made.
    RefreshStatus();
}

void NewbieTrainingRewardComponent::CreateCells(int32_t track) {
    auto& cells = track == NewbieTrainingManager::kFreeTrack ? _freeRewardItems : _premiumRewardItems;
    // The old cells go before any early return, so a repeated Setup does not stack cells, and a
    // track without a row ends up with none.
    DestroyAll(cells);
    const NewbieTrainingRewardDataSO* row =
        track == NewbieTrainingManager::kFreeTrack ? NormalRow() : PremiumRow();
    const engine::Ref<engine::Node>& container =
        track == NewbieTrainingManager::kFreeTrack ? _firstRewardContainer : _secondRewardContainer;
    if (!row || rewardCellPrefab.empty() || !container) return;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(rewardCellPrefab, container.Get());
    auto* cell = node ? node->GetComponent<RewardItemComponent>() : nullptr;
    if (!cell) return;
    // Anchors at opposite corners with a zero size delta stretch the icon over its whole parent,
    // whatever size the template gave it.
    if (engine::RectTransform* icon = cell->IconRectTransform()) {
        icon->SetAnchors({0, 0}, {1, 1});
        icon->SetSizeDelta({0, 0});
        icon->SetAnchoredPosition({0, 0});
    }
    cell->SetupRewardItem(std::string(NewbieTrainingManager::kPassTypeId), row->index, track, 0,
                          row->rewardType, row->rewardAmount);
    if (auto* button = node->GetComponentInChildren<engine::Button>(true)) {
        // Earlier handlers are dropped so that a tap runs only the one connected here, which
        // carries the track to OnCellTapped.
        button->onClick.Clear();
        if (track == NewbieTrainingManager::kFreeTrack)
            button->OnClick(this, &NewbieTrainingRewardComponent::OnFreeCellTapped);
        else
            button->OnClick(this, &NewbieTrainingRewardComponent::OnPremiumCellTapped);
    }
    cells.emplace_back(cell);
}

void NewbieTrainingRewardComponent::RefreshStatus() {
    const NewbieTrainingRewardDataSO* display = DisplayRow();
    if (!display || !_manager) return;
    const bool reached = _manager->TotalPassExp() >= display->requiredPoints;
    if (_levelBoxUnlocked) _levelBoxUnlocked->SetActive(reached);
    // On the final threshold the plain locked box gives way to the final one, but only if that one
    // is set; without it the plain box is still shown, so a locked threshold keeps a marker.
    if (_levelBoxLocked) _levelBoxLocked->SetActive(!reached && (!_isFinal || !_levelBoxLockedFinal));
    if (_levelBoxLockedFinal) _levelBoxLockedFinal->SetActive(!reached && _isFinal);
    BattlePassProgressSaveData view = _manager->GetBattlePassProgressData();
    // The cells compare against a level, while this widget decides by points, so the local copy is
    // bent to agree with the points. For a row with index 3, a level of 5 becomes 2 while the
    // points are short, and a level of 1 becomes 3 once they are reached. The manager's own data
    // is not written back.
    if (!reached && view.currentLevel >= display->index) view.currentLevel = display->index - 1;
    if (reached && view.currentLevel < display->index) view.currentLevel = display->index;
    for (const auto& cell : _freeRewardItems)
        if (cell) cell->UpdateRewardStatus(view);
    for (const auto& cell : _premiumRewardItems)
        if (cell) cell->UpdateRewardStatus(view);
}

void NewbieTrainingRewardComponent::UpdateProgress(int32_t totalPoints) {
    const NewbieTrainingRewardDataSO* display = DisplayRow();
    if (!progressSlider || !display) return;
    // The bar covers only the stretch from the threshold below to this one. With 100 below, 300
    // here and a total of 150, the fill is 50 / 200 = 0.25; a total of 80 gives 0 and one of 400
    // gives 1. A span below 1 counts as full, which also avoids dividing by zero.
    const int32_t span = display->requiredPoints - _prevTargetPoints;
    const float fill = span < 1
                           ? 1.0f
                           : std::clamp(static_cast<float>(std::max(totalPoints - _prevTargetPoints, 0)) /
                                            static_cast<float>(span),
                                        0.0f, 1.0f);
    if (std::abs(progressSlider->value - fill) > kBarTolerance) {
        // A tween still running on this slider is stopped first, otherwise two would write its
        // value at once. The new one starts from wherever the bar stands.
        engine::Tweens::Kill(progressSlider.Get());
        // The lambdas hold their own reference and test it at each step, so they do not reach
        // through this component while the tween runs.
        engine::Ref<engine::Slider> bar = progressSlider;
        engine::Tweens::To<float>(
            progressSlider.Get(), [bar] { return bar ? bar->value : 0.0f; },
            [bar](const float& v) {
                if (bar) bar->SetValue(v, false);
            },
            fill, kBarTweenSeconds)
            ->SetEase(engine::Ease::OutQuad);
    }
    // The status is redrawn even when the bar does not move, since a claim can change the cells
    // without changing the points.
    RefreshStatus();
}

void NewbieTrainingRewardComponent::SetSliderWidth(float width) {
    auto* rect = progressSlider ? progressSlider->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
    if (rect) rect->spec.sizeDelta.x = width;
}

void NewbieTrainingRewardComponent::SetSliderAnchoredPositionX(float y) {
    auto* rect = progressSlider ? progressSlider->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
    if (rect) rect->spec.anchoredPosition.y = y;
}

void NewbieTrainingRewardComponent::OnCellTapped(int32_t track) {
    const NewbieTrainingRewardDataSO* row =
        track == NewbieTrainingManager::kFreeTrack ? NormalRow() : PremiumRow();
    if (!row || !_manager) return;
    // The reward is copied out before the claim, so nothing after ClaimMilestoneReward has to read
    // through the row pointer.
    const ECurrencyType rewardType = row->rewardType;
    const int32_t rewardAmount = row->rewardAmount;
    const int32_t index = row->index;
    if (!_manager->CanClaimMilestone(*row, track)) return ShowRewardDetail(rewardType, rewardAmount);
    std::optional<NewbieTrainingManager::CurrencyMap> obtained;
    std::vector<std::shared_ptr<Chip>> chips;
    // A failed claim ends here with no popup and no redraw. On success the cells are updated
    // before the popup opens, so the claimed state is in place even if no UIManager is found.
    if (!_manager->ClaimMilestoneReward(index, track, obtained, chips)) return;
    RefreshStatus();
    const RewardClaimPopupUI::Rewards shown =
        ShownRewards(obtained, !chips.empty(), rewardType, rewardAmount);
    auto ui = UIManager::Find();
    if (!ui) return;
    if (RewardClaimPopupUI* popup = ui->Show<RewardClaimPopupUI>())
        popup->ShowAlreadyClaimedRewards(shown, chips, {},
                                         LocalizationManager::GetLocalizedText("congratulations"),
                                         RewardClaimPopupUI::DefaultDescription(), nullptr);
}

}  // namespace cb
