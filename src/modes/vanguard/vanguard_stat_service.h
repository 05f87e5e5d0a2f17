// The fortress attack level of the duel season: two bought counters, normal and premium, give the
// shown level and the attack power that the duel's damage, the uploaded loadout and the screens read.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/tasks/task.h"

namespace cb {

struct VanguardSaveData;

class VanguardStatService {
public:
    static constexpr float BaseAttack = 100;
    static constexpr float AttackPerLevel = 20;

    void Initialize(VanguardSaveData* saveData, std::function<engine::Task<>()> saveAsync);

    int32_t CurrentLevel() const;
    float AttackPower() const;
    static float GetAttackPowerAtLevel(int32_t level);
    // The next upgrade's price of that kind; it rises with the upgrades of that kind alone.
    int32_t GetUpgradeCost(bool premium) const;
    // The caller has checked and paid the price.
    void Upgrade(bool premium);

private:
    VanguardSaveData* _saveData = nullptr;
    std::function<engine::Task<>()> _saveAsync;
};

}  // namespace cb
