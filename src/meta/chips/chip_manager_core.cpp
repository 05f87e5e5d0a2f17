// The manager's life, its tables, the making of chips and the inventory of stacks.
#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/managers/manager_definition.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "engine/records/json.h"
#include "engine/tasks/waits.h"
#include "engine/values/stable_sort.h"
#include "meta/chips/chip_manager.h"
#include "meta/chips/chip_tables.h"
#include "player/save/save_data_manager.h"
#include "server/server_manager.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"

namespace cb {

namespace {

// Keeps the player's chips in memory: effect rows are read per rarity into two lookup tables,
// chips are built from those rows, and owned chips are held as merged, sorted stacks. Start-up has
// a fixed order: slots are reset, tables are filled, then the saved data is loaded. A grant goes
// from a row id through CreateChipByID to the inventory functions, which stack the chip, raise
// events, sort and save. Equipping and presets work on the same inventory and slot maps. Row
// pointers handed out aim into the tables, so reloading the tables voids them.
const ManagerRegistration<ChipManager> kChipManagerRow("ChipManager");

// The order matters beyond the loading loop: CreateChipByID walks this list and takes the first
// rarity whose table holds the id.
constexpr EChipRarityType kRarities[] = {
    EChipRarityType::Common,    EChipRarityType::Uncommon, EChipRarityType::Rare,     EChipRarityType::Epic,
    EChipRarityType::Legendary, EChipRarityType::Mythic,   EChipRarityType::Transcend};
// EffectFolder indexes this list with the number of the rarity, so the entries must stay in the
// order of the enum's values, and a new rarity needs an entry here as well as in kRarities.
constexpr std::string_view kEffectFolders[] = {
    "ScriptableObjects/ChipEffectsCommonData",    "ScriptableObjects/ChipEffectsUnCommonData",
    "ScriptableObjects/ChipEffectsRareData",      "ScriptableObjects/ChipEffectsEpicData",
    "ScriptableObjects/ChipEffectsLegendaryData", "ScriptableObjects/ChipEffectsMythicData",
    "ScriptableObjects/ChipEffectsSpecialData"};
constexpr std::string_view kAnalyticsTime = "yyyy-MM-ddTHH:mm:ss";

// Runs during static initialization, so the row types and aliases are known before a manager loads
// anything. The value itself carries no information; the variable exists to make the lambda run.
const bool kRegistered = [] {
    RegisterRowAsset<ChipEffectsDataSO>("chip effect row");
    RegisterRowAsset<ChipRarityConfigDataSO>("chip rarity row");
    // Keeps the part after the slash and puts it under the table directory:
    // "ScriptableObjects/ChipEffectsRareData" becomes an alias for
    // "tables/chips/ChipEffectsRareData".
    for (std::string_view folder : kEffectFolders)
        ResourceManager::RegisterAlias(std::string(folder),
                                       "tables/chips/" + std::string(folder.substr(folder.find('/') + 1)));
    ResourceManager::RegisterAlias(std::string(ChipTables::kRarityConfigFolder),
                                   "tables/chips/ChipRarityConfigData");
    ResourceManager::RegisterAlias(std::string(ChipTables::kSumRulesAsset), "tables/chips/ChipEffectSumData");
    return true;
}();

int32_t RarityValue(EChipRarityType rarity) { return static_cast<int32_t>(rarity); }

std::string GamerIdText() { return ServerManager::CurrentGamerIdOrEmpty(); }

// Gives an empty text when there is no server clock or the time cannot be formatted, so an
// analytics event still goes out, with a blank time.
std::string AcquiredAtText() {
    auto clock = Managers::Find<ServerTimeManager>();
    if (!clock) return {};
    return clock->NowUnscaled().Format(kAnalyticsTime).value_or("");
}

}  // namespace

// ---------------------------------------------------------------- tables

std::string_view ChipTables::EffectFolder(EChipRarityType rarity) {
    // The number is checked at both ends because a rarity may have been cast from a plain integer;
    // outside the list the answer is an empty path.
    const int32_t index = RarityValue(rarity);
    if (index < 0 || index >= static_cast<int32_t>(std::size(kEffectFolders))) return {};
    return kEffectFolders[index];
}

std::string ChipTables::RarityConfigPath(EChipRarityType rarity) {
    return std::string(kRarityConfigFolder) + "/" + std::to_string(RarityValue(rarity));
}

// Falls back to the enum's own name when the resource manager, the rarity row or its display name
// is missing, so the caller gets a text in those cases too.
std::string ChipTables::RarityGachaName(EChipRarityType rarity) {
    if (auto resources = Managers::Find<ResourceManager>())
        if (auto row = resources->LoadResource<ChipRarityConfigDataSO>(RarityConfigPath(rarity));
            row && !row->displayName.empty())
            return LocalizationManager::GetLocalizedText(row->displayName);
    return std::string(engine::EnumName(rarity));
}

// ---------------------------------------------------------------- life

// A table or a document that cannot be read fails the start-up: carrying on would drop the owned
// chips, and the next save would make the loss permanent.
engine::Task<> ChipManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    try {
        _resourceManager = Managers::Find<ResourceManager>();
        _saveDataManager = Managers::Find<SaveDataManager>();
        // Wipes both slot maps, so it has to come before anything that fills sockets or marks them
        // as unlocked.
        InitializeSlots();
        co_await LoadEffectTablesAsync();
        co_await LoadSaveDataAsync();
    } catch (...) {
        // A failed start-up is tried again from the beginning.
        BaseManager::Cleanup();
        throw;
    }
}

