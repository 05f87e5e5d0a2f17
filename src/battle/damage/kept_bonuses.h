// What the player's progression adds to every hit (attack from relics, frames, the bunker and
// minions, the flat attack they sum to, the minions' unit damage, the chips' attack and critical sums, the
// skins' bonuses, the units' levels' critical and damage bonuses, the equipment's attack and effects), worked
// out at the first hit that asks and kept until something it was read from changes. Every service read has a
// version that it moves when its data changes (the equipment, whose items are changed in place, a stamp of
// what its getters read instead); the kept figures hold the versions, the mode, the player's level and the
// clock range they were read with, and are all forgotten when any of these differs.
#pragma once
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/values/date_time.h"
#include "engine/values/enum_names.h"
#include "meta/chips/chip_effect_type.h"

namespace cb {

// What the kept figures were read from that is a plain field, read at every check.
struct ModeSources {
    bool arkMode = false;
    bool duelMode = false;
    bool hordeBuffs = false;   // the horde dungeon's buffs apply
    int32_t playerLevel = -1;  // -1 without the player data service
    bool hasClock = false;
    uint64_t chipLists = 0;  // every rebuild or clearing of any chip service's lists

    bool operator==(const ModeSources&) const = default;
};

// The versions of the services the kept figures were read from, 0 for an absent service.
struct ServiceSources {
    uint64_t chips = 0;
    uint64_t relics = 0;
    uint64_t unlocks = 0;
    uint64_t records = 0;
    uint64_t bunkerUpgrades = 0;
    uint64_t bunkerSkins = 0;
    uint64_t minions = 0;
    uint64_t skins = 0;
    uint64_t unitSkins = 0;
    uint64_t unitUpgrades = 0;
    uint64_t heroUpgrades = 0;
    uint64_t resources = 0;  // the resource service's cache, which the units' rows come from

    bool operator==(const ServiceSources&) const = default;
};

// Everything the kept figures were read from.
struct BonusSources {
    ModeSources modes;
    ServiceSources services;
};

inline constexpr int32_t kKeptUnitTypes = engine::ToUnderlying(EUnitType::AirMan) + 1;
inline constexpr int32_t kKeptRaces = engine::ToUnderlying(EUnitRaceType::Ancient) + 1;
inline constexpr int32_t kKeptHeroParameters = 6;  // the hero upgrades' parameters, None included

// The kept figures. Those of the chips come once for each side of a duel.
enum class KeptFigure : uint16_t {
    ChipAttack,
    ChipAttackOpponent,
    ChipCriticalRate,
    ChipCriticalRateOpponent,
    ChipCriticalDamage,
    ChipCriticalDamageOpponent,
    RelicAttack,
    FrameAttack,
    FrameFinalAttack,
    BunkerUpgradeAttack,
    BunkerUpgradeCriticalDamage,
    BunkerSkinAttack,
    MinionAttack,
    MinionUnitDamage,
    WeaponSkinHeroFinalDamage,
    HeroSkinAllUnitFinalDamage,
    HeroSkinCriticalDamage,
    UnitSkinGlobalCriticalDamage,
    UnitLevelCriticalDamage,
    BunkerProximity,
    BunkerProximityOpponent,
    HeroSkinUnitFinalDamage,  // then one for each unit type
    UnitSkinSkillDamage = HeroSkinUnitFinalDamage + kKeptUnitTypes,
    UnitSkinRaceDamage = UnitSkinSkillDamage + kKeptUnitTypes,  // one for each race
    EquipmentAttack = UnitSkinRaceDamage + kKeptRaces,
    EquipmentStageDamage,
    EquipmentFamilyDamage,  // then one for each race
    // One for each unit type and the race it was read for.
    EquipmentUnitAttack = EquipmentFamilyDamage + kKeptRaces,
    RelicUnitDamage = EquipmentUnitAttack + kKeptUnitTypes * kKeptRaces,  // one for each unit type
    RelicTypeAttack = RelicUnitDamage + kKeptUnitTypes,                   // one for each race
    UnitLevelDamage = RelicTypeAttack + kKeptRaces,                       // one for each unit type
    UnitLevelSplashDamage = UnitLevelDamage + kKeptUnitTypes,             // one for each unit type
    HeroUpgradeTotal = UnitLevelSplashDamage + kKeptUnitTypes,            // one for each parameter
    // A hit's flat attack: one for each unit type, the race it was read for and side.
    FlatAttack = HeroUpgradeTotal + kKeptHeroParameters,
    Count = FlatAttack + kKeptUnitTypes * kKeptRaces * 2,
};

// One chip walk worked out ahead, for an attacker (or none), a damage parameter, a side and the use
// of the random effects: the effects that add the same to every such hit are summed once, in list
// order, up to the first one that depends on the battle's moment; from there each effect stands in
// its place, those that add nothing left out. Summed in the same order, it gives the walk's bits.
struct ChipWalkTerm {
    EChipEffectType type = EChipEffectType::None;
    bool fixed = false;  // then `value` is the fraction it adds
    float value = 0;
    float subValue = 0;
};
struct KeptChipWalk {
    uint64_t generation = 0;  // the kept figures' generation it was worked out under
    EUnitRaceType race = EUnitRaceType::None;
    float start = 0;
    std::vector<ChipWalkTerm> terms;
};

class KeptBonuses {
public:
    // Forgets every figure when the sources differ from those the figures were read with, or the
    // clock has left the range in which no timed profile frame starts or ends.
    void Check(const BonusSources& sources, engine::DateTime now);
    // Whether the figures stand with these modes at `now`, their services' versions known to be
    // those they were read with.
    bool StandWith(const ModeSources& modes, engine::DateTime now) const {
        return modes == _sources.modes && now >= _framesFrom && now < _framesUntil;
    }
    // Once a frame's total is read: it stands from now until the next timed frame ends.
    void KeepFramesBetween(engine::DateTime from, engine::DateTime until);

    // The figure, worked out by `compute` when it is not kept.
    template <class Compute>
    float Get(KeptFigure figure, Compute&& compute) {
        const auto slot = static_cast<size_t>(figure);
        if (!_kept[slot]) {
            _values[slot] = compute();
            _kept[slot] = true;
        }
        return _values[slot];
    }
    // The figure of one unit or race within a group that has one for each; a value outside the
    // group is worked out every time.
    template <class Compute>
    float Get(KeptFigure first, int32_t index, int32_t groupSize, Compute&& compute) {
        if (index < 0 || index >= groupSize) return compute();
        return Get(static_cast<KeptFigure>(static_cast<int32_t>(first) + index), compute);
    }

    void Forget();
    // What the figures were last read with.
    const BonusSources& Sources() const { return _sources; }
    // Moves at every forgetting; never 0. What is worked out of the same sources is kept with it.
    uint64_t Generation() const { return _generation; }

private:
    static constexpr size_t kCount = static_cast<size_t>(KeptFigure::Count);
    BonusSources _sources;
    engine::DateTime _framesFrom = engine::DateTime::MinValue();
    engine::DateTime _framesUntil = engine::DateTime::MaxValue();
    std::bitset<kCount> _kept;
    uint64_t _generation = 1;
    std::array<float, kCount> _values{};
};

}  // namespace cb
