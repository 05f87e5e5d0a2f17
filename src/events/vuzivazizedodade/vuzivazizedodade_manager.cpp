/*
 * Owns the event's save record and keeps it in step with the calendar's season and the server's
 * day. Quests, water packages and the pass live in three helper objects; the manager creates them,
 * relays their signals, forwards calls to them and gives a neutral answer while one is absent.
 * Season and day checks compare a number or stamp in the record with the current one, reset what
 * is out of date and then save. Nothing is written until a record has really been loaded, so the
 * defaults used before that never replace a stored one.
 */
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "events/event_shop/event_shop_manager.h"
#include "events/kit/busy_flag.h"
#include "events/kit/event_days.h"
#include "events/kit/event_records.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_badges.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

const ManagerRegistration<VuzivazizEdodadeManager> kRow("VuzivazizEdodadeManager");
const SaveKindRecord<VuzivazizEdodadeSaveData> kKind(ESaveDataType::VuzivazizEdodade);

// The full save takes the record whole, and only one that was loaded: a default record answered
// while none is loaded would be written over the stored one.
constexpr int kGatherPlace = 27;  // among the records taken whole
engine::Task<engine::AnyRecord> GatherRecord(engine::DateTime) {
    auto manager = Managers::Find<VuzivazizEdodadeManager>();
    if (!manager || !manager->HasSaveData()) co_return engine::AnyRecord();
    co_return engine::ShareRecord(manager->GetSaveData());
}
const SaveGatherRegistration kGather(ESaveDataType::VuzivazizEdodade, kGatherPlace, &GatherRecord);

const bool kFolders = [] {
    event_kit::AliasTableFolder(VuzivazizEdodadeQuestController::QuestResourcePath,
                                "tables/events/vuzivazizedodade/VuzivazizEdodadeQuestData");
    event_kit::AliasTableFolder(VuzivazizEdodadePackageController::PackageResourcePath,
                                "tables/events/vuzivazizedodade/VuzivazizEdodadeEventPackageData");
    event_kit::AliasTableFolder(VuzivazizEdodadePassService::PassResourcePath,
                                "tables/events/vuzivazizedodade/VuzivazizEdodadePassData");
    return true;
}();

// A stamp of 0 means that no reset has been recorded, so it never counts as today and the first
// check resets.
bool IsSameDay(int64_t stamp, engine::DateTime today) {
    return stamp > 0 && event_kit::DayOfBinary(stamp) == today.Date();
}

// Getters that return a reference answer with these lists while a helper is absent; a local list
// would be gone by the time the caller read it.
const std::vector<VuzivazizEdodadeQuestDataSO> kNoQuests;
const std::vector<VuzivazizEdodadeEventPackageDataSO> kNoPackages;

}  // namespace

// The order matters: the record is loaded first, the current season is derived from calendar and
// record, the package and pass helpers are created, and only then are season and day checked, so
// that a reset reaches the helpers too.
engine::Task<> VuzivazizEdodadeManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _currencyManager = Managers::Find<CurrencyManager>();
    _saveDataManager = Managers::Find<SaveDataManager>();
    _eventScheduleManager = Managers::Find<EventScheduleManager>();
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    _playerDataManager = Managers::Find<PlayerDataManager>();
    EventManager::Subscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, this,
                                                         &VuzivazizEdodadeManager::HandleEventScheduleEnded);
    co_await LoadOrCreateSaveDataAsync();
    UpdateCurrentSeasonNumber();
    if (!_packageController) _packageController = std::make_unique<VuzivazizEdodadePackageController>();
    // The condition is evaluated when the controller asks, not here. It answers false until
    // `_isEventInitialized` is set at the end of this method.
    _packageController->Initialize(this, [this] { return IsEventActive(); });
    // The signals are connected only when the service is created. `Cleanup` keeps the service, so
    // connecting on each initialisation would relay every change twice.
    if (!_passService) {
        _passService = std::make_unique<VuzivazizEdodadePassService>();
        _passService->OnXPChanged.Connect(this, [this](int32_t xp, int32_t level) {
            OnPassXPChanged.Emit(xp, level);
            RefreshWRRedDot();
        });
        _passService->OnLevelUp.Connect(this, [this](int32_t level) {
            OnPassLevelUp.Emit(level);
            RefreshWRRedDot();
        });
        _passService->OnRewardClaimed.Connect(this, [this](int32_t level, bool premium) {
            OnPassRewardClaimed.Emit(level, premium);
            RefreshWRRedDot();
        });
    }
    _passService->Initialize(this, _currencyManager);
    // On a first run the quest controller does not exist yet, so a new season clears only the
    // quest data in the record; the controller created below then starts from cleared data.
    EnsureSeasonConsistency();
    EnsurePendingCycleResetConsistency();
    EnsureQuestControllerInstance();
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &VuzivazizEdodadeManager::OnCurrencyChanged);
    EventManager::Subscribe<TimeEventData>(GameEventType::DailyReset, this,
                                           &VuzivazizEdodadeManager::OnDailyReset);
    EnsureDailyResetConsistency();
    // Set last, because `IsEventActive` and `ClaimQuest` refuse until it is true.
    _isEventInitialized = true;
}

