/*
 * Builds the opponent's half of the duel, fills it and takes it down again. One instance and the
 * round's snake ids sit in shared state that the static methods work on, while the instance owns
 * the spawned snakes. The first stage start brings the units and the bunker's look, once per
 * field. Snakes follow the rounds instead: a reset clears both halves, stores the new ids, begins
 * the start gate's round and then spawns. Spawning waits in many places, so it compares the gate's
 * generation after its waits to notice that a newer round has taken over.
 */
#include "modes/vanguard/battle/vanguard_opponent_field.h"

#include <algorithm>

#include "battle/bunker/base_controller.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/field/collider_box_setter.h"
#include "battle/flow/field/in_game_background_setter.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/game_event_type.h"
#include "core/managers/managers.h"
#include "engine/app/reset_registry.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "modes/vanguard/battle/vanguard_reflection_box.h"
#include "modes/vanguard/battle/vanguard_snake_start_gate.h"
#include "modes/vanguard/vanguard_manager.h"

namespace cb {

namespace {

// The id list does not depend on the instance: it can be set before a field exists, and Clear
// leaves it alone.
struct FieldState {
    VanguardOpponentField* instance = nullptr;
    std::vector<int32_t> roundSnakeIds;
    bool snakeHeadPreloaded = false;
};
engine::Resettable<FieldState> g_field("vanguard.opponentField");

// Ids below 1 are placeholders and spawn nothing. The order of the rest is kept: {101, 0, 102}
// becomes {101, 102}.
std::vector<int32_t> ValidIds(const std::vector<int32_t>& ids) {
    std::vector<int32_t> valid;
    std::copy_if(ids.begin(), ids.end(), std::back_inserter(valid), [](int32_t id) { return id >= 1; });
    return valid;
}

}  // namespace

// ---- the half ----

void VanguardOpponentField::EnsureCreated() {
    // While a field stands, a further call does nothing at all; the reflection box is not rebuilt
    // by it either.
    if (g_field->instance) return;
    g_field->snakeHeadPreloaded = false;
    engine::Node* root = engine::Node::Create("VanguardOpponentField");
    root->SetLocalPosition(FieldOffset());
    g_field->instance = root->AddComponent<VanguardOpponentField>();
    if (InGameBackgroundSetter* background = InGameBackgroundSetter::Instance()) {
        // Cloned inactive, so that the setter can be removed before the copy wakes. The parent
        // already carries the field offset, which puts the backdrop at world position (1000,
        // -0.84).
        engine::Node* copy = background->GetNode()->CloneInactive(root);
        copy->SetName("OpponentBackground");
        copy->SetLocalPosition({0, BACKGROUND_LOCAL_Y});
        // The copy is a picture only: its setter would act for the whole scene.
        if (auto* setter = copy->GetComponent<InGameBackgroundSetter>()) setter->DestroyImmediate();
        copy->SetActive(true);
    }
    if (ColliderBoxSetter* walls = ColliderBoxSetter::Instance()) walls->SetBoxActive(false);
    VanguardReflectionBox::EnsureCreated();
}

bool VanguardOpponentField::Exists() { return g_field->instance != nullptr; }

void VanguardOpponentField::Awake() {
    EventManager::Subscribe<StageEventData>(GameEventType::StageStarted, this,
                                            &VanguardOpponentField::OnStageStarted);
}

void VanguardOpponentField::OnDestroy() {
    // Ends the wait for the bunker in SpawnBaseAndUnitsAsync, which would otherwise go on for a
    // field that is gone.
    _destroyed.Get().Cancel();
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageStarted, this,
                                              &VanguardOpponentField::OnStageStarted);
    // Clear has usually emptied the pointer by now, and a newer field may already be entered
    // there; only this field's own entry may be removed.
    if (g_field->instance == this) g_field->instance = nullptr;
}

// Units, duel walls and ordinary walls are dealt with before the check for a field, so they are
// put back even when none stands.
void VanguardOpponentField::Clear() {
    if (auto spawns = Managers::Find<UnitSpawnManager>()) spawns->ClearOpponentUnits();
    VanguardReflectionBox::Clear();
    if (ColliderBoxSetter* walls = ColliderBoxSetter::Instance()) walls->SetBoxActive(true);
    VanguardOpponentField* field = g_field->instance;
    if (!field) return;
    field->ClearOpponentSnakeForRound();
    // The pointer goes before the node, so that callers see no field from here on, whenever the
    // node's destruction takes effect.
    g_field->instance = nullptr;
    field->GetNode()->Destroy();
}

// ---- the opponent's base and units, at the first stage start ----

void VanguardOpponentField::OnStageStarted(const StageEventData&) {
    // Later stages raise the same event; the flag keeps them from spawning a second base and a
    // second set of units.
    if (_spawnRoutineStarted) return;
    _spawnRoutineStarted = true;
    SpawnBaseAndUnitsAsync(_destroyed.Get().Token()).Forget();
}

