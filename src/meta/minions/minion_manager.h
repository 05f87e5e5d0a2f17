// The player's minions. Only what the shared widgets read is declared so far.
#pragma once
#include <cstdint>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "player/currency/currency_type.h"

namespace engine {
class Node;
}

namespace cb {

struct GuildRentalMinionLoadoutEntry;

struct MinionDataSO {
    int32_t minionId = 0;
    ECurrencyType rankupCurrencyType = ECurrencyType::None;  // the minion's pieces
    EUnitRaceType raceType = EUnitRaceType::None;
};

class MinionManager : public BaseManager {
public:
    static constexpr float DefaultAttackCoefficient = 50;

    const std::vector<MinionDataSO>& GetAllMinionData() const;

    // What the battle asks.
    float GetMinionAtkCoefficient(int32_t minionId) const;  // percent of the player's attack
    const MinionDataSO* GetMinionData(int32_t minionId) const;
    int32_t GetTotalPassiveAtk() const;
    float GetTotalUnitDamageBonusPercent() const;
    std::vector<engine::Ref<engine::Node>> GetSpawnedControllers() const;
    void SpawnEquippedMinions(engine::Node* hero);
    engine::Node* SpawnRentalMinion(const GuildRentalMinionLoadoutEntry& entry, engine::Node* anchor,
                                    engine::Vec2 position);
};

}  // namespace cb
