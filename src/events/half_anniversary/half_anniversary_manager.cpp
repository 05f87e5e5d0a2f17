/*
 * Holds the event's saved record, the server's last reply about it and the countdown to its end.
 * InitializeAsync loads the tables, then the record, before battle events can reach either.
 * RefreshFromServerAsync passes a good reply to ApplyFindReply, which sets the state read by
 * IsEventActive and RemainingTime and may start the progress again. Update drives Tick from real
 * time, and Tick signals the time left and the end.
 */
#include "events/half_anniversary/half_anniversary_manager.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "events/kit/busy_flag.h"
#include "events/kit/event_records.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_kind_registration.h"
#include "server/server_manager.h"

namespace cb {

namespace {

const ManagerRegistration<HalfAnniversaryManager> kRow("HalfAnniversaryManager");
const SaveKindRecord<HalfAnniversarySaveData> kKind(ESaveDataType::HalfAnniversary);

// ResetSeason empties these balances when a new edition starts; a currency missing from this list
// would carry over into it.
constexpr ECurrencyType kEventCurrencies[] = {ECurrencyType::AnniversaryCurrency,
                                              ECurrencyType::AnniversaryMileage};

// An ISO 8601 text; one without a zone is taken as UTC. None when it does not read.
std::optional<engine::DateTime> ParseExpiry(const std::string& text) {
    // Without an end instant IsExpired stays false, so the server's active flag alone decides
    // whether the event runs.
    if (text.empty()) return std::nullopt;
    std::optional<engine::DateTime> parsed = engine::DateTime::Parse(text);
    if (!parsed) return std::nullopt;
    return parsed->Kind() == engine::DateTimeKind::Unspecified ? parsed->WithKind(engine::DateTimeKind::Utc)
                                                               : *parsed;
}

}  // namespace

// The order matters. The board is sized from the tables and the loaded record, so both come first.
// Battle events are wired last, because loading may replace the record and kills counted into the
// old one would be lost with it.
engine::Task<> HalfAnniversaryManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    LoadData();
    co_await LoadSaveDataAsync();
    EnsureBoardInitialized();
    WireBattleEvents<true>();
}

void HalfAnniversaryManager::Cleanup() {
    WireBattleEvents<false>();
    OnProgressChanged.Clear();
    OnRewardInfoListUpdated.Clear();
    OnRemainingTimeChanged.Clear();
    OnEventExpired.Clear();
    OnShopCycleChanged.Clear();
    BaseManager::Cleanup();
}

void HalfAnniversaryManager::UseTablesForTest(HalfAnniversaryTables tables) {
    _tables = std::move(tables);
    EnsureBoardInitialized();
}

void HalfAnniversaryManager::LoadData() { _tables = HalfAnniversaryTables::Load(); }

// ---- the record

engine::Task<> HalfAnniversaryManager::LoadSaveDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    // When nothing is loaded the default record stays, so _saveData is not null and other methods
    // use it unchecked.
    if (auto record = co_await saves->LoadDataAsync<HalfAnniversarySaveData>(ESaveDataType::HalfAnniversary))
        _saveData = std::move(record);
}

// Handed over only once the save service has loaded: an earlier write would be lost or clash.
engine::Task<> HalfAnniversaryManager::SaveDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves || !saves->IsDataLoaded) co_return;
    co_await event_kit::WriteRecordAsync(saves, ESaveDataType::HalfAnniversary, _saveData);
}

void HalfAnniversaryManager::NotifyAndSave() {
    OnProgressChanged.Emit();
    SaveDataAsync().Forget();
}

void HalfAnniversaryManager::MarkShowcaseSeen() {
    if (_saveData->haShowcaseSeen) return;
    _saveData->haShowcaseSeen = true;
    SaveDataAsync().Forget();
}

// At least one slot a card of the flip table. A table that grew adds face-down slots; none is ever
// taken away or turned over here, since the board's flip count (and so its price) stays with the
// cards it has shown.
void HalfAnniversaryManager::EnsureBoardInitialized() {
    std::vector<int32_t>& board = _saveData->haFlipBoardRewardIndexes;
    // With 12 slots and 15 rows, slots 12 to 14 are added as -1 and the first 12 keep their
    // values; with 15 slots and 12 rows nothing changes.
    if (board.size() < _tables.flipTable.size()) board.resize(_tables.flipTable.size(), -1);
}

// ---- the event's state

engine::DateTime HalfAnniversaryManager::Now() const {
    return _serverTimeManager ? _serverTimeManager->NowUnscaled() : engine::DateTime::SystemUtcNow();
}

// The end instant itself already counts as expired.
bool HalfAnniversaryManager::IsExpired() const { return _expiresAtUtc && Now() >= *_expiresAtUtc; }

bool HalfAnniversaryManager::IsEventActive() const { return _findData && _findData->active && !IsExpired(); }

