/*
 * Runs one unit slot of a strip: it shows either a unit with icon, rank and selection progress, or
 * an empty container. Initialize stores the slot index and two callbacks and empties the slot;
 * SetUnitInfo fills it, and UpdateSelectionCount later redraws just the progress picture. The
 * _hasUnit flag picks the visible container and gates both callbacks, which receive the slot
 * index. The particle burst is created on first use and then kept for replays.
 */
#include "battle/cards/ui/unit_slot_component.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/upgrades/card_visual_config.h"

namespace cb {

REGISTER_COMPONENT(UnitSlotComponent, "_unitPresentContainer", "_unitAbsentContainer", "_combineInfoButton",
                   "_selectedCardsInfoButton", "_unitIcon", "_rankText", "_selectionStatusImage",
                   "_hoverCanvasGroup");

namespace {
// Length of the progress cycle: the status picture starts over after every fourth selection.
constexpr int32_t kCardsPerRank = 4;
constexpr int32_t kMaxSelections = 12;
// Index of the finished picture, so the sprite list needs at least five entries for it to be used.
constexpr size_t kFinishedPicture = 4;
constexpr int32_t kShownRankCap = 3;  // outside the Ark the strip shows at most rank 3
constexpr float kHoverAlpha = 1.1f;
}  // namespace

void UnitSlotComponent::Awake() {
    if (_combineInfoButton) {
        // Disconnecting first keeps one connection per button even if Awake runs again.
        _combineInfoButton->onClick.DisconnectOwner(this);
        _combineInfoButton->OnClick(this, &UnitSlotComponent::OnSlotClicked);
    }
    if (_selectedCardsInfoButton) {
        _selectedCardsInfoButton->onClick.DisconnectOwner(this);
        _selectedCardsInfoButton->OnClick(this, &UnitSlotComponent::OnSelectedCardsInfoClicked);
    }
    if (_hoverCanvasGroup) _hoverCanvasGroup->alpha = 1;
}

void UnitSlotComponent::OnDestroy() {
    if (_combineInfoButton) _combineInfoButton->onClick.DisconnectOwner(this);
    if (_selectedCardsInfoButton) _selectedCardsInfoButton->onClick.DisconnectOwner(this);
}

void UnitSlotComponent::Initialize(int32_t slotIndex, SlotCallback onSlotClicked,
                                   SlotCallback onSelectedCardsInfoClicked) {
    _slotIndex = slotIndex;
    _onSlotClicked = std::move(onSlotClicked);
    _onSelectedCardsInfoClicked = std::move(onSelectedCardsInfoClicked);
    // A slot starts empty, and neither callback can fire until SetUnitInfo has supplied a unit.
    SetEmptyState();
}

void UnitSlotComponent::SetEmptyState() {
    // Clears unit, rank and count together so nothing of the previous unit remains; the mode flag
    // stays until SetUnitInfo sets it again.
    _unitType.reset();
    _currentRank = 0;
    _selectionCount = 0;
    _hasUnit = false;
    // A burst from the previous unit must not linger over the new state. The node is only switched
    // off and can be replayed.
    HideParticle();
    UpdateContainers();
    if (_combineInfoButton) _combineInfoButton->interactable = false;
}

void UnitSlotComponent::SetUnitInfo(EUnitType unitType, int32_t currentRank, int32_t selectionCount,
                                    bool isArkMode) {
    _unitType = unitType;
    _currentRank = currentRank;
    _selectionCount = selectionCount;
    _isArkMode = isArkMode;
    // Must be set before UpdateContainers and DrawUnit, which read it to choose the container and
    // enable the combine button.
    _hasUnit = true;
    HideParticle();
    UpdateContainers();
    DrawUnit();
}

void UnitSlotComponent::UpdateContainers() {
    if (_unitPresentContainer) _unitPresentContainer->SetActive(_hasUnit);
    if (_unitAbsentContainer) _unitAbsentContainer->SetActive(!_hasUnit);
}

void UnitSlotComponent::DrawUnit() {
    if (_unitType && _unitIcon) {
        const std::string icon = CardVisualConfig::GetUnitIconPath(*_unitType);
        // If the sprite is not found, the icon keeps its previous picture.
        if (ResourceUtility::LoadSprite(icon)) {
            _unitIcon->SetSprite(icon);
            _unitIcon->color = engine::Color::White();
        }
    }
    if (_rankText) {
        // Only the shown number is capped: rank 5 reads 3 outside Ark mode and 5 inside it, while
        // _currentRank keeps 5.
        const int32_t shown = !_isArkMode && _currentRank > kShownRankCap ? kShownRankCap : _currentRank;
        _rankText->SetText(std::to_string(shown));
    }
    DrawSelectionStatus();
    if (_combineInfoButton) _combineInfoButton->interactable = _hasUnit;
}

size_t UnitSlotComponent::StatusPictureIndex(int32_t selectionCount, size_t pictureCount, bool isArkMode,
                                             bool finishedPicturePresent) {
    // Protects the subtraction below: with an unsigned count of 0, pictureCount - 1 would wrap to
    // a huge number.
    if (pictureCount == 0) return 0;
    // The second modulo keeps the step within 0 to 3 for negative counts too: 6 gives 2, and -1
    // gives -1 + 4 = 3.
    const int32_t step = ((selectionCount % kCardsPerRank) + kCardsPerRank) % kCardsPerRank;
    // A short picture list repeats its last entry: with three pictures, step 3 uses index 2.
    size_t index = std::min(static_cast<size_t>(step), pictureCount - 1);
    // At 12 selections the step is 0, which would look like no progress, so the finished picture
    // replaces it outside Ark mode. A count of 13 has step 1 and shows the ordinary picture again.
    if (pictureCount > kFinishedPicture && step == 0 && selectionCount >= kMaxSelections && !isArkMode &&
        finishedPicturePresent)
        index = kFinishedPicture;
    return index;
}

void UnitSlotComponent::DrawSelectionStatus() {
    // An empty list must stop here: StatusPictureIndex returns 0 for it, and indexing the list
    // below would then be out of range.
    if (!_selectionStatusImage || _selectionStatusSprites.empty()) return;
    const bool finished = _selectionStatusSprites.size() > kFinishedPicture &&
                          !_selectionStatusSprites[kFinishedPicture].empty();
    const size_t index =
        StatusPictureIndex(_selectionCount, _selectionStatusSprites.size(), _isArkMode, finished);
    // An empty entry means no picture for that step, and the image keeps the one it has.
    if (!_selectionStatusSprites[index].empty())
        _selectionStatusImage->SetSprite(_selectionStatusSprites[index]);
}

void UnitSlotComponent::UpdateSelectionCount(int32_t selectionCount) {
    // Redraws the progress picture only; rank, icon and particles are left to their own calls.
    _selectionCount = selectionCount;
    DrawSelectionStatus();
}

void UnitSlotComponent::SetHoverState(bool hovering) {
    if (_hoverCanvasGroup) _hoverCanvasGroup->alpha = hovering ? kHoverAlpha : 1.0f;
}

void UnitSlotComponent::OnSlotClicked() {
    if (_hasUnit && _onSlotClicked) _onSlotClicked(_slotIndex);
}

void UnitSlotComponent::OnSelectedCardsInfoClicked() {
    // The _hasUnit test matters here because emptying the slot disables only the combine button,
    // so this one can still be pressed.
    if (_hasUnit && _onSelectedCardsInfoClicked) _onSelectedCardsInfoClicked(_slotIndex);
}

void UnitSlotComponent::HideParticle() {
    if (_particleEffectInstance) _particleEffectInstance->SetActive(false);
}

void UnitSlotComponent::PlayPaticle() {
    if (_particleEffectPrefab.empty()) return;
    if (!_particleEffectInstance) {
        // Created once, placed where the template puts it, and restarted on every change.
        engine::Node* burst = engine::TemplateLibrary::Main().Instantiate(_particleEffectPrefab, GetNode());
        // A failed creation leaves the reference empty, so the next call tries again.
        if (!burst) return;
        _particleEffectInstance = engine::Ref<engine::Node>(burst);
    }
    // Switching off and on again makes a burst that is already active wake anew instead of
    // carrying on.
    _particleEffectInstance->SetActive(false);
    _particleEffectInstance->SetActive(true);
    // An emitter plays once on waking; a burst that comes back starts its particles again.
    if (auto* emitter = _particleEffectInstance->GetComponentInChildren<engine::ParticleEmitter>(true)) {
        emitter->Reset();
        emitter->Play();
    }
}

}  // namespace cb
