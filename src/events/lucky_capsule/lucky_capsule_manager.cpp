/*
 * Owns the player's lucky capsule record and the rules around it: seasons, the guaranteed skin,
 * the skip setting and the list of notable wins. Loading, the day change and ticket counting go
 * through a shared core, which is told by member pointers which fields of the record to use.
 * InitializeAsync loads the record, but the roulette and shop services exist only after
 * PrepareForSeasonAsync has run. Rewards are granted locally first and reported to the server
 * afterwards.
 */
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
#include "events/kit/event_services.h"
#include "events/lucky_capsule/lucky_capsule_badges.h"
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

// The value itself carries nothing: initialising it runs the three calls at program start, which
// tie the services' resource paths to the table folders.
const bool kFolders = [] {
    event_kit::AliasTableFolder(LuckyCapsuleRouletteService::RouletteDataResourcePath,
                                "tables/events/lucky/LuckyCapsuleTable");
    event_kit::AliasTableFolder(LuckyCapsuleRouletteService::ProgressRewardDataResourcePath,
                                "tables/events/lucky/LuckyCapsuleProgressRewardData");
    event_kit::AliasTableFolder(LuckyCapsuleShopService::PackageResourcePath,
                                "tables/events/lucky/LuckyCapsulePackageData");
    return true;
}();

EventManagerSettings<LuckyCapsuleSaveData> LuckyCapsuleSettings() {
    using R = LuckyCapsuleSaveData;
    EventManagerSettings<R> settings{EEventType::LuckyCapsule, ESaveDataType::LuckyCapsule};
    settings.fields.dailyStamp = &R::lcShopLastDailyResetDate;
    // The core tells these fields apart by position, so their order must stay. The null fifth
    // entry means that this record has no field for that counter.
    settings.fields.counters = {&R::lcSeasonTotalSpins,
                                &R::lcGuaranteedProgress,
                                &R::lcLifetimeTotalPulls,
                                &R::lcSpinsSinceLastJackpot,
                                nullptr,
                                &R::lcClaimedProgressRewards};
    return settings;
}

}  // namespace

// A new day clears the shop's daily counts.
LuckyCapsuleManager::LuckyCapsuleManager()
    : _core(LuckyCapsuleSettings(),
            {.catchUpDay = [this] { OnNewDay(); }, .busDay = [this] { OnNewDay(); }}) {}

// The neighbouring managers are looked up and the core is bound before the load, and the manager
// counts as initialised only once the loaded record has been taken.
engine::Task<> LuckyCapsuleManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _serverManager = Managers::Find<ServerManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _shopManager = Managers::Find<ShopManager>();
    _core.Bind();
    _core.TakeLoaded(co_await _core.LoadAsync());
    _core.MarkInitialized();
}

// The core's callbacks capture this manager and reach the shop service, so they are unbound before
// the services are disposed of.
void LuckyCapsuleManager::Cleanup() {
    _core.Unbind();
    _core.CancelSave();
    event_kit::DisposeServices(_rouletteService, _shopService);
    BaseManager::Cleanup();
}

void LuckyCapsuleManager::OnApplicationPause(bool paused) {
    // The system may end a paused app without further notice, so the record is saved at once
    // instead of waiting for a requested save.
    if (paused) SaveImmediateAsync(false).Forget();
}

// ---- the record

// ---- seasons

// Runs to its end before it returns, except for a load that failed before, which it tries again.
engine::Task<> LuckyCapsuleManager::PrepareForSeasonAsync(int32_t seasonNumber) {
    // An empty result means that this call must not prepare, and it returns without touching the
    // season. Otherwise the object is held until the coroutine ends, across the load as well.
    auto preparing = _core.BeginPreparation();
    if (!preparing) co_return;
    if (_core.NeedsReload()) _core.TakeLoaded(co_await _core.LoadAsync());
    _core.SetSeason(seasonNumber);
    if (Record()) {
        // Season 0 marks a record that has not belonged to a season yet. Going from 0 to 5 just
        // stores the 5, from 4 to 5 resets the record first, and 5 again keeps everything.
        if (Record()->seasonNumber != 0 && Record()->seasonNumber != seasonNumber)
            ResetForNewSeason(seasonNumber);
        Record()->seasonNumber = seasonNumber;
    }
    _core.SetActive(true);
    // Paid orders that waited for the shop are granted once it exists.
    bool created = event_kit::EnsureService(_rouletteService, this, _currencyManager);
    // The |= operator runs this call even when the first one created its service; a
    // short-circuiting || would skip the shop. The schedule is passed as a function, so the shop
    // can ask for its current state.
    created |= event_kit::EnsureService(_shopService, this, [this] { return _core.IsScheduleRunning(); });
    if (created)
        if (auto store = Managers::Find<IAPManager>()) store->ProcessPendingPurchases();
    // Comes last because OnNewDay works through the shop service and does nothing while there is
    // none.
    _core.CatchUpDay();
}

