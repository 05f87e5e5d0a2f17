/*
 * Binds the kit's quest, ticket shop and pass services to this event's resources, currencies and
 * save record. Each Initialize hands its settings to Bind once, while the record's fields are
 * reached through pointers, so the kit's changes land directly in the manager's save data. The
 * quest and pass services offer no fields until the manager has that data.
 */
#include "events/lucky_minion/lucky_minion_services.h"

#include "core/managers/cb_constants.h"
#include "events/lucky_minion/lucky_minion_manager.h"

namespace cb {

// ---- quests

void LuckyMinionQuestService::Initialize(LuckyMinionManager* manager, std::function<bool()> isEventActive) {
    EventQuestSettings settings;
    settings.folder = QuestResourcePath;
    settings.ticketCurrency = ECurrencyType::LuckyMinionCurrency;
    settings.xpCurrency = ECurrencyType::LuckyRollXP;
    settings.eventCurrencies = {ECurrencyType::LuckyMinionCurrency};
    settings.eventCondition = EDailyQuestCondition::LuckyMinionEventCount;
    settings.xpToPass = true;
    Bind(manager, std::move(isEventActive), std::move(settings));
}

std::optional<EventQuestHost::Fields> LuckyMinionQuestService::QuestFields() {
    // The check must precede the dereference below, as GetSaveData gives a pointer.
    if (!_manager || !_manager->HasSaveData()) return std::nullopt;
    LuckyMinionSaveData& record = *_manager->GetSaveData();
    // These point into the live record and not at copies, so they hold only as long as that record
    // stays in place.
    return Fields{&record.lmConditionProgressList, &record.lmClaimedQuestIds, &record.lmDailyLastResetDate};
}

// ---- ticket packages

void LuckyMinionShopService::Initialize(LuckyMinionManager* manager, std::function<bool()> isEventActive) {
    // The package purchases have their own daily and season lists and reset date, apart from the
    // exchange tab's lmShop fields. The two lists share a type, so the compiler would not notice
    // them swapped.
    Bind(manager, std::move(isEventActive), {PackageResourcePath, ECurrencyType::LuckyMinionCurrency},
         ShopFieldsOf(manager, &LuckyMinionSaveData::lmPackageDailyPurchases,
                      &LuckyMinionSaveData::lmPackageSeasonPurchases,
                      &LuckyMinionSaveData::lmPackageLastDailyResetDate));
}

// ---- pass

void LuckyMinionPassService::Initialize(LuckyMinionManager* manager,
                                        engine::Ref<CurrencyManager> currencyManager) {
    Bind(manager, std::move(currencyManager),
         {PassResourcePath, ECurrencyType::None, LuckyMinionManager::PassProductId});
}

std::optional<EventPassHost::Fields> LuckyMinionPassService::PassFields() {
    if (!_manager || !_manager->HasSaveData()) return std::nullopt;
    LuckyMinionSaveData& record = *_manager->GetSaveData();
    return Fields{&record.lmPassCurrentXP, &record.lmPassCurrentLevel, &record.lmPassPremiumUnlocked,
                  &record.lmPassClaimedRewards};
}

}  // namespace cb
