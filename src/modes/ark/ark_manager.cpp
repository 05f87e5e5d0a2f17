/*
 * Holds the one Ark save record and puts the Ark services to work on it, serving as the single
 * entry for the rest of the game. Start-up loads and migrates the record, then builds the
 * services, which reach the record and its saving through callbacks into this class. Most later
 * calls pass straight to a service, and many give a neutral answer while that service does not
 * exist yet. What the manager adds is the work around them: announcing currency changes,
 * refreshing badges, saving, and ordering the steps when a season is entered.
 */
#include "modes/ark/ark_manager.h"

#include <algorithm>

#include "battle/enemies/snake/snake_messages.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/game_event_type.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/signals/message_broker.h"
#include "engine/tasks/waits.h"
#include "events/event_shop/event_shop_manager.h"
#include "meta/passes/battle_pass_manager.h"
#include "modes/ark/ark_badges.h"
#include "modes/ark/ark_currency_service.h"
#include "modes/ark/ark_data_service.h"
#include "modes/ark/ark_module_package_service.h"
#include "modes/ark/ark_patrol_service.h"
#include "modes/ark/ark_progress_services.h"
#include "modes/ark/ark_schedule_service.h"
#include "modes/ark/ark_shop_service.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "server/server_manager.h"
#include "shop/membership/membership_manager.h"

