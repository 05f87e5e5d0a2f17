/*
 * Keeps the event's save record in step with seasons, server days and used tickets, and owns the
 * four services that work on it. InitializeAsync finds the other managers and loads the record;
 * PrepareForSeasonAsync then enters the season and creates the services, so until that has run
 * their accessors return null. The core holds the record and calls back through hooks when a
 * season or a day changes. Claims and resets edit the record in place and then request a save.
 * Notable wins are sent to the server separately, and a failed send does not undo a claim.
 */
#include "events/lucky_minion/lucky_minion_manager.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/values/enum_names.h"
#include "events/kit/event_days.h"
#include "events/kit/event_records.h"
#include "events/kit/event_services.h"
#include "events/lucky_minion/lucky_minion_badges.h"
#include "events/schedule/event_schedule_manager.h"
#include "meta/minions/minion_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_kind_registration.h"
#include "server/server_manager.h"
#include "shop/purchase/iap_manager.h"

namespace cb {

namespace {

const ManagerRegistration<LuckyMinionManager> kRow("LuckyMinionManager");
const SaveKindRecord<LuckyMinionSaveData> kKind(ESaveDataType::LuckyMinion);

// The value itself is not needed; the variable exists so that the lambda runs during static
// initialization and each service's table path is tied to its folder early on.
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

EventManagerSettings<LuckyMinionSaveData> LuckyMinionSettings() {
    using R = LuckyMinionSaveData;
    // The core reaches the record's fields through these member pointers, by position. Two fields
    // of the same type swapped here would still compile, and the core would then change the wrong
    // one.
    return {EEventType::LuckyMinion,
            ESaveDataType::LuckyMinion,
            {&R::lmDailyLastResetDate,
             &R::lmTutorialSeenSeason,
             &R::lmShowcaseSeenSeason,
             {&R::lmSeasonTotalSpins, &R::lmGuaranteedProgress, &R::lmLifetimeTotalPulls,
              &R::lmSpinsSinceLastJackpot, &R::lmGuaranteedRewardPending, &R::lmClaimedProgressRewards}}};
}

}  // namespace

// CoreHooks runs while the service members, declared after the core, are not yet constructed, so
// it may capture this but not use them. The quest bus gets a lambda instead of a pointer because
// the quest service is created later and disposed in Cleanup.
LuckyMinionManager::LuckyMinionManager()
    : _core(LuckyMinionSettings(), CoreHooks()), _questBus([this] { return _questService.get(); }) {}

// Whether the season moved on or the record is of another one, the reset is the same; a new day
// counts the quests' login, then the packages clear the day's counts.
EventManagerHooks LuckyMinionManager::CoreHooks() {
    EventManagerHooks hooks;
    hooks.seasonMoved = hooks.resetSeason = [this](int32_t season) { ResetForNewSeason(season); };
    hooks.catchUpDay = hooks.busDay = [this] { PerformDailyReset(); };
    // The quests stop listening, but the service stays. The next preparation subscribes it again
    // if the core is active.
    hooks.scheduleEnded = [this] {
        if (_questService) _questService->UnsubscribeFromEvents();
    };
    return hooks;
}

engine::Task<> LuckyMinionManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _serverManager = Managers::Find<ServerManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _minionManager = Managers::Find<MinionManager>();
    // The managers are looked up before this point because the season hook uses the currency
    // manager and the services are later built with it.
    _core.Bind();
    _questBus.Subscribe();
    _core.TakeLoaded(co_await _core.LoadAsync());
    _core.MarkInitialized();
}

void LuckyMinionManager::Cleanup() {
    BaseManager::Cleanup();
    // The core and the quest bus are disconnected first, so no season, day or quest event arrives
    // while the services are being disposed.
    _core.Unbind();
    _questBus.Unsubscribe();
    _core.CancelSave();
    CleanupServices();
}

void LuckyMinionManager::OnApplicationPause(bool paused) {
    // A paused app may be ended by the system before a delayed save comes due, so the record is
    // saved at once.
    if (paused) SaveImmediateAsync(false).Forget();
}

