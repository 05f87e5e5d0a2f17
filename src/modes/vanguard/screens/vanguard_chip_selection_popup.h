// The duel mode's chip choice, which the pass rewards of a chip-select box open. Only what the
// passes call is declared so far.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/tasks/task.h"

namespace cb {

class VanguardChipSelectionPopup {
public:
    // Lets the player pick one chip of the group: its id, an empty id when the popup was closed,
    // none when the popup cannot be shown.
    static engine::Task<std::optional<std::string>> ShowAndGetSelectionAsync(
        int32_t groupId, std::string titleKey, std::optional<std::string> preselected);
};

}  // namespace cb
