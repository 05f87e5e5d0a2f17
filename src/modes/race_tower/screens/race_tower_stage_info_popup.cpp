/*
 * Builds and runs the popup that shows one tower stage. Opened copies the stage row from its
 * parameters into a presenter and starts LoadAndRenderAsync, which takes the name and rewards at
 * once, waits for the enemy list, then fills the widgets. The previous and next buttons step
 * _currentEliteIndex through _eliteEnemyIDs, and a click on an enemy reuses the one tooltip made
 * in OnCreate. Closed drops the presenter and the reward cells, so the loading code may not count
 * on the presenter after it has waited.
 */
#include "modes/race_tower/screens/race_tower_stage_info_popup.h"

#include <algorithm>

#include "battle/enemies/info/enemy_display_component.h"
#include "battle/enemies/info/enemy_tooltip.h"
#include "battle/flow/battle_types.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(StageInfoPopup);

namespace {
constexpr const char* kTooltipTemplate = "EnemyTooltip";
constexpr const char* kItemCellTemplate = "ItemCell";
}  // namespace

// ---- Presenter

RaceTowerStageInfoPresenter::RaceTowerStageInfoPresenter(RaceTowerStageDataData stage,
                                                         engine::Ref<RaceTowerManager> manager)
    : _stageData(std::make_shared<const RaceTowerStageDataData>(std::move(stage))),
      _manager(std::move(manager)) {}

std::string RaceTowerStageInfoPresenter::GetStageName() const {
    // Without a manager the name is still built, with race 0.
    const auto race = _manager ? static_cast<int32_t>(_manager->SelectedRaceType()) : 0;
    return RaceTowerUtility::GetStageName(*_stageData, race);
}

engine::Task<std::vector<int32_t>> RaceTowerStageInfoPresenter::GetSnakeEnemyIDsAsync() const {
    // The work is handed to a static coroutine that holds the stage by shared pointer. Closed may
    // destroy the presenter while a wave is still loading, and the row stays alive in the
    // coroutine's frame.
    return CollectEnemyIDsAsync(_stageData);
}

engine::Task<std::vector<int32_t>> RaceTowerStageInfoPresenter::CollectEnemyIDsAsync(
    std::shared_ptr<const RaceTowerStageDataData> stage) {
    std::vector<int32_t> ids;
    auto stages = Managers::Find<StageManager>();
    // No stage manager, or a stage without waves, ends in an empty list, which the popup shows as
    // its overlay for no enemies.
    if (!stages || !stage || stage->waveIDs.empty()) co_return ids;
    for (int32_t waveId : stage->waveIDs) {
        const WaveDataSO* wave = co_await stages->GetWaveDataAsync(waveId);
        // A wave without data is passed over, and the later waves still count.
        if (!wave) continue;
        for (int32_t enemy : wave->enemyIDs)
            if (std::find(ids.begin(), ids.end(), enemy) == ids.end()) ids.push_back(enemy);
    }
    // The cut comes after the waves are merged, so repeats take no place: waves {5, 7} and {7, 9,
    // 5, 11} merge to 5, 7, 9, 11 and leave 5, 7, 9.
    if (ids.size() > MaxShowcaseEnemies) ids.resize(MaxShowcaseEnemies);
    co_return ids;
}

std::map<ECurrencyType, int32_t> RaceTowerStageInfoPresenter::GetRewards() const {
    std::map<ECurrencyType, int32_t> rewards;
    const RaceTowerRewardDataData* row = _manager ? _manager->GetRewardData(_stageData->stageID) : nullptr;
    if (!row) return rewards;
    // With 100 and 50 of one currency the map holds a single entry of 150. A pair with no currency
    // or an amount of 0 or less adds nothing, so an unused second pair makes no empty cell.
    for (auto [type, amount] :
         {std::pair{row->rewardType1, row->rewardAmount1}, std::pair{row->rewardType2, row->rewardAmount2}})
        if (amount > 0 && type != ECurrencyType::None) rewards[type] += amount;
    return rewards;
}

