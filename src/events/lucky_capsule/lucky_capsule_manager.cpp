#include "events/lucky_capsule/lucky_capsule_manager.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/values/enum_names.h"
#include "events/kit/event_days.h"
#include "events/kit/event_records.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_kind_registration.h"
#include "server/server_manager.h"
#include "shop/purchase/iap_manager.h"
#include "shop/shop_manager.h"

namespace cb {

namespace {

const ManagerRegistration<LuckyCapsuleManager> kRow("LuckyCapsuleManager");
const SaveKindRecord<LuckyCapsuleSaveData> kKind(ESaveDataType::LuckyCapsule);

const bool kFolders = [] {
    event_kit::AliasTableFolder(LuckyCapsuleRouletteService::RouletteDataResourcePath,
                                "tables/events/lucky/LuckyCapsuleTable");
    event_kit::AliasTableFolder(LuckyCapsuleRouletteService::ProgressRewardDataResourcePath,
                                "tables/events/lucky/LuckyCapsuleProgressRewardData");
    event_kit::AliasTableFolder(LuckyCapsuleShopService::PackageResourcePath,
                                "tables/events/lucky/LuckyCapsulePackageData");
    return true;
}();

}  // namespace

LuckyCapsuleManager::LuckyCapsuleManager() : _saves([this] { return DoSaveAsync(); }) {}

engine::Task<> LuckyCapsuleManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _serverManager = Managers::Find<ServerManager>();
    _eventScheduleManager = Managers::Find<EventScheduleManager>();
    _saveDataManager = Managers::Find<SaveDataManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    _shopManager = Managers::Find<ShopManager>();
    EventManager::Subscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, this,
                                                         &LuckyCapsuleManager::HandleEventScheduleEnded);
    EventManager::Subscribe<TimeEventData>(GameEventType::DailyReset, this,
                                           &LuckyCapsuleManager::OnDailyReset);
    co_await LoadOrCreateSaveDataAsync();
    _isInitialized = true;
}

void LuckyCapsuleManager::Cleanup() {
    EventManager::Unsubscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, this,
                                                           &LuckyCapsuleManager::HandleEventScheduleEnded);
    EventManager::Unsubscribe<TimeEventData>(GameEventType::DailyReset, this,
                                             &LuckyCapsuleManager::OnDailyReset);
    _saves.Cancel();
    if (_rouletteService) _rouletteService->Dispose();
    if (_shopService) _shopService->Dispose();
    _rouletteService.reset();
    _shopService.reset();
    BaseManager::Cleanup();
}

void LuckyCapsuleManager::OnApplicationPause(bool paused) {
    if (paused) SaveImmediateAsync(false).Forget();
}

// ---- the record

// A record that did not load is not written over, and the next prepare loads again.
engine::Task<> LuckyCapsuleManager::LoadOrCreateSaveDataAsync() {
    _saveDataLoaded = false;
    auto loaded = co_await event_kit::LoadRecordAsync<LuckyCapsuleSaveData>(_saveDataManager,
                                                                            ESaveDataType::LuckyCapsule);
    if (loaded.record) _saveData = std::move(loaded.record);
    if (!_saveData) _saveData = std::make_shared<LuckyCapsuleSaveData>();
    _saveDataLoaded = loaded.loaded;
}

std::shared_ptr<LuckyCapsuleSaveData> LuckyCapsuleManager::GetSaveData() {
    return _saveData ? _saveData : std::make_shared<LuckyCapsuleSaveData>();
}

engine::Task<> LuckyCapsuleManager::SaveAsync(bool /*parallel*/) {
    if (!_saveDataManager) return engine::Task<>::Completed();
    return _saves.SaveAsync();
}

engine::Task<> LuckyCapsuleManager::SaveImmediateAsync(bool /*parallel*/) {
    if (!_saveDataManager) return engine::Task<>::Completed();
    return _saves.SaveImmediateAsync();
}

engine::Task<> LuckyCapsuleManager::DoSaveAsync() {
    if (!_saveDataLoaded) return engine::Task<>::Completed();
    return event_kit::WriteRecordAsync(_saveDataManager, ESaveDataType::LuckyCapsule, _saveData);
}

// ---- seasons

// Runs to its end before it returns, except for a load that failed before, which it tries again.
engine::Task<> LuckyCapsuleManager::PrepareForSeasonAsync(int32_t seasonNumber) {
    if (!_isInitialized || _isPreparingForSeason) co_return;
    _isPreparingForSeason = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{_isPreparingForSeason};
    if (!_saveDataLoaded && _saveDataManager) co_await LoadOrCreateSaveDataAsync();
    _currentSeasonNumber = seasonNumber;
    if (_saveData) {
        if (_saveData->seasonNumber != 0 && _saveData->seasonNumber != seasonNumber)
            ResetForNewSeason(seasonNumber);
        _saveData->seasonNumber = seasonNumber;
    }
    _isEventActive = true;
    // Paid orders that waited for the shop are granted once it exists.
    if (!_rouletteService || !_shopService) {
        if (!_rouletteService) {
            _rouletteService = std::make_unique<LuckyCapsuleRouletteService>();
            _rouletteService->Initialize(this, _currencyManager);
        }
        if (!_shopService) {
            _shopService = std::make_unique<LuckyCapsuleShopService>();
            _shopService->Initialize(this, [this] { return IsEventActiveInternal(); });
        }
        if (auto store = Managers::Find<IAPManager>()) store->ProcessPendingPurchases();
    }
    EnsureDailyResetConsistency();
}

