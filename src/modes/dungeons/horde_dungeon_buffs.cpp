// The horde dungeon's daily buffs: the packed table, the server's three ids of the day, the
// player's own draw once a day, the buffs in force and the debug tools' cheat list.
#include "core/assets/resource_manager.h"
#include "engine/app/random.h"
#include "engine/assets/asset_types.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "server/server_manager.h"
#include "server/services/game_data_records.h"

namespace cb {

namespace {

// The server's list must have exactly this length, because a place in it stands for a level.
constexpr size_t kDailyBuffCount = 3;

engine::DateTime StoredDay(int64_t binary) {
    // Rebuilding the date from its ticks drops the kind, and Date cuts the time of day, so two
    // stored moments of one day compare as equal.
    return engine::DateTime(engine::DateTime::FromBinary(binary).Ticks()).Date();
}

// The value a row needs to be drawn for a level: a level's own, without the fallback of the
// value rule.
int32_t DrawValueOf(const HordeBuffData& row, HordeBuffLevel level) {
    // A row with only a normal value can be drawn for level 1 alone, although GetValueByLevel
    // would answer with that value for levels 2 and 3 as well.
    switch (level) {
        case HordeBuffLevel::Level1:
            return row.normalValue;
        case HordeBuffLevel::Level2:
            return row.epicValue;
        case HordeBuffLevel::Level3:
            return row.specialValue;
    }
    // Reached only by a number outside the three levels; 0 keeps such a row out of the draw.
    return 0;
}

}  // namespace

// A table that does not read leaves the buffs off until the next start.
void HordeDungeonManager::InitializeBuffSystem() {
    try {
        // Rows handed over beforehand take the place of the packed table, which is then not
        // loaded.
        if (!_tablesGiven) {
            auto resources = Managers::Find<ResourceManager>();
            auto text = resources
                            ? resources->LoadResource<engine::TextAsset>(std::string(kBuffTablePath), false)
                            : nullptr;
            if (text) {
                HordeBuffDataList table = engine::ReadJsonText<HordeBuffDataList>(text->text);
                StoreBuffRows(std::move(table.datas));
            }
        }
        UpdateCurrentDailyBuffsList();
        // Set last, so an exception while reading the table or building the list leaves the flag
        // false and the server updates return early.
        _isBuffSystemInitialized = true;
    } catch (const std::exception& error) {
        engine::Log::Warn("the horde buffs are off: {}", error.what());
    }
}

// A later row of an id replaces the earlier one and keeps its place.
void HordeDungeonManager::StoreBuffRows(std::vector<HordeBuffData> rows) {
    // Buffs in force hold pointers into this map, so the list has to be rebuilt after the rows
    // change, as InitializeBuffSystem does.
    _buffDataMap.Clear();
    for (HordeBuffData& row : rows)
        if (row.buffId > 0) _buffDataMap.InsertOrAssign(row.buffId, std::move(row));
}

const HordeBuffData* HordeDungeonManager::GetBuffData(int32_t buffId) const {
    // Null for an unknown id; otherwise a pointer into the table that is good only while the table
    // stays unchanged.
    return _buffDataMap.Find(buffId);
}

engine::OrderedMap<int32_t, HordeBuffData> HordeDungeonManager::GetAllBuffData() const {
    // Hands out a copy of the whole table, so changes to it do not reach the buffs in force.
    return _buffDataMap;
}

// The level is the place in the ids: an id the table lacks leaves a gap.
void HordeDungeonManager::UpdateCurrentDailyBuffsList() {
    _currentDailyBuffs.clear();
    // The flag alone does not suffice: yesterday's draw fails the date check and the server's ids
    // apply again, even with the flag still set.
    const std::vector<int32_t>& ids = _dailyBuffSaveData.hasPersonalBuffs && IsPersonalBuffValidForToday()
                                          ? _dailyBuffSaveData.personalBuffIds
                                          : _dailyBuffSaveData.dailyBuffIds;
    // Ids {7, 0, 9} give buff 7 at level 1 and buff 9 at level 3; closing the gap would turn 9
    // into a level 2 buff.
    for (size_t i = 0; i < ids.size(); ++i)
        if (const HordeBuffData* row = ids[i] > 0 ? GetBuffData(ids[i]) : nullptr)
            _currentDailyBuffs.push_back({ids[i], static_cast<HordeBuffLevel>(i + 1), row});
}

const std::vector<HordeDailyBuff>& HordeDungeonManager::CurrentDailyBuffs() const {
    // The cheat list replaces the day's buffs entirely and is not merged with them, so cheat mode
    // with an empty list means no buffs.
    return _cheatBuffModeEnabled ? _cheatBuffs : _currentDailyBuffs;
}

// The lowest level wins when two buffs share an effect.
std::optional<HordeDailyBuff> HordeDungeonManager::GetActiveBuffByEffectType(HordeBuffEffectType type) const {
    // The first match is returned. The day's list is built in level order, while the cheat list
    // keeps the order in which its buffs were added.
    for (const HordeDailyBuff& buff : CurrentDailyBuffs())
        if (buff.buffData && buff.buffData->effectType == type) return buff;
    return std::nullopt;
}

bool HordeDungeonManager::IsBuffActive(int32_t buffId) const {
    for (const HordeDailyBuff& buff : CurrentDailyBuffs())
        if (buff.buffId == buffId) return true;
    return false;
}

int32_t HordeDungeonManager::GetBuffValueByEffectType(HordeBuffEffectType type) const {
    const std::optional<HordeDailyBuff> buff = GetActiveBuffByEffectType(type);
    return buff ? buff->GetCurrentValue() : 0;
}

// The lobby's ids replace the stored ones only on a new day, for empty ones or before the first
// load; a personal draw of today stays in force.
void HordeDungeonManager::UpdateDailyBuffsFromServer(const std::vector<int32_t>& buffIds) {
    if (buffIds.size() != kDailyBuffCount || !_isBuffSystemInitialized) return;
    try {
        const std::vector<int32_t>& stored = _dailyBuffSaveData.dailyBuffIds;
        // An empty list also counts as none stored, because all_of is true when there is nothing
        // to test.
        const bool noneStored = std::all_of(stored.begin(), stored.end(), [](int32_t id) { return id == 0; });
        const std::optional<engine::DateTime> today = Today();
        // Calendar days are compared, not elapsed hours: ids stored at 23:50 are replaced at
        // 00:10. Without a clock no new day is seen.
        const bool newDay = today && (_dailyBuffSaveData.lastRefreshDate <= 0 ||
                                      StoredDay(_dailyBuffSaveData.lastRefreshDate) < *today);
        if (!noneStored && !newDay && _dailyBuffSaveData.isBuffDataLoaded) return;
        _dailyBuffSaveData.dailyBuffIds = buffIds;
        // Without a server time the ids are still taken, but the old refresh date stays.
        if (const std::optional<engine::DateTime> now = Now())
            _dailyBuffSaveData.lastRefreshDate = now->ToBinary();
        _dailyBuffSaveData.isBuffDataLoaded = true;
        UpdateCurrentDailyBuffsList();
        SaveDungeonProgress();
    } catch (const std::exception& error) {
        engine::Log::Warn("the horde buffs of the day were not stored: {}", error.what());
    }
}

// At the date change the server's new ids end any personal draw.
engine::Task<> HordeDungeonManager::RefreshDailyBuffsFromServerAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!_isBuffSystemInitialized || !server) co_return;
    try {
        ServerReply<GameRefreshData> reply = co_await server->RefreshGameDataAsync();
        // A failed or incomplete reply changes nothing, so the stored ids and a personal draw stay
        // in force.
        if (!reply || reply->hasError || !reply->data ||
            reply->data->dailyHordeBuff.size() != kDailyBuffCount)
            co_return;
        std::vector<int32_t>& stored = _dailyBuffSaveData.dailyBuffIds;
        for (size_t i = 0; i < stored.size() && i < kDailyBuffCount; ++i)
            stored[i] = reply->data->dailyHordeBuff[i];
        if (const std::optional<engine::DateTime> now = Now())
            _dailyBuffSaveData.lastRefreshDate = now->ToBinary();
        // Cleared before the list is rebuilt, which would otherwise choose today's personal ids
        // again. The draw's date is kept, so a draw already made today stays used up.
        _dailyBuffSaveData.hasPersonalBuffs = false;
        _dailyBuffSaveData.isBuffDataLoaded = true;
        UpdateCurrentDailyBuffsList();
        SaveDungeonProgress();
    } catch (const std::exception& error) {
        engine::Log::Warn("the horde buffs were not refreshed: {}", error.what());
    }
}

