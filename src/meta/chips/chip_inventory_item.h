// The chip cell of every screen that shows a chip: icon, rarity frame, slot-type (or unit)
// pictogram, stack count and badges (lock, new, red dot, block, selection, presets, doubled reward,
// special box). The badges are independent layers; only the inactive mark stops clicks. The cell
// follows its chip's lock and reports clicks to its host.
#pragma once
#include <memory>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_forward.h"

namespace cb {

class Chip;
enum class EUnitType : int32_t;

class ChipInventoryItem : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::UiImage> _chipIcon, _rarityBackground, _typeRarityBackground, _slotTypeIcon;
    engine::Ref<engine::UiImage> _lockIcon, _newIcon, _reddotIcon, _blockImage, _selectedIcon;
    engine::Ref<engine::UiText> _quantityText, _presetNumberText;
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::Node> _doubleRewardOverlay, _presetOverlay;
    std::string _specialBoxEffectPrefab;  // a template name; empty for none
    std::string _defaultChipIcon = "Sprites/UI/Chips/chip_default";
    FIELDS(_chipIcon, _rarityBackground, _typeRarityBackground, _slotTypeIcon, _lockIcon, _newIcon,
           _reddotIcon, _blockImage, _selectedIcon, _quantityText, _presetNumberText, _canvasGroup,
           _doubleRewardOverlay, _presetOverlay, _specialBoxEffectPrefab, _defaultChipIcon)

    engine::Signal<ChipInventoryItem*> OnChipClicked;

    void Initialize(std::shared_ptr<Chip> chip, bool isInInventory, bool useUnitPicto);
    void SetEmpty();
    void SetSelected(bool selected);
    void SetAttention(bool show);
    void SetNewIconState(bool isNew);
    void SetBlocked(bool blocked);
    void SetInactive();
    void SetActive();
    // A non-empty text shows the preset overlay with it; an empty one hides the overlay.
    void SetPresetNumbers(const std::string& presetNumbers);
    void SetDoubleRewardDisplay(bool show);
    // Shows the doubled-reward mark; completes at once.
    engine::Task<> PlayDoubleIconBounceAsync();
    void UpdateQuantityDisplay(int displayQuantity);
    void UpdateQuantity(int newQuantity);
    void SetSpecialBoxEffect(bool show);
    const std::shared_ptr<Chip>& GetChip() const { return _chip; }

    // The press too, so a cell inside a scrolling list takes its own click.
    unsigned HandledEvents() const override { return kDown | kClick; }
    void OnPointerClick(engine::PointerEvent& event) override;
    // The click as the tutorial and the driver's steps press it.
    void Press();

    // "icon_dr.frost" for DrFrost, else "icon_" and the member name in lower case.
    static std::string UnitPictoName(EUnitType unit);

private:
    void Awake() override;
    void OnDestroy() override;
    void Refresh();
    void OnLockChanged(bool locked);
    void StopListening();

    std::shared_ptr<Chip> _chip;
    uint64_t _lockListener = 0;
    bool _isBlocked = false;
    bool _showAttention = false;
    bool _isInactive = false;
    bool _useUnitPicto = false;
    engine::Ref<engine::Node> _specialBoxEffectInstance;
};

}  // namespace cb
