// The event's exchange tab, counted in the event's record under its season; its title has no
// fallback, and its currency is named by its key where the wallet has no row of it.
#include "events/event_shop/event_shop_contexts.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

class VuzivazizEdodadeShopContext
    : public ManagedRecordShopContext<VuzivazizEdodadeManager, VuzivazizEdodadeSaveData> {
public:
    VuzivazizEdodadeShopContext()
        : ManagedRecordShopContext(
              {EEventType::VuzivazizEdodade, ECurrencyType::WasteLandCurrency_GoldFruit, "wr_title", ""},
              {&VuzivazizEdodadeSaveData::wrShopDailyPurchases,
               &VuzivazizEdodadeSaveData::wrShopSeasonPurchases,
               &VuzivazizEdodadeSaveData::wrEventShopTabNew},
              [](VuzivazizEdodadeManager& owner) { owner.SaveAsync(false).Forget(); }) {}

protected:
    std::string CurrencyDescription() override {
        CurrencyManager* wallet = Wallet();
        if (wallet && !wallet->GetCurrencyData(_identity.currency)) return "GoldFruit";
        return CurrencyName(_identity.currency);
    }
};

const EventShopContextRegistration kShop(EEventType::VuzivazizEdodade,
                                         &MakeShopContext<VuzivazizEdodadeShopContext>);

}  // namespace

}  // namespace cb
