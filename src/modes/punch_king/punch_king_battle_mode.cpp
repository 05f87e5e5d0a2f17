// The punch king's part in a battle: its run in place of the waves, the boss's rage and the damage
// it takes, the run's clock, bests and rewards, each asked of the punch king manager.
#include "battle/mode/battle_modes.h"
#include "battle/mode/manager_calls.h"
#include "battle/mode/mode_stage_play.h"
#include "boot/scenes/scene_manager.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"
#include "modes/punch_king/punch_king_stage_play_service.h"

namespace cb {

namespace {

// Keeps no run data of its own: answers come from the manager at each call, so nothing here can go
// stale between runs. Being in an unnamed namespace, the class is reached from other files only
// through the BattleMode interface.
class PunchKingBattleMode final : public BattleMode {
public:
    // Being on depends on the scene's current game mode, while being present depends on the
    // manager existing. The two are independent, so one does not imply the other.
    bool IsOn() const override { return SceneManager::GameModeNow() == GameModeType::PunchKing; }
    bool IsPresent() const override { return static_cast<bool>(Managers::Find<PunchKingDungeonManager>()); }

    void StartStagePlay(IStageServiceContext& context) override { _stagePlay.Start(context); }
    void EndStagePlay() override { _stagePlay.End(); }
    engine::Task<> StartGameFlowAsync(engine::CancelToken token) override {
        auto* service = _stagePlay.Get();
        // Without a service the caller gets an already completed task, so it can await the flow
        // without a null check.
        return service ? service->StartPunchKingGameFlowAsync(token) : engine::Task<>::Completed();
    }

    bool IsInGame() const override { return AskManager(&PunchKingDungeonManager::IsInGame, false); }
    // The fallback is -1, unlike the 0 of the other numeric questions, so callers must be ready
    // for a negative ID.
    int32_t CurrentBossID() const override { return AskManager(&PunchKingDungeonManager::CurrentBossID, -1); }
    int32_t GetTodayStageID() const override {
        return AskManager(&PunchKingDungeonManager::GetTodayStageID, 0);
    }
    int32_t TimeLimitSeconds() const override {
        return AskManager(&PunchKingDungeonManager::TimeLimitSeconds, 0);
    }
    void SetEnrageTime(float seconds) override {
        TellManager(&PunchKingDungeonManager::SetEnrageTime, seconds);
    }
    void CheckEnrageCondition() override { TellManager(&PunchKingDungeonManager::CheckEnrageCondition); }
    void AddDamage(int64_t damage) override { TellManager(&PunchKingDungeonManager::AddDamage, damage); }
    int64_t CurrentSessionDamage() const override {
        return AskManager(&PunchKingDungeonManager::CurrentSessionDamage, 0);
    }
    int64_t TodayBestDamage() const override {
        return AskManager(&PunchKingDungeonManager::TodayBestDamage, 0);
    }
    int64_t WeeklyBestDamage() const override {
        return AskManager(&PunchKingDungeonManager::WeeklyBestDamage, 0);
    }
    std::map<ECurrencyType, int32_t> GetRewardsForDamageAsDictionary(int64_t damage) const override {
        // The braces are the fallback, an empty map; the damage after it is the argument for the
        // manager's method.
        return AskManager(&PunchKingDungeonManager::GetRewardsForDamageAsDictionary, {}, damage);
    }

private:
    // The mode's only state; starting, ending and the game flow all go through this one holder.
    ModeStagePlay<PunchKingStagePlayService> _stagePlay;
};

// Constructed during static initialisation, before anything calls into this file by name. The mode
// given here is the same one IsOn compares with, and the two must stay in step.
const BattleModeRegistration<PunchKingBattleMode> kPunchKingBattleMode(GameModeType::PunchKing);

}  // namespace

}  // namespace cb
