/*
 * Lists the Ark modules by status, lets the player switch owned ones on and off, and shows a
 * single module in detail. The list builds a row for each module from a template and rebuilds them
 * all when a module's status changes. A row's switch changes the manager at once, while saving
 * waits until the list closes. Opening the detail popup on an Ark module also takes it off the
 * list of new modules and clears its badge. Rows and detail popup share the same name and
 * description helpers.
 */
#include "modes/ark/ui/modules/ark_module_popups.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/invariant_text.h"
#include "lobby/badges/red_dot_manager.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ark_module_icon_slot.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "modes/vanguard/vanguard_module_art_map.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(ArkModuleSlot);
REGISTER_SCREEN(ArkModuleListPopup);
REGISTER_SCREEN(ArkModuleDetailPopup);

namespace {

void ShowModuleIcon(const engine::Ref<engine::UiImage>& icon, int32_t iconId) {
    if (icon) icon->SetSprite(ArkModuleIconSlot::IconPath(iconId));
}

}  // namespace

// ---- a row of the list ----

void ArkModuleSlot::Awake() {
    // The icon's starting position is taken as the on side. SetActiveModule later moves the icon,
    // so this has to be read before the first move.
    if (_toggleIcon) _toggleDefaultXPosition = _toggleIcon->AnchoredPosition().x;
}

// The switch answers while the row is shown.
void ArkModuleSlot::OnEnable() {
    ArkUi::Bind(_toggle, this, [this] { OnClickToggle(); });
}
// Binding an empty handler takes the row's tap handler away while it is hidden.
void ArkModuleSlot::OnDisable() { ArkUi::Bind(_toggle, this, nullptr); }

// Stores the module and status for later taps, then draws the row. With null data the texts and
// icon keep what they had, and OnClickToggle ignores taps.
void ArkModuleSlot::SetUp(const ArkModuleDataSO* moduleData, EModuleStatus status, bool isActive) {
    _moduleData = moduleData;
    _status = status;
    _isActive = isActive;
    if (moduleData) {
        ArkUi::Write(_name, ArkModuleDetailPopup::ModuleName(*moduleData));
        ArkUi::Write(_description, ArkModuleDetailPopup::ModuleDescription(*moduleData));
        ShowModuleIcon(_icon, moduleData->moduleId);
    }
    const bool owned = status == EModuleStatus::Owned;
    ArkUi::Show(_dimmed, !owned);
    if (_toggle) _toggle->SetInteractable(owned);
    // A module that is not owned is drawn as off even if it is flagged active.
    SetActiveModule(isActive && owned);
    if (owned && _redDot && moduleData)
        _redDot->SetNodeID(engine::Compose("Lobby.Ark.Module.{0}", moduleData->moduleId));
}

void ArkModuleSlot::SetActiveModule(bool on) {
    // Off is the mirror image of on around x = 0: a start at 30 puts the icon at 30 for on and at
    // -30 for off. The height is kept.
    if (_toggleIcon)
        _toggleIcon->SetAnchoredPosition(
            {on ? _toggleDefaultXPosition : -_toggleDefaultXPosition, _toggleIcon->AnchoredPosition().y});
    ArkUi::Show(_activeFill, on);
    ArkUi::Write(_onOffText, UIText::Get(on ? "setting_on" : "setting_off"));
}

void ArkModuleSlot::OnClickToggle() {
    if (!_moduleData || _status != EModuleStatus::Owned) return;
    AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget();
    auto ark = Managers::Find<ArkManager>();
    if (!ark) return;
    const int32_t id = _moduleData->moduleId;
    ark->ToggleModule(id);
    // The state is read back instead of flipped here, so the switch shows what the manager holds
    // even if the toggle did not take.
    _isActive = ark->IsModuleActive(id);
    SetActiveModule(_isActive);
}

// ---- the list ----

void ArkModuleListPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void ArkModuleListPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    ArkUi::Bind(_closeButton, this, [this] { Close(); });
    ArkUi::Bind(_backgroundCloseButton, this, [this] { Close(); });
    SetModuleList();
    // Paired with the Unsubscribe in Closed; between the two, a status change rebuilds the whole
    // list, which can move a module to another section.
    EventManager::Subscribe(GameEventType::ArkModuleStatusChanged, this, &ArkModuleListPopup::SetModuleList);
}

// Switches are saved once, as the list closes.
void ArkModuleListPopup::Closed(const UIParams& params) {
    if (auto ark = Managers::Find<ArkManager>()) ark->Save();
    ClearSlots();
    EventManager::Unsubscribe(GameEventType::ArkModuleStatusChanged, this,
                              &ArkModuleListPopup::SetModuleList);
    UIBase::Closed(params);
}