// ---------------------------------------------------------------- the personal draw

bool HordeDungeonManager::CanRefreshPersonalBuffs() {
    const std::optional<engine::DateTime> today = Today();
    if (!today) return false;
    if (_dailyBuffSaveData.personalBuffIds.empty()) _dailyBuffSaveData.personalBuffIds = {0, 0, 0};
    // Any day other than the stored one allows a draw, and a date of 0 or less means none was ever
    // made.
    return _dailyBuffSaveData.lastPersonalRefreshDate <= 0 ||
           StoredDay(_dailyBuffSaveData.lastPersonalRefreshDate) != *today;
}

bool HordeDungeonManager::IsPersonalBuffValidForToday() const {
    const std::optional<engine::DateTime> today = Today();
    if (!today || _dailyBuffSaveData.lastPersonalRefreshDate == 0) return false;
    return StoredDay(_dailyBuffSaveData.lastPersonalRefreshDate) == *today;
}

bool HordeDungeonManager::RefreshPersonalBuffs() {
    if (!CanRefreshPersonalBuffs()) return false;
    _dailyBuffSaveData.personalBuffIds = GeneratePersonalBuffs();
    _dailyBuffSaveData.lastPersonalRefreshDate = Now()->ToBinary();
    _dailyBuffSaveData.hasPersonalBuffs = true;
    // The ids, date and flag must be set by now, since the rebuild reads all three to decide for
    // the personal draw.
    UpdateCurrentDailyBuffsList();
    SaveDungeonProgress();
    return true;
}

