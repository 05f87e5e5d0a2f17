// The pause screen's two pages, each built once in the background when the screen opens: the
// rewards so far with every unit's and minion's damage, and the stage's snakes (in the punch king
// mode the boss of the day and its stage's other enemies).
#include <algorithm>

#include "battle/enemies/info/enemy_display_component.h"
#include "battle/flow/battle_types.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/flow/statistics/game_result_data.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/mode/battle_modes.h"
#include "battle/screens/enemy_carousel.h"
#include "battle/screens/minion_stats_display_component.h"
#include "battle/screens/pause_ui.h"
#include "battle/screens/screen_links.h"
#include "battle/screens/unit_stats_display_component.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

namespace {

// Floor for the elapsed time handed to CalculateDPS, so a pause opened in the battle's first
// instant still counts as 0.1 of game time and not as zero.
constexpr float kMinGameTime = 0.1f;
// Both ends of each range belong to it: EntryStageKind compares with >= and <=, so 3999 is still
// Elite while 4000 is Normal.
constexpr int32_t kEliteFirst = 3000, kEliteLast = 3999, kGoldFirst = 5000, kGoldLast = 5999;

// Adds an amount to a table, keeping the first place of its currency.
void AddTo(PauseUI::RewardTable& table, ECurrencyType type, int32_t amount) { table[type] += amount; }

// What the damage dealt so far would pay out.
PauseUI::RewardTable PunchKingRewardsSoFar() {
    // Built with AddTo, so a currency that comes up more than once is summed into one entry at the
    // place where it first appeared.
    PauseUI::RewardTable table;
    const BattleMode& punchKing = BattleModes::Of(GameModeType::PunchKing);
    for (const auto& [type, amount] :
         punchKing.GetRewardsForDamageAsDictionary(punchKing.CurrentSessionDamage()))
        AddTo(table, type, amount);
    return table;
}

// The floor's two rewards, each the last one given for its currency.
PauseUI::RewardTable RaceTowerFloorRewards(const StageDataSO* stage) {
    // InsertOrAssign replaces where AddTo would add: if both rewards had the same currency, say 20
    // and then 30, the table would hold 30 and not 50. A missing row gives an empty table, and so
    // no cells.
    PauseUI::RewardTable table;
    if (!stage) return table;
    for (const auto& [currency, amount] :
         BattleModes::Of(GameModeType::RaceTower).StageRewards(stage->stageID))
        table.InsertOrAssign(currency, amount);
    return table;
}

// Entries of type None and amounts of 0 or less are dropped here; what remains is summed per
// currency.
PauseUI::RewardTable VanguardMatchRewards() {
    PauseUI::RewardTable table;
    for (const auto& [type, amount] : BattleModes::Of(GameModeType::Vanguard).MatchRewards())
        if (type != ECurrencyType::None && amount > 0) AddTo(table, type, amount);
    return table;
}

// The two reward slots of the row are independent, and a slot with an amount of 0 or less counts
// as unused. Two slots of the same currency merge: 50 and 30 give a single entry of 80.
PauseUI::RewardTable ArkStageRewards(const ArkStageDataSO* stage) {
    PauseUI::RewardTable table;
    if (!stage) return table;
    if (stage->rewardAmount1 > 0) AddTo(table, stage->rewardType1, stage->rewardAmount1);
    if (stage->rewardAmount2 > 0) AddTo(table, stage->rewardType2, stage->rewardAmount2);
    return table;
}

// A wave row from its packed asset, one file per wave; none when missing.
std::shared_ptr<WaveDataSO> LoadWave(int32_t waveId) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return nullptr;
    return resources->LoadResource<WaveDataSO>(engine::Compose("ScriptableObjects/WaveData/{0}", waveId),
                                               false);
}

