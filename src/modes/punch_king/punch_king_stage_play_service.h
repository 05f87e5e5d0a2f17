// The punch king battle's stage service: the initial card rounds, then the game start that opens the
// HUD's countdown and the stage's wave loop, and the game over that ends the run and shows its
// result. The stage is never cleared: only the damage counts.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/flow/stage/base_stage_play_service.h"
#include "battle/flow/stage/i_stage_service_context.h"
#include "engine/tasks/cancel.h"

namespace cb {

struct CardDataSO;
class PunchKingDungeonManager;
class UIManager;
struct PunchKingGameOverEventData;

class PunchKingStagePlayService : public BaseStagePlayService {
public:
    static constexpr int32_t CARD_CHOICE_COUNT = 4;
    static bool IsPunchKingStageID(int32_t stageId) { return stageId >= 7000 && stageId <= 7999; }

    void Initialize(IStageServiceContext* context) override;
    void ResetState() override;
    void Cleanup() override;
    bool CheckClearCondition() override { return false; }
    void OnStageCompleted() override {}

    engine::Task<> StartPunchKingGameFlowAsync(engine::CancelToken token);
    engine::Task<> ShowInitialCardSelectionsAsync(engine::Ref<UIManager> screens,
                                                  engine::Ref<PunchKingDungeonManager> punchKing,
                                                  engine::CancelToken token);
    void OnInitialCardSelectionComplete() { _isWaitingForCardSelection = false; }
    // The choices of one opening round: up to four cards, none when fewer can be offered.
    std::vector<const CardDataSO*> GenerateCardChoices() const;
    engine::Task<> StartStageByIDAsync(int32_t stageId, engine::CancelToken token);

    bool IsCardSelectionComplete = false;
    bool IsGameStarted() const { return _isGameStarted; }

private:
    void OnPunchKingGameStart();
    void OnPunchKingGameOver(const PunchKingGameOverEventData& data);
    engine::Task<> EndRunAndShowResultAsync(bool isTimeOut, bool isBunkerDestroyed);

    bool _isGameStarted = false;
    bool _isWaitingForCardSelection = false;
    engine::CancelToken _gameToken;
};

}  // namespace cb
