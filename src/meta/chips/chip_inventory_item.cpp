/*
 * Fills one chip cell from a shared chip and keeps its badges, dimming and click in step with it.
 * Initialize drops the listener on the earlier chip, takes the new one, then either blanks the
 * cell through SetEmpty or connects to the chip's lock signal and draws everything through
 * Refresh. The setters change single layers afterwards; attention and block are also kept as
 * flags, so that the next Refresh shows them again. Widgets are tested before use, so a template
 * may leave some out. Clicks go through Press, which hands the cell itself to the listeners.
 */
#include "meta/chips/chip_inventory_item.h"
#include "ui/widgets/special_box_effect.h"

#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/invariant_text.h"
#include "meta/chips/chip.h"

namespace cb {

REGISTER_COMPONENT(ChipInventoryItem, "_typeRarityBackground", "_slotTypeIcon", "_lockIcon", "_newIcon",
                   "_reddotIcon", "_blockImage", "_selectedIcon", "_quantityText", "_presetNumberText",
                   "_canvasGroup", "_doubleRewardOverlay", "_presetOverlay");

namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr float kInactiveAlpha = 0.5f;
constexpr std::string_view kUnitPictoFolder = "Sprites/UI/Vanguard/";

void Show(const engine::Ref<engine::UiImage>& image, bool shown) {
    if (image) image->GetNode()->SetActive(shown);
}
void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// The path's sprite, or none when it does not load.
std::optional<std::string> Loaded(const std::string& path) {
    // Returning nothing on a failed load lets callers chain a fallback with value_or or try
    // another path.
    auto sprite = ResourceUtility::LoadSprite(path);
    return sprite ? std::optional<std::string>(sprite->path) : std::nullopt;
}

}  // namespace

std::string ChipInventoryItem::UnitPictoName(EUnitType unit) {
    // Lower-casing the member name would give "icon_drfrost", without the dot that this name
    // carries.
    if (unit == EUnitType::DrFrost) return "icon_dr.frost";
    return "icon_" + engine::AsciiLower(engine::EnumName(unit));
}

// The cell's own group dims it when the template names none.
void ChipInventoryItem::Awake() {
    if (!_canvasGroup)
        if (auto* own = GetNode()->GetComponent<engine::UiGroup>())
            _canvasGroup = engine::Ref<engine::UiGroup>(own);
}

void ChipInventoryItem::OnDestroy() { StopListening(); }

// Must run while _chip still holds the chip that was connected to, hence before Initialize
// replaces it. An id of 0 means no connection, so calling this twice does no harm.
void ChipInventoryItem::StopListening() {
    if (_chip && _lockListener) _chip->OnLockStateChanged.Disconnect(_lockListener);
    _lockListener = 0;
}

void ChipInventoryItem::Initialize(std::shared_ptr<Chip> chip, bool isInInventory, bool useUnitPicto) {
    StopListening();
    _chip = std::move(chip);
    _useUnitPicto = useUnitPicto;
    if (!_chip) {
        SetEmpty();
        return;
    }
    // The type frame stays hidden after this: Refresh gives it a sprite and colour but switches on
    // only the rarity background.
    if (!isInInventory) Show(_typeRarityBackground, false);
    _lockListener = _chip->OnLockStateChanged.Connect(this, &ChipInventoryItem::OnLockChanged);
    Refresh();
    SetDoubleRewardDisplay(false);
    if (_presetNumberText) _presetNumberText->SetText("");
    Show(_presetOverlay, false);
    SetSpecialBoxEffect(false);
}

// Needs a chip: Initialize returns before this call when there is none.
void ChipInventoryItem::Refresh() {
    UpdateQuantityDisplay(_chip->quantity);
    if (_chipIcon) {
        _chipIcon->SetSprite(
            Loaded(ResourceUtility::GetChipIconPath(_chip->rarity)).value_or(_defaultChipIcon));
        _chipIcon->color = engine::Color::White();
    }
    if (_slotTypeIcon) {
        // The unit pictogram is tried first and only for the first target unit; without one, or
        // when it does not load, the slot type's is used. If that fails too, the icon keeps its
        // present sprite.
        std::optional<std::string> picto;
        if (_useUnitPicto && !_chip->targetUnits.empty())
            picto = Loaded(std::string(kUnitPictoFolder) + UnitPictoName(_chip->targetUnits.front()));
        if (!picto) picto = Loaded(ResourceUtility::GetEquipmentPictoIconPath(_chip->slotType));
        if (picto) {
            _slotTypeIcon->SetSprite(*picto);
            _slotTypeIcon->color = engine::Color::White();
        }
    }
    if (_rarityBackground && _typeRarityBackground) {
        _rarityBackground->SetSprite(
            Loaded(ResourceUtility::GetChipRarityFramePath(_chip->rarity)).value_or(_defaultChipIcon));
        _typeRarityBackground->SetSprite(
            Loaded(ResourceUtility::GetChipRarityFramePathForChipTypeFrame(_chip->rarity))
                .value_or(_defaultChipIcon));
        // White shows a sprite in its own colours.
        _rarityBackground->color = _typeRarityBackground->color = engine::Color::White();
        Show(_rarityBackground, true);
    }
    Show(_lockIcon, _chip->isLocked());
    Show(_newIcon, _chip->IsNew);
    Show(_reddotIcon, _showAttention);
    Show(_blockImage, _isBlocked);
}

