// What a finished duel match pays: the n-th clear's stage reward while reward charges last (one a
// full hour, at most twenty), the duel rows by outcome, a pass point on a win; the season
// currencies' reset at a new season; the previous season's settlement until it is claimed.
#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "engine/values/stable_sort.h"
#include "meta/passes/battle_pass_manager.h"
#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"

namespace cb {

namespace {

constexpr std::string_view kVanguardPass = "VanguardPass";
constexpr int64_t kTicksPerHour = engine::TimeSpan::kTicksPerHour;

// The bool exists only so that the lambda runs while the program's statics are initialised, which
// ties the row types and folder names to their tables ahead of the first load.
const bool kRegistered = [] {
    RegisterRowAsset<VanguardStageRewardDataSO>("Vanguard stage reward row");
    RegisterRowAsset<VanguardDuelRewardDataSO>("Vanguard duel reward row");
    ResourceManager::RegisterAlias(std::string(VanguardManager::StageRewardFolder),
                                   "tables/vanguard/stage_rewards");
    ResourceManager::RegisterAlias(std::string(VanguardManager::DuelRewardFolder),
                                   "tables/vanguard/duel_rewards");
    return true;
}();

// Copies the rows out of their assets, skipping null ones; without a resource manager the list is
// empty.
template <class Row>
std::vector<Row> LoadRows(std::string_view folder) {
    std::vector<Row> rows;
    if (auto resources = Managers::Find<ResourceManager>())
        for (const auto& row : resources->LoadAllResourcesInFolder<Row>(folder))
            if (row) rows.push_back(*row);
    return rows;
}

bool Pays(ECurrencyType type, int32_t amount) { return type != ECurrencyType::None && amount >= 1; }

}  // namespace

// ---- season currencies ----

void VanguardManager::ResetSeasonCurrencies() {
    auto wallet = GetManager<CurrencyManager>();
    if (!wallet) return;
    // The wallet coalesces its saves, so each change may ask for one.
    for (ECurrencyType type :
         {ECurrencyType::VanguardStandardDS, ECurrencyType::VanguardSpecialDS,
          ECurrencyType::VanguardStandardKey, ECurrencyType::VanguardSpecialKey,
          ECurrencyType::VanguardDuelToken, ECurrencyType::VanguardChipSelectBoxLegendary,
          ECurrencyType::VanguardChipSelectBoxMythic, ECurrencyType::VanguardChipSelectBoxTranscend}) {
        // Taking off exactly the balance read brings it to zero; a currency at zero or below is
        // left alone.
        const int32_t balance = wallet->GetCurrency(type);
        if (balance > 0) wallet->ModifyCurrency(type, -balance, false, true);
    }
}

// ---- reward charges ----

void VanguardManager::UpdateExtraRewardCharges() {
    // A full store has no running clock, so time spent at the cap earns nothing. The methods that
    // read or spend charges call this first, which is how charges gained while the game was closed
    // are added.
    if (!_saveData || _saveData->vanguardExtraRewardCount >= ExtraRewardMax) return;
    const engine::DateTime now = DuelTokenNowUtc();
    // A stamp of 0 means the clock never ran: this call starts it without a gain, and the first
    // charge comes an hour later.
    if (_saveData->lastExtraRewardChargeTime == 0) {
        _saveData->lastExtraRewardChargeTime = now.ToBinary();
        Save();
        return;
    }
    const engine::DateTime last = engine::DateTime::FromBinary(_saveData->lastExtraRewardChargeTime);
    // Both sides are UTC ticks, so a stamp read back as local time still compares correctly. A
    // clock set back gives a negative span and ends at the next check.
    const int64_t elapsed = now.Ticks() - last.ToUniversalTime().Ticks();
    if (elapsed < kTicksPerHour) return;
    // With 17 charges, a stamp of 10:00 and the time 12:30, two whole hours give 19 charges and
    // the stamp moves to 12:00, so the spare half hour counts toward the next one. With 19 charges
    // the gain is cut to 1, the store is full and the stamp becomes 12:30, dropping the rest.
    const int64_t whole = elapsed / kTicksPerHour;
    const int32_t gain =
        static_cast<int32_t>(std::min<int64_t>(whole, ExtraRewardMax - _saveData->vanguardExtraRewardCount));
    if (gain < 1) return;
    _saveData->vanguardExtraRewardCount += gain;
    if (_saveData->vanguardExtraRewardCount < ExtraRewardMax)
        _saveData->lastExtraRewardChargeTime =
            engine::DateTime(last.ToUniversalTime().Ticks() + gain * kTicksPerHour, engine::DateTimeKind::Utc)
                .ToBinary();
    else
        _saveData->lastExtraRewardChargeTime = now.ToBinary();
    Save();
}

// Not a plain read: settling the charges may change the record and save it.
int32_t VanguardManager::GetExtraRewardCount() {
    UpdateExtraRewardCharges();
    return _saveData ? _saveData->vanguardExtraRewardCount : 0;
}

engine::TimeSpan VanguardManager::GetExtraRewardRechargeRemaining() {
    UpdateExtraRewardCharges();
    if (!_saveData || _saveData->vanguardExtraRewardCount >= ExtraRewardMax) return {};
    if (_saveData->lastExtraRewardChargeTime == 0) return engine::TimeSpan(kTicksPerHour);
    const int64_t next =
        engine::DateTime::FromBinary(_saveData->lastExtraRewardChargeTime).ToUniversalTime().Ticks() +
        kTicksPerHour;
    // A stamp of 12:00 read at 12:30 leaves 30 minutes. An empty span is also the answer for a
    // full store or a missing record.
    const int64_t left = next - DuelTokenNowUtc().Ticks();
    return left > 0 ? engine::TimeSpan(left) : engine::TimeSpan();
}

// ---- the reward tables ----

const std::vector<VanguardStageRewardDataSO>& VanguardManager::GetStageRewardTable() {
    // Sorted once on first use and then kept. The ascending order matters to GetStageRewardRow,
    // which takes the last row as the one with the highest clear count.
    if (!_stageRewardTable) {
        auto rows = LoadRows<VanguardStageRewardDataSO>(StageRewardFolder);
        engine::StableSortBy(rows, [](const VanguardStageRewardDataSO& row) { return row.clearCount; });
        _stageRewardTable = std::move(rows);
    }
    return *_stageRewardTable;
}

// The first row with exactly this count wins, and any count without a row gets the last one: with
// rows 1, 2 and 3, clear 7 pays row 3. Null comes back only for an empty table. The pointer leads
// into the kept table, so the caller must not hold it beyond that table's life.
const VanguardStageRewardDataSO* VanguardManager::GetStageRewardRow(int32_t clearCount) {
    const auto& rows = GetStageRewardTable();
    if (rows.empty()) return nullptr;
    for (const VanguardStageRewardDataSO& row : rows)
        if (row.clearCount == clearCount) return &row;
    return &rows.back();
}

const std::vector<VanguardDuelRewardDataSO>& VanguardManager::GetDuelRewardTable() {
    if (!_duelRewardTable) {
        auto rows = LoadRows<VanguardDuelRewardDataSO>(DuelRewardFolder);
        engine::StableSortBy(rows, [](const VanguardDuelRewardDataSO& row) { return row.index; });
        _duelRewardTable = std::move(rows);
    }
    return *_duelRewardTable;
}

// A condition outside the three cases counts as not met, so a row carrying one pays nothing.
bool VanguardManager::IsDuelRewardConditionMet(EVanguardDuelRewardCondition condition, bool isWin) {
    switch (condition) {
        case EVanguardDuelRewardCondition::Always:
            return true;
        case EVanguardDuelRewardCondition::OnWin:
            return isWin;
        case EVanguardDuelRewardCondition::OnLose:
            return !isWin;
    }
    return false;
}

// ---- a finished match ----

std::vector<std::pair<ECurrencyType, int32_t>> VanguardManager::GrantMatchClearReward() {
    std::vector<std::pair<ECurrencyType, int32_t>> granted;
    if (!_saveData) return granted;
    // Settled before the check, so an hour completed during the match can still pay for it.
    UpdateExtraRewardCharges();
    if (_saveData->vanguardExtraRewardCount <= 0) return granted;
    // The clear count moves only when a charge and a row are both there. A match without a charge
    // leaves it alone, so the next paid match continues the row sequence where it stopped.
    const int32_t clear = _saveData->vanguardSeasonClearCount + 1;
    const VanguardStageRewardDataSO* row = GetStageRewardRow(clear);
    if (!row) return granted;
    // The condition below tests the count before lowering it: 20 becomes 19 and restarts the
    // clock, while 19 becomes 18 and keeps the hour already under way.
    _saveData->vanguardSeasonClearCount = clear;
    // Leaving a full store starts the clock of the next charge now.
    if (_saveData->vanguardExtraRewardCount-- >= ExtraRewardMax)
        _saveData->lastExtraRewardChargeTime = DuelTokenNowUtc().ToBinary();
    auto wallet = GetManager<CurrencyManager>();
    for (const auto& [type, amount] :
         {std::pair{row->rewardType1, row->rewardAmount1}, std::pair{row->rewardType2, row->rewardAmount2}}) {
        if (type == ECurrencyType::None || amount <= 0) continue;
        if (wallet) {
            // The change comes before the analytics call, which reads the balance again to report
            // it with the reward included.
            wallet->ModifyCurrency(type, amount, false, true);
            VanguardAnalytics::AccumulateCurrencyFlow(type, amount, "battle", wallet->GetCurrency(type));
        }
        granted.emplace_back(type, amount);
    }
    UpdateExtraRewardCharges();
    for (const auto& [type, amount] : granted)
        VanguardAnalytics::RewardGrant(_currentMatch ? _currentMatch->battleId : "", clear, type, amount,
                                       _saveData->vanguardExtraRewardCount);
    Save();
    return granted;
}

std::vector<std::pair<ECurrencyType, int32_t>> VanguardManager::PreviewMatchClearRewards() {
    std::vector<std::pair<ECurrencyType, int32_t>> preview;
    if (!_saveData) return preview;
    // Only the charges are settled here; no charge is spent and the clear count stays, so
    // previewing repeatedly shows the same row that GrantMatchClearReward would pick next.
    UpdateExtraRewardCharges();
    if (_saveData->vanguardExtraRewardCount >= 1)
        if (const VanguardStageRewardDataSO* row = GetStageRewardRow(_saveData->vanguardSeasonClearCount + 1))
            for (const auto& [type, amount] : {std::pair{row->rewardType1, row->rewardAmount1},
                                               std::pair{row->rewardType2, row->rewardAmount2}})
                if (Pays(type, amount)) preview.emplace_back(type, amount);
    // The outcome is not known to this method, so rows tied to a win or a loss stay out and only
    // those paid either way are listed.
    if (_currentMatch && _currentMatch->mode == EVanguardMode::Duel)
        for (const VanguardDuelRewardDataSO& row : GetDuelRewardTable())
            if (Pays(row.rewardType, row.rewardAmount) &&
                row.duelRewardCondition == EVanguardDuelRewardCondition::Always)
                preview.emplace_back(row.rewardType, row.rewardAmount);
    return preview;
}

std::vector<std::pair<ECurrencyType, int32_t>> VanguardManager::GrantDuelReward(bool isWin, bool isDuel) {
    std::vector<std::pair<ECurrencyType, int32_t>> granted;
    auto wallet = GetManager<CurrencyManager>();
    // Outside a duel, or without a wallet, nothing is paid and the list stays empty.
    if (!isDuel || !wallet) return granted;
    // Each matching row pays by itself, so a currency named in two rows appears twice in the
    // result. A win takes the Always and OnWin rows, a loss the Always and OnLose rows.
    for (const VanguardDuelRewardDataSO& row : GetDuelRewardTable()) {
        if (!Pays(row.rewardType, row.rewardAmount) ||
            !IsDuelRewardConditionMet(row.duelRewardCondition, isWin))
            continue;
        wallet->ModifyCurrency(row.rewardType, row.rewardAmount, false, true);
        VanguardAnalytics::AccumulateCurrencyFlow(row.rewardType, row.rewardAmount, "duel",
                                                  wallet->GetCurrency(row.rewardType));
        granted.emplace_back(row.rewardType, row.rewardAmount);
    }
    return granted;
}

// The outcome is not checked here; the caller must call this for wins only.
void VanguardManager::GrantMatchPassXpOnWin() {
    if (auto passes = GetManager<BattlePassManager>()) passes->AddBattlePassXP(std::string(kVanguardPass), 1);
}

// ---- the previous season ----

void VanguardManager::StorePrevSeasonSettlement(const std::optional<VanguardSettlementDto>& settlement) {
    // Cleared first, so a call without a usable settlement also drops the older one. A settlement
    // with an empty season id, or for the season last claimed, is not kept.
    _pendingSeasonSettlement.reset();
    if (settlement && _saveData && !settlement->seasonId.empty() &&
        settlement->seasonId != _saveData->lastRewardClaimedSeasonId)
        _pendingSeasonSettlement = settlement;
}

engine::Task<bool> VanguardManager::ClaimPreviousSeasonRewardAsync() {
    if (!_saveData || !_pendingSeasonSettlement) co_return false;
    // A copy, because the member may be replaced while the server call is awaited.
    const VanguardSettlementDto settlement = *_pendingSeasonSettlement;
    if (engine::Ref<ServerManager> server = GetManager<ServerManager>()) {
        ServerReply<VanguardEmptyResponse> reply = co_await server->ResetLastSeasonDataAsync();
        // A failed reply leaves the settlement pending and the record untouched, so the claim can
        // be tried again.
        if (!reply || reply->hasError) co_return false;
    }
    // The season id is what makes StorePrevSeasonSettlement turn the same settlement down later,
    // so it is written before the save.
    _saveData->lastRewardClaimedSeasonId = settlement.seasonId;
    _pendingSeasonSettlement.reset();
    co_await SaveDataAsync();
    co_return true;
}

}  // namespace cb
