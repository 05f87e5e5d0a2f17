#include "events/lucky_minion/lucky_minion_manager.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/values/enum_names.h"
#include "events/kit/event_days.h"
#include "events/kit/event_records.h"
#include "events/schedule/event_schedule_manager.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/minions/minion_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_kind_registration.h"
#include "server/server_manager.h"
#include "shop/purchase/iap_manager.h"

namespace cb {

namespace {

const ManagerRegistration<LuckyMinionManager> kRow("LuckyMinionManager");
const SaveKindRecord<LuckyMinionSaveData> kKind(ESaveDataType::LuckyMinion);

const bool kFolders = [] {
    event_kit::AliasTableFolder(LuckyMinionRouletteService::PackedTablePath,
                                "tables/events/lucky_minion/LuckyMinionTableData");
    event_kit::AliasTableFolder(LuckyMinionRouletteService::ProgressDataResourcePath,
                                "tables/events/lucky_minion/LuckyMinionProgressData");
    event_kit::AliasTableFolder(LuckyMinionQuestService::QuestResourcePath,
                                "tables/events/lucky_minion/LuckyMinionQuestData");
    event_kit::AliasTableFolder(LuckyMinionPassService::PassResourcePath,
                                "tables/events/lucky_minion/LuckyMinionPassData");
    event_kit::AliasTableFolder(LuckyMinionShopService::PackageResourcePath,
                                "tables/events/lucky_minion/LuckyMinionPackageData");
    return true;
}();

}  // namespace

LuckyMinionManager::LuckyMinionManager()
    : _saves([this] { return DoSaveAsync(); }), _questBus([this] { return _questService.get(); }) {}

engine::Task<> LuckyMinionManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _serverManager = Managers::Find<ServerManager>();
    _eventScheduleManager = Managers::Find<EventScheduleManager>();
    _saveDataManager = Managers::Find<SaveDataManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    _minionManager = Managers::Find<MinionManager>();
    EventManager::Subscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, this,
                                                         &LuckyMinionManager::HandleEventScheduleEnded);
    EventManager::Subscribe<TimeEventData>(GameEventType::DailyReset, this,
                                           &LuckyMinionManager::OnDailyReset);
    _questBus.Subscribe();
    co_await LoadOrCreateSaveDataAsync();
    _isInitialized = true;
}

void LuckyMinionManager::Cleanup() {
    BaseManager::Cleanup();
    EventManager::Unsubscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, this,
                                                           &LuckyMinionManager::HandleEventScheduleEnded);
    EventManager::Unsubscribe<TimeEventData>(GameEventType::DailyReset, this,
                                             &LuckyMinionManager::OnDailyReset);
    _questBus.Unsubscribe();
    _saves.Cancel();
    CleanupServices();
}

void LuckyMinionManager::OnApplicationPause(bool paused) {
    if (paused) SaveImmediateAsync(false).Forget();
}

// ---- the record

// A failed load keeps the record unmarked: nothing is written over the stored one, the season
// check only stamps the season, and the next preparation loads again.
engine::Task<> LuckyMinionManager::LoadOrCreateSaveDataAsync() {
    _saveDataLoaded = false;
    auto loaded = co_await event_kit::LoadRecordAsync<LuckyMinionSaveData>(_saveDataManager,
                                                                           ESaveDataType::LuckyMinion);
    if (loaded.record) _saveData = std::move(loaded.record);
    if (!_saveData) _saveData = std::make_shared<LuckyMinionSaveData>();
    _saveDataLoaded = loaded.loaded;
}

std::shared_ptr<LuckyMinionSaveData> LuckyMinionManager::GetSaveData() {
    return _saveData ? _saveData : std::make_shared<LuckyMinionSaveData>();
}

engine::Task<> LuckyMinionManager::LoadFromSaveDataAsync(std::shared_ptr<LuckyMinionSaveData> data) {
    _saveData = data ? std::move(data) : std::make_shared<LuckyMinionSaveData>();
    _saveDataLoaded = true;
    return engine::Task<>::Completed();
}

