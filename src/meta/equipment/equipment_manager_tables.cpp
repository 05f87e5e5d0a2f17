// The equipment tables: where each comes from, how it is kept, the plain lookups on it, and the two
// draws that work on the tables alone (an option stat, a special effect for a star count).
#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/data/static_tables.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "meta/equipment/equipment_manager.h"

namespace cb {

namespace {

// Fills the equipment caches from packed rows and from refinement tables in JSON, answers lookups
// on them and makes the weighted draws. Each loader clears its cache before filling it, so a
// reload replaces the old rows and a failed load leaves no stale ones. Refinement tables pass
// through RefinementTableText, which picks the text, and ForEachRow, which hands over the rows.
// Lookups answer a missing row with 0, null, false or a substitute name, and the pointers they
// return lead into the caches, so they should not be kept across a reload. The registrations here
// run during static initialisation, before any loader can ask for a path.
const bool kRegistered = [] {
    RegisterRowAsset<EquipmentTierColumns>("equipment tier row");
    RegisterRowAsset<EquipmentPromotionDisassembleDataSO>("equipment promotion dismantle row");
    RegisterRowAsset<EquipmentBonusDataSO>("equipment bonus stat row");
    RegisterRowAsset<EquipmentTypeDisplayDataSO>("equipment slot name row");
    RegisterRowAsset<EquipmentUpgradeDataSO>("equipment upgrade row");
    using M = EquipmentManager;
    for (std::string_view path : {M::kTierDataPath, M::kBonusValueDataPath, M::kBonusDataPath,
                                  M::kTypeDisplayDataPath, M::kUpgradeDataPath, M::kChangeDataPath,
                                  M::DISASSEMBLE_DATA_PATH, M::PROMOTION_DISASSEMBLE_DATA_PATH}) {
        // Drops everything up to and including the first slash: "a/b" is found under
        // "tables/equipment/b". A path without a slash stays whole, because npos + 1 wraps round
        // to 0.
        std::string folder(path.substr(path.find('/') + 1));
        ResourceManager::RegisterAlias(std::string(path), "tables/equipment/" + folder);
    }
    for (std::string_view table :
         {M::kBonusSlotTable, M::kLockCostTable, M::kInitialRateTable, M::kTierGrowthTable, M::kEffectTable,
          M::kEffectRankTable, M::kPromotionTable})
        ResourceManager::RegisterAlias(StaticTables::PackedJsonPath(table),
                                       "tables/equipment/" + std::string(table));
    return true;
}();

// The text keys of the slot names when the slot table gives no rows.
constexpr std::pair<EquipmentType, std::string_view> kFallbackSlotNames[] = {
    {EquipmentType::Shield, "equipment_type_shield"},   {EquipmentType::Helmet, "equipment_type_helmet"},
    {EquipmentType::Armor, "equipment_type_armor"},     {EquipmentType::Weapon, "equipment_type_weapon"},
    {EquipmentType::EnergyCore, "equipment_type_core"}, {EquipmentType::Boots, "equipment_type_boots"}};

// Used both by LoadColumnTable and by SetDismantleRows, so rows set by a test fill the same cells
// as loaded ones.
constexpr EquipmentRarity kColumnRarities[] = {EquipmentRarity::Common, EquipmentRarity::Uncommon,
                                               EquipmentRarity::Rare, EquipmentRarity::Epic,
                                               EquipmentRarity::Legendary};

// The list of a table text; none when the text is empty or does not read.
template <class Row>
std::optional<EquipmentTableList<Row>> ParseList(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // A text that does not read costs only its own table: the failure is logged here and the
    // remaining tables still load.
    try {
        return engine::ReadJsonText<EquipmentTableList<Row>>(text);
    } catch (const std::exception& error) {
        engine::Log::Warn("equipment table: {}", error.what());
        return std::nullopt;
    }
}

// Every present row, in table order.
template <class Row, class Store>
void ForEachRow(const std::string& text, Store store) {
    std::optional<EquipmentTableList<Row>> list = ParseList<Row>(text);
    // The text may read well and still carry no list. The calling loader has already cleared its
    // cache, so the table is then simply empty.
    if (!list || !list->datas) return;
    for (const std::optional<Row>& row : *list->datas)
        if (row) store(*row);
}

}  // namespace

// ---------------------------------------------------------------- packed tables

ResourceManager* EquipmentManager::Resources() const {
    // Null when there is no resource manager. The loaders test for it and then leave their caches
    // empty.
    return _resourceManager ? _resourceManager.Get() : nullptr;
}

engine::Task<> EquipmentManager::LoadTierDataAsync() {
    _tierDataCache.clear();
    _availableTiers.clear();
    if (ResourceManager* resources = Resources())
        for (const auto& row : resources->LoadAllCached<EquipmentTierColumns>(kTierDataPath)) {
            if (!row) continue;
            _tierDataCache[row->tier] = *row;
            // The cache holds one row per tier, the last one read, while this list gets an entry
            // for every row present.
            _availableTiers.push_back(row->tier);
        }
    // The rows are not assumed to come in tier order; after the sort the list runs from the lowest
    // tier to the highest.
    std::sort(_availableTiers.begin(), _availableTiers.end());
    co_return;
}

engine::Task<> EquipmentManager::LoadBonusValueDataAsync() {
    _bonusValueDataCache.clear();
    if (ResourceManager* resources = Resources())
        for (const auto& row : resources->LoadAllCached<EquipmentTierColumns>(kBonusValueDataPath))
            if (row) _bonusValueDataCache[row->tier] = *row;
    // Bumped even when no row was found, since clearing the cache has already changed what the
    // lookups answer.
    _battleTablesVersion.Bump();
    co_return;
}

engine::Task<> EquipmentManager::LoadBonusWeightDataAsync() {
    _bonusWeightCache.Clear();
    _bonusKoreanNameCache.clear();
    _totalBonusWeight = 0;
    try {
        if (ResourceManager* resources = Resources())
            for (const auto& row : resources->LoadAllCached<EquipmentBonusDataSO>(kBonusDataPath)) {
                // A stat without a positive weight gets neither a weight nor a name, so it cannot
                // come out of the weighted draw, and GetEquipmentBonusTypeName shows its enum
                // name.
                if (!row || row->statType == EquipmentBonusType::None || row->weight <= 0) continue;
                _bonusWeightCache[row->statType] = row->weight;
                _bonusKoreanNameCache[row->statType] = row->koreanName;
                // GetRandomBonusType rolls below this total and walks the cached weights, so the
                // two must agree. That takes one row per stat in the table.
                _totalBonusWeight += row->weight;
            }
    } catch (const std::exception& error) {
        engine::Log::Warn("equipment stat weights: {}", error.what());
    }
    co_return;
}

// Names come from the rows, from the built-in keys when there are no rows, or from the enum name
// at lookup. What is cached is passed through localisation in GetEquipmentTypeDisplayName, so a
// change of language needs no reload here.
engine::Task<> EquipmentManager::LoadEquipmentTypeDisplayDataAsync() {
    _equipmentTypeDisplayNameCache.clear();
    try {
        std::vector<std::shared_ptr<EquipmentTypeDisplayDataSO>> rows;
        if (ResourceManager* resources = Resources())
            rows = resources->LoadAllCached<EquipmentTypeDisplayDataSO>(kTypeDisplayDataPath);
        // The built-in keys step in only when the table gives no rows at all. If it has rows but
        // leaves out a slot or its name, that slot falls through to its enum name.
        if (rows.empty()) {
            for (const auto& [type, name] : kFallbackSlotNames) _equipmentTypeDisplayNameCache[type] = name;
        } else {
            for (const auto& row : rows)
                if (row && !row->displayName.empty())
                    _equipmentTypeDisplayNameCache[row->equipmentType] = row->displayName;
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("equipment slot names: {}", error.what());
    }
    co_return;
}

// Negative levels are ignored. try_emplace keeps the first row of a level, unlike the tier caches,
// where a later row replaces an earlier one.
engine::Task<> EquipmentManager::LoadEquipmentUpgradeDataAsync() {
    _equipmentUpgradeCache.clear();
    try {
        if (ResourceManager* resources = Resources())
            for (const auto& row : resources->LoadAllCached<EquipmentUpgradeDataSO>(kUpgradeDataPath))
                if (row && row->level >= 0) _equipmentUpgradeCache.try_emplace(row->level, *row);
    } catch (const std::exception& error) {
        engine::Log::Warn("equipment upgrade rows: {}", error.what());
    }
    _battleTablesVersion.Bump();
    co_return;
}

// The Mythic and Transcend columns of these tables are not read: such items take 0 from them.
void EquipmentManager::LoadColumnTable(std::string_view path, std::map<TierRarityKey, int32_t>& into) {
    // Cleared before the manager is looked up, so without one the table is empty and not left over
    // from an earlier load.
    into.clear();
    ResourceManager* resources = Resources();
    if (!resources) return;
    // Each row is spread over one entry per listed rarity, keyed by tier and rarity. The cast cuts
    // off decimals: a tier 3 row with 12.9 under Rare stores 12 for {3, Rare}.
    for (const auto& row : resources->LoadAllCached<EquipmentTierColumns>(path)) {
        if (!row) continue;
        for (EquipmentRarity rarity : kColumnRarities)
            into[{row->tier, rarity}] = static_cast<int32_t>(GetStatValueByRarity(*row, rarity));
    }
}

// Fills the costs that CalculateRefinementCost reads.
engine::Task<> EquipmentManager::LoadEquipmentChangeDataAsync() {
    LoadColumnTable(kChangeDataPath, _equipmentRefineDataCache);
    co_return;
}

engine::Task<> EquipmentManager::LoadEquipmentDisassembleDataAsync() {
    LoadColumnTable(DISASSEMBLE_DATA_PATH, _equipmentDisaasembleDataCache);
    co_return;
}

// Only Epic and higher rarities get entries, so GetPromotionDismantleValue answers 0 for anything
// below Epic.
engine::Task<> EquipmentManager::LoadEquipmentPromotionDisassembleDataAsync() {
    _equipmentPromotionDisassembleDataCache.clear();
    ResourceManager* resources = Resources();
    if (!resources) co_return;
    for (const auto& row :
         resources->LoadAllCached<EquipmentPromotionDisassembleDataSO>(PROMOTION_DISASSEMBLE_DATA_PATH)) {
        if (!row) continue;
        _equipmentPromotionDisassembleDataCache[{row->tier, EquipmentRarity::Epic}] = row->Epic;
        _equipmentPromotionDisassembleDataCache[{row->tier, EquipmentRarity::Legendary}] = row->Legendary;
        _equipmentPromotionDisassembleDataCache[{row->tier, EquipmentRarity::Mythic}] = row->Mythic;
        _equipmentPromotionDisassembleDataCache[{row->tier, EquipmentRarity::Transcend}] = row->Transcend;
    }
}

// ---------------------------------------------------------------- balance tables

// The server's table first; when it is missing, empty or does not read, the packed copy. A server
// table that did not parse used to leave the cache empty, and the load then stripped every item.
std::string EquipmentManager::ReadableOrPacked(const std::string& serverText,
                                               const std::function<std::string()>& packedText) {
    if (!serverText.empty()) {
        try {
            // The parsed result is thrown away; this step only shows that the text is valid JSON.
            // Whether it fits the row type is decided later, in ParseList.
            engine::Json::Parse(serverText);
            return serverText;
        } catch (const std::exception& error) {
            engine::Log::Warn("a balance table does not read ({}); using the packed copy", error.what());
        }
    }
    // The packed text comes as a function so that it is fetched only when the server's text cannot
    // be used.
    return packedText();
}

// The choice is made for each table by itself, so server tables and packed tables can be in use
// side by side.
std::string EquipmentManager::RefinementTableText(std::string_view tableName) {
    return ReadableOrPacked(StaticTables::BalanceText(tableName), [tableName] {
        return StaticTables::PackedText(StaticTables::PackedJsonPath(tableName));
    });
}

engine::Task<> EquipmentManager::LoadRefinementSystemDataAsync() {
    LoadBonusSlotTable(RefinementTableText(kBonusSlotTable));
    LoadLockCostTable(RefinementTableText(kLockCostTable));
    LoadInitialRateTable(RefinementTableText(kInitialRateTable));
    LoadTierGrowthTable(RefinementTableText(kTierGrowthTable));
    LoadEffectTable(RefinementTableText(kEffectTable));
    LoadEffectRankTable(RefinementTableText(kEffectRankTable));
    LoadPromotionTable(RefinementTableText(kPromotionTable));
    co_return;
}

// Loads the same seven tables from the given texts, with no packed copy to fall back on. A name
// that is not in the map gives an empty text, which empties that table: a map holding only the
// promotion table clears the other six.
void EquipmentManager::LoadRefinementSystemDataFromTexts(
    const std::map<std::string, std::string, std::less<>>& texts) {
    auto text = [&](std::string_view name) {
        auto found = texts.find(name);
        return found == texts.end() ? std::string() : found->second;
    };
    LoadBonusSlotTable(text(kBonusSlotTable));
    LoadLockCostTable(text(kLockCostTable));
    LoadInitialRateTable(text(kInitialRateTable));
    LoadTierGrowthTable(text(kTierGrowthTable));
    LoadEffectTable(text(kEffectTable));
    LoadEffectRankTable(text(kEffectRankTable));
    LoadPromotionTable(text(kPromotionTable));
}

// An empty cache after this load has a second meaning: LoadFromSaveData takes it as a sign that
// the table is not there and skips the stat repair.
void EquipmentManager::LoadBonusSlotTable(const std::string& text) {
    _bonusSlotCache.clear();
    ForEachRow<EquipmentBonusSlotDataData>(text, [&](const auto& row) { _bonusSlotCache[row.rarity] = row; });
    _battleTablesVersion.Bump();
}
void EquipmentManager::LoadLockCostTable(const std::string& text) {
    _lockCostCache.clear();
    ForEachRow<EquipmentBonusLockCostDataData>(text,
                                               [&](const auto& row) { _lockCostCache[row.tier] = row; });
}
void EquipmentManager::LoadInitialRateTable(const std::string& text) {
    _initialRateCache.clear();
    ForEachRow<EquipmentBonusInitialRateDataData>(
        text, [&](const auto& row) { _initialRateCache[row.tier] = row; });
}
void EquipmentManager::LoadTierGrowthTable(const std::string& text) {
    _tierGrowthCache.clear();
    ForEachRow<EquipmentBonusTierGrowthDataData>(text,
                                                 [&](const auto& row) { _tierGrowthCache[row.tier] = row; });
}
// Keeps the same rows in three forms: by type, by id, and as a list in table order. Rows of type
// None are left out of all three, so code that finds a row here never sees None. If a type has
// several rows, the type cache keeps the last one, while the list keeps them all.
void EquipmentManager::LoadEffectTable(const std::string& text) {
    _effectDataCache.clear();
    _allEffectDataList.clear();
    _effectByIdCache.clear();
    ForEachRow<EquipmentEffectDataData>(text, [&](const auto& row) {
        if (row.effectType == EEquipmentEffectType::None) return;
        _effectDataCache[row.effectType] = row;
        _effectByIdCache[row.id] = row;
        _allEffectDataList.push_back(row);
    });
}
// Builds the value lookup and the draw pools in one pass. The pools are grouped by rank, which is
// what RollRandomEffect matches against its star count.
void EquipmentManager::LoadEffectRankTable(const std::string& text) {
    _effectRankCache.clear();
    _effectRollByStar.clear();
    _effectRollWeightByStar.clear();
    ForEachRow<EquipmentEffectRankDataData>(text, [&](const auto& row) {
        if (row.effectType == EEquipmentEffectType::None) return;
        _effectRankCache[{row.effectType, row.rank}] = row;
        // A row without a positive weight stays available to GetEffectValue but cannot be drawn.
        // With weights 30, 0 and 70 at rank 2, the pool holds two rows and its weight sum is 100.
        if (row.weight <= 0) return;
        _effectRollByStar[row.rank].push_back(row);
        _effectRollWeightByStar[row.rank] += row.weight;
    });
    // The bump comes last, when the new rows are already in place.
    _battleTablesVersion.Bump();
}
void EquipmentManager::LoadPromotionTable(const std::string& text) {
    _promotionCache.clear();
    ForEachRow<EquipmentPromotionData>(text, [&](const auto& row) { _promotionCache[row.tier] = row; });
}

// ---------------------------------------------------------------- rows for tests

void EquipmentManager::SetTierRows(const std::vector<EquipmentTierColumns>& rows) {
    // Leaves the tier cache and the sorted tier list as LoadTierDataAsync would, without needing a
    // resource manager.
    _tierDataCache.clear();
    _availableTiers.clear();
    for (const auto& row : rows) {
        _tierDataCache[row.tier] = row;
        _availableTiers.push_back(row.tier);
    }
    std::sort(_availableTiers.begin(), _availableTiers.end());
}
void EquipmentManager::SetBonusValueRows(const std::vector<EquipmentTierColumns>& rows) {
    _bonusValueDataCache.clear();
    for (const auto& row : rows) _bonusValueDataCache[row.tier] = row;
    _battleTablesVersion.Bump();
}
// Follows the rules of the loader: negative levels are ignored and the first row of a level stays.
void EquipmentManager::SetUpgradeRows(const std::vector<EquipmentUpgradeDataSO>& rows) {
    _equipmentUpgradeCache.clear();
    for (const auto& row : rows)
        if (row.level >= 0) _equipmentUpgradeCache.try_emplace(row.level, row);
    _battleTablesVersion.Bump();
}
// Both tables are replaced together, so an empty list for one of them clears that table. Values
// are cut to whole numbers just as in LoadColumnTable.
void EquipmentManager::SetDismantleRows(const std::vector<EquipmentTierColumns>& reforge,
                                        const std::vector<EquipmentPromotionDisassembleDataSO>& stones) {
    _equipmentDisaasembleDataCache.clear();
    _equipmentPromotionDisassembleDataCache.clear();
    for (const auto& row : reforge)
        for (EquipmentRarity rarity : kColumnRarities)
            _equipmentDisaasembleDataCache[{row.tier, rarity}] =
                static_cast<int32_t>(GetStatValueByRarity(row, rarity));
    for (const auto& row : stones) {
        _equipmentPromotionDisassembleDataCache[{row.tier, EquipmentRarity::Epic}] = row.Epic;
        _equipmentPromotionDisassembleDataCache[{row.tier, EquipmentRarity::Legendary}] = row.Legendary;
        _equipmentPromotionDisassembleDataCache[{row.tier, EquipmentRarity::Mythic}] = row.Mythic;
        _equipmentPromotionDisassembleDataCache[{row.tier, EquipmentRarity::Transcend}] = row.Transcend;
    }
}

// ---------------------------------------------------------------- lookups

const EquipmentTierColumns* EquipmentManager::TierRow(EquipmentTier tier) const {
    // Null for a tier without a row. The pointer leads into the tier cache and must not outlive
    // the next fill of it.
    auto found = _tierDataCache.find(static_cast<int32_t>(tier));
    return found == _tierDataCache.end() ? nullptr : &found->second;
}

float EquipmentManager::GetStatValueByRarity(const EquipmentTierColumns& row, EquipmentRarity rarity) {
    switch (rarity) {
        case EquipmentRarity::Common:
            return row.Common;
        case EquipmentRarity::Uncommon:
            return row.Uncommon;
        case EquipmentRarity::Rare:
            return row.Rare;
        case EquipmentRarity::Epic:
            return row.Epic;
        case EquipmentRarity::Legendary:
            return row.Legendary;
        case EquipmentRarity::Mythic:
            return row.Mythic;
        case EquipmentRarity::Transcend:
            return row.Transcend;
    }
    // Reached when the value is none of the declared rarities, which can happen because a rarity
    // may be cast from a saved number.
    return 0;
}

// 0 can mean that the tier has no row, so callers have to treat it as "no maximum known" and not
// as a real limit; ComputeMaxedBonusCount does so.
float EquipmentManager::GetBonusMaxValue(EquipmentTier tier, EquipmentRarity rarity) const {
    auto found = _bonusValueDataCache.find(static_cast<int32_t>(tier));
    if (found == _bonusValueDataCache.end()) return 0;
    return GetStatValueByRarity(found->second, rarity);
}

// The cached name goes through localisation as a text key. A stat with no row, or with an empty
// name, shows its enum name.
std::string EquipmentManager::GetEquipmentBonusTypeName(EquipmentBonusType stat) const {
    auto found = _bonusKoreanNameCache.find(stat);
    if (found == _bonusKoreanNameCache.end() || found->second.empty())
        return std::string(engine::EnumName(stat));
    return LocalizationManager::GetLocalizedText(found->second);
}

std::string EquipmentManager::GetEquipmentTypeDisplayName(EquipmentType type) const {
    auto found = _equipmentTypeDisplayNameCache.find(type);
    return found == _equipmentTypeDisplayNameCache.end()
               ? std::string(engine::EnumName(type))
               : LocalizationManager::GetLocalizedText(found->second);
}

// The level has to match a row exactly. A level past the end of the table gives null, not the last
// row.
const EquipmentUpgradeDataSO* EquipmentManager::GetEquipmentUpgradeData(int32_t level) const {
    auto found = _equipmentUpgradeCache.find(level);
    return found == _equipmentUpgradeCache.end() ? nullptr : &found->second;
}

// A level without a row adds nothing to the attack; the bonus of the level below is not carried
// on.
float EquipmentManager::GetEnhancementAttackBonusOfLevel(int32_t level) const {
    const EquipmentUpgradeDataSO* row = GetEquipmentUpgradeData(level);
    return row ? static_cast<float>(row->attackValue) : 0;
}

// 0 stands both for a rarity without lines and for a table that is not loaded. Code that would
// remove lines on this answer has to tell the two apart first, as LoadFromSaveData does.
int32_t EquipmentManager::GetBonusSlotCount(EquipmentRarity rarity) const {
    auto found = _bonusSlotCache.find(rarity);
    return found == _bonusSlotCache.end() ? 0 : found->second.bonusSlotCount;
}

bool EquipmentManager::HasEquipmentEffect(EquipmentRarity rarity) const {
    auto found = _bonusSlotCache.find(rarity);
    return found != _bonusSlotCache.end() && found->second.hasEquipmentEffect;
}

// Returns the minimum first and the maximum second. A tier without a row gives {0, 0}, an empty
// range.
std::pair<float, float> EquipmentManager::GetInitialRate(EquipmentTier tier) const {
    auto found = _initialRateCache.find(static_cast<int32_t>(tier));
    if (found == _initialRateCache.end()) return {0.0f, 0.0f};
    return {found->second.minRate, found->second.maxRate};
}

std::pair<float, float> EquipmentManager::GetTierGrowthRate(EquipmentTier tier) const {
    auto found = _tierGrowthCache.find(static_cast<int32_t>(tier));
    if (found == _tierGrowthCache.end()) return {0.0f, 0.0f};
    return {found->second.growthminRate, found->second.growthmaxRate};
}

int32_t EquipmentManager::GetRefineBaseValue(EquipmentTier tier) const {
    auto found = _lockCostCache.find(static_cast<int32_t>(tier));
    return found == _lockCostCache.end() ? 0 : found->second.baseValue;
}

// The amount for one lock only; the base amount of the same row comes from GetRefineBaseValue.
int32_t EquipmentManager::GetRefineValuePerLock(EquipmentTier tier) const {
    auto found = _lockCostCache.find(static_cast<int32_t>(tier));
    return found == _lockCostCache.end() ? 0 : found->second.valuePerLock;
}

namespace {
// Uses find and not the index operator, which would insert the missing key and cannot be called on
// a const map.
template <class Map, class Key>
int32_t ValueOr0(const Map& map, const Key& key) {
    auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}
}  // namespace

int32_t EquipmentManager::CalculateRefinementCost(EquipmentRarity rarity, EquipmentTier tier) const {
    return ValueOr0(_equipmentRefineDataCache, TierRarityKey{static_cast<int32_t>(tier), rarity});
}
int32_t EquipmentManager::GetDismantleValue(EquipmentRarity rarity, EquipmentTier tier) const {
    return ValueOr0(_equipmentDisaasembleDataCache, TierRarityKey{static_cast<int32_t>(tier), rarity});
}
int32_t EquipmentManager::GetPromotionDismantleValue(EquipmentRarity rarity, EquipmentTier tier) const {
    return ValueOr0(_equipmentPromotionDisassembleDataCache,
                    TierRarityKey{static_cast<int32_t>(tier), rarity});
}

int32_t EquipmentManager::ComputeMaxedBonusCount(const Equipment* equipment) const {
    if (!equipment || equipment->bonusOptions.empty()) return 0;
    const float maximum = GetBonusMaxValue(equipment->tier, equipment->rarity);
    // Without this exit a missing maximum of 0 would make every option with a value of 0 or more
    // count as maxed.
    if (maximum <= 0) return 0;
    // All options of an item share one maximum, set by its tier and rarity. With a maximum of 10,
    // the values 10, 12 and 9.5 give a count of 2; an option of type None is not counted whatever
    // its value.
    return static_cast<int32_t>(std::count_if(
        equipment->bonusOptions.begin(), equipment->bonusOptions.end(), [&](const auto& option) {
            return option.statType != EquipmentBonusType::None && option.value >= maximum;
        }));
}

// Type and rank must both match a row; a rank that is not in the table gives 0 and not the value
// of the nearest one.
float EquipmentManager::GetEffectValue(EEquipmentEffectType type, int32_t rank) const {
    if (type == EEquipmentEffectType::None) return 0;
    auto found = _effectRankCache.find({type, rank});
    return found == _effectRankCache.end() ? 0 : found->second.value;
}

const EquipmentEffectDataData* EquipmentManager::GetEffectData(EEquipmentEffectType type) const {
    auto found = _effectDataCache.find(type);
    return found == _effectDataCache.end() ? nullptr : &found->second;
}

const EquipmentEffectDataData* EquipmentManager::GetEffectDataById(int32_t id) const {
    auto found = _effectByIdCache.find(id);
    return found == _effectByIdCache.end() ? nullptr : &found->second;
}

// The id is tried first because it names one exact row. An id of 0 or less, or one the table does
// not know, falls back to the type, so an instance that carries only a type still finds its data.
const EquipmentEffectDataData* EquipmentManager::GetEffectDataForInstance(
    const EquipmentEffectInstance* effect) const {
    if (!effect) return nullptr;
    if (effect->id > 0)
        if (const EquipmentEffectDataData* byId = GetEffectDataById(effect->id)) return byId;
    return GetEffectData(effect->effectType);
}

// Takes the first row of the type in table order. 0 means that there is none, which
// GetEffectDataForInstance also reads as "no id".
int32_t EquipmentManager::ResolveEffectIdForType(EEquipmentEffectType type) const {
    if (type == EEquipmentEffectType::None) return 0;
    for (const EquipmentEffectDataData& row : _allEffectDataList)
        if (row.effectType == type) return row.id;
    return 0;
}

// ---------------------------------------------------------------- draws

EquipmentBonusType EquipmentManager::GetRandomBonusType() {
    // With no usable weights, every stat of the fixed range is equally likely, so a draw still
    // gives a result when the table did not load.
    if (_bonusWeightCache.empty() || _totalBonusWeight == 0) return GetRandomBonusTypeUniform();
    // The roll lies below the total, and the first stat whose running sum exceeds it wins. With
    // weights 50, 30 and 20, a roll of 60 passes the first (50) and stops at the second (80), so
    // each stat is hit in proportion to its weight.
    const int32_t roll = _random->Below(_totalBonusWeight);
    int32_t running = 0;
    for (const auto& [stat, weight] : _bonusWeightCache) {
        running += weight;
        if (roll < running) return stat;
    }
    // Reached only if the running sum never passes the roll; the first cached stat then serves as
    // the result.
    return _bonusWeightCache.empty() ? EquipmentBonusType::HumanAttack : _bonusWeightCache.At(0).first;
}

// Needs the enum values from kFirst to kLast to follow one another without gaps, since the result
// is a plain cast. The + 1 keeps the last one in the draw: a range of 1 to 4 would roll 0 to 3 and
// add 1.
EquipmentBonusType EquipmentManager::GetRandomBonusTypeUniform() {
    constexpr int32_t kFirst = static_cast<int32_t>(EquipmentBonusType::MarineAttack);
    constexpr int32_t kLast = static_cast<int32_t>(EquipmentBonusType::AllUnitsAttack);
    return static_cast<EquipmentBonusType>(kFirst + _random->Below(kLast - kFirst + 1));
}

// Draws again while the excluded stat comes up, which leaves the other stats in their usual
// proportions. The number of attempts is limited so that a table holding only the excluded stat
// cannot loop for ever. The last draw is returned unchecked, so the caller may still receive the
// excluded stat.
EquipmentBonusType EquipmentManager::GetRandomBonusType(EquipmentBonusType excluded) {
    if (excluded == EquipmentBonusType::None) return GetRandomBonusType();
    for (int32_t attempt = 0; attempt < kTypeRerollAttempts; ++attempt)
        if (EquipmentBonusType drawn = GetRandomBonusType(); drawn != excluded) return drawn;
    return GetRandomBonusType();
}

// Picks an effect among the rows whose rank equals the star count. Callers must expect null: when
// the star count has no pool, when the exclusion leaves nothing, or when the drawn type has no row
// in the effect table.
const EquipmentEffectDataData* EquipmentManager::RollRandomEffect(int32_t starCount,
                                                                  EEquipmentEffectType excluded) {
    auto pool = _effectRollByStar.find(starCount);
    auto weight = _effectRollWeightByStar.find(starCount);
    if (pool == _effectRollByStar.end() || weight == _effectRollWeightByStar.end() || pool->second.empty())
        return nullptr;
    int64_t total = weight->second;
    if (total <= 0) return nullptr;
    const bool excludes = excluded != EEquipmentEffectType::None;
    // The weight of the excluded rows is taken off first, so that the total matches the rows the
    // loop below really visits. With A 30, B 50 and C 20 and B excluded, the total is 50; a random
    // value of 0.7 gives a target of 35, which passes A (30) and picks C (50).
    if (excludes)
        for (const auto& row : pool->second)
            if (row.effectType == excluded) total -= row.weight;
    // Nothing is left to draw when the excluded type was the only one in the pool.
    if (total <= 0) return nullptr;
    const float target = static_cast<float>(total) * _random->Value();
    int64_t running = 0;
    for (const auto& row : pool->second) {
        if (excludes && row.effectType == excluded) continue;
        running += row.weight;
        // The comparison includes equality, so a target of 0 picks the first allowed row and a
        // target equal to the total still picks one.
        if (target <= static_cast<float>(running)) return GetEffectData(row.effectType);
    }
    // A fallback for a target that ends up above the last running sum, for instance through float
    // rounding: the last row that is not excluded is taken.
    for (auto row = pool->second.rbegin(); row != pool->second.rend(); ++row)
        if (!excludes || row->effectType != excluded) return GetEffectData(row->effectType);
    return nullptr;
}

}  // namespace cb
