// The race tower's part in a battle: its floors as stages with the race's units, its opening card
// rounds and slot machine, its rank buff, its auto play and the way on from a floor's result.
#include "battle/mode/battle_modes.h"
#include "battle/mode/manager_calls.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_services.h"
#include "modes/race_tower/race_tower_stage_play_service.h"
#include "modes/race_tower/race_tower_tables.h"
#include "modes/race_tower/race_tower_utility.h"
#include "modes/race_tower/screens/race_tower_special_card_selection_ui.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

engine::Ref<RaceTowerManager> Tower() { return Managers::Find<RaceTowerManager>(); }

// Most calls go on to the race tower manager, looked up afresh through Tower() and given a neutral
// answer where there is none. Calls that build or populate a floor go to the stage play service
// instead, which exists only between StartStagePlay and EndStagePlay.
class RaceTowerBattleMode final : public BattleMode {
public:
    // IsOn asks which game mode the scene is in, while IsPresent asks whether the manager exists.
    // The two can differ, so one does not stand in for the other.
    bool IsOn() const override { return SceneManager::GameModeNow() == GameModeType::RaceTower; }
    bool IsPresent() const override { return static_cast<bool>(Tower()); }

    bool IsAutoSelectEnabled() const override {
        return AskManager(&RaceTowerManager::IsAutoSelectEnabled, false);
    }
    bool IsFastAutoProgress() const override {
        return AskManager(&RaceTowerManager::IsFastAutoProgress, false);
    }
    void EnterFastAutoProgress() override { TellManager(&RaceTowerManager::EnterFastAutoProgress); }
    void ExitFastAutoProgress() override { TellManager(&RaceTowerManager::ExitFastAutoProgress); }
    // The hero is driven only while auto-select is on and not suspended in this battle. A
    // suspension leaves the saved auto-select setting as it is.
    bool DrivesTheHero() const override {
        auto tower = Tower();
        return tower && tower->IsAutoSelectEnabled() && !tower->IsInGameAutoSuspended();
    }

    // A race missing from the table gives nullopt, which differs from a race listed with no units.
    // The list is returned by value, so a caller may change its copy.
    std::optional<std::vector<EUnitType>> UnitsOfRace(EUnitRaceType race) const override {
        const auto& table = RaceTowerUtility::AllUnitsByRace();
        auto found = table.find(race);
        if (found == table.end()) return std::nullopt;
        return found->second;
    }
    // Without a manager the answer is Human, so the caller gets a valid race and not an empty
    // value. StageDisplayName depends on this too.
    EUnitRaceType SelectedRaceType() const override {
        auto tower = Tower();
        return tower ? tower->SelectedRaceType() : EUnitRaceType::Human;
    }

    // Without a manager the caller gets a finished task, so it can await the result without a null
    // check.
    engine::Task<> StartModeGameAsync(int32_t stageId) override {
        auto tower = Tower();
        return tower ? tower->StartRaceTowerGameAsync(stageId) : engine::Task<>::Completed();
    }
    void StartStagePlay(IStageServiceContext&) override {
        // A stage play that was not ended is destroyed here before its reference is overwritten,
        // so two services are not left running side by side.
        if (_stagePlay) _stagePlay->Destroy();
        _stagePlay = engine::Ref<RaceTowerStagePlayService>(new RaceTowerStagePlayService());
    }
    // Clearing the reference after the destroy makes a second call harmless, and turns the
    // service-backed methods below back to their empty answers.
    void EndStagePlay() override {
        if (auto* service = _stagePlay.Get()) service->Destroy();
        _stagePlay = {};
    }
    // Outside a stage play there is no service, so the rounds are skipped and the task is already
    // complete.
    engine::Task<> ShowInitialCardSelectionsAsync(int32_t rounds, engine::CancelToken token) override {
        auto* service = _stagePlay.Get();
        return service ? service->ShowInitialCardSelectionsAsync(rounds, token) : engine::Task<>::Completed();
    }
    // The result is null when no stage play has started, so StartStagePlay has to come before this
    // call.
    std::shared_ptr<const StageDataSO> BuildFloorStage(const RaceTowerStageDataData* floor,
                                                       EUnitRaceType race) override {
        auto* service = _stagePlay.Get();
        return service ? service->BuildStageData(floor, race) : nullptr;
    }
    engine::Task<> SpawnRaceUnitsAndMinionsAsync(EUnitRaceType race) override {
        auto* service = _stagePlay.Get();
        return service ? service->SpawnRaceUnitsAndMinionsAsync(race) : engine::Task<>::Completed();
    }

