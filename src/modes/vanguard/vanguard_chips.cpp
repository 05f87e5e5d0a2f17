// The duel chips' static tables: the pool by rarity and id, the chests and their rolls, the choice
// groups and the choice boxes, and the conversion of a pool entry into the shared chip.
#include "modes/vanguard/vanguard_chips.h"

#include <algorithm>
#include <map>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/data/shared_enums.h"
#include "core/managers/managers.h"
#include "engine/app/reset_registry.h"
#include "engine/values/invariant_text.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_manager.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_type.h"

namespace cb {

namespace {

// Both passes of a rarity roll walk this list, so a rarity missing from it could not be rolled.
constexpr EChipRarityType kRarities[] = {
    EChipRarityType::Common,    EChipRarityType::Uncommon, EChipRarityType::Rare,     EChipRarityType::Epic,
    EChipRarityType::Legendary, EChipRarityType::Mythic,   EChipRarityType::Transcend};
// Tied to the five draw count weights of a chest row: raising it alone would let
// GetDrawCountWeight read past its array.
constexpr int32_t kMaxDrawCount = 5;

// One build of the chip pool; Add fills the owner list and the three views together.
struct Pool {
    // Entries are shared and never move: every list holds the same objects.
    std::vector<std::unique_ptr<VanguardChipPoolEntry>> owned;
    // In build order: the unit rows' chips, then the equipment rows'.
    VanguardChipEntries all;
    std::map<EChipRarityType, VanguardChipEntries> byRarity;
    // If an id comes twice, the later entry is found here, while the other lists keep both.
    std::map<std::string, const VanguardChipPoolEntry*> byId;
};

// Replaced as a whole by each pool build, which ends the life of the entries of the one before.
engine::Resettable<std::shared_ptr<Pool>> g_pool("vanguard.chipPool");
engine::Resettable<std::map<std::string, VanguardChipDropDataSO>> g_chests("vanguard.chipChests");
// Holds pointers into the pool, so the groups have to be built again after every pool build.
engine::Resettable<std::map<int32_t, VanguardChipEntries>> g_groups("vanguard.chipGroups");
engine::Resettable<std::map<ECurrencyType, VanguardChipSelectBoxEntry>> g_boxes("vanguard.chipBoxes");
// Lookups return lists by reference, so a miss needs an empty list that outlives the call.
const VanguardChipEntries kNoEntries;

// The lambda runs during static initialization, for its registrations; the value itself carries no
// information.
const bool kRegistered = [] {
    RegisterRowAsset<VanguardUnitChipPoolDataSO>("Vanguard unit chip row");
    RegisterRowAsset<VanguardEquipmentChipPoolDataSO>("Vanguard slot chip row");
    RegisterRowAsset<VanguardChipDropDataSO>("Vanguard chest row");
    RegisterRowAsset<VanguardChipSelectionGroupDataSO>("Vanguard chip group row");
    RegisterRowAsset<VanguardChipSelectBoxDataSO>("Vanguard chip box row");
    ResourceManager::RegisterAlias(std::string(VanguardManager::UnitChipPoolFolder),
                                   "tables/vanguard/unit_chips");
    ResourceManager::RegisterAlias(std::string(VanguardManager::EquipmentChipPoolFolder),
                                   "tables/vanguard/slot_chips");
    ResourceManager::RegisterAlias(std::string(VanguardManager::ChipDropFolder), "tables/vanguard/chests");
    ResourceManager::RegisterAlias(std::string(VanguardManager::ChipSelectionFolder),
                                   "tables/vanguard/chip_groups");
    ResourceManager::RegisterAlias(std::string(VanguardManager::ChipSelectBoxFolder),
                                   "tables/vanguard/chip_boxes");
    return true;
}();

Pool& ThePool() {
    // Made on first use, so a lookup before any build finds an empty pool and not a null pointer.
    if (!*g_pool) *g_pool = std::make_shared<Pool>();
    return **g_pool;
}

void Add(Pool& pool, std::unique_ptr<VanguardChipPoolEntry> entry) {
    // Taken before the move below, which leaves the unique pointer empty.
    const VanguardChipPoolEntry* shared = entry.get();
    pool.owned.push_back(std::move(entry));
    pool.all.push_back(shared);
    pool.byId[shared->chipId] = shared;
    pool.byRarity[shared->rarity].push_back(shared);
}

// A uniform draw in [0, total).
int32_t Below(engine::Random& rng, int32_t total) {
    // The total must be at least 1; a negative one would become a huge bound in the cast.
    return static_cast<int32_t>(rng.Below(static_cast<uint32_t>(total)));
}

}  // namespace

// ---- chest rows ----

int32_t VanguardChipDropDataSO::GetWeight(EChipRarityType rarity) const {
    switch (rarity) {
        case EChipRarityType::Common:
            return commonWeight;
        case EChipRarityType::Uncommon:
            return uncommonWeight;
        case EChipRarityType::Rare:
            return rareWeight;
        case EChipRarityType::Epic:
            return epicWeight;
        case EChipRarityType::Legendary:
            return legendaryWeight;
        case EChipRarityType::Mythic:
            // The Mythic weight sits in the field spelled mysticWeight, a name that is also part
            // of the row's field list.
            return mysticWeight;
        case EChipRarityType::Transcend:
            return transcendWeight;
    }
    // A value outside the cases weighs nothing, so it adds nothing to a roll.
    return 0;
}

int32_t VanguardChipDropDataSO::GetDrawCountWeight(int32_t count) const {
    const int32_t weights[] = {drawCount1Weight, drawCount2Weight, drawCount3Weight, drawCount4Weight,
                               drawCount5Weight};
    // Counts start at 1 and the array at 0, so a count of 3 reads weights[2]; a count outside 1 to
    // 5 weighs 0.
    return count >= 1 && count <= kMaxDrawCount ? weights[count - 1] : 0;
}

// ---- the pool ----

void VanguardChipPoolTable::Build(const std::vector<VanguardUnitChipPoolDataSO>& unitRows,
                                  const std::vector<VanguardEquipmentChipPoolDataSO>& equipmentRows) {
    *g_pool = std::make_shared<Pool>();
    // Building starts from an empty pool, so a second build replaces the first and does not add to
    // it.
    Pool& pool = ThePool();
    for (const VanguardUnitChipPoolDataSO& row : unitRows) {
        if (row.chipId == 0) continue;
        auto entry = std::make_unique<VanguardChipPoolEntry>();
        // Number ids become text so that both kinds of row share one key: 1203 is stored and
        // looked up as "1203".
        entry->chipId = std::to_string(row.chipId);
        entry->kind = EVanguardChipKind::Exclusive;
        entry->rarity = row.rarityType;
        // A weight of 0 or less is raised to 1, so a listed chip can still be drawn.
        entry->poolWeight = std::max(row.poolWeight, 1);
        entry->targetUnits = row.targetUnits;
        // In unit rows slotType is a unit, in equipment rows an equipment type. The ban filter
        // tests this owner, not the target units.
        entry->ownerUnit = row.slotType;
        Add(pool, std::move(entry));
    }
    for (const VanguardEquipmentChipPoolDataSO& row : equipmentRows) {
        if (row.chipId.empty()) continue;
        auto entry = std::make_unique<VanguardChipPoolEntry>();
        entry->chipId = row.chipId;
        // The owner unit keeps its default value here; the ban filter looks at the kind first and
        // so ignores it.
        entry->kind = EVanguardChipKind::General;
        entry->rarity = row.rarityType;
        entry->poolWeight = std::max(row.poolWeight, 1);
        entry->targetUnits = row.targetUnits;
        entry->equipmentSlot = row.slotType;
        Add(pool, std::move(entry));
    }
}

// A build whose rows were all skipped still reads as not built.
bool VanguardChipPoolTable::IsBuilt() { return !ThePool().all.empty(); }

const VanguardChipEntries& VanguardChipPoolTable::All() { return ThePool().all; }

// The pointer holds until the next pool build.
const VanguardChipPoolEntry* VanguardChipPoolTable::Get(const std::string& chipId) {
    if (chipId.empty()) return nullptr;
    const Pool& pool = ThePool();
    auto found = pool.byId.find(chipId);
    return found == pool.byId.end() ? nullptr : found->second;
}

const VanguardChipEntries& VanguardChipPoolTable::ByRarity(EChipRarityType rarity) {
    const Pool& pool = ThePool();
    auto found = pool.byRarity.find(rarity);
    return found == pool.byRarity.end() ? kNoEntries : found->second;
}

VanguardChipEntries VanguardChipPoolTable::FilterBannedUnitChips(const VanguardChipEntries& entries) {
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    VanguardChipEntries kept;
    // Without a manager no chip counts as banned and just null entries are dropped; General chips
    // pass in either case.
    for (const VanguardChipPoolEntry* entry : entries)
        if (entry && !(manager && entry->kind == EVanguardChipKind::Exclusive &&
                       manager->IsUnitBanned(entry->ownerUnit)))
            kept.push_back(entry);
    return kept;
}

VanguardChipEntries VanguardChipPoolTable::FilterDrawable(const VanguardChipEntries& entries,
                                                          const std::set<std::string>& exclude) {
    // Works on a copy, so the pool's lists stay whole. It also removes null entries, which the
    // test below relies on when it reads the id.
    VanguardChipEntries kept = FilterBannedUnitChips(entries);
    if (!exclude.empty())
        std::erase_if(kept,
                      [&](const VanguardChipPoolEntry* entry) { return exclude.contains(entry->chipId); });
    return kept;
}

// ---- the chests ----

void VanguardChipDropTable::Build(const std::vector<VanguardChipDropDataSO>& rows) {
    g_chests->clear();
    // Rows without an id are skipped, and a later row with the same id replaces the earlier one.
    for (const VanguardChipDropDataSO& row : rows)
        if (!row.id.empty()) (*g_chests)[row.id] = row;
}

const VanguardChipDropDataSO* VanguardChipDropTable::GetChest(const std::string& chestId) {
    if (chestId.empty()) return nullptr;
    auto found = g_chests->find(chestId);
    // Points into the map, so it holds until the chests are built again.
    return found == g_chests->end() ? nullptr : &found->second;
}

const VanguardChipPoolEntry* VanguardChipDropTable::WeightedPick(const VanguardChipEntries& entries,
                                                                 engine::Random& rng) {
    int32_t total = 0;
    // Weights of 2, 1 and 3 make 6: a draw of 0 or 1 takes the first entry, 2 the second and 3 to
    // 5 the third. The loop below must clamp in the same way, or the shares would no longer match
    // the total.
    for (const VanguardChipPoolEntry* entry : entries) total += std::max(1, entry->poolWeight);
    const int32_t r = Below(rng, total);
    int32_t running = 0;
    for (const VanguardChipPoolEntry* entry : entries) {
        running += std::max(1, entry->poolWeight);
        if (running > r) return entry;
    }
    // The running sum ends at the total, which is above r, so the loop has already returned; this
    // line completes the function.
    return entries.back();
}

// Looks at the chest's weights alone, not at whether the rarity has a chip to give; Roll deals
// with that. With Common 70 and Rare 30, a draw of 69 gives Common and 70 gives Rare.
EChipRarityType VanguardChipDropTable::RollRarity(const VanguardChipDropDataSO& row, engine::Random& rng) {
    int32_t total = 0;
    for (EChipRarityType rarity : kRarities) total += row.GetWeight(rarity);
    // A chest without weights falls back to Rare, which also keeps a zero total away from the
    // draw.
    if (total < 1) return EChipRarityType::Rare;
    const int32_t r = Below(rng, total);
    int32_t running = 0;
    for (EChipRarityType rarity : kRarities) {
        running += row.GetWeight(rarity);
        if (running > r) return rarity;
    }
    return EChipRarityType::Rare;
}

std::optional<EChipRarityType> VanguardChipDropTable::RollDrawableRarity(
    const VanguardChipDropDataSO& row, engine::Random& rng, const std::set<std::string>& exclude) {
    // Keeps the rarities that have weight and at least one chip left after bans and exclusions.
    // With Common 70 and Rare 30 and every Common chip excluded, the total is 30 and Rare is
    // certain.
    std::vector<EChipRarityType> candidates;
    int32_t total = 0;
    for (EChipRarityType rarity : kRarities)
        if (row.GetWeight(rarity) > 0 &&
            !VanguardChipPoolTable::FilterDrawable(VanguardChipPoolTable::ByRarity(rarity), exclude)
                 .empty()) {
            candidates.push_back(rarity);
            total += row.GetWeight(rarity);
        }
    // No rarity has a chip left to give, so the caller must fall back to something else.
    if (total < 1) return std::nullopt;
    const int32_t r = Below(rng, total);
    int32_t running = 0;
    for (EChipRarityType rarity : candidates) {
        running += row.GetWeight(rarity);
        if (running > r) return rarity;
    }
    return candidates.back();
}

int32_t VanguardChipDropTable::RollDrawCount(const std::string& chestId, engine::Random& rng) {
    if (const VanguardChipDropDataSO* row = GetChest(chestId)) {
        int32_t total = 0;
        // Negative weights count as 0 in both loops. With weights 0, 50, 0, 0, 50 the total is
        // 100: draws 0 to 49 give 2 chips and 50 to 99 give 5.
        for (int32_t n = 1; n <= kMaxDrawCount; ++n) total += std::max(0, row->GetDrawCountWeight(n));
        if (total > 0) {
            const int32_t r = Below(rng, total);
            int32_t running = 0;
            for (int32_t n = 1; n <= kMaxDrawCount; ++n) {
                running += std::max(0, row->GetDrawCountWeight(n));
                if (running > r) return n;
            }
            return kMaxDrawCount;
        }
    }
    // Reached for an unknown chest or one without count weights; the draw is 0 to 4, so 1 is
    // added.
    return 1 + Below(rng, kMaxDrawCount);
}

// The rolled rarity's unowned chips; else another rarity's; else a repeat of the rolled rarity.
const VanguardChipPoolEntry* VanguardChipDropTable::Roll(const std::string& chestId, engine::Random& rng,
                                                         const std::set<std::string>& exclude) {
    const VanguardChipDropDataSO* row = GetChest(chestId);
    if (!row) return nullptr;
    // Kept to the end, because the last fallback returns to this rarity even after another one was
    // tried.
    const EChipRarityType rarity = RollRarity(*row, rng);
    VanguardChipEntries candidates =
        VanguardChipPoolTable::FilterDrawable(VanguardChipPoolTable::ByRarity(rarity), exclude);
    if (!candidates.empty()) return WeightedPick(candidates, rng);
    if (!exclude.empty())
        if (std::optional<EChipRarityType> other = RollDrawableRarity(*row, rng, exclude)) {
            candidates =
                VanguardChipPoolTable::FilterDrawable(VanguardChipPoolTable::ByRarity(*other), exclude);
            // WeightedPick must not get an empty list, so each of its calls here is guarded.
            if (!candidates.empty()) return WeightedPick(candidates, rng);
        }
    // The exclusions are dropped but the bans stay: the result may repeat an owned chip, yet not
    // one of a banned unit. Null means the rarity has no other chip.
    candidates = VanguardChipPoolTable::FilterBannedUnitChips(VanguardChipPoolTable::ByRarity(rarity));
    return candidates.empty() ? nullptr : WeightedPick(candidates, rng);
}

// ---- choice groups and boxes ----

void VanguardChipSelectionTable::Build(const std::vector<VanguardChipSelectionGroupDataSO>& rows) {
    g_groups->clear();
    for (const VanguardChipSelectionGroupDataSO& row : rows) {
        if (row.groupId < 1 || row.chipId < 1) continue;
        // Needs a pool that is already built, since ids it does not know are left out. A group
        // with no known chip gets no key at all and reads like an unknown group.
        if (const VanguardChipPoolEntry* entry = VanguardChipPoolTable::Get(std::to_string(row.chipId)))
            (*g_groups)[row.groupId].push_back(entry);
    }
    // Higher rarity first; within one rarity by the ids' characters.
    for (auto& [group, entries] : *g_groups)
        std::sort(entries.begin(), entries.end(),
                  [](const VanguardChipPoolEntry* a, const VanguardChipPoolEntry* b) {
                      // Compares the enum's numbers, so the larger value comes first.
                      if (a->rarity != b->rarity) return a->rarity > b->rarity;
                      // The ids are compared as text, so "10" comes before "9".
                      return a->chipId < b->chipId;
                  });
}

bool VanguardChipSelectionTable::IsBuilt() { return !g_groups->empty(); }

const VanguardChipEntries& VanguardChipSelectionTable::GetEntries(int32_t groupId) {
    auto found = g_groups->find(groupId);
    return found == g_groups->end() ? kNoEntries : found->second;
}

bool VanguardChipSelectionTable::Contains(int32_t groupId, const std::string& chipId) {
    // An unknown group gives the shared empty list, and so the answer is false.
    const VanguardChipEntries& entries = GetEntries(groupId);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const VanguardChipPoolEntry* entry) { return entry->chipId == chipId; });
}

