// The enumerations of player units that tables, cards and other features name by value.
#pragma once
#include <cstdint>

#include "core/data/shared_enums.h"
#include "engine/values/enum_names.h"

namespace cb {

// No unit: the value that line-ups and decks store for an empty slot.
inline constexpr EUnitType kNoUnit = static_cast<EUnitType>(9999);

CB_ENUM(EAttackType, int32_t, Projectile = 0, Explosive = 1, Missile = 2, Laser = 3, Lightning = 4, Area = 5,
        Beam = 6, Summon = 7)
CB_ENUM(EUnitState, int32_t, Idle = 0, Attacking = 1, Moving = 2, Dead = 3)
CB_ENUM(ERelicSkillType, int32_t, None = 0, TurretDelayedExplosion = 1, ZeusRapidFire = 2,
        TemplerMultiHit = 3, DrFrostBlizzardGrowth = 4, DragoonLaserBind = 5, MarauderShotgunBlast = 6,
        VesselDefensiveShield = 7, CarrierSpecialInterceptor = 8, NinjaMythic = 9, ThorElectricPull = 10,
        AirManWindExtra = 11)

// The muzzle flashes of the hero's weapon looks: each plain kind and its steampack kind one above.
// clang-format off
CB_ENUM(EMuzzleEffectType, int32_t, None = 0, Basic = 1, BasicStimpack = 2, Cowboy = 10, CowboyStimpack = 11, Wing = 20, WingStimpack = 21, Aloa = 30, AloaStimpack = 31, Pumpkin = 40, PumpkinStimpack = 41, X_Mas = 50, X_MasStimpack = 51, Gundam = 52, GundamStimpack = 53, Mutant = 54, MutantStimpack = 55, Ranger = 56, RangerStimpack = 57, Spider = 58, SpiderStimpack = 59, IronMan = 60, IronManStimpack = 61, BumbleBee = 62, BumbleBeeStimpack = 63, Doom = 64, DoomStimpack = 65, Soldier = 66, SoldierStimpack = 67, Captain = 68, CaptainStimpack = 69, Batman = 70, BatmanStimpack = 71, SpiderBlack = 72, SpiderBlackStimpack = 73, Evangelion = 74, EvangelionStimpack = 75, Buzz = 76, BuzzStimpack = 77, Chainsaw = 78, ChainsawStimpack = 79, DavyJones = 80, DavyJonesStimpack = 81, Woody = 82, WoodyStimpack = 83, Dva = 84, DvaStimpack = 85, DevilKing = 86, DevilKingStimpack = 87, LifeGuard = 88, LifeGuardStimpack = 89, SummerParty = 90, SummerPartyStimpack = 91)
// clang-format on

}  // namespace cb
