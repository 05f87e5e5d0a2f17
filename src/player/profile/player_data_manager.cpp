/*
 * Keeps the player's level and experience, and passes wallet reads and changes through to
 * CurrencyManager, which holds the amounts. Gained experience takes one path: AddExp adds it,
 * CheckLevelUp turns it into levels and rewards, then listeners are told and a save is started
 * without being awaited. The cost of the next level is cached in RequiredExpForNextLevel, so it
 * has to be recomputed after a change of CurrentLevel or of the level table. Other managers are
 * looked up at each use, and a missing one gives a default value, a false result or a skipped step
 * rather than an error.
 */
#include "player/profile/player_data_manager.h"

#include <algorithm>
#include <filesystem>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/features/ark_mode.h"
#include "core/features/battle_passes.h"
#include "core/features/content_gate.h"
#include "core/features/player_standing.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/numeric.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_data_manager.h"
#include "player/tables/currency_tables.h"
#include "services/analytics/analytics_event_logger.h"

namespace cb {

namespace {

using C = ECurrencyType;

const ManagerRegistration<PlayerDataManager> kRow("PlayerDataManager");

constexpr const char* kLevelTablePath = "tables/player/PlayerLevelData.json";
// Reaching it is reported to analytics, once.
constexpr int32_t kAnalyticsLevel = 5;
// Each level gained is a point of this pass's experience.
constexpr const char* kLevelPassId = "LevelBattlePass";

}  // namespace

// InitializeAsync makes the same two calls; whichever comes second finds the rows in place and
// does not read the file again.
void PlayerDataManager::Start() {
    LoadLevelTable();
    RecomputeRequiredExp();
}

// Rows already present, including those given to SetLevelTable, are kept. If the root or the file
// is missing or the text cannot be parsed, the table stays empty: there is then no next level, and
// experience only accumulates.
void PlayerDataManager::LoadLevelTable() {
    if (!_playerLevelData.empty()) return;
    auto root = engine::Assets::FindRoot();
    if (!root) return;
    std::optional<std::string> text = engine::ReadWholeFile(*root / kLevelTablePath);
    if (!text) return;
    try {
        _playerLevelData = engine::ReadJsonText<BalanceRows<PlayerLevelDataSO>>(*text).datas;
    } catch (const std::exception& error) {
        engine::Log::Error("[PlayerDataManager] {}: {}", kLevelTablePath, error.what());
    }
}

// Updates the cached cost but grants no levels; experience that already meets the new cost is
// turned into a level at the next AddExp.
void PlayerDataManager::SetLevelTable(std::vector<PlayerLevelDataSO> rows) {
    _playerLevelData = std::move(rows);
    RecomputeRequiredExp();
}

// Compares every row's level, so the rows need no order and the first of two equal levels wins.
// The pointer refers into the table and is invalid once SetLevelTable replaces it.
const PlayerLevelDataSO* PlayerDataManager::LevelRow(int32_t level) const {
    for (const PlayerLevelDataSO& row : _playerLevelData)
        if (row.playerLevel == level) return &row;
    return nullptr;
}

// The cost of a level stands in the row of the level being reached: at level 4 the row of level 5
// is read. Without such a row the cost becomes the largest int32_t.
void PlayerDataManager::RecomputeRequiredExp() {
    const PlayerLevelDataSO* next = LevelRow(engine::SaturatingAdd(CurrentLevel, 1));
    RequiredExpForNextLevel = next ? next->requiredExp : kNoNextLevel;
}

void PlayerDataManager::RaiseExpChanged() {
    PlayerExpChangedData data;
    data.CurrentExp = CurrentExp;
    data.RequiredExp = RequiredExpForNextLevel;
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::PlayerExpChanged, data);
}

// Level-ups are settled before the event, so listeners get the remaining experience and the new
// cost. The save runs on its own, and the caller does not learn its result.
void PlayerDataManager::AddExp(int32_t amount) {
    if (amount <= 0) return;
    // Saturates: experience past the last level keeps accumulating and must not wrap.
    CurrentExp = engine::SaturatingAdd(CurrentExp, amount);
    CheckLevelUp();
    RaiseExpChanged();
    SavePlayerDataAsync().Forget();
}

