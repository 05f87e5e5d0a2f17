/*
 * Fills and runs the guide quest popup, from opening with a quest row to sending the player where
 * that quest advances. Opened passes the row to Initialize, which stores it, fills the texts,
 * reward and shortcut, then plays the entrance. The shortcut button hides the popup and picks a
 * destination from the quest's condition. Running animations are kept by key in _activeSequences,
 * which ShowWithAnimation, IsShowing and StopAllSequences share. Widget references are tested
 * before use, so a layout lacking one loses only the step that needs it.
 */
#include "meta/quests/screens/guide_quest_detail_popup_ui.h"

#include "battle/flow/battle_types.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "lobby/routes/acquisition_route_manager.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/quests/guide_quest_manager.h"
#include "player/tables/currency_tables.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(GuideQuestDetailPopupUI);

namespace {

constexpr std::string_view kTable = "LocalizationTables";
constexpr std::string_view kShowKey = "show";
using Q = EGuideQuestCondition;

std::string TableText(std::string_view key) { return LocalizationManager::GetLocalizedText(kTable, key); }

// Starts the route without waiting for it to finish. With no route manager the call does nothing.
void RunRoute(EAcquisitionRouteType route) {
    if (auto routes = Managers::Find<AcquisitionRouteManager>())
        routes->ExecuteAcquisitionRoute(route).Forget();
}

// Works only while the lobby screen is open. For Elite the lobby's stage type is switched before
// the stage is chosen.
void SelectHighestStage(EStageType type) {
    auto ui = UIManager::Find();
    LobbyMainUI* lobby = ui ? ui->IsOpened<LobbyMainUI>() : nullptr;
    if (!lobby) return;
    if (type == EStageType::Elite) lobby->SwitchStageType(EStageType::Elite);
    if (auto stages = Managers::Find<StageUnlockManager>())
        lobby->SetSelectedStage(stages->GetHighestUnlockedStageID(type));
}

}  // namespace

void GuideQuestDetailPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The loop runs over the members' addresses, so the stored references themselves are tested
    // and wired. Dropping this popup's earlier handlers first keeps a repeated OnCreate from
    // making one press fire twice.
    for (engine::Ref<engine::Button>* button : {&_closeButton, &_closeBackgroundButton})
        if (*button) {
            (*button)->onClick.DisconnectOwner(this);
            (*button)->OnClick(this, &GuideQuestDetailPopupUI::Close);
        }
    if (_shortcutButton) {
        _shortcutButton->onClick.DisconnectOwner(this);
        _shortcutButton->OnClick(this, &GuideQuestDetailPopupUI::OnShortcutClicked);
    }
    if (_rewardItemTemplate) _rewardItemTemplate->SetActive(false);
}

void GuideQuestDetailPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The row sits in slot 0 but is read only when at least two parameters came. Get yields a
    // pointer to the stored pointer, so both levels are tested; if either is null, Initialize is
    // skipped and the entrance animation with it.
    const GuideQuestDataSO* const* quest =
        params.Count() >= 2 ? params.Get<const GuideQuestDataSO*>(0) : nullptr;
    if (quest && *quest) Initialize(*quest);
}

void GuideQuestDetailPopupUI::Closed(const UIParams& params) {
    StopAllSequences();
    UIBase::Closed(params);
}

// Covers destruction without a preceding Closed; after a Closed the map is already empty and this
// does nothing.
void GuideQuestDetailPopupUI::OnDestroy() { StopAllSequences(); }

void GuideQuestDetailPopupUI::Initialize(const GuideQuestDataSO* quest) {
    _currentQuest = quest;
    UpdateUI();
    ShowWithAnimation();
}

void GuideQuestDetailPopupUI::UpdateUI() {
    if (!_currentQuest) return;
    if (_titleText) _titleText->SetText(TableText("guide_quest_title"));
    if (_questNameText) _questNameText->SetText(TableText(_currentQuest->questName));
    SetupRewardDisplay();
    SetupShortcutButton();
}

