/*
 * Draws the pieces of the refinement screen: a side slot for a worn item, a bonus line with gauge
 * and lock, an effect line with lock, and a before-and-after view of a replaced effect. Each is
 * filled from outside and reports clicks through signals, leaving the response to its listeners.
 * The bonus line has the longest path: it is bound to a value, may then preview a new one beside
 * the old, and on confirmation moves its gauge to the new value. Those steps share the before and
 * after values and the name base, so preview must come before confirm.
 */
#include "meta/equipment/ui/equipment_refinement_slot.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/ui/equipment_slot.h"

namespace cb {

REGISTER_COMPONENT(EquipmentRefinementSlot, "_selectedIndicator", "_slotButton");
REGISTER_COMPONENT(EquipmentBonusStatSlot, "_backgroundImage", "_slider", "_increaseFill", "_lockButton");
REGISTER_COMPONENT(EquipmentEffectSlot, "_lockButtonImage", "_backgroundImage", "_lockButton");
REGISTER_COMPONENT(EquipmentReforgeResultSlot);

namespace {

void SetSprite(engine::UiImage* image, const std::string& sprite) {
    // An empty sprite name leaves the current picture in place, so a state without its own art
    // keeps what it had.
    if (image && !sprite.empty()) image->SetSprite(sprite);
}

}  // namespace

// ---------------------------------------------------------------- side slot

void EquipmentRefinementSlot::Awake() {
    // The resting scale is recorded once, and the selected size is computed from it, so repeated
    // selection cannot make the slot grow step by step.
    _originalScale = GetNode()->LocalScale();
    // The inner slot and the slot's own button lead to the same signal. The type sent by the inner
    // slot is ignored in favour of the one given to Initialize, so a slot with no item still
    // reports its type.
    if (_equipmentSlot)
        _equipmentSlot->OnSlotDetailClicked.Connect(
            this, [this](cb::EquipmentType) { OnSlotClicked.Emit(_equipmentType); });
    if (_slotButton) _slotButton->OnClick(this, [this] { OnSlotClicked.Emit(_equipmentType); });
    if (_selectedIndicator) _selectedIndicator->SetActive(false);
}

void EquipmentRefinementSlot::OnDestroy() {
    // The handler captures this slot, so it must be disconnected before the slot is gone.
    if (_equipmentSlot) _equipmentSlot->OnSlotDetailClicked.DisconnectOwner(this);
    engine::Tweens::Kill(GetNode());
}

void EquipmentRefinementSlot::Initialize(cb::EquipmentType type, std::shared_ptr<cb::Equipment> equipment) {
    _equipmentType = type;
    _equipment = std::move(equipment);
    UpdateDisplay();
}

// Swaps the item but keeps the type and the selection.
void EquipmentRefinementSlot::UpdateEquipment(std::shared_ptr<cb::Equipment> equipment) {
    _equipment = std::move(equipment);
    UpdateDisplay();
}

void EquipmentRefinementSlot::UpdateDisplay() {
    if (_equipmentSlot) _equipmentSlot->SetDisplayEquipment(_equipment);
}

void EquipmentRefinementSlot::SetSelected(bool selected) {
    // Setting the same state again would restart the scale tween, so it is ignored.
    if (selected == _isSelected) return;
    _isSelected = selected;
    UpdateSelectedState();
}

void EquipmentRefinementSlot::UpdateSelectedState() {
    if (_selectedIndicator) _selectedIndicator->SetActive(_isSelected);
    // Rapid switching could leave two tweens pulling the scale toward different sizes. The new one
    // starts from wherever the old one stopped, and its easing overshoots slightly before
    // settling.
    engine::Tweens::Kill(GetNode());
    engine::Tweens::ScaleTo(GetNode(), _isSelected ? _originalScale * _selectedScale : _originalScale,
                            _animationDuration)
        ->SetEase(engine::Ease::OutBack);
}

bool EquipmentRefinementSlot::IsRefinable() const {
    // The comparison is strict: a Rare item does not qualify, only rarities above it do, and an
    // empty slot never does.
    return _equipment && _equipment->rarity > EquipmentRarity::Rare;
}

void EquipmentRefinementSlot::SetEnabled(bool enabled) {
    if (_slotButton) _slotButton->SetInteractable(enabled);
}

// ---------------------------------------------------------------- bonus line

void EquipmentBonusStatSlot::Awake() {
    if (_lockButton) _lockButton->OnClick(this, &EquipmentBonusStatSlot::ToggleLock);
    HideIncreaseFill();
}

void EquipmentBonusStatSlot::OnDestroy() { StopGauge(); }

void EquipmentBonusStatSlot::StopGauge() {
    if (_slider) engine::Tweens::Kill(_slider.Get());
}

float EquipmentBonusStatSlot::Normalized(float value) const {
    // The gauge share, held between 0 and 1: with a maximum of 120, 30 gives 0.25 and 150 gives 1.
    // A maximum of zero or less gives 0 instead of a division by zero.
    return _maxValue > 0 ? std::clamp(value / _maxValue, 0.f, 1.f) : 0.f;
}

std::string EquipmentBonusStatSlot::FormatValue(float value) const {
    return engine::Compose("{0:F0}/{1:F0}", value, _maxValue);
}

std::string EquipmentBonusStatSlot::FormatValueWithStar(float value, bool maxed) const {
    return std::string(StarSprite(maxed)) + " " + FormatValue(value);
}

std::string EquipmentBonusStatSlot::HighlightHex() const {
    // Each channel is clamped before scaling so that it fits two hex digits. Red 1, green 0.5 and
    // blue 0 become 255, 128 and 0, written FF8000; alpha is left out.
    auto channel = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.f, 1.f) * 255)); };
    return engine::Compose("{0:X2}{1:X2}{2:X2}", channel(_changeHighlightColor.r),
                           channel(_changeHighlightColor.g), channel(_changeHighlightColor.b));
}

