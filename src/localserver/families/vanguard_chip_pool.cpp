#include "localserver/families/vanguard_chip_pool.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "localserver/families/table_folders.h"
#include "localserver/families/vanguard_players.h"

namespace cb::local {
namespace {

constexpr std::string_view kRarities[] = {"Common",    "Uncommon", "Rare",     "Epic",
                                          "Legendary", "Mythic",   "Transcend"};
constexpr std::string_view kSlotTypes[] = {"Shield", "Helmet", "Armor", "Weapon", "EnergyCore", "Boots"};
constexpr int kRare = 2;

// The rarities the players of each tier group, Bronze to Ultimate, have drawn from their chests.
struct RarityBand {
    int lowest, highest;
};
constexpr RarityBand kBands[] = {{0, 2}, {1, 3}, {2, 4}, {3, 4}, {3, 5}, {4, 6}};

template <size_t N>
int IndexOf(const std::string_view (&names)[N], const engine::Json* value) {
    if (!value || !value->IsString()) return -1;
    const auto found = std::find(std::begin(names), std::end(names), value->AsString());
    return found == std::end(names) ? -1 : static_cast<int>(found - std::begin(names));
}

// A chip id as either kind of row holds it: a number, or its decimal text.
int IdOf(const engine::Json* value) {
    if (value && value->IsInt()) return static_cast<int>(std::clamp<int64_t>(value->AsInt(), 0, INT32_MAX));
    if (!value || !value->IsString()) return 0;
    const std::string& text = value->AsString();
    int id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size() ? id : 0;
}

// The unit type each unit name of the ban rows stands for: ban id n is the n-th duel unit.
std::map<std::string, int> UnitTypesByName() {
    std::map<std::string, int> units;
    ForEachTableRow("vanguard/unit_bans", [&](const engine::Json& row) {
        const engine::Json* id = row.IsObject() ? row.Find("id") : nullptr;
        const engine::Json* name = row.IsObject() ? row.Find("UnitType") : nullptr;
        const int64_t banId = id && id->IsInt() ? id->AsInt() : 0;
        if (name && name->IsString() && banId >= 1 &&
            banId <= static_cast<int64_t>(std::size(kVanguardBanUnits)))
            units[name->AsString()] = kVanguardBanUnits[banId - 1];
    });
    return units;
}

std::vector<VanguardPoolChip> ReadPool() {
    std::vector<VanguardPoolChip> pool;
    const std::map<std::string, int> units = UnitTypesByName();
    auto read = [&](bool exclusive) {
        return [&pool, &units, exclusive](const engine::Json& row) {
            if (!row.IsObject()) return;
            VanguardPoolChip chip{IdOf(row.Find("chipId")), exclusive,
                                  IndexOf(kRarities, row.Find("rarityType")), -1};
            const engine::Json* slot = row.Find("slotType");
            if (!exclusive)
                chip.owner = IndexOf(kSlotTypes, slot);
            else if (slot && slot->IsString())
                if (const auto unit = units.find(slot->AsString()); unit != units.end())
                    chip.owner = unit->second;
            if (const engine::Json* targets = row.Find("targetUnits"); targets && targets->IsArray())
                for (const engine::Json& name : targets->AsArray())
                    if (const auto unit = name.IsString() ? units.find(name.AsString()) : units.end();
                        unit != units.end())
                        chip.targets.push_back(unit->second);
            if (chip.id > 0 && chip.rarity >= 0 && chip.owner >= 0) pool.push_back(chip);
        };
    };
    ForEachTableRow("vanguard/unit_chips", read(true));
    ForEachTableRow("vanguard/slot_chips", read(false));
    // A folder lists its files in no fixed order; the seeded picks need one.
    std::sort(pool.begin(), pool.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    pool.erase(
        std::unique(pool.begin(), pool.end(), [](const auto& a, const auto& b) { return a.id == b.id; }),
        pool.end());
    return pool;
}

}  // namespace

const std::vector<VanguardPoolChip>& VanguardChipPool() {
    static std::vector<VanguardPoolChip> pool;
    static std::once_flag loaded;
    std::call_once(loaded, [] { pool = ReadPool(); });  // the packed rows do not change while it runs
    return pool;
}

std::string_view VanguardChipGrade(int rarity) {
    const int index = std::clamp(rarity - kRare, 0, static_cast<int>(std::size(kVanguardChipGrades)) - 1);
    return kVanguardChipGrades[index];
}

namespace {

// Who wears a unit's chip in a seeded loadout: its owner when fielded and bare, else a fielded
// bare unit it helps. None when it helps no fielded unit, or its owner is banned this season.
std::optional<int> Wearer(const VanguardPoolChip& chip, const std::vector<int>& units,
                          const std::set<std::pair<bool, int>>& taken, std::optional<int> bannedUnit) {
    auto fielded = [&](int unit) { return std::find(units.begin(), units.end(), unit) != units.end(); };
    auto bare = [&](int unit) { return fielded(unit) && !taken.contains({true, unit}); };
    if (chip.owner == bannedUnit || std::none_of(chip.targets.begin(), chip.targets.end(), fielded))
        return std::nullopt;
    if (bare(chip.owner)) return chip.owner;
    const auto helped = std::find_if(chip.targets.begin(), chip.targets.end(), bare);
    return helped == chip.targets.end() ? std::nullopt : std::optional<int>(*helped);
}

}  // namespace

engine::Json VanguardSeededChips(uint64_t roll, int tier, const std::vector<int>& units,
                                 std::optional<int> bannedUnit) {
    constexpr int kGroups = static_cast<int>(std::size(kBands));
    const int group = std::clamp(tier / 100, 1, kGroups);
    const RarityBand band = kBands[group - 1];
    std::mt19937_64 draw(roll);
    const int wanted = group + static_cast<int>(draw() % static_cast<uint64_t>(group + 1));
    std::set<std::pair<bool, int>> taken;  // the owners already wearing a chip
    engine::Json chips = engine::Json::MakeArray();
    for (int n = 0; n < wanted; ++n) {
        std::vector<std::pair<const VanguardPoolChip*, int>> candidates;  // with their wearers
        for (const VanguardPoolChip& chip : VanguardChipPool()) {
            if (chip.rarity < band.lowest || chip.rarity > band.highest) continue;
            // The first chip sits on a slot type, as a player's first one does.
            if (!chip.exclusive) {
                if (!taken.contains({false, chip.owner})) candidates.emplace_back(&chip, chip.owner);
            } else if (const std::optional<int> wearer = Wearer(chip, units, taken, bannedUnit);
                       n > 0 && wearer) {
                candidates.emplace_back(&chip, *wearer);
            }
        }
        if (candidates.empty()) break;
        const auto& [chip, wearer] = candidates[draw() % candidates.size()];
        taken.insert({chip->exclusive, wearer});
        engine::Json entry = engine::Json::MakeObject();
        entry["id"] = chip->id;
        entry["grade"] = VanguardChipGrade(chip->rarity);
        chips.Push(std::move(entry));
    }
    return chips;
}

}  // namespace cb::local