// Listeners are dropped before the data, so none of them is told about the emptying. The effect
// tables are left alone here; LoadEffectTablesAsync clears them itself before it fills them again.
void ChipManager::Cleanup() {
    OnChipEquipped.Clear();
    OnChipInventoryChanged.Clear();
    OnSlotUnlocked.Clear();
    _onEquipmentStateChanged.Clear();
    _chipInventory.clear();
    _equippedChips.clear();
    _unlockedSlots.clear();
    synthesizeDtos.clear();
    _synthesisSources.clear();
    BaseManager::Cleanup();
}

// Gives each equipment type an empty slot map and a full unlock map. Indexes below
// DEFAULT_SLOT_COUNT start open and those from there up to MAX_SLOT_COUNT - 1 start locked, the
// first of them being the one UnlockSlotAsync can open.
void ChipManager::InitializeSlots() {
    _equippedChips.clear();
    _unlockedSlots.clear();
    for (EquipmentType type : engine::EnumValues<EquipmentType>()) {
        _equippedChips[type] = {};
        UnlockMap& unlocks = _unlockedSlots[type];
        for (int32_t index = 0; index < MAX_SLOT_COUNT; ++index) unlocks[index] = index < DEFAULT_SLOT_COUNT;
    }
}

// The values are matched to the fields by position, so a change in the field order of
// ChipEffectData has to be repeated here.
ChipEffectData ChipManager::ToEffectData(const ChipEffectsDataSO& row) {
    return ChipEffectData{row.chipID,      row.slotType,       row.targetUnits, row.effectType,
                          row.effectValue, row.subEffectValue, row.weight,      row.description};
}

// Writes both tables together, which is what lets CreateChipByID find the rarity of any id it
// finds a row for. When an id comes twice, the rarity table takes the later row while the id table
// keeps the first one.
void ChipManager::StoreRow(EChipRarityType rarity, const ChipEffectData& row) {
    _effectDataCache[rarity].InsertOrAssign(row.chipID, row);
    _chipIDCache.try_emplace(row.chipID, row);
}

// Starts from empty tables, so a second attempt after a failure does not mix with rows left from
// the first. Without a resource manager each rarity gets an empty table and nothing is thrown; the
// check for missing rows applies when there was something to read from.
engine::Task<> ChipManager::LoadEffectTablesAsync() {
    _effectDataCache.clear();
    _chipIDCache.clear();
    for (EChipRarityType rarity : kRarities) {
        _effectDataCache[rarity] = {};
        size_t rows = 0;
        if (_resourceManager)
            for (const auto& asset :
                 _resourceManager->LoadAllCached<ChipEffectsDataSO>(ChipTables::EffectFolder(rarity)))
                if (asset) {
                    StoreRow(rarity, ToEffectData(*asset));
                    ++rows;
                }
        // Every rarity has rows: a table that gave none did not load, and the owned chips of that
        // rarity would be dropped with the document.
        if (_resourceManager && rows == 0)
            throw std::runtime_error("chip effect table " + std::string(ChipTables::EffectFolder(rarity)) +
                                     ": no rows read");
        // Spreads the work over several frames, one rarity per frame, so code running in between
        // can see tables that are only partly filled.
        co_await engine::NextFrame();
    }
}