// Clears what belongs to one season, including leftover tickets. The lifetime pull count, the skip
// setting and the season of the seen guide stay. On the first preparation the shop service does
// not exist yet, which is why its counts are cleared directly in the record.
void LuckyCapsuleManager::ResetForNewSeason(int32_t newSeason) {
    if (!Record()) return;
    LuckyCapsuleSaveData& record = *Record();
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

// Both day callbacks of the core end here, the one for a day missed earlier and the one for a day
// that changes during play.
void LuckyCapsuleManager::OnNewDay() {
    if (_shopService) _shopService->OnDailyReset(false);
}

// ---- counters

// The guarantee is counted from the progress alone.
void LuckyCapsuleManager::AddTicketUsage(int32_t amount) {
    _core.AddTicketUsage(amount, GuaranteedCapsuleSpinsThreshold);
}

// ---- the guaranteed skin

bool LuckyCapsuleManager::CanClaimGuaranteedReward() const {
    return Record() && Record()->lcGuaranteedProgress >= GuaranteedCapsuleSpinsThreshold;
}

int32_t LuckyCapsuleManager::GetRemainingSpinsForGuaranteed() const {
    if (!Record()) return GuaranteedCapsuleSpinsThreshold;
    // Progress can pass the threshold, so the result is held at 0. With a threshold of 200,
    // progress 195 leaves 5 and progress 205 leaves 0.
    return std::max(0, GuaranteedCapsuleSpinsThreshold - Record()->lcGuaranteedProgress);
}

// The choice lives in the device's settings and not in the saved record, so a season reset does
// not clear it. It is stored by enum name; a missing or unknown name reads as None.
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
    // Flushed at once, so the choice does not depend on a later write of the settings.
    store->Flush();
}

// Answers false and changes nothing unless the chosen skin was granted.
bool LuckyCapsuleManager::ClaimGuaranteedReward() {
    if (!CanClaimGuaranteedReward() || !_currencyManager) return false;
    const ECurrencyType choice = GetGuaranteedSkinSelection();
    if (choice == ECurrencyType::None) return false;
    // The grant comes before the progress is spent, so a refused grant costs the player nothing.
    if (!_currencyManager->ModifyCurrency(choice, 1, false, true)) return false;
    // Subtracts one guarantee instead of setting zero, so surplus tickets count towards the next.
    // With a threshold of 200, progress 230 leaves 30.
    Record()->lcGuaranteedProgress =
        std::max(0, Record()->lcGuaranteedProgress - GuaranteedCapsuleSpinsThreshold);
    RequestSave();
    return true;
}

// Unlike a claim, this drops the whole progress, including any surplus above the threshold.
void LuckyCapsuleManager::ResetGuaranteedProgressOnJackpot() {
    if (!Record()) return;
    Record()->lcGuaranteedProgress = 0;
    RequestSave();
}

bool LuckyCapsuleManager::IsJackpotReward(int32_t rewardBoxId) const {
    return event_kit::IsHeroSkinBox(_shopManager, rewardBoxId);
}

void LuckyCapsuleManager::RefreshEventBadges() {
    if (auto* badges = FeatureBadges::Find<LuckyCapsuleBadges>()) badges->CheckAll();
}

// ---- the skip setting

bool LuckyCapsuleManager::IsSkipAnimationEnabled() const {
    return Record() && Record()->lcSkipAnimationEnabled;
}

void LuckyCapsuleManager::SetSkipAnimationEnabled(bool enabled) {
    if (!Record()) return;
    Record()->lcSkipAnimationEnabled = enabled;
    RequestSave();
}

// ---- notable wins

// Any reply that carries a list is taken; otherwise the list shown stays.
engine::Task<> LuckyCapsuleManager::GetRewardInfoListAsync() {
    if (!_serverManager) co_return;
    try {
        auto reply = co_await _serverManager->GetLuckyCapsuleRecordListAsync(
            _core.Season(), RewardInfoListCount, EEventType::LuckyCapsule);
        if (reply && reply->data) {
            // The list is replaced before the signal, because the page's ticker reads
            // RewardInfoList as soon as it hears it.
            RewardInfoList = *reply->data;
            OnRewardInfoListUpdated.Emit();
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the LuckyCapsule wins did not load: {}", error.what());
    }
}

LuckyCapsuleRecordRequest LuckyCapsuleManager::MakeRecordRequest() const {
    LuckyCapsuleRecordRequest request;
    event_kit::FillPlayerPart(request);
    request.applied_pass_type = 0;  // the capsule has no pass
    request.season_number = _core.Season();
    return request;
}

// Failures are not caught here but reach the caller; the page's claim handles them. A reply
// flagged as an error changes neither the list nor the jackpot count.
engine::Task<> LuckyCapsuleManager::SendGuaranteedRewardRecordAsync(ECurrencyType rewardType) {
    if (!_serverManager) co_return;
    LuckyCapsuleRecordRequest request = MakeRecordRequest();
    request.select_count = GuaranteedCapsuleSpinsThreshold;
    // Read before the request, since a good reply sets this count back.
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
    // The result is taken by value, so the coroutine has its own copy during the wait, after the
    // caller has moved on.
    if (!_serverManager) co_return;
    try {
        LuckyCapsuleRecordRequest request = MakeRecordRequest();
        // Both counts come from the spin's own result and not from the record, which later spins
        // may have changed by the time this runs.
        request.select_count = result.SpinsSinceLastJackpot;
        request.spins_since_last_jackpot = result.SpinsSinceLastJackpot;
        request.rewardItem = RewardItem{engine::EnumName(result.RewardType), result.RewardAmount};
        auto reply = co_await _serverManager->LuckyCapsuleRecordAsync(request, EEventType::LuckyCapsule);
        if (reply && reply->data) {
            UpdateRewardInfoList(&*reply->data);
            // The count restarts only once a reply with data is in, so after a failed request it
            // carries on.
            ResetSpinsSinceLastJackpot();
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("a LuckyCapsule jackpot was not recorded: {}", error.what());
    }
}

}  // namespace cb