    float RankBuffDamageBonus(EUnitType unit, EUnitRaceType race, int32_t enemyType) const override {
        return RaceTowerUtility::GetRankBuffDamageBonus(unit, race, enemyType);
    }

    // Gives what a floor's clear reward row lists, without paying or using up anything. A slot
    // counts only with a real currency and a positive amount: 100 of one currency beside an empty
    // second slot gives one pair. If both slots name the same currency, two pairs come back, not a
    // sum.
    std::vector<std::pair<ECurrencyType, int32_t>> StageRewards(int32_t stageId) const override {
        std::vector<std::pair<ECurrencyType, int32_t>> rewards;
        auto tower = Tower();
        const RaceTowerRewardDataData* row = tower ? tower->GetRewardData(stageId) : nullptr;
        if (!row) return rewards;
        if (row->rewardType1 != ECurrencyType::None && row->rewardAmount1 > 0)
            rewards.emplace_back(row->rewardType1, row->rewardAmount1);
        if (row->rewardType2 != ECurrencyType::None && row->rewardAmount2 > 0)
            rewards.emplace_back(row->rewardType2, row->rewardAmount2);
        return rewards;
    }
    // Without a manager the answer is 0, which the manager's own floor walks also read as the end
    // of the tower, since they go on only while the id is above 0.
    int32_t NextStageId(int32_t stageId) const override {
        auto tower = Tower();
        return tower ? tower->StageService().GetNextStageID(stageId) : 0;
    }
    bool CanChallenge(int32_t race) const override {
        return AskManager(&RaceTowerManager::CanChallenge, false, race);
    }
    bool CanClaimReward(int32_t race) const override {
        return AskManager(&RaceTowerManager::CanClaimReward, false, race);
    }
    bool IsNoRewardWarnDismissedToday(int32_t race) const override {
        return AskManager(&RaceTowerManager::IsNoRewardWarnDismissedToday, false, race);
    }
    // The request is started and not awaited, so the caller gets no word of how it ended.
    void RequestEnterStage(int32_t stageId, int32_t race) override {
        if (auto tower = Tower()) tower->StageService().RequestEnterStageAsync(stageId, race).Forget();
    }

    bool IsSpecialCardSelectionOpen() const override {
        engine::Ref<UIManager> ui = UIManager::Find();
        return ui && ui->IsOpened<RaceTowerSpecialCardSelectionUI>();
    }
    void ShowSpecialCardSelection(int32_t playerLevel) override {
        if (engine::Ref<UIManager> ui = UIManager::Find())
            ui->Show<RaceTowerSpecialCardSelectionUI>({playerLevel});
    }
    // The name is made for the race selected at the moment, so asking about another race's floor
    // still gives the selected race's wording.
    std::optional<std::string> StageDisplayName(int32_t stageId) const override {
        return RaceTowerUtility::GetStageName(stageId, static_cast<int32_t>(SelectedRaceType()));
    }

private:
    // Null outside a stage play, so each method that uses it checks it first.
    engine::Ref<RaceTowerStagePlayService> _stagePlay;
};

const BattleModeRegistration<RaceTowerBattleMode> kRaceTowerBattleMode(GameModeType::RaceTower);

}  // namespace

}  // namespace cb
