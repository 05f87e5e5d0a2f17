/*
 * Sells dungeon tickets through the IDungeonTicketPurchase interface, leaving limits, payment and
 * grants to the dungeon behind it. Initialize must follow showing the popup: it stores the
 * dungeon, renews the day's counters, fills the fixed texts and connects the buttons. From then on
 * Update reads the remaining counts back from the dungeon, so a tap handler only starts a purchase
 * and never touches the labels.
 */
#include "modes/gold_dungeon/screens/dungeon_ticket_purchase_popup_ui.h"

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/gold_dungeon/gold_dungeon_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(DungeonTicketPurchasePopupUI);

namespace {
std::string RemainingText(int32_t remaining) {
    return UIText::Get("remaining_purchase_count_format") + ": " + std::to_string(remaining);
}
}  // namespace

void DungeonTicketPurchasePopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // Hiding destroys the popup, so each showing needs its own Initialize.
    uiOptions.isDestroyOnHide = true;
}

void DungeonTicketPurchasePopupUI::Initialize(IDungeonTicketPurchase* dungeon) {
    // The pointer is borrowed, not owned, and the dungeon has to outlive its use here. A null
    // dungeon leaves the buttons unconnected.
    _dungeonManager = dungeon;
    if (!_dungeonManager) return;
    // Runs before the counts are read, so that yesterday's purchases do not appear as used up
    // today.
    _dungeonManager->CheckDailyPurchaseCountReset();
    _currencyManager = Managers::Find<CurrencyManager>();
    if (!_currencyManager) return;
    if (topCurrencyBox)
        topCurrencyBox->ShowWalletCurrencies({ECurrencyType::Gem, _dungeonManager->TicketCurrencyType()});
    if (Managers::Find<ResourceManager>()) {
        // Holds Update back until the popup has been set up.
        _showsCounters = true;
        if (gemCostText) gemCostText->SetText(std::to_string(IDungeonTicketPurchase::TICKET_BUY_GEM_COST));
        if (adTicketImage)
            adTicketImage->SetSprite(dynamic_cast<GoldDungeonManager*>(_dungeonManager)
                                         ? std::string(kGoldTicketAdSprite)
                                         : std::string());
        // Called directly so the counts and button states are right before the next frame.
        Update();
    }
    for (engine::Ref<engine::Button>* close : {&backgroundCloseButton, &closeButton})
        if (*close) (*close)->OnClick(this, &DungeonTicketPurchasePopupUI::OnClose);
    if (adPurchaseButton) adPurchaseButton->OnClick(this, &DungeonTicketPurchasePopupUI::OnAdPurchase);
    if (gemPurchaseButton) gemPurchaseButton->OnClick(this, &DungeonTicketPurchasePopupUI::OnGemPurchase);
}

// The counters and buttons follow the dungeon's counts each frame, so the last purchase of the day
// shows at once.
void DungeonTicketPurchasePopupUI::Update() {
    if (!_showsCounters || !_dungeonManager) return;
    const int32_t adverts = _dungeonManager->DailyRemainADTicketCount();
    const int32_t gems = _dungeonManager->DailyRemainBuyTicketCount();
    if (adRemainingCountText) adRemainingCountText->SetText(RemainingText(adverts));
    if (gemRemainingCountText) gemRemainingCountText->SetText(RemainingText(gems));
    // A button with nothing left to sell cannot be tapped; the dungeon checks the count again on
    // purchase.
    if (adPurchaseButton) adPurchaseButton->SetInteractable(adverts > 0);
    if (gemPurchaseButton) gemPurchaseButton->SetInteractable(gems > 0);
}

void DungeonTicketPurchasePopupUI::OnDestroy() {
    for (engine::Ref<engine::Button>* button :
         {&backgroundCloseButton, &closeButton, &adPurchaseButton, &gemPurchaseButton})
        if (*button) (*button)->onClick.Clear();
    // Handlers and Update test this pointer, so a late call does nothing.
    _dungeonManager = nullptr;
}

void DungeonTicketPurchasePopupUI::OnClose() {
    if (auto ui = UIManager::Find()) ui->Hide<DungeonTicketPurchasePopupUI>();
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
}

void DungeonTicketPurchasePopupUI::OnAdPurchase() {
    // The advert runs on without the popup waiting; a granted ticket shows through the next
    // Update.
    if (_dungeonManager) _dungeonManager->ADPurchaseTicket().Forget();
}

void DungeonTicketPurchasePopupUI::OnGemPurchase() {
    if (_dungeonManager) _dungeonManager->GemPurchaseTicket();
}

}  // namespace cb