// Only the count, icon, rarity background and preset layers are reset here. The grey tint lasts
// until Refresh or an activity change without a group whitens the icon.
void ChipInventoryItem::SetEmpty() {
    if (_quantityText) _quantityText->SetText("0");
    if (_chipIcon) {
        _chipIcon->SetSprite(_defaultChipIcon);
        _chipIcon->color = kGrey;
    }
    Show(_rarityBackground, false);
    Show(_presetOverlay, false);
    if (_presetNumberText) _presetNumberText->SetText("");
}

// Every cell showing the chip hears the change and asks for the synthesis badge to be checked.
void ChipInventoryItem::OnLockChanged(bool locked) {
    Show(_lockIcon, locked);
    EventManager::Dispatch(GameEventType::ChipSynthesizeAvailable);
}

void ChipInventoryItem::SetSelected(bool selected) { Show(_selectedIcon, selected); }

// Also sets the new badge from the chip, replacing what SetNewIconState last showed; without a
// chip the badge is hidden.
void ChipInventoryItem::SetAttention(bool show) {
    _showAttention = show;
    Show(_reddotIcon, show);
    Show(_newIcon, _chip && _chip->IsNew);
}

void ChipInventoryItem::SetNewIconState(bool isNew) { Show(_newIcon, isNew); }

void ChipInventoryItem::SetBlocked(bool blocked) {
    _isBlocked = blocked;
    Show(_blockImage, blocked);
}

// A group fades the whole cell to half; without one only the icon fades. The mark outlives
// Initialize, and SetActive alone lifts it.
void ChipInventoryItem::SetInactive() {
    _isInactive = true;
    if (_canvasGroup)
        _canvasGroup->alpha = kInactiveAlpha;
    else if (_chipIcon)
        _chipIcon->color = engine::Color::White().WithAlpha(kInactiveAlpha);
}

void ChipInventoryItem::SetActive() {
    _isInactive = false;
    if (_canvasGroup)
        _canvasGroup->alpha = 1;
    else if (_chipIcon)
        _chipIcon->color = engine::Color::White();
}

void ChipInventoryItem::SetPresetNumbers(const std::string& presetNumbers) {
    if (presetNumbers.empty()) {
        Show(_presetOverlay, false);
        return;
    }
    Show(_presetOverlay, true);
    if (_presetNumberText) _presetNumberText->SetText(presetNumbers);
}

void ChipInventoryItem::SetDoubleRewardDisplay(bool show) { Show(_doubleRewardOverlay, show); }

engine::Task<> ChipInventoryItem::PlayDoubleIconBounceAsync() {
    if (_doubleRewardOverlay && !_doubleRewardOverlay->ActiveSelf()) _doubleRewardOverlay->SetActive(true);
    return engine::Task<>::Completed();
}

void ChipInventoryItem::UpdateQuantityDisplay(int displayQuantity) {
    if (_quantityText) _quantityText->SetText(std::to_string(displayQuantity));
}

// Writes to the shared chip itself, so every holder of it sees the new count, whereas
// UpdateQuantityDisplay changes only the text.
void ChipInventoryItem::UpdateQuantity(int newQuantity) {
    if (_chip) _chip->quantity = newQuantity;
    UpdateQuantityDisplay(newQuantity);
}

void ChipInventoryItem::SetSpecialBoxEffect(bool show) {
    special_box_effect::Show(_specialBoxEffectInstance, _specialBoxEffectPrefab, GetNode(), show);
}

void ChipInventoryItem::OnPointerClick(engine::PointerEvent&) { Press(); }

void ChipInventoryItem::Press() {
    if (_isInactive || !_chip) return;
    OnChipClicked.Emit(this);
}

}  // namespace cb
