/*
 * Counts defeats in OnGameOver and clears them in OnStageCleared, keeping the offer streak and the
 * guide streak apart because they follow different rules for voluntary exits. The armed flags
 * outlive the battle until an offer, a clear or, for the guide, the next defeat resets them.
 */
#include "boot/battle_end/failure_streaks.h"

#include "boot/scenes/scene_names.h"

namespace cb {

bool FailureStreaks::OnGameOver(const GameOverFacts& facts) {
    // A voluntary exit at level 9 does not count here; at level 10 it does.
    bool countsForOffers = facts.playerLevel > kLevelCountingVoluntaryExits || !facts.voluntaryExit;
    bool countFailure = false;
    if (countsForOffers) {
        if (stages::IsNormalOrEliteStage(facts.stageId)) {
            ++consecutiveFailCount_;
            eligibleClearPkgPopup_ = true;
        }
        lastStageFailedForEquipmentPackage_ = true;
        // Stricter than the offers: a voluntary exit never raises the saved count, whatever the
        // level.
        countFailure = !facts.voluntaryExit && facts.stageId > 0;
    }
    UpdateClearGuideStreak(facts);
    return countFailure;
}

void FailureStreaks::UpdateClearGuideStreak(const GameOverFacts& facts) {
    // Armed anew by each defeat, so an uncounted exit disarms the guide although its count stays.
    eligibleClearGuidePopup_ = false;
    if (!stages::IsNormalStage(facts.stageId)) return;
    if (facts.stageId != lastFailedNormalStage_) {
        lastFailedNormalStage_ = facts.stageId;
        normalStageConsecutiveFailCount_ = 0;
    }
    // Giving up early says little about being stuck; giving up late does.
    bool counted =
        !facts.voluntaryExit || (facts.wavesReached && *facts.wavesReached >= kWavesForVoluntaryGuideFailure);
    if (!counted) return;
    ++normalStageConsecutiveFailCount_;
    if (normalStageConsecutiveFailCount_ >= kGuideFailuresToArm) eligibleClearGuidePopup_ = true;
}

void FailureStreaks::OnStageCleared(int32_t stageId) {
    if (stageId >= 1) {
        consecutiveFailCount_ = 0;
        eligibleClearPkgPopup_ = false;
    }
    lastStageFailedForEquipmentPackage_ = false;
    if (stages::IsNormalStage(stageId)) {
        eligibleClearGuidePopup_ = false;
        lastFailedNormalStage_ = 0;
        normalStageConsecutiveFailCount_ = 0;
    }
}

bool FailureStreaks::TryPassClearPackageGate(const std::function<float()>& draw) {
    if (!IsClearPackageGateArmed()) return false;
    // The first armed failure of a run always gets its offer.
    if (!hasShownFirstFailPopup_) {
        // The fail count is kept here, so after a first offer at count 1 the next counted defeat
        // makes 2 and allows a draw.
        eligibleClearPkgPopup_ = false;
        hasShownFirstFailPopup_ = true;
        return true;
    }
    if (consecutiveFailCount_ >= kFailuresForRandomOffer && draw() < kRandomOfferChance) {
        eligibleClearPkgPopup_ = false;
        consecutiveFailCount_ = 0;
        return true;
    }
    // A lost draw leaves flag and count alone, so the next call may draw again.
    return false;
}

}  // namespace cb
