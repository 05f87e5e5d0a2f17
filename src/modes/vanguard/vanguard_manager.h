// The duel mode's season and matches. Only what the battle screens and the lobby call is declared
// so far.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"

namespace cb {

enum class ECurrencyType : int32_t;

class VanguardManager : public BaseManager {
public:
    // The stage ids of the current match's rounds; empty without a save record.
    std::vector<int32_t> GetMatchStageIds();
    // What a match clear would pay now, as (currency, amount) pairs.
    std::vector<std::pair<ECurrencyType, int32_t>> PreviewMatchClearRewards() const;
    // Enters the duel lobby: the season entry and its screen.
    engine::Task<> TryEnterVanguardLobbyAsync();
};

}  // namespace cb
