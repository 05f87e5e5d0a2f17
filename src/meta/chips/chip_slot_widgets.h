// The chip sockets: the socket of the detail popups (`ChipSlotDisplay`: the chip in it with its
// effect, an unlock button and price, an unequip button) and the small pip beside an equipment slot
// (`ChipSlotIndicator`: coloured by the rarity of its chip, with the equip animation's effects).
// Both draw what the host hands them and report presses; they hold no rules.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_forward.h"
#include "engine/values/enum_names.h"

namespace cb {

class Chip;

CB_ENUM(EChipSlotState, int32_t, Empty = 0, Equipped = 1, CantUnequip = 3, Unlockable = 4)

class ChipSlotDisplay : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::UiImage> _slotBackground, _chiprarityBG, _chipIcon;
    engine::Ref<engine::Node> _unlockableOverlay, _unequippedOverlay;
    engine::Ref<engine::Button> _unlockButton, _unequipButton;
    engine::Ref<engine::UiText> _unlockCostText, _effectText;
    std::string _unlockEffectPrefab;  // a template name; empty for none
    std::string _emptySlotSprite = "Sprites/UI/Chips/socket_empty";
    engine::Color _emptySlotColor{0.5f, 0.5f, 0.5f, 1};
    FIELDS(_slotBackground, _chiprarityBG, _chipIcon, _unlockableOverlay, _unequippedOverlay, _unlockButton,
           _unequipButton, _unlockCostText, _effectText, _unlockEffectPrefab, _emptySlotSprite,
           _emptySlotColor)

    // Set by the host for each socket.
    engine::Signal<> OnUnlockClicked, OnUnequipClicked, OnEquippedChipClicked, OnEmptySlotClicked;
    // Socket presses are reported only while this is on.
    bool IsSwapMode = false;

    virtual ~ChipSlotDisplay() = default;
    void SetState(EChipSlotState state, std::shared_ptr<Chip> chip);
    EChipSlotState State() const { return _currentState; }
    // The celebration after a socket was bought; the next SetState hides it.
    void PlayEffect();
    virtual std::string GetUnlockCostText() const;

    // The press too, so a cell inside a scrolling list takes its own click.
    unsigned HandledEvents() const override { return kDown | kClick; }
    void OnPointerClick(engine::PointerEvent& event) override;
    void Press();

private:
    void Awake() override;
    void RaiseUnlock() { OnUnlockClicked.Emit(); }
    void RaiseUnequip() { OnUnequipClicked.Emit(); }
    void Redraw();
    void ShowChip(bool withUnequip);

    EChipSlotState _currentState = EChipSlotState::Empty;
    std::shared_ptr<Chip> _equippedChip;
    engine::Ref<engine::Node> _unlockEffectInstance;
};

class ChipSlotIndicator : public engine::Component {
public:
    engine::Ref<engine::UiImage> _slotIcon;
    engine::Ref<engine::Node> _unlockableOverlay;
    std::string _equippedCommonSprite = "Sprites/UI/Chips/pip_Common";
    std::string _equippedUncommonSprite = "Sprites/UI/Chips/pip_Uncommon";
    std::string _equippedRareSprite = "Sprites/UI/Chips/pip_Rare";
    std::string _equippedEpicSprite = "Sprites/UI/Chips/pip_Epic";
    std::string _equippedLegendarySprite = "Sprites/UI/Chips/pip_Legendary";
    std::string _equippedMythicSprite = "Sprites/UI/Chips/pip_Mythic";
    std::string _equippedTranscendSprite = "Sprites/UI/Chips/pip_Transcend";
    std::string _originalSprite = "Sprites/UI/Chips/pip_empty";
    // Tints the template may set; the pip shows states by sprite.
    engine::Color _emptyColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color _unlockableColor{1, 1, 0.2f, 1};
    std::string _successEffectPrefab, _stayEffectPrefab;  // template names; empty for none
    FIELDS(_slotIcon, _unlockableOverlay, _equippedCommonSprite, _equippedUncommonSprite, _equippedRareSprite,
           _equippedEpicSprite, _equippedLegendarySprite, _equippedMythicSprite, _equippedTranscendSprite,
           _originalSprite, _emptyColor, _unlockableColor, _successEffectPrefab, _stayEffectPrefab)

    void SetState(EChipSlotState state, std::shared_ptr<Chip> chip);
    EChipSlotState State() const { return _currentState; }
    // While a chip flies to the socket.
    void PlayStayAnimation();
    // When the flying chip arrives.
    void PlaySuccessAnimation(std::shared_ptr<Chip> chip);
    void StopEquipEffects();

private:
    void Awake() override;
    const std::string& SpriteOf(const Chip& chip) const;
    void ShowSprite(const std::string& sprite);
    engine::Node* Restart(engine::Ref<engine::Node>& instance, const std::string& prefab);

    EChipSlotState _currentState = EChipSlotState::Empty;
    std::shared_ptr<Chip> _equippedChip;
    engine::Ref<engine::Node> _successEffectInstance, _stayEffectInstance;
};

}  // namespace cb
