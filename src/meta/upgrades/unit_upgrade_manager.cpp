/*
 * Keeps one level per unit in a map, sells level steps against rows sorted by level, and carries
 * the levels to and from the save record. A step has three stages: CheckPurchase decides and
 * changes nothing, Pay spends and raises the level, and Announce logs, saves, opens the card popup
 * and dispatches the event. Levels travel as an array in kSaveOrder, so that table,
 * BuildSaveRecord and LevelsFromRecord must agree on the order. After construction, a write to the
 * levels is followed by a bump of _bonusVersion, which tells readers that a value they kept is
 * stale. InitializeAsync has to run before a sale, since Pay refuses without the wallet found
 * there.
 */
#include "meta/upgrades/unit_upgrade_manager.h"

#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_unlock_popup_ui.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "core/text/text_utility.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

const ManagerRegistration<UnitUpgradeManager> kUnitUpgradeManagerRow("UnitUpgradeManager");
const SaveKindRecord<UnitsSaveDataType> kUnitsKind(ESaveDataType::Units);

constexpr int kApplyPlace = 4;
constexpr int kGatherPlace = 7;

// Writes a loaded record into the manager; when either is missing the present levels stay. Nothing
// here waits, and the co_return is what makes this a coroutine with the Task return type.
engine::Task<> ApplyUnits(std::shared_ptr<UnitsSaveDataType> record) {
    auto units = Managers::Find<UnitUpgradeManager>();
    if (units && record) units->LoadUnitLevels(UnitUpgradeManager::LevelsFromRecord(*record));
    co_return;
}
const SaveApplyRegistration<UnitsSaveDataType> kApplyUnits(ESaveDataType::Units, kApplyPlace, &ApplyUnits);
const SaveGatherRegistration kGatherUnits(ESaveDataType::Units, kGatherPlace,
                                          &GatherRecordOf<UnitUpgradeManager>);

// Positions matter here: index 3 is DrFrost in this table, in SavedLevels and in the field lists
// of both record functions. A new unit needs its place in all of them and a higher kUnitCount.
constexpr std::array<EUnitType, UnitUpgradeManager::kUnitCount> kSaveOrder = {
    EUnitType::Archon,   EUnitType::Carrier, EUnitType::Dragoon, EUnitType::DrFrost,
    EUnitType::Marauder, EUnitType::Templer, EUnitType::Turret,  EUnitType::Vessel,
    EUnitType::Ninja,    EUnitType::Thor,    EUnitType::AirMan};

// The walk of the "all units at their last level" question; the hero has no rows and passes.
constexpr EUnitType kMaxLevelWalk[] = {EUnitType::Marine,  EUnitType::Turret,   EUnitType::Archon,
                                       EUnitType::DrFrost, EUnitType::Marauder, EUnitType::Templer,
                                       EUnitType::Dragoon, EUnitType::Vessel,   EUnitType::Carrier,
                                       EUnitType::Ninja,   EUnitType::Thor,     EUnitType::AirMan};

// A reset reports this as PreviousLevel whatever the unit's level was, so a reset from level 7 is
// also announced as a step from 2 to 1.
constexpr int32_t kResetPreviousLevel = 2;

// The arguments are taken by value because the coroutine lives on after its caller has returned.
// The wait lets the caller finish its announcements first, and the UI manager is looked up after
// it, since it may be gone by then.
engine::Task<> OpenUnitCardUnlockPopupAsync(std::vector<const CardDataSO*> cards, std::string unitName) {
    co_await engine::NextFrame();
    auto ui = UIManager::Find();
    if (!ui) co_return;
    if (CardUnlockPopupUI* popup = ui->Show<CardUnlockPopupUI>())
        popup->ShowCardsUnlock(std::move(cards), std::move(unitName), nullptr);
}

}  // namespace

const std::array<EUnitType, UnitUpgradeManager::kUnitCount>& UnitUpgradeManager::SaveOrder() {
    return kSaveOrder;
}

// The eleven units of kSaveOrder have a kit of their own; the hero and any other value fall
// through to Gold. Such a unit does not reach a sale, because StoreRows caches no rows for it and
// CheckPurchase then refuses.
ECurrencyType UnitUpgradeManager::GetKitTypeForUnit(EUnitType unitType) {
    switch (unitType) {
        case EUnitType::Archon:
            return ECurrencyType::ArchonKit;
        case EUnitType::Carrier:
            return ECurrencyType::CarrierKit;
        case EUnitType::Dragoon:
            return ECurrencyType::DragoonKit;
        case EUnitType::DrFrost:
            return ECurrencyType::DrFrostKit;
        case EUnitType::Marauder:
            return ECurrencyType::MarauderKit;
        case EUnitType::Templer:
            return ECurrencyType::TemplerKit;
        case EUnitType::Turret:
            return ECurrencyType::TurretKit;
        case EUnitType::Vessel:
            return ECurrencyType::VesselKit;
        case EUnitType::Ninja:
            return ECurrencyType::NinjaKit;
        case EUnitType::Thor:
            return ECurrencyType::ThorKit;
        case EUnitType::AirMan:
            return ECurrencyType::AirManKit;
        default:
            return ECurrencyType::Gold;
    }
}