void EquipmentBonusStatSlot::Bind(int32_t optionIndex, const EquipmentBonusOption* option, float maxValue,
                                  const std::string& statName, bool locked) {
    // A confirm animation still running would go on moving the slider, and its completion would
    // overwrite the text set below.
    StopGauge();
    _optionIndex = optionIndex;
    _maxValue = maxValue;
    _isLocked = locked;
    // A missing option counts as value 0. Both values start equal because no result is pending
    // yet.
    _beforeValue = option ? option->value : 0;
    _afterValue = _beforeValue;
    _afterName = statName;
    _nameBase = statName;
    if (_valueText) _valueText->SetText(FormatValueWithStar(_beforeValue, IsMaxed(_beforeValue)));
    SetSliderNormalized(Normalized(_beforeValue));
    HideIncreaseFill();
    UpdateLockVisual();
}

// Previews a result without settling it: the text gives the new value while the slider stays at
// the old one. For 40 to 60 out of 100, the slider stands at 0.4 and the fill behind the gain
// reaches 0.6. ConfirmResult later closes that gap.
void EquipmentBonusStatSlot::ShowReforgeResult(const EquipmentBonusOption* before,
                                               const EquipmentBonusOption* after, float maxValue,
                                               const std::string& beforeName, const std::string& afterName) {
    StopGauge();
    _maxValue = maxValue;
    _beforeValue = before ? before->value : 0;
    _afterValue = after ? after->value : 0;
    _afterName = afterName;
    // Kept for FinishConfirm, which shows the star of the new value; the preview still shows the
    // old one.
    _afterMaxed = IsMaxed(_afterValue);
    // The types count as different only when both options exist and disagree, so a missing side
    // shows just the new name.
    const bool sameType = !(before && after && before->statType != after->statType);
    const std::string hex = HighlightHex();
    // The first of the three angle brackets closes the colour tag, so the player sees two of them
    // between the old and the new name.
    _nameBase = sameType ? afterName : beforeName + "<color=#" + hex + ">>>" + afterName + "</color>";
    // The star still tells the value before the run.
    const std::string_view star = StarSprite(IsMaxed(_beforeValue));
    if (_valueText)
        _valueText->SetText(Increased() ? engine::Compose("{0} <color=#{1}>{2:F0}</color>/{3:F0}", star, hex,
                                                          _afterValue, _maxValue)
                                        : std::string(star) + " " + FormatValue(_afterValue));
    SetSliderNormalized(Normalized(_beforeValue));
    if (Increased())
        SetIncreaseFillRange(0, Normalized(_afterValue));
    else
        HideIncreaseFill();
    // This also writes the name text, so it has to come after _nameBase is set.
    UpdateLockVisual();
}

// Accepts the previewed result: the old name disappears at once, and the slider then travels from
// the old share to the new one, for example from 0.4 to 0.6.
void EquipmentBonusStatSlot::ConfirmResult() {
    _nameBase = _afterName;
    UpdateLockVisual();
    const float target = Normalized(_afterValue);
    // With no gain, no slider or no duration there is nothing to animate, so the final state is
    // set directly.
    if (!Increased() || !_slider || _confirmAnimDuration <= 0) {
        FinishConfirm();
        return;
    }
    StopGauge();
    const float from = Normalized(_beforeValue);
    SetSliderNormalized(from);
    SetIncreaseFillRange(0, target);
    // The setter holds a ref and tests it, since the slider may be destroyed during the tween.
    engine::Ref<engine::Slider> slider = _slider;
    engine::Tweens::To<float>(
        _slider.Get(), [from] { return from; },
        [slider](const float& v) {
            if (slider) slider->SetValue(std::clamp(v, 0.f, 1.f), false);
        },
        target, _confirmAnimDuration)
        ->SetEase(_confirmAnimEase)
        ->OnComplete(this, &EquipmentBonusStatSlot::FinishConfirm);
}

