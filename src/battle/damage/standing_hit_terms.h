// What a unit's hit takes from the player's progression and the unit's row, apart from what the
// battle's moment gives it: the parts of its attack, percentages and critical figures that stand
// from hit to hit. The calculator works them out with its getters and sums them with the moment's
// terms in the same order as ever, so a hit has the same bits whether they were kept or not.
#pragma once
#include <cstdint>

#include "battle/damage/damage_types.h"
#include "battle/damage/kept_bonuses.h"
#include "core/data/shared_enums.h"

namespace cb {

// A hit's chip walk and the unit skins' race and skill bonuses that follow it; the moment's chips
// are summed in at the hit. No walk: the chips add nothing (no chip service, or the seasonal mode).
struct ChipTerms {
    const KeptChipWalk* walk = nullptr;
    bool ofUnit = false;  // then the skins' bonuses are added after the walk
    float skinRace = 0;
    float skinSkill = 0;
};

// The equipment's stage and family effects in percent, each counted at a hit where its condition
// holds (a normal or elite stage; the unit's family deployed).
struct EquipmentEffectTerms {
    bool worn = false;  // there is an equipment service
    float stage = 0;
    EUnitRaceType race = EUnitRaceType::None;
    float family = 0;
};

// A unit's critical figures before the minions' timed bonus and the horde's rate are added.
struct StandingCritical {
    CriticalInfo info;
    bool complete = false;  // nothing is added to them (a unit without the resource service)
};

// The skins' and profile frames' final factor of a plain hit and of a critical one.
struct SkinFinalFactors {
    float plain = 1;
    float critical = 1;
};

// What the unit's row gives the terms; a unit without the resource service takes no critical
// figures at all. Compared at each hit while the row is missing: one that is found stands while
// the kept figures' generation does.
struct RowFigures {
    bool resources = false;
    bool present = false;
    EUnitRaceType race = EUnitRaceType::None;
    uint32_t critPercentage = 0;  // the floats' bits
    uint32_t critDamage = 0;

    bool operator==(const RowFigures&) const = default;
};

// What kept terms were worked out under: every other source is a kept figure (the resource
// service's cache among their sources), and a service that comes or goes moves a version or the
// equipment's stamp.
struct KeptTermsStamp {
    uint64_t generation = 0;
    RowFigures row;
};

// What a unit's hit takes from the battle's moment that no hit changes: the unit's damage
// coefficient, the minions' and the flame's timed buffs, the critical figures with the minions'
// bonus and the guild's share. They read the kept figures, the clock, the calculator's timed buffs
// and the guild's level and raid, which only a frame's update, a buff's start or end or a reply
// moves. The hit's target, its chips' situation (the bunker's health, the enemies alive), its roll
// and its side's final factor are read at every hit: a kill or a heal between two hits moves them.
struct MomentHitTerms {
    // The moment they were worked out in: the volley, the clock, the timed buffs' version and the
    // kept figures' generation. Outside a volley they are worked out at every hit.
    struct Stamp {
        uint64_t volley = 0;
        double gameTime = 0;
        uint64_t buffs = 0;
        uint64_t generation = 0;

        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp;

    float attackMultiplier = 0;
    bool energy = false;  // the minions' damage buff applies
    float minionBuff = 0;  // fractions
    bool fire = false;  // the flame's buff applies
    float flameBuff = 0;
    CriticalInfo critical;
    float guild = 0;
};

struct StandingHitTerms {
    KeptTermsStamp stamp;

    float flatAttack = 0;
    float upgradeMultiplier = 0;
    float proximity = 0;  // the bunker proximity chips' percent
    ChipTerms chips;
    float minionUnitDamage = 0;  // percent
    float relicUnitDamage = 0;
    EquipmentEffectTerms equipment;
    float heroDamage = 0;  // fractions: the hero's alone
    float heroSteampackDamage = 0;
    StandingCritical critical;
    SkinFinalFactors skin;
    // Kept with the terms within a volley; its first hit of the unit and side works them out.
    MomentHitTerms moment;
};

// The same for a blast of a unit with splash damage: its row's splash and what the progression
// adds to it, summed with the blast's moment as the formula always summed them.
struct StandingSplashTerms {
    KeptTermsStamp stamp;

    float splash = 0;  // the row's splash damage; none without the resource service or a row
    float flatAttack = 0;
    float proximity = 0;
    ChipTerms chips;  // for "splashDamage"
    EquipmentEffectTerms equipment;
};

}  // namespace cb
