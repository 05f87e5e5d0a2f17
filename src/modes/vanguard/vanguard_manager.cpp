/*
 * Owns the mode's save record and the services that work on it. InitializeAsync loads the record,
 * replaces stage ids out of range and then builds the services, which hold the record's address or
 * fetch it through a callback. EnterSeasonAsync sends the loadout and profile, lets the season
 * service apply the answer and, if the season is open, brings the duel offer, battle, rank, cards
 * and patrol into line before uploading the loadout. Between entries, the small setters change the
 * record in memory first and then start a save.
 */
#include "modes/vanguard/vanguard_manager.h"

#include <cmath>

#include "core/assets/resource_manager.h"
#include "core/data/remote_config_manager.h"
#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/managers/manager_definition.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "events/event_shop/event_shop_manager.h"
#include "meta/passes/battle_pass_manager.h"
#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_badges.h"
#include "modes/vanguard/vanguard_currency_service.h"
#include "modes/vanguard/vanguard_module_service.h"
#include "modes/vanguard/vanguard_season_cards.h"
#include "modes/vanguard/vanguard_season_service.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_data_manager.h"
#include "server/server_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

const ManagerRegistration<VanguardManager> kVanguardManagerRow("VanguardManager");

constexpr int32_t kAutoModeOn = 1;
constexpr int32_t kOkCode = 200;
constexpr float kErrorToastSeconds = 0.1f;
constexpr const char* kUnexplainedErrorKey = "server_response_error";
constexpr float kMaintenanceToastSeconds = 2;

}  // namespace

// The record exists from construction on, so the services and the load always have one object to
// share.
VanguardManager::VanguardManager() : _saveData(std::make_shared<VanguardSaveData>()) {}
VanguardManager::~VanguardManager() = default;

// ---- start-up ----

engine::Task<> VanguardManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    // Without a settings store auto mode is off; with one, only a stored 1 turns it on.
    _autoModeEnabled = store && store->GetInt(std::string(AUTO_MODE_PLAYER_PREFS_KEY), 0) == kAutoModeOn;
    _saveDataManager = GetManager<SaveDataManager>();
    // Has to finish before InitializeServices, which hands the record to the services and lets the
    // deploy provider copy the lineup from it.
    co_await LoadSaveDataAsync();
    // An empty list means nothing to repair. If the list fails the range check, new ids are rolled
    // into the record and saved at once.
    if (!_saveData->matchStageIds.empty() && !AreStageIdsInValidRange(_saveData->matchStageIds)) {
        RollMatchStageIdsIntoSave();
        Save();
    }
    InitializeServices();
    // Done last, when the currency service behind the season currencies is in place.
    if (auto wallet = GetManager<CurrencyManager>()) wallet->ClearMisplacedVanguardSeasonCurrencies();
}

// Copies the rows out as plain values and drops null ones, so the tables built from them need no
// null checks.
template <typename Row>
static std::vector<Row> LoadRows(ResourceManager& resources, std::string_view folder) {
    std::vector<Row> rows;
    for (const auto& row : resources.LoadAllResourcesInFolder<Row>(folder))
        if (row) rows.push_back(*row);
    return rows;
}