namespace cb {

namespace {

// These file-scope objects do their work in their constructors, at program start, so the manager
// and its save kind are registered without anyone calling this code.
const ManagerRegistration<ArkManager> kArkManagerRow("ArkManager");
const SaveKindRecord<ArkSaveDataType> kArkKind(ESaveDataType::Ark);
constexpr int kGatherPlace = 323;
const SaveGatherRegistration kGatherArk(ESaveDataType::Ark, kGatherPlace, &GatherRecordOf<ArkManager>);

// Prefixes of badge paths; the unit's enum name or the module id follows, as in
// "Lobby.Ark.Module.7". Lighting and clearing must build the same path, or a badge stays lit.
constexpr const char* kUnitBadge = "Lobby.Ark.UnitEdit.";
constexpr const char* kModuleBadge = "Lobby.Ark.Module.";

}  // namespace

// Defaulted here and not in the header, because a unique_ptr to a service can be destroyed only
// where the service's type is complete.
ArkManager::ArkManager() = default;
ArkManager::~ArkManager() = default;

bool ArkManager::IsArkModeOn() {
    // Static, so callers need no manager at hand; when none is registered the answer is false.
    auto ark = Managers::Find<ArkManager>();
    return ark && ark->IsArkMode();
}

// ---- start-up and saving ----

engine::Task<> ArkManager::InitializeAsync() {
    // The order is fixed: the save service is needed to load, the migrations need the loaded
    // record, and the services are built once the record is in its final shape. The badges come
    // last, from the lists in the record.
    co_await BaseManager::InitializeAsync();
    _saveDataManager = GetManager<SaveDataManager>();
    co_await LoadDataAsync();
    MigrateMisplacedArkCurrencies();
    MigrateGachaRefreshCount();
    InitializeServices();
    CheckSeasonReset();
    LightNewContentBadges();
}

engine::Task<> ArkManager::LoadDataAsync() {
    if (!_saveDataManager) {
        // Without a save service the record lives in memory, in the shape every other start has.
        _saveData = std::make_shared<ArkSaveDataType>();
        _saveData->RepairDefaults();
        co_return;
    }
    _saveData = co_await _saveDataManager->LoadDataAsync<ArkSaveDataType>(ESaveDataType::Ark);
    // A load that brings back nothing starts a new record, so `_saveData` is set from here on.
    if (!_saveData) _saveData = std::make_shared<ArkSaveDataType>();
    // Written back only when RepairDefaults reports a change.
    if (_saveData->RepairDefaults()) Save();
}

void ArkManager::MigrateMisplacedArkCurrencies() {
    // Moves Ark currencies held by the general wallet into the Ark record, once per record.
    if (!_saveData || _saveData->hasMigratedMisplacedCurrencies) return;
    auto wallet = GetManager<CurrencyManager>();
    // Leaves the flag unset, so the move is tried again at the next start.
    if (!wallet) return;
    // This empties the wallet's side, so from here on the amounts exist only in `moved` until they
    // are added below.
    CurrencyManager::CurrencyMap moved = wallet->GetAndClearMisplacedArkCurrencies();
    _saveData->hasMigratedMisplacedCurrencies = true;
    // Goes to the fields directly, as the currency service is not built yet. A type for which
    // FieldOf gives no field is passed over.
    for (const auto& [type, amount] : moved)
        if (int32_t* field = ArkCurrencyService::FieldOf(*_saveData, type)) *field += amount;
    // One save carries the amounts and the flag together, so a later start does not find one
    // without the other.
    Save();
}

void ArkManager::MigrateGachaRefreshCount() {
    if (!_saveData || _saveData->hasMigratedGachaRefreshCount) return;
    // Zeroes both counters once, which puts the gold and gem draws back at their base price.
    _saveData->normalGachaRefreshCount = _saveData->specialGachaRefreshCount = 0;
    _saveData->hasMigratedGachaRefreshCount = true;
    Save();
}

void ArkManager::InitializeServices() {
    // Looks the record up at each call instead of holding a pointer, so the services keep working
    // on whatever `_saveData` holds at the time.
    auto record = [this] { return _saveData.get(); };
    auto save = [this] { Save(); };
    // Built first, because the stat, slot and module services below take a raw pointer to it; it
    // has to stay alive as long as they do.
    _dataService = std::make_unique<ArkDataService>([] { return Managers::Find<ResourceManager>(); });
    _currencyService = std::make_unique<ArkCurrencyService>(record, save);
    _scheduleService =
        std::make_unique<ArkScheduleService>([] { return Managers::Find<ServerTimeManager>(); });
    // The stage service gets a second way to save, one that also asks for an immediate write; it
    // is started and not waited for.
    _stageService = std::make_unique<ArkStageService>(record, save, [this] { SaveCriticalAsync().Forget(); });
    _statService = std::make_unique<ArkStatService>(record, save, _dataService.get());
    // Slot payments go through the manager's own SpendCurrency, so that they are announced and
    // refresh the badges like any other spending.
    _unitSlotService = std::make_unique<ArkUnitSlotService>(
        record, save, _dataService.get(),
        [this](ECurrencyType type, int32_t amount) { return SpendCurrency(type, amount); });
    _seasonService = std::make_unique<ArkSeasonService>(record, save);
    ArkModuleService::Links links;
    links.getSaveData = record;
    links.save = save;
    links.data = _dataService.get();
    links.getOwnedCardCount = [this] { return GetOwnedCardCount(); };
    links.getAllSpawnedUnits = [] {
        auto spawns = Managers::Find<UnitSpawnManager>();
        return spawns ? spawns->GetAllSpawnedUnits() : std::vector<UnitController*>();
    };
    // Read at the time of the call, since the mode can change after the services are built.
    links.getIsArkMode = [this] { return _isArkMode; };
    _moduleService = std::make_unique<ArkModuleService>(std::move(links));
    ArkPatrolService::Links patrol;
    patrol.getSaveData = record;
    patrol.save = save;
    patrol.getServerTimeManager = [] { return Managers::Find<ServerTimeManager>(); };
    patrol.getCurrencyManager = [] { return Managers::Find<CurrencyManager>(); };
    patrol.getArkManager = [this] { return this; };
    _patrolService = std::make_unique<ArkPatrolService>(std::move(patrol));
    CreateGachaService();
    CreateModulePackageService();
    CreateShopService();
    // The handler keeps `this`, registered under this manager as owner; Cleanup has to remove it
    // before the manager goes.
    engine::MessageBroker::Subscribe<OnClickArkRevival>(
        this, [this](const OnClickArkRevival& message) { _moduleService->OnArkRevival(message.Revival); });
    // The stat service is built before the module service, so these two figures are handed to it
    // afterwards as callbacks.
    _statService->SetModuleAttackBonusCalculator([this] { return CalculateModuleAttackBonus(); });
    _statService->SetStatUpgradeGoldCostCapCalculator([this] { return GetStatUpgradeGoldCostCap(); });
}

void ArkManager::CheckSeasonReset() {
    auto clock = GetManager<ServerTimeManager>();
    if (!_saveData || !clock) return;
    // Stamps the time of last play and saves it, nothing more; the work of a season change is done
    // in EnterArkSeasonAsync once the server has answered.
    _saveData->lastPlayTime = clock->NowUnscaled().WithKind(engine::DateTimeKind::Utc).ToBinary();
    Save();
}

void ArkManager::LightNewContentBadges() {
    RedDotTree* badges = GetManagerAs<RedDotTree>();
    if (!badges || !_saveData) return;
    // The record keeps the units and modules that are still new, so their badges can be lit again
    // after a restart. Units are stored as numbers and turned into enum names for the path.
    for (int32_t unit : _saveData->newCardUnits)
        badges->SetRedDotActive(kUnitBadge + std::string(engine::EnumName(static_cast<EUnitType>(unit))),
                                true);
    for (int32_t module : _saveData->newModules)
        badges->SetRedDotActive(kModuleBadge + std::to_string(module), true);
}

void ArkManager::ClearNewContentBadges() {
    RedDotTree* badges = GetManagerAs<RedDotTree>();
    if (!badges || !_saveData) return;
    // The badges go off before the lists are cleared, because the lists are the only source here
    // of which badges to switch off.
    for (int32_t unit : _saveData->newCardUnits)
        badges->SetRedDotActive(kUnitBadge + std::string(engine::EnumName(static_cast<EUnitType>(unit))),
                                false);
    for (int32_t module : _saveData->newModules)
        badges->SetRedDotActive(kModuleBadge + std::to_string(module), false);
    _saveData->newCardUnits.clear();
    _saveData->newModules.clear();
    Save();
}

void ArkManager::Cleanup() {
    if (_saveData && _saveDataManager)
        _saveDataManager->SaveDataAsync(ESaveDataType::Ark, engine::ShareRecord(_saveData)).Forget();
    // Without this a revival message could still call into a manager that is gone.
    engine::MessageBroker::UnsubscribeOwner<OnClickArkRevival>(this);
    CancelAutoResume();
    BaseManager::Cleanup();
}

void ArkManager::Save() {
    // Does nothing while saving is blocked. The change stays in memory, and since the whole record
    // is handed over each time, a later save includes it.
    if (!_saveData || !_saveDataManager || _saveDataManager->IsSavingBlocked) return;
    _saveDataManager->SaveDataAsync(ESaveDataType::Ark, engine::ShareRecord(_saveData)).Forget();
}

engine::Task<> ArkManager::SaveCriticalAsync() {
    if (!_saveData || !_saveDataManager || _saveDataManager->IsSavingBlocked) co_return;
    // Keeps its own reference across the waits, so the second call does not depend on the member
    // still being set.
    engine::Ref<SaveDataManager> saves = _saveDataManager;
    co_await saves->SaveDataAsync(ESaveDataType::Ark, engine::ShareRecord(_saveData));
    // The first call hands the record over; this one asks for it to be written at once, and the
    // task ends after that.
    co_await saves->SaveImmediateAsync();
}

int32_t ArkManager::GetOwnedCardCount() const {
    if (!_saveData) return 0;
    // With no counted entries, each id in `ownedCardIds` stands for one card.
    if (_saveData->ownedCards.empty()) return static_cast<int32_t>(_saveData->ownedCardIds.size());
    int32_t count = 0;
    // Counts copies, not kinds: entries of 2, 1 and 3 give 6.
    for (const ArkCardOwnedEntry& entry : _saveData->ownedCards) count += entry.count;
    return count;
}

int32_t ArkManager::GetCardOwnedCount(int32_t cardId) const {
    return _saveData ? _saveData->GetCardOwnedCount(cardId) : 0;
}

bool ArkManager::HasEnteredLobbyThisSeason() const {
    return _saveData && _saveData->hasEnteredLobbyThisSeason;
}

void ArkManager::MarkLobbyEntered() {
    if (!_saveData) return;
    _saveData->hasEnteredLobbyThisSeason = true;
    Save();
}

// ---- season ----

engine::Task<ArkEnterResult> ArkManager::EnterArkSeasonAsync() {
    ArkEnterResult result;
    engine::Ref<ServerManager> server = GetManager<ServerManager>();
    if (!server) {
        result.ErrorMessage = "ServerManager not found";
        // Without a server no season can be confirmed, so an earlier schedule must not go on
        // counting as active.
        _scheduleService->ClearSchedule();
        co_return result;
    }
    // The reply is applied first, because the season read on the next line comes from the season
    // service.
    result = _seasonService->ApplyEnterReply(co_await server->EnterArkAsync());
    const ArkSeasonData* season = _seasonService->CurrentSeasonData();
    // Turns false when the manager is destroyed during one of the waits below; it is tested before
    // members are touched again.
    engine::Ref<ArkManager> self(this);
    if (result.IsSuccess && season) {
        _scheduleService->SetSeasonSchedule(season);
        // The season's pass, which counts its clears.
        if (engine::Ref<BattlePassManager> passes = GetManager<BattlePassManager>())
            co_await passes->EnsureArkPassCreatedAsync();
    } else {
        _scheduleService->ClearSchedule();
    }
    // A failed entry stops here, with the schedule already cleared and the patrol, badges and
    // reward flag left as they were.
    if (!self || !result.IsSuccess || !_saveData) co_return result;
    StartPatrolClockOfSeason();
    // What belonged to the old season is dropped: the badges for new content, the Ark event shop's
    // state and the pass.
    if (result.IsNewSeason) {
        ClearNewContentBadges();
        if (auto shops = GetManager<EventShopManager>()) shops->OnSeasonChanged(EEventType::Ark, 0);
        if (engine::Ref<BattlePassManager> passes = GetManager<BattlePassManager>())
            co_await passes->ResetArkPassOnSeasonChangeAsync();
        // The pass reset is another wait, so the manager may be gone by now.
        if (!self) co_return result;
    }
    if (auto* badges = FeatureBadges::Find<ArkBadges>()) badges->CheckArkLobbyEntryAvailability();
    // Due when the previous season's best stage is known and at least one stage reward lies at or
    // below it.
    const bool milestonesDue =
        result.PreviousSeasonMaxStage && !GetStageRewardsUpTo(*result.PreviousSeasonMaxStage).empty();
    // Sets the flag either way, so entering with nothing left to claim also clears an old one.
    SetPendingSeasonReward(result.HasPreviousSeasonReward || milestonesDue);
    co_return result;
}

// Idle time and charges count from the season's start, not from the first visit.
void ArkManager::StartPatrolClockOfSeason() {
    // Runs once per initialized patrol and relies on the caller having checked `_saveData`. A
    // start date that does not parse leaves the patrol uninitialized, so the next entry tries
    // again.
    if (!_patrolService || _saveData->isPatrolInitialized || _saveData->lastSeasonStartDate.empty()) return;
    if (std::optional<engine::DateTime> start = ParseArkSeasonInstant(_saveData->lastSeasonStartDate))
        _patrolService->InitializePatrolTimer(*start);
}

engine::Task<bool> ArkManager::ClaimPreviousSeasonRewardAsync() {
    engine::Ref<ServerManager> server = GetManager<ServerManager>();
    if (!server) co_return false;
    const bool claimed = _seasonService->ApplyClaimReply(co_await server->ResetArkLastSeasonDataAsync());
    // The flag falls only after an accepted claim; after a failed one the reward still shows as
    // pending.
    if (claimed) SetPendingSeasonReward(false);
    co_return claimed;
}

const ArkSeasonData* ArkManager::CurrentSeasonData() const {
    // This and the getters after it answer with null, false or no value until the season service
    // exists.
    return _seasonService ? _seasonService->CurrentSeasonData() : nullptr;
}
const ArkEnterResponse* ArkManager::LastEnterResponse() const {
    return _seasonService ? _seasonService->LastEnterResponse() : nullptr;
}
bool ArkManager::HasEnteredThisSeason() const {
    return _seasonService && _seasonService->HasEnteredThisSeason();
}
bool ArkManager::HasPreviousSeasonReward() const {
    return _seasonService && _seasonService->HasPreviousSeasonReward();
}
std::optional<int32_t> ArkManager::PreviousSeasonRank() const {
    return _seasonService ? _seasonService->PreviousSeasonRank() : std::nullopt;
}
bool ArkManager::HasPendingSeasonRewardLocal() const {
    // Reads the flag kept in the save, so it can answer before the server has replied, unlike
    // HasPreviousSeasonReward, which asks the season service.
    return _saveData && _saveData->hasPendingSeasonReward;
}
void ArkManager::SetPendingSeasonReward(bool hasPending) {
    if (!_saveData) return;
    _saveData->hasPendingSeasonReward = hasPending;
    Save();
}
bool ArkManager::IsUnitBanned(const std::string& unitName) const {
    // With no season service nothing counts as banned; the same holds for modules below.
    return _seasonService && _seasonService->IsUnitBanned(unitName);
}
bool ArkManager::IsModuleBanned(int32_t moduleId) const {
    return _seasonService && _seasonService->IsModuleBanned(moduleId);
}

// ---- schedule ----

bool ArkManager::IsArkScheduleActive() const {
    return _scheduleService && _scheduleService->IsArkScheduleActive();
}
engine::TimeSpan ArkManager::GetTimeRemaining() const {
    return _scheduleService ? _scheduleService->GetTimeRemaining() : engine::TimeSpan();
}
engine::TimeSpan ArkManager::GetTimeUntilStart() const {
    return _scheduleService ? _scheduleService->GetTimeUntilStart() : engine::TimeSpan();
}
EDungeonScheduleState ArkManager::GetArkPlayState() const {
    // Closed is the answer without a schedule service, so no play is offered before start-up has
    // finished.
    return _scheduleService ? _scheduleService->GetCurrentPlayState() : EDungeonScheduleState::Closed;
}
bool ArkManager::IsArkVisibleByLocalSchedule() const {
    // An uncollected reward keeps the Ark visible outside its play days, so the player can still
    // reach it.
    if (auto player = GetManager<PlayerDataManager>(); player && player->HasUnReceivedArkReward())
        return true;
    return _scheduleService && _scheduleService->IsPlayWeekend();
}

// ---- currencies ----

bool ArkManager::IsArkWalletCurrency(ECurrencyType type) { return ArkCurrencyService::IsStored(type); }

int32_t ArkManager::GetCurrency(ECurrencyType type) const {
    // ArkCurrency is not handled by this wallet: it reads as 0, adding it does nothing, spending
    // it fails, and a batch that contains it is dropped whole.
    return _currencyService && type != ECurrencyType::ArkCurrency ? _currencyService->GetCurrency(type) : 0;
}

void ArkManager::AnnounceCurrencyChange(ECurrencyType type, int32_t change) const {
    CurrencyChangedEventData changed;
    changed.CurrencyType = type;
    // The balance is read here and not passed in, so this must be called after the change has been
    // made.
    changed.NewAmount = GetCurrency(type);
    changed.ChangeAmount = change;
    EventManager::Dispatch(GameEventType::CurrencyChanged, changed);
}

void ArkManager::RefreshCurrencyBadges(ECurrencyType type) const {
    auto* badges = FeatureBadges::Find<ArkBadges>();
    if (!badges) return;
    // Keys matter to the draw badge, gold and gems to the upgrade badge; other currencies touch
    // neither.
    if (type == ECurrencyType::ArkRareGachaKey || type == ECurrencyType::ArkEpicGachaKey)
        badges->CheckArkGachaAvailability();
    else if (type == ECurrencyType::ArkGold || type == ECurrencyType::ArkGem)
        badges->CheckArkUpgradeAvailability();
}

// Every change is announced with the balance now held, and the badges follow it.
void ArkManager::AddCurrency(ECurrencyType type, int32_t amount) {
    if (type == ECurrencyType::ArkCurrency) return;
    if (_currencyService) _currencyService->AddCurrency(type, amount);
    AnnounceCurrencyChange(type, amount);
    RefreshCurrencyBadges(type);
}

void ArkManager::AddCurrencies(const std::map<ECurrencyType, int32_t>& amounts) {
    if (amounts.empty() || amounts.contains(ECurrencyType::ArkCurrency) || !_saveData || !_currencyService)
        return;
    // The service takes the whole batch first, so each announcement below already carries the
    // final balance.
    _currencyService->AddCurrencies(amounts);
    // Announces only amounts of 1 or more in a currency the Ark record stores.
    for (const auto& [type, amount] : amounts)
        if (amount >= 1 && IsArkWalletCurrency(type)) AnnounceCurrencyChange(type, amount);
    // Each badge is checked once after the whole batch, not once per currency.
    auto* badges = FeatureBadges::Find<ArkBadges>();
    if (!badges) return;
    if (amounts.contains(ECurrencyType::ArkGold) || amounts.contains(ECurrencyType::ArkGem))
        badges->CheckArkUpgradeAvailability();
    if (amounts.contains(ECurrencyType::ArkRareGachaKey) || amounts.contains(ECurrencyType::ArkEpicGachaKey))
        badges->CheckArkGachaAvailability();
}

bool ArkManager::SpendCurrency(ECurrencyType type, int32_t amount) {
    // A refused payment returns before anything is announced, so listeners hear only of spending
    // that took place.
    if (type == ECurrencyType::ArkCurrency || !_currencyService ||
        !_currencyService->SpendCurrency(type, amount))
        return false;
    // The change is negative for spending: paying 300 announces -300 along with the balance left.
    AnnounceCurrencyChange(type, -amount);
    RefreshCurrencyBadges(type);
    return true;
}

// ---- stages, attack and slots ----

int32_t ArkManager::GetArkStageID(int32_t stageNumber) { return ArkStageService::GetArkStageID(stageNumber); }
int32_t ArkManager::GetArkStageNumber(int32_t stageId) { return ArkStageService::GetArkStageNumber(stageId); }
int32_t ArkManager::GetCurrentArkStageID() const {
    // Before the service exists, the player counts as standing at the first stage with nothing
    // cleared.
    return _stageService ? _stageService->GetCurrentArkStageID() : kFirstArkStageId;
}
int32_t ArkManager::GetLastClearStage() const {
    return _stageService ? _stageService->GetLastClearStage() : 0;
}
void ArkManager::RecordStageClear(int32_t stageId) {
    if (_stageService) _stageService->RecordStageClear(stageId);
}

void ArkManager::UpgradeStat(bool isPremium) {
    _statService->UpgradeStat(isPremium);
    // Checked after the upgrade, so that the badge judges the state the upgrade left behind.
    if (auto* badges = FeatureBadges::Find<ArkBadges>()) badges->CheckArkUpgradeAvailability();
}
float ArkManager::GetArkBaseAttackPower() const {
    // The fallbacks here and below describe a player without upgrades: base attack and total level
    // 1.
    return _statService ? _statService->GetArkBaseAttackPower() : ArkStatService::kBaseAttackPower;
}
float ArkManager::GetArkBaseAttackPowerAtLevel(int32_t level) const {
    return _statService->GetArkBaseAttackPowerAtLevel(level);
}
int32_t ArkManager::GetUpgradeCost(bool premium) const {
    return _statService ? _statService->GetUpgradeCost(premium) : 0;
}
int32_t ArkManager::GetCurrentAtkTotalLevel() const {
    return _statService ? _statService->GetCurrentTotalLevel() : 1;
}
bool ArkManager::IsUnitSlotUnlocked(int32_t slotIndex) const {
    return _unitSlotService && _unitSlotService->IsUnitSlotUnlocked(slotIndex);
}
int32_t ArkManager::GetUnitSlotUnlockCost(int32_t slotIndex) const {
    return _unitSlotService->GetUnitSlotUnlockCost(slotIndex);
}
int32_t ArkManager::GetNextUnlockableSlotIndex() const {
    return _unitSlotService->GetNextUnlockableSlotIndex();
}
bool ArkManager::UnlockUnitSlot(int32_t slotIndex) {
    const bool unlocked = _unitSlotService->UnlockUnitSlot(slotIndex);
    // A refused unlock leaves the badges alone.
    if (unlocked)
        if (auto* badges = FeatureBadges::Find<ArkBadges>()) badges->CheckArkUpgradeAvailability();
    return unlocked;
}
void ArkManager::SetUnitInSlot(int32_t slotIndex, int32_t unitType) {
    _unitSlotService->SetUnitInSlot(slotIndex, unitType);
    // A combo card counts on its partner standing in a slot, so changing one slot can complete or
    // break the decks of other units; that is why all of them are refreshed.
    RefreshDeckCompletionAll();
}
bool ArkManager::UpgradeUnitRank(EUnitType unitType) { return _unitSlotService->UpgradeUnitRank(unitType); }
int32_t ArkManager::GetUnitRankUpCost(int32_t currentRank) const {
    return _unitSlotService->GetUnitRankUpCost(currentRank);
}

// ---- tables ----

std::vector<const ArkRankingGroupSO*> ArkManager::GetArkRankingGroupList() const {
    return _dataService ? _dataService->GetArkRankingGroupList() : std::vector<const ArkRankingGroupSO*>();
}
std::vector<const ArkRankingDataSO*> ArkManager::GetArkRankingRewardList() const {
    return _dataService ? _dataService->GetArkRankingRewardList() : std::vector<const ArkRankingDataSO*>();
}
std::vector<const ArkStageRewardDataSO*> ArkManager::GetArkStageRewardList() const {
    return _dataService ? _dataService->GetArkStageRewardList() : std::vector<const ArkStageRewardDataSO*>();
}
std::vector<const ArkStageRewardDataSO*> ArkManager::GetStageRewardsUpTo(int32_t stage) const {
    // Also used to decide whether a season has milestone rewards: an empty list means none up to
    // that stage.
    return _dataService ? _dataService->GetStageRewardsUpTo(stage)
                        : std::vector<const ArkStageRewardDataSO*>();
}
const ArkModuleDataSO* ArkManager::GetModuleData(int32_t moduleId) const {
    return _dataService ? _dataService->GetModuleData(moduleId) : nullptr;
}
std::vector<const ArkModuleDataSO*> ArkManager::GetAllModuleData() const {
    return _dataService ? _dataService->GetAllModuleData() : std::vector<const ArkModuleDataSO*>();
}
const ArkSkipPackageDataSO* ArkManager::GetArkSkipPackageData() const {
    if (!_dataService) return nullptr;
    const auto& rows = _dataService->GetArkSkipPackageDataList();
    // The first row stands for the package when no product id is given; an empty table gives null,
    // as it has no front.
    return rows.empty() ? nullptr : rows.front();
}
const ArkSkipPackageDataSO* ArkManager::GetArkSkipPackageDataByProductId(const std::string& productId) const {
    return _dataService ? _dataService->GetArkSkipPackageDataByProductId(productId) : nullptr;
}

// ---- the patrol ----

engine::TimeSpan ArkManager::GetPatrolAccumulatedTime() const {
    return _patrolService ? _patrolService->GetAccumulatedTime() : engine::TimeSpan();
}
ArkManager::PatrolRewards ArkManager::CalculatePatrolRewards() const {
    return _patrolService ? _patrolService->CalculateAccumulatedRewards() : PatrolRewards();
}
ArkManager::PatrolRewards ArkManager::CalculateHourlyPatrolRewards() const {
    return _patrolService ? _patrolService->CalculateHourlyRewards() : PatrolRewards();
}
ArkManager::PatrolRewards ArkManager::ClaimPatrolRewards() {
    PatrolRewards claimed = _patrolService ? _patrolService->ClaimAccumulatedRewards() : PatrolRewards();
    // Checked after the claim, when the accumulated rewards have been taken.
    if (auto* badges = FeatureBadges::Find<ArkBadges>()) badges->CheckArkPatrolRewardAvailability();
    return claimed;
}
int32_t ArkManager::GetRemainingFastPatrolCharges() {
    return _patrolService ? _patrolService->GetRemainingFastPatrolCharges() : 0;
}
engine::TimeSpan ArkManager::GetTimeUntilNextCharge() const {
    return _patrolService ? _patrolService->GetTimeUntilNextCharge() : engine::TimeSpan();
}
// The charge is spent and saved before the frame's wait, so a second call meanwhile sees it gone.
engine::Task<std::pair<bool, ArkManager::PatrolRewards>> ArkManager::ExecuteFastPatrol(bool useAd) {
    std::pair<bool, PatrolRewards> result{false, {}};
    if (_patrolService) result = _patrolService->ExecuteFastPatrol(useAd);
    if (result.first) co_await engine::NextFrame();
    co_return result;
}

bool ArkManager::IsArkAdRemovalActive() const {
    auto membership = GetManager<MembershipManager>();
    return membership && membership->IsArkAdRemovalActive();
}

bool ArkManager::IsArkBattleSelected() const {
    auto scenes = Managers::Find<SceneManager>();
    // Without a scene manager the stage is 0, and the test below then stops before it touches
    // `scenes`.
    const int32_t stage = scenes ? scenes->SelectedStageID : 0;
    // The gold dungeon's stages share the Ark's ids: only a stage played in the Ark mode counts.
    return stage > 0 && SceneManager::IsArkBattle(scenes->CurrentGameMode, stage);
}

bool ArkManager::HasUnReceivedSeasonReward() const {
    const ArkSaveDataType* record = SaveData();
    if (!record) return false;
    // The previous season is looked at first and needs no clock. Both a cleared stage and a reward
    // at or below it are required, so a best stage beneath the first reward does not count.
    if (record->prevSeasonMaxClearedStage > 0 &&
        !GetStageRewardsUpTo(record->prevSeasonMaxClearedStage).empty())
        return true;
    // From here on the question is whether the season in the record has itself run out; without a
    // clear or a start date it has nothing to give.
    if (record->maxClearedStage <= 0 || record->lastSeasonStartDate.empty()) return false;
    // A season counts as over from the third day after the calendar day it started.
    auto clock = Managers::Find<ServerTimeManager>();
    std::optional<engine::DateTime> start = engine::DateTime::Parse(record->lastSeasonStartDate);
    // The wait runs from midnight of the starting day: with three days, a season begun on Monday
    // at 10:00 counts as over from Thursday 00:00. No clock or an unreadable date gives false.
    if (!clock || !start || clock->NowUnscaled() < start->Date().AddDays(kSeasonRewardWaitDays)) return false;
    return !GetStageRewardsUpTo(record->maxClearedStage).empty();
}

}  // namespace cb
