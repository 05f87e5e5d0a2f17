#include "modes/punch_king/punch_king_dungeon_manager.h"

#include "core/managers/unbuilt.h"
#include "modes/punch_king/punch_king_game_result.h"
#include "player/currency/currency_type.h"

namespace cb {

void PunchKingDungeonManager::AddDamage(int64_t) { UNBUILT("punch king"); }
void PunchKingDungeonManager::SetEnrageTime(float) { UNBUILT("punch king"); }
void PunchKingDungeonManager::CheckEnrageCondition() { UNBUILT("punch king"); }
bool PunchKingDungeonManager::IsInGame() const {
    UNBUILT("punch king");
    return false;
}

namespace {
constexpr int32_t kDefaultTimeLimitSeconds = 300;
}

int32_t PunchKingDungeonManager::TimeLimitSeconds() const {
    UNBUILT("punch king");
    return kDefaultTimeLimitSeconds;
}
int64_t PunchKingDungeonManager::CurrentSessionDamage() const {
    UNBUILT("punch king");
    return 0;
}
int64_t PunchKingDungeonManager::TodayBestDamage() const {
    UNBUILT("punch king");
    return 0;
}
int64_t PunchKingDungeonManager::WeeklyBestDamage() const {
    UNBUILT("punch king");
    return 0;
}
int32_t PunchKingDungeonManager::CurrentBossID() const {
    UNBUILT("punch king");
    return 0;
}
int32_t PunchKingDungeonManager::GetTodayStageID() const {
    UNBUILT("punch king");
    return 0;
}
std::map<ECurrencyType, int32_t> PunchKingDungeonManager::GetRewardsForDamageAsDictionary(int64_t) const {
    UNBUILT("punch king");
    return {};
}

engine::Task<std::optional<PunchKingGameResult>> PunchKingDungeonManager::EndGameAsync(bool, bool) {
    UNBUILT("punch king");
    co_return std::nullopt;
}

int32_t PunchKingDungeonManager::CurrentChallenges() const {
    UNBUILT("punch king");
    return 0;
}
bool PunchKingDungeonManager::IsLobbyVisitedToday() const {
    UNBUILT("punch king");
    return true;
}

}  // namespace cb
