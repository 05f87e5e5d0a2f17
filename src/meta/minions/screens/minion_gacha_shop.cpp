/*
 * Runs recruits and ticket purchases for the tab. A recruit first checks the tickets: if they fall
 * short it opens the purchase popup, otherwise it awaits the pull from the gacha service and then
 * the reveal. The purchase popup calls back into the shop, which checks limit and gems again
 * before it moves any currency. The main screen supplies the managers through Initialize and is
 * told when a reveal starts and ends.
 */
#include "meta/minions/screens/minion_gacha_shop.h"

#include <algorithm>

#include "battle/minions/animation_invoke.h"
#include "core/data/balance_value_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/values/numeric.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/minions/minion_gacha_service.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/screens/minion_gacha_effect_panel.h"
#include "meta/minions/screens/minion_gacha_probability_popup.h"
#include "meta/minions/screens/minion_main_ui.h"
#include "meta/passes/battle_pass_badges.h"
#include "meta/passes/battle_pass_tab.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/material/material_shop_purchase_popup_ui.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/shop_button_component.h"

namespace cb {

REGISTER_COMPONENT(MinionGachaShop, "_skipToggle", "_shopButton", "_passButton", "_effectPanel",
                   "_animationInvoke", "_oneGachaRedDot", "_tenGachaRedDot", "_passRedDot",
                   "_probabilityButton");

namespace {
// Both recruit nodes extend the path that the main screen registers for its recruit tab.
constexpr const char* kOneGachaNode = "Lobby.Minion.MinionGacha.oneGacha";
constexpr const char* kTenGachaNode = "Lobby.Minion.MinionGacha.tenGacha";
constexpr const char* kPassNode = "Lobby.BattlePass.Minion";
constexpr ECurrencyType kTicket = MinionGachaService::TicketCurrency;
}  // namespace

// Called each time the main screen switches to this tab, so it must bear repetition. The first
// non-null managers are kept, while the screen reference is replaced on every call.
void MinionGachaShop::Initialize(MinionManager* minionManager, CurrencyManager* currencyManager,
                                 MinionMainUI* minionMainUI) {
    if (!manager && minionManager) manager = engine::Ref<MinionManager>(minionManager);
    if (!_currencyManager && currencyManager)
        _currencyManager = engine::Ref<CurrencyManager>(currencyManager);
    _minionMainUI = engine::Ref<MinionMainUI>(minionMainUI);
    InitButtons();
    Refresh();
}

void MinionGachaShop::InitButtons() {
    const CurrencyDataSO* ticket = _currencyManager ? _currencyManager->GetCurrencyData(kTicket) : nullptr;
    // The button callbacks carry a Ref and test it, so a click that arrives once the shop is gone
    // does nothing.
    engine::Ref<MinionGachaShop> self(this);
    if (_recruitButton)
        _recruitButton->Initialize(UIText::Get(oneRecruit), ticket, oneTimeRecruit, [self] {
            if (self) self->OnClickRecruit();
        });
    if (_multiRecruitButton)
        _multiRecruitButton->Initialize(UIText::Get(multiRecruit), ticket, multiTimeRecruit, [self] {
            if (self) self->OnClickMultiRecruit();
        });
}

void MinionGachaShop::Refresh() {
    if (_recruitButton) _recruitButton->UpdateCostDisplay();
    if (_multiRecruitButton) _multiRecruitButton->UpdateCostDisplay();
}

// Handlers are disconnected before they are connected, so enabling the tab repeatedly still leaves
// one handler per signal and one reaction per tap.
void MinionGachaShop::OnEnable() {
    if (_animationInvoke) {
        _animationInvoke->onAnimationInvoke.DisconnectOwner(this);
        _animationInvoke->onAnimationInvoke.Connect(this, &MinionGachaShop::OnModeAnimationComplete);
    }
    _isAnimationPlaying = false;
    if (auto badges = Managers::Find<RedDotManager>()) {
        if (_oneGachaRedDot) badges->RegisterComponent(kOneGachaNode, _oneGachaRedDot.Get());
        if (_tenGachaRedDot) badges->RegisterComponent(kTenGachaNode, _tenGachaRedDot.Get());
        if (_passRedDot) badges->RegisterComponent(kPassNode, _passRedDot.Get());
    }
    if (auto passes = FeatureBadges::Find<BattlePassBadges>())
        passes->CheckMinionBattlePassRewardAvailability();
    if (_skipToggle) {
        // isSkip outlives a disable, so the toggle is set from it to show the player's last
        // choice.
        _skipToggle->SetIsOn(isSkip, false);
        _skipToggle->onValueChanged.DisconnectOwner(this);
        _skipToggle->onValueChanged.Connect(this, &MinionGachaShop::OnSkipToggleChanged);
    }
    if (_probabilityButton) {
        _probabilityButton->onClick.DisconnectOwner(this);
        _probabilityButton->OnClick(this, &MinionGachaShop::OnClickProbability);
    }
    // The special-price shop is not part of the game yet: its button stays hidden.
    if (_shopButton) _shopButton->GetNode()->SetActive(false);
    if (_passButton) {
        _passButton->onClick.DisconnectOwner(this);
        _passButton->OnClick(this, &MinionGachaShop::OnClickPassButton);
    }
    Refresh();
}

void MinionGachaShop::OnDisable() {
    if (_skipToggle) _skipToggle->onValueChanged.DisconnectOwner(this);
    if (_probabilityButton) _probabilityButton->onClick.DisconnectOwner(this);
    if (_animationInvoke) _animationInvoke->onAnimationInvoke.DisconnectOwner(this);
}

void MinionGachaShop::OnClickRecruit() {
    AudioUtils::PlayButtonClick(1);
    // The click handler can't await, so the recruit runs on by itself and RequestRecruit deals
    // with every early exit.
    RequestRecruit(oneTimeRecruit).Forget();
}

void MinionGachaShop::OnClickMultiRecruit() {
    AudioUtils::PlayButtonClick(1);
    RequestRecruit(multiTimeRecruit).Forget();
}

// The steps run in order across two awaits: check tickets, pull, reveal, refresh. A missing
// manager or service ends it silently, and too few tickets lead to the purchase popup without a
// pull. The recruit isn't resumed after a purchase; the player has to tap again.
engine::Task<> MinionGachaShop::RequestRecruit(int32_t count) {
    MinionGachaService* service = manager ? manager->GachaService() : nullptr;
    if (!service) co_return;
    if (!service->CanPullTicket(count)) {
        ShowTicketPurchasePopup();
        co_return;
    }
    auto [results, obtained] = co_await service->PullTicketAsync(count);
    // With no results there is nothing to reveal, and the cost display is left as it was.
    if (results.empty()) co_return;
    co_await PlayGachaEffect(std::move(obtained));
    Refresh();
}

// With a panel, the screen is marked as playing before the await and released by OnGachaComplete
// through the callback. Without one, the rewards go straight to the claim popup and the mark is
// never set.
engine::Task<> MinionGachaShop::PlayGachaEffect(engine::OrderedMap<ECurrencyType, int32_t> obtained) {
    if (_effectPanel) {
        if (_minionMainUI) _minionMainUI->SetGachaPlaying(true);
        engine::Ref<MinionGachaShop> self(this);
        co_await _effectPanel->PlayEffectAsync(std::move(obtained), isSkip, [self] {
            if (self) self->OnGachaComplete();
        });
        co_return;
    }
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>())
            popup->ShowAlreadyClaimedRewards(obtained, UIText::Get("congratulations"),
                                             RewardClaimPopupUI::DefaultDescription(), nullptr);
}