void LuckyCapsuleManager::ResetForNewSeason(int32_t newSeason) {
    if (!_saveData) return;
    LuckyCapsuleSaveData& record = *_saveData;
    record.seasonNumber = newSeason;
    record.lastSeasonResetTimestamp = engine::DateTime::SystemUtcNow().ToUnixSeconds();
    record.lcSeasonTotalSpins = 0;
    record.lcGuaranteedProgress = 0;
    record.lcSpinsSinceLastJackpot = 0;
    record.lcClaimedProgressRewards.clear();
    record.lcPackageDailyPurchases.clear();
    record.lcPackageSeasonPurchases.clear();
    record.lcShopDailyPurchases.clear();
    record.lcShopSeasonPurchases.clear();
    record.lcPackageLastDailyResetDate = 0;
    record.lcShopLastDailyResetDate = 0;
    if (_shopService) _shopService->OnSeasonChanged(newSeason);
    event_kit::EmptyCurrency(_currencyManager.Get(), ECurrencyType::LuckyCapsuleCurrency);
    RequestSave();
}

bool LuckyCapsuleManager::IsEventActiveInternal() const {
    if (!_isEventActive || !_eventScheduleManager) return false;
    for (const EventScheduleRef& schedule : _eventScheduleManager->GetActiveEventSchedules())
        if (schedule && schedule->eventType == EEventType::LuckyCapsule) return true;
    return false;
}

void LuckyCapsuleManager::HandleEventScheduleEnded(const EventScheduleEndedEventData& data) {
    if (data.Schedule && data.Schedule->eventType == EEventType::LuckyCapsule) _isEventActive = false;
}

// ---- days

void LuckyCapsuleManager::EnsureDailyResetConsistency() {
    if (!_saveData || !_serverTimeManager) return;
    const engine::DateTime today = _serverTimeManager->NowUnscaled().Date();
    if (event_kit::DayOfBinary(_saveData->lcShopLastDailyResetDate) >= today) return;
    if (_shopService) _shopService->OnDailyReset(false);
    _saveData->lcShopLastDailyResetDate = today.ToBinary();
    RequestSave();
}

void LuckyCapsuleManager::OnDailyReset(const TimeEventData& /*data*/) {
    if (!_isEventActive) return;
    if (_shopService) _shopService->OnDailyReset(false);
    if (_saveData)
        _saveData->lcShopLastDailyResetDate =
            _serverTimeManager ? _serverTimeManager->Now().Date().ToBinary() : 0;
    RequestSave();
}

// ---- counters

void LuckyCapsuleManager::AddTicketUsage(int32_t amount) {
    if (!_saveData) return;
    _saveData->lcSeasonTotalSpins += amount;
    _saveData->lcGuaranteedProgress += amount;
    _saveData->lcLifetimeTotalPulls += amount;
    _saveData->lcSpinsSinceLastJackpot += amount;
    RequestSave();
}

int32_t LuckyCapsuleManager::GetSeasonTotalSpins() const {
    return _saveData ? _saveData->lcSeasonTotalSpins : 0;
}
int32_t LuckyCapsuleManager::GetGuaranteedProgress() const {
    return _saveData ? _saveData->lcGuaranteedProgress : 0;
}
int32_t LuckyCapsuleManager::GetSpinsSinceLastJackpot() const {
    return _saveData ? _saveData->lcSpinsSinceLastJackpot : 0;
}

void LuckyCapsuleManager::ResetSpinsSinceLastJackpot() {
    if (!_saveData) return;
    _saveData->lcSpinsSinceLastJackpot = 0;
    RequestSave();
}

bool LuckyCapsuleManager::IsProgressRewardClaimed(int32_t index) const {
    return _saveData && event_kit::Contains(_saveData->lcClaimedProgressRewards, index);
}

void LuckyCapsuleManager::ClaimProgressReward(int32_t index) {
    if (_saveData && event_kit::AddOnce(_saveData->lcClaimedProgressRewards, index)) RequestSave();
}

// ---- the guaranteed skin

bool LuckyCapsuleManager::CanClaimGuaranteedReward() const {
    return _saveData && _saveData->lcGuaranteedProgress >= GuaranteedCapsuleSpinsThreshold;
}

