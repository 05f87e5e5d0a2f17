// The upgrade tab of a unit's detail popup: the unit at its current level, the listed parameters
// with what the next level adds, the critical bonus the next level brings, the price against what
// the player owns, every card that the unit's levels unlock, and the upgrade button.
#pragma once
#include <vector>

#include "battle/cards/ui/unit_card_display_data.h"
#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/ui/button.h"
#include "meta/upgrades/base_upgrade_data.h"

namespace engine {
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CardUnlockItem;
class UnitUpgradeParameterItem;
struct UnitUpgradeCompletedEventData;

// What the detail popup offers the panels that it hosts.
class IUnitDetailParent {
public:
    virtual ~IUnitDetailParent() = default;
    virtual void HideUnitDetail() = 0;
    virtual engine::Task<bool> OnUpgradeRequestedAsync(EUnitType unitType) = 0;
};

class UnitUpgradeParameterItem : public engine::Component {
public:
    engine::Ref<engine::UiText> _parameterNameText, _currentValueText;
    FIELDS(_parameterNameText, _currentValueText)

    void SetParameter(const UpgradeUIParam& parameter);
    // The value text: the current value, and the green change that the next level brings.
    static std::string ValueText(const UpgradeUIParam& parameter);
    // "+0.5", "-1.2", "+0.02": the change of a step, never shown as zero.
    static std::string SignedChange(float difference);
};

class UnitUpgradeDetailPanel : public engine::Component, public ICardDetailDisplay {
public:
    engine::Ref<engine::Node> _panelRoot;
    engine::Ref<engine::UiText> _unitNameText, _currentLevelText, _unitTypeText, _unitDescriptionText;
    engine::Ref<engine::UiImage> _unitIcon, _kitIcon;
    engine::Ref<engine::UiText> _goldCostText, _kitCostText, _criticalBonusText;
    engine::Ref<engine::Button> _upgradeButton, _cardInfoButton, _unitSkinButton;
    engine::Ref<engine::Node> _parameterContainer, _parameterItemTemplate;
    engine::Ref<engine::Node> _cardUnlockContainer, _cardUnlockItemTemplate, _cardUnlockSection;
    engine::Ref<engine::Node> _unitUpgradeEffect, _upgradeButtonEffect;
    float _upgradeButtonPressedScale = 0.92f;
    float _upgradeButtonAnimDuration = 0.08f;
    FIELDS(_panelRoot, _unitNameText, _currentLevelText, _unitTypeText, _unitDescriptionText, _unitIcon,
           _kitIcon, _goldCostText, _kitCostText, _criticalBonusText, _upgradeButton, _cardInfoButton,
           _unitSkinButton, _parameterContainer, _parameterItemTemplate, _cardUnlockContainer,
           _cardUnlockItemTemplate, _cardUnlockSection, _unitUpgradeEffect, _upgradeButtonEffect,
           _upgradeButtonPressedScale, _upgradeButtonAnimDuration)

    engine::Button* UpgradeButton() const { return _upgradeButton.Get(); }
    engine::Node* GetUpgradeButtonTransform() const;
    void Initialize(IUnitDetailParent* parent);
    void Show(EUnitType unitType, const BaseUpgradeDataSO* currentRow, const BaseUpgradeDataSO* nextRow);
    void Hide();
    bool IsShowing(EUnitType unitType) const;
    void ShowCardDetail(const UnitCardDisplayData& card) override;

    // The listed parameters of the current row, damage keys turned into the damage they deal.
    static std::vector<UpgradeUIParam> GetUIParametersWithCalculatedDamage(EUnitType unitType,
                                                                           const BaseUpgradeDataSO* current,
                                                                           const BaseUpgradeDataSO* next);
    // The unit's name in toasts and titles.
    static std::string UnitTitle(EUnitType unitType);

private:
    void OnEnable() override;
    void OnDisable() override;
    void RefreshBasicInfo();
    void RefreshCost();
    void RefreshCriticalBonus();
    void RefreshParameters();
    void RefreshCardList();
    void ClearRows();
    void OnUpgradeClicked();
    engine::Task<> UpgradeAsync();
    engine::Task<> PlaySuccessEffectsAsync();
    void OnCardInfoClicked();
    void OnUnitUpgradeCompleted(const UnitUpgradeCompletedEventData& event);

    EUnitType _currentUnitType = EUnitType::Turret;
    const BaseUpgradeDataSO* _currentData = nullptr;
    const BaseUpgradeDataSO* _nextData = nullptr;
    IUnitDetailParent* _parentUI = nullptr;  // the popup that hosts the panel
    std::vector<engine::Ref<engine::Node>> _parameterItems;
    std::vector<engine::Ref<CardUnlockItem>> _cardUnlockItems;
};

}  // namespace cb