// Ids in order of first appearance.
void AddOnce(std::vector<int32_t>& ids, int32_t id) {
    // The linear search keeps the order of the ids, which decides which enemies survive KeepFirst;
    // a sorted set would change the choice.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// Cuts a list but does not lengthen it. The size test matters because resize on a shorter list
// would pad it with zeros, and each 0 would then be shown as an enemy id.
void KeepFirst(std::vector<int32_t>& ids, size_t count) {
    if (ids.size() > count) ids.resize(count);
}

// One unit's or minion's damage so far, for a row of the damage tab.
struct DamageEntry {
    float dps = 0;
    // Tells which half of the entry holds data: minionId and minionStats when true, unit and
    // unitStats when false. The other half stays at its empty values, so test this before reading
    // either.
    bool isMinion = false;
    EUnitType unit{};
    int32_t minionId = 0;
    std::shared_ptr<UnitDamageStats> unitStats;
    std::shared_ptr<MinionDamageStats> minionStats;
};

// The units (and the minions, when asked) by damage per second, the highest first; equals keep
// the statistics' order.
std::vector<DamageEntry> DamageEntriesByDps(GameStatisticsManager& statistics, bool withMinions) {
    const float t = std::max(statistics.GetGameElapsedTime(), kMinGameTime);
    std::vector<DamageEntry> entries;
    for (const auto& [unit, stats] : statistics.UnitDamageStatsMap()) {
        if (!stats) continue;
        // CalculateDPS has to run before DamagePerSecond is read on the next line. It works on the
        // statistics manager's own object, which the entry then shares with the row, so the row
        // and the sort go by the same figure.
        stats->CalculateDPS(t);
        entries.push_back({stats->DamagePerSecond, false, unit, 0, stats, nullptr});
    }
    if (withMinions)
        for (const auto& [id, stats] : statistics.MinionDamageStatsMap()) {
            if (!stats) continue;
            stats->CalculateDPS(t);
            entries.push_back({stats->DamagePerSecond, true, {}, id, nullptr, stats});
        }
    // Units were added before minions, so with a stable sort a unit stands above a minion of equal
    // damage per second. The comparison must stay a strict >, since an ordering that holds for
    // equal elements is not valid for sorting.
    engine::StableSort(entries, [](const DamageEntry& a, const DamageEntry& b) { return a.dps > b.dps; });
    return entries;
}

}  // namespace

// ---------------------------------------------------------------- rewards so far

PauseUI::RewardTable PauseUI::LevelRewards(const StageDataSO& stage, int32_t level,
                                           const std::map<ECurrencyType, int32_t>& extra) {
    // The extras of the four main currencies are folded into the stage's minimum gains first and
    // written once at the end. With a minGoldGain of 100 and extras of 40 Gold and 2 of some other
    // currency, the table reads 2 of the other, then 140 Gold. A main currency whose sum is 0 or
    // less gets no entry, and a level below 1 gives an empty table.
    RewardTable table;
    if (level < 1) return table;
    int32_t exp = stage.minExpGain, gold = stage.minGoldGain, kits = stage.minKitGain,
            bunker = stage.minBunkerUncommonGain;
    for (const auto& [type, amount] : extra) {
        switch (type) {
            case ECurrencyType::EXP:
                exp += amount;
                break;
            case ECurrencyType::Gold:
                gold += amount;
                break;
            case ECurrencyType::RandomKit:
                kits += amount;
                break;
            case ECurrencyType::BunkerUncommon:
                bunker += amount;
                break;
            default:
                // The other currencies have no minimum gain to be joined with, so they enter the
                // table at once, in the key order of the map. That is why they come before the
                // four main ones.
                if (amount >= 1) AddTo(table, type, amount);
        }
    }
    if (exp > 0) AddTo(table, ECurrencyType::EXP, exp);
    if (gold > 0) AddTo(table, ECurrencyType::Gold, gold);
    if (kits > 0) AddTo(table, ECurrencyType::RandomKit, kits);
    if (bunker > 0) AddTo(table, ECurrencyType::BunkerUncommon, bunker);
    return table;
}