// ---- the record

engine::Task<> LuckyMinionManager::LoadFromSaveDataAsync(std::shared_ptr<LuckyMinionSaveData> data) {
    _core.Adopt(std::move(data));
    return engine::Task<>::Completed();
}

// ---- seasons

engine::Task<> LuckyMinionManager::PrepareForSeasonAsync(int32_t seasonNumber) {
    // Held until the coroutine ends, across the load below. A call that gets an empty one leaves
    // without changing anything.
    auto preparing = _core.BeginPreparation();
    if (!preparing) co_return;
    if (_core.NeedsReload()) _core.TakeLoaded(co_await _core.LoadAsync());
    // May run ResetForNewSeason through the hooks, on the first preparation even before the
    // services exist; that is why the reset checks each of them for null.
    _core.EnterSeason(seasonNumber);
    _core.SetActive(true);
    // Needs SetActive before it, since the quests subscribe just when the core is active, and
    // CatchUpDay after it, since the daily reset skips services that do not exist yet.
    InitializeServicesIfNeeded();
    _core.CatchUpDay();
}

void LuckyMinionManager::EnsureSeasonConsistency(int32_t seasonNumber) { _core.KeepSeason(seasonNumber); }

// Lifetime pulls, the exchange tab's mark and the seen seasons stay.
void LuckyMinionManager::ResetForNewSeason(int32_t newSeason) {
    if (!_core.MayResetSeason(newSeason)) return;  // a record not read changes only its number
    LuckyMinionSaveData& record = *Record();
    record.seasonNumber = newSeason;
    record.lastSeasonResetTimestamp = engine::DateTime::SystemUtcNow().ToUnixSeconds();
    record.lmSeasonTotalSpins = 0;
    record.lmGuaranteedProgress = 0;
    record.lmSpinsSinceLastJackpot = 0;
    record.lmClaimedProgressRewards.clear();
    record.lmGuaranteedMinionPieceType = LuckyMinionSaveData::kNoPieceType;
    // An unclaimed guarantee ends with its season: a record with 230 tickets of progress and a
    // pending reward starts the new season at 0 with nothing to claim.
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
    // The services are told after the record has been cleared, so whatever they read from it
    // belongs to the new season.
    if (_questService) _questService->HandleSeasonReset();
    if (_shopService) _shopService->OnSeasonChanged(newSeason);
    if (_passService) _passService->ResetForNewSeason();
    // What is left of the event's own currency does not carry over into the new season.
    event_kit::EmptyCurrency(_currencyManager.Get(), ECurrencyType::LuckyMinionCurrency);
    RequestSave();
}

// Paid orders that waited for the shop or the pass are granted once they exist.
void LuckyMinionManager::InitializeServicesIfNeeded() {
    // Passed as a function so that the services can ask at the time of use; a stored value would
    // go stale when the schedule ends.
    const auto running = [this] { return _core.IsScheduleRunning(); };
    event_kit::EnsureService(_rouletteService, this, _currencyManager);
    event_kit::EnsureService(_questService, this, running);
    bool created = event_kit::EnsureService(_shopService, this, running);
    // The |= matters: with || the pass service would not be created whenever the shop had just
    // been.
    created |= event_kit::EnsureService(_passService, this, _currencyManager);
    if (_core.IsActive()) _questService->SubscribeToEvents();
    if (created)
        if (auto store = Managers::Find<IAPManager>()) store->ProcessPendingPurchases();
}

void LuckyMinionManager::CleanupServices() {
    event_kit::DisposeServices(_rouletteService, _questService, _shopService, _passService);
}

void LuckyMinionManager::PerformDailyReset() {
    // A new day can be reported before the services exist. PrepareForSeasonAsync catches up once
    // it has made them.
    if (_questService) _questService->PerformDailyResetIfNeeded();
    if (_shopService) _shopService->OnDailyReset(false);
}

void LuckyMinionManager::RefreshEventBadges() {
    if (auto* badges = FeatureBadges::Find<LuckyMinionBadges>()) badges->CheckAll();
}

