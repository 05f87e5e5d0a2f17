/*
 * Runs the stage popup from opening to close. Opened takes a stage id, which is loaded first, or a
 * finished row; both paths end in ShowStageInfo, which fills the texts and starts separate
 * coroutines for the enemies, the rewards and, if that tab was asked for, the clear list. Those
 * coroutines are tied together by `_loadVersion`: each works under the value current at its start
 * and gives up after a wait if it has changed. A new stage must therefore raise the version before
 * it starts its loads, and ClearAll raises it again when the showing ends.
 */
#include "battle/screens/stage_info_popup_ui.h"

#include "battle/enemies/info/enemy_display_component.h"
#include "battle/enemies/info/enemy_tooltip.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/screens/clear_list_item_component.h"
#include "battle/screens/screen_text.h"
#include "battle/screens/stage_effect_lines.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(StageInfoPopupUI, "_popupContainer", "_backgroundCanvasGroup", "_backgroundButton",
                "_closeButton", "_stageInfoTabButton", "_clearListTabButton", "_stageInfoTabIndicator",
                "_clearListTabIndicator", "_stageInfoPanel", "_clearListPanel", "_tabIndicatorImage",
                "_stageNameText", "_stageDescriptionText", "_rewardScrollContent", "_stageResistContainer",
                "_noEliteBossOverlay", "_singleEnemyLayout", "_singleEnemyDisplay", "_multiEnemyLayout",
                "_multiEnemyDisplay", "_previousEnemyButton", "_nextEnemyButton", "_normalEnemiesContainer",
                "_clearListScrollContent", "_clearListStatusText");

namespace {

constexpr float kDimAlpha = 0.8f;
constexpr float kTabMarkerSeconds = 0.2f;

// The text of a table entry, or the key itself when the entry gives nothing.
std::string EntryOrKey(const std::string& key) { return ScreenText::TableTextOrKey(key); }

// Null when there is no button or no label beneath it; UpdateTabDisplay then skips the colouring.
engine::UiText* FirstLabel(engine::Button* button) {
    return button ? button->GetNode()->GetComponentInChildren<engine::UiText>(true) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- rules

StageInfoPopupUI::RewardMap StageInfoPopupUI::CalculateMaxRewards(const StageDataSO& stage,
                                                                  const RewardMap& extra) {
    RewardMap rewards;
    auto extraOf = [&extra](ECurrencyType type) { return extra.GetOr(type, 0); };
    const std::pair<ECurrencyType, int32_t> basics[] = {
        {ECurrencyType::EXP, stage.minExpGain + extraOf(ECurrencyType::EXP)},
        {ECurrencyType::Gold, stage.minGoldGain + extraOf(ECurrencyType::Gold)},
        {ECurrencyType::RandomKit, stage.minKitGain + extraOf(ECurrencyType::RandomKit)},
        {ECurrencyType::BunkerUncommon, stage.minBunkerUncommonGain + extraOf(ECurrencyType::BunkerUncommon)},
    };
    // A basic reward whose sum is zero or less gets no entry. A minGoldGain of 100 with 50 extra
    // Gold gives 150.
    for (const auto& [type, amount] : basics)
        if (amount > 0) rewards.InsertOrAssign(type, amount);
    for (const auto& [type, amount] : extra) {
        if (amount < 1) continue;
        // These four already include their extra from the table above. Adding it again would turn
        // the 150 Gold of 100 plus 50 into 200.
        if (type == ECurrencyType::EXP || type == ECurrencyType::Gold || type == ECurrencyType::RandomKit ||
            type == ECurrencyType::BunkerUncommon)
            continue;
        rewards[type] += amount;
    }
    // The drop amount only decides whether the reward is listed; it always counts as one. If the
    // extras already brought 4 of the same type, the entry becomes 5.
    if (stage.equipDropAmount > 0) rewards[stage.clearEquipReward] += 1;
    if (stage.chipDorpAmount > 0) rewards[stage.clearChipReward] += 1;
    return rewards;
}

// ---------------------------------------------------------------- opening

void StageInfoPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_backgroundButton) _backgroundButton->OnClick(this, &StageInfoPopupUI::ClosePopup);
    if (_closeButton) _closeButton->OnClick(this, &StageInfoPopupUI::ClosePopup);
    if (_stageInfoTabButton)
        _stageInfoTabButton->OnClick(this, [this] { SwitchTab(PopupTabType::StageInfo); });
    if (_clearListTabButton)
        _clearListTabButton->OnClick(this, [this] { SwitchTab(PopupTabType::ClearList); });
    if (_previousEnemyButton) _previousEnemyButton->OnClick(this, &StageInfoPopupUI::ShowPreviousSnake);
    if (_nextEnemyButton) _nextEnemyButton->OnClick(this, &StageInfoPopupUI::ShowNextSnake);
    // Scale and alpha start at zero, so the popup stays unseen until PlayShowAnimation brings in
    // the container and the background.
    if (_popupContainer) _popupContainer->SetLocalScale(0);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    CreateTooltip();
}

void StageInfoPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    ++_loadVersion;
    // A request left from an earlier showing is dropped, so SwitchToClearList has to be called
    // after Opened to count for this one.
    _requestedTab.reset();
    // The first parameter decides the path, and a row is accepted through a const or a mutable
    // pointer. With none of these, or with a null row, no stage is filled in but the entrance
    // still plays.
    if (const auto* id = params.Get<int32_t>(0)) {
        LoadStageByIdAsync(*id).Forget();
    } else if (const auto* row = params.Get<const StageDataSO*>(0); row && *row) {
        ShowStageInfo(*row);
    } else if (const auto* mutableRow = params.Get<StageDataSO*>(0); mutableRow && *mutableRow) {
        ShowStageInfo(*mutableRow);
    }
    PlayShowAnimation();
}

engine::Task<> StageInfoPopupUI::LoadStageByIdAsync(int32_t stageId) {
    // Set before the wait, so CurrentStageID already answers with the requested stage while its
    // row is loading.
    _currentStageID = stageId;
    auto stages = Managers::Find<StageManager>();
    if (!stages) co_return;
    const uint32_t version = _loadVersion;
    try {
        const StageDataSO* stage = co_await stages->LoadStageDataAsync(stageId);
        // A close or a newer showing during the wait has moved the version; showing this row now
        // would replace the newer content.
        if (IsDestroyPending() || version != _loadVersion) co_return;
        if (stage) ShowStageInfo(stage);
    } catch (const engine::MissingObject&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the stage popup could not load stage {}: {}", stageId, error.what());
    }
}

void StageInfoPopupUI::PlayShowAnimation() {
    // A sequence still running from an earlier opening would otherwise drive the same nodes as the
    // new one.
    if (_showSequence) _showSequence->Kill();
    _showSequence = UiTweens::PopupEntrance(this, _backgroundCanvasGroup.Get(), _popupContainer.Get(),
                                            _animationDuration, kDimAlpha);
}

void StageInfoPopupUI::ShowStageInfo(const StageDataSO* stage) {
    if (!stage) return;
    // Raised here as well as in Opened because this method is public and can replace the stage of
    // an open popup. The loads below read the new value, and those of the previous stage become
    // stale.
    ++_loadVersion;
    _currentStageData = stage;
    _currentStageID = stage->stageID;
    // An index kept from a stage with three snakes could lie beyond the end of this stage's list.
    _currentEliteBossIndex = 0;
    // An opener that asked for the clear list while the stage was loading keeps it.
    _currentTab = _requestedTab.value_or(PopupTabType::StageInfo);
    // The request is used once; the next stage starts on the stage tab again.
    _requestedTab.reset();
    UpdateTabDisplay();

    if (_stageNameText) _stageNameText->SetText(EntryOrKey(stage->stageName));
    if (_stageDescriptionText) _stageDescriptionText->SetText(EntryOrKey(stage->description));

    // Must be filled before PrepareEnemyListsAsync starts, which filters the walkers against it.
    _eliteBossEnemyIDs = EliteBossIds(*stage);
    PrepareEnemyListsAsync(stage->waveIDs).Forget();
    ShowRewardsAsync(stage->stageID).Forget();
    ShowStageEffects();
    // The tab was set directly above, so the list has to be requested here; SwitchTab would return
    // early because the tab is already current.
    if (_currentTab == PopupTabType::ClearList) LoadClearListAsync(_currentStageID, _loadVersion).Forget();
}

// ---------------------------------------------------------------- rewards and stage effects

engine::Task<> StageInfoPopupUI::ShowRewardsAsync(int32_t stageId) {
    // The old cells go before the wait, so the previous stage's rewards do not stand beside the
    // new stage's name.
    DestroyAll(_rewardItems);
    if (!_currentStageData) co_return;
    // A copy, so the sum after the wait does not depend on `_currentStageData`, which a close sets
    // to null.
    const StageDataSO stage = *_currentStageData;
    const uint32_t version = _loadVersion;
    RewardMap extra;
    // Without a StageManager the extras stay empty and the rewards rest on the stage's own gains
    // and drops.
    if (auto stages = Managers::Find<StageManager>()) {
        for (const auto& [type, amount] : co_await stages->GetAllMaxExtraRewardsForDisplayAsync(stageId))
            extra.InsertOrAssign(type, amount);
        // Up to here the wait has filled only a local map, so a stale call can leave without
        // undoing anything.
        if (IsDestroyPending() || version != _loadVersion) co_return;
    }
    if (_rewardItemPrefab.Empty() || !_rewardScrollContent) co_return;
    for (const auto& [type, amount] : CalculateMaxRewards(stage, extra)) {
        engine::Node* node = _rewardItemPrefab.Instantiate(_rewardScrollContent.Get());
        auto* cell = node ? node->GetComponent<ItemDisplayComponent>() : nullptr;
        if (!cell) continue;
        cell->SetupItem(type, amount);
        cell->SetInteractable(true);
        cell->_showDetailPopupOnClick = true;
        _rewardItems.emplace_back(cell);
    }
}

