// The stamina manager's start-up, its time source and the recovery clock: one recovery amount per
// period, never above the cap, caught up at start for the time the app was closed and then kept
// by a one-second timer. The clock's start L is saved in the wallet's record.
#include "meta/stamina/stamina_manager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/assets/game_assets.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/app/time.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "engine/values/composite_format.h"
#include "player/currency/currency_manager.h"
#include "player/currency/currency_save_data.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "server/server_manager.h"
#include "server/services/server_info_service.h"

namespace cb {

namespace {

const ManagerRegistration<StaminaManager> kStaminaManagerRow("StaminaManager");

constexpr std::string_view kStaminaSettingsTable = "tables/player/StaminaSettingData";
constexpr std::string_view kDateFormat = "yyyy-MM-dd";
// A stored clock from before the game existed is no clock at all.
constexpr int kLastMeaninglessYear = 2019;

struct StaminaSettingTable {
    std::vector<StaminaSettingDataJsonData> datas;
    FIELDS(datas)
};

// Whole seconds, truncated toward zero and held within 32 bits.
int64_t WholeSeconds(engine::TimeSpan span) { return span.Ticks() / engine::TimeSpan::kTicksPerSecond; }

}  // namespace

// ---------------------------------------------------------------- time

engine::DateTime StaminaManager::GetCurrentServerTime() const {
    // Both refusals throw std::logic_error, the type that ResetToDefaultValues,
    // InitializeStaminaRecovery and Update catch as "no clock yet"; another type would pass
    // through those handlers.
    if (!_serverTimeManager)
        throw std::logic_error(
            "[StaminaManager] ServerTimeManager가 null입니다. StaminaManager 초기화가 완료되지 않았습니다.");
    if (!_serverTimeManager->IsServerTimeSynced())
        throw std::logic_error(
            "[StaminaManager] ServerTimeManager가 동기화되지 않았습니다. InitializeAsync()에서 동기화를 "
            "완료해야 "
            "합니다.");
    return _serverTimeManager->NowUnscaled();
}

// Answers from the local clock when it is synced and otherwise asks the server, so unlike
// GetCurrentServerTime it can work before the sync. Its own failures are std::runtime_error, which
// handlers for std::logic_error do not catch.
engine::Task<engine::DateTime> StaminaManager::GetCurrentServerTimeAsync(engine::CancelToken) {
    if (_serverTimeManager && _serverTimeManager->IsServerTimeSynced())
        co_return _serverTimeManager->NowUnscaled();
    auto server = Managers::Find<ServerManager>();
    if (!server) throw std::runtime_error("[StaminaManager] ServerManager를 찾을 수 없습니다.");
    ServerReply<> reply = co_await server->GetServerTimeAsync();
    if (!reply || reply->hasError)
        throw std::runtime_error(
            "[StaminaManager] 서버 시간 요청 실패: " +
            (reply && !reply->message.empty() ? reply->message : std::string("Unknown error")));
    // The text form wins when a reply carries both; a Unix number of 0 or below counts as absent.
    if (!reply->utcTimeString.empty()) co_return ServerInfoService::ParseServerTime(reply);
    if (reply->utcTime >= 1) co_return ServerInfoService::ParseServerTimeFromUnix(reply);
    throw std::runtime_error("[StaminaManager] 서버 응답에 유효한 시간 데이터가 없습니다.");
}

// Cuts a time to its day. The text is the key of the purchase history and the stack date, so
// ReadDateText must keep the same format or saved days would read back as MinValue.
std::string StaminaManager::DateText(engine::DateTime time) { return time.Format(kDateFormat).value_or(""); }

// MinValue stands for "no date": empty and unreadable text both give it, and callers test for it.
engine::DateTime StaminaManager::ReadDateText(const std::string& text) {
    if (text.empty()) return engine::DateTime::MinValue();
    return engine::DateTime::ParseExact(text, kDateFormat).value_or(engine::DateTime::MinValue());
}

// ---------------------------------------------------------------- start-up and clean-up

engine::Task<> StaminaManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    co_await WaitForServerClockAsync();
    const engine::DateTime now = co_await GetCurrentServerTimeAsync(DestroyToken());
    // Today is the starting stack date, so an account without a saved one gets no growth for past
    // days; a loaded record replaces it.
    _lastStackResetDate = DateText(now);
    _lastCreationCheckTime = now;
    if (_tablesForTest) co_return;
    LoadStaminaPurchaseData();
    LoadSupplyStaminaSettings();
    LoadStaminaSettings();
}