// ---- seasonal flags and the skip setting

bool LuckyMinionManager::IsSkipAnimationEnabled() const {
    // Kept on the device and not in the save record, so a season reset leaves the setting alone.
    return event_kit::ReadDeviceFlag(SkipAnimationKey);
}

void LuckyMinionManager::SetSkipAnimationEnabled(bool enabled) {
    event_kit::WriteDeviceFlag(SkipAnimationKey, enabled);
}

// ---- counters

void LuckyMinionManager::AddTicketUsage(int32_t amount) {
    // The core does not hold the threshold itself; it is handed over with each call and must be
    // the same one that the claim later subtracts.
    _core.AddTicketUsage(amount, GuaranteedRewardThreshold);
}

// ---- the guaranteed reward

int32_t LuckyMinionManager::GetRemainingSpinsForGuaranteed() const {
    return _core.RemainingToGuarantee(GuaranteedRewardThreshold);
}

bool LuckyMinionManager::CanClaimGuaranteedReward() const { return _core.IsGuaranteedRewardPending(); }

// The first minion, in the minion table's order, whose pieces are the jackpot's reward.
int32_t LuckyMinionManager::GetTargetMinionId() const {
    // No roulette gives 0, while a missing jackpot or minion manager, or a jackpot that is no
    // minion's piece, gives the fallback id. Callers can thus tell "not ready" from "no match".
    if (!_rouletteService) return 0;
    const auto jackpot = _rouletteService->GetMinWeightRewardData();
    if (!jackpot || !_minionManager) return FallbackTargetMinionId;
    for (const MinionDataSO* minion : _minionManager->GetAllMinionData())
        if (minion && minion->rankupCurrencyType == jackpot->rewardType) return minion->id;
    return FallbackTargetMinionId;
}

ECurrencyType LuckyMinionManager::GetGuaranteedMinionPieceType() const {
    if (!_rouletteService) return ECurrencyType::None;
    // The jackpot is the reward with the smallest weight, so changing the table's weights can
    // change the featured minion too. None makes ClaimGuaranteedReward refuse and the panel hide
    // its icon.
    const auto jackpot = _rouletteService->GetMinWeightRewardData();
    return jackpot ? jackpot->rewardType : ECurrencyType::None;
}

int32_t LuckyMinionManager::GetGuaranteedRewardAmount() const {
    const auto jackpot = _rouletteService ? _rouletteService->GetMinWeightRewardData() : std::nullopt;
    // The table's amount wins; the constant 20 applies just while there is no roulette or no
    // jackpot entry.
    return jackpot ? jackpot->rewardAmount : GuaranteedRewardAmount;
}

void LuckyMinionManager::CheckAndSetGuaranteedRewardPending() {
    _core.CheckGuaranteePending(GuaranteedRewardThreshold);
}

// Extra tickets beyond the threshold carry over to the next guarantee.
bool LuckyMinionManager::ClaimGuaranteedReward() {
    if (!Record() || !Record()->lmGuaranteedRewardPending) return false;
    const ECurrencyType pieces = GetGuaranteedMinionPieceType();
    // Leaves before anything is changed, so the reward stays pending and can be claimed once the
    // table is there.
    if (pieces == ECurrencyType::None) return false;
    if (_currencyManager) _currencyManager->ModifyCurrency(pieces, GetGuaranteedRewardAmount(), false, true);
    Record()->lmGuaranteedRewardPending = false;
    Record()->lmGuaranteedMinionPieceType = LuckyMinionSaveData::kNoPieceType;
    // With 230 tickets of progress, 230 - 200 leaves 30 for the next guarantee. The max keeps a
    // progress below 200 from going negative.
    Record()->lmGuaranteedProgress = std::max(0, Record()->lmGuaranteedProgress - GuaranteedRewardThreshold);
    RequestSave();
    return true;
}

