// The short guides after the lobby blocks: the patrol (open it, receive its reward), the dungeon
// list (open it, open the lucky dungeon; the end of the whole tutorial), and once outside the
// chain the equipment refinement, the first time an Epic or better item is worn.
#include "core/data/shared_enums.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "meta/patrol/patrol_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "tutorial/tutorial_manager.h"

namespace cb {

namespace {

constexpr int32_t kLobbyWalkBlock = 2, kPatrolBlock = 4, kDungeonBlock = 5;
constexpr int kBetweenPointersMs = 500;

}  // namespace

// ---------------------------------------------------------------- patrol

// The lobby's set-up and the level-up popup may both start the guide: one runs at a time, and
// each start tops the patrol up first so the receive pointer has something to receive.
engine::Task<> TutorialManager::StartPatrolTutorialAsync() {
    if (!IsBlockCompleted(3) || !ContentUnlockManager::IsUnlockedNow(EContentType::Feature_Patrol)) co_return;
    if (_isPatrolGuideRunning) co_return;
    _isPatrolGuideRunning = true;
    std::exception_ptr failure;
    try {
        EnsurePatrolRewardsForTutorial();
        co_await RunPatrolTutorialAsync();
    } catch (...) {
        failure = std::current_exception();
    }
    _isPatrolGuideRunning = false;
    if (failure) std::rethrow_exception(failure);
}

engine::Task<> TutorialManager::RunPatrolTutorialAsync() {
    SetStep(ETutorialStep::PatrolGuide);
    co_await RunTwoPointerGuideAsync(ETutorialTarget::PatrolButton, ETutorialTarget::PatrolReceiveButton);
    CompletePatrolTutorial();
}

// The patrol and dungeon guides: from the lobby's main screen, under the blocker, two pointers
// half a second apart.
engine::Task<> TutorialManager::RunTwoPointerGuideAsync(ETutorialTarget first, ETutorialTarget second) {
    co_await ResetToLobbyStateAsync();
    co_await PointUnderBlockerAsync(first);
    co_await engine::RealDelayMs(kBetweenPointersMs);
    co_await PointAndWaitAsync(second);
}

// Every other touch is swallowed while the pointer waits.
engine::Task<> TutorialManager::PointUnderBlockerAsync(ETutorialTarget target) {
    co_await ShowTutorialBlockerAsync();
    co_await PointAndWaitAsync(target);
}

void TutorialManager::CompletePatrolTutorial() {
    HideTutorialBlocker();
    AddCompletedBlock(kPatrolBlock);
    SetBlockAndStep(kDungeonBlock, ETutorialStep::DungeonGuide);
    SaveTutorialProgressAsync();
}

void TutorialManager::EnsurePatrolRewardsForTutorial() {
    try {
        auto patrol = Managers::Find<PatrolManager>();
        if (!patrol) return;
        for (const auto& [currency, amount] : patrol->CalculateAccumulatedRewards())
            if (amount > 0) return;
        patrol->AddPatrolTimeForTutorial(PatrolManager::kTutorialPatrolSeconds);
    } catch (const std::exception& error) {
        engine::Log::Warn("the patrol guide's reward was not topped up: {}", error.what());
    }
}

// ---------------------------------------------------------------- dungeon

engine::Task<> TutorialManager::StartDungeonTutorialAsync() {
    if (!IsBlockCompleted(3) || !ContentUnlockManager::IsUnlockedNow(EContentType::Feature_Dungeon))
        co_return;
    SetStep(ETutorialStep::DungeonGuide);
    co_await RunTwoPointerGuideAsync(ETutorialTarget::DungeonButton, ETutorialTarget::LuckyDungeonButton);
    CompleteDungeonTutorial();
}

void TutorialManager::CompleteDungeonTutorial() {
    HideTutorialBlocker();
    AddCompletedBlock(kDungeonBlock);
    CompleteTutorial();
}

// ---------------------------------------------------------------- equipment refinement

// The lobby walk has the player wear its first item, an Epic one now and then: a refinement pointer
// put up there raced the walk's own, and a quick tap on it left the walk without a pointer. The
// guide is left, unspent, for the next Epic worn after the walk.
void TutorialManager::TriggerEpicEquipmentRefinementTutorial(EquipmentType equipmentType) {
    if (_epicRefinementTutorialShown) return;
    if (_isActive && _currentBlock == kLobbyWalkBlock && !IsBlockCompleted(kLobbyWalkBlock)) return;
    _lastEquippedEpicEquipmentType = equipmentType;
    _epicRefinementTutorialShown = true;
    ShowEpicEquipmentRefinementTutorialAsync().Forget();
}

engine::Task<> TutorialManager::ShowEpicEquipmentRefinementTutorialAsync() {
    co_await GuardRefinementStepAsync(PointUnderBlockerAsync(ETutorialTarget::EnhancementTabButton));
}

engine::Task<> TutorialManager::ProcessEpicRefinementNavigationAsync(ETutorialTarget completedTarget) {
    co_await GuardRefinementStepAsync(RunRefinementReactionAsync(completedTarget));
}

engine::Task<> TutorialManager::RunRefinementReactionAsync(ETutorialTarget completedTarget) {
    if (completedTarget == ETutorialTarget::EnhancementTabButton) {
        co_await engine::RealDelayMs(kBetweenPointersMs);
        co_await ShowNavigationAsync(ETutorialTarget::WorkshopRefinementButton);
    } else if (completedTarget == ETutorialTarget::WorkshopRefinementButton) {
        co_await engine::RealDelayMs(kBetweenPointersMs);
        CompleteEpicRefinementTutorial();
    }
}

// The refinement guide lies outside the blocks and has no restart: a step that fails takes the
// blocker away and the guide ends there.
engine::Task<> TutorialManager::GuardRefinementStepAsync(engine::Task<> step) {
    try {
        co_await step;
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the refinement guide stopped: {}", error.what());
        HideTutorialBlocker();
    }
}

void TutorialManager::CompleteEpicRefinementTutorial() {
    HideTutorialBlocker();
    _progressData->epicRefinementTutorialShown = true;
    SaveTutorialProgressAsync();
}

}  // namespace cb