void VanguardChipSelectBoxTable::Build(const std::vector<VanguardChipSelectBoxDataSO>& rows) {
    g_boxes->clear();
    // Each currency has one box, the last valid row for it. Rows without a currency or a positive
    // group are left out.
    for (const VanguardChipSelectBoxDataSO& row : rows)
        if (row.boxCurrency != ECurrencyType::None && row.groupID > 0)
            (*g_boxes)[row.boxCurrency] = {row.boxId, row.boxCurrency, row.boxRarity, row.groupID};
}

const VanguardChipSelectBoxEntry* VanguardChipSelectBoxTable::Get(ECurrencyType boxCurrency) {
    auto found = g_boxes->find(boxCurrency);
    return found == g_boxes->end() ? nullptr : &found->second;
}

int32_t VanguardChipSelectBoxTable::GetGroupId(ECurrencyType boxCurrency) {
    const VanguardChipSelectBoxEntry* box = Get(boxCurrency);
    // Stored groups are above 0, so 0 can only mean that there is no such box.
    return box ? box->groupId : 0;
}

// Returns a text key, not the title itself; rarities other than the three named share the general
// key.
std::string VanguardChipConst::GetSelectBoxTitleKey(EChipRarityType rarity) {
    switch (rarity) {
        case EChipRarityType::Legendary:
            return "vanguard_chip_select_box_legendary_name";
        case EChipRarityType::Mythic:
            return "vanguard_chip_select_box_mythic_name";
        case EChipRarityType::Transcend:
            return "vanguard_chip_select_box_transcend_name";
        default:
            return "vanguard_chip_select_box_title";
    }
}

