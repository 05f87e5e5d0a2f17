/*
 * Fills the Ark's ban cells, the rules popup and the stage popup. The rules popup hands the
 * season's two ban lists to FillBanRow; both overloads go through FillRow, which gives a name to a
 * cell's own setup and lets the cell hide itself when the name resolves to nothing. The stage
 * popup takes either a stage id, resolved in a coroutine, or a ready row, and both paths end in
 * ShowArkStageInfo. Its reward cells and open sequence are held in members, which Closed and
 * OnDestroy both tear down.
 */
#include "modes/ark/ui/info/ark_info_popups.h"

#include <algorithm>

#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "engine/values/ordered_map.h"
#include "meta/upgrades/card_visual_config.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ark_module_icon_slot.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(ArkBanSlot);
REGISTER_SCREEN(ArkRulePanelPopup);
REGISTER_SCREEN(ArkStageInfoPopup);

namespace {

// The fade ends below full opacity, so what lies behind the popup still shows through the dim.
constexpr float kBackgroundAlpha = 0.8f;

// Leaves the icon's old sprite and colour untouched when nothing loads for the path. White is set
// only on success, so a tint from the layout does not colour the sprite.
void ShowSprite(const engine::Ref<engine::UiImage>& icon, const std::string& path) {
    if (!icon || !ResourceUtility::LoadSprite(path)) return;
    icon->SetSprite(path);
    icon->color = engine::Color::White();
}

// Pairs names with cells by position and stops at the shorter list: with 5 cells and 7 names the
// last two names are dropped. A null row returns early and leaves the note as it was.
template <class Name, class Setup>
void FillRow(engine::Node* row, engine::Node* noneNote, const std::vector<Name>& names, Setup setup) {
    if (!row) return;
    const std::vector<engine::Node*> cells = row->Children();
    // Every cell is hidden first, so cells shown by an earlier, longer list do not linger.
    for (engine::Node* cell : cells) cell->SetActive(false);
    for (size_t i = 0; i < names.size() && i < cells.size(); ++i) {
        cells[i]->SetActive(true);
        // Setup runs after the cell is switched on because it may switch it off again. With 3
        // names of which one is unknown, 2 cells remain.
        if (auto* slot = cells[i]->GetComponent<ArkBanSlot>()) setup(*slot, names[i]);
    }
    // A cell whose name is no unit or module hides itself: the note counts what is left shown.
    const bool none =
        std::none_of(cells.begin(), cells.end(), [](engine::Node* cell) { return cell->ActiveSelf(); });
    // A row without cells also counts as empty, since none_of is true for an empty range.
    if (noneNote) noneNote->SetActive(none);
}

}  // namespace

// ---- a ban cell ----

void ArkBanSlot::Awake() {
    ArkUi::Bind(_button, this, [this] { OnClickSlot(); });
}
void ArkBanSlot::OnDestroy() { ArkUi::Bind(_button, this, nullptr); }

// An empty or unparsable id hides the cell, which FillRow then counts as not shown.
void ArkBanSlot::SetupUnit(const std::string& unitStringId) {
    std::optional<EUnitType> unit =
        unitStringId.empty() ? std::nullopt : engine::ParseEnum<EUnitType>(unitStringId, true);
    if (!unit) {
        GetNode()->SetActive(false);
        return;
    }
    ShowSprite(_icon, CardVisualConfig::GetUnitIconPath(*unit));
    _isModule = false;
    // Clearing the module state matters when a cell is reused: OnClickSlot reads it and would
    // otherwise open the earlier module's details.
    _currentModuleId = 0;
    if (_button) _button->SetInteractable(false);
    GetNode()->SetActive(true);
}

// Needs a positive id, a live ArkManager and a row for the id; if one is missing the cell is
// hidden and nothing else in it changes.
void ArkBanSlot::SetupModule(int32_t moduleId) {
    auto ark = Managers::Find<ArkManager>();
    const ArkModuleDataSO* row = moduleId > 0 && ark ? ark->GetModuleData(moduleId) : nullptr;
    if (!row) {
        GetNode()->SetActive(false);
        return;
    }
    ShowSprite(_icon, ArkModuleIconSlot::IconPath(moduleId));
    ArkUi::Write(_nameText, UIText::Get(row->moduleName));
    _isModule = true;
    _currentModuleId = moduleId;
    if (_button) _button->SetInteractable(true);
    GetNode()->SetActive(true);
}