// Started by Opened and not awaited there, so the screen can be closed while the rewards are being
// collected. The destroy check after the wait keeps cells and rows from being built under a screen
// that is going away.
engine::Task<> PauseUI::LoadProgressTabAsync() {
    RewardTable rewards = co_await CollectRewardsAsync();
    if (IsDestroyPending()) co_return;
    BuildRewardCells(rewards);
    BuildStatRows();
}

// Picks the one reward source that fits the mode; the first match ends the search. Punch king
// comes before the stage rows are looked up because its rewards depend on the session's damage
// alone, while the race tower and Ark need the rows fetched just above their tests. An ordinary
// stage falls through to the level rewards.
engine::Task<PauseUI::RewardTable> PauseUI::CollectRewardsAsync() {
    auto stages = Managers::Find<StageManager>();
    if (IsPunchKingMode()) co_return PunchKingRewardsSoFar();
    if (!_currentStageData && stages) _currentStageData = stages->CurrentStageData;
    if (!_currentArkStageData && stages) _currentArkStageData = stages->CurrentArkStageData();
    if (IsRaceTowerMode()) co_return RaceTowerFloorRewards(_currentStageData);
    if (IsVanguardMode()) co_return VanguardMatchRewards();
    if (IsArkMode()) co_return ArkStageRewards(_currentArkStageData);
    auto levels = Managers::Find<LevelManager>();
    if (!_currentStageData || !levels) co_return RewardTable{};
    const StageDataSO stage = *_currentStageData;  // the row may go with the stage while we wait
    const int32_t level = levels->CurrentLevel();
    std::map<ECurrencyType, int32_t> extra;
    // Extra rewards are asked for from level 2 on; at level 1 the map stays empty and LevelRewards
    // gives the stage's minimum gains alone. After this wait the code uses local values only, so
    // it needs no destroy check of its own; the caller makes one.
    if (level >= 2 && stages)
        extra = co_await stages->GetAllExtraRewardsForLevelAsync(stage.stageID, level, false);
    co_return LevelRewards(stage, level, extra);
}

void PauseUI::BuildRewardCells(const RewardTable& rewards) {
    // Clearing first makes a rebuild replace the old cells. It also happens when the template or
    // the container is missing, which leaves the list empty.
    ClearRewardCells();
    if (_rewardItemPrefab.Empty() || !_rewardScrollContent) return;
    // Cells are created in table order, so the order in which the tables were filled is the order
    // on the screen.
    for (const auto& [type, amount] : rewards) {
        if (amount <= 0) continue;
        engine::Node* node = _rewardItemPrefab.Instantiate(_rewardScrollContent.Get());
        auto* cell = node ? node->GetComponent<ItemDisplayComponent>() : nullptr;
        if (!cell) continue;
        cell->SetupItem(type, amount);
        cell->_showDetailPopupOnClick = true;
        _rewardItems.emplace_back(cell);
    }
}

// ---------------------------------------------------------------- damage rows

void PauseUI::BuildStatRows() {
    ClearStatRows();
    auto statistics = Managers::Find<GameStatisticsManager>();
    if (!statistics) return;
    // Ark battles list units only. In the other modes units and minions share one ranking.
    const std::vector<DamageEntry> entries = DamageEntriesByDps(*statistics, !IsArkMode());
    if (!_unitStatsScrollContent) return;
    for (const DamageEntry& entry : entries) {
        if (entry.isMinion) {
            if (_minionStatsDisplayPrefab.Empty()) continue;
            // Minion rows go under the same container as unit rows, so the children follow the
            // mixed ranking. Only the references are split into two lists, because the components
            // differ in type; ClearStatRows has to empty both.
            engine::Node* node = _minionStatsDisplayPrefab.Instantiate(_unitStatsScrollContent.Get());
            auto* row = node ? node->GetComponent<MinionStatsDisplayComponent>() : nullptr;
            if (!row) continue;
            row->Setup(entry.minionId, entry.minionStats);
            _minionStatsDisplays.emplace_back(row);
            continue;
        }
        if (_unitStatsDisplayPrefab.Empty()) continue;
        engine::Node* node = _unitStatsDisplayPrefab.Instantiate(_unitStatsScrollContent.Get());
        auto* row = node ? node->GetComponent<UnitStatsDisplayComponent>() : nullptr;
        if (!row) continue;
        // The pause screen caps the rank at 3 even in Ark battles.
        row->SetupUnitStats(entry.unit, entry.unitStats, ScreenLinks::GetUnitSelectionCount(entry.unit),
                            false);
        _unitStatsDisplays.emplace_back(row);
    }
}