// A unit row holds the unit's English name; the unit's name text says the same name in the player's
// language (the content check holds the two together).
std::string UnitUpgradeManager::GetUnitDisplayName(EUnitType unitType) {
    return TextUtility::GetUnitName(unitType);
}

// Gives the units a valid level before any save has been applied.
UnitUpgradeManager::UnitUpgradeManager() {
    for (EUnitType unit : kSaveOrder) _unitLevels[unit] = 1;
}

engine::Task<> UnitUpgradeManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _currencyManager = GetManager<CurrencyManager>();
    _resourceManager = GetManager<ResourceManager>();
    _contentUnlockManager = GetManager<ContentUnlockManager>();
    // No stored level has changed, but the gate has: until it was found every unit counted as
    // open, and from here GetUnitLevel can answer 0 for a locked one.
    _bonusVersion.Bump();
    // Without the gate every unit counts as open; the rows need only the wallet and the loader.
    if (_currencyManager && _resourceManager) LoadRows();
}

void UnitUpgradeManager::Cleanup() { BaseManager::Cleanup(); }

// The shared pointers go into _ownedRows because the cache holds bare pointers to the same rows. A
// failed load is logged and not passed on; with no rows cached, CheckPurchase refuses every step
// and IsMaxLevel answers true.
void UnitUpgradeManager::LoadRows() {
    try {
        std::vector<const BaseUpgradeDataSO*> rows;
        for (auto& row : _resourceManager->LoadAllResourcesInFolder<BaseUpgradeDataSO>(kUpgradeRowsPath)) {
            if (!row) continue;
            _ownedRows.push_back(row);
            rows.push_back(row.get());
        }
        StoreRows(rows);
    } catch (const std::exception& error) {
        engine::Log::Warn("the unit upgrade rows did not load: {}", error.what());
    }
}

// Groups the rows by unit and sorts each group, so levels 3, 1, 2 are cached as 1, 2, 3. Rows with
// equal levels keep their incoming order, and GetUpgradeData then finds the first. A unit without
// rows keeps the entry it had.
void UnitUpgradeManager::StoreRows(const std::vector<const BaseUpgradeDataSO*>& rows) {
    for (EUnitType unit : kSaveOrder) {
        std::vector<const BaseUpgradeDataSO*> ofUnit;
        for (const BaseUpgradeDataSO* row : rows)
            if (row->unitType == unit) ofUnit.push_back(row);
        if (ofUnit.empty()) continue;
        engine::StableSortBy(ofUnit, [](const BaseUpgradeDataSO* row) { return row->level; });
        _upgradeDataCache[unit] = std::move(ofUnit);
    }
}

// The cache is cleared before the rows it points to. Each row is copied to its own heap object, so
// the pointers hold while _ownedRows grows and after the caller's vector is gone. Pointers handed
// out earlier may no longer be valid.
void UnitUpgradeManager::SetUpgradeRows(const std::vector<BaseUpgradeDataSO>& rows) {
    _upgradeDataCache.clear();
    _ownedRows.clear();
    std::vector<const BaseUpgradeDataSO*> pointers;
    for (const BaseUpgradeDataSO& row : rows) {
        _ownedRows.push_back(std::make_shared<BaseUpgradeDataSO>(row));
        pointers.push_back(_ownedRows.back().get());
    }
    StoreRows(pointers);
}

bool UnitUpgradeManager::IsUnitUnlocked(EUnitType unitType) const {
    // Without a gate, as before InitializeAsync, every unit is open.
    return !_contentUnlockManager || _contentUnlockManager->IsUnitUnlocked(unitType);
}

// The 0 of a locked unit hides the stored level and does not overwrite it.
int32_t UnitUpgradeManager::GetUnitLevel(EUnitType unitType) const {
    if (!IsUnitUnlocked(unitType)) return 0;
    auto found = _unitLevels.find(unitType);
    return found == _unitLevels.end() ? 1 : found->second;
}

std::vector<const BaseUpgradeDataSO*> UnitUpgradeManager::GetAllUpgradeData(EUnitType unitType) const {
    auto found = _upgradeDataCache.find(unitType);
    return found == _upgradeDataCache.end() ? std::vector<const BaseUpgradeDataSO*>{} : found->second;
}

