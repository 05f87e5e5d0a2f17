// What an enemy's damage intake reads of the attacking unit's chips (the effects applied to its
// type) and of its side's global chips. A crowd takes many thousands of hits a frame and every hit
// read each of these from the chip lists; they are now summed once for each version of the lists
// and each attacker and side, and read from there.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/enemies/battle_links.h"
#include "core/data/shared_enums.h"
#include "meta/chips/chip_effect_manager.h"

namespace cb {

struct AttackerChips;

namespace attacker_chips {
// The version that the open hits read, and the count of list changes it was read at.
struct HitCheck {
    int32_t openHits = 0;
    bool read = false;
    uint64_t version = 0;
    uint64_t listChanges = 0;
};
// The row last found while the version stood read, with the count of list changes then; none
// outside open hits, where every question asks the version again.
struct LastAnswer {
    const AttackerChips* chips = nullptr;
    EUnitType unit{};
    bool isOpponent = false;
    uint64_t listChanges = 0;
};
inline HitCheck g_hitCheck;
inline LastAnswer g_last;
}  // namespace attacker_chips

struct AttackerChips {
    // The effects applied to the attacker's type.
    BattleLinks::ChipSum ignoreDamageReductionProc;
    BattleLinks::ChipSum debuffedTargetBonus;
    BattleLinks::ChipSum eliteBossTargetBonus;
    // The factors the two bonuses give a hit that they apply to: 1 + the bonus / 100.
    float debuffedTargetFactor = 1;
    float eliteBossTargetFactor = 1;
    // (health threshold, bonus) of each high-health bonus, in list order: which of them count
    // depends on the target's health at the hit.
    std::vector<std::pair<float, float>> highHealthBonuses;
    float fullHealthCriticalProduct = 1;
    bool anyFullHealthCritical = false;
    // The global effects of the side.
    BattleLinks::ChipSum criticalMaxHealthDamage;
    BattleLinks::ChipSum procCriticalDamage;
    BattleLinks::ChipSum allAttackMaxHealthDamage;
    // Whether any of the three bonuses on the target, or of the three procs, can change a hit;
    // without one a hit leaves them out (each would give the factor 1 or strike nothing).
    bool anyTargetBonus = false;
    bool anyProc = false;
    // Whether the ignore-reduction chance, a target bonus or a full-health critical can change a
    // hit's multipliers; without one of them a hit leaves the attacker's chips out of them.
    bool anyMultiplier = false;
    // A row of the kept table: it changes only with a new version of the lists, which inside open
    // hits comes only with a change of the lists (the row summed for other attackers is not).
    bool kept = false;

    // The bonuses of the high-health effects whose threshold lies below the health share, summed
    // in list order.
    float HighHealthBonusBelow(float healthPercent) const;

    // The figures for a hit by `unit` on an enemy of the given side, kept until the chip lists
    // change. The reference stands until the next call. Inside open hits the last answer is given
    // again while the same attacker and side ask and no list has changed since: a rupture's line
    // asks for the same row twice a hit, hundreds of times over.
    static const AttackerChips& For(EUnitType unit, bool isOpponent) {
        const attacker_chips::LastAnswer& last = attacker_chips::g_last;
        if (last.chips && last.unit == unit && last.isOpponent == isOpponent &&
            last.listChanges == ChipEffectManager::ListChanges())
            return *last.chips;
        return Find(unit, isOpponent);
    }

    // Whether the procs' read of the chips, later in the hit whose multipliers read `read` when
    // the lists had changed `listChangesThen` times, may find a proc that can strike: the same
    // kept row is the answer while no list has changed.
    static bool ProcsMayStrike(const AttackerChips& read, uint64_t listChangesThen) {
        return read.anyProc || !read.kept || ChipEffectManager::ListChanges() != listChangesThen;
    }

    // Opened by an intake for the whole of a hit, which reads the figures several times: the
    // lists' version (and with it the mode they were built for) is asked at the first read alone,
    // and again only after a change of the lists. Scopes nest.
    class HitScope {
    public:
        HitScope() { ++attacker_chips::g_hitCheck.openHits; }
        ~HitScope() {
            if (--attacker_chips::g_hitCheck.openHits == 0) Close();
        }
        HitScope(const HitScope&) = delete;
        HitScope& operator=(const HitScope&) = delete;
    };

private:
    static const AttackerChips& Find(EUnitType unit, bool isOpponent);
    static uint64_t ListsVersion();
    static void Close();
};

}  // namespace cb
