// Steps of the duel mode's scripts: a snake of one half of the split field breaks through, which
// decides the round against that half, and the duel HUD's round score is read; chips come into the
// bag as a chest would bring them, and a chest kind's openings stand where many would leave them,
// so that a script reaches the pity chip in one opening.
#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_head.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/render/camera.h"
#include "modes/vanguard/battle/vanguard_opponent_field.h"
#include "modes/vanguard/screens/vanguard_in_game_ui.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_save_data.h"
#include "services/camera/camera_resolution_manager.h"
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

// The half's first snake that stands on its path with its bodies, or none.
cb::BaseSnakeController* SnakeOfHalf(bool rival) {
    for (const auto& snake : HalfSnakes(rival))
        if (snake && snake->Head() && !snake->AliveBodies().empty()) return snake.Get();
    return nullptr;
}

// Slides the snake on, whole, until its head stands at the end of its path.
void SlideToEnd(cb::BaseSnakeController& snake) {
    const float step = cb::BaseSnakeController::kGameOverT - snake.Head()->CurrentPositionT();
    for (cb::ISnakeNode* node : snake.AliveNodes()) {
        node->SetCurrentPositionT(node->CurrentPositionT() + step);
        if (engine::Node* object = node->NodeObject())
            object->SetPosition(snake.EvaluateSplinePosition(node->CurrentPositionT()));
    }
}

cb::VanguardInGameUI& Hud() {
    auto ui = cb::UIManager::Find();
    cb::VanguardInGameUI* hud = ui ? ui->IsOpened<cb::VanguardInGameUI>() : nullptr;
    if (!hud) throw StepFailed("no duel HUD is open");
    return *hud;
}

// duel-breach mine|rival [SECONDS]: a snake of that half, once one stands on its path, slides on to
// the end of it and stays there; the side it breaks through loses the round, and the HUD takes the
// decision.
void DuelBreach(Driver& driver, const StepArgs& args) {
    if (args[0] != "mine" && args[0] != "rival") throw StepFailed("usage: duel-breach mine|rival [SECONDS]");
    const bool rival = args[0] == "rival";
    const double seconds = args.size() > 1 ? ParseNumber(args[1]) : 30;
    if (!driver.RunUntil([rival] { return SnakeOfHalf(rival) != nullptr; }, seconds))
        throw StepFailed(
            fmt::format("no snake of the {} half came onto its path within {} s", args[0], seconds));
    engine::Ref<cb::BaseSnakeController> snake(SnakeOfHalf(rival));
    // A body killed before the head takes its next step slides the head back a body: it is put
    // back at the end until the HUD has taken the decision.
    auto decided = [&snake] {
        if (Hud().IsRoundBusy()) return true;
        if (snake && snake->Head() && snake->Head()->CurrentPositionT() < cb::BaseSnakeController::kGameOverT)
            SlideToEnd(*snake);
        return false;
    };
    SlideToEnd(*snake);
    if (!driver.RunUntil(decided, seconds))
        throw StepFailed(fmt::format("the breach decided no round within {} s", seconds));
}

// Whether a snake's head of that half stands in what the half's camera shows.
bool HeadInSight(bool rival) {
    auto cameras = cb::Managers::Find<cb::CameraResolutionManager>();
    engine::Camera* camera = cameras ? (rival ? cameras->OpponentCamera() : cameras->MainCamera()) : nullptr;
    if (!camera) return false;
    const engine::Rect view = camera->VisibleBounds();
    for (const auto& snake : HalfSnakes(rival))
        if (snake && snake->Head() && view.Contains(snake->Head()->GetNode()->Position())) return true;
    return false;
}

