// The badges of the limited-time live events. Every check follows one pattern: make the event's
// nodes, take every value as off, compute them while the event runs for the player, then set every
// node in its order; so an event whose window closed turns all of its nodes off.
#include "core/managers/managers.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/revoruze_dazer/revoruze_dazer_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"
#include "lobby/badges/red_dot_manager.h"
#include "player/currency/currency_manager.h"
#include "shop/gold/gold_shop_manager.h"
#include "shop/time_limited/time_limited_shop_manager.h"

namespace cb {

namespace {

// A watering cycle with this many waterings lights the event by itself.
constexpr int32_t kWateringsForRootBadge = 100;

int32_t Tickets(ECurrencyType currency) {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet ? wallet->GetCurrency(currency) : 0;
}

}  // namespace

bool RedDotManager::IsEventRunning(EEventType type) {
    auto schedule = Managers::Find<EventScheduleManager>();
    return schedule && schedule->GetActiveUnlockedEventByType(type);
}

// ---- CurtainCall: a game in progress hides the play badge.

void RedDotManager::CheckCurtainCallAvailability() {
    EnsureCurtainCallNodes();
    auto event = Managers::Find<CurtainCallManager>();
    bool missions = false;
    bool play = false;
    bool package = false;
    bool pass = false;
    bool reward = false;
    if (event && IsEventRunning(EEventType::CurtainCall)) {
        if (CurtainCallQuestService* quests = event->QuestService())
            for (const CurtainCallQuestDataSO& quest : quests->GetAllQuests())
                if (quests->CanClaimQuest(quest.eventquestID)) {
                    missions = true;
                    break;
                }
        play = Tickets(ECurrencyType::CurtainCallCurrency) > 0 && !event->GetSaveData()->ccMiniGameInProgress;
        if (CurtainCallShopService* shop = event->ShopService()) {
            shop->EnsureDailyResetIfNeeded();
            package = shop->HasFreePackageAvailable();
        }
        if (CurtainCallPassService* passService = event->PassService())
            pass = passService->HasClaimableReward();
        reward = event->HasUnclaimedPreviousSeasonReward();
    }
    SetRedDotActive("Lobby.Event.CurtainCall.Missions", missions);
    SetRedDotActive("Lobby.Event.CurtainCall.Play", play);
    SetRedDotActive("Lobby.Event.CurtainCall.Shop.Package", package);
    SetRedDotActive("Lobby.Event.CurtainCall.Shop.Pass", pass);
    SetRedDotActive("Lobby.Event.CurtainCall.Reward", reward);
}

void RedDotManager::CheckCurtainCallEntryAvailability() { CheckCurtainCallAvailability(); }

// ---- VuzivazizEdodade: a full watering cycle lights the event by itself.

void RedDotManager::CheckVuzivazizEdodadeAvailability() {
    EnsureWRNodes();
    auto event = Managers::Find<VuzivazizEdodadeManager>();
    bool missions = false;
    bool waterShop = false;
    bool pass = false;
    bool root = false;
    if (event && IsEventRunning(EEventType::VuzivazizEdodade)) {
        for (const VuzivazizEdodadeQuestDataSO& quest : event->GetAllQuests())
            if (event->CanClaimQuest(quest.eventquestID)) {
                missions = true;
                break;
            }
        for (const VuzivazizEdodadeEventPackageDataSO& package : event->GetWaterPackages())
            if (package.purchaseType == EPurchaseType::Free &&
                package.shopCycleType == EShopCycleType::Daily && !event->IsWaterPackageSoldOut(package.id)) {
                waterShop = true;
                break;
            }
        if (const auto* levels = event->GetPassData())
            for (const VuzivazizEdodadePassDataSO& level : *levels)
                if (event->CanClaimPassReward(level.level, false) ||
                    event->CanClaimPassReward(level.level, true)) {
                    pass = true;
                    break;
                }
        root = event->WateredCountInCycle() >= kWateringsForRootBadge || missions || waterShop || pass;
    }
    SetRedDotActive("Lobby.Event.VuzivazizEdodade.Missions", missions);
    SetRedDotActive("Lobby.Event.VuzivazizEdodade.WaterShop", waterShop);
    SetRedDotActive("Lobby.Event.VuzivazizEdodade.Pass", pass);
    SetRedDotActive("Lobby.Event.VuzivazizEdodade", root);
}

// ---- RevoruzeDazer: its own active flag, with no calendar.

void RedDotManager::CheckRevoruzeDazerAvailability() {
    auto event = Managers::Find<RevoruzeDazerManager>();
    SetRedDotActive("Lobby.Event.RevoruzeDazer.Claim", event && event->IsEventActive() && event->CanClaim());
}

// ---- HalfAnniversary: its own active flag, and nothing at all without its manager.

void RedDotManager::CheckHalfAnniversaryRewardAvailability() {
    auto event = Managers::Find<HalfAnniversaryManager>();
    if (!event) return;
    EnsureHalfAnniversaryNodes(*event);
    const bool active = event->IsEventActive();
    for (const HalfAnniversaryDataData& row : event->KillRewards())
        SetRedDotActive(
            HalfAnniversaryKillRewardNode(row.id),
            active && event->GetKillRewardState(row) == HalfAnniversaryManager::ERewardState::Claimable);
    const ICumulativeRechargeProvider& mileage = *event;
    for (const CumulativeRechargeTier& tier : mileage.Tiers())
        SetRedDotActive(HalfAnniversaryTierNode(tier.Id),
                        active && mileage.GetState(tier) == ECumulativeRewardState::Claimable);
    SetRedDotActive("Lobby.HalfAnniversary.CardFlip.Shop.Free",
                    active && event->HasClaimableFreeShopProduct());
}

}  // namespace cb
