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

namespace cb {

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

    // The bonuses of the high-health effects whose threshold lies below the health share, summed
    // in list order.
    float HighHealthBonusBelow(float healthPercent) const;

    // The figures for a hit by `unit` on an enemy of the given side, kept until the chip lists
    // change. The reference stands until the next call.
    static const AttackerChips& For(EUnitType unit, bool isOpponent);

    // Opened by an intake for the whole of a hit, which reads the figures several times: the
    // lists' version (and with it the mode they were built for) is asked at the first read alone,
    // and again only after a change of the lists. Scopes nest.
    class HitScope {
    public:
        HitScope();
        ~HitScope();
        HitScope(const HitScope&) = delete;
        HitScope& operator=(const HitScope&) = delete;
    };
};

}  // namespace cb