bool HalfAnniversaryManager::HasClearedRequiredStage() const {
    auto profile = Managers::Find<PlayerDataManager>();
    return profile && profile->GetHighestClearedNormalStageID() >= RequiredStageID;
}

engine::TimeSpan HalfAnniversaryManager::RemainingTime() const {
    // Zero stands both for an end already passed and for no known end, so an active event can
    // report zero.
    if (!_expiresAtUtc) return engine::TimeSpan::Zero();
    const engine::TimeSpan left = *_expiresAtUtc - Now();
    return left > engine::TimeSpan::Zero() ? left : engine::TimeSpan::Zero();
}

std::optional<std::string> HalfAnniversaryManager::ServerTitleKey() const {
    return _findData ? std::optional(_findData->localizingTitle) : std::nullopt;
}

std::optional<std::string> HalfAnniversaryManager::ServerContentKey() const {
    return _findData ? std::optional(_findData->localizingContent) : std::nullopt;
}

engine::Task<bool> HalfAnniversaryManager::RefreshFromServerAsync() {
    // A second caller does not wait for the running request; it gets the state as it stands before
    // that reply.
    if (_isRefreshing) co_return IsEventActive();
    const event_kit::BusyFlag busy(_isRefreshing);
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return false;
    engine::Ref<HalfAnniversaryManager> self(this);
    auto reply = co_await server->FindGlobalKillCountEventAsync();
    // The manager may be gone after the wait, so no member is touched before this check. A failed
    // reply leaves the previous state in place.
    if (!self) co_return false;
    if (reply && !reply->hasError && reply->data) ApplyFindReply(*reply->data);
    co_return IsEventActive();
}

// Only an active reply that names a new edition starts the progress again.
void HalfAnniversaryManager::ApplyFindReply(const GlobalKillCountEventFindResponse& reply) {
    _findData = reply;
    _expiresAtUtc = ParseExpiry(reply.eventExpiredTime);
    _expiryNotified = false;
    bool changed = false;
    // An inactive reply, or one without an id, leaves the player's progress as it was.
    if (reply.active && !reply.eventId.empty() && reply.eventId != _saveData->lastEventId) {
        ResetSeason(reply.eventId);
        changed = true;
    }
    // The seeding call stands left of the || so that it runs even when changed is already true. It
    // follows the reset, which would otherwise wipe the claim it adds.
    changed = SeedFinalRewardClaimedFromServer() || changed;
    if (changed)
        NotifyAndSave();
    else
        OnProgressChanged.Emit();
    // Sends kills left over from an earlier refused or unsent batch. After a reset the count is
    // zero, so an old edition's kills are not credited to the new one.
    if (_saveData->haPendingKillCount > 0) FlushKillCountAsync().Forget();
}

void HalfAnniversaryManager::ResetSeason(const std::string& eventId) {
    HalfAnniversarySaveData& record = *_saveData;
    record.lastEventId = eventId;
    record.haKillRewardClaimedIds.clear();
    record.haFinalRewardClaimed = false;
    record.haPendingKillCount = 0;
    record.haFlipBoardRewardIndexes.clear();
    record.haFieldResetCount = 0;
    record.haFlipTotalCount = 0;
    record.haCurrentFieldFlips = 0;
    record.haSelectedGroupIndex = -1;
    record.haSkinResetRemainCount = SkinResetMaxCount;
    record.haMileageRewardClaimedIds.clear();
    record.haShopPurchases.clear();
    record.haShowcaseSeen = false;
    // Works only after the clear above: resizing adds slots but leaves existing ones alone, so the
    // whole board comes back face down.
    EnsureBoardInitialized();
    if (auto wallet = Managers::Find<CurrencyManager>())
        for (ECurrencyType currency : kEventCurrencies)
            if (const int32_t balance = wallet->GetCurrency(currency); balance > 0)
                wallet->ModifyCurrency(currency, -balance, false, true);
}

// ---- the countdown, once a second of real time

void HalfAnniversaryManager::Update() {
    _tickAccumulator += engine::Time::UnscaledDelta();
    if (_tickAccumulator < CountdownTickInterval) return;
    // Set to zero rather than reduced by the interval: a frame of 3.2 seconds gives one tick, not
    // three, and the remainder is dropped.
    _tickAccumulator = 0;
    Tick();
}

// The end is announced once per end instant; a refresh that moves it announces it again.
void HalfAnniversaryManager::Tick() {
    // Comes before the check for an end, so the shop's cycle is followed even when no end is
    // known.
    CheckShopCycleRollover();
    if (!_expiresAtUtc) return;
    OnRemainingTimeChanged.Emit(RemainingTime());
    if (_expiryNotified || !IsExpired()) return;
    _expiryNotified = true;
    OnEventExpired.Emit();
    OnProgressChanged.Emit();
}

}  // namespace cb
