// Loading the saved state into the managers at start-up, and writing the stored wallet into
// CurrencyManager.
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"
#include "player/currency/currency_manager.h"
#include "player/currency/currency_save_data.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "server/server_manager.h"

namespace cb {

namespace {

using C = ECurrencyType;

// The waits below look a manager up again after each pause of this length and set no limit on the
// tries, so start-up stays there until the manager exists.
constexpr int kLookupPollMs = 100;
// At most two further fetches of the server wallet, each after a 500 ms pause: an account that
// gets no usable answer spends one second here besides the requests themselves.
constexpr int kCurrencyRetryAttempts = 2;
constexpr int kCurrencyRetryPauseMs = 500;

// Without a ServerManager the answer is false, so the account counts as an existing one and a
// failed load stops start-up instead of falling back to defaults.
bool IsNewAccount() {
    auto server = Managers::Find<ServerManager>();
    return server && server->IsNewAccount();
}

}  // namespace

// The level table comes first because applying the Player record looks up the cost of the next
// level in it. An exception from the load ends the method there, and the steps after it do not
// run.
engine::Task<> PlayerDataManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    LoadLevelTable();
    RecomputeRequiredExp();
    co_await LoadPlayerDataFromSaveAsync();
    co_await LoadFromStagePlayTimeSaveDataAsync();
    LoadReadNoticeIds();
    CheckUnreadNoticesAsync().Forget();
}

// Ends in one of three ways: the loaded state is applied, a new account starts from the default
// profile, or the failure of an existing account goes up to InitializeAsync.
engine::Task<> PlayerDataManager::LoadPlayerDataFromSaveAsync() {
    while (!Managers::Find<SaveDataManager>()) co_await engine::RealDelayMs(kLookupPollMs);
    auto saves = Managers::Find<SaveDataManager>();
    if (saves->IsDataLoaded) {
        co_await ApplyLoadedDataAsync();
        co_return;
    }
    // Read once before the load, so that a false result and an exception are judged by the same
    // answer, whatever changes during the wait.
    const bool newAccount = IsNewAccount();
    try {
        if (!co_await saves->LoadAllDataAsync()) {
            if (newAccount) {
                InitializePlayerData();
                co_return;
            }
            // Lands in the general handler below, where newAccount is false, and is thrown on from
            // there.
            throw std::runtime_error("[CurrencyResetGuard] LoadAllDataAsync 실패 - gamerId=" +
                                     ServerManager::CurrentGamerIdOrEmpty());
        }
        co_await ApplyLoadedDataAsync();
    } catch (const engine::TaskCanceled&) {
        // Handled ahead of the general handler, so a cancelled start-up is not mistaken for a
        // failed load that resets a new account.
        throw;
    } catch (const std::exception&) {
        if (!newAccount) throw;
        InitializePlayerData();
    }
}

engine::Task<> PlayerDataManager::ApplyLoadedDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    // Without the wallet ApplyCurrencyRecordAsync would return with nothing applied and its step
    // would still count as done, so both managers are awaited before the first step.
    while (!Managers::Find<ServerTimeManager>() || !Managers::Find<CurrencyManager>())
        co_await engine::RealDelayMs(kLookupPollMs);
    co_await Managers::Find<ServerTimeManager>()->WaitForSyncAsync();
    const bool newAccount = IsNewAccount();
    try {
        // The kinds the profile applies itself, and at their places among them those of the
        // managers that own the others.
        using Step = SavePassStep<SaveApplyStep>;
        std::vector<Step> own = {
            {ESaveDataType::Player, kApplyPlayerPlace, [this] { return ApplyPlayerStepAsync(); }},
            {ESaveDataType::Currency, kApplyCurrencyPlace, [this] { return ApplyCurrencyStepAsync(); }},
            {ESaveDataType::Progress, kApplyProgressPlace, [this] { return ApplyProgressStepAsync(); }},
            {ESaveDataType::Rewards, kApplyRewardsPlace, [this] { return ApplyRewardsStepAsync(); }},
            {ESaveDataType::System, kApplySystemPlace, [] { return ReadSystemRecordAsync(); }},
        };
        // The steps run strictly one after another, and an exception from one leaves the later
        // ones unrun.
        for (const Step& step : MergeSaveSteps(std::move(own), RegisteredSaveApplySteps()))
            co_await step.run();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        // The kinds after the failure would stay at their defaults, and the next saves would write
        // those over the stored progress: an existing account fails its start-up instead.
        engine::Log::Warn("[PlayerDataManager] applying the saved state failed: {}", error.what());
        if (!newAccount) throw;
        InitializePlayerData();
    }
    // The apply steps set level and experience silently; listeners hear of them here, once the
    // values are settled.
    RaiseExpChanged();
    // A change of 0 marks a refresh: with 300 gold loaded, the event carries 300 as the new amount
    // and 0 as the change.
    for (C type : {C::Gold, C::Gem, C::Stamina}) DispatchCurrencyChangedEvent(type, 0);
    co_await engine::NextFrame();
}