// Replaces the tables with rows handed in directly. Rarities absent from the argument still get an
// empty table, and unlike loading from assets, an empty table is accepted here.
void ChipManager::SetEffectRows(const std::map<EChipRarityType, std::vector<ChipEffectData>>& rows) {
    _effectDataCache.clear();
    _chipIDCache.clear();
    for (EChipRarityType rarity : kRarities) _effectDataCache[rarity] = {};
    for (const auto& [rarity, list] : rows)
        for (const ChipEffectData& row : list) StoreRow(rarity, row);
}

// ---------------------------------------------------------------- reading

std::map<EquipmentType, ChipManager::SlotMap> ChipManager::EquippedChips() const { return _equippedChips; }

ChipPtr ChipManager::GetEquippedChip(EquipmentType slotType, int32_t slotIndex) const {
    auto type = _equippedChips.find(slotType);
    if (type == _equippedChips.end()) return nullptr;
    auto slot = type->second.find(slotIndex);
    return slot == type->second.end() ? nullptr : slot->second;
}

// The result is a list of its own, so a caller such as EquipChip can go through it while chips are
// being taken out of the slot map. The slot indexes are lost on the way and have to be looked up
// again when needed.
std::vector<ChipPtr> ChipManager::GetEquippedChipsInSlotType(EquipmentType slotType) const {
    std::vector<ChipPtr> chips;
    if (auto type = _equippedChips.find(slotType); type != _equippedChips.end())
        for (const auto& [index, chip] : type->second)
            if (chip) chips.push_back(chip);
    return chips;
}

// Answers -1 for a null chip, for an unknown slot type and when nothing equipped shares the
// effect; otherwise the first matching index in map order.
int32_t ChipManager::GetSameEffectChipSlotIndex(const Chip* chip) const {
    if (!chip) return -1;
    auto type = _equippedChips.find(chip->slotType);
    if (type == _equippedChips.end()) return -1;
    for (const auto& [index, equipped] : type->second)
        if (equipped && equipped->HasSameEffect(chip)) return index;
    return -1;
}

bool ChipManager::IsSlotUnlocked(EquipmentType slotType, int32_t slotIndex) const {
    // The default slots are open whatever the map says, so saved data cannot lock them. The range
    // is for the caller to check, as EquipChip does before asking.
    if (slotIndex < DEFAULT_SLOT_COUNT) return true;
    auto type = _unlockedSlots.find(slotType);
    if (type == _unlockedSlots.end()) return false;
    auto slot = type->second.find(slotIndex);
    return slot != type->second.end() && slot->second;
}

// The pointer aims into the id table and must not be kept across LoadEffectTablesAsync or
// SetEffectRows, which clear it.
const ChipEffectData* ChipManager::GetChipEffectData(int32_t chipEffectDataId) const {
    auto found = _chipIDCache.find(chipEffectDataId);
    return found == _chipIDCache.end() ? nullptr : &found->second;
}

// Finds the inventory entry that now stands for a chip the caller still holds. Identity is tried
// over the whole list first, so an exact stack wins over an earlier one that could merely merge
// with it; the second pass covers a chip that was merged into another stack. Null means that
// neither exists.
ChipPtr ChipManager::ResolveLiveStack(const ChipPtr& chip) const {
    if (!chip) return nullptr;
    for (const ChipPtr& stack : _chipInventory)
        if (stack == chip) return stack;
    for (const ChipPtr& stack : _chipInventory)
        if (stack && stack->CanStackWith(chip.get())) return stack;
    return nullptr;
}

// ---------------------------------------------------------------- making chips

ChipPtr ChipManager::MakeChip(const ChipEffectData& row, EChipRarityType rarity) {
    return std::make_shared<Chip>(row.chipID, rarity, row.slotType, row.targetUnits, row.effectType,
                                  row.effectValue, row.subEffectValue, row.description);
}

