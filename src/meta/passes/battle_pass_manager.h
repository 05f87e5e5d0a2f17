// The battle passes. Only what other features call is declared so far.
#pragma once
#include <cstdint>
#include <string>

#include "core/managers/base_manager.h"

namespace cb {

class BattlePassManager : public BaseManager {
public:
    // Adds experience to the pass of that id ("MinionBattlePass" for the minion pass).
    void AddBattlePassXP(const std::string& passTypeId, int32_t xp);
};

}  // namespace cb