void VuzivazizEdodadeManager::Cleanup() {
    BaseManager::Cleanup();
    EventManager::Unsubscribe<EventScheduleEndedEventData>(
        GameEventType::EventScheduleEnded, this, &VuzivazizEdodadeManager::HandleEventScheduleEnded);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &VuzivazizEdodadeManager::OnCurrencyChanged);
    EventManager::Unsubscribe<TimeEventData>(GameEventType::DailyReset, this,
                                             &VuzivazizEdodadeManager::OnDailyReset);
    // The quests are shut down with a flush while the record still exists; once `_saveData` is
    // reset below, `RequestSave` does nothing.
    DisposeQuestController(true);
    if (_packageController) _packageController->Dispose();
    _packageController.reset();
    _saveData.reset();
    _saveDataLoaded = false;
    _isEventInitialized = false;
    _isPlayingEvolution = false;
    OnQuestProgressChanged.Clear();
    OnQuestClaimed.Clear();
}

engine::Task<> VuzivazizEdodadeManager::CleanupAsync() {
    // Has to come before `Cleanup`, which drops the record that is to be written.
    co_await FlushSaveAsync();
    Cleanup();
}

// ---- the record

engine::Task<> VuzivazizEdodadeManager::LoadOrCreateSaveDataAsync() {
    auto loaded = co_await event_kit::LoadRecordAsync<VuzivazizEdodadeSaveData>(
        _saveDataManager, ESaveDataType::VuzivazizEdodade);
    // A missing record is replaced by a default one, so the season and day checks have something
    // to work on.
    _saveData = loaded.record ? std::move(loaded.record) : std::make_shared<VuzivazizEdodadeSaveData>();
    // Without a save service the record lives for the run and nothing is written.
    _saveDataLoaded = loaded.loaded;
    // A list of any other length is refilled with false entries, and none of its former flags
    // survive.
    if (_saveData->milestoneClaimed.size() != VuzivazizEdodadeSaveData::kMilestoneCount)
        _saveData->milestoneClaimed.assign(VuzivazizEdodadeSaveData::kMilestoneCount, false);
}

// A record that failed to load is tried again while the event runs; until then nothing is written.
engine::Task<> VuzivazizEdodadeManager::RetryLoadAsync() {
    // `PrepareQuestsForSeason` tests `_isReloading` and starts no second retry while one is under
    // way.
    const event_kit::BusyFlag busy(_isReloading);
    engine::Ref<VuzivazizEdodadeManager> self(this);
    auto loaded = co_await event_kit::LoadRecordAsync<VuzivazizEdodadeSaveData>(
        _saveDataManager, ESaveDataType::VuzivazizEdodade);
    // Much can change during the wait. `self` is tested first because the manager may be gone, and
    // `_saveDataLoaded` because a record loaded meanwhile must not be replaced by this one.
    if (!self || !loaded.loaded || !loaded.record || _saveDataLoaded) co_return;
    co_await LoadFromSaveDataAsync(std::move(loaded.record));
    EnsureDailyResetConsistency();
    RefreshWRRedDot();
}

