// One preset slot in the loadout screen's row: an open slot shows its number and name and is
// selected by a tap; a locked one shows the lock and offers the slot for purchase.
#pragma once
#include <cstdint>
#include <string>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class LoadoutSlotButton : public engine::Component {
public:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiImage> _numberImage;
    engine::Ref<engine::UiText> _presetNameText;
    engine::Ref<engine::Node> _selectedIndicator, _unlockedOverlay, _lockedOverlay;
    engine::Color _normalColor{1, 1, 1, 1};
    engine::Color _selectedColor{1, 0.8f, 0.2f, 1};
    FIELDS(_button, _numberImage, _presetNameText, _selectedIndicator, _unlockedOverlay, _lockedOverlay,
           _normalColor, _selectedColor)

    // Each callback takes the slot index.
    template <typename Owner>
    void Initialize(int32_t slotIndex, bool isUnlocked, Owner* owner, void (Owner::*onSelected)(int32_t),
                    void (Owner::*onUnlockRequested)(int32_t)) {
        _onSlotSelected.Clear();
        _onUnlockRequested.Clear();
        _onSlotSelected.Connect(owner, onSelected);
        _onUnlockRequested.Connect(owner, onUnlockRequested);
        Setup(slotIndex, isUnlocked);
    }
    void SetNumberSprites(std::string onSprite, std::string offSprite);
    void SetNumberSprite(std::string sprite) { SetNumberSprites(sprite, sprite); }
    // Drawn as plain text: a name may hold markup characters.
    void SetPresetName(const std::string& name);
    void SetSelected(bool selected);
    void SetUnlocked(bool unlocked);
    void SetVisible(bool visible);
    int32_t SlotIndex() const { return _slotIndex; }
    bool IsUnlocked() const { return _isUnlocked; }
    bool IsSelected() const { return _isSelected; }

private:
    void Awake() override;
    void Setup(int32_t slotIndex, bool isUnlocked);
    void OnClicked();
    void UpdateVisual();

    int32_t _slotIndex = 0;
    bool _isUnlocked = false;
    bool _isSelected = false;
    std::string _numberOnSprite, _numberOffSprite;
    engine::Signal<int32_t> _onSlotSelected, _onUnlockRequested;
};

}  // namespace cb
