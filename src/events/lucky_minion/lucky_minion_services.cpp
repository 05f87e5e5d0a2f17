#include "events/lucky_minion/lucky_minion_services.h"

#include "core/managers/cb_constants.h"
#include "events/lucky_minion/lucky_minion_manager.h"

namespace cb {

// ---- quests

void LuckyMinionQuestService::Initialize(LuckyMinionManager* manager, std::function<bool()> isEventActive) {
    _manager = engine::Ref<LuckyMinionManager>(manager);
    _isEventActive = std::move(isEventActive);
    EventQuestSettings settings;
    settings.folder = QuestResourcePath;
    settings.ticketCurrency = ECurrencyType::LuckyMinionCurrency;
    settings.xpCurrency = ECurrencyType::LuckyRollXP;
    settings.eventCurrencies = {ECurrencyType::LuckyMinionCurrency};
    settings.eventCondition = EDailyQuestCondition::LuckyMinionEventCount;
    settings.xpToPass = true;
    EventQuests::Initialize(this, std::move(settings));
}

std::optional<EventQuestHost::Fields> LuckyMinionQuestService::QuestFields() {
    if (!_manager || !_manager->HasSaveData()) return std::nullopt;
    LuckyMinionSaveData& record = *_manager->GetSaveData();
    return Fields{&record.lmConditionProgressList, &record.lmClaimedQuestIds, &record.lmDailyLastResetDate};
}

void LuckyMinionQuestService::RequestSave() {
    if (_manager) _manager->RequestSave();
}
void LuckyMinionQuestService::RefreshBadges() {
    if (_manager) _manager->RefreshEventBadges();
}
void LuckyMinionQuestService::AddPassXP(int32_t amount) {
    if (_manager && _manager->PassService()) _manager->PassService()->AddXP(amount, true);
}

// ---- ticket packages

void LuckyMinionShopService::Initialize(LuckyMinionManager* manager, std::function<bool()> isEventActive) {
    _manager = engine::Ref<LuckyMinionManager>(manager);
    TicketPackageShop::Initialize(this, std::move(isEventActive),
                                  {PackageResourcePath, ECurrencyType::LuckyMinionCurrency});
}

std::vector<ShopPurchaseEntry>* LuckyMinionShopService::DailyPurchases() {
    return _manager && _manager->HasSaveData() ? &_manager->GetSaveData()->lmPackageDailyPurchases : nullptr;
}
std::vector<ShopPurchaseEntry>* LuckyMinionShopService::SeasonPurchases() {
    return _manager && _manager->HasSaveData() ? &_manager->GetSaveData()->lmPackageSeasonPurchases : nullptr;
}
int64_t* LuckyMinionShopService::LastDailyResetDate() {
    return _manager && _manager->HasSaveData() ? &_manager->GetSaveData()->lmPackageLastDailyResetDate
                                               : nullptr;
}
int32_t LuckyMinionShopService::SeasonNumber() const {
    return _manager ? _manager->CurrentSeasonNumber() : 0;
}
void LuckyMinionShopService::RequestSave() {
    if (_manager) _manager->RequestSave();
}
void LuckyMinionShopService::SaveImmediately() {
    if (_manager) _manager->SaveImmediateAsync(false).Forget();
}
void LuckyMinionShopService::RefreshBadges() {
    if (_manager) _manager->RefreshEventBadges();
}

// ---- pass

void LuckyMinionPassService::Initialize(LuckyMinionManager* manager,
                                        engine::Ref<CurrencyManager> currencyManager) {
    _manager = engine::Ref<LuckyMinionManager>(manager);
    EventPass::Initialize(this, std::move(currencyManager),
                          {PassResourcePath, ECurrencyType::None, LuckyMinionManager::PassProductId});
}

std::optional<EventPassHost::Fields> LuckyMinionPassService::PassFields() {
    if (!_manager || !_manager->HasSaveData()) return std::nullopt;
    LuckyMinionSaveData& record = *_manager->GetSaveData();
    return Fields{&record.lmPassCurrentXP, &record.lmPassCurrentLevel, &record.lmPassPremiumUnlocked,
                  &record.lmPassClaimedRewards};
}

bool LuckyMinionPassService::IsEventRunning() const { return _manager && _manager->IsEventActive(); }

void LuckyMinionPassService::RequestSave() {
    if (_manager) _manager->RequestSave();
}
void LuckyMinionPassService::RefreshBadges() {
    if (_manager) _manager->RefreshEventBadges();
}

}  // namespace cb