std::shared_ptr<VuzivazizEdodadeSaveData> VuzivazizEdodadeManager::GetSaveData() {
    // Never null. The default record answered here is not stored, so changes made to it are lost.
    return _saveData ? _saveData : std::make_shared<VuzivazizEdodadeSaveData>();
}

engine::Task<> VuzivazizEdodadeManager::LoadFromSaveDataAsync(
    std::shared_ptr<VuzivazizEdodadeSaveData> data) {
    // Null data gives a fresh record, and that one counts as loaded too, so from here on it may be
    // written. The season is then derived again and compared with the new record, since earlier
    // checks ran on the old one.
    _saveData = data ? std::move(data) : std::make_shared<VuzivazizEdodadeSaveData>();
    _saveDataLoaded = true;
    UpdateCurrentSeasonNumber();
    EnsureSeasonConsistency();
    EnsurePendingCycleResetConsistency();
    return engine::Task<>::Completed();
}

void VuzivazizEdodadeManager::RequestSave() {
    // With any of the three missing the request is dropped, not queued. The write itself is
    // started and not waited for.
    if (!_saveDataManager || !_saveData || !_saveDataLoaded) return;
    event_kit::WriteRecordAsync(_saveDataManager, ESaveDataType::VuzivazizEdodade, _saveData).Forget();
}

engine::Task<> VuzivazizEdodadeManager::FlushSaveAsync() {
    // The returned task is already complete: the write has been started, not finished. `SaveAsync`
    // is the one that waits for it.
    RequestSave();
    return engine::Task<>::Completed();
}

// Both values of `parallel` hand over the same record; an error ends the task.
engine::Task<> VuzivazizEdodadeManager::SaveAsync(bool /*parallel*/) {
    if (!_saveDataManager || !_saveData || !_saveDataLoaded) co_return;
    co_await _saveDataManager->SaveDataAsync(ESaveDataType::VuzivazizEdodade, engine::ShareRecord(_saveData));
}

engine::DateTime VuzivazizEdodadeManager::Today() const {
    // Server time where the manager exists, otherwise the device's UTC clock, cut down to the
    // date.
    return (_serverTimeManager ? _serverTimeManager->NowUnscaled() : engine::DateTime::SystemUtcNow()).Date();
}

// The package and shop lists each empty once a day. When the event shop takes the shop's reset,
// its context saves the record, and that save carries the package reset too.
void VuzivazizEdodadeManager::EnsureDailyResetConsistency() {
    if (!_saveData) return;
    const engine::DateTime today = Today();
    const int64_t stamp = today.ToBinary();
    // The two stamps are judged separately: with the package stamp on today and the shop stamp on
    // yesterday, only the shop's list is emptied.
    const bool packageSame = IsSameDay(_saveData->wrPackageLastDailyResetDate, today);
    const bool shopSame = IsSameDay(_saveData->wrShopLastDailyResetDate, today);
    if (packageSame && shopSame) return;
    if (!packageSame) {
        // The stamp goes into the record before the shop is called below, so the save made there
        // already holds it. A second check on the same day then returns early.
        _saveData->wrPackageLastDailyResetDate = stamp;
        if (_packageController)
            _packageController->OnDailyReset(false);
        else
            _saveData->wrPackageDailyPurchases.clear();
    }
    bool shopSaved = false;
    if (!shopSame) {
        _saveData->wrShopLastDailyResetDate = stamp;
        if (auto shop = Managers::Find<EventShopManager>()) {
            shop->OnDailyReset();
            shopSaved = true;
        } else {
            _saveData->wrShopDailyPurchases.clear();
        }
    }
    if (!shopSaved) RequestSave();
}

void VuzivazizEdodadeManager::OnDailyReset(const TimeEventData& /*data*/) { EnsureDailyResetConsistency(); }

// ---- seasons

void VuzivazizEdodadeManager::UpdateCurrentSeasonNumber() {
    EventScheduleRef schedule =
        _eventScheduleManager ? _eventScheduleManager->GetActiveEventByType(EEventType::VuzivazizEdodade)
                              : nullptr;
    // A running schedule decides. Without one, a season already known is kept, and only 0 falls
    // back on the record: with a saved season 3 the current one becomes 3, so
    // `EnsureSeasonConsistency` finds them equal and resets nothing.
    if (schedule)
        _currentSeasonNumber = schedule->seasonNumber;
    else if (_currentSeasonNumber == 0 && _saveData)
        _currentSeasonNumber = _saveData->seasonNumber;
}

