// Every call that the bunker makes into neighbours that are not in the game yet or are being built
// beside it: the damage calculation and damage texts, the chip effects, the player's units, the
// tutorial's speech box, the horde buffs and the punch king run. Each answers as a battle without
// that neighbour would (no attack power, no chip, no unit, no screen); the bodies change as the
// neighbours land, the callers do not.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/tasks/task.h"

namespace cb {

class BunkerLinks {
public:
    // One global chip effect, in the chip service's order.
    struct ChipEffect {
        float effectValue = 0;
        float subEffectValue = 0;
    };
    static std::vector<ChipEffect> GlobalChipEffects(int32_t effectType);

    // The damage calculation.
    static bool HasDamageCalculator();
    static float BaseAttackPower();
    static void ShowDefenseText(const std::string& key, engine::Vec2 position);
    // Speeds up the running cooldown of every living unit of the player.
    static void AccelerateAllUnitCooldowns(float percent);

    // The lobby and the modes.
    static bool IsPunchKingRunInProgress();
    // The horde's daily bunker health buff in percent, when one is active.
    static std::optional<float> HordeBunkerHealthPercent();
    // Shows a tutorial text and completes when the player hides it; false when it cannot open.
    static engine::Task<bool> ShowTutorialTextAsync(std::string key);
    static void LogTutorialStep(std::string eventName);
};

// The chip effect kinds that the bunker reads.
namespace bunker_chips {
constexpr int32_t kBunkerDefense = 201;
constexpr int32_t kBunkerCriticalDefense = 203;
constexpr int32_t kBunkerCriticalImmunity = 204;
constexpr int32_t kBunkerReflectShield = 205;
constexpr int32_t kBunkerHealOnKill = 208;
constexpr int32_t kBunkerHealOnEliteBossKill = 209;
constexpr int32_t kBunkerWaveOnHealthLoss = 578;
constexpr int32_t kBunkerWaveKillCooldownAcceleration = 579;
constexpr int32_t kBunkerWaveDamagePercent = 599;

struct Sums {
    float value = 0;
    float sub = 0;
};
Sums Sum(int32_t effectType);
}  // namespace bunker_chips

}  // namespace cb
