#include "lobby/screens/dungeon_modes.h"

#include <vector>

namespace cb {

namespace {

// Made on first use, as the registrations run from static initialisers in any order.
std::vector<DungeonModeRow>& Rows() {
    static std::vector<DungeonModeRow> rows;
    return rows;
}

}  // namespace

const DungeonModeRow* DungeonModes::Of(GameModeType mode) {
    for (const DungeonModeRow& row : Rows())
        if (row.mode == mode) return &row;
    return nullptr;
}

void DungeonModes::Register(const DungeonModeRow& row) {
    for (DungeonModeRow& held : Rows())
        if (held.mode == row.mode) {
            held = row;
            return;
        }
    Rows().push_back(row);
}

}  // namespace cb
