/*
 * Stateless helpers for the equipment screens: they bind buttons to actions, build popup
 * animations, format labels and look up values. The animation helpers return their sequence, so
 * the caller can add to it or react to its end. Managers are looked up on each call, and the
 * numeric lookups fall back to 0 when one is absent.
 */
#include "meta/equipment/ui/equipment_screens.h"

#include "battle/damage/damage_calculation_manager.h"
#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/numeric.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

// A null button skips the label search and still yields an ActionButton, so Fill can keep one
// entry for each button.
ActionButton EquipmentScreens::Wrap(const engine::Ref<engine::Button>& button) {
    engine::UiText* label =
        button ? button->GetNode()->GetComponentInChildren<engine::UiText>(true) : nullptr;
    return ActionButton(button, engine::Ref<engine::UiText>(label));
}

// The result lines up with the buttons, not the actions. Three buttons with two actions give two
// filled entries and a cleared third; two buttons with three actions leave the third action
// unused.
std::vector<ActionButton> EquipmentScreens::Fill(const std::vector<engine::Ref<engine::Button>>& buttons,
                                                 const std::vector<ButtonAction>& actions) {
    std::vector<ActionButton> filled;
    for (size_t i = 0; i < buttons.size(); ++i) {
        ActionButton action = Wrap(buttons[i]);
        if (i < actions.size()) {
            action.Initialize(actions[i]);
            action.SetInteractable(true);
        } else {
            action.Clear();
        }
        filled.push_back(std::move(action));
    }
    return filled;
}

// Any of the three parts may be null. All tweens start at time 0 and run side by side, so with
// every part present the dim is done after 0.15 s and the panel after 0.3 s.
engine::Sequence* EquipmentScreens::ShowPopup(const engine::Object* owner, engine::UiGroup* background,
                                              engine::Node* panel, engine::UiGroup* panelGroup) {
    engine::Sequence* show = engine::Tweens::MakeSequence(owner);
    if (background) {
        // The start value is set at once, not by the tween, so the popup does not appear at full
        // strength before the animation begins.
        background->alpha = 0;
        show->Insert(0, UiTweens::GroupAlpha(background, 1, BACKGROUND_FADE_DURATION));
    }
    if (panel) {
        panel->SetLocalScale({0, 0});
        show->Insert(
            0, engine::Tweens::ScaleTo(panel, {1, 1}, POPUP_SCALE_DURATION)->SetEase(engine::Ease::OutBack));
    }
    if (panelGroup) {
        panelGroup->alpha = 0;
        show->Insert(0, UiTweens::GroupAlpha(panelGroup, 1, POPUP_SCALE_DURATION));
    }
    // Unscaled time lets the popup move even while game time is slowed or stopped.
    show->SetUnscaled();
    return show;
}

// Sets no start values, so a popup closed halfway through its entrance shrinks from where it
// stands. It only animates; hiding the screen afterwards is left to the caller.
engine::Sequence* EquipmentScreens::HidePopup(const engine::Object* owner, engine::UiGroup* background,
                                              engine::Node* panel, engine::UiGroup* panelGroup) {
    engine::Sequence* hide = engine::Tweens::MakeSequence(owner);
    if (panel)
        hide->Insert(
            0, engine::Tweens::ScaleTo(panel, {0, 0}, POPUP_HIDE_DURATION)->SetEase(engine::Ease::InBack));
    if (panelGroup) hide->Insert(0, UiTweens::GroupAlpha(panelGroup, 0, POPUP_HIDE_DURATION));
    if (background) hide->Insert(0, UiTweens::GroupAlpha(background, 0, POPUP_HIDE_DURATION));
    hide->SetUnscaled();
    return hide;
}

std::string EquipmentScreens::TypeName(EquipmentType type) {
    return EquipmentTypeExtensions::GetEquipmentTypeName(type);
}

int32_t EquipmentScreens::EnhancementLevel(EquipmentType type) {
    auto gear = Managers::Find<EquipmentManager>();
    return gear ? gear->GetEnhancementLevel(type) : 0;
}

std::string EquipmentScreens::AttackLine(const Equipment& equipment) {
    return UIText::Format("attack_power_format", {engine::Compose("{0:F0}", equipment.attackPower)});
}

std::string EquipmentScreens::SlotAttackText(float attack) {
    return engine::Compose("{0} + {1:F0}", UIText::Get("ui_attack"), attack);
}

// Prints the number behind the tier enum, so changing the enum's values changes the text players
// see.
std::string EquipmentScreens::TierText(std::string_view key, const Equipment& equipment) {
    return UIText::Format(key, {std::to_string(static_cast<int>(equipment.tier))});
}

// False means either no image or nothing loaded. The image is tested first, so nothing is loaded
// without a place to show it.
bool EquipmentScreens::ShowSpriteIfAny(engine::UiImage* image, const std::string& path) {
    if (!image) return false;
    auto sprite = ResourceUtility::LoadSprite(path);
    if (!sprite) return false;
    image->SetSprite(sprite->path);
    return true;
}

void EquipmentScreens::Toast(std::string_view key) {
    ToastManager::ShowToast(UIText::Get(key), kToastSeconds, ToastType::Default);
}

// Lets a caller tell a real power of 0 from a missing calculator, since RoundedHeroPower returns 0
// for both.
bool EquipmentScreens::HasHeroPower() {
    return static_cast<bool>(Managers::Find<DamageCalculationManager>());
}

int32_t EquipmentScreens::RoundedHeroPower() {
    auto damage = Managers::Find<DamageCalculationManager>();
    return damage ? engine::RoundToInt(damage->BaseAttackPower()) : 0;
}

// Takes both values ready made, so the caller has to read the old power before making the change
// that alters it. N0 groups the digits and drops decimals.
void EquipmentScreens::ShowCombatPowerToast(int32_t from, int32_t to) {
    ToastManager::ShowCombatPowerFromTo(from, to, "", kCombatPowerToastSeconds, false, "N0");
}

}  // namespace cb
