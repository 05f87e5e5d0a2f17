// Tour samples of the shared popups: each opened as one of the game's own callers opens it, with
// texts from the game's tables.
#include <optional>

#include "core/managers/managers.h"
#include "core/text/keyword_manager.h"
#include "core/text/localization_manager.h"
#include "driver/tour_samples.h"
#include "engine/device/outside_world.h"
#include "engine/device/store_client.h"
#include "engine/platform/letterbox.h"
#include "player/currency/currency_type.h"
#include "shop/material/material_shop_purchase_popup_ui.h"
#include "shop/membership/membership_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_data.h"

namespace driver {

namespace {

using cb::LocalizationManager;

constexpr float kToastSeconds = 2;
// A keyword the card texts link to, and the point of the tap on its link: the canvas's middle.
constexpr std::string_view kSampleKeyword = "freeze";
constexpr engine::Vec2 kLinkPoint{engine::Letterbox::kCanvasSize.x / 2, engine::Letterbox::kCanvasSize.y / 2};

// The loadout's question before it takes every chip off: a message, two labels, two actions.
cb::UIParams Confirm() {
    return cb::UIParams{LocalizationManager::GetLocalizedText("loadout_unequip_chips_confirm"),
                        LocalizationManager::GetLocalizedText("confirm"),
                        LocalizationManager::GetLocalizedText("cancel"), cb::UIAction{}, cb::UIAction{}};
}

// The workshop's warning when no slot can be enhanced.
cb::UIParams Toast() {
    return cb::UIParams{cb::ToastData(LocalizationManager::GetLocalizedText("toast_noupgradekit"),
                                      kToastSeconds, cb::ToastType::Warning)};
}

// What a relic draw hands out, summed, with its titles.
cb::UIParams RewardClaim() {
    cb::RewardClaimPopupUI::Rewards rewards;
    rewards[cb::ECurrencyType::Gold] = 12000;
    rewards[cb::ECurrencyType::Gem] = 300;
    rewards[cb::ECurrencyType::RareGachaKey] = 2;
    rewards[cb::ECurrencyType::RefineCurrency] = 5;
    return cb::UIParams{rewards, LocalizationManager::GetLocalizedText("congratulations"),
                        LocalizationManager::GetLocalizedText("rewards_received")};
}

// The refinement's help, as its question mark opens it.
cb::UIParams Description() {
    return cb::UIParams{LocalizationManager::GetLocalizedText("equipment_refine_desc_title"),
                        LocalizationManager::GetLocalizedText("equipment_refine_desc_content")};
}

// The minion shop's ticket purchase: a daily limit, some of it already bought today.
cb::UIParams TicketPurchase() {
    cb::MaterialShopPurchasePopupUI::GenericPurchaseData data;
    data.CostType = cb::ECurrencyType::Gem;
    data.CostAmount = 300;
    data.RewardType = cb::ECurrencyType::MinionGachaCurrency;
    data.RewardAmount = 1;
    data.DailyPurchaseLimit = 10;
    data.CurrentPurchaseCount = 3;
    data.MaxPurchaseCount = data.DailyPurchaseLimit - data.CurrentPurchaseCount;
    data.OnPurchase = [](int32_t) {};
    return cb::UIParams{data};
}

// A mode's rules: the mode's name and what it is, then the rule's title and text.
cb::UIParams RulePanel() {
    return cb::UIParams{LocalizationManager::GetLocalizedText("dungeon_horde"),
                        LocalizationManager::GetLocalizedText("contents_continue_horde_desc"),
                        LocalizationManager::GetLocalizedText("rule_challenge_title"),
                        LocalizationManager::GetLocalizedText("rule_challenge_entry")};
}

cb::UIParams KeywordTooltip() {
    auto keywords = cb::Managers::Find<cb::KeywordManager>();
    const cb::KeywordDataSO* entry = keywords ? keywords->TryGetKeyword(kSampleKeyword) : nullptr;
    if (!entry) return {};
    return cb::UIParams{entry, kLinkPoint};
}

engine::DesktopStoreClient* DesktopStore() {
    return dynamic_cast<engine::DesktopStoreClient*>(&engine::OutsideWorld::Store());
}

// The desktop store's sheet comes up when a purchase waits for the player's answer, over the
// purchase's waiting popup: the first membership is bought as its buy button buys it, so that the
// sheet names it and its price. A store that does not sell it puts up no sheet.
std::optional<cb::UIParams> StoreSheet() {
    engine::DesktopStoreClient* store = DesktopStore();
    auto memberships = cb::Managers::Find<cb::MembershipManager>();
    if (!store || !memberships || memberships->Rows().empty() || !memberships->Rows().front())
        return std::nullopt;
    cb::ServerLoadingPopupUI::Show(LocalizationManager::GetLocalizedText("purchase_loading"));
    store->Purchase(memberships->Rows().front()->productId);
    if (store->AwaitingProduct().empty()) {
        cb::ServerLoadingPopupUI::Hide();
        return std::nullopt;
    }
    return cb::UIParams{};
}

// The sheet's cancel: the store hears the answer and closes the sheet, and the purchase's failure
// takes the waiting popup down.
void CancelStoreSheet(cb::UIBase&) {
    if (engine::DesktopStoreClient* store = DesktopStore())
        store->Decide(engine::DesktopStoreClient::Decision::Cancel);
}

const TourSampleRegistration kConfirm("ConfirmPopupUI", &Confirm);
const TourSampleRegistration kToast("ToastUI", &Toast);
const TourSampleRegistration kRewardClaim("RewardClaimPopupUI", &RewardClaim);
const TourSampleRegistration kDescription("DescriptionPopup", &Description);
const TourSampleRegistration kTicketPurchase("MaterialShopPurchasePopupUI", &TicketPurchase);
const TourSampleRegistration kKeywordTooltip("KeywordTooltipUI", &KeywordTooltip);
const TourSampleRegistration kRulePanel("RulePanelPopup", &RulePanel);
const TourSampleRegistration kStoreSheet("StorePurchaseSheetUI", TourPlace::Lobby, &StoreSheet, 0,
                                         &CancelStoreSheet);

}  // namespace

}  // namespace driver