// ---- the shared chip ----

std::shared_ptr<Chip> VanguardChipFactory::ToChip(const VanguardChipPoolEntry* entry, int32_t count) {
    if (!entry) return nullptr;
    // An id that does not parse as a number becomes 0, and the effect row is then looked up under
    // 0.
    const auto parsed = static_cast<int32_t>(engine::ParseInt64(entry->chipId).value_or(0));
    engine::Ref<ChipManager> chips = Managers::Find<ChipManager>();
    const ChipEffectData* row = chips ? chips->GetChipEffectData(parsed) : nullptr;
    auto chip = std::make_shared<Chip>();
    chip->chipId = entry->chipId;
    chip->rarity = entry->rarity;
    // An Exclusive entry has no equipment slot of its own and gets Shield, so slotType says
    // nothing about such a chip.
    chip->slotType = entry->kind == EVanguardChipKind::General ? entry->equipmentSlot : EquipmentType::Shield;
    chip->targetUnits = entry->targetUnits;
    chip->quantity = count;
    chip->chipEffectDataId = parsed;
    // Without an effect row the chip still has its id, rarity, slot, units and quantity; its
    // description and effect values stay at their defaults.
    if (row) {
        chip->description = row->description;
        chip->effectType = row->effectType;
        chip->effectValue = row->effectValue;
        chip->subEffectValue = row->subEffectValue;
        // Replaces the parsed id set above with the one the row itself carries.
        chip->chipEffectDataId = row->chipID;
    }
    return chip;
}

}  // namespace cb