// Unlike a claim, a jackpot carries nothing over: a progress of 230 becomes 0, and a pending
// guarantee goes with it. The count of spins since the last jackpot is not touched here;
// RecordWinAsync restarts it.
void LuckyMinionManager::ResetGuaranteedProgressOnJackpot() {
    if (!Record()) return;
    Record()->lmGuaranteedProgress = 0;
    Record()->lmGuaranteedRewardPending = false;
    Record()->lmGuaranteedMinionPieceType = LuckyMinionSaveData::kNoPieceType;
    RequestSave();
}

// ---- notable wins

engine::Task<> LuckyMinionManager::GetRewardInfoListAsync() {
    if (!_serverManager) co_return;
    // A failed call empties the list without a word.
    try {
        event_kit::TakeWinList(
            RewardInfoList, OnRewardInfoListUpdated,
            co_await _serverManager->GetLuckyMinionRecordListAsync(_core.Season(), RewardInfoListCount));
    } catch (const engine::TaskCanceled&) {
        // Caught ahead of the general handler so that a cancelled task ends as cancelled and the
        // list is not emptied as if the call had failed.
        throw;
    } catch (const std::exception&) {
        RewardInfoList.clear();
    }
}

LuckyMinionRecordRequest LuckyMinionManager::MakeRecordRequest() const {
    LuckyMinionRecordRequest request;
    event_kit::FillPlayerPart(request);
    // 1 stands for an unlocked premium pass; without the pass service or the record the request
    // says 0.
    request.applied_pass_type = _passService && Record() && Record()->lmPassPremiumUnlocked ? 1 : 0;
    request.season_number = _core.Season();
    return request;
}

engine::Task<ServerReply<std::vector<LuckyMinionRecordListItem>>>
LuckyMinionManager::SendLuckyMinionRecordAsync(LuckyMinionRecordRequest request) {
    // A missing server becomes an error reply and not an exception, so callers handle it like any
    // other refused request.
    if (!_serverManager) co_return ErrorReply<std::vector<LuckyMinionRecordListItem>>(kNoServer);
    co_return co_await _serverManager->LuckyMinionRecordAsync(std::move(request));
}

engine::Task<> LuckyMinionManager::SendGuaranteedRewardRecordAsync(ECurrencyType rewardType,
                                                                   int32_t rewardAmount) {
    // The first number is the fixed threshold, the second the real count: a guarantee claimed at
    // 230 spins sends 200 and 230. A jackpot on spin 57 sends 57 for both.
    co_await RecordWinAsync(GuaranteedRewardThreshold, GetSpinsSinceLastJackpot(), rewardType, rewardAmount,
                            "guaranteed reward");
}

// The result is taken by value because the caller does not wait for this coroutine, and a
// reference could outlive the spin it points to.
engine::Task<> LuckyMinionManager::RecordSpinResultAsync(RouletteSpinResult result) {
    co_await RecordWinAsync(result.SpinsSinceLastJackpot, result.SpinsSinceLastJackpot, result.RewardType,
                            result.RewardAmount, "jackpot");
}

engine::Task<> LuckyMinionManager::RecordWinAsync(int32_t selectCount, int32_t spinsSinceLastJackpot,
                                                  ECurrencyType rewardType, int32_t rewardAmount,
                                                  std::string what) {
    if (!_serverManager) co_return;
    try {
        LuckyMinionRecordRequest request = MakeRecordRequest();
        request.select_count = selectCount;
        request.spins_since_last_jackpot = spinsSinceLastJackpot;
        // The reward travels as the enumerator's name, so renaming an ECurrencyType value changes
        // what the server receives.
        request.rewardItem = RewardItem{engine::EnumName(rewardType), rewardAmount};
        auto reply = co_await SendLuckyMinionRecordAsync(std::move(request));
        // The count restarts just when the reply was adopted. After an error reply or an exception
        // it runs on, and the next record carries the higher number.
        if (event_kit::AdoptWinListReply(RewardInfoList, OnRewardInfoListUpdated, reply))
            ResetSpinsSinceLastJackpot();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        // Logged and not passed on, so ClaimGuaranteedRewardAsync can still show the reward that
        // has already been credited.
        engine::Log::Warn("a LuckyMinion {} was not recorded: {}", what, error.what());
    }
}

}  // namespace cb