// The order matters in places: the chip tables and the deploy provider come before the chip
// service, whose slot count needs the units available. The lambdas capture this manager and look
// at its members only when called, so a callback may name a service that is built further down.
void VanguardManager::InitializeServices() {
    VanguardSaveData* record = _saveData.get();
    // The awaited save, for services that must know the write has ended before they go on; the
    // currency and patrol services get the plain Save instead.
    auto saveAsync = [this]() { return SaveDataAsync(); };
    _currencyService =
        std::make_unique<VanguardCurrencyService>([this] { return _saveData.get(); }, [this] { Save(); });
    _seasonService = std::make_unique<VanguardSeasonService>();
    _seasonService->Initialize(
        record, [] { return Managers::Find<ServerManager>(); }, saveAsync,
        [this] { ResetSeasonCurrencies(); });
    _rankService = std::make_unique<VanguardRankService>();
    _rankService->Initialize(record, saveAsync);
    _statService = std::make_unique<VanguardStatService>();
    _statService->Initialize(record, saveAsync);
    BuildChipTables();
    BuildCardGrantRules();
    VanguardDeployProvider* deploy = DeployProvider();
    // Every available unit brings kLineupColumns slots, so 10 units give ten times that number.
    // The product is worked out once, from the units not banned at this moment.
    const int32_t exclusiveSlots =
        static_cast<int32_t>(deploy->GetAvailableUnits().size()) * VanguardChipService::kLineupColumns;
    _chipService = VanguardChipService::Make();
    // The wallet is looked up at each call rather than stored, so the service holds no pointer to
    // another manager.
    _chipService->Initialize(
        record, saveAsync, [] { return GetManager<CurrencyManager>().Get(); }, exclusiveSlots,
        [this](EUnitType unit) { return _deployProvider && _deployProvider->IsUnitDeployed(unit); });
    _chipGacha = VanguardChipGachaService::Make();
    // One reroll of a chest result, and one more for each chest reroll module.
    _chipGacha->Initialize(
        record, saveAsync, [] { return GetManager<CurrencyManager>().Get(); },
        [this] { return _moduleService ? _moduleService->GetChipGachaRefreshCount() + 1 : 1; });
    // Built after the chest service, whose callback counts a single reroll for as long as this
    // pointer is null.
    _moduleService = std::make_unique<VanguardModuleService>();
    auto resources = GetManager<ResourceManager>();
    // Without a resource manager the service still exists, only with no module rows.
    _moduleService->Initialize(record, saveAsync,
                               resources ? LoadRows<VanguardModuleDataSO>(*resources, ModuleDataFolder)
                                         : std::vector<VanguardModuleDataSO>{});
    // Takes its record, clock, wallet, tier and hour cap through callbacks, so each use sees the
    // current values. A missing rank service reads as tier None.
    _patrolService = std::make_unique<VanguardPatrolService>(
        [this] { return _saveData.get(); }, [this] { Save(); },
        [] { return GetManager<ServerTimeManager>().Get(); },
        [] { return GetManager<CurrencyManager>().Get(); },
        [this] { return _rankService ? _rankService->Tier() : EVanguardTier::None; },
        [this] { return GetPatrolMaxAccumulationHours(); }, LoadPatrolRows());
}

std::vector<VanguardPatrolDataSO> VanguardManager::LoadPatrolRows() {
    auto resources = GetManager<ResourceManager>();
    return resources ? LoadRows<VanguardPatrolDataSO>(*resources, VanguardPatrolService::RowFolder)
                     : std::vector<VanguardPatrolDataSO>{};
}

// The pool first: the choice groups find their chips in it.
void VanguardManager::BuildChipTables() {
    auto resources = GetManager<ResourceManager>();
    // The tables are reached through static calls, not owned by this manager; with no resource
    // manager they are left as they were.
    if (!resources) return;
    VanguardChipPoolTable::Build(
        LoadRows<VanguardUnitChipPoolDataSO>(*resources, UnitChipPoolFolder),
        LoadRows<VanguardEquipmentChipPoolDataSO>(*resources, EquipmentChipPoolFolder));
    VanguardChipDropTable::Build(LoadRows<VanguardChipDropDataSO>(*resources, ChipDropFolder));
    VanguardChipSelectionTable::Build(
        LoadRows<VanguardChipSelectionGroupDataSO>(*resources, ChipSelectionFolder));
    VanguardChipSelectBoxTable::Build(LoadRows<VanguardChipSelectBoxDataSO>(*resources, ChipSelectBoxFolder));
}

bool VanguardManager::HasEquippableChip() const { return _chipService && _chipService->HasEquippableChip(); }

void VanguardManager::BuildCardGrantRules() {
    auto resources = GetManager<ResourceManager>();
    if (!resources) return;
    std::vector<VanguardCardGrantRuleDataSO> rows;
    for (const auto& row : resources->LoadAllResourcesInFolder<VanguardCardGrantRuleDataSO>(
             VanguardCardGrantRuleTable::kFolder))
        if (row) rows.push_back(*row);
    VanguardCardGrantRuleTable::Build(&rows);
}