std::vector<int32_t> HordeDungeonManager::GeneratePersonalBuffs() {
    // Each pick is excluded from the later ones, so no buff appears twice. A level without
    // candidates yields 0, which is not excluded but keeps its place, so the result has three
    // entries whatever happens.
    const int32_t first = SelectRandomBuffByLevel(HordeBuffLevel::Level1, {});
    std::vector<int32_t> excluded;
    if (first > 0) excluded.push_back(first);
    const int32_t second = SelectRandomBuffByLevel(HordeBuffLevel::Level2, excluded);
    if (second > 0) excluded.push_back(second);
    const int32_t third = SelectRandomBuffByLevel(HordeBuffLevel::Level3, excluded);
    return {first, second, third};
}

// A weighted draw among the rows that have a value of their own for the level.
int32_t HordeDungeonManager::SelectRandomBuffByLevel(HordeBuffLevel level,
                                                     const std::vector<int32_t>& excluded) {
    std::vector<const HordeBuffData*> candidates;
    int64_t total = 0;
    for (const auto& [id, row] : _buffDataMap) {
        if (std::find(excluded.begin(), excluded.end(), id) != excluded.end()) continue;
        // Rows with a weight below 1 are left out before summing, so the total is positive
        // whenever there is a candidate.
        if (DrawValueOf(row, level) < 1 || row.weight < 1) continue;
        candidates.push_back(&row);
        total += row.weight;
    }
    // Returning here also keeps the random call from being given a range of 0.
    if (candidates.empty()) return 0;
    const int64_t roll = engine::Random::Global().Below(static_cast<uint32_t>(total));
    int64_t running = 0;
    for (const HordeBuffData* row : candidates) {
        // Weights 10, 30 and 60 total 100. A roll of 35 passes the first row at 10 and stops at
        // the second, where the running sum is 40. The strict comparison sends a roll of exactly
        // 10 to the second row.
        running += row->weight;
        if (running > roll) return row->buffId;
    }
    return candidates.back()->buffId;
}

// ---------------------------------------------------------------- the buff popup

bool HordeDungeonManager::ShouldShowBuffPopupForCurrentStage() const {
    return IsStagePlayableToday(_currentStageID) && !CurrentDailyBuffs().empty();
}

bool HordeDungeonManager::CanShowBuffPopupToday() const {
    const std::optional<engine::DateTime> today = Today();
    if (!today) return false;
    // The minimum date stands for a popup that has never been shown.
    if (_lastBuffPopupShowDate == engine::DateTime::MinValue()) return true;
    return *today > engine::DateTime(_lastBuffPopupShowDate.Ticks()).Date();
}

void HordeDungeonManager::MarkBuffPopupShownToday() {
    const std::optional<engine::DateTime> now = Now();
    if (!now) return;
    // The full time is stored; CanShowBuffPopupToday cuts it to the day, so the popup is due again
    // from the next midnight of the server clock.
    _lastBuffPopupShowDate = *now;
    SaveDungeonProgress();
}

// ---------------------------------------------------------------- the cheat list

bool HordeDungeonManager::AddCheatBuff(int32_t buffId, HordeBuffLevel level) {
    const HordeBuffData* row = GetBuffData(buffId);
    // Unknown ids are refused, so each entry of the cheat list is added with a row behind it.
    if (!row) return false;
    const HordeDailyBuff buff{buffId, level, row};
    // An id is held at most once: adding it again changes the level in place and keeps its
    // position in the list.
    for (HordeDailyBuff& held : _cheatBuffs)
        if (held.buffId == buffId) {
            held = buff;
            return true;
        }
    _cheatBuffs.push_back(buff);
    return true;
}

bool HordeDungeonManager::RemoveCheatBuff(int32_t buffId) {
    auto found = std::find_if(_cheatBuffs.begin(), _cheatBuffs.end(),
                              [buffId](const HordeDailyBuff& buff) { return buff.buffId == buffId; });
    // False tells the caller that the id was not held and the list is unchanged.
    if (found == _cheatBuffs.end()) return false;
    _cheatBuffs.erase(found);
    return true;
}

}  // namespace cb