// ---------------------------------------------------------------- stage tab

engine::Task<> PauseUI::LoadStageTabAsync() {
    // Set before any loading starts, so the section for the other enemies is already hidden or
    // shown while the ids are still on their way.
    if (_normalEnemiesSection) _normalEnemiesSection->SetActive(IsPunchKingMode());
    if (IsPunchKingMode()) {
        co_await LoadPunchKingStageAsync();
        co_return;
    }
    co_await LoadSnakesAsync();
}

// Collects the boss and the other enemies into the two id lists, then draws both panels. A missing
// stage row or one without waves does not stop it: the boss is still shown and the list below
// stays empty.
engine::Task<> PauseUI::LoadPunchKingStageAsync() {
    const BattleMode& punchKing = BattleModes::Of(GameModeType::PunchKing);
    if (!punchKing.IsPresent()) co_return;
    const int32_t bossId = punchKing.CurrentBossID();
    _eliteBossEnemyIDs.clear();
    if (bossId > 0) _eliteBossEnemyIDs.push_back(bossId);
    _normalEnemyIDs.clear();
    auto stages = Managers::Find<StageManager>();
    if (stages) {
        const StageDataSO* row = co_await stages->LoadStageDataAsync(punchKing.GetTodayStageID());
        if (IsDestroyPending()) co_return;
        if (row && !row->waveIDs.empty()) {
            // Copied because the loop waits on each wave, and the row belongs to the stage
            // manager, which may let it go in the meantime. The loop must not go back to the row
            // pointer.
            const std::vector<int32_t> waves = row->waveIDs;
            std::vector<int32_t> ids;
            for (int32_t waveId : waves) {
                if (waveId < 0) continue;
                const WaveDataSO* wave = co_await stages->GetWaveDataAsync(waveId);
                // Each wait can outlast the screen, so the check is repeated after every wave
                // before members are touched again.
                if (IsDestroyPending()) co_return;
                if (!wave) continue;
                // The boss has its own panel and is left out here. With boss 7 and waves of {7, 3}
                // and {3, 4, 5, 9}, ids becomes 3, 4, 5, 9 and KeepFirst cuts it to 3, 4, 5.
                for (int32_t id : wave->enemyIDs)
                    if (id != bossId) AddOnce(ids, id);
            }
            _normalEnemyIDs = ids;
            KeepFirst(_normalEnemyIDs, kMaxShownEnemies);
        }
    }
    ShowEliteBossPanel();
    ShowNormalEnemies();
}

// The three tests on n exclude each other, so one of the overlay, the single layout and the multi
// layout is switched on and the other two off, whatever an earlier call had left.
void PauseUI::ShowEliteBossPanel() {
    const int n = static_cast<int>(_eliteBossEnemyIDs.size());
    if (_noEliteBossOverlay) _noEliteBossOverlay->SetActive(n == 0);
    if (_singleEnemyLayout) _singleEnemyLayout->SetActive(n == 1);
    if (_multiEnemyLayout) _multiEnemyLayout->SetActive(n >= 2);
    if (n == 1) {
        SetupEntry(_singleEnemyDisplay.Get(), _eliteBossEnemyIDs[0]);
    } else if (n >= 2 && _multiEnemyDisplay) {
        _multiEnemyDisplay->Initialize(n);
        if (_currentEliteBossIndex < n) {
            SetupEntry(_multiEnemyDisplay.Get(),
                       _eliteBossEnemyIDs[static_cast<size_t>(_currentEliteBossIndex)]);
            _multiEnemyDisplay->SetToggleState(_currentEliteBossIndex);
        }
        if (_previousEnemyButton) _previousEnemyButton->GetNode()->SetActive(true);
        if (_nextEnemyButton) _nextEnemyButton->GetNode()->SetActive(true);
    }
}