ChipPtr ChipManager::CreateChipByID(int32_t chipEffectDataId, int32_t quantity) const {
    const ChipEffectData* row = GetChipEffectData(chipEffectDataId);
    if (!row) return nullptr;
    EChipRarityType rarity = EChipRarityType::Common;
    // A row does not carry its rarity, so it is recovered by asking each rarity table for the id.
    // Common is just the starting value: StoreRow writes both tables, so a row found by id is also
    // found in one of these.
    for (EChipRarityType candidate : kRarities)
        if (auto map = _effectDataCache.find(candidate);
            map != _effectDataCache.end() && map->second.Contains(chipEffectDataId)) {
            rarity = candidate;
            break;
        }
    ChipPtr chip = MakeChip(*row, rarity);
    chip->quantity = quantity;
    return chip;
}

namespace {

// Picks a row with a chance proportional to its weight. With weights 50, 30 and 20 the total is
// 100; a roll of 79 passes the first row (50) and stops at the second (80), while a roll of 80
// goes on to the third. An empty list gives null.
const ChipEffectData* DrawWeighted(const std::vector<const ChipEffectData*>& candidates) {
    if (candidates.empty()) return nullptr;
    int64_t total = 0;
    for (const ChipEffectData* row : candidates) total += row->weight;
    if (total <= 0) {
        // When all weights are zero there is nothing to be proportional to, so each row gets the
        // same chance. A negative total gives the first row.
        if (total == 0)
            return candidates[engine::Random::Global().Below(static_cast<uint32_t>(candidates.size()))];
        return candidates.front();
    }
    // Below takes a 32-bit bound, so the 64-bit total is capped before the cast; a plain cast
    // would wrap a larger total to a small one.
    const int64_t roll =
        engine::Random::Global().Below(static_cast<uint32_t>(std::min<int64_t>(total, UINT32_MAX)));
    int64_t running = 0;
    for (const ChipEffectData* row : candidates) {
        running += row->weight;
        // The comparison is strict because rolls start at 0: a leading row of weight 0 leaves the
        // running sum at 0 and is passed over even by a roll of 0.
        if (running > roll) return row;
    }
    return candidates.front();
}

}  // namespace

const ChipEffectData* ChipManager::SelectRandomEffect(EChipRarityType rarity) const {
    auto map = _effectDataCache.find(rarity);
    if (map == _effectDataCache.end()) return nullptr;
    std::vector<const ChipEffectData*> candidates;
    for (const auto& [id, row] : map->second) candidates.push_back(&row);
    return DrawWeighted(candidates);
}

// Filters before drawing, so the weights count relative to the rows of this slot type alone. If
// the rarity has no row for the slot type, the result is null.
const ChipEffectData* ChipManager::SelectRandomEffect(EChipRarityType rarity, EquipmentType slotType) const {
    auto map = _effectDataCache.find(rarity);
    if (map == _effectDataCache.end()) return nullptr;
    std::vector<const ChipEffectData*> candidates;
    for (const auto& [id, row] : map->second)
        if (row.slotType == slotType) candidates.push_back(&row);
    return DrawWeighted(candidates);
}

// False means that no row has this id, and then nothing was changed. The source None keeps the
// grant out of analytics, but the events for obtained chips are still dispatched.
bool ChipManager::GrantChipByID(int32_t chipEffectDataId, int32_t quantity, bool autoSave) {
    ChipPtr chip = CreateChipByID(chipEffectDataId, quantity);
    if (!chip) return false;
    AddToInventory(std::move(chip), autoSave, EChipAcquireSource::None);
    return true;
}

// Ids without a row are left out, so the result can be shorter than the request. A returned chip
// may be the very object that now sits in the inventory, so changing it can change the owned
// stack.
std::vector<ChipPtr> ChipManager::GrantChipsByID(const engine::OrderedMap<int32_t, int32_t>& quantities,
                                                 bool autoSave) {
    std::vector<ChipPtr> made;
    for (const auto& [id, quantity] : quantities)
        if (ChipPtr chip = CreateChipByID(id, quantity)) made.push_back(std::move(chip));
    // The whole batch is sorted, announced and saved once, instead of once per id as repeated
    // calls of GrantChipByID would do.
    if (!made.empty()) AddToInventoryRange(made, autoSave, true, EChipAcquireSource::None);
    return made;
}