void MinionGachaShop::OnGachaComplete() {
    if (_minionMainUI) _minionMainUI->SetGachaPlaying(false);
}

// The default of 30 applies only when the balance manager is absent; a value the manager returns
// is used even if it is 0. The cast holds an oversized value at the int32 limit.
int32_t MinionGachaShop::GetTicketPrice() const {
    auto values = Managers::Find<BalanceValueManager>();
    return values ? engine::SaturatingCast<int32_t>(values->GetValue(BALANCE_TICKET_PRICE_ID))
                  : kDefaultTicketPrice;
}

int32_t MinionGachaShop::GetDailyPurchaseLimit() const {
    auto values = Managers::Find<BalanceValueManager>();
    return values ? engine::SaturatingCast<int32_t>(values->GetValue(BALANCE_MAX_PURCHASE_ID))
                  : kDefaultDailyLimit;
}

// With a limit of 10 and 3 bought, 7 remain; with 12 bought the difference is -2 and the result 0.
// The upper bound is raised to at least 0 because std::clamp requires its low bound not to exceed
// the high one, which a negative limit would break.
int32_t MinionGachaShop::GetRemain() const {
    const int32_t limit = GetDailyPurchaseLimit();
    const int32_t bought = manager ? manager->GetSaveData()->dailyPurchasedCount : 0;
    return std::clamp(limit - bought, 0, std::max(limit, 0));
}

