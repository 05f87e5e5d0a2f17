// The two run-time failure streaks that the end of a battle keeps and the lobby's offers consume:
// one over normal and elite stages that arms the clear-package offer, one per normal stage that
// arms the clear guide. Nothing here is saved; a new run starts clean.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace cb {

struct GameOverFacts {
    int32_t stageId = -1;
    int32_t playerLevel = 0;
    bool voluntaryExit = false;
    // Waves reached (the stage manager's index + 1); nothing without a stage manager.
    std::optional<int32_t> wavesReached;
};

class FailureStreaks {
public:
    // Players above this level count a voluntary exit as a failure for the offers.
    static constexpr int32_t kLevelCountingVoluntaryExits = 9;
    // A voluntary exit counts toward the clear guide only after this many waves.
    static constexpr int32_t kWavesForVoluntaryGuideFailure = 10;
    static constexpr int32_t kGuideFailuresToArm = 2;
    static constexpr int32_t kFailuresForRandomOffer = 2;
    static constexpr float kRandomOfferChance = 0.3f;

    // True when the stage's failure count in the progress record should go up.
    bool OnGameOver(const GameOverFacts& facts);
    void OnStageCleared(int32_t stageId);

    // The gate in front of the forced clear-package offer; consumes it when it passes. `draw`
    // gives a uniform value in [0, 1) and is asked only when the random rule applies.
    bool TryPassClearPackageGate(const std::function<float()>& draw);
    // The gate's prediction without the draw: armed and counting.
    bool IsClearPackageGateArmed() const { return eligibleClearPkgPopup_ && consecutiveFailCount_ != 0; }
    // A counted failure since the last clear has armed the clear-package offer.
    bool IsClearPackageOfferArmed() const { return eligibleClearPkgPopup_; }

    // Read and cleared by the equipment offer; the revival offer only reads it.
    bool LastStageFailed() const { return lastStageFailedForEquipmentPackage_; }
    void ConsumeLastStageFailed() { lastStageFailedForEquipmentPackage_ = false; }

    bool IsClearGuideDue() const { return eligibleClearGuidePopup_; }
    void OnClearGuideShown() {
        eligibleClearGuidePopup_ = false;
        normalStageConsecutiveFailCount_ = 0;
    }

    int32_t ConsecutiveFailCount() const { return consecutiveFailCount_; }
    int32_t NormalStageConsecutiveFailCount() const { return normalStageConsecutiveFailCount_; }
    int32_t LastFailedNormalStage() const { return lastFailedNormalStage_; }

private:
    void UpdateClearGuideStreak(const GameOverFacts& facts);

    int32_t consecutiveFailCount_ = 0;
    bool eligibleClearPkgPopup_ = false;
    bool hasShownFirstFailPopup_ = false;
    bool lastStageFailedForEquipmentPackage_ = false;
    int32_t lastFailedNormalStage_ = 0;
    int32_t normalStageConsecutiveFailCount_ = 0;
    bool eligibleClearGuidePopup_ = false;
};

}  // namespace cb
