/*
 * Picks the configurator for a mode and runs that mode's own step before the game starts. The
 * standard and endless steps finish at once. The guild raid's step is a chain of waits: entrance,
 * bunker, starting units, battle screen, card picks, each needing the ones before it to be done.
 * The card picks wait on a flag that an event handler clears, so a pick runs across frames.
 */
#include "battle/flow/configurators/game_mode_configurator.h"

#include "boot/scenes/scene_manager.h"

#include "battle/flow/battle_neighbours.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/mode/battle_modes.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"

namespace cb {

IGameModeConfigurator* MakeGameModeConfigurator(GameModeType mode) {
    switch (mode) {
        case GameModeType::Endless:
            return new EndlessModeConfigurator();
        case GameModeType::GuildRaid:
            return new GuildRaidModeConfigurator();
        // Every mode without a case of its own gets the standard configurator, so the result is
        // never null.
        default:
            return new StandardModeConfigurator();
    }
}

engine::Task<> StandardModeConfigurator::OnBeforeGameStartAsync(Managers*) {
    return engine::Task<>::Completed();
}
engine::Task<> EndlessModeConfigurator::OnBeforeGameStartAsync(Managers*) {
    return engine::Task<>::Completed();
}

// The root is the one live instance; the steps look it up themselves, so the task holds nothing
// that could go before it.
engine::Task<> GuildRaidModeConfigurator::OnBeforeGameStartAsync(Managers*) {
    return RunBeforeGameStartAsync();
}

engine::Task<> GuildRaidModeConfigurator::RunBeforeGameStartAsync() {
    co_await WaitForEntranceAnimationAsync();
    PrepareInitialCardSelection();
    auto bunker = Managers::Find<BaseSystemManager>();
    // BaseSystemManager skips the bunker in this mode when it initializes, so it is built here,
    // after the entrance.
    if (bunker) co_await bunker->CreateEquippedBaseAsync();
    co_await BattleNeighbours::SpawnInitialUnitsAsync();
    if (auto scenes = Managers::Find<SceneManager>()) co_await scenes->ShowGameUIAsync();
    // Health is announced again because the battle screen opened after the bunker sent its first
    // report.
    if (bunker) bunker->NotifyCurrentBaseHealth();
    co_await ShowInitialCardSelectionsAsync();
    // The bunker starts the fight with its health reset after the picks.
    if (bunker && bunker->CurrentBase()) BattleNeighbours::ResetBunkerHealth(bunker->CurrentBase());
}

engine::Task<> GuildRaidModeConfigurator::WaitForEntranceAnimationAsync() {
    // The entrance plays at normal speed; the speed in force before comes back however it ends.
    const float timeScale = engine::Time::Scale();
    engine::Time::SetScale(1);
    try {
        co_await PlayEntranceAsync();
    } catch (...) {
        engine::Time::SetScale(timeScale);
        throw;
    }
    engine::Time::SetScale(timeScale);
}

engine::Task<> GuildRaidModeConfigurator::PlayEntranceAsync() {
    engine::Ref<engine::Animator> animator(BattleModes::Of(GameModeType::GuildRaid).SpawnEntrance());
    if (!animator) {
        // With no animator to follow, the wait lasts the full cap of 8 real seconds.
        co_await engine::RealDelay(kEntranceCapSeconds);
        co_return;
    }
    animator->unscaledTime = true;
    float elapsed = 0;
    // The handle is tested again each frame because the animator may go during the wait. The cap
    // ends the loop for an animation that never reaches 1.
    while (animator && animator->NormalizedTime() < 1 && elapsed < kEntranceCapSeconds) {
        co_await engine::NextFrame();
        elapsed += engine::Time::UnscaledDelta();
    }
}

void GuildRaidModeConfigurator::PrepareInitialCardSelection() {
    BattleNeighbours::PrepareInitialCardSelection();
}

engine::Task<> GuildRaidModeConfigurator::ShowInitialCardSelectionsAsync() {
    for (int32_t pick = 1; pick <= kInitialPicks; ++pick) {
        std::vector<const CardDataSO*> choices = BattleNeighbours::CardChoices(kChoicesPerPick);
        // A round with fewer than 4 choices is skipped, not shown short.
        if (static_cast<int>(choices.size()) < kChoicesPerPick) continue;
        GuildRaidInitialSelectionData selection;
        selection.Choices = std::move(choices);
        selection.CurrentRound = pick;
        selection.TotalRounds = kInitialPicks;
        // The flag and the subscription come before the screen opens, so a completion sent while
        // it opens is not lost.
        _isWaitingForCardSelection = true;
        EventManager::Subscribe(GameEventType::GuildRaidInitialCardSelectionComplete, this,
                                &GuildRaidModeConfigurator::OnInitialCardSelectionComplete);
        if (!BattleNeighbours::ShowCardSelection(selection)) {
            // Nobody will complete a screen that did not open; without this way out the loop below
            // would wait forever.
            EventManager::Unsubscribe(GameEventType::GuildRaidInitialCardSelectionComplete, this,
                                      &GuildRaidModeConfigurator::OnInitialCardSelectionComplete);
            _isWaitingForCardSelection = false;
            continue;
        }
        // No time limit: the raid waits for the player's pick.
        while (_isWaitingForCardSelection) co_await engine::NextFrame();
        _isWaitingForCardSelection = false;
        EventManager::Unsubscribe(GameEventType::GuildRaidInitialCardSelectionComplete, this,
                                  &GuildRaidModeConfigurator::OnInitialCardSelectionComplete);
        // One frame passes between two picks, so the next screen does not open in the frame that
        // completed this one.
        co_await engine::NextFrame();
    }
}

}  // namespace cb