engine::Task<> LuckyMinionManager::SaveAsync(bool /*parallel*/) {
    if (!_saveDataManager) return engine::Task<>::Completed();
    return _saves.SaveAsync();
}

engine::Task<> LuckyMinionManager::SaveImmediateAsync(bool /*parallel*/) {
    if (!_saveDataManager) return engine::Task<>::Completed();
    return _saves.SaveImmediateAsync();
}

engine::Task<> LuckyMinionManager::DoSaveAsync() {
    if (!_saveDataLoaded) return engine::Task<>::Completed();
    return event_kit::WriteRecordAsync(_saveDataManager, ESaveDataType::LuckyMinion, _saveData);
}

// ---- seasons

engine::Task<> LuckyMinionManager::PrepareForSeasonAsync(int32_t seasonNumber) {
    if (!_isInitialized || _isPreparingForSeason) co_return;
    _isPreparingForSeason = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{_isPreparingForSeason};

    if (!_saveDataLoaded && _saveDataManager) co_await LoadOrCreateSaveDataAsync();
    const int32_t oldSeason = std::exchange(_currentSeasonNumber, seasonNumber);
    if (oldSeason != 0 && oldSeason != seasonNumber) HandleSeasonChange(seasonNumber);
    EnsureSeasonConsistency(seasonNumber);
    _isEventActive = true;
    InitializeServicesIfNeeded();
    EnsureDailyResetConsistency();
}

void LuckyMinionManager::EnsureSeasonConsistency(int32_t seasonNumber) {
    if (_saveData && _saveData->seasonNumber != seasonNumber) ResetForNewSeason(seasonNumber);
}

// Lifetime pulls, the exchange tab's mark and the seen seasons stay.
void LuckyMinionManager::ResetForNewSeason(int32_t newSeason) {
    if (!_saveData) return;
    LuckyMinionSaveData& record = *_saveData;
    if (!_saveDataLoaded) {
        record.seasonNumber = newSeason;  // the stored record was not read: change nothing of it
        return;
    }
    record.seasonNumber = newSeason;
    record.lastSeasonResetTimestamp = engine::DateTime::SystemUtcNow().ToUnixSeconds();
    record.lmSeasonTotalSpins = 0;
    record.lmGuaranteedProgress = 0;
    record.lmSpinsSinceLastJackpot = 0;
    record.lmClaimedProgressRewards.clear();
    record.lmGuaranteedMinionPieceType = LuckyMinionSaveData::kNoPieceType;
    record.lmGuaranteedRewardPending = false;
    record.lmConditionProgressList.clear();
    record.lmClaimedQuestIds.clear();
    record.lmDailyLastResetDate = 0;
    record.lmPassCurrentXP = 0;
    record.lmPassCurrentLevel = 0;
    record.lmPassPremiumUnlocked = false;
    record.lmPassClaimedRewards.clear();
    record.lmPackageDailyPurchases.clear();
    record.lmPackageSeasonPurchases.clear();
    record.lmPackageLastDailyResetDate = 0;
    record.lmShopDailyPurchases.clear();
    record.lmShopSeasonPurchases.clear();
    record.lmShopLastDailyResetDate = 0;
    if (_questService) _questService->HandleSeasonReset();
    if (_shopService) _shopService->OnSeasonChanged(newSeason);
    if (_passService) _passService->ResetForNewSeason();
    event_kit::EmptyCurrency(_currencyManager.Get(), ECurrencyType::LuckyMinionCurrency);
    RequestSave();
}

