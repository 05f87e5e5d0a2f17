// The badges of the limited-time live events. Every check follows one pattern: make the event's
// nodes, take every value as off, compute them while the event runs for the player, then set every
// node in its order; so an event whose window closed turns all of its nodes off.
#include "core/managers/managers.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/revoruze_dazer/revoruze_dazer_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"
#include "lobby/badges/red_dot_manager.h"
#include "player/currency/currency_manager.h"
#include "shop/gold/gold_shop_manager.h"
#include "shop/time_limited/time_limited_shop_manager.h"

namespace cb {

namespace {

constexpr int32_t kTenSpins = 10;
// A watering cycle with this many waterings lights the event by itself.
constexpr int32_t kWateringsForRootBadge = 100;

int32_t Tickets(ECurrencyType currency) {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet ? wallet->GetCurrency(currency) : 0;
}

// What a ticket roulette's six badges say.
struct RouletteBadges {
    bool missions = false;
    bool play = false;
    bool multiPlay = false;
    bool shop = false;
    bool pass = false;
    bool progress = false;
};

template <class Manager>
RouletteBadges ReadTicketRoulette(Manager& event, ECurrencyType currency) {
    RouletteBadges badges;
    if (auto* quests = event.QuestService()) badges.missions = quests->CanClaimAnyQuest();
    const int32_t tickets = Tickets(currency);
    badges.play = tickets >= 1;
    badges.multiPlay = tickets >= kTenSpins;
    // A due reset of the shop goes first; it may run the same check again from inside.
    if (auto* shop = event.ShopService()) {
        shop->EnsureDailyResetIfNeeded();
        badges.shop = shop->HasFreePackageAvailable();
    }
    if (auto* pass = event.PassService()) badges.pass = pass->HasClaimableReward();
    if (auto* roulette = event.RouletteService())
        badges.progress = !roulette->GetClaimableProgressIndices().empty();
    return badges;
}

void SetTicketRouletteRedDots(RedDotManager& dots, const std::string& rootId, const RouletteBadges& badges) {
    dots.SetRedDotActive(rootId + ".Missions", badges.missions);
    dots.SetRedDotActive(rootId + ".Play", badges.play);
    dots.SetRedDotActive(rootId + ".MultiPlay", badges.multiPlay);
    dots.SetRedDotActive(rootId + ".Shop", badges.shop);
    dots.SetRedDotActive(rootId + ".Pass", badges.pass);
    dots.SetRedDotActive(rootId + ".Progress", badges.progress);
}

}  // namespace

bool RedDotManager::IsEventRunning(EEventType type) {
    auto schedule = Managers::Find<EventScheduleManager>();
    return schedule && schedule->GetActiveUnlockedEventByType(type);
}

// ---- Ticket roulettes: both LuckyRoll editions ask the one manager; LuckyMinion has its own.

void RedDotManager::CheckLuckyRollAvailability() {
    EnsureLuckyRollNodes();
    auto event = Managers::Find<LuckyRollManager>();
    RouletteBadges badges;
    if (event && IsEventRunning(EEventType::LuckyRoll))
        badges = ReadTicketRoulette(*event, ECurrencyType::LuckyRollCurrency);
    SetTicketRouletteRedDots(*this, "Lobby.Event.LuckyRoll", badges);
}

void RedDotManager::CheckLuckyRollEntryAvailability() { CheckLuckyRollAvailability(); }

void RedDotManager::CheckLuckyRoll2Availability() {
    EnsureLuckyRoll2Nodes();
    auto event = Managers::Find<LuckyRollManager>();
    RouletteBadges badges;
    if (event && IsEventRunning(EEventType::LuckyRoll2))
        badges = ReadTicketRoulette(*event, ECurrencyType::LuckyRoll2Currency);
    SetTicketRouletteRedDots(*this, "Lobby.Event.LuckyRoll2", badges);
}

// A pending guaranteed piece of the featured minion counts as progress too.
void RedDotManager::CheckLuckyMinionAvailability() {
    EnsureLuckyMinionNodes();
    auto event = Managers::Find<LuckyMinionManager>();
    RouletteBadges badges;
    if (event && IsEventRunning(EEventType::LuckyMinion)) {
        const bool guaranteed = event->CanClaimGuaranteedReward();
        badges = ReadTicketRoulette(*event, ECurrencyType::LuckyMinionCurrency);
        badges.progress = guaranteed || badges.progress;
    }
    SetTicketRouletteRedDots(*this, "Lobby.Event.LuckyMinion", badges);
}

void RedDotManager::CheckBurgerPyramidAvailability() {
    EnsureBurgerPyramidNodes();
    auto event = Managers::Find<BurgerPyramidManager>();
    bool missions = false;
    bool shop = false;
    bool pass = false;
    bool play = false;
    bool multiPlay = false;
    if (event && IsEventRunning(EEventType::BurgerPyramid)) {
        if (auto* quests = event->QuestService()) missions = quests->CanClaimAnyQuest();
        if (auto* shopService = event->ShopService()) {
            shopService->EnsureDailyResetIfNeeded();
            shop = shopService->HasFreePackageAvailable();
        }
        if (auto* passService = event->PassService()) pass = passService->HasAnyClaimableReward();
        const int32_t tickets = Tickets(ECurrencyType::BurgerPyramidCurrency);
        play = tickets >= 1;
        multiPlay = tickets >= kTenSpins;
    }
    SetRedDotActive("Lobby.Event.BurgerPyramid.Missions", missions);
    SetRedDotActive("Lobby.Event.BurgerPyramid.Shop", shop);
    SetRedDotActive("Lobby.Event.BurgerPyramid.Pass", pass);
    SetRedDotActive("Lobby.Event.BurgerPyramid.Play", play);
    SetRedDotActive("Lobby.Event.BurgerPyramid.MultiPlay", multiPlay);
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