// Null is an ordinary answer: CheckPurchase and IsMaxLevel read a missing row for the next level
// as the end of the ladder.
const BaseUpgradeDataSO* UnitUpgradeManager::GetUpgradeData(EUnitType unitType, int32_t level) const {
    auto found = _upgradeDataCache.find(unitType);
    if (found == _upgradeDataCache.end()) return nullptr;
    for (const BaseUpgradeDataSO* row : found->second)
        if (row->level == level) return row;
    return nullptr;
}

bool UnitUpgradeManager::CanUpgradeUnit(EUnitType unitType) const {
    return CheckPurchase(unitType).row != nullptr;
}

// Needs an open unit, a row for the present level and one for the next, and a wallet that covers
// the next row's price: a unit at level 3 pays the costs of row 4. The result carries the row, the
// level and the kit, so that Pay and Announce work with exactly what was checked.
UnitUpgradeManager::Purchase UnitUpgradeManager::CheckPurchase(EUnitType unitType) const {
    if (!IsUnitUnlocked(unitType)) return {};
    const int32_t level = GetUnitLevel(unitType);
    const BaseUpgradeDataSO* next = GetUpgradeData(unitType, level + 1);
    if (!GetUpgradeData(unitType, level) || !next) return {};
    const ECurrencyType kit = GetKitTypeForUnit(unitType);
    if (!UpgradeDataHelper::CanAfford(next, _currencyManager.Get(), kit)) return {};
    return {next, level, kit};
}

// With rows 1 to 5, level 4 answers false and level 5 true. A locked unit and one without a row
// for its level also answer true, as there is no step to sell.
bool UnitUpgradeManager::IsMaxLevel(EUnitType unitType) const {
    if (!IsUnitUnlocked(unitType)) return true;
    const int32_t level = GetUnitLevel(unitType);
    if (!GetUpgradeData(unitType, level)) return true;
    return GetUpgradeData(unitType, level + 1) == nullptr;
}

// Locked units are passed over, so a player with no open unit gets true.
bool UnitUpgradeManager::AreAllUnitsMaxLevel() const {
    for (EUnitType unit : kMaxLevelWalk)
        if (IsUnitUnlocked(unit) && !IsMaxLevel(unit)) return false;
    return true;
}

// Both prices are taken before the level rises; when the kit cannot be taken the gold goes back,
// so a refused step never costs anything.
bool UnitUpgradeManager::Pay(EUnitType unitType, const Purchase& purchase) {
    if (!_currencyManager) return false;
    if (!_currencyManager->SpendCurrency(ECurrencyType::Gold, purchase.row->goldCost, true)) return false;
    if (!_currencyManager->SpendCurrency(purchase.kit, purchase.row->kitCost, true)) {
        _currencyManager->ModifyCurrency(ECurrencyType::Gold, purchase.row->goldCost);
        return false;
    }
    // Reached after both spends succeeded. The new level comes from the checked one: a step
    // checked at 3 ends at 4.
    _unitLevels[unitType] = purchase.fromLevel + 1;
    _bonusVersion.Bump();
    return true;
}

// Runs after Pay, so the save and the listeners see the raised level. The event goes out last, and
// an exception on the way skips whatever follows it.
void UnitUpgradeManager::Announce(EUnitType unitType, const Purchase& purchase) {
    const int32_t newLevel = purchase.fromLevel + 1;
    AnalyticsEventLogger::LogEvent(
        AnalyticsEventParams(engine::Compose("upgrade_{0}_{1}", unitType, newLevel))
            .WithAttributionAction("upgrade"));
    SaveUnitData();
    CheckAndShowCardUnlockPopup(unitType, newLevel);
    UnitUpgradeCompletedEventData event;
    event.UnitType = unitType;
    event.PreviousLevel = purchase.fromLevel;
    event.NewLevel = newLevel;
    event.GoldSpent = purchase.row->goldCost;
    event.KitSpent = purchase.row->kitCost;
    event.KitType = purchase.kit;
    event.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::UnitUpgradeCompleted, event);
}

// Unlike UpgradeUnitAsync, this lets an exception from Announce reach the caller, by which time
// the step is paid and the level raised.
bool UnitUpgradeManager::UpgradeUnit(EUnitType unitType) {
    const Purchase purchase = CheckPurchase(unitType);
    if (!purchase.row || !Pay(unitType, purchase)) return false;
    Announce(unitType, purchase);
    return true;
}

engine::Task<bool> UnitUpgradeManager::UpgradeUnitAsync(EUnitType unitType) {
    const Purchase purchase = CheckPurchase(unitType);
    if (!purchase.row) co_return false;
    try {
        if (!Pay(unitType, purchase)) co_return false;
    } catch (const std::exception& error) {
        engine::Log::Warn("the {} upgrade failed: {}", engine::EnumName(unitType), error.what());
        // The level itself decides the answer: for a step from 3, an exception before the raise
        // leaves 3 > 3, false, and one after it gives 4 > 3, true.
        co_return GetUnitLevel(unitType) > purchase.fromLevel;
    }
    // Once the level stands the step has happened, whatever its announcements do.
    try {
        Announce(unitType, purchase);
    } catch (const std::exception& error) {
        engine::Log::Warn("the {} upgrade's announcements failed: {}", engine::EnumName(unitType),
                          error.what());
    }
    co_await engine::NextFrame();
    co_return true;
}

