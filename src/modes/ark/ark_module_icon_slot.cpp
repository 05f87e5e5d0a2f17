/*
 * Draws one module icon and routes its tap. Init, InitWithArt and SetEmpty each overwrite the
 * state left by the previous set-up, so a slot can be reused in any order. The first two share
 * ShowIcon for picture and fade and send taps through OnClick; SetEmpty binds the caller's action
 * directly.
 */
#include "modes/ark/ark_module_icon_slot.h"

#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/values/composite_format.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

REGISTER_COMPONENT(ArkModuleIconSlot);

std::string ArkModuleIconSlot::IconPath(int32_t moduleId) {
    // For example, id 7 gives "Sprites/ArkModules/ArkModule_7".
    return engine::Compose("Sprites/ArkModules/ArkModule_{0}", moduleId);
}

void ArkModuleIconSlot::Init(const ArkModuleDataSO* module, bool active,
                             std::function<void(const ArkModuleDataSO*)> onClickCallback) {
    _moduleData = module;
    _onClickCallback = std::move(onClickCallback);
    _showsOtherMode = false;
    _vanguardArkIconId = 0;
    // A null module asks for the picture of id 0, and its taps are dropped in OnClick.
    ShowIcon(module ? module->moduleId : 0, active);
    BindTap([this] { OnClick(); });
}

void ArkModuleIconSlot::InitWithArt(int32_t arkIconId, bool active) {
    _moduleData = nullptr;
    _onClickCallback = nullptr;
    // There is no module row in this case; the flag is what lets OnClick raise the signal anyway.
    _showsOtherMode = true;
    _vanguardArkIconId = arkIconId;
    ShowIcon(arkIconId, active);
    BindTap([this] { OnClick(); });
}

void ArkModuleIconSlot::SetEmpty(const std::string& emptySprite, std::function<void()> onClickEmpty) {
    _moduleData = nullptr;
    _onClickCallback = nullptr;
    _showsOtherMode = false;
    if (_moduleIcon) {
        _moduleIcon->SetSprite(emptySprite);
        // An empty sprite name hides the image instead of drawing a blank one.
        _moduleIcon->SetEnabled(!emptySprite.empty());
    }
    if (engine::UiGroup* group = Group()) group->alpha = 1;
    // This skips OnClick, so a tap on an empty slot does not raise OnClicked.
    BindTap(std::move(onClickEmpty));
}

// A missing picture leaves the icon as it was.
void ArkModuleIconSlot::ShowIcon(int32_t iconId, bool active) {
    if (_moduleIcon && ResourceUtility::LoadSprite(IconPath(iconId))) {
        _moduleIcon->SetSprite(IconPath(iconId));
        _moduleIcon->SetEnabled(true);
    }
    if (engine::UiGroup* group = Group()) group->alpha = active ? 1 : kInactiveAlpha;
}

// The slot's own fade, made on the slot when the layout gives none.
engine::UiGroup* ArkModuleIconSlot::Group() {
    if (!_canvasGroup) _canvasGroup = UiTweens::GroupOf(GetNode());
    return _canvasGroup.Get();
}

void ArkModuleIconSlot::BindTap(std::function<void()> action) {
    if (!_button) return;
    // Earlier handlers are removed first; otherwise a reused slot would run the old action as
    // well. This also drops handlers that others connected to the button.
    _button->onClick.Clear();
    if (action) _button->onClick.Connect(this, std::move(action));
}

void ArkModuleIconSlot::OnClick() {
    if (!_showsOtherMode && !_moduleData) return;
    if (_moduleData && _onClickCallback) _onClickCallback(_moduleData);
    OnClicked.Emit();
}

}  // namespace cb
