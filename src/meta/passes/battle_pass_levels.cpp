// The passes' level tables: loading them into per-pass caches, and what a level gives on a track.
#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/data/static_tables.h"
#include "engine/records/record_json.h"
#include "engine/values/enum_names.h"
#include "engine/values/stable_sort.h"
#include "meta/passes/battle_pass_manager.h"
#include "player/currency/currency_type.h"

namespace cb {

namespace {

using RewardDef = BattlePassManager::BattlePassRewardDef;

// Rows stored in level order (equal levels keep the file's); no rows, no cache entry.
template <class Row>
void Store(std::map<std::string, std::vector<Row>>& cache, const std::string& passTypeId,
           std::vector<Row> rows) {
    // An empty list also leaves an entry stored earlier in place.
    if (rows.empty()) return;
    // CalculateLevel and GetArkPassLevelForStage stop at the first row not reached, so they depend
    // on this order.
    engine::StableSortBy(rows, [](const Row& row) { return row.level; });
    // This replaces the whole list, so row pointers taken earlier from ThresholdRows or
    // LevelPassRows must not be kept across a reload.
    cache[passTypeId] = std::move(rows);
}

// Copies each row out of its asset, so the caches own their data. Null assets are skipped, and a
// missing resource manager gives an empty list, which the callers treat as not loaded yet.
template <class Row>
std::vector<Row> LoadRowAssets(std::string_view folder) {
    std::vector<Row> rows;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return rows;
    for (const std::shared_ptr<Row>& row : resources->LoadAllResourcesInFolder<Row>(folder))
        if (row) rows.push_back(*row);
    return rows;
}

// The pointer leads into the given list and lasts only as long as that list is unchanged. If a
// level occurs twice, the first row wins.
template <class Row>
const Row* FindLevel(const std::vector<Row>& rows, int32_t level) {
    for (const Row& row : rows)
        if (row.level == level) return &row;
    return nullptr;
}

// The id travels as decimal text because the same field holds a currency's name in other rewards.
RewardDef ModuleReward(int32_t moduleId, int64_t amount) {
    return {RewardDef::ERewardType::Module, std::to_string(moduleId), amount};
}

}  // namespace

// Reverses the EnumName call that CurrencyReward uses to fill Id. A module reward, or a name that
// does not parse, gives None.
ECurrencyType BattlePassManager::BattlePassRewardDef::GetCurrencyType() const {
    if (Type != ERewardType::Currency) return ECurrencyType::None;
    return engine::ParseEnum<ECurrencyType>(Id).value_or(ECurrencyType::None);
}

// Only keeps the tables. LoadJsonTables and LoadSchedule look at them when they run, so this has
// to be called first to have an effect.
void BattlePassManager::UseTables(Tables tables) { _givenTables = std::move(tables); }

// Fills the caches of five passes; the Ark and Vanguard rows are loaded at their first use
// instead. Given tables replace the packed files as a whole: if one of them is empty, its pass
// gets no rows from a file either.
void BattlePassManager::LoadJsonTables() {
    if (_givenTables) {
        Store(_battlePassDataCache, PassIds::Daily, _givenTables->daily);
        Store(_levelBattlePassDataCache, PassIds::Level, _givenTables->level);
        Store(_hordeBattlePassDataCache, PassIds::Horde, _givenTables->horde);
        Store(_skinBattlePassDataCache, PassIds::Skin, _givenTables->skin);
        Store(_minionBattlePassDataCache, PassIds::Minion, _givenTables->minion);
        return;
    }
    if (!Managers::Find<ResourceManager>()) return;
    Store(
        _battlePassDataCache, PassIds::Daily,
        BattlePassDataParser::ParseDailyBattlePassJson(StaticTables::PackedText(PassTablePaths::DailyJson)));
    Store(
        _levelBattlePassDataCache, PassIds::Level,
        BattlePassDataParser::ParseLevelBattlePassJson(StaticTables::PackedText(PassTablePaths::LevelJson)));
    Store(
        _hordeBattlePassDataCache, PassIds::Horde,
        BattlePassDataParser::ParseHordeBattlePassJson(StaticTables::PackedText(PassTablePaths::HordeJson)));
    Store(_skinBattlePassDataCache, PassIds::Skin,
          BattlePassDataParser::ParseSkinBattlePassJson(StaticTables::PackedText(PassTablePaths::SkinJson)));
    // The server's table first, the packed copy when it has none.
    std::string minion = StaticTables::BalanceText(PassTablePaths::MinionBalanceTable);
    if (minion.empty()) minion = StaticTables::PackedText(PassTablePaths::MinionJson);
    Store(_minionBattlePassDataCache, PassIds::Minion,
          BattlePassDataParser::ParseMinionBattlePassJson(minion));
}

// Schedules are keyed by pass id, so a later row with the same id overwrites an earlier one.
// Entries already in the map are not cleared first.
void BattlePassManager::LoadSchedule() {
    if (_givenTables) {
        for (const BattlePassScheduleData& row : _givenTables->schedule)
            _battlePassSchedules[row.passID] = row;
        return;
    }
    if (!Managers::Find<ResourceManager>()) return;
    const std::string text = StaticTables::PackedText(PassTablePaths::ScheduleJson);
    if (text.empty()) return;
    for (const BattlePassScheduleData& row : engine::ReadJsonText<BattlePassScheduleListWrapper>(text).datas)
        if (!row.passID.empty()) _battlePassSchedules[row.passID] = row;
}

// Const readers call this before they touch the Ark cache, so the first one pays for the load. The
// flag is raised only once rows are stored, and later calls return at once.
void BattlePassManager::EnsureArkPassDataLoaded() const {
    if (_arkPassDataLoaded) return;
    std::vector<ArkPassDataSO> rows = LoadRowAssets<ArkPassDataSO>(PassTablePaths::ArkRows);
    if (rows.empty()) return;  // tried again at the next use
    Store(_arkPassDataCache, PassIds::Ark, std::move(rows));
    _arkPassDataLoaded = true;
}

void BattlePassManager::EnsureVanguardPassDataLoaded() const {
    if (_vanguardPassDataLoaded) return;
    std::vector<VanguardPassDataSO> rows = LoadRowAssets<VanguardPassDataSO>(PassTablePaths::VanguardRows);
    // Leaving the flag down lets a later call try again, for instance once the resource manager
    // exists.
    if (rows.empty()) return;
    Store(_vanguardPassDataCache, PassIds::Vanguard, std::move(rows));
    _vanguardPassDataLoaded = true;
}

// Gives the daily, horde, skin and minion rows through their shared base type, so that one loop
// can serve them all. The pointers lead into the caches and are not owned by the caller. An id
// without a branch of its own is looked up in the daily cache, where LoadJsonTables stores only
// the daily key, so the result is empty.
std::vector<const PassLevelRowSO*> BattlePassManager::ThresholdRows(const std::string& passTypeId) const {
    std::vector<const PassLevelRowSO*> out;
    auto collect = [&out, &passTypeId](const auto& cache) {
        if (auto found = cache.find(passTypeId); found != cache.end())
            for (const auto& row : found->second) out.push_back(&row);
    };
    if (passTypeId == PassIds::Horde)
        collect(_hordeBattlePassDataCache);
    else if (passTypeId == PassIds::Skin)
        collect(_skinBattlePassDataCache);
    else if (passTypeId == PassIds::Minion)
        collect(_minionBattlePassDataCache);
    else
        collect(_battlePassDataCache);
    return out;
}

// Null stands for a table that was not loaded. Store never adds an empty list, so a non-null
// result has at least one row.
const std::vector<LevelBattlePassSO>* BattlePassManager::LevelPassRows() const {
    auto found = _levelBattlePassDataCache.find(PassIds::Level);
    return found == _levelBattlePassDataCache.end() ? nullptr : &found->second;
}

// Scans all rows instead of taking the last one, because the level pass is sorted by level while
// its top is counted in internalLevel. Without rows the answer is 1, so a minion pass at level 1
// with no table counts as finished in AddBattlePassXP.
int32_t BattlePassManager::GetMaxLevel(const std::string& passTypeId) const {
    int32_t highest = 0;
    bool any = false;
    auto take = [&](int32_t level) {
        highest = any ? std::max(highest, level) : level;
        any = true;
    };
    if (passTypeId == PassIds::Level) {
        if (const auto* rows = LevelPassRows())
            for (const LevelBattlePassSO& row : *rows) take(row.internalLevel);
    } else if (passTypeId == PassIds::Ark) {
        EnsureArkPassDataLoaded();
        if (auto found = _arkPassDataCache.find(PassIds::Ark); found != _arkPassDataCache.end())
            for (const ArkPassDataSO& row : found->second) take(row.level);
    } else if (passTypeId == PassIds::Vanguard) {
        EnsureVanguardPassDataLoaded();
        if (auto found = _vanguardPassDataCache.find(PassIds::Vanguard);
            found != _vanguardPassDataCache.end())
            for (const VanguardPassDataSO& row : found->second) take(row.level);
    } else {
        for (const PassLevelRowSO* row : ThresholdRows(passTypeId)) take(row->level);
    }
    return any ? highest : 1;
}

// An amount below 1 marks an empty slot and gives no reward at all, rather than a reward of zero.
std::optional<BattlePassManager::Rewards> BattlePassManager::CurrencyReward(ECurrencyType type,
                                                                            int64_t amount) {
    if (amount < 1) return std::nullopt;
    return Rewards{{RewardDef::ERewardType::Currency, engine::EnumName(type), amount}};
}

// A slot module id of 1 or more gives that module (at least one); otherwise the track's currency.
std::optional<BattlePassManager::Rewards> BattlePassManager::ModuleOrCurrency(int32_t moduleId,
                                                                              ECurrencyType type,
                                                                              int32_t amount) {
    if (moduleId >= 1) return Rewards{ModuleReward(moduleId, std::max(amount, 1))};
    // With module id 0, an amount of 50 gives 50 of the currency and an amount of 0 gives nothing.
    return CurrencyReward(type, amount);
}

// A pure table lookup: it does not check whether the level was reached or the reward already
// claimed. For the level pass the level is the internal one, as CalculateLevel returns it. An
// unknown track, a missing level and an empty slot all come back as nullopt.
std::optional<BattlePassManager::Rewards> BattlePassManager::GetLevelReward(const std::string& passTypeId,
                                                                            int32_t level,
                                                                            int32_t trackIndex) const {
    if (trackIndex < PassTracks::Free || trackIndex > PassTracks::Third) return std::nullopt;
    if (passTypeId == PassIds::Level) {
        const auto* rows = LevelPassRows();
        if (!rows) return std::nullopt;
        auto row = std::find_if(rows->begin(), rows->end(),
                                [level](const LevelBattlePassSO& r) { return r.internalLevel == level; });
        if (row == rows->end()) return std::nullopt;
        if (trackIndex == PassTracks::Free)
            return CurrencyReward(row->firstRewardType, row->firstRewardValue);
        // The level pass has no third track, though the range check above lets that index through.
        if (trackIndex == PassTracks::Third) return std::nullopt;
        Rewards rewards;
        // Types and values are matched by position, and the shorter list sets the count: three
        // types with two values give two pairs. Pairs whose value is 0 or less are left out.
        const size_t pairs = std::min(row->secondRewardType.size(), row->secondRewardValue.size());
        for (size_t i = 0; i < pairs; ++i)
            if (row->secondRewardValue[i] > 0)
                rewards.push_back({RewardDef::ERewardType::Currency,
                                   engine::EnumName(row->secondRewardType[i]), row->secondRewardValue[i]});
        // An empty list becomes nullopt, so callers have a single form of "nothing here" to test.
        if (rewards.empty()) return std::nullopt;
        return rewards;
    }
    if (passTypeId == PassIds::Ark) {
        EnsureArkPassDataLoaded();
        auto found = _arkPassDataCache.find(PassIds::Ark);
        const ArkPassDataSO* row =
            found == _arkPassDataCache.end() ? nullptr : FindLevel(found->second, level);
        if (!row) return std::nullopt;
        // The Ark pass's free track gives currency only; modules appear on its other two tracks.
        if (trackIndex == PassTracks::Free)
            return CurrencyReward(row->firstRewardType, row->firstRewardValue);
        if (trackIndex == PassTracks::Second)
            return ModuleOrCurrency(row->secondSlotModuleId, row->secondRewardType, row->secondRewardValue);
        return ModuleOrCurrency(row->thirdSlotModuleId, row->thirdRewardType, row->thirdRewardValue);
    }
    if (passTypeId == PassIds::Vanguard) {
        EnsureVanguardPassDataLoaded();
        auto found = _vanguardPassDataCache.find(PassIds::Vanguard);
        const VanguardPassDataSO* row =
            found == _vanguardPassDataCache.end() ? nullptr : FindLevel(found->second, level);
        if (!row) return std::nullopt;
        // Unlike the Ark pass, the free track here can give a module too.
        if (trackIndex == PassTracks::Free)
            return ModuleOrCurrency(row->firstSlotModuleId, row->firstRewardType, row->firstRewardValue);
        if (trackIndex == PassTracks::Second)
            return ModuleOrCurrency(row->secondSlotModuleId, row->secondRewardType, row->secondRewardValue);
        return ModuleOrCurrency(row->thirdSlotModuleId, row->thirdRewardType, row->thirdRewardValue);
    }
    // These passes give currency on every track. The first row with the level decides, even when
    // its slot is empty.
    for (const PassLevelRowSO* row : ThresholdRows(passTypeId)) {
        if (row->level != level) continue;
        if (trackIndex == PassTracks::Free)
            return CurrencyReward(row->firstRewardType, row->firstRewardValue);
        if (trackIndex == PassTracks::Second)
            return CurrencyReward(row->secondRewardType, row->secondRewardValue);
        return CurrencyReward(row->thirdRewardType, row->thirdRewardValue);
    }
    return std::nullopt;
}

// Collects from the second and third slots, the ones GetLevelReward can turn into modules for this
// pass. A module given at several levels appears once, ids below 1 mean no module, and the set is
// empty while the rows cannot be loaded.
std::set<int32_t> BattlePassManager::GetArkPassPaidRewardModuleIds() const {
    EnsureArkPassDataLoaded();
    std::set<int32_t> ids;
    if (auto found = _arkPassDataCache.find(PassIds::Ark); found != _arkPassDataCache.end())
        for (const ArkPassDataSO& row : found->second) {
            if (row.secondSlotModuleId >= 1) ids.insert(row.secondSlotModuleId);
            if (row.thirdSlotModuleId >= 1) ids.insert(row.thirdSlotModuleId);
        }
    return ids;
}

}  // namespace cb