// A missing Player record is no error here: the level and login fields keep the values they have.
engine::Task<> PlayerDataManager::ApplyPlayerStepAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (auto player = co_await saves->LoadDataAsync<PlayerSaveDataType>(ESaveDataType::Player))
        ApplyPlayerRecord(*player);
}

// A missing wallet record is treated more strictly than the other kinds: for an existing account
// the whole state is loaded once more, and if the record is still missing the step throws, so
// start-up fails rather than going on with an empty wallet.
engine::Task<> PlayerDataManager::ApplyCurrencyStepAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    auto currency = co_await saves->LoadDataAsync<CurrencySaveDataType>(ESaveDataType::Currency);
    if (!currency && !IsNewAccount()) {
        saves->InvalidateLoadedDataForRetry();
        bool reloaded = false;
        try {
            // An exception from the reload leaves this false, so a failed reload and a reload
            // without the record both end in the one error below.
            reloaded = co_await saves->LoadAllDataAsync();
        } catch (const engine::TaskCanceled&) {
            throw;
        } catch (const std::exception&) {
        }
        if (reloaded) currency = co_await saves->LoadDataAsync<CurrencySaveDataType>(ESaveDataType::Currency);
        if (!currency)
            throw std::runtime_error(
                "[CurrencyResetGuard] 기존 유저 Currency 데이터 로드 최종 실패 - gamerId=" +
                ServerManager::CurrentGamerIdOrEmpty());
    }
    // Still null only for a new account, whose wallet then stays as it is.
    if (currency) co_await ApplyCurrencyRecordAsync(currency);
}

engine::Task<> PlayerDataManager::ApplyProgressStepAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (auto progress = co_await saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress))
        co_await ApplyProgressRecordAsync(progress);
}

engine::Task<> PlayerDataManager::ApplyRewardsStepAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (auto rewards = co_await saves->LoadDataAsync<RewardsSaveDataType>(ESaveDataType::Rewards))
        ApplyRewardsRecord(*rewards);
}

engine::Task<> PlayerDataManager::ReadSystemRecordAsync() {
    // Read so that it is cached, and not applied: nothing of it is live state.
    if (auto saves = Managers::Find<SaveDataManager>())
        co_await saves->LoadDataAsync<SystemSaveDataType>(ESaveDataType::System);
}

// Raises no event of its own; ApplyLoadedDataAsync does so after the last step.
void PlayerDataManager::ApplyPlayerRecord(const PlayerSaveDataType& record) {
    CurrentLevel = record.level;
    CurrentExp = record.exp;
    CumulativeLoginDays = record.cumulativeLoginDays;
    // SavePlayerDataAsync stores 0 for a date that was never set, and this turns it back into
    // MinValue.
    LastLoginDate =
        record.lastLoginDate == 0 ? engine::DateTime::MinValue() : UnpackDate(record.lastLoginDate);
    TotalGamePlayCount = record.totalGamePlayCount;
    // Has to follow the assignment of CurrentLevel: for a stored level 4 it looks up the cost of
    // level 5.
    RecomputeRequiredExp();
}

// Both pending lists are emptied before they are filled, so applying a record twice does not
// double the waiting rewards.
void PlayerDataManager::ApplyRewardsRecord(const RewardsSaveDataType& record) {
    LoadClaimedTreasureBoxes(record.claimedTreasureBoxes);
    PendingLevelUpRewards.clear();
    for (const LevelUpRecordSaveData& saved : record.pendingLevelUpRewards)
        PendingLevelUpRewards.push_back(saved.ToLevelUpRecord());
    PendingUnlockedUnits.clear();
    for (int32_t unit : record.pendingUnlockedUnits)
        PendingUnlockedUnits.push_back(static_cast<EUnitType>(unit));
}

// Asks again whether the account is new, so a call for an existing account changes nothing. The
// fields and the wallet are reset before the events at the end, because those read the current
// values.
void PlayerDataManager::InitializePlayerData() {
    if (!IsNewAccount()) return;
    CurrentLevel = 1;
    CurrentExp = 0;
    if (auto wallet = Managers::Find<CurrencyManager>()) wallet->ResetToDefault();
    _progress->clearedStages.clear();
    _claimedTreasureBoxes.Clear();
    CumulativeLoginDays = 0;
    LastLoginDate = engine::DateTime::MinValue();
    PendingLevelUpRewards.clear();
    PendingUnlockedUnits.clear();
    RecomputeRequiredExp();
    RaiseExpChanged();
    for (C type : {C::Gold, C::Gem, C::Stamina}) DispatchCurrencyChangedEvent(type, 0);
}