void VuzivazizEdodadeManager::SetEventSeasonNumber(int32_t seasonNumber) {
    // Changes only the record, neither `_currentSeasonNumber` nor the stored save.
    if (!_saveData) _saveData = std::make_shared<VuzivazizEdodadeSaveData>();
    _saveData->seasonNumber = seasonNumber;
}

void VuzivazizEdodadeManager::ResetQuestSaveData() {
    if (!_saveData) return;
    // The entries stay in the list and only their counts return to 0, while the claimed ids are
    // removed altogether.
    for (WRConditionProgressEntry& entry : _saveData->wrConditionProgressList) entry.current = 0;
    _saveData->wrClaimedQuestIds.clear();
    _saveData->wrDailyLastResetDate = 0;
}

void VuzivazizEdodadeManager::ResetQuestDataForNewSeason() {
    // The record is cleared before the controller is told, so that its own reset meets the cleared
    // values.
    ResetQuestSaveData();
    if (_questController) _questController->HandleSeasonReset();
}

// A new season restarts quests, pass and season purchase counts; the cycle, the daily counts and
// the water held stay.
void VuzivazizEdodadeManager::EnsureSeasonConsistency() {
    if (!_saveData) _saveData = std::make_shared<VuzivazizEdodadeSaveData>();
    // Any difference counts as a new season, a lower number included. A record of season 3 with
    // the current season 4 is reset once; the 4 stored below makes the next call return here.
    if (_saveData->seasonNumber == _currentSeasonNumber) return;
    ResetQuestDataForNewSeason();
    if (_passService) _passService->ResetForNewSeason();
    // Stored before the shop and the packages are told: if either leads back into this check, the
    // numbers already match and the reset does not run twice.
    _saveData->seasonNumber = _currentSeasonNumber;
    _saveData->lastSeasonResetTimestamp = engine::DateTime::SystemUtcNow().ToUnixSeconds();
    if (auto shop = Managers::Find<EventShopManager>())
        shop->OnSeasonChanged(EEventType::VuzivazizEdodade, _currentSeasonNumber);
    if (_packageController) _packageController->OnSeasonChanged(_currentSeasonNumber);
    RequestSave();
}

void VuzivazizEdodadeManager::PrepareQuestsForSeason(int32_t seasonNumber) {
    // The caller's number is taken as it is, without asking the calendar, and must be set before
    // the check below compares it with the record.
    _currentSeasonNumber = seasonNumber;
    // The retry may finish after this method has returned. `LoadFromSaveDataAsync` then repeats
    // the season check on the loaded record, so the check below need not wait for it.
    if (!_saveDataLoaded && _saveDataManager && !_isReloading) RetryLoadAsync().Forget();
    EnsureSeasonConsistency();
    EnsureQuestControllerInstance();
}

void VuzivazizEdodadeManager::EnsureQuestControllerInstance() {
    // Creation and signal connections happen once per controller, but the subscriptions below run
    // on every call. After the end of a schedule has disposed of the controller, the next call
    // builds a new one.
    if (!_questController) {
        _questController = std::make_unique<VuzivazizEdodadeQuestController>();
        _questController->OnQuestProgressChanged.Connect(
            this, [this](int32_t id, const WREventQuestProgress& progress) {
                OnQuestProgressChanged.Emit(id, progress);
            });
        _questController->OnQuestClaimed.Connect(this, [this](int32_t id) { OnQuestClaimed.Emit(id); });
        _questController->Initialize(this, [this] { return IsEventActive(); });
    }
    _questController->SubscribeToEvents();
    _questBus.Subscribe();
}

void VuzivazizEdodadeManager::DisposeQuestController(bool flushSave) {
    // Ending twice is harmless, as the second call finds no controller. `Shutdown` runs before the
    // object is destroyed, and `flushSave` is passed on to it.
    if (!_questController) return;
    _questController->Shutdown(flushSave);
    _questController.reset();
}

