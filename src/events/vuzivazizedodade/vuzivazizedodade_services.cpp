/*
 * Connects three controllers, for quests, water packages and the pass, to shared event machinery.
 * Each Initialize keeps a reference to the manager, then hands the base class the controller
 * itself as host, together with its settings. Progress is reached through pointers into the
 * manager's save record, which the overrides look up anew on every call. Saves and badge refreshes
 * go back through the same manager. Without a manager or its save data the lookups yield nothing,
 * and the forwarding calls do nothing.
 */
#include "events/vuzivazizedodade/vuzivazizedodade_services.h"

#include <algorithm>

#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"

namespace cb {

// ---- quests

// Only the quests' own water is paid; spending water counts nothing, and neither swarm stages
// nor epic draws are conditions of this event.
void VuzivazizEdodadeQuestController::Initialize(VuzivazizEdodadeManager* manager,
                                                 std::function<bool()> isEventActive) {
    // Both members are set before the base is started, because the base reaches this object
    // through host overrides that read them.
    _manager = engine::Ref<VuzivazizEdodadeManager>(manager);
    _isEventActive = std::move(isEventActive);
    EventQuestSettings settings;
    settings.folder = QuestResourcePath;
    settings.ticketCurrency = VuzivazizEdodadeManager::WaterCurrencyType;
    settings.xpToPass = true;
    settings.swarmAndEpicConditions = false;
    EventQuests::Initialize(this, std::move(settings));
    // A new login day also renews the day's package and shop counts.
    if (_manager) _manager->EnsureDailyPurchaseResetIfNeeded();
}

// The save request comes first because the manager reference is cleared below. Afterwards
// IsEventRunning answers false, since the emptied function is tested before it is called.
void VuzivazizEdodadeQuestController::Shutdown(bool flushSave) {
    if (flushSave && _manager) _manager->RequestSaveImmediate();
    Dispose();
    _manager = nullptr;
    _isEventActive = nullptr;
}

std::optional<EventQuestHost::Fields> VuzivazizEdodadeQuestController::QuestFields() {
    if (!_manager || !_manager->HasSaveData()) return std::nullopt;
    // The fields point into the live record, so changes made through them land there directly and
    // are not copied back.
    VuzivazizEdodadeSaveData& record = *_manager->GetSaveData();
    return Fields{&record.wrConditionProgressList, &record.wrClaimedQuestIds, &record.wrDailyLastResetDate};
}

void VuzivazizEdodadeQuestController::RequestSave() {
    if (_manager) _manager->RequestSave();
}

void VuzivazizEdodadeQuestController::RefreshBadges() {
    if (_manager) _manager->RefreshWRRedDot();
}

// ---- water packages

void VuzivazizEdodadePackageController::Initialize(VuzivazizEdodadeManager* manager,
                                                   std::function<bool()> isEventActive) {
    _manager = engine::Ref<VuzivazizEdodadeManager>(manager);
    TicketPackageShop::Initialize(this, std::move(isEventActive),
                                  {PackageResourcePath, VuzivazizEdodadeManager::WaterCurrencyType});
    // Runs after the base has been given the package resource, since the copy asks TryGetPackage
    // which ids are packages.
    MigrateLegacyPurchaseRecords();
}

void VuzivazizEdodadePackageController::MigrateLegacyPurchaseRecords() {
    if (!_manager || !_manager->HasSaveData()) return;
    VuzivazizEdodadeSaveData& record = *_manager->GetSaveData();
    // Copies a row only when its id is a known package and the target has no row of that id. If
    // the source holds A, a package already in the target, and B, an exchange item, nothing is
    // added. The source stays as it is, and a repeated id brings over only its first row.
    auto copyMissing = [this](const std::vector<ShopPurchaseEntry>& source,
                              std::vector<ShopPurchaseEntry>& target) {
        for (const ShopPurchaseEntry& entry : source) {
            if (!TryGetPackage(entry.itemId)) continue;
            const bool present = std::any_of(target.begin(), target.end(), [&](const ShopPurchaseEntry& e) {
                return e.itemId == entry.itemId;
            });
            if (!present) target.push_back(entry);
        }
    };
    copyMissing(record.wrShopDailyPurchases, record.wrPackageDailyPurchases);
    copyMissing(record.wrShopSeasonPurchases, record.wrPackageSeasonPurchases);
}

std::vector<ShopPurchaseEntry>* VuzivazizEdodadePackageController::DailyPurchases() {
    return _manager && _manager->HasSaveData() ? &_manager->GetSaveData()->wrPackageDailyPurchases : nullptr;
}
std::vector<ShopPurchaseEntry>* VuzivazizEdodadePackageController::SeasonPurchases() {
    return _manager && _manager->HasSaveData() ? &_manager->GetSaveData()->wrPackageSeasonPurchases : nullptr;
}
int64_t* VuzivazizEdodadePackageController::LastDailyResetDate() {
    return _manager && _manager->HasSaveData() ? &_manager->GetSaveData()->wrPackageLastDailyResetDate
                                               : nullptr;
}
// Season 0 stands for having no manager.
int32_t VuzivazizEdodadePackageController::SeasonNumber() const {
    return _manager ? _manager->CurrentSeasonNumber() : 0;
}
void VuzivazizEdodadePackageController::RequestSave() {
    if (_manager) _manager->RequestSave();
}
void VuzivazizEdodadePackageController::SaveImmediately() {
    if (_manager) _manager->RequestSaveImmediate();
}
void VuzivazizEdodadePackageController::RefreshBadges() {
    if (_manager) _manager->RefreshWRRedDot();
}

// ---- the pass

// Its XP comes from watering alone, never from a wallet change.
void VuzivazizEdodadePassService::Initialize(VuzivazizEdodadeManager* manager,
                                             engine::Ref<CurrencyManager> currencyManager) {
    _manager = engine::Ref<VuzivazizEdodadeManager>(manager);
    EventPass::Initialize(this, std::move(currencyManager),
                          {PassResourcePath, ECurrencyType::None, PremiumProductId});
    // Must follow the base's Initialize: it drops the event subscriptions, so that currency
    // changes cannot add XP beside the watering.
    UnsubscribeFromEvents();
}

std::optional<EventPassHost::Fields> VuzivazizEdodadePassService::PassFields() {
    if (!_manager || !_manager->HasSaveData()) return std::nullopt;
    VuzivazizEdodadeSaveData& record = *_manager->GetSaveData();
    return Fields{&record.wrPassCurrentXP, &record.wrPassCurrentLevel, &record.wrPassPremiumUnlocked,
                  &record.wrPassClaimedRewards};
}

bool VuzivazizEdodadePassService::IsEventRunning() const { return _manager && _manager->IsEventActive(); }

void VuzivazizEdodadePassService::RequestSave() {
    if (_manager) _manager->RequestSave();
}

void VuzivazizEdodadePassService::RefreshBadges() {
    if (_manager) _manager->RefreshWRRedDot();
}

}  // namespace cb