std::string MinionGachaShop::GetPurchasePopupTitle() const { return UIText::Get(additionalPopupTitle); }

// Offers single tickets for gems, up to what is left for today. These figures are a snapshot from
// when the popup opens, and OnTicketPurchase works them out anew.
void MinionGachaShop::ShowTicketPurchasePopup() {
    MaterialShopPurchasePopupUI::GenericPurchaseData data;
    data.CostType = ECurrencyType::Gem;
    data.CostAmount = GetTicketPrice();
    data.RewardType = kTicket;
    data.RewardAmount = 1;
    data.MaxPurchaseCount = GetRemain();
    data.DailyPurchaseLimit = GetDailyPurchaseLimit();
    data.CurrentPurchaseCount = manager ? manager->GetSaveData()->dailyPurchasedCount : 0;
    engine::Ref<MinionGachaShop> self(this);
    data.OnPurchase = [self](int32_t quantity) {
        if (self) self->OnTicketPurchase(quantity);
    };
    MaterialShopPurchasePopupUI::Show(std::move(data));
}

// All checks come before the first change, so a refused purchase leaves gems, tickets and the
// daily count untouched. A refusal is silent.
void MinionGachaShop::OnTicketPurchase(int32_t quantity) {
    if (quantity < 1 || !manager || !_currencyManager) return;
    const int32_t price = GetTicketPrice();
    // Three tickets at 30 gems cost 90. An overflowing product stays at the int32 maximum, where
    // plain multiplication could wrap to a small or negative cost.
    const int32_t total = engine::SaturatingMul(quantity, price);
    if (GetRemain() < quantity || !_currencyManager->CanAfford(ECurrencyType::Gem, total, false)) return;
    _currencyManager->ModifyCurrency(ECurrencyType::Gem, -total);
    _currencyManager->ModifyCurrency(kTicket, quantity);
    // Counted in tickets, not in purchases, and raised before the save so that the saved data
    // includes it.
    manager->GetSaveData()->dailyPurchasedCount += quantity;
    // Not awaited, so the reward popup opens without waiting for the save.
    manager->SaveAsync();
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>())
            popup->ShowAlreadyClaimedRewards({{kTicket, quantity}}, UIText::Get("congratulations"), "",
                                             nullptr);
    Refresh();
}

void MinionGachaShop::OnClickProbability() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Show<MinionGachaProbabilityPopup>();
}

void MinionGachaShop::OnClickShopButton() {
    AudioUtils::PlayButtonClick(1);
    ScreenRegistry::ShowByName("SpecialPriceShopPopup");
}

void MinionGachaShop::OnClickPassButton() {
    AudioUtils::PlayButtonClick(1);
    // The first parameter asks for the pass screen's minion tab.
    ScreenRegistry::ShowByName("AllBattlePassUI", {UIParam(EBattlePassTab::Minion), UIParam(false)});
}

}  // namespace cb
