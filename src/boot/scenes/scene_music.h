// The music each scene's set-up starts, so that a load can have it made before it is played.
#pragma once
#include <string_view>

#include "boot/scenes/scene_names.h"

namespace cb::scenes {

inline constexpr std::string_view kGameMusic = "game_bgm";
inline constexpr std::string_view kLobbyMusic = "lobby_bgm";
inline constexpr std::string_view kTitleMusic = "title_bgm";

// Empty for a scene whose set-up starts none.
constexpr std::string_view MusicOf(std::string_view scene) {
    if (scene == kLobby) return kLobbyMusic;
    if (IsInGameplayScene(scene)) return kGameMusic;
    if (scene == kTitle) return kTitleMusic;
    return {};
}

}  // namespace cb::scenes
