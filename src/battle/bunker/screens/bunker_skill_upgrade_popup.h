// The popup of one learned bunker skill: its level and the next, the description with the value
// change, the health bonus of the level, the price against what the player holds, and the button
// that raises it one level.
#pragma once
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class BunkerSkillManager;
class CurrencyManager;
class RedDotComponent;
enum class EBunkerSkillType : int32_t;

class BunkerSkillUpgradePopup : public UIBase {
public:
    engine::Ref<engine::UiText> _currentLevelText, _nextLevelText, _skillDescriptionText, _healthBonusText;
    engine::Ref<engine::Button> _upgradeButton;
    engine::Ref<RedDotComponent> _upgradeButtonRedDot;
    engine::Ref<engine::Button> _costCurrencyIcon;
    engine::Ref<engine::UiText> _costText;
    engine::Ref<engine::Button> _closeButton, _backgroundButton;
    engine::Color _sufficientColor{0, 1, 0, 1};
    engine::Color _insufficientColor{1, 0, 0, 1};
    engine::Color _valueChangeColor{0, 1, 0, 1};
    FIELDS(_currentLevelText, _nextLevelText, _skillDescriptionText, _healthBonusText, _upgradeButton,
           _upgradeButtonRedDot, _costCurrencyIcon, _costText, _closeButton, _backgroundButton,
           _sufficientColor, _insufficientColor, _valueChangeColor)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void RefreshUI();
    void OnUpgradeButtonClicked();
    void OnCloseButtonClicked();
    void OnCostButtonClicked(ECurrencyType currency);
    void SetUpgradeButtonState(bool interactable, const std::string& buttonText);
    void SetCurrencyIcon(ECurrencyType currency);
    void RefreshParentBunkerUpgradeUI();
    void ClosePopup();

private:
    void OnCreate() override;
    void RefreshCostAndButton();
    engine::Task<> UpgradeAsync();
    engine::Task<> CloseAsync();
    engine::Node* Panel() const;

    engine::Ref<BunkerSkillManager> _bunkerSkillManager;
    engine::Ref<CurrencyManager> _currencyManager;
    EBunkerSkillType _currentSkillType{};
    bool _isUpgrading = false;
};

}  // namespace cb
