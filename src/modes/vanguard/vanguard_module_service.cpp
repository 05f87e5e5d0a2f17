/*
 * Works out what the player's season modules do by joining the id texts in the save record with
 * the table rows kept in memory. Initialize hands over both. The effect queries start from
 * GetAllActiveModules, so an id that is no number or has no row drops out silently. Returned row
 * pointers lead into the service's own list and end when Initialize replaces it. AddModuleAsync is
 * the one method that changes the record; the others only read.
 */
#include "modes/vanguard/vanguard_module_service.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "engine/values/invariant_text.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_save_data.h"

namespace cb {

namespace {

// The lambda runs during static initialisation, so the row type and the folder alias are
// registered without an explicit call.
const bool kRegistered = [] {
    RegisterRowAsset<VanguardModuleDataSO>("Vanguard module row");
    ResourceManager::RegisterAlias(std::string(VanguardManager::ModuleDataFolder), "tables/vanguard/modules");
    return true;
}();

// The record keeps module ids as decimal texts; anything else names no module.
std::optional<int32_t> ParseModuleId(const std::string& text) {
    // Parsing to 64 bits first lets the range test work: 3000000000 parses but is refused instead
    // of wrapping to another id.
    const std::optional<int64_t> id = engine::ParseInt64(text);
    if (!id || *id < std::numeric_limits<int32_t>::min() || *id > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*id);
}

// A module just added is saved, then the bus hears of it; a refused one does neither.
engine::Task<> SaveThenTell(std::function<engine::Task<>()> saveAsync, bool added) {
    if (!added) co_return;
    // The task owns its copy of the save function. An unset one skips the save, but the event
    // still goes out.
    if (saveAsync) co_await saveAsync();
    EventManager::Dispatch(GameEventType::VanguardModuleStatusChanged);
}

}  // namespace

void VanguardModuleService::Initialize(VanguardSaveData* save, std::function<engine::Task<>()> saveAsync,
                                       std::vector<VanguardModuleDataSO> moduleData) {
    // The record is borrowed, not owned, and must stay alive as long as the service uses it. With
    // null, the active queries come back empty.
    _save = save;
    _saveAsync = std::move(saveAsync);
    _moduleData = std::move(moduleData);
}

const VanguardModuleDataSO* VanguardModuleService::GetModuleData(int32_t moduleId) const {
    for (const VanguardModuleDataSO& row : _moduleData)
        if (row.moduleId == moduleId) return &row;
    return nullptr;
}

std::vector<const VanguardModuleDataSO*> VanguardModuleService::GetAllActiveModules() const {
    std::vector<const VanguardModuleDataSO*> active;
    if (!_save) return active;
    for (const std::string& text : _save->activeModules)
        if (std::optional<int32_t> id = ParseModuleId(text))
            if (const VanguardModuleDataSO* row = GetModuleData(*id)) active.push_back(row);
    return active;
}

std::vector<const VanguardModuleDataSO*> VanguardModuleService::GetActiveModulesByType(
    EModuleType type) const {
    std::vector<const VanguardModuleDataSO*> active = GetAllActiveModules();
    std::erase_if(active, [type](const VanguardModuleDataSO* row) { return row->moduleType != type; });
    return active;
}

float VanguardModuleService::CalculateModuleEffect(EModuleType type, size_t effectIndex) const {
    float sum = 0;
    // The index is checked for each row: at index 1 a row with {2, 0.5} adds 0.5 and a row with
    // {2} adds nothing.
    for (const VanguardModuleDataSO* row : GetActiveModulesByType(type))
        if (row->effectValues.size() > effectIndex) sum += row->effectValues[effectIndex];
    return sum;
}

// The pointer leads into a row of _moduleData, not into the temporary list, so it outlives this
// call.
const std::vector<float>* VanguardModuleService::GetCatchupCardTimes() const {
    for (const VanguardModuleDataSO* row :
         GetActiveModulesByType(EModuleType::VanguardTimedCatchupCardSelection))
        if (!row->effectValues.empty()) return &row->effectValues;
    return nullptr;
}

int32_t VanguardModuleService::GetRoundStartCardCount() const {
    // The sum is cut to a whole number only at the end, so two modules of 1.5 give 3, not 2.
    return static_cast<int32_t>(CalculateModuleEffect(EModuleType::VanguardRoundStartCardSelection, 0));
}

int32_t VanguardModuleService::GetChipGachaRefreshCount() const {
    return static_cast<int32_t>(CalculateModuleEffect(EModuleType::VanguardChipGachaRefresh, 0));
}

bool VanguardModuleService::TryGetPatrolMaxHoursCap(int32_t& hours) const {
    hours = 0;
    // Caps do not add up: 10 and 12 give 12. Each is cut to whole hours before the comparison.
    for (const VanguardModuleDataSO* row : GetActiveModulesByType(EModuleType::VanguardPatrolMaxTimeCap))
        if (!row->effectValues.empty()) hours = std::max(hours, static_cast<int32_t>(row->effectValues[0]));
    return hours > 0;
}

// Searches the whole table, not the acting modules, so the player need not own one.
std::optional<std::vector<float>> VanguardModuleService::GetFirstEffectValues(int32_t moduleType) const {
    for (const VanguardModuleDataSO& row : _moduleData)
        if (static_cast<int32_t>(row.moduleType) == moduleType && !row.effectValues.empty())
            return row.effectValues;
    return std::nullopt;
}

// This is a plain function, not a coroutine, so the record has changed by the time it returns,
// before the task is awaited. No record, an unknown id or an id already owned changes nothing.
engine::Task<> VanguardModuleService::AddModuleAsync(int32_t moduleId) {
    if (!_save || !GetModuleData(moduleId)) return SaveThenTell(nullptr, false);
    const std::string text = std::to_string(moduleId);
    if (std::find(_save->ownedModules.begin(), _save->ownedModules.end(), text) != _save->ownedModules.end())
        return SaveThenTell(nullptr, false);
    _save->ownedModules.push_back(text);
    _save->activeModules.push_back(text);
    return SaveThenTell(_saveAsync, true);
}

}  // namespace cb
