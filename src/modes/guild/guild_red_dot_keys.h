// The ids of the guild mission badges, built alike by the badge checks and the guild screens.
#pragma once
#include <cstdint>
#include <string>

#include "engine/values/composite_format.h"

namespace cb {

struct GuildRedDotKeys {
    static constexpr std::string_view Mission = "Lobby.Guild.Mission";
    static std::string MissionQuest(int32_t questId) { return engine::Compose("{0}.{1}", Mission, questId); }
    static std::string MissionProgress(int32_t tierIndex) {
        return engine::Compose("{0}.Progress_{1}", Mission, tierIndex);
    }
};

}  // namespace cb