// ---------------------------------------------------------------- inventory

bool ChipManager::IsReportable(const Chip& chip) const {
    // Legendary and above are reported without further checks; below that, a chip is reported when
    // its row id is on the target list.
    if (RarityValue(chip.rarity) >= RarityValue(EChipRarityType::Legendary)) return true;
    return std::find(std::begin(_logTargetEpicChipIds), std::end(_logTargetEpicChipIds),
                     chip.chipEffectDataId) != std::end(_logTargetEpicChipIds);
}

void ChipManager::ReportAcquire(const Chip& chip, EChipAcquireSource source) const {
    AnalyticsEventParams event("chip_acquire");
    event.WithParameter("gamer_id", GamerIdText())
        .WithParameter("acquired_at", AcquiredAtText())
        .WithParameter("chip_effect_data_id", chip.chipEffectDataId)
        .WithParameter("rarity", std::string(engine::EnumName(chip.rarity)))
        .WithParameter("slot_type", std::string(engine::EnumName(chip.slotType)))
        .WithParameter("effect_type", std::string(engine::EnumName(chip.effectType)))
        .WithParameter("quantity", chip.quantity)
        .WithParameter("source", std::string(engine::EnumName(source)))
        .ServerOnly();
    AnalyticsEventLogger::LogEvent(event);
}

// Either adds the units to an existing stack, leaving the passed object outside the inventory, or
// makes the passed object itself the new stack. Sorting, events and saving are left to the caller.
void ChipManager::StackIntoInventory(const ChipPtr& chip) {
    auto stack = std::find_if(_chipInventory.begin(), _chipInventory.end(),
                              [&](const ChipPtr& entry) { return entry && entry->CanStackWith(chip.get()); });
    if (stack != _chipInventory.end())
        (*stack)->quantity += chip->quantity;
    else
        _chipInventory.push_back(chip);
}

// Once per unit, and only for chips the player has just gained: a chip coming back from a socket or
// split off by a refinement is not "obtained" again.
void ChipManager::DispatchObtained(const Chip& chip) const {
    // An Epic chip of quantity 3 dispatches three events, a Rare one none.
    if (RarityValue(chip.rarity) <= RarityValue(EChipRarityType::Rare)) return;
    for (int32_t unit = 0; unit < chip.quantity; ++unit)
        EventManager::Dispatch(GameEventType::ChipObtainedEpicOrHigher);
}

void ChipManager::AddToInventory(ChipPtr chip, bool autoSave, EChipAcquireSource source) {
    if (!chip) return;
    if (source != EChipAcquireSource::None && IsReportable(*chip)) ReportAcquire(*chip, source);
    StackIntoInventory(chip);
    // Uses the quantity of the passed chip, not that of the stack: adding 2 units to a stack of 5
    // dispatches for 2.
    DispatchObtained(*chip);
    SortInventory(true);
    if (autoSave) StartSave();
}

// The quiet counterpart of AddToInventory for chips the player already owned: it stacks, sorts and
// notifies, but sends no analytics and no obtained events.
void ChipManager::ReturnToInventory(const ChipPtr& chip, bool autoSave) {
    if (!chip) return;
    StackIntoInventory(chip);
    SortInventory(true);
    if (autoSave) StartSave();
}