void StageInfoPopupUI::ShowStageEffects() {
    // Hidden before the test below, so that lines of an earlier stage do not remain when there is
    // no stage or container to fill.
    StageEffectLines::DeactivateAll(_resistTextPool);
    if (!_currentStageData || !_stageResistContainer) return;
    StageEffectLines::Fill(_stageResistContainer.Get(), _currentStageData->enemyResist,
                           _currentStageData->enemyResistRate, _resistTextPool);
}

// ---------------------------------------------------------------- tabs

void StageInfoPopupUI::SwitchToClearList() {
    // While the stage is still loading the request waits for it.
    if (!_currentStageData) {
        _requestedTab = PopupTabType::ClearList;
        return;
    }
    SwitchTab(PopupTabType::ClearList);
}

void StageInfoPopupUI::SwitchTab(PopupTabType tab) {
    // The sound answers each call, even when the tab is already current or is refused below.
    AudioUtils::RequestPlaySFXUnscaled("BottomTab", 1, 1);
    if (tab == _currentTab) return;
    // Both bounds are allowed: 2000 and 3999 pass, 1999 and 4000 get the toast. The refusal comes
    // before `_currentTab` changes, so the tab on show stays as it is.
    if (tab == PopupTabType::ClearList &&
        (_currentStageID < kClearListFirstStage || _currentStageID > kClearListLastStage)) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("clear_list_not_available"), 0,
                                ToastType::Default);
        return;
    }
    _currentTab = tab;
    UpdateTabDisplay();
    // Switching tabs leaves the version alone, so enemy and reward loads of the same stage carry
    // on.
    if (tab == PopupTabType::ClearList) LoadClearListAsync(_currentStageID, _loadVersion).Forget();
    if (_tabIndicatorImage) {
        engine::Node* marker = _tabIndicatorImage.Get();
        const engine::Vec2 scale = marker->LocalScale();
        // The marker is mirrored, not moved: its x scale runs to -1 for the clear list and back to
        // 1 for the stage tab, while y keeps its value.
        const float x = tab == PopupTabType::ClearList ? -1.0f : 1.0f;
        engine::Tweens::ScaleTo(marker, {x, scale.y}, kTabMarkerSeconds)
            ->SetEase(engine::Ease::OutQuad)
            ->SetUnscaled(true);
    }
}

// Draws the state held in `_currentTab`, which callers must therefore set first.
void StageInfoPopupUI::UpdateTabDisplay() {
    const bool stageTab = _currentTab == PopupTabType::StageInfo;
    if (_stageInfoTabIndicator) _stageInfoTabIndicator->SetActive(stageTab);
    if (_clearListTabIndicator) _clearListTabIndicator->SetActive(!stageTab);
    if (_stageInfoPanel) _stageInfoPanel->SetActive(stageTab);
    if (_clearListPanel) _clearListPanel->SetActive(!stageTab);
    if (auto* label = FirstLabel(_stageInfoTabButton.Get()))
        label->color = stageTab ? _activeTabTextColor : _inactiveTabTextColor;
    if (auto* label = FirstLabel(_clearListTabButton.Get()))
        label->color = stageTab ? _inactiveTabTextColor : _activeTabTextColor;
}

// ---------------------------------------------------------------- closing

void StageInfoPopupUI::ClosePopup() {
    // Closed also hides the tooltip, which covers a close that does not come through this method.
    if (_currentTooltip && _currentTooltip->IsVisible()) _currentTooltip->HideTooltipImmediate();
    if (auto ui = UIManager::Find()) ui->Hide<StageInfoPopupUI>();
}

void StageInfoPopupUI::Closed(const UIParams& params) {
    ClearAll();
    if (_currentTooltip) _currentTooltip->HideTooltip();
    UIBase::Closed(params);
}

// Covers a popup that is destroyed without having been closed.
void StageInfoPopupUI::OnDestroy() { ClearAll(); }

void StageInfoPopupUI::ClearAll() {
    // A reply still on its way belongs to a showing that is over.
    ++_loadVersion;
    _requestedTab.reset();
    // The row is not owned here, so the pointer is only dropped. While it is null,
    // SwitchToClearList stores its request and does not query the server for the stage that was
    // closed.
    _currentStageData = nullptr;
    if (_showSequence) _showSequence->Kill();
    _showSequence = {};
    ClearNormalEnemyRows();
    DestroyAll(_rewardItems);
    ClearClearListRows();
    // The pooled lines are destroyed too, not just hidden, so the next showing builds its lines
    // anew.
    DestroyAll(_resistTextPool);
}

}  // namespace cb
