// Sells a dungeon's tickets for gems or for an advert, a few of each a day; the dungeon decides
// and grants, the popup stays open over its reward popup.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class IDungeonTicketPurchase;
class TopCurrencyBoxComponent;

class DungeonTicketPurchasePopupUI : public UIBase {
public:
    static constexpr std::string_view kGoldTicketAdSprite = "Sprites/Currency/Luck_Icon";

    engine::Ref<engine::Button> backgroundCloseButton, closeButton, adPurchaseButton, gemPurchaseButton;
    engine::Ref<TopCurrencyBoxComponent> topCurrencyBox;
    engine::Ref<engine::UiImage> adTicketImage, gemTicketImage;
    engine::Ref<engine::UiText> adRemainingCountText, gemCostText, gemRemainingCountText;
    FIELDS(backgroundCloseButton, closeButton, adPurchaseButton, gemPurchaseButton, topCurrencyBox,
           adTicketImage, gemTicketImage, adRemainingCountText, gemCostText, gemRemainingCountText)

    // Called by whoever opened the popup, right after opening it. The dungeon outlives the popup.
    void Initialize(IDungeonTicketPurchase* dungeon);

private:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;
    void OnClose();
    void OnAdPurchase();
    void OnGemPurchase();

    IDungeonTicketPurchase* _dungeonManager = nullptr;
    engine::Ref<CurrencyManager> _currencyManager;
    bool _showsCounters = false;
};

}  // namespace cb
