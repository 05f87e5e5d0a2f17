// The name of the scene now loaded, as the screens compare it: "TitleScene", "LobbyScene",
// "GameScene" or "GuildBossScene".
#pragma once
#include <string>
#include <string_view>

namespace cb {

inline constexpr std::string_view kTitleSceneName = "TitleScene";
inline constexpr std::string_view kLobbySceneName = "LobbyScene";
inline constexpr std::string_view kGameSceneName = "GameScene";

std::string CurrentSceneName();
// True while a scene change is under way.
bool IsSceneLoading();

}  // namespace cb
