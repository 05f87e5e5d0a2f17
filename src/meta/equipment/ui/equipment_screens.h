// Small steps that the equipment screens share: their action buttons, the entrance and exit of
// their popups, the labels of slot types and tiers, sprites loaded only when they exist, and the
// combat power the hero shows.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "ui/widgets/action_button.h"

namespace engine {
class Button;
class Node;
class Object;
class Sequence;
class UiGroup;
class UiImage;
}  // namespace engine

namespace cb {

class Equipment;

struct EquipmentScreens {
    // The equipment popups fade their dim in and grow their panel with a slight overshoot, and
    // leave the same way backwards.
    static constexpr float BACKGROUND_FADE_DURATION = 0.15f;
    static constexpr float POPUP_SCALE_DURATION = 0.3f;
    static constexpr float POPUP_HIDE_DURATION = 0.2f;
    // Plain toasts of these screens.
    static constexpr float kToastSeconds = 0.1f;
    static constexpr float kCombatPowerToastSeconds = 1.2f;

    using Labelled = std::vector<std::pair<std::string, ActionCallback>>;

    // The action button over a button and the first label inside it.
    static ActionButton Wrap(const engine::Ref<engine::Button>& button);
    // Button i takes action i (shown and enabled); the buttons beyond the actions are cleared.
    static std::vector<ActionButton> Fill(const std::vector<engine::Ref<engine::Button>>& buttons,
                                          const std::vector<ButtonAction>& actions);

    static engine::Sequence* ShowPopup(const engine::Object* owner, engine::UiGroup* background,
                                       engine::Node* panel, engine::UiGroup* panelGroup);
    static engine::Sequence* HidePopup(const engine::Object* owner, engine::UiGroup* background,
                                       engine::Node* panel, engine::UiGroup* panelGroup);

    static std::string TypeName(EquipmentType type);
    // The slot's enhancement level; 0 without the equipment manager.
    static int32_t EnhancementLevel(EquipmentType type);
    static std::string TierText(std::string_view key, const Equipment& equipment);
    // The item's attack line, its value whole as the reward popups show it: one item read "Attack
    // 17" there and "Attack 16.8" in the gear sheet.
    static std::string AttackLine(const Equipment& equipment);
    // A worn slot's attack, the item's with its enhancement: "Attack + 17", whole as above.
    static std::string SlotAttackText(float attack);
    // Leaves the image as it is when nothing loads from the path.
    static bool ShowSpriteIfAny(engine::UiImage* image, const std::string& path);
    static void Toast(std::string_view key);
    // The damage calculator's base attack power, rounded halves to even; 0 without it.
    static int32_t RoundedHeroPower();
    static bool HasHeroPower();
    static void ShowCombatPowerToast(int32_t from, int32_t to);
};

}  // namespace cb