// Carries the surplus from level to level. With costs of 7 and 10, level 1 and 25 experience
// become level 2 with 18, then level 3 with 8. The check for a next row also ends the loop when
// saturated experience equals the cost that stands for no next level.
void PlayerDataManager::CheckLevelUp() {
    // Each pass looks the row up again: the level-up's gold and gem grants raise CurrencyChanged,
    // and listeners may read the profile while it changes.
    while (CurrentExp >= RequiredExpForNextLevel && LevelRow(CurrentLevel + 1)) {
        const int32_t oldLevel = CurrentLevel;
        const int32_t met = RequiredExpForNextLevel;
        CurrentLevel += 1;
        CurrentExp -= met;
        // A copy, because the grants below run listeners, and a pointer into the table would
        // dangle if one of them replaced it.
        const PlayerLevelDataSO row = *LevelRow(CurrentLevel);
        ModifyGold(row.rewardGold);
        ModifyGem(row.rewardGem);
        PendingLevelUpRewards.emplace_back(oldLevel, CurrentLevel, row.rewardGold, row.rewardGem);
        CheckUnitUnlocksForLevel(CurrentLevel);
        // Must come before the loop condition is tested again, or the old cost would be charged a
        // second time; being ahead of the event, it also shows listeners the new cost.
        RecomputeRequiredExp();
        if (CurrentLevel == kAnalyticsLevel) AnalyticsEventLogger::LogEvent("PlayerLevel5");
        PlayerLevelChangedData data;
        data.OldLevel = oldLevel;
        data.NewLevel = CurrentLevel;
        data.UpdateTimestamp();
        EventManager::Dispatch(GameEventType::PlayerLevelChanged, data);
        // Called once for each level, so a gain of three levels adds three points.
        if (auto* passes = GetManagerAs<BattlePasses>()) passes->AddBattlePassXP(kLevelPassId, 1);
    }
}

void PlayerDataManager::CheckUnitUnlocksForLevel(int32_t level) {
    // Runs before PlayerLevelChanged, so the gate has not opened this level's contents yet.
    auto gate = GetManagerAs<ContentGate>();
    if (!gate) return;
    // Takes units whose required level is at or below the new one, not just equal to it: a unit
    // that needs level 5 and is still locked at level 6 is queued as well. The search of the
    // pending list keeps such a unit from being queued twice.
    for (EUnitType unit : engine::EnumValues<EUnitType>()) {
        const int32_t required = gate->GetRequiredLevelForContent(ContentGate::GetContentTypeFromUnit(unit));
        if (required < 1 || required > level || gate->IsUnitUnlocked(unit)) continue;
        if (std::find(PendingUnlockedUnits.begin(), PendingUnlockedUnits.end(), unit) ==
            PendingUnlockedUnits.end())
            PendingUnlockedUnits.push_back(unit);
    }
}

// Writes a fresh record from the fields as they are now. A failed save is swallowed and the values
// in memory stay, so the next call writes them again in full.
engine::Task<> PlayerDataManager::SavePlayerDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves || saves->IsSavingBlocked) co_return;
    try {
        auto record = std::make_shared<PlayerSaveDataType>();
        record->level = CurrentLevel;
        record->exp = CurrentExp;
        record->cumulativeLoginDays = CumulativeLoginDays;
        // MinValue, the mark for no login yet, is stored as 0, which ApplyPlayerRecord reads back
        // as MinValue.
        record->lastLoginDate = LastLoginDate == engine::DateTime::MinValue() ? 0 : PackDate(LastLoginDate);
        record->totalGamePlayCount = TotalGamePlayCount;
        co_await saves->SaveDataAsync(ESaveDataType::Player, engine::ShareRecord(record));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
    }
}

void PlayerDataManager::ChangeEquippedIcon(int32_t index) { ChangeProfileAsync(true, index).Forget(); }
void PlayerDataManager::ChangeEquippedFrame(int32_t index) { ChangeProfileAsync(false, index).Forget(); }

// The new index is visible at once, while the event waits for the save to finish. The event reads
// both indices after that wait, so it carries a change made in the meantime too.
engine::Task<> PlayerDataManager::ChangeProfileAsync(bool icon, int32_t index) {
    (icon ? EquippedIconIndex : EquippedFrameIndex) = index;
    co_await SaveProfileDataAsync();
    ProfileChangedEventData data;
    data.IconChanged = icon;
    data.FrameChanged = !icon;
    data.NewIconIndex = EquippedIconIndex;
    data.NewFrameIndex = EquippedFrameIndex;
    data.NewNickname = UserNickname;
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::ProfileChanged, data);
}