int32_t LuckyCapsuleManager::GetRemainingSpinsForGuaranteed() const {
    if (!_saveData) return GuaranteedCapsuleSpinsThreshold;
    return std::max(0, GuaranteedCapsuleSpinsThreshold - _saveData->lcGuaranteedProgress);
}

ECurrencyType LuckyCapsuleManager::GetGuaranteedSkinSelection() const {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    if (!store) return ECurrencyType::None;
    const std::string name = store->GetString(kGuaranteedSelectionKey, engine::EnumName(ECurrencyType::None));
    return engine::ParseEnum<ECurrencyType>(name).value_or(ECurrencyType::None);
}

void LuckyCapsuleManager::SetGuaranteedSkinSelection(ECurrencyType type) {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    if (!store) return;
    store->SetString(kGuaranteedSelectionKey, engine::EnumName(type));
    store->Flush();
}

// Answers false and changes nothing unless the chosen skin was granted.
bool LuckyCapsuleManager::ClaimGuaranteedReward() {
    if (!CanClaimGuaranteedReward() || !_currencyManager) return false;
    const ECurrencyType choice = GetGuaranteedSkinSelection();
    if (choice == ECurrencyType::None) return false;
    if (!_currencyManager->ModifyCurrency(choice, 1, false, true)) return false;
    _saveData->lcGuaranteedProgress =
        std::max(0, _saveData->lcGuaranteedProgress - GuaranteedCapsuleSpinsThreshold);
    RequestSave();
    return true;
}

void LuckyCapsuleManager::ResetGuaranteedProgressOnJackpot() {
    if (!_saveData) return;
    _saveData->lcGuaranteedProgress = 0;
    RequestSave();
}

bool LuckyCapsuleManager::IsJackpotReward(int32_t rewardBoxId) const {
    return event_kit::IsHeroSkinBox(_shopManager, rewardBoxId);
}

// ---- the skip setting

bool LuckyCapsuleManager::IsSkipAnimationEnabled() const {
    return _saveData && _saveData->lcSkipAnimationEnabled;
}

void LuckyCapsuleManager::SetSkipAnimationEnabled(bool enabled) {
    if (!_saveData) return;
    _saveData->lcSkipAnimationEnabled = enabled;
    RequestSave();
}

// ---- notable wins

// Any reply that carries a list is taken; otherwise the list shown stays.
engine::Task<> LuckyCapsuleManager::GetRewardInfoListAsync() {
    if (!_serverManager) co_return;
    try {
        auto reply = co_await _serverManager->GetLuckyCapsuleRecordListAsync(
            _currentSeasonNumber, RewardInfoListCount, EEventType::LuckyCapsule);
        if (reply && reply->data) {
            RewardInfoList = *reply->data;
            OnRewardInfoListUpdated.Emit();
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the LuckyCapsule wins did not load: {}", error.what());
    }
}

void LuckyCapsuleManager::UpdateRewardInfoList(const std::vector<LuckyRollRecordListItem>* newList) {
    if (!newList) return;
    RewardInfoList = *newList;
    OnRewardInfoListUpdated.Emit();
}

LuckyCapsuleRecordRequest LuckyCapsuleManager::MakeRecordRequest() const {
    LuckyCapsuleRecordRequest request;
    event_kit::FillPlayerPart(request);
    request.applied_pass_type = 0;  // the capsule has no pass
    request.season_number = _currentSeasonNumber;
    return request;
}

engine::Task<> LuckyCapsuleManager::SendGuaranteedRewardRecordAsync(ECurrencyType rewardType) {
    if (!_serverManager) co_return;
    LuckyCapsuleRecordRequest request = MakeRecordRequest();
    request.select_count = GuaranteedCapsuleSpinsThreshold;
    request.spins_since_last_jackpot = GetSpinsSinceLastJackpot();
    request.rewardItem = RewardItem{engine::EnumName(rewardType), 1};
    auto reply = co_await _serverManager->LuckyCapsuleRecordAsync(request, EEventType::LuckyCapsule);
    if (reply && !reply->hasError && reply->data) {
        UpdateRewardInfoList(&*reply->data);
        ResetSpinsSinceLastJackpot();
    }
}

// Any reply with a list counts, whatever its error flag; a failure changes nothing.
engine::Task<> LuckyCapsuleManager::RecordSpinResultAsync(RouletteSpinResult result) {
    if (!_serverManager) co_return;
    try {
        LuckyCapsuleRecordRequest request = MakeRecordRequest();
        request.select_count = result.SpinsSinceLastJackpot;
        request.spins_since_last_jackpot = result.SpinsSinceLastJackpot;
        request.rewardItem = RewardItem{engine::EnumName(result.RewardType), result.RewardAmount};
        auto reply = co_await _serverManager->LuckyCapsuleRecordAsync(request, EEventType::LuckyCapsule);
        if (reply && reply->data) {
            UpdateRewardInfoList(&*reply->data);
            ResetSpinsSinceLastJackpot();
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("a LuckyCapsule jackpot was not recorded: {}", error.what());
    }
}

}  // namespace cb
