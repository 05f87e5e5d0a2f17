// Which mode takes part in a battle, found by its game mode. Each mode registers its part from its
// own folder (BattleModeRegistration below), so the battle names no mode's code: it asks
// `BattleModes::Of(GameModeType::Ark)` and gets the Ark's part, or the standard battle's answers
// when no mode registered for it.
#pragma once
#include <memory>

#include "battle/mode/battle_mode.h"
#include "boot/scenes/game_mode_type.h"

namespace cb {

class BattleModes {
public:
    // The part registered for `mode`, or one that answers as the standard battle does.
    static BattleMode& Of(GameModeType mode);
    // From a static initialiser of the mode's own file; a second registration for one game mode
    // replaces the first, and one for a value past the modes' room throws std::logic_error.
    static void Register(GameModeType mode, std::unique_ptr<BattleMode> part);
    // Whether the part registered for `mode` runs the battle now.
    static bool IsOn(GameModeType mode) { return Of(mode).IsOn(); }
    // Whether a mode registered for `mode`.
    static bool IsRegistered(GameModeType mode);
};

// `static const BattleModeRegistration<ArkBattleMode> kArk(GameModeType::Ark);`
template <class T>
struct BattleModeRegistration {
    explicit BattleModeRegistration(GameModeType mode) { BattleModes::Register(mode, std::make_unique<T>()); }
};

}  // namespace cb
