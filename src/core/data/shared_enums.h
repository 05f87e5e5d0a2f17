// Enumerations that the core's texts, paths and rows name by member and that many features share.
// Member names are part of asset paths and texts: renaming one renames what it loads.
#pragma once
#include <cstdint>

#include "engine/values/enum_names.h"

namespace cb {

// The hero is Marine; Bunker is the base, not a unit of the slots.
CB_ENUM(EUnitType, int32_t, Marine = 0, Turret = 1, Archon = 2, DrFrost = 3, Marauder = 4, Templer = 5,
        Dragoon = 6, Vessel = 7, Carrier = 8, Bunker = 9, Ninja = 10, Thor = 11, AirMan = 12)
CB_ENUM(EUnitRaceType, int32_t, None = 0, Human = 1, Machine = 2, Nature = 3, Alien = 4, Ancient = 5)
CB_ENUM(ERaceDamageType, int32_t, HumanDamage = 0, MachineDamage = 1, NatureDamage = 2, AlienDamage = 3,
        AncientDamage = 4)
// The six equipment slots.
CB_ENUM(EquipmentType, int32_t, Shield = 0, Helmet = 1, Armor = 2, Weapon = 3, EnergyCore = 4, Boots = 5)
// The seven-step rarity scale that equipment shares with chips.
CB_ENUM(EquipmentRarity, int32_t, Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4, Mythic = 5,
        Transcend = 6)
// Ranking tiers of the horde dungeon; None is "no tier reached".
CB_ENUM(ETierType, int32_t, Bronze = 0, Silver = 1, Gold = 2, Emerald = 3, Diamond = 4, Master = 5,
        GrandMaster = 6, Challenger = 7, None = 999)
CB_ENUM(ESelectionBoxType, int32_t, HeroSkin = 0, WeaponSkin = 1, UnitSkin = 2, BunkerSKin = 3, Currency = 4)
CB_ENUM(EMinionRarity, int32_t, Uncommon = 0, Rare = 1, Epic = 2, Legendary = 3, Mythic = 4)
CB_ENUM(ESkinType, int32_t, Weapon = 0, Hero = 1)
CB_ENUM(ESkinRarity, int32_t, Legendary = 0, Mythic = 1, Transcend = 2)

}  // namespace cb