// The end of another season's schedule leaves the quests running.
void VuzivazizEdodadeManager::HandleEventScheduleEnded(const EventScheduleEndedEventData& data) {
    if (!data.Schedule || data.Schedule->eventType != EEventType::VuzivazizEdodade) return;
    // A current season of 0 means none is known, so any end of this event applies. With season 4
    // current, the end of season 3 changes nothing and the end of season 4 disposes of the quests.
    if (_currentSeasonNumber == 0 || _currentSeasonNumber == data.Schedule->seasonNumber)
        DisposeQuestController(false);
}

bool VuzivazizEdodadeManager::MeetsUnlockConditions(const EventScheduleSO* schedule) const {
    if (!schedule) return false;
    // Without player data no requirement can be checked, and the event counts as unlocked.
    if (!_playerDataManager) return true;
    // A required level below 1 asks for nothing. With level 10 and stage 3 required, a player at
    // level 9 is refused here, while one at level 10 goes on to the stage test.
    if (schedule->unlockLevel >= 1 && _playerDataManager->CurrentLevel < schedule->unlockLevel) return false;
    if (schedule->unlockStage < 1) return true;
    return EventScheduleManager::HasClearedUnlockStage(*_playerDataManager, *schedule);
}

bool VuzivazizEdodadeManager::IsEventActive() const {
    if (!_isEventInitialized || !_eventScheduleManager) return false;
    EventScheduleRef schedule = _eventScheduleManager->GetActiveEventByType(EEventType::VuzivazizEdodade);
    // The season has to match as well: when the calendar moves to season 5 while the manager is
    // still in 4, the event counts as inactive until `PrepareQuestsForSeason(5)` has run.
    return schedule && MeetsUnlockConditions(schedule.get()) &&
           schedule->seasonNumber == _currentSeasonNumber;
}

void VuzivazizEdodadeManager::RefreshWRRedDot() {
    // `CheckAll` comes back to this manager with its questions, so call this only after a change
    // has been made, not before.
    if (auto* badges = FeatureBadges::Find<VuzivazizEdodadeBadges>()) badges->CheckAll();
}

// ---- quests

const std::vector<VuzivazizEdodadeQuestDataSO>& VuzivazizEdodadeManager::GetAllQuests() const {
    return _questController ? _questController->GetAllQuests() : kNoQuests;
}

// The login quest first, the advert quest second, then the rest by id.
std::vector<VuzivazizEdodadeQuestDataSO> VuzivazizEdodadeManager::GetOrderedQuestList() const {
    return _questController ? _questController->GetOrderedQuestList()
                            : std::vector<VuzivazizEdodadeQuestDataSO>{};
}

std::optional<WREventQuestProgress> VuzivazizEdodadeManager::GetQuestProgressById(int32_t questId) {
    return _questController ? _questController->GetQuestProgressById(questId) : std::nullopt;
}

bool VuzivazizEdodadeManager::CanClaimQuest(int32_t questId) {
    return _questController && _questController->CanClaimQuest(questId);
}

bool VuzivazizEdodadeManager::ClaimQuest(int32_t questId) {
    // Claiming also waits for the end of initialisation, which `CanClaimQuest` does not.
    return _isEventInitialized && _questController && _questController->ClaimQuest(questId);
}

// ---- water packages

const std::vector<VuzivazizEdodadeEventPackageDataSO>& VuzivazizEdodadeManager::GetWaterPackages() const {
    return _packageController ? _packageController->GetPackages() : kNoPackages;
}

const VuzivazizEdodadeEventPackageDataSO* VuzivazizEdodadeManager::TryGetWaterPackage(
    int32_t packageId) const {
    return _packageController ? _packageController->TryGetPackage(packageId) : nullptr;
}

const VuzivazizEdodadeEventPackageDataSO* VuzivazizEdodadeManager::TryGetWaterPackageByProductId(
    const std::string& productId) const {
    return _packageController ? _packageController->TryGetPackageByProductId(productId) : nullptr;
}

engine::Task<bool> VuzivazizEdodadeManager::PurchaseWaterPackageWithCurrencyAsync(int32_t packageId) {
    if (!_packageController) co_return false;
    const bool bought = co_await _packageController->PurchasePackageWithCurrencyAsync(packageId);
    // Only a completed purchase can change the badges, so a refused one skips the refresh.
    if (bought) RefreshWRRedDot();
    co_return bought;
}