// Paid orders that waited for the shop or the pass are granted once they exist.
void LuckyMinionManager::InitializeServicesIfNeeded() {
    bool created = false;
    if (!_rouletteService) {
        _rouletteService = std::make_unique<LuckyMinionRouletteService>();
        _rouletteService->Initialize(this, _currencyManager);
    }
    if (!_questService) {
        _questService = std::make_unique<LuckyMinionQuestService>();
        _questService->Initialize(this, [this] { return IsEventActiveInternal(); });
    }
    if (!_shopService) {
        _shopService = std::make_unique<LuckyMinionShopService>();
        _shopService->Initialize(this, [this] { return IsEventActiveInternal(); });
        created = true;
    }
    if (!_passService) {
        _passService = std::make_unique<LuckyMinionPassService>();
        _passService->Initialize(this, _currencyManager);
        created = true;
    }
    if (_isEventActive) _questService->SubscribeToEvents();
    if (created)
        if (auto store = Managers::Find<IAPManager>()) store->ProcessPendingPurchases();
}

void LuckyMinionManager::CleanupServices() {
    if (_rouletteService) _rouletteService->Dispose();
    if (_questService) _questService->Dispose();
    if (_shopService) _shopService->Dispose();
    if (_passService) _passService->Dispose();
    _rouletteService.reset();
    _questService.reset();
    _shopService.reset();
    _passService.reset();
}

bool LuckyMinionManager::IsEventActiveInternal() const {
    if (!_isEventActive || !_eventScheduleManager) return false;
    for (const EventScheduleRef& schedule : _eventScheduleManager->GetActiveEventSchedules())
        if (schedule && schedule->eventType == EEventType::LuckyMinion) return true;
    return false;
}

void LuckyMinionManager::HandleEventScheduleEnded(const EventScheduleEndedEventData& data) {
    if (!data.Schedule || data.Schedule->eventType != EEventType::LuckyMinion) return;
    _isEventActive = false;
    if (_questService) _questService->UnsubscribeFromEvents();
}

// ---- days: quests count the login, then the packages clear the day's counts

void LuckyMinionManager::EnsureDailyResetConsistency() {
    if (!_saveData || !_serverTimeManager) return;
    const engine::DateTime today = _serverTimeManager->NowUnscaled().Date();
    if (event_kit::DayOfBinary(_saveData->lmDailyLastResetDate) >= today) return;
    PerformDailyReset();
    _saveData->lmDailyLastResetDate = today.ToBinary();
    RequestSave();
}

void LuckyMinionManager::OnDailyReset(const TimeEventData& /*data*/) {
    if (!_isEventActive) return;
    PerformDailyReset();
    if (_saveData)
        _saveData->lmDailyLastResetDate =
            _serverTimeManager ? _serverTimeManager->Now().Date().ToBinary() : 0;
    RequestSave();
}

void LuckyMinionManager::PerformDailyReset() {
    if (_questService) _questService->PerformDailyResetIfNeeded();
    if (_shopService) _shopService->OnDailyReset(false);
}

void LuckyMinionManager::RefreshEventBadges() {
    if (auto dots = Managers::Find<RedDotManager>()) dots->CheckLuckyMinionAvailability();
}

// ---- seasonal flags and the skip setting

bool LuckyMinionManager::HasSeenTutorialForCurrentSeason() const {
    return _saveData && _saveData->lmTutorialSeenSeason == _currentSeasonNumber;
}

void LuckyMinionManager::MarkTutorialSeen() {
    if (!_saveData) return;
    _saveData->lmTutorialSeenSeason = _currentSeasonNumber;
    RequestSave();
}

bool LuckyMinionManager::HasSeenShowcaseForCurrentSeason() const {
    return !_saveData || _saveData->lmShowcaseSeenSeason == _currentSeasonNumber;
}

void LuckyMinionManager::MarkShowcaseSeen() {
    if (!_saveData) return;
    _saveData->lmShowcaseSeenSeason = _currentSeasonNumber;
    RequestSave();
}

bool LuckyMinionManager::IsSkipAnimationEnabled() const {
    return event_kit::ReadDeviceFlag(SkipAnimationKey);
}

void LuckyMinionManager::SetSkipAnimationEnabled(bool enabled) {
    event_kit::WriteDeviceFlag(SkipAnimationKey, enabled);
}

// ---- counters