engine::Task<> VanguardOpponentField::SpawnOpponentUnitsAsync() {
    // The caller forgets this task, so nobody would receive an exception; it has to end here.
    try {
        if (auto spawns = Managers::Find<UnitSpawnManager>())
            co_await spawns->SpawnOpponentLoadoutAsync(FieldOffset());
    } catch (const std::exception&) {
        // The opponent fights without the units that failed; the round goes on.
    }
}

engine::Task<> VanguardOpponentField::SpawnBaseAndUnitsAsync(engine::CancelToken token) {
    // The units are started without being awaited, so a bunker that is late or never comes does
    // not hold them back.
    if (!_opponentUnitsSpawned) {
        _opponentUnitsSpawned = true;
        SpawnOpponentUnitsAsync().Forget();
    }
    if (_opponentBaseSpawned) co_return;
    try {
        auto bunkers = Managers::Find<BaseSystemManager>();
        if (!bunkers) co_return;
        // The wait also ends when the manager itself goes, since no base could come from it any
        // more. That is why both manager and base are checked again below.
        co_await engine::Until([bunkers] { return !bunkers || bunkers->CurrentBase(); }, token);
        BaseController* source = bunkers ? bunkers->CurrentBase() : nullptr;
        if (!source) co_return;
        // A look without logic: the copy must not start as a second bunker before its logic goes.
        engine::Node* copy = source->GetNode()->CloneInactive();
        copy->SetName("OpponentBase");
        if (auto* logic = copy->GetComponent<BaseController>()) logic->DestroyImmediate();
        copy->SetParent(GetNode(), false);
        // The source's world position becomes a local one under the offset root: a bunker at (0,
        // -5) gets its copy at (1000, -5).
        copy->SetLocalPosition(source->GetNode()->Position());
        copy->SetActive(true);
        _opponentBaseSpawned = true;
    } catch (const std::exception&) {
        // Cancelled with the field, or the bunker went: the half stays without its base.
    }
}

// ---- the round's snakes ----

void VanguardOpponentField::SetRoundSnakeIds(const std::vector<int32_t>* ids) {
    g_field->roundSnakeIds = ids ? *ids : std::vector<int32_t>{};
}

int32_t VanguardOpponentField::RoundSnakeCount() {
    return static_cast<int32_t>(g_field->roundSnakeIds.size());
}

// The pointer leads into the live field. Its list grows and shrinks as snakes spawn and go, and it
// must not be kept beyond the field's life, so fetch it anew after a wait.
const std::vector<engine::Ref<BaseSnakeController>>* VanguardOpponentField::OpponentSnakes() {
    return g_field->instance ? &g_field->instance->_opponentSnakes : nullptr;
}

// Bodies are summed over the snakes before dividing, so long snakes weigh more than short ones.
// With 15 of 20 and 5 of 20 bodies left the result is 20 / 40 = 0.5. The check on the sum avoids a
// division by zero.
float VanguardOpponentField::OpponentSnakeRemainingRatio() {
    const auto* snakes = OpponentSnakes();
    if (!snakes) return 0;
    int32_t most = 0, left = 0;
    for (const auto& snake : *snakes)
        if (snake) {
            most += snake->MaxBodyCount();
            left += snake->RemainingBodyCount();
        }
    return most > 0 ? static_cast<float>(left) / static_cast<float>(most) : 0;
}

engine::Task<bool> VanguardOpponentField::SpawnOpponentRoundSnakesAsync() {
    for (int cycle = 1; cycle <= OPPONENT_SNAKE_SPAWN_MAX_ATTEMPTS; ++cycle) {
        // Looked up anew in each cycle, because the field can be cleared during the delay. Without
        // a field there is nothing left to spawn, which counts as done.
        engine::Ref<VanguardOpponentField> field(g_field->instance);
        if (!field) co_return true;
        bool done = false;
        try {
            done = co_await field->SpawnPassAsync();
        } catch (const engine::TaskCanceled&) {
            // A cancellation must reach the caller and end the whole task; other exceptions merely
            // make this a failed pass, to be tried again.
            throw;
        } catch (const std::exception&) {
            done = false;
        }
        if (done) co_return true;
        if (cycle < OPPONENT_SNAKE_SPAWN_MAX_ATTEMPTS)
            co_await engine::RealDelayMs(OPPONENT_SNAKE_SPAWN_RETRY_DELAY_MS);
    }
    engine::Log::Warn("battle {}: the opponent's snakes of round ids {} did not all spawn",
                      DiagnosticBattleId(), DiagnosticRoundIds());
    co_return false;
}

std::string VanguardOpponentField::DiagnosticBattleId() {
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    const VanguardActiveMatch* match = manager ? manager->CurrentMatch() : nullptr;
    return match && !match->battleId.empty() ? match->battleId : "?";
}

std::string VanguardOpponentField::DiagnosticRoundIds() {
    const std::vector<int32_t>& ids = g_field->roundSnakeIds;
    if (ids.empty()) return "(none)";
    std::string joined;
    for (int32_t id : ids) joined += (joined.empty() ? "" : ",") + std::to_string(id);
    return joined;
}