// Compares for equality, so cards of earlier levels are not shown again: with limits 2, 4 and 4,
// reaching level 4 shows two cards. No match means no popup.
void UnitUpgradeManager::CheckAndShowCardUnlockPopup(EUnitType unitType, int32_t newLevel) {
    auto cards = Managers::Find<CardManager>();
    if (!cards) return;
    std::vector<const CardDataSO*> unlocked;
    for (const CardDataSO* card : cards->GetUnitUnlockableCards(unitType))
        if (card && card->unitLevelLimit == newLevel) unlocked.push_back(card);
    if (unlocked.empty()) return;
    OpenUnitCardUnlockPopupAsync(std::move(unlocked), GetUnitDisplayName(unitType)).Forget();
}

// While saving is blocked the call is dropped here and the levels stay in memory. BuildSaveRecord
// makes a new record each time, so later level changes do not touch the one being written, which
// is not waited for.
void UnitUpgradeManager::SaveUnitData() {
    try {
        auto saves = Managers::Find<SaveDataManager>();
        if (!saves || saves->IsSavingBlocked) return;
        saves->SaveDataAsync(ESaveDataType::Units, engine::ShareRecord(BuildSaveRecord())).Forget();
    } catch (const std::exception& error) {
        engine::Log::Warn("the unit levels were not saved: {}", error.what());
    }
}

// Anything below 2 becomes 1, which turns the 0 of a unit saved while locked into a usable level:
// 0, 1, 5 load as 1, 1, 5. No upgrade event is sent; the version is bumped once, after all levels
// are in.
void UnitUpgradeManager::LoadUnitLevels(const SavedLevels& levels) {
    for (size_t i = 0; i < kUnitCount; ++i) _unitLevels[kSaveOrder[i]] = levels[i] < 2 ? 1 : levels[i];
    _bonusVersion.Bump();
}

// Reads through GetUnitLevel, so a locked unit is written as 0.
UnitUpgradeManager::SavedLevels UnitUpgradeManager::GetUnitLevelsForSave() const {
    SavedLevels levels{};
    for (size_t i = 0; i < kUnitCount; ++i) levels[i] = GetUnitLevel(kSaveOrder[i]);
    return levels;
}

std::shared_ptr<UnitsSaveDataType> UnitUpgradeManager::BuildSaveRecord() const {
    const SavedLevels levels = GetUnitLevelsForSave();
    auto record = std::make_shared<UnitsSaveDataType>();
    // Must follow kSaveOrder entry by entry, index 6 being Turret in both. All fields share one
    // type, so the compiler accepts a swapped pair, which would store one unit's level under
    // another's name.
    int32_t* fields[] = {&record->archonLevel,  &record->carrierLevel,  &record->dragoonLevel,
                         &record->drFrostLevel, &record->marauderLevel, &record->templerLevel,
                         &record->turretLevel,  &record->vesselLevel,   &record->ninjaLevel,
                         &record->thorLevel,    &record->airManLevel};
    for (size_t i = 0; i < kUnitCount; ++i) *fields[i] = levels[i];
    return record;
}

// The inverse of BuildSaveRecord, bound to the same order.
UnitUpgradeManager::SavedLevels UnitUpgradeManager::LevelsFromRecord(const UnitsSaveDataType& record) {
    return {record.archonLevel,   record.carrierLevel, record.dragoonLevel, record.drFrostLevel,
            record.marauderLevel, record.templerLevel, record.turretLevel,  record.vesselLevel,
            record.ninjaLevel,    record.thorLevel,    record.airManLevel};
}

// Sends one event per unit, even for a unit already at 1. The version moves before each dispatch,
// so a listener that compares it sees the change; units later in the order still hold their old
// levels at that moment. Nothing is saved here.
void UnitUpgradeManager::ResetToDefaultLevels() {
    for (EUnitType unit : kSaveOrder) {
        _unitLevels[unit] = 1;
        _bonusVersion.Bump();
        UnitUpgradeCompletedEventData event;
        event.UnitType = unit;
        event.PreviousLevel = kResetPreviousLevel;
        event.NewLevel = 1;
        event.KitType = GetKitTypeForUnit(unit);
        event.UpdateTimestamp();
        EventManager::Dispatch(GameEventType::UnitUpgradeCompleted, event);
    }
}

}  // namespace cb