// ---- Popup

void StageInfoPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The handlers are connected with this popup as owner, which is what lets OnDestroy remove
    // them by owner.
    if (_backgroundButton) _backgroundButton->OnClick(this, &StageInfoPopup::ClosePopup);
    if (_closeButton) _closeButton->OnClick(this, &StageInfoPopup::ClosePopup);
    if (_previousEnemyButton) _previousEnemyButton->OnClick(this, &StageInfoPopup::ShowPreviousElite);
    if (_nextEnemyButton) _nextEnemyButton->OnClick(this, &StageInfoPopup::ShowNextElite);
    // One tooltip is made under the popup's node and serves every enemy click. If the template or
    // its component is missing, the reference stays empty and OnEnemyClicked returns early.
    if (engine::Node* node = engine::TemplateLibrary::Main().Instantiate(kTooltipTemplate, GetNode())) {
        _currentTooltip = engine::Ref<EnemyTooltip>(node->GetComponent<EnemyTooltip>());
        // Hidden by the tooltip itself: an inactive root would keep it from ever showing.
        if (_currentTooltip) _currentTooltip->HideTooltipImmediate();
    }
}

void StageInfoPopup::OnDestroy() {
    for (engine::Button* button :
         {_backgroundButton.Get(), _closeButton.Get(), _previousEnemyButton.Get(), _nextEnemyButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
    CleanUp();
}

void StageInfoPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Dropped before the checks below, so that an open with bad parameters can't leave the
    // presenter of an earlier stage in place.
    _presenter.reset();
    auto manager = Managers::Find<RaceTowerManager>();
    // The parameter is itself a pointer, so there are two levels to check: whether it was passed,
    // and whether it points to a row. The presenter copies the row, so the caller's pointer is not
    // kept.
    const RaceTowerStageDataData* const* row = params.Get<const RaceTowerStageDataData*>(0);
    if (!manager || !row || !*row) return;
    _presenter = std::make_unique<RaceTowerStageInfoPresenter>(**row, manager);
    if (_popupContainer) UiTweens::GrowIn(_popupContainer.Get(), 0, kShowSeconds);
    LoadAndRenderAsync().Forget();
}

void StageInfoPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    _presenter.reset();
    CleanUp();
}

engine::Task<> StageInfoPopup::LoadAndRenderAsync() {
    if (!_presenter) co_return;
    engine::Ref<StageInfoPopup> self(this);
    // Name and rewards are taken before the wait, because Closed can reset _presenter while the
    // enemies load. Reading them through _presenter afterwards could dereference null.
    const std::string name = _presenter->GetStageName();
    const std::map<ECurrencyType, int32_t> rewards = _presenter->GetRewards();
    std::vector<int32_t> ids = co_await _presenter->GetSnakeEnemyIDsAsync();
    // The popup may have been destroyed during the wait; its members must not be touched then.
    if (!self) co_return;
    if (_stageNameText) _stageNameText->SetText(name);
    _eliteEnemyIDs = std::move(ids);
    // Set back together with the new list, since an index left from a longer list could lie past
    // its end.
    _currentEliteIndex = 0;
    DisplayEliteEnemies();
    DisplayRewards(rewards);
}

void StageInfoPopup::DisplayEliteEnemies() {
    const size_t count = _eliteEnemyIDs.size();
    // The three layouts exclude each other: 0 enemies show the overlay, 1 the single layout, 2 or
    // 3 the one with browsing.
    if (_noEliteOverlay) _noEliteOverlay->SetActive(count == 0);
    if (_singleEnemyLayout) _singleEnemyLayout->SetActive(count == 1);
    if (_multiEnemyLayout) _multiEnemyLayout->SetActive(count >= 2);
    auto onClick = [self = engine::Ref<StageInfoPopup>(this)](int32_t id, engine::Vec2 at) {
        if (self) self->OnEnemyClicked(id, at);
    };
    if (count == 1 && _singleEnemyDisplay)
        _singleEnemyDisplay->SetupAsync(EStageType::Normal, _eliteEnemyIDs[0], onClick).Forget();
    if (count >= 2 && _multiEnemyDisplay) {
        // The display is told the number of enemies before ShowCurrentElite marks one of them.
        _multiEnemyDisplay->Initialize(static_cast<int>(count));
        ShowCurrentElite();
    }
}

