// The modes that the dungeon list opens. Each mode registers its row from its own folder, so that
// a new mode needs no edit of the list; a slot of the list's layout names its game mode, and a
// slot whose mode has no row stays locked and does nothing when pressed.
//
//     const DungeonModeRegistration kRow({.mode = GameModeType::RaceTower,
//                                         .content = EContentType::Dungeon_RaceTower,
//                                         .redDot = "Lobby.Dungeon.RaceTower",
//                                         .screen = "RaceTowerLobbyUI"});
#pragma once
#include <optional>
#include <string_view>

#include "boot/scenes/game_mode_type.h"
#include "core/features/content_gate.h"
#include "engine/tasks/task.h"

namespace cb {

struct DungeonModeRow {
    GameModeType mode = GameModeType::Standard;
    std::optional<EContentType> content;  // the gate of the player's level; none: always open
    std::string_view redDot;              // the badge node of the slot; empty: no badge
    std::string_view screen;              // the mode's lobby, which a press opens
    bool hidesList = false;               // the lobby takes the list's place
    // The remote switch of the mode; none: always on.
    bool (*isSwitchedOn)() = nullptr;
    // A mode that asks the server before its lobby opens does so here, and opens the lobby itself;
    // none: a press opens the screen. The slot takes no second press until it ends.
    engine::Task<> (*enter)() = nullptr;
};

class DungeonModes {
public:
    // The row registered for `mode`, or null.
    static const DungeonModeRow* Of(GameModeType mode);
    // From a static initialiser of the mode's own file; a second row for one mode replaces the first.
    static void Register(const DungeonModeRow& row);
};

struct DungeonModeRegistration {
    explicit DungeonModeRegistration(const DungeonModeRow& row) { DungeonModes::Register(row); }
};

}  // namespace cb