void GuideQuestDetailPopupUI::SetupRewardDisplay() {
    if (!_rewardContainer || !_rewardItemTemplate) return;
    engine::Node* container = _rewardContainer.Get();
    for (size_t i = 0; i < container->ChildCount(); ++i) container->Child(i)->Destroy();
    engine::Node* cell = _rewardItemTemplate->Clone(container);
    if (auto* display = cell->GetComponent<ItemDisplayComponent>())
        display->SetupItem(_currentQuest->rewardCurrencyType, _currentQuest->rewardAmount);
    // The template was switched off in OnCreate, so the clone is switched on explicitly.
    cell->SetActive(true);
}

void GuideQuestDetailPopupUI::SetupShortcutButton() {
    const std::string label = TableText("guide_quest_shortcut");
    if (_shortcutButtonText) _shortcutButtonText->SetText(label);
    // An empty label hides the button. The quest's condition plays no part, so a quest with no
    // destination still shows it.
    if (_shortcutButton) _shortcutButton->GetNode()->SetActive(!label.empty());
}

void GuideQuestDetailPopupUI::OnShortcutClicked() {
    AudioUtils::RequestPlaySFX("ButtonClick");
    if (_currentQuest) HandleShortcutAction(_currentQuest->condition);
}

void GuideQuestDetailPopupUI::HandleShortcutAction(EGuideQuestCondition condition) {
    auto ui = UIManager::Find();
    if (!ui) return;
    // Hidden before navigating, so the popup is not left over the destination. The condition came
    // in by value and stays usable whatever hiding does to the stored quest.
    ui->Hide<GuideQuestDetailPopupUI>();
    switch (condition) {
        case Q::StageClear:
        case Q::LevelUp:
            SelectHighestStage(EStageType::Normal);
            break;
        case Q::EliteStageClear:
            SelectHighestStage(EStageType::Elite);
            break;
        case Q::MarineUpgrade:
            RunRoute(EAcquisitionRouteType::HeroUpgrade);
            break;
        case Q::UnitUpgrade:
            RunRoute(EAcquisitionRouteType::UnitUpgrade);
            break;
        case Q::EquipmentEnhance:
            RunRoute(EAcquisitionRouteType::Enhance);
            break;
        case Q::ChipEquip:
            RunRoute(EAcquisitionRouteType::Equipment);
            break;
        case Q::PatrolRewardClaim:
            ScreenRegistry::ShowByName("PatrolUI");
            break;
        default:
            break;  // nowhere to go: closing is all
    }
}

void GuideQuestDetailPopupUI::Close() {
    AudioUtils::RequestPlaySFX("ButtonClick");
    if (auto ui = UIManager::Find()) ui->Hide<GuideQuestDetailPopupUI>();
}

void GuideQuestDetailPopupUI::OpenBottomTab(EBottomTabType tab) {
    auto ui = UIManager::Find();
    if (BottomTabHUD* tabs = ui ? ui->IsOpened<BottomTabHUD>() : nullptr) tabs->SetBottomTab(tab);
}

// True from the start of the entrance until its completion handler or StopAllSequences drops the
// entry.
bool GuideQuestDetailPopupUI::IsShowing() const {
    auto it = _activeSequences.find(std::string(kShowKey));
    return it != _activeSequences.end() && it->second;
}

void GuideQuestDetailPopupUI::ShowWithAnimation() {
    if (!_canvasGroup || !_contentTransform) return;
    const std::string key(kShowKey);
    // A reopened popup may still be growing in: the old sequence is killed and its entry dropped
    // before the new one takes the key.
    if (auto running = _activeSequences.find(key); running != _activeSequences.end()) {
        if (running->second) running->second->Kill();
        _activeSequences.erase(running);
    }
    engine::Sequence* show = UiTweens::FadeAndGrowIn(this, _canvasGroup.Get(), _contentTransform.Get(),
                                                     kShowStartScale, kShowSeconds, kShowSeconds);
    // The key is captured by value because the local is gone by the time the animation ends.
    show->OnComplete(this, [this, key] { _activeSequences.erase(key); });
    _activeSequences[key] = engine::Ref<engine::Sequence>(show);
}

void GuideQuestDetailPopupUI::StopAllSequences() {
    for (auto& [key, sequence] : _activeSequences)
        if (sequence) sequence->Kill();
    _activeSequences.clear();
}

}  // namespace cb