bool VuzivazizEdodadeManager::CompleteWaterPackageAdPurchase(int32_t packageId) {
    const bool granted = _packageController && _packageController->CompleteAdPurchase(packageId);
    if (granted) RefreshWRRedDot();
    return granted;
}

bool VuzivazizEdodadeManager::TryStartWaterPackageIAPPurchase(int32_t packageId,
                                                              TicketPackageShop::IapCallback callback) {
    // No refresh at this point; it follows in `OnWaterPackageIAPPurchased`.
    return _packageController && _packageController->TryStartIapPurchase(packageId, std::move(callback));
}

bool VuzivazizEdodadeManager::OnWaterPackageIAPPurchased(const std::string& productId) {
    const bool granted = _packageController && _packageController->OnIapProductPurchased(productId);
    // Runs whatever the result, unlike in the other purchase methods.
    RefreshWRRedDot();
    return granted;
}

bool VuzivazizEdodadeManager::ClaimWaterPackageFree(int32_t packageId) {
    const bool granted = _packageController && _packageController->ClaimFreePackage(packageId);
    if (granted) RefreshWRRedDot();
    return granted;
}

bool VuzivazizEdodadeManager::IsWaterPackageSoldOut(int32_t packageId) const {
    // Without a controller nothing counts as sold out, which agrees with the unlimited count given
    // by `GetWaterPackageRemainingCount`.
    return _packageController && _packageController->IsSoldOut(packageId);
}

int32_t VuzivazizEdodadeManager::GetWaterPackageRemainingCount(int32_t packageId) const {
    return _packageController ? _packageController->GetRemainingPurchaseCount(packageId)
                              : TicketPackageShop::kUnlimited;
}

// ---- the pass

VuzivazizEdodadePassProgress VuzivazizEdodadeManager::GetPassProgress() {
    return _passService ? _passService->GetProgress() : VuzivazizEdodadePassProgress{};
}

const std::vector<VuzivazizEdodadePassDataSO>* VuzivazizEdodadeManager::GetPassData() const {
    // Points at the service's own list, not a copy; null means that there is no service, and
    // callers have to test for it.
    return _passService ? &_passService->GetPassData() : nullptr;
}

int32_t VuzivazizEdodadeManager::GetPassMaxLevel() const {
    return _passService ? _passService->GetMaxLevel() : 0;
}

int32_t VuzivazizEdodadeManager::GetPassRequiredXPForLevel(int32_t level) const {
    return _passService ? _passService->GetRequiredXPForLevel(level) : 0;
}

bool VuzivazizEdodadeManager::CanClaimPassReward(int32_t level, bool isPremium) {
    return _passService && _passService->CanClaimReward(level, isPremium);
}

bool VuzivazizEdodadeManager::TryGetPassClaimState(int32_t level, bool& freeClaimed, bool& premiumClaimed) {
    // Both outputs are set first, so the caller reads defined values even when there is no service
    // to fill them.
    freeClaimed = premiumClaimed = false;
    return _passService && _passService->TryGetClaimState(level, freeClaimed, premiumClaimed);
}

bool VuzivazizEdodadeManager::TryClaimPassReward(int32_t level, bool isPremium, Rewards& rewards) {
    // Whatever the caller had in `rewards` is discarded, also when the claim fails. The badges
    // follow through the `OnRewardClaimed` handler connected in `InitializeAsync`.
    rewards = {};
    return _passService && _passService->TryClaimReward(level, isPremium, rewards);
}

bool VuzivazizEdodadeManager::TryClaimAllPassRewards(Rewards& rewards) {
    rewards = {};
    // The refresh below is reached only when the service reports a claim; with nothing claimed the
    // badges are left as they are.
    if (!_passService || !_passService->TryClaimAllRewards(rewards)) return false;
    RefreshWRRedDot();
    return true;
}

bool VuzivazizEdodadeManager::IsPassPremiumUnlocked() {
    return _passService && _passService->IsPremiumUnlocked();
}

bool VuzivazizEdodadeManager::UnlockPassPremium(bool saveImmediately) {
    return _passService && _passService->UnlockPremium(saveImmediately);
}

}  // namespace cb