void ArkModuleListPopup::ClearSlots() {
    for (ArkModuleSlot* slot : _spawnedSlots) {
        // Hiding the row first takes it off the screen without depending on when Destroy takes
        // effect.
        slot->GetNode()->SetActive(false);
        slot->GetNode()->Destroy();
    }
    // These are plain pointers to rows that have just been destroyed, so none may stay in the
    // list.
    _spawnedSlots.clear();
}

void ArkModuleListPopup::SetModuleList() {
    // Old rows go before the checks below, so a rebuild does not add a second set, and a missing
    // manager leaves the list empty.
    ClearSlots();
    auto ark = Managers::Find<ArkManager>();
    if (_slotTemplate.empty() || !ark) return;
    for (const ArkModuleDataSO* module : ark->GetAllModuleData()) {
        const ArkModuleSlot::EModuleStatus status = ark->GetModuleStatus(module->moduleId);
        // Any status other than Owned or Banned falls into the not-owned section. A section that
        // is not set drops its modules from the list.
        const engine::Ref<engine::Node>& parent =
            status == ArkModuleSlot::EModuleStatus::Owned    ? _ownedContent
            : status == ArkModuleSlot::EModuleStatus::Banned ? _banContent
                                                             : _notOwnedContent;
        if (!parent) continue;
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_slotTemplate, parent.Get());
        auto* slot = node ? node->GetComponent<ArkModuleSlot>() : nullptr;
        if (!slot) continue;
        node->SetName(engine::Compose("Module{0}", module->moduleId));
        _spawnedSlots.push_back(slot);
        slot->SetUp(module, status, ark->IsModuleActive(module->moduleId));
    }
}

void ArkModuleListPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

// ---- one module ----

std::string ArkModuleDetailPopup::ModuleName(const ArkModuleDataSO& module) {
    return UIText::Get(module.moduleName);
}

std::string ArkModuleDetailPopup::ModuleDescription(const ArkModuleDataSO& module) {
    // A module without values returns its text as it stands, so any places in it are not filled
    // with zeros.
    if (module.effectValues.empty()) return UIText::Get(module.moduleDescription);
    std::vector<std::string> values;
    // Values go in by position. With one value and a text that uses {0} and {1}, the loop below
    // finds {1}, adds a 0 and stops at {2}.
    for (float value : module.effectValues) values.push_back(engine::ShortestText(value));
    // A row that gives fewer values than its text has places (a periodic pick without its rounds)
    // has no effect there: those places read 0, not the text's key.
    const std::string text = UIText::Get(module.moduleDescription);
    while (text.find(fmt::format("{{{}}}", values.size())) != std::string::npos) values.push_back("0");
    return UIText::FormatText(text, values);
}

void ArkModuleDetailPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void ArkModuleDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    ArkUi::Bind(_backgroundCloseButton, this, [this] {
        if (auto ui = UIManager::Find()) ui->Hide(this);
    });
    // The first argument decides the kind of module, and the Ark type is tried first. If neither
    // type matches, or the pointer is null, the texts and icon are left untouched.
    if (const auto* module = params.Get<const ArkModuleDataSO*>(0); module && *module) {
        ArkUi::Write(_nameText, ModuleName(**module));
        ArkUi::Write(_descriptionText, ModuleDescription(**module));
        ShowModuleIcon(_icon, (*module)->moduleId);
        ClearNewModuleRedDot((*module)->moduleId);
    } else if (const auto* other = params.Get<const VanguardModuleDataSO*>(0); other && *other) {
        // The duel mode's rows carry no texts yet: its module is drawn with the Ark art it names.
        const int* art = params.Get<int>(1);
        // The optional second argument names the art to draw; without it the module's own id is
        // used.
        ShowModuleIcon(_icon, art ? *art : (*other)->moduleId);
    }
}

void ArkModuleDetailPopup::ClearNewModuleRedDot(int32_t moduleId) {
    auto ark = Managers::Find<ArkManager>();
    ArkSaveDataType* save = ark ? ark->MutableSaveData() : nullptr;
    if (!save) return;
    auto found = std::find(save->newModules.begin(), save->newModules.end(), moduleId);
    // A module that is not new ends here, which spares a save each time its details are opened.
    if (found == save->newModules.end()) return;
    save->newModules.erase(found);
    ark->Save();
    // The name must match the node ID that ArkModuleSlot::SetUp gives its dot, or the badge on the
    // row would stay lit.
    if (auto badges = Managers::Find<RedDotManager>())
        badges->SetRedDotActive(engine::Compose("Lobby.Ark.Module.{0}", moduleId), false);
}

}  // namespace cb