void PauseUI::ShowNormalEnemies() {
    ClearNormalEnemyRows();
    if (_enemyRowPrefab.Empty() || !_normalEnemiesContainer) return;
    for (int32_t id : _normalEnemyIDs) {
        engine::Node* node = _enemyRowPrefab.Instantiate(_normalEnemiesContainer.Get());
        auto* row = node ? node->GetComponent<EnemyDisplayComponent>() : nullptr;
        if (!row) continue;
        SetupEntry(row, id);
        // Asked before the row joins the list, so the first row gets no partition line and each
        // later one does: false, true, true for three rows. Moving the emplace_back above this
        // would give the first row a line too.
        row->SetPartitionLineActive(!_normalEnemyDisplays.empty());
        _normalEnemyDisplays.emplace_back(row);
    }
}

// Refreshes the current stage row for the mode and turns it into at most three snake ids for
// ShowSnakePanel. The row is taken anew from the manager, unlike in CollectRewardsAsync, which
// keeps one already held. An early return leaves the panel as it was, except in a duel without
// snakes, which shows the empty overlay.
engine::Task<> PauseUI::LoadSnakesAsync() {
    auto stages = Managers::Find<StageManager>();
    if (!stages) co_return;
    if (IsArkMode()) {
        _currentArkStageData = stages->CurrentArkStageData();
        if (!_currentArkStageData) co_return;
    } else {
        _currentStageData = stages->CurrentStageData;
        if (!_currentStageData) co_return;
    }
    snakeEnemyIDs.clear();
    if (IsVanguardMode()) {
        snakeEnemyIDs = CurrentDuelSnakeIds();
        if (snakeEnemyIDs.empty()) {
            if (_noEliteBossOverlay) _noEliteBossOverlay->SetActive(true);
            if (_singleEnemyLayout) _singleEnemyLayout->SetActive(false);
            if (_multiEnemyLayout) _multiEnemyLayout->SetActive(false);
            co_return;
        }
    } else {
        // LoadWave returns nothing without the resource manager, so every wave would look empty;
        // leaving here keeps that from being taken for a stage without snakes.
        if (!Managers::Find<ResourceManager>()) co_return;
        const std::vector<int32_t> waves =
            IsArkMode() ? _currentArkStageData->waveIDs : _currentStageData->waveIDs;
        if (waves.empty()) co_return;
        snakeEnemyIDs = WaveSnakeIds(waves);
    }
    ShowSnakePanel();
}

// The snakes of the duel's round now being fought, the first few; none outside a match.
std::vector<int32_t> PauseUI::CurrentDuelSnakeIds() {
    const BattleMode& duel = BattleModes::Of(GameModeType::Vanguard);
    std::vector<int32_t> matchStages = duel.MatchStageIds();
    // Must come before the clamp: with no stages the upper bound would be -1, below the lower
    // bound of 0, which std::clamp does not allow.
    if (matchStages.empty()) return {};
    int32_t round = duel.CurrentRoundStageIndex();
    // Keeps the index inside the match: with three stages, a round of 3 becomes 2 and a round of
    // -1 becomes 0.
    round = std::clamp(round, 0, static_cast<int32_t>(matchStages.size()) - 1);
    std::vector<int32_t> ids =
        VanguardStagePlayService::GetStageEnemyIds(matchStages[static_cast<size_t>(round)]);
    KeepFirst(ids, kMaxShownEnemies);
    return ids;
}