void LuckyMinionManager::AddTicketUsage(int32_t amount) {
    if (!_saveData) return;
    _saveData->lmSeasonTotalSpins += amount;
    _saveData->lmGuaranteedProgress += amount;
    _saveData->lmLifetimeTotalPulls += amount;
    _saveData->lmSpinsSinceLastJackpot += amount;
    if (_saveData->lmGuaranteedProgress >= GuaranteedRewardThreshold)
        _saveData->lmGuaranteedRewardPending = true;
    RequestSave();
}

int32_t LuckyMinionManager::GetSeasonTotalSpins() const {
    return _saveData ? _saveData->lmSeasonTotalSpins : 0;
}
int32_t LuckyMinionManager::GetGuaranteedProgress() const {
    return _saveData ? _saveData->lmGuaranteedProgress : 0;
}
int32_t LuckyMinionManager::GetLifetimeTotalPulls() const {
    return _saveData ? _saveData->lmLifetimeTotalPulls : 0;
}
int32_t LuckyMinionManager::GetSpinsSinceLastJackpot() const {
    return _saveData ? _saveData->lmSpinsSinceLastJackpot : 0;
}

void LuckyMinionManager::ResetSpinsSinceLastJackpot() {
    if (!_saveData) return;
    _saveData->lmSpinsSinceLastJackpot = 0;
    RequestSave();
}

bool LuckyMinionManager::IsProgressRewardClaimed(int32_t index) const {
    return _saveData && event_kit::Contains(_saveData->lmClaimedProgressRewards, index);
}

void LuckyMinionManager::ClaimProgressReward(int32_t index) {
    if (_saveData && event_kit::AddOnce(_saveData->lmClaimedProgressRewards, index)) RequestSave();
}

// ---- the guaranteed reward

// The tickets to the next multiple of the threshold: 0 at a multiple.
int32_t LuckyMinionManager::GetRemainingSpinsForGuaranteed() const {
    if (!_saveData || _saveData->lmGuaranteedProgress == 0) return GuaranteedRewardThreshold;
    const int32_t past = _saveData->lmGuaranteedProgress % GuaranteedRewardThreshold;
    return past == 0 ? 0 : GuaranteedRewardThreshold - past;
}

bool LuckyMinionManager::CanClaimGuaranteedReward() const {
    return _saveData && _saveData->lmGuaranteedRewardPending;
}

// The first minion, in the minion table's order, whose pieces are the jackpot's reward.
int32_t LuckyMinionManager::GetTargetMinionId() const {
    if (!_rouletteService) return 0;
    const auto jackpot = _rouletteService->GetMinWeightRewardData();
    if (!jackpot || !_minionManager) return FallbackTargetMinionId;
    for (const MinionDataSO* minion : _minionManager->GetAllMinionData())
        if (minion && minion->rankupCurrencyType == jackpot->rewardType) return minion->id;
    return FallbackTargetMinionId;
}

ECurrencyType LuckyMinionManager::GetGuaranteedMinionPieceType() const {
    if (!_rouletteService) return ECurrencyType::None;
    const auto jackpot = _rouletteService->GetMinWeightRewardData();
    return jackpot ? jackpot->rewardType : ECurrencyType::None;
}

int32_t LuckyMinionManager::GetGuaranteedRewardAmount() const {
    const auto jackpot = _rouletteService ? _rouletteService->GetMinWeightRewardData() : std::nullopt;
    return jackpot ? jackpot->rewardAmount : GuaranteedRewardAmount;
}

void LuckyMinionManager::CheckAndSetGuaranteedRewardPending() {
    if (!_saveData || _saveData->lmGuaranteedRewardPending) return;
    if (_saveData->lmGuaranteedProgress < GuaranteedRewardThreshold) return;
    _saveData->lmGuaranteedRewardPending = true;
    RequestSave();
}

