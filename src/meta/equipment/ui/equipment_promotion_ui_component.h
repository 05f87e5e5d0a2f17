// The workshop's promotion tab: the worn items as side slots, the chosen one beside its promoted
// form (attack, number of bonus lines, special effect), the price in reforge currency and promotion
// stones, and the panel that celebrates a promotion. What qualifies, the price and the result are
// the manager's rules.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_params.h"

namespace engine {
class Animator;
class Button;
class Node;
class Tween;
class UiText;
}  // namespace engine

namespace cb {

class CostUIComponent;
class Equipment;
class EquipmentRefinementSlot;
class EquipmentSlot;
class MinionUpgradeText;
class TopCurrencyBoxComponent;

// Plays after a promotion: the item before turns into the item after, the attack gain counts up,
// and only then may the panel be closed. Its timeline calls the three animation events.
class PromotionEffectPanel : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<EquipmentSlot> _equipmentSlot;
    engine::Ref<engine::UiText> _powerCountText, _detailText;
    engine::Ref<engine::Button> _backgroundCloseButton;
    float _powerCountDuration = 0.6f;
    std::string _powerCountFormat = "+{0:F0}";
    FIELDS(_animator, _equipmentSlot, _powerCountText, _detailText, _backgroundCloseButton,
           _powerCountDuration, _powerCountFormat)

    void Play(std::shared_ptr<Equipment> before, std::shared_ptr<Equipment> after, UIAction onClosed);
    void AnimEvent_ShowPromotedEquipment();
    void AnimEvent_StartPowerCount();
    void AnimEvent_EnableClose();
    void Close();
    // Whether a tap on the dim closes the celebration yet.
    bool CanClose() const;

private:
    void Awake() override;
    void OnDisable() override;
    void Wire();
    void StopCount();
    void ShowCount(float value);

    std::shared_ptr<Equipment> _afterEquipment;
    float _powerDelta = 0;
    UIAction _onClosed;
    engine::Ref<engine::Tween> _countTween;
    bool _wired = false;
};

class EquipmentPromotionUIComponent : public engine::Component {
public:
    static constexpr ECurrencyType ReforgeStoneType = ECurrencyType::ReforgeCurrency;
    static constexpr ECurrencyType PromotionStoneType = ECurrencyType::EquipmentPromotionStone;
    static constexpr std::string_view PromotionRedDotRoot = "Lobby.Character.Workshop.Promotion";
    static constexpr size_t PROMOTE_ACTION_BUTTON_INDEX = 1;
    static constexpr std::string_view PROMOTE_LABEL_KEY = "equipment_promote_button";
    static constexpr std::string_view DESC_POPUP_TITLE_KEY = "equipment_promotion_name";
    static constexpr std::string_view DESC_POPUP_CONTENT_KEY = "equipment_promotion_desc";
    static constexpr std::string_view AttackLabelKey = "ui_attack";
    static constexpr std::string_view BonusOptionCountKey = "EquipmentTraits_count";
    static constexpr std::string_view EffectUnlockKey = "EquipmentEffect_Unlock";
    static constexpr std::string_view EffectLimitBreakKey = "EquipmentEffect_LimitBreak";
    static constexpr std::string_view CannotPromoteConditionKey = "EquipmentBreakthroughCondition";
    static constexpr std::string_view CannotPromoteMaxRankKey = "Equipment_Max_Rank";
    static constexpr std::string_view kGainColor = "FDE64A";

    engine::Ref<engine::UiText> _equipmentNameText, _effectText, _cannotPromoteText;
    engine::Ref<engine::Button> _descriptionButton;
    engine::Ref<EquipmentSlot> _currentSlot, _nextSlot;
    engine::Ref<engine::Node> _arrow, _costPanelGeneral, _scrollViewport, _lockedOverlay;
    engine::Ref<MinionUpgradeText> _combatPowerText, _bonusOptionCountText;
    std::vector<engine::Ref<CostUIComponent>> _costUIComponents;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    std::vector<engine::Ref<EquipmentRefinementSlot>> _equipmentSlots;
    std::vector<engine::Ref<engine::Button>> _actionButtons;
    engine::Ref<PromotionEffectPanel> _promotionEffectPanel;
    FIELDS(_equipmentNameText, _effectText, _cannotPromoteText, _descriptionButton, _currentSlot, _nextSlot,
           _arrow, _costPanelGeneral, _scrollViewport, _lockedOverlay, _combatPowerText,
           _bonusOptionCountText, _costUIComponents, _topCurrencyBox, _equipmentSlots, _actionButtons,
           _promotionEffectPanel)

    // The number of an item's lines that carry a stat.
    static int32_t BonusOptionCount(const Equipment* equipment);

    void SetPromotionComponent(std::shared_ptr<Equipment> equipment);
    void HidePromotionEffectPanel();
    void SelectEquipmentType(EquipmentType type);
    void Promote();
    const std::shared_ptr<Equipment>& CurrentEquipment() const { return _currentEquipment; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void WireDescriptionButton();
    void WireActionButtons();
    void ShowWornSlots();
    void ShowTopCurrencies();
    void RefreshDisplay();
    void ShowItems(const std::shared_ptr<Equipment>& next, bool promotable);
    void ShowGains(const Equipment* next);
    void ShowPromoteButton(bool promotable);
    void UpdateCost();
    void BindPromoteBadge();
    void OnCurrencyChanged();

    std::shared_ptr<Equipment> _currentEquipment;
    EquipmentType _currentEquipmentType = EquipmentType::Helmet;
};

}  // namespace cb