engine::Task<> StaminaManager::WaitForServerClockAsync() {
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    if (!_serverTimeManager)
        throw std::runtime_error("[StaminaManager] ServerTimeManager를 찾을 수 없습니다.");
    // Up to 60 waits of 1000 ms, about a minute. The message prints the attempt count as seconds,
    // which holds only while one wait lasts a second.
    for (int attempt = 0; !_serverTimeManager->IsServerTimeSynced(); ++attempt) {
        if (attempt >= kServerClockWaitAttempts)
            throw std::runtime_error(
                engine::Compose("[StaminaManager] ServerTimeManager가 {0}초 동안 동기화되지 않았습니다.",
                                kServerClockWaitAttempts));
        try {
            co_await engine::DelayMs(kServerClockWaitMs, DestroyToken());
        } catch (const engine::TaskCanceled&) {
            throw std::runtime_error("[StaminaManager] 서버 시간 동기화 대기가 취소되었습니다.");
        }
        if (!_serverTimeManager)
            throw std::runtime_error("[StaminaManager] ServerTimeManager를 찾을 수 없습니다.");
    }
}

// The recovery reads the packed settings; the wallet prefers the server's copy of the same table.
void StaminaManager::LoadStaminaSettings() {
    try {
        engine::Assets* assets = GameAssets();
        auto text = assets ? assets->TryLoad<engine::TextAsset>(kStaminaSettingsTable) : nullptr;
        // A missing asset or an empty table returns before anything is assigned, so the values
        // already held, at first 300 seconds and 1 point, stay in force.
        if (!text) return;
        auto rows = StaminaSettingDataSOParser::FromJsonList(
            engine::ReadJsonText<StaminaSettingTable>(text->text).datas);
        if (rows.empty()) return;
        _staminaRecoverySettings = std::move(rows);
        // Both values are cached so that the one-second tick need not search the rows; code that
        // replaces the rows must refresh them too, as UseTablesForTest does.
        _cachedRecoveryTime = GetStaminaSettingValue(_staminaRecoverySettings,
                                                     EStaminaSettingID::RECOVERY_TIME, kDefaultRecoveryTime);
        _cachedRecoveryAmount = GetStaminaSettingValue(
            _staminaRecoverySettings, EStaminaSettingID::RECOVERY_AMOUNT, kDefaultRecoveryAmount);
    } catch (const std::exception& error) {
        engine::Log::Warn("the stamina settings did not load: {}", error.what());
    }
}

// Works on either side of InitializeAsync: called before, the flag keeps the loaders from
// overwriting these rows; called after, it replaces what they loaded.
void StaminaManager::UseTablesForTest(std::vector<StaminaSettingDataSO> settings,
                                      std::vector<StaminaPurchaseDataSO> purchases,
                                      std::optional<SupplyStaminaSettingDataSO> supply) {
    _tablesForTest = true;
    _staminaRecoverySettings = std::move(settings);
    _cachedRecoveryTime = GetStaminaSettingValue(_staminaRecoverySettings, EStaminaSettingID::RECOVERY_TIME,
                                                 kDefaultRecoveryTime);
    _cachedRecoveryAmount = GetStaminaSettingValue(
        _staminaRecoverySettings, EStaminaSettingID::RECOVERY_AMOUNT, kDefaultRecoveryAmount);
    _staminaPurchaseData = std::move(purchases);
    _supplyStaminaSettings = std::move(supply);
}

void StaminaManager::Cleanup() {
    StopStaminaRecoveryTimer();
    OnStaminaRecoveryCountdownChanged.Clear();
    OnStaminaRecovered.Clear();
    BaseManager::Cleanup();
}

// ApplyPurchases calls this for an account without a purchase record, so that one missing record
// resets the supply bundles and the recovery clock as well.
void StaminaManager::ResetToDefaultValues() {
    ResetStaminaPurchaseData();
    ResetSupplyStaminaData();
    try {
        _lastStaminaRecoveryTime = GetCurrentServerTime();
    } catch (const std::logic_error&) {
        _lastStaminaRecoveryTime = engine::DateTime::MinValue();
    }
}

// ---------------------------------------------------------------- the upkeep start

