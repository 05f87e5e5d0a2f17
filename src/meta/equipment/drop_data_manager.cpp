/*
 * Loads the chip and equipment drop tables into two maps by id and answers lookups and weighted
 * draws from them. InitializeAsync reads the chip table first and the equipment table a frame
 * later. Until a table is loaded its lookups return nothing, and the draws fall back to the common
 * rarity or the default tier. The draws by id share one pattern: find the row, then pick among its
 * weights.
 */
#include "meta/equipment/drop_data_manager.h"

#include "core/assets/resource_manager.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/assets/asset_types.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"

namespace cb {
namespace {

const ManagerRegistration<DropDataManager> kRow("DropDataManager");
// The lambda runs during static initialization, so the aliases are registered without any call
// from the manager; the returned true only gives the constant a value.
const bool kAliases = [] {
    ResourceManager::RegisterAlias(std::string(DropDataManager::kChipTablePath),
                                   "tables/equipment/ChipDropData");
    ResourceManager::RegisterAlias(std::string(DropDataManager::kEquipmentTablePath),
                                   "tables/equipment/EquipmentDropData");
    return true;
}();

template <typename Row>
struct DropRows {
    // Optional at both levels, so a missing list and a null row can each be recognised and passed
    // over.
    std::optional<std::vector<std::optional<Row>>> datas;
    FIELDS(datas)
};

// A missing text or list leaves the map as it was; a later row replaces an earlier one of its id.
template <typename Row>
void LoadRows(const std::string& text, std::unordered_map<std::string, Row>& into) {
    if (text.empty()) return;
    try {
        // Parsed in full before the map is cleared, so text that fails to parse leaves the earlier
        // rows in place.
        auto table = engine::ReadJsonText<DropRows<Row>>(text);
        if (!table.datas) return;
        into.clear();
        // Null rows and rows with an empty id are skipped, as nothing could look them up sensibly.
        for (const auto& row : *table.datas)
            if (row && !row->id.empty()) into[row->id] = *row;
    } catch (const std::exception& e) {
        // Logged and not passed on, so one broken table does not stop the rest of the loading.
        engine::Log::Warn("drop tables: {}", e.what());
    }
}

// A missing manager and a missing asset both give empty text, which LoadRows treats as nothing to
// load.
std::string TableText(std::string_view path) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return {};
    auto asset = resources->LoadResource<engine::TextAsset>(path, false);
    return asset ? asset->text : std::string();
}

}  // namespace

engine::Task<> DropDataManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    LoadChipTable(TableText(kChipTablePath));
    // Gives the frame back between the two tables, so they are not both parsed in one frame.
    co_await engine::NextFrame();
    LoadEquipmentTable(TableText(kEquipmentTablePath));
    co_await engine::NextFrame();
}

void DropDataManager::LoadChipTable(const std::string& text) { LoadRows(text, _chipDropDataCache); }
void DropDataManager::LoadEquipmentTable(const std::string& text) { LoadRows(text, _equipmentDropDataCache); }

// The pointer leads into the map and holds until the chip table is loaded again, because loading
// clears the map. Callers should use it at once and not store it.
const ChipDropDataData* DropDataManager::GetChipDropData(const std::string& id) const {
    auto found = _chipDropDataCache.find(id);
    return found == _chipDropDataCache.end() ? nullptr : &found->second;
}

const EquipmentDropDataData* DropDataManager::GetEquipmentDropData(const std::string& id) const {
    auto found = _equipmentDropDataCache.find(id);
    return found == _equipmentDropDataCache.end() ? nullptr : &found->second;
}

std::optional<BoxDropWeights> DropDataManager::ChipBoxWeights(const std::string& box) const {
    const ChipDropDataData* row = GetChipDropData(box);
    if (!row) return std::nullopt;
    // A chip box is described by its weights alone, so the second value is 0; the equipment
    // version puts the row's tier there.
    return BoxDropWeights{row->Weights(), 0};
}

std::optional<BoxDropWeights> DropDataManager::EquipmentBoxWeights(const std::string& box) const {
    const EquipmentDropDataData* row = GetEquipmentDropData(box);
    if (!row) return std::nullopt;
    return BoxDropWeights{row->Weights(), row->tier};
}

void DropDataManager::ReportNoItems() {
    engine::Log::Error("a weighted drop was asked to pick from no items");
}

// Returns 0 when the counts differ, when there are no weights and when the total is not positive.
// The 0 is also returned for an empty list, so a caller must rule that out before using it as an
// index.
size_t DropDataManager::PickIndex(const std::vector<int32_t>& weights, size_t itemCount) {
    if (weights.size() != itemCount || weights.empty()) return 0;
    // Summed in 64 bits, since several large 32-bit weights could overflow a 32-bit total.
    int64_t total = 0;
    for (int32_t w : weights) total += w;
    if (total <= 0) return 0;
    const auto roll = static_cast<int64_t>(engine::Random::Global().Below(static_cast<uint32_t>(total)));
    int64_t running = 0;
    // Walks the running sum until it passes the roll. Weights 50, 30 and 20 make 100: a roll of 49
    // picks index 0, 50 picks 1 and 80 picks 2. An entry of weight 0 does not raise the sum and so
    // cannot be picked.
    for (size_t j = 0; j < weights.size(); ++j) {
        running += weights[j];
        if (roll < running) return j;
    }
    return itemCount - 1;
}

EChipRarityType DropDataManager::SelectRandomChipRarity(const std::string& id) const {
    const ChipDropDataData* row = GetChipDropData(id);
    if (!row) return EChipRarityType::Common;
    using R = EChipRarityType;
    // Weights and rarities are paired by position, so this list must follow the order and the
    // length of what Weights() returns.
    return SelectRandomByWeight(row->Weights(), std::vector<R>{R::Common, R::Uncommon, R::Rare, R::Epic,
                                                               R::Legendary, R::Mythic, R::Transcend});
}

// No random equipment reward gives the two top rarities.
EquipmentRarity DropDataManager::SelectRandomEquipmentRarity(const std::string& id) const {
    const EquipmentDropDataData* row = GetEquipmentDropData(id);
    if (!row) return EquipmentRarity::Common;
    using R = EquipmentRarity;
    // The five weights are named one by one to match the five rarities below; a change to one list
    // needs the same change in the other.
    return SelectRandomByWeight(
        {row->commonWeight, row->uncommonWeight, row->rareWeight, row->epicWeight, row->legendaryWeight},
        std::vector<R>{R::Common, R::Uncommon, R::Rare, R::Epic, R::Legendary});
}

EquipmentTier DropDataManager::GetEquipmentTier(const std::string& id) const {
    const EquipmentDropDataData* row = GetEquipmentDropData(id);
    // An unknown id gives the default tier, so callers cannot tell it from a row that really has
    // that tier.
    return row ? static_cast<EquipmentTier>(row->tier) : kDefaultTier;
}

}  // namespace cb
