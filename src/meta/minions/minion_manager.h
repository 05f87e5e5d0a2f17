// The player's minions. Only what the shared widgets read is declared so far.
#pragma once
#include <cstdint>
#include <vector>

#include "core/managers/base_manager.h"
#include "player/currency/currency_type.h"

namespace cb {

struct MinionDataSO {
    int32_t minionId = 0;
    ECurrencyType rankupCurrencyType = ECurrencyType::None;  // the minion's pieces
};

class MinionManager : public BaseManager {
public:
    const std::vector<MinionDataSO>& GetAllMinionData() const;
};

}  // namespace cb
