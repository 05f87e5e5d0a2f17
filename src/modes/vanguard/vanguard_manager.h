// The duel mode's season and matches. Only what the battle screens call is declared so far.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "core/managers/base_manager.h"

namespace cb {

enum class ECurrencyType : int32_t;

class VanguardManager : public BaseManager {
public:
    // The stage ids of the current match's rounds; empty without a save record.
    std::vector<int32_t> GetMatchStageIds();
    // What a match clear would pay now, as (currency, amount) pairs.
    std::vector<std::pair<ECurrencyType, int32_t>> PreviewMatchClearRewards() const;
};

}  // namespace cb