// The snakes of a stage's waves in the order they first come, the first few.
std::vector<int32_t> PauseUI::WaveSnakeIds(const std::vector<int32_t>& waves) {
    std::vector<int32_t> ids;
    for (int32_t waveId : waves)
        if (auto wave = LoadWave(waveId))
            for (int32_t id : wave->enemyIDs)
                if (EnemyCarousel::IsSnake(id)) AddOnce(ids, id);
    KeepFirst(ids, kMaxShownEnemies);
    return ids;
}

// Redraws the whole panel from snakeEnemyIDs and _currentEliteBossIndex, so it serves both the
// first display and every step of the arrows. A single snake needs no arrows or indicators and
// returns early.
void PauseUI::ShowSnakePanel() {
    const int n = static_cast<int>(snakeEnemyIDs.size());
    if (_noEliteBossOverlay) _noEliteBossOverlay->SetActive(false);
    if (_singleEnemyLayout) _singleEnemyLayout->SetActive(n == 1);
    if (_multiEnemyLayout) _multiEnemyLayout->SetActive(n != 1);
    if (n == 1) {
        SetupEntry(_singleEnemyDisplay.Get(), snakeEnemyIDs[0]);
        return;
    }
    if (_multiEnemyDisplay) {
        // The index is compared with the list's size before use, since the list can be refilled
        // with fewer snakes than the index was set for.
        if (_currentEliteBossIndex < n)
            SetupEntry(_multiEnemyDisplay.Get(), snakeEnemyIDs[static_cast<size_t>(_currentEliteBossIndex)]);
        if (_currentIndicator1) _currentIndicator1->SetActive(_currentEliteBossIndex == 0);
        if (_currentIndicator2) _currentIndicator2->SetActive(_currentEliteBossIndex == 1);
    }
    if (_previousEnemyButton) _previousEnemyButton->GetNode()->SetActive(true);
    if (_nextEnemyButton) _nextEnemyButton->GetNode()->SetActive(true);
}

// The last argument of Step is the direction, -1 here and 1 in ShowNextSnake. The panel is redrawn
// only when Step returns true.
void PauseUI::ShowPreviousSnake() {
    if (EnemyCarousel::Step(_currentEliteBossIndex, static_cast<int>(snakeEnemyIDs.size()), -1))
        ShowSnakePanel();
}

void PauseUI::ShowNextSnake() {
    if (EnemyCarousel::Step(_currentEliteBossIndex, static_cast<int>(snakeEnemyIDs.size()), 1))
        ShowSnakePanel();
}

// Returned as a plain integer, which SetupEntry casts back to EStageType.
int32_t PauseUI::EntryStageKind(int32_t stageId) {
    if (stageId >= kEliteFirst && stageId <= kEliteLast) return static_cast<int32_t>(EStageType::Elite);
    if (stageId >= kGoldFirst && stageId <= kGoldLast) return static_cast<int32_t>(EStageType::Gold);
    return static_cast<int32_t>(EStageType::Normal);
}

// Fills one enemy display, for the single and multi panels as well as the list rows. The setup is
// started and not awaited, so the display may get its content after this returns. Punch king uses
// the overload without a stage kind, so no stage row is needed there.
void PauseUI::SetupEntry(EnemyDisplayComponent* display, int32_t enemyId) {
    if (!display) return;
    if (IsPunchKingMode()) {
        display->SetupAsync(enemyId, nullptr).Forget();
        return;
    }
    int32_t stageId = IsArkMode() ? (_currentArkStageData ? _currentArkStageData->stageID : 0)
                                  : (_currentStageData ? _currentStageData->stageID : 0);
    // Without a usable stage id a fixed one stands in. Both fallbacks, 2000 and 6000, lie outside
    // the Elite and Gold ranges, so EntryStageKind answers Normal for them.
    if (stageId < 1) stageId = IsArkMode() ? kFallbackArkStageId : kFallbackStageId;
    display->SetupAsync(static_cast<EStageType>(EntryStageKind(stageId)), enemyId, nullptr).Forget();
}

}  // namespace cb