// The record is not reset here. Clearing the pool makes EnsureUnitPoolLoaded read the ban table
// again on its next use, and a coroutine that waited through this call has to check its service
// pointer again.
void VanguardManager::Cleanup() {
    _seasonService.reset();
    _rankService.reset();
    _statService.reset();
    _deployProvider.reset();
    _chipService.reset();
    _chipGacha.reset();
    _patrolService.reset();
    _moduleService.reset();
    _currentMatch.reset();
    _bannedUnitIds.clear();
    _vanguardUnitPool.clear();
    _unitToBanId.clear();
    _banIdToUnit.clear();
    BaseManager::Cleanup();
}

// ---- the record ----

VanguardModuleService* VanguardManager::ModuleService() const { return _moduleService.get(); }

// The longer of the default cap and the modules' longest.
int32_t VanguardManager::GetPatrolMaxAccumulationHours() const {
    int32_t hours = 0;
    // A module cap below the default has no effect, as the larger of the two is returned.
    if (_moduleService && _moduleService->TryGetPatrolMaxHoursCap(hours))
        return std::max(DEFAULT_PATROL_MAX_HOURS, hours);
    return DEFAULT_PATROL_MAX_HOURS;
}

// With a save manager but nothing loaded, the record goes back to default fields; with no save
// manager it is left untouched.
engine::Task<> VanguardManager::LoadSaveDataAsync() {
    if (!_saveDataManager) co_return;
    engine::Ref<SaveDataManager> saves = _saveDataManager;
    std::shared_ptr<VanguardSaveData> loaded =
        co_await saves->LoadDataAsync<VanguardSaveData>(ESaveDataType::Vanguard);
    // The services keep the record's address: the loaded fields move into the one record.
    *_saveData = loaded ? *loaded : VanguardSaveData{};
}

// Starts the write and returns without waiting, with its outcome dropped. While saving is blocked
// the change stays in memory only. SaveDataAsync does the same write for callers whose next step
// must come after it.
void VanguardManager::Save() {
    if (!_saveDataManager || _saveDataManager->IsSavingBlocked) return;
    _saveDataManager->SaveDataAsync(ESaveDataType::Vanguard, engine::ShareRecord(_saveData)).Forget();
}

engine::Task<> VanguardManager::SaveDataAsync() {
    if (!_saveDataManager || _saveDataManager->IsSavingBlocked) co_return;
    engine::Ref<SaveDataManager> saves = _saveDataManager;
    co_await saves->SaveDataAsync(ESaveDataType::Vanguard, engine::ShareRecord(_saveData));
}

// ---- season entry ----

engine::Task<std::optional<VanguardEnterResponse>> VanguardManager::EnterSeasonAsync(
    bool suppressErrorToast) {
    if (!_seasonService) co_return std::nullopt;
    VanguardEnterRequest request;
    // At the maximum rank the request goes out without a loadout, while attack, icon and border
    // are still sent.
    if (!_rankService || !_rankService->IsMaxRankReached()) request.loadout = BuildLoadoutDto();
    request.atk = MyAtk();
    request.profileIcon = MyProfileIcon();
    request.profileBorder = MyProfileBorder();
    std::optional<VanguardEnterResponse> reply = co_await EnterOnServerAsync(std::move(request));
    if (!reply) {
        // The code comes from the season service, and EnterOnServerAsync clears the previous one
        // first, so the toast speaks of this attempt.
        if (!suppressErrorToast) ShowEnterErrorToast();
        co_return std::nullopt;
    }
    // Bans and the previous season's settlement are taken over even when the season is closed; the
    // steps after them need an open one.
    _bannedUnitIds = reply->banUnitIds;
    StorePrevSeasonSettlement(reply->prevSeasonSettlement);
    if (!reply->isOpen) co_return reply;
    co_await FinishSeasonEntryAsync(*reply);
    co_return reply;
}