// Looks the row up again by id instead of keeping a pointer from setup, so a manager that has gone
// since then means no popup. The detail popup receives a pointer to the row.
void ArkBanSlot::OnClickSlot() {
    if (!_isModule || _currentModuleId <= 0) return;
    auto ark = Managers::Find<ArkManager>();
    if (const ArkModuleDataSO* row = ark ? ark->GetModuleData(_currentModuleId) : nullptr)
        ScreenRegistry::ShowByName("ArkModuleDetailPopup", UIParams{row});
}

void FillBanRow(engine::Node* row, engine::Node* noneNote, const std::vector<std::string>& units) {
    FillRow(row, noneNote, units, [](ArkBanSlot& slot, const std::string& unit) { slot.SetupUnit(unit); });
}
void FillBanRow(engine::Node* row, engine::Node* noneNote, const std::vector<int32_t>& moduleIds) {
    FillRow(row, noneNote, moduleIds, [](ArkBanSlot& slot, int32_t id) { slot.SetupModule(id); });
}

// ---- the rules ----

void ArkRulePanelPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void ArkRulePanelPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    ArkUi::Bind(_closeButton, this, [this] { OnClickCloseUI(); });
    ArkUi::Bind(_backgroundCloseButton, this, [this] { OnClickCloseUI(); });
    auto ark = Managers::Find<ArkManager>();
    const ArkSeasonData* season = ark ? ark->CurrentSeasonData() : nullptr;
    // Without a season the buttons are already bound, so the popup can still be closed; the ban
    // rows keep their present state.
    if (!season) return;
    FillBanRow(_bannedUnitsContainer.Get(), _noBannedUnitsNote.Get(), season->bannedUnits);
    FillBanRow(_bannedModulesContainer.Get(), _noBannedModulesNote.Get(), season->bannedModuleIds);
}

void ArkRulePanelPopup::OnClickCloseUI() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

// ---- one stage ----

void ArkStageInfoPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The dim fades in with its own group when the layout names none.
    if (!_backgroundCanvasGroup && _backgroundButton)
        _backgroundCanvasGroup = UiTweens::GroupOf(_backgroundButton->GetNode());
    // Starts collapsed and transparent so that nothing is visible before PlayOpenAnimation brings
    // both values up.
    if (_popupContainer) _popupContainer->SetLocalScale(0);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
}

void ArkStageInfoPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    ArkUi::Bind(_backgroundButton, this, [this] { ClosePopup(); });
    ArkUi::Bind(_closeButton, this, [this] { ClosePopup(); });
    ArkUi::Bind(_previousEnemyButton, this, [this] { ShowPreviousEliteBossEnemy(); });
    ArkUi::Bind(_nextEnemyButton, this, [this] { ShowNextEliteBossEnemy(); });
    // The first parameter decides the path: an int is a stage id and loads asynchronously, a row
    // pointer is shown at once. The opening animation does not wait for the load, so the popup may
    // already be growing when its texts arrive.
    if (const int* stageId = params.Get<int>(0))
        LoadStageAsync(*stageId).Forget();
    else if (const auto* row = params.Get<const ArkStageDataSO*>(0); row && *row)
        ShowArkStageInfo(**row);
    PlayOpenAnimation();
}

// A stage without a row leaves the popup as it was.
engine::Task<> ArkStageInfoPopup::LoadStageAsync(int32_t stageId) {
    // Taken before the await because the popup can be destroyed while the row loads; it is tested
    // on resuming, before a member is touched.
    engine::Ref<ArkStageInfoPopup> self(this);
    engine::Ref<StageManager> stages = Managers::Find<StageManager>();
    if (!stages) co_return;
    const ArkStageDataSO* row = co_await stages->GetArkStageDataAsync(stageId);
    if (self && row) ShowArkStageInfo(*row);
}

