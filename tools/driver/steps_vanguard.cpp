// Steps of the duel mode's scripts: one half of the split field is cleared through its snakes' own
// deaths, and the duel HUD's round score is read.
#include <fmt/format.h>

#include <vector>

#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/enemies/snake/snake_head.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "modes/vanguard/battle/vanguard_opponent_field.h"
#include "modes/vanguard/screens/vanguard_in_game_ui.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

std::vector<engine::Ref<cb::BaseSnakeController>> HalfSnakes(bool rival) {
    std::vector<engine::Ref<cb::BaseSnakeController>> snakes;
    if (rival) {
        if (const auto* opponent = cb::VanguardOpponentField::OpponentSnakes()) snakes = *opponent;
    } else if (auto enemies = cb::Managers::Find<cb::EnemyManager>()) {
        for (const auto& snake : enemies->SnakeControllers())
            if (snake && !snake->IsOpponent) snakes.push_back(snake);
    }
    return snakes;
}

// Every living body of the half's snakes dies to a hit, frame after frame, until none is left.
bool ClearHalf(Driver& driver, bool rival, double seconds) {
    return driver.RunUntil(
        [rival] {
            bool any = false;
            for (const auto& snake : HalfSnakes(rival)) {
                if (!snake) continue;
                for (const auto& body : std::vector<engine::Ref<cb::SnakeBody>>(snake->AliveBodies())) {
                    if (!body || !(body->CurrentHealth > 0)) continue;
                    any = true;
                    // A body still in the start area takes no hit; it is hit once it comes in.
                    if (body->IsValidAttackTarget())
                        body->TakeDamage(body->CurrentHealth * 2, cb::EUnitRaceType::None, false,
                                         cb::EUnitType::Marine, body->GetNode()->Position());
                }
            }
            return !any;
        },
        seconds);
}

cb::VanguardInGameUI& Hud() {
    auto ui = cb::UIManager::Find();
    cb::VanguardInGameUI* hud = ui ? ui->IsOpened<cb::VanguardInGameUI>() : nullptr;
    if (!hud) throw StepFailed("no duel HUD is open");
    return *hud;
}

// duel-half mine|rival clear [SECONDS]: that half's snakes all fall.
void DuelHalf(Driver& driver, const StepArgs& args) {
    if ((args[0] != "mine" && args[0] != "rival") || args[1] != "clear")
        throw StepFailed("usage: duel-half mine|rival clear [SECONDS]");
    const double seconds = args.size() > 2 ? ParseNumber(args[2]) : 90;
    Hud();
    if (!ClearHalf(driver, args[0] == "rival", seconds)) {
        size_t bodies = 0;
        std::string states;
        const auto snakes = HalfSnakes(args[0] == "rival");
        for (const auto& snake : snakes)
            if (snake) {
                bodies += snake->AliveBodies().size();
                states += fmt::format(" [held {} locked {} init {} t {:.3f} speed {:.4f}]",
                                      snake->MovementHeld, snake->IsMovementLocked(), snake->IsInitialized,
                                      snake->Head() ? snake->Head()->CurrentPositionT() : -1.0f,
                                      snake->MoveSpeed());
            }
        throw StepFailed(fmt::format("the {} half still had {} snakes with {} bodies after {} s:{}", args[0],
                                     snakes.size(), bodies, seconds, states));
    }
}

// duel-score MINE RIVAL [ROUNDS]: the HUD's round score, and how many rounds were decided.
void DuelScore(Driver&, const StepArgs& args) {
    const cb::VanguardInGameUI& hud = Hud();
    const auto mine = static_cast<int32_t>(ParseNumber(args[0]));
    const auto rival = static_cast<int32_t>(ParseNumber(args[1]));
    if (hud.SelfScore() != mine || hud.OpponentScore() != rival)
        throw StepFailed(fmt::format("the score is {} to {}, not {} to {}", hud.SelfScore(),
                                     hud.OpponentScore(), mine, rival));
    if (args.size() > 2 && hud.DecidedRounds() != static_cast<int32_t>(ParseNumber(args[2])))
        throw StepFailed(fmt::format("{} rounds were decided, not {}", hud.DecidedRounds(), args[2]));
}

// duel-running: a round is under way (started and not being decided).
void DuelRunning(Driver&, const StepArgs&) {
    const cb::VanguardInGameUI& hud = Hud();
    if (!hud.IsBattleStarted() || hud.IsRoundBusy()) throw StepFailed("no duel round is running");
}

const StepRegistration kDuelHalf("duel-half", "duel-half mine|rival clear [SECONDS]", 2, 3, &DuelHalf);
const StepRegistration kDuelScore("duel-score", "duel-score MINE RIVAL [ROUNDS]", 2, 3, &DuelScore);
const StepRegistration kDuelRunning("duel-running", "duel-running (a round is under way)", 0, 0,
                                    &DuelRunning);

}  // namespace

}  // namespace driver