// Adds many chips with at most one analytics event, one notification and one save. With
// invokeEvents false the list is neither sorted nor announced, though obtained events are still
// dispatched for each chip.
void ChipManager::AddToInventoryRange(const std::vector<ChipPtr>& chips, bool autoSave, bool invokeEvents,
                                      EChipAcquireSource source) {
    engine::Json::Array reported;
    for (const ChipPtr& chip : chips) {
        if (!chip) continue;
        // The entry is built before stacking, because a later chip of the same batch may merge
        // into this object and raise its quantity.
        if (source != EChipAcquireSource::None && IsReportable(*chip)) {
            engine::Json::Object entry;
            entry.InsertOrAssign("chip_effect_data_id", engine::Json(chip->chipEffectDataId));
            entry.InsertOrAssign("rarity", engine::Json(std::string(engine::EnumName(chip->rarity))));
            entry.InsertOrAssign("slot_type", engine::Json(std::string(engine::EnumName(chip->slotType))));
            entry.InsertOrAssign("effect_type",
                                 engine::Json(std::string(engine::EnumName(chip->effectType))));
            entry.InsertOrAssign("quantity", engine::Json(chip->quantity));
            reported.push_back(engine::Json(std::move(entry)));
        }
        StackIntoInventory(chip);
        DispatchObtained(*chip);
    }
    if (!reported.empty()) {
        AnalyticsEventParams event("chip_acquire_batch");
        event.WithParameter("gamer_id", GamerIdText())
            .WithParameter("acquired_at", AcquiredAtText())
            .WithParameter("source", std::string(engine::EnumName(source)))
            .WithParameter("chips", engine::Json(std::move(reported)))
            .ServerOnly();
        AnalyticsEventLogger::LogEvent(event);
    }
    if (invokeEvents) SortInventory(true);
    if (autoSave) StartSave();
}

// Highest rarity first, then slot type in ascending order. The sort is stable, so stacks equal in
// both keep their relative order. Both entries are dereferenced, so the list must hold no null.
void ChipManager::SortInventory(bool notify) {
    engine::StableSort(_chipInventory, [](const ChipPtr& a, const ChipPtr& b) {
        if (a->rarity != b->rarity) return RarityValue(a->rarity) > RarityValue(b->rarity);
        return static_cast<int32_t>(a->slotType) < static_cast<int32_t>(b->slotType);
    });
    if (notify) OnChipInventoryChanged.Emit();
}

// Asking for at least as many units as the stack holds removes the whole stack: taking 5 from a
// stack of 3 erases it and returns true, and no other stack is touched for the rest. False means
// nothing was removed.
bool ChipManager::RemoveFromInventory(const Chip* chip, int32_t quantity, bool autoSave, bool invokeEvents) {
    if (quantity < 1 || !chip) return false;
    // The very stack when it is one; otherwise the first stack of the row.
    auto stack = std::find_if(_chipInventory.begin(), _chipInventory.end(),
                              [&](const ChipPtr& entry) { return entry.get() == chip; });
    // Needed when the caller's object is not in the list itself, as with a chip that was merged
    // into another stack on its return from a socket.
    if (stack == _chipInventory.end())
        stack = std::find_if(_chipInventory.begin(), _chipInventory.end(), [&](const ChipPtr& entry) {
            return entry && entry->chipEffectDataId == chip->chipEffectDataId;
        });
    if (stack == _chipInventory.end()) return false;
    if (quantity < (*stack)->quantity)
        (*stack)->quantity -= quantity;
    else
        _chipInventory.erase(stack);
    if (invokeEvents) SortInventory(true);
    if (autoSave) StartSave();
    return true;
}

// Starts the save without waiting for it, so callers go on before it has finished.
void ChipManager::StartSave() { SaveChipDataAsync().Forget(); }

// ---------------------------------------------------------------- developer buttons

void ChipManager::CreateTestChips() {
    // Makes up to ten chips; a draw from a rarity without rows is skipped and not repeated.
    constexpr int32_t kTestChips = 10;
    constexpr uint32_t kTestRarities = 4;  // Common to Epic
    for (int32_t i = 0; i < kTestChips; ++i) {
        const auto rarity = static_cast<EChipRarityType>(engine::Random::Global().Below(kTestRarities));
        const ChipEffectData* row = SelectRandomEffect(rarity);
        if (!row) continue;
        ChipPtr chip = MakeChip(*row, rarity);
        chip->slotType = EquipmentType::Armor;
        // Saving is off for each chip, and one save after the loop covers them all.
        AddToInventory(chip, false, EChipAcquireSource::None);
    }
    StartSave();
}

// Takes one unit from each stack in the inventory, wherever it came from: a stack of 3 becomes 2
// and a single chip disappears.
void ChipManager::RemoveTestChips() {
    // Removal erases from and re-sorts the live list, so the loop needs a copy; its shared
    // pointers also keep erased chips alive until the loop ends.
    const std::vector<ChipPtr> copy = _chipInventory;
    for (const ChipPtr& chip : copy) RemoveFromInventory(chip.get(), 1, true, true);
}

}  // namespace cb
