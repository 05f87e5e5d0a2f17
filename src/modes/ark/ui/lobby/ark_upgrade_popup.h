// The Ark's attack upgrades: the level and base attack now and after the next upgrade, a normal
// upgrade for Ark gold and a special one for Ark gems, each with its price and badge.
#pragma once
#include <map>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Tween;
class UiText;
}  // namespace engine

namespace cb {

class ArkManager;
class RedDotComponent;
class TopCurrencyBoxComponent;

class ArkUpgradePopup : public UIBase {
public:
    static constexpr float NUMBER_ANIMATION_DURATION = 0.35f;

    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<engine::UiText> _beforeLevelText, _beforeAttackText, _afterLevelText, _afterAttackText;
    engine::Ref<engine::Button> _normalPurchaseButton, _specialPurchaseButton;
    engine::Ref<RedDotComponent> _normalButtonRedDot, _specialButtonRedDot;
    FIELDS(_topCurrencyBox, _closeButton, _backgroundCloseButton, _beforeLevelText, _beforeAttackText,
           _afterLevelText, _afterAttackText, _normalPurchaseButton, _specialPurchaseButton,
           _normalButtonRedDot, _specialButtonRedDot)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void SetupButtons();
    void SetupRedDot();
    void SetupCurrencyBox();
    void UpdateUpgradeInfo();
    void AnimateText(engine::UiText* text, float from, float to);
    static float ParseFloat(const engine::UiText* text, float fallback);
    void KillTween(engine::UiText* text);
    void KillAllTweens();
    void OnClickCloseButton();
    void OnClickNormalPurchaseButton();
    void OnClickSpecialPurchaseButton();
    void Purchase(bool premium);

    engine::Ref<ArkManager> _arkManager;
    std::map<engine::UiText*, engine::Ref<engine::Tween>> _textTweens;
};

}  // namespace cb