engine::Task<> StaminaManager::StartStaminaProcess() {
    // The order matters. The saved allowance and its date must be in place before the stack grows
    // by the days missed, the saved L must be loaded before the catch-up measures from it, and the
    // timer starts last, after the catch-up has moved L.
    co_await LoadAndApplyPurchaseRecordAsync();
    CheckAndUpdateGemPurchaseStack();
    CheckAndProcessOfflineDailyReset();
    InitializeSupplyStaminaSystem();
    co_await LoadAndApplySupplyRecordAsync();
    co_await LoadLastRecoveryTimeAsync();
    InitializeStaminaRecovery();
    StartStaminaRecoveryTimer();
}

engine::Task<> StaminaManager::LoadLastRecoveryTimeAsync() {
    try {
        if (auto saves = Managers::Find<SaveDataManager>()) {
            auto wallet = co_await saves->LoadDataAsync<CurrencySaveDataType>(ESaveDataType::Currency);
            // A stored 0 means no clock was saved. That case, a missing record and a failed read
            // all fall through to the current server time, so no offline periods are granted.
            if (wallet && wallet->lastStaminaUpdate != 0) {
                _lastStaminaRecoveryTime = UnpackDate(wallet->lastStaminaUpdate);
                co_return;
            }
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("the stamina clock could not be read from the wallet: {}", error.what());
    }
    _lastStaminaRecoveryTime = co_await GetCurrentServerTimeAsync(DestroyToken());
}

// An unset clock, or one from 2019 or earlier, restarts at the current time, so the catch-up finds
// no elapsed period. Measured from MinValue it would count the periods since year 1.
void StaminaManager::InitializeStaminaRecovery() {
    if (_lastStaminaRecoveryTime == engine::DateTime::MinValue() ||
        _lastStaminaRecoveryTime.Year() <= kLastMeaninglessYear) {
        try {
            _lastStaminaRecoveryTime = GetCurrentServerTime();
        } catch (const std::logic_error&) {
            _lastStaminaRecoveryTime = engine::DateTime::MinValue();
            return;
        }
    }
    CatchUpOfflineRecovery();
}

void StaminaManager::CatchUpOfflineRecovery() {
    try {
        auto wallet = Managers::Find<CurrencyManager>();
        // A wallet at the cap gets nothing and L stays where it is; OnStaminaConsumed restarts L
        // when stamina drops below the cap.
        if (!wallet || wallet->GetCurrency(ECurrencyType::Stamina) >= wallet->MaxStamina()) return;
        RecoverElapsedPeriods(GetCurrentServerTime());
    } catch (const std::exception& error) {
        engine::Log::Warn("the offline stamina recovery failed: {}", error.what());
    }
}

// Grants every whole period since L and moves L by those periods, so the started one carries
// over. A period below one second recovers nothing. Gives the seconds elapsed in the current one.
int32_t StaminaManager::RecoverElapsedPeriods(engine::DateTime now) {
    // With a period of 300 s, an amount of 1 and 700 s since L, 2 periods grant 2 points, L moves
    // forward 600 s and 100 is returned, from which the timer shows 200 s to go.
    const int64_t period = _cachedRecoveryTime;
    int64_t elapsed = WholeSeconds(now - _lastStaminaRecoveryTime);
    if (period < 1) return 0;
    if (elapsed >= period) {
        const int64_t periods = elapsed / period;
        const int64_t amount = int64_t{_cachedRecoveryAmount} * periods;
        // An amount of 0 or less leaves L unmoved, so the returned seconds can exceed the period;
        // the timer loop floors its countdown at 0 for that case.
        if (amount >= 1) {
            auto wallet = Managers::Find<CurrencyManager>();
            // L has not moved yet, so these periods are still owed at the next call.
            if (!wallet) return 0;
            wallet->ModifyCurrency(
                ECurrencyType::Stamina,
                static_cast<int32_t>(std::min<int64_t>(amount, std::numeric_limits<int32_t>::max())), true,
                false);
            // L advances by all the whole periods, even those whose points no longer fit under the
            // cap. It moves before the save and the signal because the save reads this field and
            // listeners may ask for it.
            _lastStaminaRecoveryTime =
                _lastStaminaRecoveryTime.AddTicks(period * periods * engine::TimeSpan::kTicksPerSecond);
            SaveStaminaRecoveryTimeAsync().Forget();
            OnStaminaRecovered.Emit();
            elapsed = WholeSeconds(now - _lastStaminaRecoveryTime);
        }
    }
    // An L ahead of the given time makes the span negative; it counts as 0 elapsed, so the
    // countdown shows a full period.
    return static_cast<int32_t>(std::clamp<int64_t>(elapsed, 0, std::numeric_limits<int32_t>::max()));
}

// ---------------------------------------------------------------- the timer

void StaminaManager::StartStaminaRecoveryTimer() {
    // Starting again replaces the running loop; two loops would emit the countdown twice a second.
    StopStaminaRecoveryTimer();
    _staminaRecoveryTimerCts.emplace();
    RecoveryTimerLoop(_staminaRecoveryTimerCts->Token()).Forget();
}

void StaminaManager::StopStaminaRecoveryTimer() {
    if (!_staminaRecoveryTimerCts) return;
    // The loop holds a token of this source, so cancelling comes before the source is dropped. The
    // loop then ends inside its delay or at its next check.
    _staminaRecoveryTimerCts->Cancel();
    _staminaRecoveryTimerCts.reset();
}

// One tick a second of game time. A tick that fails is skipped, not the recovery: the next tick
// tries again.
engine::Task<> StaminaManager::RecoveryTimerLoop(engine::CancelToken token) {
    while (!token.IsCancelled()) {
        try {
            auto wallet = Managers::Find<CurrencyManager>();
            if (wallet && wallet->GetCurrency(ECurrencyType::Stamina) >= wallet->MaxStamina()) {
                _currentStaminaRecoveryCountdown = 0;
                OnStaminaRecoveryCountdownChanged.Emit(0);
            } else if (wallet) {
                // Periods are counted on the server clock, so late or skipped ticks lose nothing:
                // the next one grants whatever has elapsed.
                const engine::DateTime now = co_await GetCurrentServerTimeAsync(token);
                const int64_t period = _cachedRecoveryTime;
                const int32_t elapsed = RecoverElapsedPeriods(now);
                _currentStaminaRecoveryCountdown =
                    period < 1 ? 0 : static_cast<int32_t>(std::max<int64_t>(period - elapsed, 0));
                OnStaminaRecoveryCountdownChanged.Emit(_currentStaminaRecoveryCountdown);
            }
        } catch (const engine::TaskCanceled&) {
            co_return;
        } catch (const std::exception& error) {
            engine::Log::Warn("a stamina tick failed: {}", error.what());
        }
        // The delay stands outside the first try, so a failing tick also waits a second before the
        // next attempt instead of spinning.
        try {
            co_await engine::DelayMs(kTimerTickMs, token);
        } catch (const engine::TaskCanceled&) {
            co_return;
        }
    }
}

// Restarts the period at the moment stamina leaves the cap. Without this, two hours spent full at
// 300 s a period would count as 24 periods on the next tick. The wallet is told the new L, but no
// save is started here.
void StaminaManager::OnStaminaConsumed() {
    try {
        _lastStaminaRecoveryTime = GetCurrentServerTime();
        if (auto wallet = Managers::Find<CurrencyManager>())
            wallet->UpdateLastStaminaRecoveryTime(_lastStaminaRecoveryTime);
    } catch (const std::exception&) {
        // Without a synchronised clock the old start stays.
    }
}

// RecoverElapsedPeriods drops this task with Forget, so failures are logged here. The wallet must
// receive L before its data is saved, or the old clock would be stored.
engine::Task<> StaminaManager::SaveStaminaRecoveryTimeAsync() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) co_return;
    try {
        wallet->UpdateLastStaminaRecoveryTime(_lastStaminaRecoveryTime);
        co_await wallet->SaveCurrencyDataAsync();
    } catch (const std::exception& error) {
        engine::Log::Warn("the stamina clock was not saved: {}", error.what());
    }
}

// ---------------------------------------------------------------- per frame

void StaminaManager::Update() {
    const double now = engine::Time::GameTime();
    if (now - _lastSupplyStaminaUpdateTime < 1.0) return;
    // Stamped before the work, so a pass that throws also waits a full second before the next one.
    _lastSupplyStaminaUpdateTime = now;
    try {
        UpdateSupplyStaminaSystem();
    } catch (const std::logic_error&) {
        // The server clock is not ready: the next pass tries again.
    }
}

}  // namespace cb
