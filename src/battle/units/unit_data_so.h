// The parameter rows of the twelve unit kinds, one packed row per kind under
// "ScriptableObjects/<Kind>Data". They share no base: each begins with the same seven fields and
// goes on with the kind's own. Damage fields are coefficients on the attack power; critPercentage
// is a fraction and critDamage a factor.
#pragma once
#include <cstdint>
#include <string>

#include "core/data/shared_enums.h"
#include "engine/records/fields.h"

namespace cb {

// Pasted into eleven of the rows so that their heads stay alike. The pasted members must still be
// named in each row's FIELDS list, so a field added here goes into those eleven lists too. The
// notes inside are block comments because a line comment would swallow the continued lines after
// it. A new kind also needs its entry in kKinds, its case in WithRowType and its RegisterRowAsset
// call in unit_row.cpp.
#define CB_UNIT_ROW_HEAD                                                         \
    int32_t unitID = 0;                                                          \
    std::string unitName;        /* a text key */                                \
    std::string unitDescription; /* a text key */                                \
    std::string unitTemplate;    /* the object template, "Prefabs/Units/Thor" */ \
    std::string spritePath;                                                      \
    EUnitRaceType unitRaceType = EUnitRaceType::None;                            \
    std::string unitType;

// This row has no spritePath, so it spells out its head instead of pasting the shared one. InfoOf
// in unit_row.cpp is a template over all the rows and reads unitRaceType, unitName, unitTemplate,
// critPercentage and critDamage by name: a row that loses one of these five no longer builds.
struct MarineDataSO {
    int32_t unitID = 0;
    std::string unitName;
    std::string unitDescription;
    std::string unitTemplate;
    EUnitRaceType unitRaceType = EUnitRaceType::None;
    std::string unitType;
    // InfoOf tests for a member of this name at compile time. Under another name the row would
    // still build, but its UnitRowInfo would silently keep the default damage.
    float damage = 0;
    // As an interval, a larger value means slower fire: 0.5 gives two volleys a second, 2 gives
    // one every two seconds.
    float attackSpeed = 0;  // seconds between volleys
    float range = 0;        // from the bunker
    float projectileSpeed = 0;
    int32_t maxProjectileCount = 0;
    int32_t maxBounceCount = 0;
    bool canMove = false;
    float moveSpeed = 0;
    int32_t Penetration = 0;
    float critPercentage = 0;
    float critDamage = 0;
    // Names each member in declaration order, as the other rows do; a new member has to be added
    // here as well.
    FIELDS(unitID, unitName, unitDescription, unitTemplate, unitRaceType, unitType, damage, attackSpeed,
           range, projectileSpeed, maxProjectileCount, maxBounceCount, canMove, moveSpeed, Penetration,
           critPercentage, critDamage)
};

// Carries both a direct and a splash coefficient, as the Turret does, so InfoOf fills both figures
// of the UnitRowInfo.
struct MarauderDataSO {
    CB_UNIT_ROW_HEAD
    float damage = 0, splashDamage = 0, explosionRadius = 0, cooldown = 0, range = 0, knockBack = 0,
          critPercentage = 0, critDamage = 0, fanAngle = 0;
    FIELDS(unitID, unitName, unitDescription, unitTemplate, spritePath, unitRaceType, unitType, damage,
           splashDamage, explosionRadius, cooldown, range, knockBack, critPercentage, critDamage, fanAngle)
};

// With splashDamage and no damage member, the UnitRowInfo of this row keeps its default damage.
// Note that maxPierceCount is a float while maxBounceCount is an integer.
struct ArchonDataSO {
    CB_UNIT_ROW_HEAD
    float splashDamage = 0, duration = 0, damageInterval = 0, cooldown = 0, range = 0, width = 0,
          maxPierceCount = 0;
    int32_t maxBounceCount = 0;
    float critPercentage = 0, critDamage = 0, sweepingLaserMoveSpeed = 0;
    FIELDS(unitID, unitName, unitDescription, unitTemplate, spritePath, unitRaceType, unitType, splashDamage,
           duration, damageInterval, cooldown, range, width, maxPierceCount, maxBounceCount, critPercentage,
           critDamage, sweepingLaserMoveSpeed)
};

// Two sets of figures live side by side: cooldown and range, and the drones' own droneCooldown and
// droneRange. Changing one of a pair leaves the other as it was.
struct CarrierDataSO {
    CB_UNIT_ROW_HEAD
    float damage = 0;
    int32_t droneNumber = 0, droneAttackCount = 0;
    float cooldown = 0, range = 0;
    int32_t droneProjectileNumber = 0;
    float droneRange = 0, droneSpeed = 0, droneCooldown = 0, critPercentage = 0, critDamage = 0,
          pulseRadius = 0;
    FIELDS(unitID, unitName, unitDescription, unitTemplate, spritePath, unitRaceType, unitType, damage,
           droneNumber, droneAttackCount, cooldown, range, droneProjectileNumber, droneRange, droneSpeed,
           droneCooldown, critPercentage, critDamage, pulseRadius)
};

// The deadline clock of this unit already holds the moment of the next attack, so the clock
// functions for it in unit_pattern.cpp take no cooldown from the caller.
struct DragoonDataSO {
    CB_UNIT_ROW_HEAD
    float damage = 0, duration = 0, damageInterval = 0, cooldown = 0, range = 0;
    int32_t deflectCount = 0;
    float critPercentage = 0, critDamage = 0;
    FIELDS(unitID, unitName, unitDescription, unitTemplate, spritePath, unitRaceType, unitType, damage,
           duration, damageInterval, cooldown, range, deflectCount, critPercentage, critDamage)
};

// Another row with splashDamage alone, so a reader of UnitRowInfo must take the splash figure
// here.
struct DrFrostDataSO {
    CB_UNIT_ROW_HEAD
    float splashDamage = 0, duration = 0, width = 0, damageInterval = 0, slowEffect = 0, cooldown = 0,
          range = 0, critPercentage = 0, critDamage = 0;
    FIELDS(unitID, unitName, unitDescription, unitTemplate, spritePath, unitRaceType, unitType, splashDamage,
           duration, width, damageInterval, slowEffect, cooldown, range, critPercentage, critDamage)
};

// The bounce limit is named bounceCount, not maxBounceCount as in the Marine and Archon rows, so
// code generic over rows cannot reach it by one name.
struct TemplerDataSO {
    CB_UNIT_ROW_HEAD
    float damage = 0;
    int32_t bounceCount = 0;
    float bounceRange = 0, cooldown = 0, range = 0, projectileSpeed = 0;
    int32_t maxProjectileCount = 0;
    float critPercentage = 0, critDamage = 0;
    FIELDS(unitID, unitName, unitDescription, unitTemplate, spritePath, unitRaceType, unitType, damage,
           bounceCount, bounceRange, cooldown, range, projectileSpeed, maxProjectileCount, critPercentage,
           critDamage)
};

// Speed and count are named after missiles, where the Marine and Templer rows say projectileSpeed
// and maxProjectileCount.
struct TurretDataSO {
    CB_UNIT_ROW_HEAD
    float damage = 0, splashDamage = 0, explosionRadius = 0, cooldown = 0, range = 0, missileSpeed = 0,
          missileLifetime = 0;
    int32_t maxMissileCount = 0;
    float critPercentage = 0, critDamage = 0;
    FIELDS(unitID, unitName, unitDescription, unitTemplate, spritePath, unitRaceType, unitType, damage,
           splashDamage, explosionRadius, cooldown, range, missileSpeed, missileLifetime, maxMissileCount,
           critPercentage, critDamage)
};

// The radius is damageRadius, as for Thor and AirMan; the Marauder and the Turret call theirs
// explosionRadius.
struct VesselDataSO {
    CB_UNIT_ROW_HEAD
    float splashDamage = 0, damageRadius = 0, duration = 0, damageInterval = 0, cooldown = 0, range = 0,
          moveSpeed = 0, critPercentage = 0, critDamage = 0;
    FIELDS(unitID, unitName, unitDescription, unitTemplate, spritePath, unitRaceType, unitType, splashDamage,
           damageRadius, duration, damageInterval, cooldown, range, moveSpeed, critPercentage, critDamage)
};

// Has damage and no splashDamage, so the splash figure of its UnitRowInfo stays at the default.
struct NinjaDataSO {
    CB_UNIT_ROW_HEAD
    float damage = 0, cooldown = 0, range = 0;
    int32_t maxAttackCount = 0;
    float critPercentage = 0, critDamage = 0;
    FIELDS(unitID, unitName, unitDescription, unitTemplate, spritePath, unitRaceType, unitType, damage,
           cooldown, range, maxAttackCount, critPercentage, critDamage)
};

// The length of the attack is attackDuration here, not duration as in the other rows that have
// one.
struct ThorDataSO {
    CB_UNIT_ROW_HEAD
    float splashDamage = 0, damageRadius = 0, cooldown = 0, range = 0, critPercentage = 0, critDamage = 0,
          chargingDelay = 0, attackDuration = 0, damageInterval = 0;
    FIELDS(unitID, unitName, unitDescription, unitTemplate, spritePath, unitRaceType, unitType, splashDamage,
           damageRadius, cooldown, range, critPercentage, critDamage, chargingDelay, attackDuration,
           damageInterval)
};

// Has a damageInterval but no duration member.
struct AirManDataSO {
    CB_UNIT_ROW_HEAD
    float splashDamage = 0, damageRadius = 0, damageInterval = 0, projectileDistance = 0, projectileSpeed = 0,
          tractionForce = 0, cooldown = 0, range = 0, critPercentage = 0, critDamage = 0;
    FIELDS(unitID, unitName, unitDescription, unitTemplate, spritePath, unitRaceType, unitType, splashDamage,
           damageRadius, damageInterval, projectileDistance, projectileSpeed, tractionForce, cooldown, range,
           critPercentage, critDamage)
};

#undef CB_UNIT_ROW_HEAD

}  // namespace cb