// Common end of the animated and the direct path. It sets the exact target, so the result does not
// depend on the last tween step.
void EquipmentBonusStatSlot::FinishConfirm() {
    SetSliderNormalized(Normalized(_afterValue));
    HideIncreaseFill();
    if (_valueText) _valueText->SetText(FormatValueWithStar(_afterValue, _afterMaxed));
    // The confirmed value becomes the old value too, leaving no difference between them.
    _beforeValue = _afterValue;
}

void EquipmentBonusStatSlot::SetLockInteractable(bool interactable) {
    if (_lockButton) _lockButton->SetInteractable(interactable);
}

// The state flips and is redrawn before the signal goes out, so listeners find the slot already
// changed. They receive the line's index, not the new state.
void EquipmentBonusStatSlot::ToggleLock() {
    _isLocked = !_isLocked;
    UpdateLockVisual();
    OnLockToggled.Emit(_optionIndex);
}

void EquipmentBonusStatSlot::UpdateLockVisual() {
    SetSprite(_backgroundImage.Get(), _isLocked ? _backgroundLockedSprite : _backgroundUnlockedSprite);
    // The lock icon is part of the name text, so each change of lock or name rebuilds the whole
    // string from _nameBase.
    if (_nameText) _nameText->SetText(_nameBase + " " + std::string(_isLocked ? LOCK_SPRITE : UNLOCK_SPRITE));
}

void EquipmentBonusStatSlot::SetSliderNormalized(float value) {
    if (_slider) _slider->SetValue(std::clamp(value, 0.f, 1.f), false);
}

void EquipmentBonusStatSlot::SetIncreaseFillRange(float from, float to) {
    if (!_increaseFill) return;
    _increaseFill->GetNode()->SetActive(true);
    const float f = std::clamp(from, 0.f, 1.f);
    // The end is never left of the start: a range from 0.6 to 0.4 collapses to zero width at 0.6.
    const float t = std::clamp(std::max(to, f), 0.f, 1.f);
    // The anchors alone set the width as a share of the parent. Zero size delta and position
    // remove any offset, so the fill keeps matching the gauge when the parent is resized.
    _increaseFill->SetAnchors({f, 0}, {t, 1});
    _increaseFill->SetSizeDelta({0, 0});
    _increaseFill->SetAnchoredPosition({0, 0});
}

void EquipmentBonusStatSlot::HideIncreaseFill() {
    if (_increaseFill) _increaseFill->GetNode()->SetActive(false);
}

// ---------------------------------------------------------------- effect line

void EquipmentEffectSlot::Awake() {
    if (_lockButton) _lockButton->OnClick(this, &EquipmentEffectSlot::ToggleLock);
}

void EquipmentEffectSlot::Bind(const std::string& description, bool locked) {
    _isLocked = locked;
    if (_descriptionText) _descriptionText->SetText(description);
    UpdateLockVisual();
}

void EquipmentEffectSlot::ToggleLock() {
    _isLocked = !_isLocked;
    UpdateLockVisual();
    // Unlike the bonus line, which sends its index, this sends the new lock state.
    OnLockToggled.Emit(_isLocked);
}

void EquipmentEffectSlot::UpdateLockVisual() {
    SetSprite(_lockButtonImage.Get(), _isLocked ? _lockLockedSprite : _lockUnlockedSprite);
    SetSprite(_backgroundImage.Get(), _isLocked ? _backgroundLockedSprite : _backgroundUnlockedSprite);
}

void EquipmentEffectSlot::SetLockInteractable(bool interactable) {
    if (_lockButton) _lockButton->SetInteractable(interactable);
}

void EquipmentEffectSlot::RebuildLayout() {
    // The description is laid out first because the row around it is measured from its size. Bind
    // does not do this, so call it after the text has changed.
    if (_descriptionText) engine::UiLayout::RebuildNow(_descriptionText->GetNode());
    engine::UiLayout::RebuildNow(GetNode());
}

// ---------------------------------------------------------------- replaced effect

void EquipmentReforgeResultSlot::Bind(const std::string& before, const std::string& after) {
    if (_beforeDescriptionText) _beforeDescriptionText->SetText(before);
    if (_afterDescriptionText) _afterDescriptionText->SetText(after);
}

void EquipmentReforgeResultSlot::RebuildLayout() {
    // Both descriptions are rebuilt before the row that contains them, for the same reason as in
    // the effect line.
    if (_beforeDescriptionText) engine::UiLayout::RebuildNow(_beforeDescriptionText->GetNode());
    if (_afterDescriptionText) engine::UiLayout::RebuildNow(_afterDescriptionText->GetNode());
    engine::UiLayout::RebuildNow(GetNode());
}

}  // namespace cb
