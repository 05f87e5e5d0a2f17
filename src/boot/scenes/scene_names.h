// The app's four scenes by name, and the stage-id ranges that decide which mode screen the lobby
// reopens after a battle. Names are what the engine's scene registry and the bus events carry.
#pragma once
#include <cstdint>
#include <string_view>

namespace cb::scenes {

inline constexpr std::string_view kTitle = "TitleScene";
inline constexpr std::string_view kLobby = "LobbyScene";
inline constexpr std::string_view kGame = "GameScene";
// The guild raid fights in a scene of its own; every other battle mode uses kGame.
inline constexpr std::string_view kGuildBoss = "GuildBossScene";

inline constexpr bool IsInGameplayScene(std::string_view name) { return name == kGame || name == kGuildBoss; }

}  // namespace cb::scenes

namespace cb::stages {

// The first stage of a new account, started by the tutorial.
inline constexpr int32_t kFirstStage = 2001;

inline constexpr bool IsNormalStage(int32_t id) { return id >= 2000 && id <= 2999; }
// Normal and elite stages: the ones whose failures arm the clear-package offer.
inline constexpr bool IsNormalOrEliteStage(int32_t id) { return id >= 2000 && id <= 3999; }
inline constexpr bool IsHordeStage(int32_t id) { return id >= 4000 && id <= 4999; }
inline constexpr bool IsLuckyStage(int32_t id) { return id >= 5000 && id <= 5999; }
inline constexpr bool IsPunchKingStage(int32_t id) { return id >= 7000 && id <= 7999; }
inline constexpr bool IsRaceTowerStage(int32_t id) { return id >= 10000 && id <= 11000; }

// A stage whose mode has its own lobby screen to return to. The gold dungeon's ids (6001 up) are
// claimed by the seasonal Ark ladder, which tells them apart by the game mode.
inline constexpr bool IsDungeonStage(int32_t id) {
    return IsHordeStage(id) || IsLuckyStage(id) || IsPunchKingStage(id) || IsRaceTowerStage(id);
}

}  // namespace cb::stages