// One pass spawns the snakes still missing, at their places in the round's list; a newer round
// (the gate's generation moved) ends it, and a snake that came too late goes at once.
engine::Task<bool> VanguardOpponentField::SpawnPassAsync() {
    auto enemies = Managers::Find<EnemyManager>();
    if (!enemies) co_return false;
    // A copy, so that the indices below stay valid when SetRoundSnakeIds replaces the shared list
    // during a wait.
    const std::vector<int32_t> ids = ValidIds(g_field->roundSnakeIds);
    if (ids.empty()) co_return false;
    // The result is not used: a failed preload does not keep the snakes from being tried.
    co_await PreloadSnakeHeadAsync();
    std::erase_if(_opponentSnakes, [](const engine::Ref<BaseSnakeController>& snake) { return !snake; });
    const int32_t generation = VanguardSnakeStartGate::Generation();
    // A later pass goes on behind the snakes that already stand: with two of three in the list, i
    // starts at 2 and only the third is spawned.
    for (size_t i = _opponentSnakes.size(); i < ids.size(); ++i) {
        if (VanguardSnakeStartGate::Generation() != generation) co_return false;
        engine::Ref<BaseSnakeController> snake;
        // These attempts are nested in the caller's passes, so a snake that keeps failing is asked
        // for up to 3 x 3 = 9 times.
        for (int attempt = 1; attempt <= OPPONENT_SNAKE_SPAWN_MAX_ATTEMPTS; ++attempt) {
            if (VanguardSnakeStartGate::Generation() != generation) break;
            try {
                snake = co_await enemies->SpawnOpponentSnakeAsync(ids[i], FieldOffset());
            } catch (const engine::TaskCanceled&) {
                throw;
            } catch (const std::exception&) {
                snake = {};
            }
            // Leaves the loop for two different reasons, a finished snake or a newer round; the
            // check after the loop tells them apart.
            if (VanguardSnakeStartGate::Generation() != generation || snake) break;
            if (attempt < OPPONENT_SNAKE_SPAWN_MAX_ATTEMPTS)
                co_await engine::RealDelayMs(OPPONENT_SNAKE_SPAWN_RETRY_DELAY_MS);
        }
        if (VanguardSnakeStartGate::Generation() != generation) {
            // This snake is not in _opponentSnakes yet, so clearing the round could not find it;
            // it has to be removed here.
            if (snake) snake->DespawnForVanguardRound();
            co_return false;
        }
        // The pass stops at the first snake that fails instead of skipping it, since the list's
        // length serves as the next index to spawn.
        if (!snake) co_return false;
        _opponentSnakes.push_back(snake);
    }
    co_return _opponentSnakes.size() >= ids.size();
}

// Success is remembered in the shared state, so later passes and rounds skip the load until a new
// field is created.
engine::Task<bool> VanguardOpponentField::PreloadSnakeHeadAsync() {
    if (g_field->snakeHeadPreloaded) co_return true;
    for (int attempt = 1; attempt <= OPPONENT_SNAKE_SPAWN_MAX_ATTEMPTS; ++attempt) {
        if (PrefabLibrary::Load(kSnakeHeadAsset, false)) {
            g_field->snakeHeadPreloaded = true;
            co_return true;
        }
        if (attempt < OPPONENT_SNAKE_SPAWN_MAX_ATTEMPTS)
            co_await engine::RealDelayMs(OPPONENT_SNAKE_SPAWN_RETRY_DELAY_MS);
    }
    co_return false;
}

void VanguardOpponentField::ClearOpponentSnakeForRound() {
    for (engine::Ref<BaseSnakeController>& snake : _opponentSnakes)
        if (snake) snake->DespawnForVanguardRound();
    // The emptied list makes the next round's first pass start at index 0.
    _opponentSnakes.clear();
}

// The order matters: the old snakes go first, then the ids change, then the gate begins the new
// round, and only then does spawning read both. The ids are taken by value because they must
// outlive the waits below.
engine::Task<bool> VanguardOpponentField::ResetRoundAndRespawnAsync(std::vector<int32_t> nextSnakeIds) {
    auto enemies = Managers::Find<EnemyManager>();
    if (enemies) enemies->ClearPlayerSnakesForRound();
    if (g_field->instance) g_field->instance->ClearOpponentSnakeForRound();
    BaseSnakeController::ResetGameOverState();
    SetRoundSnakeIds(&nextSnakeIds);
    VanguardSnakeStartGate::BeginForRound(&nextSnakeIds);
    const bool playerSide = enemies ? co_await enemies->RespawnPlayerSnakesAsync(nextSnakeIds) : true;
    // Starts once the player's side has finished, and runs even if that side failed, so both
    // halves get their try.
    const bool opponentSide = co_await SpawnOpponentRoundSnakesAsync();
    co_return playerSide&& opponentSide;
}

}  // namespace cb
