// What the local server reads of the duel mode's packed chip pool, and the chips a seeded player
// equips: real pool chips, rarer the higher the player stands, each on an owner of its own, so
// that a bot's loadout is one the game can fight and the season's loadout rules accept.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/records/json.h"

namespace cb::local {

// One drawable chip of the pool. Its owner is a unit type for a unit's own chip, an equipment slot
// type for a slot chip. A unit's chip helps its target units, which may wear it too: a support
// chip names another unit than its owner.
struct VanguardPoolChip {
    int id = 0;
    bool exclusive = false;
    int rarity = 0;            // Common 0 to Transcend 6
    int owner = 0;             // a unit type value, or a slot type's index
    std::vector<int> targets;  // unit type values
};

// Every chip of the pool, by id; empty when the packed rows cannot be read.
const std::vector<VanguardPoolChip>& VanguardChipPool();

// The grade a loadout names a chip's rarity with, as the game uploads it: below Epic "rare".
std::string_view VanguardChipGrade(int rarity);

// The equipped chips of a seeded player of `tier` fielding `units` in a season that bans
// `bannedUnit` (a unit type value, or none), drawn from `roll`: pool chips of the rarities the
// tier's group reaches, the first on a slot type; a unit's chip only when it helps a fielded unit
// and its owner is not banned, worn by its owner when fielded, else by the unit it helps; and at
// most one on each wearer, so that no owner holds two of one effect. An array of {"id", "grade"},
// empty without a pool.
engine::Json VanguardSeededChips(uint64_t roll, int tier, const std::vector<int>& units,
                                 std::optional<int> bannedUnit);

}  // namespace cb::local
