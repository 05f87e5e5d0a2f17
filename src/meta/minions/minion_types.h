// The kinds that every minion table, record and screen speaks in. A minion climbs through the ranks
// of a rarity, then to the lowest rank of the next one.
#pragma once
#include <cstdint>

#include "core/data/shared_enums.h"
#include "engine/values/enum_names.h"

namespace cb {

// EMinionRarity (Uncommon 0 .. Mythic 4) is shared with the wallet and the icon paths.
// How fast a battle minion follows the hero.
CB_ENUM(EMinionMoveType, int32_t, Fast = 0, Middle = 1, Slow = 2, Stop = 3)
CB_ENUM(EMinionAttackType, int32_t, Projectile = 0, Melee = 1, Area = 2)

// The skill kinds: a minion row and its skill rows name one, which binds them to a battle skill.
// clang-format off
CB_ENUM(EMinionSkillType, int32_t, None = 0, BasicProjectile = 100, BasicMelee = 101, BasicArea = 102,
        DazuVaziProjectile = 1001, MeleeSlash = 2001, MeleeCleave = 2002, MeleeCharge = 2003,
        MedicHeroBuff = 2101, GhostSniper = 2102, BattlecruiserMissile = 2201, SCVRepair = 2202,
        SandstormCone = 2301, TurtleProjectile = 2401, ZealotProjectile = 2501, PelkSpear = 2502,
        DarkPriestTrap = 2503, AreaExplosion = 3001, AreaLightning = 3002, AreaFreeze = 3003,
        AreaPoison = 3004, SupportHeal = 4001, SupportShield = 4002, SupportBuff = 4003,
        SpecialSummon = 5001, SpecialTeleport = 5002)
// clang-format on

constexpr int32_t kMinionRarityCount = 5;

// Whether a rarity read from a table or another player's record is one of the five.
constexpr bool IsKnownMinionRarity(EMinionRarity rarity) {
    return static_cast<int32_t>(rarity) >= 0 && static_cast<int32_t>(rarity) < kMinionRarityCount;
}

}  // namespace cb