engine::Task<> PlayerDataManager::SaveProfileDataAsync() {
    co_await SaveProgressAsync(ProgressSave::Profile);
}

void PlayerDataManager::SetUserInfo(std::string nickname, std::string userID, int32_t nicknameChangeCount) {
    UserNickname = std::move(nickname);
    UserID = std::move(userID);
    // A negative count means it is not known, and the present one is kept.
    if (nicknameChangeCount >= 0) NicknameChangeCount = nicknameChangeCount;
}

int32_t PlayerDataManager::Gold() const {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet ? wallet->GetCurrency(C::Gold) : 0;
}
int32_t PlayerDataManager::Gem() const {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet ? wallet->GetCurrency(C::Gem) : 0;
}
int32_t PlayerDataManager::Stamina() const {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet ? wallet->GetCurrency(C::Stamina) : 0;
}
int32_t PlayerDataManager::MaxStamina() const {
    auto wallet = Managers::Find<CurrencyManager>();
    // Without a wallet this gives the default maximum rather than 0, unlike the amounts above.
    return wallet ? wallet->MaxStamina() : CurrencyManager::DefaultMaxStamina;
}
bool PlayerDataManager::ModifyGold(int32_t amount) {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet && wallet->ModifyCurrency(C::Gold, amount, false, true);
}
bool PlayerDataManager::ModifyGem(int32_t amount) {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet && wallet->ModifyCurrency(C::Gem, amount, false, true);
}
void PlayerDataManager::SetGold(int32_t amount) {
    if (auto wallet = Managers::Find<CurrencyManager>()) wallet->SetCurrency(C::Gold, amount);
}
void PlayerDataManager::SetGem(int32_t amount) {
    if (auto wallet = Managers::Find<CurrencyManager>()) wallet->SetCurrency(C::Gem, amount);
}
// Takes the cost as a positive number: 5 becomes a change of -5. The negation saturates because
// the smallest int32_t has no positive counterpart.
bool PlayerDataManager::ConsumeStamina(int32_t amount) {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet && wallet->ModifyCurrency(C::Stamina, engine::SaturatingNegate(amount), false, true);
}

// The new amount is read from the wallet at this moment, so the wallet has to be changed before
// the call; the change is whatever the caller passes.
void PlayerDataManager::DispatchCurrencyChangedEvent(C type, int32_t changeAmount) {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return;
    CurrencyChangedEventData data;
    data.CurrencyType = type;
    data.NewAmount = wallet->GetCurrency(type);
    data.ChangeAmount = changeAmount;
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::CurrencyChanged, data);
}

// Unlike InitializePlayerData this does not ask whether the account is new, leaves the wallet
// alone and raises no events. The lists are cleared inside the shared progress and play time
// records, so other holders of those records see them empty too.
void PlayerDataManager::ResetToDefaultValues() {
    CurrentLevel = 1;
    CurrentExp = 0;
    _progress->clearedStages.clear();
    _progress->stageClearRecords.clear();
    _progress->playedStages.clear();
    _progress->stagePlayRecords.clear();
    _claimedTreasureBoxes.Clear();
    PendingLevelUpRewards.clear();
    PendingUnlockedUnits.clear();
    _stagePlayTimes->records.clear();
    CumulativeLoginDays = 0;
    LastLoginDate = engine::DateTime::MinValue();
    _lastSelectedStageID = 1;
    _lastSelectedNormalStageID = 2001;
    _lastSelectedEliteStageID = 3001;
    LastRevivalCount = 0;
    RecomputeRequiredExp();
}

// The server's flag is enough by itself; the Ark mode is asked only when the flag is not set.
bool PlayerDataManager::HasUnReceivedArkReward() const {
    if (_serverHasUnReceivedArkReward) return true;
    auto* ark = Managers::FindAs<ArkMode>();
    return ark && ark->HasUnReceivedSeasonReward();
}

int32_t PlayerDataManager::PurchaseIAPCount() const {
    auto* store = Managers::FindAs<PurchaseCount>();
    return store ? store->GetTotalPurchaseCount() : 0;
}

int32_t PlayerDataManager::GetCurrentAttackPower() const {
    auto* damage = Managers::FindAs<AttackPower>();
    return damage ? engine::RoundToInt<int32_t>(damage->BaseAttackPower()) : 0;
}

}  // namespace cb