// Writes the wallet in layers, where a later one overrides an earlier: the stored record, then the
// server's amounts if a retry brings them, then the kits and the additional currencies from the
// record.
engine::Task<> PlayerDataManager::ApplyCurrencyRecordAsync(std::shared_ptr<CurrencySaveDataType> record) {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) co_return;
    // The stored record in the server wallet's shape: the same names, read without regard to case,
    // with the lucky dungeon entrance under its server name.
    UserCurrencyData server = engine::FromJson<UserCurrencyData>(engine::ToJson(*record));
    server.luckyEntrance = record->luckyDungeonEntrance;
    // The kits are kept out of this conversion; the ninja, thor and airman kits are written from
    // the record's own fields further down.
    server.randomkit = server.ninjakit = server.thorkit = server.airmankit = 0;
    ApplyServerCurrencyData(&server);

    // A try ends the loop only when the call succeeds and the wallet is also marked as holding
    // server data. After two misses the method goes on with the stored amounts.
    if (!IsNewAccount() && !wallet->IsServerDataApplied) {
        for (int attempt = 0; attempt < kCurrencyRetryAttempts; ++attempt) {
            co_await engine::RealDelayMs(kCurrencyRetryPauseMs);
            if (co_await LoadAndApplyServerCurrencyDataAsync() && wallet->IsServerDataApplied) break;
        }
    }
    engine::DateTime now = RecordNow();
    // A stored time of 0 means there is none: stamina then counts from now, and the daily double
    // reward below from today's date.
    wallet->LoadStaminaSettings(wallet->GetConfiguredMaxStamina(),
                                record->lastStaminaUpdate == 0 ? now : UnpackDate(record->lastStaminaUpdate));
    wallet->LoadDailyDoubleRewardData(
        record->dailyDoubleRewardCount,
        record->lastDoubleRewardResetDate == 0 ? now.Date() : UnpackDate(record->lastDoubleRewardResetDate));
    // Zero leaves the wallet's amount alone at this point. These lines run before the additional
    // currencies, so with 3 here and 5 in that list for the same kit, the wallet ends at 5.
    if (record->ninjaKit > 0) wallet->SetCurrency(C::NinjaKit, record->ninjaKit);
    if (record->thorKit > 0) wallet->SetCurrency(C::ThorKit, record->thorKit);
    if (record->airManKit > 0) wallet->SetCurrency(C::AirManKit, record->airManKit);
    ApplyAdditionalCurrenciesFromSaveData(*wallet, *record);
    wallet->SetGrantIds(record->grantIds);
}

void PlayerDataManager::ApplyAdditionalCurrenciesFromSaveData(CurrencyManager& wallet,
                                                              const CurrencySaveDataType& record) {
    // A record without the list falls back to the three separate kit fields. Here a zero does
    // count: a wallet holding 2 kits with 0 stored goes to 0, and the event carries -2.
    if (record.additionalCurrencies.empty()) {
        ApplyLegacyCurrencyFieldIfNeeded(wallet, C::NinjaKit, record.ninjaKit);
        ApplyLegacyCurrencyFieldIfNeeded(wallet, C::ThorKit, record.thorKit);
        ApplyLegacyCurrencyFieldIfNeeded(wallet, C::AirManKit, record.airManKit);
        return;
    }
    // Collecting first makes the last entry of a type win: entries of 5 and then 8 give one write
    // of 8 and one event, not two.
    engine::OrderedMap<C, int32_t> amounts;
    for (const CurrencyEntrySaveData& entry : record.additionalCurrencies) {
        C type = static_cast<C>(entry.currencyType);
        // Undefined numbers and the types that must not be set from this list are skipped, and
        // their wallet amounts stay untouched.
        if (!engine::IsDefined(type) || type == C::None || type == C::EXP || IsArkCurrency(type) ||
            IsVanguardSeasonCurrency(type))
            continue;
        // A negative stored amount counts as 0.
        amounts[type] = std::max(entry.amount, 0);
    }
    for (const auto& [type, amount] : amounts) {
        const int32_t old = wallet.GetCurrency(type);
        if (amount == old) continue;
        wallet.SetCurrency(type, amount);
        // The difference stops at the limits of int32_t instead of wrapping.
        DispatchCurrencyChangedEvent(type, engine::SaturatingSub(amount, old));
    }
}

// Writes and reports only a real difference, so a kit the caller has already set to this amount
// raises no second event.
void PlayerDataManager::ApplyLegacyCurrencyFieldIfNeeded(CurrencyManager& wallet, C type, int32_t amount) {
    amount = std::max(amount, 0);
    const int32_t old = wallet.GetCurrency(type);
    if (amount == old) return;
    wallet.SetCurrency(type, amount);
    DispatchCurrencyChangedEvent(type, engine::SaturatingSub(amount, old));
}

}  // namespace cb