// The season service takes the reply; a new season's wipe is saved before the pass starts over and
// the listeners hear of it.
engine::Task<std::optional<VanguardEnterResponse>> VanguardManager::EnterOnServerAsync(
    VanguardEnterRequest request) {
    // Cleared before the request, so an attempt that finds no server manager does not show an
    // earlier attempt's code.
    _seasonService->ForgetLastEnterError();
    VanguardAnalytics::FlushCurrencyFlow();
    engine::Ref<ServerManager> server = GetManager<ServerManager>();
    if (!server) co_return std::nullopt;
    ServerReply<VanguardEnterResponse> answer = co_await server->EnterVanguardAsync(std::move(request));
    // Cleanup can reset the service while the answer is awaited, so the pointer is checked again
    // and the answer is dropped if it is gone.
    if (!_seasonService) co_return std::nullopt;
    bool isNewSeason = false;
    std::optional<VanguardEnterResponse> reply = _seasonService->ApplyEnterReply(answer, isNewSeason);
    // The same season, or no usable reply, ends here; only a change of season goes on to the pass,
    // the event and the shops.
    if (!isNewSeason) co_return reply;
    co_await SaveDataAsync();
    if (engine::Ref<BattlePassManager> passes = GetManager<BattlePassManager>())
        co_await passes->ResetVanguardPassOnSeasonChangeAsync();
    EventManager::Dispatch(GameEventType::VanguardSeasonChanged);
    if (auto shops = GetManager<EventShopManager>()) shops->OnSeasonChanged(EEventType::Vanguard, 0);
    co_return reply;
}

// What an open season's entry brings: the offer, the unfinished battle, the standing, the cards,
// the reward charges, then the loadout's upload.
engine::Task<> VanguardManager::FinishSeasonEntryAsync(VanguardEnterResponse reply) {
    // Server state is settled before anything that builds on it. The offer comes first and is
    // awaited, then the unfinished battle.
    co_await ReconcilePendingDuelAsync(reply.pendingDuel, reply.duelState);
    ReconcilePendingBattle(reply.pendingBattle);
    // The deploy screens' copy is older than this entry, so it is read again; edits that were not
    // committed are dropped.
    if (_deployProvider) _deployProvider->ReloadFromSave();
    if (_rankService)
        co_await _rankService->UpdateFromServerAsync(reply.myTier, reply.scoreInDivision, reply.chaos,
                                                     reply.chaosCapped, reply.winStreak, reply.loseStreak,
                                                     reply.highestTierThisSeason);
    co_await GrantSeasonCardsIfNeededAsync(reply.seasonId);
    co_await TopUpUnbannedSeasonCardsAsync(reply.seasonId);
    UpdateExtraRewardCharges();
    StartPatrol();
    // Comes last, so the upload carries the record as the steps above left it.
    co_await SaveLoadoutAsync();
}

// The patrol clocks start with the season's first entry and catch up at every entry.
void VanguardManager::StartPatrol() {
    if (!_patrolService || !_saveData) return;
    // Only a patrol that has not been initialised gets a start time, so a later entry does not set
    // the clocks back.
    if (!_saveData->isPatrolInitialized && _seasonService) {
        const engine::DateTime start = _seasonService->ResolveSeasonStartUtc();
        // The clock is set to the season's start, not to the moment of entry. A start without
        // positive ticks is not used, and the next entry tries again.
        if (start.Ticks() > 0) _patrolService->InitializePatrolTimer(start);
    }
    _patrolService->UpdateFastPatrolCharges();
}

engine::Task<> VanguardManager::TryEnterVanguardLobbyAsync() {
    auto config = GetManager<RemoteConfigManager>();
    // A missing config manager does not close the mode, but a missing clock does, because the
    // schedule check then answers false. Both conditions lead to the same maintenance toast.
    if ((config && !config->IsVanguardEnabled()) || !IsVanguardVisibleByLocalSchedule()) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("maintenance_message"),
                                kMaintenanceToastSeconds, ToastType::Default);
        co_return;
    }
    ScreenRegistry::ShowByName("VanguardLobbyUI");
}

bool VanguardManager::IsVanguardVisibleByLocalSchedule() const {
    auto clock = GetManager<ServerTimeManager>();
    if (!clock) return false;
    // The weekday is that of the time manager's clock, so the mode shows from the start of Tuesday
    // to the end of Wednesday there.
    const engine::DayOfWeek day = clock->NowUnscaled().WeekDay();
    return day == engine::DayOfWeek::Tuesday || day == engine::DayOfWeek::Wednesday;
}

