// The recruit tab of the minion screen: a single and a multi recruit paid in recruit tickets, the
// offer to buy tickets with gems (a few a day) when they run short, and the ways to the rates,
// the special-price shop and the minion pass. A recruit plays the reveal panel, or with the skip
// toggle on shows the rewards at once.
#pragma once
#include <cstdint>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace cb {

class AnimationInvoke;
class CurrencyManager;
class MinionGachaEffectPanel;
class MinionMainUI;
class MinionManager;
class RedDotComponent;
class ShopButtonComponent;

class MinionGachaShop : public engine::Component {
public:
    static constexpr int32_t BALANCE_TICKET_PRICE_ID = 14;
    static constexpr int32_t BALANCE_MAX_PURCHASE_ID = 13;
    static constexpr int32_t kDefaultTicketPrice = 30;
    static constexpr int32_t kDefaultDailyLimit = 10;

    int32_t oneTimeRecruit = 1, multiTimeRecruit = 10;
    std::string oneRecruit = "LuckyRoll_OneCoin", multiRecruit = "LuckyRoll_TenCoin";
    std::string additionalPopupTitle = "punchking_purchase_challenge_title";
    engine::Ref<ShopButtonComponent> _recruitButton, _multiRecruitButton;
    engine::Ref<engine::Toggle> _skipToggle;
    engine::Ref<engine::Button> _probabilityButton, _shopButton, _passButton;
    engine::Ref<MinionGachaEffectPanel> _effectPanel;
    engine::Ref<AnimationInvoke> _animationInvoke;  // the tab animation's key frame
    engine::Ref<RedDotComponent> _oneGachaRedDot, _tenGachaRedDot, _passRedDot;
    FIELDS(oneTimeRecruit, multiTimeRecruit, oneRecruit, multiRecruit, additionalPopupTitle, _recruitButton,
           _multiRecruitButton, _skipToggle, _probabilityButton, _shopButton, _passButton, _effectPanel,
           _animationInvoke, _oneGachaRedDot, _tenGachaRedDot, _passRedDot)

    void Initialize(MinionManager* minionManager, CurrencyManager* currencyManager,
                    MinionMainUI* minionMainUI);
    void Refresh();
    int32_t GetTicketPrice() const;
    int32_t GetDailyPurchaseLimit() const;
    int32_t GetRemain() const;
    std::string GetPurchasePopupTitle() const;
    void OnTicketPurchase(int32_t quantity);
    void OnModeAnimationComplete() { _isAnimationPlaying = false; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void InitButtons();
    void OnClickRecruit();
    void OnClickMultiRecruit();
    void OnSkipToggleChanged(bool skip) { isSkip = skip; }
    void OnClickProbability();
    void OnClickShopButton();
    void OnClickPassButton();
    void OnGachaComplete();
    void ShowTicketPurchasePopup();
    engine::Task<> RequestRecruit(int32_t count);
    engine::Task<> PlayGachaEffect(engine::OrderedMap<ECurrencyType, int32_t> obtained);

    engine::Ref<MinionManager> manager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<MinionMainUI> _minionMainUI;
    bool isSkip = false;
    bool _isAnimationPlaying = false;
};

}  // namespace cb
