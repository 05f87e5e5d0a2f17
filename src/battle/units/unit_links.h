// Every call that the units and the damage calculator make into their battle neighbours: the
// bunker's progression (upgrades, skills, skins), the bunker in battle and the card service. Each
// answers as a battle without that neighbour would: no bonus, no bunker, no card.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/math/vec2.h"

namespace cb {

class BaseSystemManager;
class CardManager;
class UnitController;

class UnitLinks {
public:
    // The bunker's progression.
    static float BunkerSkillHeroDamageBonus();  // percent
    static float BunkerSkinAttackIncrease();
    static int32_t BunkerUpgradeAttackIncrease();
    static int32_t BunkerUpgradeCriticalDamageIncrease();  // percent

    // The bunker in battle: whether one stands, where, and its health as a fraction.
    static bool HasCurrentBunker();
    static bool IsBunkerActive();
    static engine::Vec2 BunkerPosition();
    static float BunkerHealthRatio();
    // The same through the bunker service a caller holds (null for none).
    static bool HasCurrentBunker(const BaseSystemManager* bases);
    static engine::Vec2 BunkerPosition(const BaseSystemManager* bases);
    static float BunkerHealthRatio(const BaseSystemManager* bases);
    // The current bunker's health as a fraction, none without a bunker: one look-up of it, as a
    // hit's chips ask at every hit.
    static std::optional<float> CurrentBunkerHealthRatio(const BaseSystemManager* bases);
    static float OldBunkerHealthRatio(const BaseSystemManager* bases);  // PROBE: the three look-ups

    // The card service.
    static bool HasCardService();
    static int32_t AcquiredCardCount();
    static int32_t AcquiredCardCount(const CardManager* cards);
    static void ApplyVanguardSeasonCardsToUnit(UnitController* unit);
};

}  // namespace cb