// duel-in-sight mine|rival SECONDS: a snake's head of that half comes into its camera's view.
void DuelInSight(Driver& driver, const StepArgs& args) {
    if (args[0] != "mine" && args[0] != "rival") throw StepFailed("usage: duel-in-sight mine|rival SECONDS");
    const bool rival = args[0] == "rival";
    const double seconds = ParseNumber(args[1]);
    if (!driver.RunUntil([rival] { return HeadInSight(rival); }, seconds))
        throw StepFailed(
            fmt::format("no snake's head came into sight on the {} half within {} s", args[0], seconds));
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

cb::VanguardSaveData& LoadedRecord(cb::VanguardManager& manager) {
    cb::VanguardSaveData* record = manager.MutableSaveData();
    if (!record) throw StepFailed("the duel mode's record is not loaded");
    return *record;
}

// vanguard chips ID...: one more copy of each chip owned and marked new, as a chest's draw leaves it.
void GiveChips(cb::VanguardManager& manager, const StepArgs& args) {
    cb::VanguardSaveData& record = LoadedRecord(manager);
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& id = args[i];
        if (!cb::VanguardChipPoolTable::Get(id)) throw StepFailed(fmt::format("no duel chip {}", id));
        auto& owned = record.vanguardOwnedChips;
        auto found = std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.chipId == id; });
        if (found == owned.end()) found = owned.insert(owned.end(), cb::VanguardOwnedChip{id, 0});
        ++found->count;
        auto& fresh = record.vanguardNewChipIds;
        if (std::find(fresh.begin(), fresh.end(), id) == fresh.end()) fresh.push_back(id);
    }
    manager.Save();
    cb::EventManager::Dispatch(cb::GameEventType::VanguardChipChanged);
}

// vanguard chests standard|special N: the openings of that chest kind counted toward its pity chip.
void SetChestCount(cb::VanguardManager& manager, const StepArgs& args) {
    if (args.size() != 3 || (args[1] != "standard" && args[1] != "special"))
        throw StepFailed("usage: vanguard chests standard|special N");
    cb::VanguardSaveData& record = LoadedRecord(manager);
    const auto count = static_cast<int32_t>(ParseNumber(args[2]));
    if (count < 0) throw StepFailed("a count is 0 or more");
    (args[1] == "standard" ? record.vanguardStandardChestCount : record.vanguardSpecialChestCount) = count;
    manager.Save();
}

// vanguard draw ID...: the next chest opened gives these chips, whatever its roll would have drawn.
void ForceDraw(cb::VanguardManager& manager, const StepArgs& args) {
    cb::VanguardChipGachaService* gacha = manager.ChipGacha();
    if (!gacha) throw StepFailed("the duel mode's chests are not running");
    std::vector<std::string> ids(args.begin() + 1, args.end());
    for (const std::string& id : ids)
        if (!cb::VanguardChipPoolTable::Get(id)) throw StepFailed(fmt::format("no duel chip {}", id));
    gacha->ForceNextDrawForTest(std::move(ids));
}

// vanguard chips ID... | vanguard chests standard|special N | vanguard draw ID...
void Vanguard(Driver&, const StepArgs& args) {
    auto& manager = RunningService<cb::VanguardManager>("duel manager");
    if (args[0] == "chips" && args.size() > 1) return GiveChips(manager, args);
    if (args[0] == "chests") return SetChestCount(manager, args);
    if (args[0] == "draw" && args.size() > 1) return ForceDraw(manager, args);
    throw StepFailed(
        "usage: vanguard chips ID... | vanguard chests standard|special N | vanguard draw ID...");
}

const StepRegistration kVanguard(
    "vanguard",
    "vanguard chips ID... (owned once more each, new, as a chest's draw) | "
    "vanguard chests standard|special N (that kind's openings toward its pity chip) | "
    "vanguard draw ID... (the next chest opened gives these chips)",
    2, 12, &Vanguard);
const StepRegistration kDuelBreach("duel-breach", "duel-breach mine|rival [SECONDS]", 1, 2, &DuelBreach);
const StepRegistration kDuelInSight("duel-in-sight",
                                    "duel-in-sight mine|rival SECONDS (a snake's head in that half's view)",
                                    2, 2, &DuelInSight);
const StepRegistration kDuelScore("duel-score", "duel-score MINE RIVAL [ROUNDS]", 2, 3, &DuelScore);
const StepRegistration kDuelRunning("duel-running", "duel-running (a round is under way)", 0, 0,
                                    &DuelRunning);

}  // namespace

}  // namespace driver