// A code that no text explains (a server's own failure, 500) reads as the general failure rather
// than as its bare key.
void VanguardManager::ShowVanguardErrorToast(std::optional<int32_t> code) {
    // No code and 200 both mean there is no failure to show.
    if (!code || *code == kOkCode) return;
    // Code 503, for example, looks up server_error_503. The lookup can come back empty, and that
    // picks the general text.
    std::optional<std::string> text =
        LocalizationManager::FindLocalizedText("server_error_" + std::to_string(*code));
    ToastManager::ShowToast(text ? *text : LocalizationManager::GetLocalizedText(kUnexplainedErrorKey),
                            kErrorToastSeconds, ToastType::Default);
}

void VanguardManager::ShowEnterErrorToast() const {
    if (_seasonService) ShowVanguardErrorToast(_seasonService->LastEnterErrorCode());
}

engine::DateTime VanguardManager::DuelTokenNowUtc() const {
    auto clock = GetManager<ServerTimeManager>();
    // Synced server time is marked as UTC so that it can be set against UTC dates; until the sync
    // the device's own UTC time stands in.
    if (clock && clock->IsServerTimeSynced()) return clock->NowUnscaled().WithKind(engine::DateTimeKind::Utc);
    return engine::DateTime::SystemUtcNow();
}

std::string VanguardManager::AnalyticsSeasonId() const {
    const VanguardEnterResponse* last = _seasonService ? _seasonService->LastEnterResponse() : nullptr;
    return last ? last->seasonId : std::string();
}

// An empty span has three causes: no season entered yet, an end date that cannot be parsed, or an
// end already reached. The result is never negative, since the subtraction is done only when now
// lies before the end.
engine::TimeSpan VanguardManager::GetSeasonTimeRemaining() const {
    const VanguardEnterResponse* last = _seasonService ? _seasonService->LastEnterResponse() : nullptr;
    if (!last) return {};
    std::optional<engine::DateTime> end = VanguardSeasonService::ParseRoundTripUtc(last->endDate);
    if (!end) return {};
    const engine::DateTime now = DuelTokenNowUtc();
    return now.Ticks() < end->Ticks() ? engine::TimeSpan(end->Ticks() - now.Ticks()) : engine::TimeSpan();
}

// ---- season currencies and duel tokens ----

int32_t VanguardManager::GetSeasonCurrency(ECurrencyType type) const {
    // Before InitializeServices there is no currency service: balances read as 0, adding does
    // nothing and spending fails.
    return _currencyService ? _currencyService->GetCurrency(type) : 0;
}

void VanguardManager::AddSeasonCurrency(ECurrencyType type, int32_t amount) {
    if (_currencyService) _currencyService->AddCurrency(type, amount);
}

bool VanguardManager::SpendSeasonCurrency(ECurrencyType type, int32_t amount) {
    return _currencyService && _currencyService->SpendCurrency(type, amount);
}

bool VanguardManager::HasDuelToken(int32_t cost) const {
    auto wallet = GetManager<CurrencyManager>();
    return wallet && wallet->GetCurrency(ECurrencyType::VanguardDuelToken) >= cost;
}

bool VanguardManager::SpendDuelToken(int32_t cost) {
    auto wallet = GetManager<CurrencyManager>();
    if (!wallet || !_saveData || wallet->GetCurrency(ECurrencyType::VanguardDuelToken) < cost) return false;
    // The wallet can still refuse after the balance check, so its answer decides. The cost is
    // passed as a negative change: 3 tokens go in as -3.
    if (!wallet->ModifyCurrency(ECurrencyType::VanguardDuelToken, -cost, false, true)) return false;
    // Recorded only once the tokens are gone, so the balance logged is the one after the spending.
    VanguardAnalytics::AccumulateCurrencyFlow(ECurrencyType::VanguardDuelToken, -cost, "duel",
                                              wallet->GetCurrency(ECurrencyType::VanguardDuelToken));
    return true;
}

