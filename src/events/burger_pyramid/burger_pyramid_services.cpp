/*
 * Sets up the event's quests, pass and ticket shop on the shared event hosts, which hold the
 * common rules. Each Initialize binds a host to the manager with this event's currencies and
 * resource path. Progress is not kept here: the hosts reach it through pointers into the manager's
 * save record, and get none while there is no save data.
 */
#include "events/burger_pyramid/burger_pyramid_services.h"

#include "core/managers/cb_constants.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"

namespace cb {

// ---- quests

void BurgerPyramidQuestService::Initialize(BurgerPyramidManager* manager,
                                           std::function<bool()> isEventActive) {
    EventQuestSettings settings;
    settings.folder = QuestResourcePath;
    settings.ticketCurrency = ECurrencyType::BurgerPyramidCurrency;
    settings.xpCurrency = ECurrencyType::LuckyRollXP;
    settings.xpToPass = true;
    settings.storedRequirement = true;
    // Its own spins come through the roulette's bus event; of the rest, only these count.
    using Q = EDailyQuestCondition;
    // A condition left out of this list does not count for this event, even if other daily quests
    // use it.
    settings.fedConditions = {Q::ConsumeStamina,         Q::SpendGem, Q::KillEnemies,
                              Q::DrawEpicGacha,          Q::WatchAds, Q::LoginDaily,
                              Q::BurgerPyramidEventCount};
    settings.plainBattleEvents = true;
    settings.loginAndAdvertsFirst = false;
    settings.claimsWithoutReward = true;
    Bind(manager, std::move(isEventActive), std::move(settings));
}

void BurgerPyramidQuestService::OnSpinPerformed(int32_t spinCount) {
    // Spins reported while the event is not running are dropped, not kept for later.
    if (IsEventRunning())
        IncrementQuestProgressCapped(EDailyQuestCondition::BurgerPyramidEventCount, spinCount);
}

std::optional<EventQuestHost::Fields> BurgerPyramidQuestService::QuestFields() {
    if (!_manager || !_manager->HasSaveData()) return std::nullopt;
    BurgerPyramidSaveData& record = *_manager->GetSaveData();
    // These point into the live record, so what the host writes through them lands in the save
    // data itself; they must not be held beyond the record's life.
    return Fields{&record.bpConditionProgressList, &record.bpClaimedQuestIds, &record.bpDailyLastResetDate};
}

// ---- pass

void BurgerPyramidPassService::Initialize(BurgerPyramidManager* manager,
                                          engine::Ref<CurrencyManager> currencyManager) {
    Bind(manager, std::move(currencyManager),
         {PassResourcePath, ECurrencyType::None, std::string(CBConstants::BURGER_PYRAMID_PASS_PREMIUM_PID)});
    // Follows Bind, so that an event arriving through the subscription meets a service that
    // already has its manager and premium product id.
    SubscribeToEvents();
}

std::optional<EventPassHost::Fields> BurgerPyramidPassService::PassFields() {
    if (!_manager || !_manager->HasSaveData()) return std::nullopt;
    BurgerPyramidSaveData& record = *_manager->GetSaveData();
    // The order must match the members of Fields: XP, level, premium flag, claimed rewards.
    return Fields{&record.bpPassCurrentXP, &record.bpPassCurrentLevel, &record.bpPassPremiumUnlocked,
                  &record.bpPassClaimedRewards};
}

// ---- ticket packages

void BurgerPyramidShopService::Initialize(BurgerPyramidManager* manager,
                                          std::function<bool()> isEventActive) {
    // A sold-out refusal shows its key's text as looked up, found or not.
    Bind(manager, std::move(isEventActive),
         {PackageResourcePath, ECurrencyType::BurgerPyramidCurrency, false},
         ShopFieldsOf(manager, &BurgerPyramidSaveData::bpPackageDailyPurchases,
                      &BurgerPyramidSaveData::bpPackageSeasonPurchases,
                      &BurgerPyramidSaveData::bpPackageLastDailyResetDate));
}

}  // namespace cb