void StageInfoPopup::ShowCurrentElite() {
    // Needs _currentEliteIndex to be within the list; LoadAndRenderAsync sets it to 0 and Browse
    // wraps it.
    if (!_multiEnemyDisplay || _eliteEnemyIDs.empty()) return;
    auto onClick = [self = engine::Ref<StageInfoPopup>(this)](int32_t id, engine::Vec2 at) {
        if (self) self->OnEnemyClicked(id, at);
    };
    _multiEnemyDisplay
        ->SetupAsync(EStageType::Normal, _eliteEnemyIDs[static_cast<size_t>(_currentEliteIndex)], onClick)
        .Forget();
    _multiEnemyDisplay->SetToggleState(_currentEliteIndex);
    if (_previousEnemyButton) _previousEnemyButton->GetNode()->SetActive(true);
    if (_nextEnemyButton) _nextEnemyButton->GetNode()->SetActive(true);
}

void StageInfoPopup::ShowPreviousElite() { Browse(-1); }
void StageInfoPopup::ShowNextElite() { Browse(1); }

void StageInfoPopup::Browse(int step) {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    const int count = static_cast<int>(_eliteEnemyIDs.size());
    if (count < 2) return;
    // Adding count keeps the left side of % from going negative, which in C++ would give a
    // negative index. With 3 enemies, back from 0 is (0 - 1 + 3) % 3 = 2, and on from 2 is (2 + 1
    // + 3) % 3 = 0.
    _currentEliteIndex = (_currentEliteIndex + step + count) % count;
    ShowCurrentElite();
}

void StageInfoPopup::DisplayRewards(const std::map<ECurrencyType, int32_t>& rewards) {
    // The cells of the previous fill go first, or a second fill would add to them.
    for (engine::Ref<engine::Node>& cell : _rewardItems)
        if (cell) cell->Destroy();
    _rewardItems.clear();
    if (!_rewardScrollContent) return;
    for (const auto& [type, amount] : rewards) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(kItemCellTemplate, _rewardScrollContent.Get());
        if (!node) return;
        if (auto* cell = node->GetComponent<ItemDisplayComponent>()) {
            cell->SetupItem(type, amount);
            cell->SetShowDetailPopup(true);
            cell->SetInteractable(true);
        }
        // Kept even when the node has no item component, so that CleanUp destroys it as well.
        _rewardItems.emplace_back(node);
    }
}

void StageInfoPopup::OnEnemyClicked(int32_t enemyId, engine::Vec2 worldPosition) {
    if (!_currentTooltip) return;
    // A tooltip still open for another enemy is closed at once before it is shown at the new
    // place.
    if (_currentTooltip->IsVisible()) _currentTooltip->HideTooltipImmediate();
    _currentTooltip->ShowTooltip(enemyId, worldPosition + _tooltipOffset, {});
}

void StageInfoPopup::ClosePopup() {
    if (_currentTooltip && _currentTooltip->IsVisible()) _currentTooltip->HideTooltipImmediate();
    if (auto screens = UIManager::Find()) screens->Hide(this);
}

// Runs from both Closed and OnDestroy. The list is cleared after its cells are destroyed, so a
// second run finds none left.
void StageInfoPopup::CleanUp() {
    for (engine::Ref<engine::Node>& cell : _rewardItems)
        if (cell) cell->Destroy();
    _rewardItems.clear();
    if (_currentTooltip) _currentTooltip->HideTooltip();
}

}  // namespace cb
