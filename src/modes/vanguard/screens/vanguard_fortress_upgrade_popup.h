// The duel fortress's attack: the level and attack now and after one more level (counting up), and
// the two ways to buy a level, with standard stones or with special stones.
#pragma once
#include <map>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"

namespace engine {
class Button;
class Tween;
class UiText;
}  // namespace engine

namespace cb {

class TopCurrencyBoxComponent;
enum class ECurrencyType : int32_t;

class VanguardFortressUpgradePopup : public VanguardPopupBase {
public:
    static constexpr float NUMBER_ANIMATION_DURATION = 0.35f;

    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<engine::Button> _backgroundCloseButton, _normalPurchaseButton, _specialPurchaseButton;
    engine::Ref<engine::UiText> _beforeLevelText, _beforeAttackText, _afterLevelText, _afterAttackText;
    FIELDS(_closeButton, _topCurrencyBox, _backgroundCloseButton, _normalPurchaseButton,
           _specialPurchaseButton, _beforeLevelText, _beforeAttackText, _afterLevelText, _afterAttackText)

    void OnClickNormalPurchaseButton();
    void OnClickSpecialPurchaseButton();
    void UpdateUpgradeInfo();
    // The text as a number; `fallback` when it is missing, empty or no number.
    static float ParseFloat(const engine::UiText* text, float fallback);

private:
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void TryUpgrade(bool premium, ECurrencyType currency);
    void AnimateText(engine::UiText* text, float from, float to);
    static void UpdateButtonCost(engine::Button* button, int32_t cost);
    void KillAllTweens();

    std::map<engine::UiText*, engine::Ref<engine::Tween>> _textTweens;
};

}  // namespace cb
