// One unit's plain hits over a crowd, as a rupture's line lands them, one enemy after another
// (BaseEnemyController::TakeWalkHit). What decides whether a hit can take the short path and does
// not depend on the enemy hit (the attacker, the evasion fields, the chips, the Ark's mode), the
// services the hit reaches (the statistics, the book, the damage numbers), whether the hero's
// chips hear of it, and the book's factor of the last kind hit are decided at the walk's first
// hit, not at each one. They stand until a hit does what could change them: a kill (the book's
// level, the chips' lists, the enemies about), a hit that the full pipeline or a derived kind's
// TakeDamage takes (skills, procs, events), a message that the hero's chips hear; and a change of
// the chip lists or of the managers is asked at every hit.
#pragma once
#include <cstdint>

#include "battle/enemies/attacker_chips.h"
#include "core/data/shared_enums.h"

namespace cb {

class DamageTextManager;
class EnemyBookManager;
class GameStatisticsManager;

class HitWalk {
public:
    // The walk's hits: each of `damage`, of the unit's race, not critical, on enemies of the side
    // given.
    HitWalk(float damage, EUnitRaceType race, EUnitType unit, bool isOpponent)
        : _damage(damage), _race(race), _unit(unit), _isOpponent(isOpponent) {}
    HitWalk(const HitWalk&) = delete;
    HitWalk& operator=(const HitWalk&) = delete;

    float Damage() const { return _damage; }
    EUnitRaceType Race() const { return _race; }
    EUnitType Unit() const { return _unit; }
    bool IsOpponent() const { return _isOpponent; }

private:
    friend class BaseEnemyController;
    // The next hit decides again.
    void Forget() { _decided = false; }
    // After a hit that the full pipeline took: only a short path that the walk decided open can
    // have been closed by it. One decided closed leaves every hit to the full pipeline, which is
    // right in every case, until the chip lists or the managers change.
    void ForgetIfPlain() {
        if (_plain) _decided = false;
    }

    const float _damage;
    const EUnitRaceType _race;
    const EUnitType _unit;
    const bool _isOpponent;
    // The walk's hits read the attacker's chips as one, as the hits of one intake do.
    const AttackerChips::HitScope _hits;
    bool _decided = false;
    // Whether the short path is open to the walk's hits, on an enemy that allows it.
    bool _plain = false;
    // Whether the hero's chips hear of a landed hit.
    bool _heard = false;
    // The book's factor of the kind last hit.
    bool _bookKindKnown = false;
    int32_t _bookKind = 0;
    float _bookFactor = 1;
    // The chip lists' changes and the managers' registry as the walk decided.
    uint64_t _listChanges = 0;
    uint64_t _registryStamp = 0;
    GameStatisticsManager* _statistics = nullptr;
    const EnemyBookManager* _book = nullptr;
    const DamageTextManager* _texts = nullptr;
};

}  // namespace cb
