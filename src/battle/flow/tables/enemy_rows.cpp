/*
 * Turns one raw enemy row into its run-time form. Plain fields are copied and integer codes are
 * cast to their enums without a range check here, while two helpers filter the lists: resistances
 * by race name, immunities by debuff number. A list that is absent or empty in the raw row stays
 * unset in the result, so a reader must test the optional before using it.
 */
#include "battle/flow/tables/enemy_rows.h"

#include <cctype>

namespace cb {

namespace {

// A name that is no race is dropped together with its rate, so later races keep theirs; rates
// beyond the names are kept as they are.
void CopyResists(const EnemyDataJson& row, EnemyDataSO& out) {
    if (row.enemyResist && !row.enemyResist->empty()) {
        // Set before the names are checked, so a row whose names are all unknown ends with a
        // present but empty list, unlike a row without names.
        out.enemyResist.emplace();
        const std::vector<float>* rates =
            row.enemyResistRate && !row.enemyResistRate->empty() ? &*row.enemyResistRate : nullptr;
        if (rates) out.enemyResistRate.emplace();
        // Names {known, unknown, known} with rates {0.1, 0.2, 0.3} leave two races and the rates
        // {0.1, 0.3}. With fewer rates than names, the last races simply have no rate.
        for (size_t i = 0; i < row.enemyResist->size(); ++i) {
            auto race = engine::NamesOf<EUnitRaceType>().Parse((*row.enemyResist)[i], true);
            if (!race) continue;
            out.enemyResist->push_back(static_cast<EUnitRaceType>(*race));
            if (rates && i < rates->size()) out.enemyResistRate->push_back((*rates)[i]);
        }
        if (rates)
            for (size_t i = row.enemyResist->size(); i < rates->size(); ++i)
                out.enemyResistRate->push_back((*rates)[i]);
    } else if (row.enemyResistRate && !row.enemyResistRate->empty()) {
        // With no names there is nothing to drop, so the rates are copied whole.
        out.enemyResistRate = row.enemyResistRate;
    }
}

// Immunities to kinds of debuff that do not exist are dropped.
void CopyDebuffImmunities(const EnemyDataJson& row, EnemyDataSO& out) {
    if (row.immunDebuffTypes && !row.immunDebuffTypes->empty()) {
        // As with the races, a row that lists only undefined numbers yields an empty list, not an
        // unset one.
        out.immunDebuffTypes.emplace();
        for (int32_t value : *row.immunDebuffTypes)
            if (engine::IsDefined(static_cast<EDebuffType>(value)))
                out.immunDebuffTypes->push_back(static_cast<EDebuffType>(value));
    }
}

}  // namespace

EnemyDataSO EnemyDataConverter::ConvertJsonToEnemyDataSO(const EnemyDataJson& row) {
    EnemyDataSO out;
    out.enemyID = row.enemyID;
    out.typeName = static_cast<EEnemyRaceType>(row.typeName);
    out.enemyName = row.enemyName;
    out.enemyDescription = row.enemyDescription;
    out.maxHealth = row.maxHealth;
    out.enemyType = static_cast<EEnemyType>(row.enemyType);
    out.attackType = static_cast<EEnemyAttackType>(row.attackType);
    out.canSplit = row.canSplit;
    out.splitTargetID = row.splitTargetID;
    out.splitParentID = row.splitParentID;
    out.canStealth = row.canStealth;
    out.stealthHealthThreshold = row.stealthHealthThreshold;
    out.moveType = static_cast<EEnemyMoveType>(row.moveType);
    out.skillType = static_cast<EEnemySkillType>(row.skillType);
    out.moveSpeed = row.moveSpeed;
    out.attackDamage = row.attackDamage;
    out.attackRange = row.attackRange;
    out.attackDelay = row.attackDelay;
    CopyResists(row, out);
    CopyDebuffImmunities(row, out);
    out.enemyArg1 = row.enemyArg1;
    out.enemyArg2 = row.enemyArg2;
    out.enemyArg3 = row.enemyArg3;
    out.enemyArg4 = row.enemyArg4;
    out.enemyArg5 = row.enemyArg5;
    out.enemyArg6 = row.enemyArg6;
    out.attackSoundName = row.attackSoundName;
    out.deathSoundName = row.deathSoundName;
    out.snakeType = row.snakeType;
    out.splinePath = row.splinePath;
    return out;
}

}  // namespace cb