// Asking also brings the peak up to date. With a peak of 7 and 9 tokens held, the record becomes
// 9, is saved, and 9 is returned; with 5 held the answer stays 7.
int32_t VanguardManager::GetMaxDuelTokenHeld() {
    auto wallet = GetManager<CurrencyManager>();
    const int32_t current = wallet ? wallet->GetCurrency(ECurrencyType::VanguardDuelToken) : 0;
    if (!_saveData) return current;
    BumpDuelTokenPeak(current);
    return _saveData->maxDuelTokenHeld;
}

void VanguardManager::BumpDuelTokenPeak(int32_t current) {
    // The peak only rises, and an equal balance returns early, so nothing is written when nothing
    // changed.
    if (!_saveData || current <= _saveData->maxDuelTokenHeld) return;
    _saveData->maxDuelTokenHeld = current;
    Save();
}

// ---- lobby flags, tutorial and chip badges ----

void VanguardManager::MarkEnteredLobbyThisSeason() {
    // The flag is set once; later calls return before the save.
    if (!_saveData || _saveData->hasEnteredLobbyThisSeason) return;
    _saveData->hasEnteredLobbyThisSeason = true;
    Save();
}

void VanguardManager::MarkLeaderboardUnlockSeen() {
    if (!_saveData || _saveData->leaderboardUnlockSeen) return;
    _saveData->leaderboardUnlockSeen = true;
    Save();
    // The badge is checked after the flag is in the record, so the check can already see it.
    if (auto* badges = FeatureBadges::Find<VanguardBadges>()) badges->CheckVanguardLeaderboardAvailability();
}

void VanguardManager::MarkAutoPatrolUnlockSeen() {
    if (!_saveData || _saveData->autoPatrolUnlockSeen) return;
    _saveData->autoPatrolUnlockSeen = true;
    Save();
    if (auto* badges = FeatureBadges::Find<VanguardBadges>()) badges->CheckAll();
}

// A step of -1 means that no tutorial is running. A run already under way keeps its step, so
// calling this again does not start it over.
void VanguardManager::BeginFirstEnterTutorialIfNeeded() {
    if (HasSeenFirstEnterTutorial())
        _firstEnterTutorialStep = -1;
    else if (_firstEnterTutorialStep < 0)
        _firstEnterTutorialStep = VanguardTutorialStepUnit;
}

void VanguardManager::AdvanceFirstEnterTutorial(int32_t fromStep) {
    // Only the current step can move the tutorial on, so a report that comes twice or late is
    // ignored.
    if (fromStep != _firstEnterTutorialStep) return;
    // The match step is the last one: it completes the tutorial and sends no step event.
    if (fromStep == VanguardTutorialStepMatch) return CompleteFirstEnterTutorial();
    ++_firstEnterTutorialStep;
    EventManager::Dispatch(GameEventType::VanguardTutorialStepChanged);
}

void VanguardManager::CompleteFirstEnterTutorial() {
    _firstEnterTutorialStep = -1;
    // The run is over in memory in any case; the record is written only the first time.
    if (!_saveData || _saveData->vanguardFirstEnterTutorialDone) return;
    _saveData->vanguardFirstEnterTutorialDone = true;
    Save();
}

bool VanguardManager::HasNewChips() const { return _saveData && !_saveData->vanguardNewChipIds.empty(); }

void VanguardManager::MarkChipSeen(const std::string& chipId) {
    if (chipId.empty() || !_saveData) return;
    auto& ids = _saveData->vanguardNewChipIds;
    auto found = std::find(ids.begin(), ids.end(), chipId);
    // A chip that is not marked as new causes neither a save nor a badge check.
    if (found == ids.end()) return;
    ids.erase(found);
    Save();
    if (auto* badges = FeatureBadges::Find<VanguardBadges>()) badges->CheckVanguardChipAvailability();
}

// Entries with a count of 0 may stay in the record but are not reported, and the set merges
// repeated entries of one card.
std::set<int32_t> VanguardManager::GetSeasonCardIds() const {
    std::set<int32_t> ids;
    if (_saveData)
        for (const VanguardCardOwnedEntry& entry : _saveData->ownedCards)
            if (entry.count > 0) ids.insert(entry.cardId);
    return ids;
}

}  // namespace cb
