// The small widgets of the refinement screens: the side slot that picks a worn item's slot type, a
// bonus line with its gauge and lock, the special effect's line with its lock, and the before and
// after of a replaced effect. A bonus line shows a run's outcome as a preview and animates into it
// on confirmation.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/data/shared_enums.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tween/ease.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Equipment;
class EquipmentSlot;
struct EquipmentBonusOption;

// The screen reads EquipmentType() first, looks that type up among the worn items and then calls
// Initialize. A slot whose type has nothing worn gets neither that call nor a click handler from
// the screen.
class EquipmentRefinementSlot : public engine::Component {
public:
    engine::Ref<EquipmentSlot> _equipmentSlot;
    engine::Ref<engine::Node> _selectedIndicator;
    engine::Ref<engine::Button> _slotButton;
    float _selectedScale = 1.1f;
    float _animationDuration = 0.3f;
    EquipmentType _equipmentType = EquipmentType::Shield;
    FIELDS(_equipmentSlot, _selectedIndicator, _slotButton, _selectedScale, _animationDuration,
           _equipmentType)

    engine::Signal<cb::EquipmentType> OnSlotClicked;

    void Initialize(cb::EquipmentType type, std::shared_ptr<cb::Equipment> equipment);
    void UpdateEquipment(std::shared_ptr<cb::Equipment> equipment);
    void UpdateDisplay();
    void SetSelected(bool selected);
    void UpdateSelectedState();
    bool IsRefinable() const;
    void SetEnabled(bool enabled);
    cb::EquipmentType EquipmentType() const { return _equipmentType; }
    const std::shared_ptr<cb::Equipment>& Equipment() const { return _equipment; }
    bool IsSelected() const { return _isSelected; }

private:
    void Awake() override;
    void OnDestroy() override;

    // Shared ownership keeps the item alive while the widget holds it. After a run the screen
    // passes the worn item in again through UpdateEquipment.
    std::shared_ptr<cb::Equipment> _equipment;
    bool _isSelected = false;
    engine::Vec2 _originalScale{1, 1};
};

// A row goes from Bind to ShowReforgeResult after a run, and to ConfirmResult on confirmation. The
// screen turns the lock off for the preview and on again afterwards.
class EquipmentBonusStatSlot : public engine::Component {
public:
    static constexpr std::string_view LOCK_SPRITE = "<sprite name=\"icon_lock\">";
    static constexpr std::string_view UNLOCK_SPRITE = "<sprite name=\"icon_unlock\">";
    static constexpr std::string_view STAR_EMPTY_SPRITE = "<sprite name=\"icon_star_empty\">";
    static constexpr std::string_view STAR_FILLED_SPRITE = "<sprite name=\"icon_star_yellow\">";
    // Increased() needs a gain above this margin, so float noise does not count as a rise: 5 to
    // 5.0005 is no increase, 5 to 5.002 is one.
    static constexpr float kIncreaseEpsilon = 0.001f;

    engine::Ref<engine::UiText> _nameText, _valueText;
    engine::Ref<engine::Button> _lockButton;
    engine::Ref<engine::UiImage> _backgroundImage;
    std::string _backgroundUnlockedSprite, _backgroundLockedSprite;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::RectTransform> _increaseFill;
    engine::Color _changeHighlightColor{0.42f, 1, 0, 1};
    float _confirmAnimDuration = 0.3f;
    engine::Ease _confirmAnimEase = engine::Ease::OutCubic;
    FIELDS(_nameText, _valueText, _lockButton, _backgroundImage, _backgroundUnlockedSprite,
           _backgroundLockedSprite, _slider, _increaseFill, _changeHighlightColor, _confirmAnimDuration,
           _confirmAnimEase)

    engine::Signal<int32_t> OnLockToggled;

    // optionIndex is the option's position in the item's bonusOptions, not the row's place on
    // screen; options without a stat get no row, so the two can differ. maxValue is 0 when there
    // is no equipment manager.
    void Bind(int32_t optionIndex, const EquipmentBonusOption* option, float maxValue,
              const std::string& statName, bool locked);
    // before is null when the item had no option at this index ahead of the run, and beforeName is
    // then empty. The screen skips the call when after would be null.
    void ShowReforgeResult(const EquipmentBonusOption* before, const EquipmentBonusOption* after,
                           float maxValue, const std::string& beforeName, const std::string& afterName);
    void ConfirmResult();
    void SetLockInteractable(bool interactable);
    void ToggleLock();
    // The screen matches rows to options through this index, both when a lock is toggled and when
    // a run's result is shown.
    int32_t OptionIndex() const { return _optionIndex; }
    bool IsLocked() const { return _isLocked; }

    // The pieces of the row's texts.
    bool IsMaxed(float value) const { return _maxValue > 0 && value >= _maxValue; }
    float Normalized(float value) const;
    std::string FormatValue(float value) const;
    // The returned view points at a static literal, so it stays valid after the call.
    static std::string_view StarSprite(bool maxed) { return maxed ? STAR_FILLED_SPRITE : STAR_EMPTY_SPRITE; }
    std::string FormatValueWithStar(float value, bool maxed) const;
    std::string HighlightHex() const;

private:
    void Awake() override;
    void OnDestroy() override;
    void UpdateLockVisual();
    void SetSliderNormalized(float value);
    void SetIncreaseFillRange(float from, float to);
    void HideIncreaseFill();
    void FinishConfirm();
    void StopGauge();
    bool Increased() const { return _afterValue > _beforeValue + kIncreaseEpsilon; }

    int32_t _optionIndex = 0;
    bool _isLocked = false;
    // A _maxValue of 0 means no known maximum. IsMaxed tests for that first, otherwise any value
    // from 0 up would count as maxed. With a maximum of 20, 20 is maxed and 19.5 is not.
    float _maxValue = 0, _beforeValue = 0, _afterValue = 0;
    std::string _afterName;
    bool _afterMaxed = false;
    std::string _nameBase;
};

// The screen keeps a single effect row, so the signal carries the new lock state where a bonus
// line sends its option index.
class EquipmentEffectSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _descriptionText;
    engine::Ref<engine::Button> _lockButton;
    engine::Ref<engine::UiImage> _lockButtonImage, _backgroundImage;
    std::string _lockUnlockedSprite, _lockLockedSprite, _backgroundUnlockedSprite, _backgroundLockedSprite;
    FIELDS(_descriptionText, _lockButton, _lockButtonImage, _backgroundImage, _lockUnlockedSprite,
           _lockLockedSprite, _backgroundUnlockedSprite, _backgroundLockedSprite)

    engine::Signal<bool> OnLockToggled;

    // Also called on a live row after a run, to swap in the new description with the lock state
    // the screen remembers.
    void Bind(const std::string& description, bool locked);
    void SetLockInteractable(bool interactable);
    void ToggleLock();
    void RebuildLayout();
    bool IsLocked() const { return _isLocked; }

private:
    void Awake() override;
    void UpdateLockVisual();

    bool _isLocked = false;
};

// The screen creates one of these for the first changed effect, then hides it and binds it again
// for later runs.
class EquipmentReforgeResultSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _beforeDescriptionText, _afterDescriptionText;
    FIELDS(_beforeDescriptionText, _afterDescriptionText)

    void Bind(const std::string& before, const std::string& after);
    void RebuildLayout();
};

}  // namespace cb
