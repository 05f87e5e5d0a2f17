// The badges of the two live events that the sweep and the daily reset check: the golden-Dozedove
// free pick and the lucky capsule's tickets, shop and progress. An event that is not running turns
// its badges off.
#include "core/managers/managers.h"
#include "events/dozedove/event_dozedove_manager.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/schedule/event_type.h"
#include "lobby/badges/red_dot_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

constexpr int32_t kTenSpins = 10;

}  // namespace

void RedDotManager::CheckEventDozedoveFreeDrawAvailability() {
    auto dozedove = Managers::Find<EventDozedoveManager>();
    if (dozedove && IsEventRunning(EEventType::FindGoldenDozedove)) {
        SetRedDotActive("Lobby.Event.Dozedove.FreeDraw", dozedove->CheckFreeDozedoveSelectable());
        return;
    }
    SetRedDotActive("Lobby.Event.Dozedove.FreeDraw", false);
    SetRedDotActive("Lobby.Event.Dozedove", false);
}

void RedDotManager::CheckLuckyCapsuleAvailability() {
    auto capsule = Managers::Find<LuckyCapsuleManager>();
    bool play = false;
    bool multiPlay = false;
    bool shop = false;
    bool progress = false;
    if (capsule && IsEventRunning(EEventType::LuckyCapsule)) {
        auto wallet = Managers::Find<CurrencyManager>();
        const int32_t tickets = wallet ? wallet->GetCurrency(ECurrencyType::LuckyCapsuleCurrency) : 0;
        play = tickets >= 1;
        multiPlay = tickets >= kTenSpins;
        // A due reset of the shop goes first; it may run this check again from inside.
        if (LuckyCapsuleShopService* shopService = capsule->ShopService()) {
            shopService->EnsureDailyResetIfNeeded();
            shop = shopService->HasFreePackageAvailable();
        }
        progress = capsule->CanClaimGuaranteedReward();
        if (!progress)
            if (LuckyCapsuleRouletteService* roulette = capsule->RouletteService())
                for (const LuckyCapsuleProgressRewardDataSO& row : roulette->GetAllProgressRewardData())
                    if (roulette->CanClaimProgressReward(row.index)) {
                        progress = true;
                        break;
                    }
    }
    SetRedDotActive("Lobby.Event.LuckyCapsule.Play", play);
    SetRedDotActive("Lobby.Event.LuckyCapsule.MultiPlay", multiPlay);
    SetRedDotActive("Lobby.Event.LuckyCapsule.Shop", shop);
    SetRedDotActive("Lobby.Event.LuckyCapsule.Progress", progress);
}

}  // namespace cb
