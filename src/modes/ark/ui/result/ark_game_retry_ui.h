// The one revive of an Ark battle, offered when a snake reaches the end of its path: how much of
// the snakes was destroyed, the price (a revival injection while the player holds one, else 20
// gems) and giving up. The answer goes out as one OnClickArkRevival on the message broker, which
// the snakes' game-over flow awaits: a revive heals the bunker by half and the battle goes on, a
// give-up ends it on the defeat result. The battle stands still while the offer is up.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/values/enum_names.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
class Slider;
class Tween;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class StageManager;
class UIManager;

CB_ENUM(EArkRevivalType, int32_t, ArkRevivalInjection = 0, GemPurchase = 1)

class ArkGameRetryUI : public UIBase {
public:
    static constexpr int32_t RevivalGemCost = 20;
    static constexpr float kRespawnSeconds = 1.1f;
    static constexpr float kProgressSeconds = 0.5f;

    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::UiText> _stopRateText;
    engine::Ref<engine::Button> _revivalButton;
    engine::Ref<engine::UiImage> _revivalIcon;
    engine::Ref<engine::UiText> _revivalButtonText;
    engine::Ref<engine::UiText> _revivalDescText;
    engine::Ref<engine::Node> _currencyPanel;
    engine::Ref<engine::UiText> _currencyCountText;
    engine::Ref<engine::Button> _giveUpButton;
    engine::Ref<engine::Animator> _marineAnimator;
    FIELDS(_progressSlider, _stopRateText, _revivalButton, _revivalIcon, _revivalButtonText, _revivalDescText,
           _currencyPanel, _currencyCountText, _giveUpButton, _marineAnimator)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void OnRevivalButtonClicked();
    void OnGiveUpClicked();

    EArkRevivalType CurrentRevivalType() const { return _currentRevivalType; }
    // An injection while at least one is held, else gems.
    static EArkRevivalType DetermineRevivalType(int32_t injectionsHeld);

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void ShowProgressAsync();
    void UpdateRevivalUI();
    void ShowPurchaseConfirmation();
    void OnPurchaseConfirmed();
    // A refused spend revives nothing: the offer is decided again and waits for the next tap.
    void OnSpendRefused();
    engine::Task<> CompleteRevivalAsync();
    void Publish(bool revival);
    void HideScreen();

    EArkRevivalType _currentRevivalType = EArkRevivalType::ArkRevivalInjection;
    bool _isButtonClicked = false;
    bool _isGivingUp = false;
    bool _published = false;
    bool _timeRestored = false;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<StageManager> _stageManager;
    engine::Ref<engine::Tween> _progressTween;
};

}  // namespace cb