// Keeps the row's address, not a copy, so the row has to outlive its use here. Calling it again
// replaces the previous stage's reward cells.
void ArkStageInfoPopup::ShowArkStageInfo(const ArkStageDataSO& arkStageData) {
    _currentArkStageData = &arkStageData;
    // The stage id is converted to the Ark's own number only while an ArkManager exists; otherwise
    // the raw id is displayed.
    const bool hasArk = static_cast<bool>(Managers::Find<ArkManager>());
    ArkUi::Write(_stageNameText,
                 UIText::Format("ark_stage_number",
                                {std::to_string(hasArk ? ArkManager::GetArkStageNumber(arkStageData.stageID)
                                                       : arkStageData.stageID)}));
    ArkUi::Write(_stageDescriptionText, UIText::Get("ark_stage_description"));
    ClearRewards();
    // Amounts of zero or less get no cell: amounts of 50 and 0 give a single cell.
    engine::OrderedMap<ECurrencyType, int32_t> rewards;
    if (arkStageData.rewardAmount1 > 0) rewards[arkStageData.rewardType1] = arkStageData.rewardAmount1;
    if (arkStageData.rewardAmount2 > 0) rewards[arkStageData.rewardType2] = arkStageData.rewardAmount2;
    // Checked only after ClearRewards, so old cells go even when there is no container for new
    // ones.
    if (!_rewardScrollContent) return;
    for (const auto& [type, amount] : rewards) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_rewardItemTemplate, _rewardScrollContent.Get());
        auto* cell = node ? node->GetComponent<ItemDisplayComponent>() : nullptr;
        if (!cell) continue;
        node->SetName("Reward_" + engine::EnumName(type));
        cell->SetupItem(type, amount);
        cell->SetShowDetailPopup(true);
        cell->SetInteractable(true);
        _rewardItems.emplace_back(cell);
    }
}

// Kills a running sequence first, so that two never drive the same scale and alpha. Both tweens
// are inserted at time 0 and therefore run side by side, not one after the other.
void ArkStageInfoPopup::PlayOpenAnimation() {
    if (_showSequence) _showSequence->Kill();
    _showSequence = engine::Tweens::MakeSequence(this);
    if (_backgroundCanvasGroup)
        _showSequence->Insert(
            0, UiTweens::GroupAlpha(_backgroundCanvasGroup.Get(), kBackgroundAlpha, _animationDuration));
    if (_popupContainer) {
        // Back to zero on each opening, or a reopened popup would already stand at full size.
        // OutBack overshoots 1 slightly before settling there.
        _popupContainer->SetLocalScale(0);
        _showSequence->Insert(0, engine::Tweens::ScaleTo(_popupContainer.Get(), {1, 1}, _animationDuration)
                                     ->SetEase(engine::Ease::OutBack));
    }
}

// Skips references that are already empty, then drops the list so that a second call has nothing
// to do.
void ArkStageInfoPopup::ClearRewards() {
    for (const auto& cell : _rewardItems)
        if (cell) {
            // Hidden before Destroy, so the cell leaves the view whatever moment the node is
            // actually removed.
            cell->GetNode()->SetActive(false);
            cell->GetNode()->Destroy();
        }
    _rewardItems.clear();
}

// The popup lists no enemies: the buttons only sound.
void ArkStageInfoPopup::ShowPreviousEliteBossEnemy() {
    AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget();
}
void ArkStageInfoPopup::ShowNextEliteBossEnemy() { AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget(); }

void ArkStageInfoPopup::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

// The sequence is stopped and the cells are removed before the base class finishes closing.
void ArkStageInfoPopup::Closed(const UIParams& params) {
    if (_showSequence) _showSequence->Kill();
    ClearRewards();
    UIBase::Closed(params);
}

// Repeats the cleanup for a popup destroyed without being closed; after a normal close the reward
// list is already empty.
void ArkStageInfoPopup::OnDestroy() {
    if (_showSequence) _showSequence->Kill();
    ClearRewards();
}

}  // namespace cb