// Extra tickets beyond the threshold carry over to the next guarantee.
bool LuckyMinionManager::ClaimGuaranteedReward() {
    if (!_saveData || !_saveData->lmGuaranteedRewardPending) return false;
    const ECurrencyType pieces = GetGuaranteedMinionPieceType();
    if (pieces == ECurrencyType::None) return false;
    if (_currencyManager) _currencyManager->ModifyCurrency(pieces, GetGuaranteedRewardAmount(), false, true);
    _saveData->lmGuaranteedRewardPending = false;
    _saveData->lmGuaranteedMinionPieceType = LuckyMinionSaveData::kNoPieceType;
    _saveData->lmGuaranteedProgress =
        std::max(0, _saveData->lmGuaranteedProgress - GuaranteedRewardThreshold);
    RequestSave();
    return true;
}

void LuckyMinionManager::ResetGuaranteedProgressOnJackpot() {
    if (!_saveData) return;
    _saveData->lmGuaranteedProgress = 0;
    _saveData->lmGuaranteedRewardPending = false;
    _saveData->lmGuaranteedMinionPieceType = LuckyMinionSaveData::kNoPieceType;
    RequestSave();
}

// ---- notable wins

engine::Task<> LuckyMinionManager::GetRewardInfoListAsync() {
    if (!_serverManager) co_return;
    // A failed call empties the list without a word.
    try {
        event_kit::TakeWinList(RewardInfoList, OnRewardInfoListUpdated,
                               co_await _serverManager->GetLuckyMinionRecordListAsync(_currentSeasonNumber,
                                                                                      RewardInfoListCount));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
        RewardInfoList.clear();
    }
}

void LuckyMinionManager::UpdateRewardInfoList(const std::vector<LuckyMinionRecordListItem>* newList) {
    if (!newList) return;
    RewardInfoList = *newList;
    OnRewardInfoListUpdated.Emit();
}

LuckyMinionRecordRequest LuckyMinionManager::MakeRecordRequest() const {
    LuckyMinionRecordRequest request;
    event_kit::FillPlayerPart(request);
    request.applied_pass_type = _passService && _saveData && _saveData->lmPassPremiumUnlocked ? 1 : 0;
    request.season_number = _currentSeasonNumber;
    return request;
}

engine::Task<ServerReply<std::vector<LuckyMinionRecordListItem>>>
LuckyMinionManager::SendLuckyMinionRecordAsync(LuckyMinionRecordRequest request) {
    if (!_serverManager) co_return ErrorReply<std::vector<LuckyMinionRecordListItem>>(kNoServer);
    co_return co_await _serverManager->LuckyMinionRecordAsync(std::move(request));
}

engine::Task<> LuckyMinionManager::SendGuaranteedRewardRecordAsync(ECurrencyType rewardType,
                                                                   int32_t rewardAmount) {
    if (!_serverManager) co_return;
    try {
        LuckyMinionRecordRequest request = MakeRecordRequest();
        request.select_count = GuaranteedRewardThreshold;
        request.spins_since_last_jackpot = GetSpinsSinceLastJackpot();
        request.rewardItem = RewardItem{engine::EnumName(rewardType), rewardAmount};
        auto reply = co_await SendLuckyMinionRecordAsync(std::move(request));
        if (event_kit::AdoptWinListReply(RewardInfoList, OnRewardInfoListUpdated, reply))
            ResetSpinsSinceLastJackpot();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("a LuckyMinion guaranteed reward was not recorded: {}", error.what());
    }
}

// A failed record changes nothing: the count of tickets since the last jackpot grows on.
engine::Task<> LuckyMinionManager::RecordSpinResultAsync(RouletteSpinResult result) {
    if (!_serverManager) co_return;
    try {
        LuckyMinionRecordRequest request = MakeRecordRequest();
        request.select_count = result.SpinsSinceLastJackpot;
        request.spins_since_last_jackpot = result.SpinsSinceLastJackpot;
        request.rewardItem = RewardItem{engine::EnumName(result.RewardType), result.RewardAmount};
        auto reply = co_await SendLuckyMinionRecordAsync(std::move(request));
        if (event_kit::AdoptWinListReply(RewardInfoList, OnRewardInfoListUpdated, reply))
            ResetSpinsSinceLastJackpot();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("a LuckyMinion jackpot was not recorded: {}", error.what());
    }
}

}  // namespace cb
