/*
 * Prepares a race tower battle through three methods: a floor's row becomes a stage record, the
 * race's units and then the equipped minions are placed, and the opening card rounds are played.
 * The card rounds are a coroutine that shares one waiting flag with its event handler: the
 * coroutine sets it, the handler clears it, and a loop tests it once a frame. When the rounds are
 * through, an event announces the start of the challenge.
 */
#include "modes/race_tower/race_tower_stage_play_service.h"
#include "battle/cardscreens/initial_selection_data.h"

#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/tasks/waits.h"
#include "meta/minions/minion_manager.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "ui/framework/ui_manager.h"

namespace cb {

std::shared_ptr<const StageDataSO> RaceTowerStagePlayService::BuildStageData(
    const RaceTowerStageDataData* floor, EUnitRaceType race) {
    // The result is null for a missing floor or one without waves, so callers must test it. The
    // manager only has to exist; nothing is read from it here.
    if (!floor || floor->waveIDs.empty() || !Managers::Find<RaceTowerManager>()) return nullptr;
    auto stage = std::make_shared<StageDataSO>();
    stage->stageID = floor->stageID;
    stage->stageName = floor->stageName;
    stage->description = floor->description;
    // The only value that depends on the race: one floor row serves all five towers, each with its
    // own HP factor. A race outside the five gets 1.
    stage->stageHpCoefficient = RaceTowerUtility::GetHpCoefficient(race, floor);
    stage->stageAtkCoefficient = floor->stageAtkCoefficient;
    stage->marineAttackType = floor->marineAttackType;
    stage->waveIDs = floor->waveIDs;
    return stage;
}

engine::Task<> RaceTowerStagePlayService::SpawnRaceUnitsAndMinionsAsync(EUnitRaceType race) {
    auto slots = Managers::Find<UnitSpawnManager>();
    if (!slots) co_return;
    // The minions' anchor is asked for only once this await has finished. Without an anchor the
    // units stay and no minions are spawned.
    co_await slots->SpawnRaceUnitsAsync(race);
    if (auto minions = Managers::Find<MinionManager>())
        if (engine::Node* anchor = slots->GetAnchorTransformForMinions())
            minions->SpawnEquippedMinions(anchor);
}

// A round ends with its pick (the screen closes) or with the flag cleared; the waves wait for all.
engine::Task<> RaceTowerStagePlayService::ShowInitialCardSelectionsAsync(int32_t rounds,
                                                                         engine::CancelToken token) {
    auto screens = UIManager::Find();
    auto cards = CardManager::Find();
    if (!screens || !cards) co_return;
    cards->ClearInGameCardData();
    cards->ApplyPreBattleCardEffects();
    cards->SetPreserveInitialSelection(true);
    if (auto scenes = Managers::Find<SceneManager>()) scenes->HideLoadingUI();
    for (int32_t round = 1; round <= rounds; ++round) {
        std::vector<const CardDataSO*> choices = cards->GetCardChoicesArray(InitialCardChoiceCount);
        // A draw of fewer than three cards skips this round alone, with no screen and no wait;
        // later rounds still draw.
        if (static_cast<int32_t>(choices.size()) < InitialCardChoiceCount) continue;
        cards->PrepareRaceTowerCardSelection(choices);
        // The choices are moved away here, so the card manager must be given them first. Rounds
        // count from 1: with rounds = 2 the screen gets 1 of 2, then 2 of 2.
        RaceTowerInitialSelectionData selection{round, rounds, std::move(choices)};
        // Set before subscribing and showing, so a completion that arrives during Show is not
        // overwritten and the loop below ends at once.
        _isWaitingForRaceTowerCardSelection = true;
        EventManager::Subscribe(GameEventType::RaceTowerCardSelectionComplete, this,
                                &RaceTowerStagePlayService::OnInitialCardSelectionComplete);
        std::exception_ptr error;
        try {
            if (screens->Show<CardSelectionUI>({selection}))
                while (_isWaitingForRaceTowerCardSelection && screens->IsOpened<CardSelectionUI>()) {
                    // Thrown inside the try so that a cancel also resets the flag and unsubscribes
                    // the handler before it travels on.
                    if (token.IsCancelled()) throw engine::TaskCanceled();
                    co_await engine::NextFrame();
                }
        } catch (...) {
            error = std::current_exception();
        }
        _isWaitingForRaceTowerCardSelection = false;
        EventManager::Unsubscribe(GameEventType::RaceTowerCardSelectionComplete, this,
                                  &RaceTowerStagePlayService::OnInitialCardSelectionComplete);
        // A failed or cancelled round leaves here: no further rounds are shown and the start event
        // is not sent.
        if (error) std::rethrow_exception(error);
        co_await engine::NextFrame();
    }
    // Also reached when rounds is 0 or when the draws came up short.
    EventManager::Dispatch(GameEventType::RaceTowerChallengeStarted);
}

}  // namespace cb
