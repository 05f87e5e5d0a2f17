// The workshop's enhancement tab. Levels belong to the six slot types, not to items: the tab shows
// one slot per type, the chosen type's level and attack bonus now and next, the next level's gold
// and kit price, and two actions: enhance the chosen slot, and enhance every slot. Either press buys
// as many levels as the wallet pays for.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "meta/equipment/ui/equipment_screens.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CostUIComponent;
class Equipment;
class EquipmentManager;
class TopCurrencyBoxComponent;
struct CurrencyChangedEventData;

// One selectable slot type of the tab, with its picture and level.
class EquipmentEnhancementSlot : public engine::Component {
public:
    engine::Ref<engine::Button> _slotButton;
    engine::Ref<engine::UiImage> _equipmentIcon;
    engine::Ref<engine::UiText> _enhancementLevelText;
    engine::Ref<engine::Node> _selectedIndicator, _enhancementSuccessParticle;
    float _selectedScale = 1.1f;
    float _animationDuration = 0.3f;
    EquipmentType _equipmentType = EquipmentType::Shield;
    FIELDS(_slotButton, _equipmentIcon, _enhancementLevelText, _selectedIndicator,
           _enhancementSuccessParticle, _selectedScale, _animationDuration, _equipmentType)

    engine::Signal<EquipmentType> OnSlotClicked;

    void Initialize(int32_t level);
    void Initialize(EquipmentType type, int32_t level);
    void UpdateEnhancementLevel(int32_t level, bool playEffect);
    void SetSelected(bool selected);
    EquipmentType Type() const { return _equipmentType; }
    int32_t Level() const { return _enhancementLevel; }
    bool IsSelected() const { return _isSelected; }

private:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void PlaySuccessEffect();

    int32_t _enhancementLevel = 0;
    bool _isSelected = false;
    bool _isFirstEnhancement = true;
    engine::Vec2 _originalScale{1, 1};
};

class EquipmentEnhancementUIComponent : public engine::Component {
public:
    static constexpr int32_t kFullLevel = 99;
    static constexpr std::string_view kKitSpriteFormat = "Sprites/Currency/EnforceKits/item_enforce_{0}";

    engine::Ref<engine::UiText> _equipmentTypeText, _currentLevelText, _nextLevelText,
        _currentAttackPowerText, _nextAttackPowerText;
    engine::Ref<EquipmentEnhancementSlot> _currentEquipmentSlot;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::Node> _costPanelGeneral, _enhancementSuccessParticle;
    std::vector<engine::Ref<CostUIComponent>> _costUIComponents;
    std::vector<engine::Ref<engine::Button>> _actionButtons;
    std::vector<engine::Ref<EquipmentEnhancementSlot>> _equipmentSlots;
    FIELDS(_equipmentTypeText, _currentLevelText, _nextLevelText, _currentAttackPowerText,
           _nextAttackPowerText, _currentEquipmentSlot, _topCurrencyBox, _costPanelGeneral,
           _enhancementSuccessParticle, _costUIComponents, _actionButtons, _equipmentSlots)

    void InitializeSlots();
    void SetEnhancementComponent(std::shared_ptr<Equipment> equipment,
                                 const EquipmentScreens::Labelled& actions);
    engine::Task<> PublicEnhance();
    engine::Task<> PublicBulkEnhance();
    void SelectEquipmentType(EquipmentType type);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RefreshDisplay();
    void UpdateInfoTexts();
    void UpdateCostLabels();
    void UpdateAttackTexts();
    void ResetSuccessEffect();
    void PlaySuccessEffect();
    bool Affords(EquipmentType type, bool showDisplay);
    // The toast of an all-slots enhancement that no slot can pay for: it names what is short, gold,
    // kits or both, where one text named both whichever it was.
    std::string_view ShortageToast();
    engine::Task<> EnhanceAllPassAsync();
    void ShowPassDone(EquipmentManager& gear, int32_t powerBefore);
    void OnEquipmentEnhanced(EquipmentType type, int32_t level);
    void OnCurrencyChanged(const CurrencyChangedEventData& event);
    bool IsShown() const;

    EquipmentType _selectedEquipmentType = EquipmentType::Helmet;
    bool _isFirstEnhancement = true;
    bool _isClosing = false;
};

}  // namespace cb
