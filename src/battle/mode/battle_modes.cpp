#include "battle/mode/battle_modes.h"

#include <array>
#include <stdexcept>

#include "engine/values/enum_names.h"

namespace cb {

namespace {

// Room for every game mode; a value past it has no part and reads as the standard battle.
constexpr size_t kModeSlots = 16;

// Made on first use, as the registrations run from static initialisers in any order.
std::array<std::unique_ptr<BattleMode>, kModeSlots>& Parts() {
    static std::array<std::unique_ptr<BattleMode>, kModeSlots> parts;
    return parts;
}

BattleMode& Standard() {
    static BattleMode standard;
    return standard;
}

}  // namespace

BattleMode& BattleModes::Of(GameModeType mode) {
    std::unique_ptr<BattleMode>* part = engine::AtEnum(Parts(), mode);
    return part && *part ? **part : Standard();
}

// A mode whose value lies past the slots would play as the standard battle without a word: its
// registration refuses at start instead.
void BattleModes::Register(GameModeType mode, std::unique_ptr<BattleMode> part) {
    std::unique_ptr<BattleMode>* slot = engine::AtEnum(Parts(), mode);
    if (!slot)
        throw std::logic_error("no battle slot for game mode " + engine::EnumName(mode) +
                               "; widen kModeSlots");
    *slot = std::move(part);
}

bool BattleModes::IsRegistered(GameModeType mode) {
    std::unique_ptr<BattleMode>* part = engine::AtEnum(Parts(), mode);
    return part && *part;
}

}  // namespace cb
