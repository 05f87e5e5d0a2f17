// Steps that read the first-time tutorial's progress as the game holds it.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/records/record_json.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/values/enum_names.h"
#include "meta/chips/chip_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "player/save/save_data_manager.h"
#include "tutorial/screens/tutorial_navigation_ui.h"
#include "tutorial/screens/tutorial_text_ui.h"
#include "tutorial/tutorial_manager.h"

namespace driver {

namespace {

cb::TutorialManager& Tutorial() {
    auto tutorial = cb::Managers::Find<cb::TutorialManager>();
    if (!tutorial) throw StepFailed("the game has no tutorial manager");
    return *tutorial;
}

// tutorial STEP [BLOCK...]: the tutorial stands at STEP (its number), and the blocks named after
// it are the completed ones; "tutorial completed" also wants the tutorial over.
void TutorialStep(Driver&, const StepArgs& args) {
    cb::TutorialManager& tutorial = Tutorial();
    if (args[0] == "completed") {
        if (!tutorial.IsCompleted() || tutorial.IsTutorialActive())
            throw StepFailed(fmt::format("the tutorial stands at {}, active {}",
                                         tutorial.GetCurrentStepForSave(), tutorial.IsTutorialActive()));
        return;
    }
    const auto step = static_cast<int32_t>(ParseNumber(args[0]));
    if (tutorial.GetCurrentStepForSave() != step)
        throw StepFailed(
            fmt::format("the tutorial stands at step {}, not {}", tutorial.GetCurrentStepForSave(), step));
    std::vector<int32_t> wanted;
    for (size_t i = 1; i < args.size(); ++i) wanted.push_back(static_cast<int32_t>(ParseNumber(args[i])));
    std::vector<int32_t> done = tutorial.ProgressRecord().completedBlocks;
    std::sort(done.begin(), done.end());
    std::sort(wanted.begin(), wanted.end());
    if (args.size() > 1 && done != wanted)
        throw StepFailed(fmt::format("the completed blocks are [{}], not [{}]", fmt::join(done, ", "),
                                     fmt::join(wanted, ", ")));
}

bool IsChestKind(cb::ESnakeBodyType kind) { return kind != cb::ESnakeBodyType::Normal; }

// snake-chest ORDINAL KIND: the ORDINAL-th chest (of any kind) of the first snake that has bodies,
// counted from its head over the bodies on the field and those still to come, is of KIND.
void SnakeChest(Driver&, const StepArgs& args) {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    if (!enemies) throw StepFailed("no battle is running");
    const auto ordinal = static_cast<int32_t>(ParseNumber(args[0]));
    std::optional<cb::ESnakeBodyType> wanted = engine::ParseEnum<cb::ESnakeBodyType>(args[1]);
    if (!wanted) throw StepFailed(fmt::format("no body kind {}", args[1]));
    for (const auto& held : enemies->SnakeControllers()) {
        cb::BaseSnakeController* snake = held.Get();
        if (!snake || (snake->AliveBodies().empty() && snake->PendingBodies().empty())) continue;
        std::vector<cb::ESnakeBodyType> kinds;
        for (const auto& body : snake->AliveBodies())
            if (body) kinds.push_back(body->BodyType());
        for (const cb::SnakeBodyInfo& info : snake->PendingBodies()) kinds.push_back(info.BodyType);
        int32_t seen = 0;
        for (cb::ESnakeBodyType kind : kinds)
            if (IsChestKind(kind) && ++seen == ordinal) {
                if (kind != *wanted)
                    throw StepFailed(
                        fmt::format("chest {} is {}, not {}", ordinal, engine::EnumName(kind), args[1]));
                return;
            }
        throw StepFailed(fmt::format("the snake has {} chests", seen));
    }
    throw StepFailed("no snake has bodies");
}

// tap-blocked SCREEN/NAME: something lies over the node, or it is a button not enabled, so a touch
// at its centre presses nothing; the touch is made all the same, for the script to see that nothing
// followed.
void TapBlocked(Driver& driver, const StepArgs& args) {
    engine::Node* node = driver.FindTarget(args[0]);
    auto* rect = node->GetComponent<engine::RectTransform>();
    if (!rect) throw StepFailed(fmt::format("{} is not on a canvas", args[0]));
    engine::EventSystem::TapCheck check = engine::EventSystem::Get().CheckTap(node);
    const auto* button = node->GetComponent<engine::Selectable>();
    if (check.tappable && (!button || button->IsInteractable()))
        throw StepFailed(fmt::format("{} can be tapped", args[0]));
    const engine::Vec2 centre = rect->WorldRect().Center();
    driver.Touch(engine::InputEventType::PointerDown, centre, true);
    driver.Frames(1);
    driver.Touch(engine::InputEventType::PointerUp, centre, false);
    driver.Frames(1);
}

// chips-worn N: N chips sit in the sockets of all slots together.
void ChipsWorn(Driver&, const StepArgs& args) {
    auto chips = cb::Managers::Find<cb::ChipManager>();
    if (!chips) throw StepFailed("the game has no chip manager");
    int32_t worn = 0;
    for (const auto& [slot, sockets] : chips->EquippedChips())
        for (const auto& [socket, chip] : sockets)
            if (chip) ++worn;
    if (worn != ParseNumber(args[0]))
        throw StepFailed(fmt::format("{} chips are worn, not {}", worn, args[0]));
}

// hero-upgrades N: the hero's upgrade options have been bought N times in all.
void HeroUpgrades(Driver&, const StepArgs& args) {
    auto hero = cb::Managers::Find<cb::HeroUpgradeManager>();
    if (!hero) throw StepFailed("the game has no hero upgrade manager");
    if (hero->TotalUpgradeCount() != ParseNumber(args[0]))
        throw StepFailed(fmt::format("the hero has {} upgrades, not {}", hero->TotalUpgradeCount(), args[0]));
}

const StepRegistration kChipsWorn("chips-worn", "chips-worn N", 1, 1, &ChipsWorn);
const StepRegistration kHeroUpgrades("hero-upgrades", "hero-upgrades N", 1, 1, &HeroUpgrades);
const StepRegistration kTapBlocked("tap-blocked",
                                   "tap-blocked SCREEN/NAME (covered, or a button not enabled)", 1, 1,
                                   &TapBlocked);
const StepRegistration kSnakeChest("snake-chest", "snake-chest ORDINAL KIND", 2, 2, &SnakeChest);
// tutorial-set STEP BLOCK [COMPLETED_BLOCK ...]: the tutorial's record now says so, as a record
// loaded from the server would, and it is saved; the next lobby set-up starts what is due.
void TutorialSet(Driver&, const StepArgs& args) {
    cb::TutorialManager& tutorial = Tutorial();
    auto record = std::make_shared<cb::TutorialSaveDataType>(tutorial.ProgressRecord());
    record->currentStep = static_cast<int32_t>(ParseNumber(args[0]));
    record->currentBlock = static_cast<int32_t>(ParseNumber(args[1]));
    record->isCompleted = false;
    record->completedBlocks.clear();
    for (size_t i = 2; i < args.size(); ++i)
        record->completedBlocks.push_back(static_cast<int32_t>(ParseNumber(args[i])));
    tutorial.LoadFromSaveData(record);
    if (auto saves = cb::Managers::Find<cb::SaveDataManager>())
        saves->SaveDataAsync(cb::ESaveDataType::Tutorial, engine::ShareRecord(record)).Forget();
}

// tutorial-text typed [SECONDS]: within SECONDS the tutorial's text has faded in and typed out, so
// that a tap on it leads on; a tap before only ends the typing, or is lost to the fade.
void TutorialText(Driver& driver, const StepArgs& args) {
    if (args[0] != "typed") throw StepFailed("usage: tutorial-text typed [SECONDS]");
    const double seconds = args.size() > 1 ? ParseNumber(args[1]) : Driver::kDefaultWaitSeconds;
    auto typed = [] {
        cb::TutorialTextUI* text = Tutorial().TextUI();
        return text && text->IsVisible() && text->CanReceiveInput() && !text->IsTyping() &&
               !text->IsAnimating();
    };
    if (!driver.RunUntil(typed, seconds))
        throw StepFailed(fmt::format("the tutorial's text was not typed out within {} s", seconds));
}

// tutorial-pointer TARGET [SECONDS]: within SECONDS the tutorial's pointer is up at TARGET (a
// tutorial target's name), popped in and following its button, and a tap on its touch area reaches
// it: the pointer has moved on from the one tapped before, and a tap now leads on.
void TutorialPointer(Driver& driver, const StepArgs& args) {
    const std::optional<cb::ETutorialTarget> target = engine::ParseEnum<cb::ETutorialTarget>(args[0]);
    if (!target) throw StepFailed(fmt::format("no tutorial target {}", args[0]));
    const double seconds = args.size() > 1 ? ParseNumber(args[1]) : Driver::kDefaultWaitSeconds;
    auto pointing = [&] {
        cb::TutorialNavigationUI* pointer = Tutorial().NavigationUI();
        if (!pointer || !pointer->IsPointing() || pointer->CurrentTarget() != *target) return false;
        engine::RectTransform* area = pointer->TouchArea();
        return area && engine::EventSystem::Get().CheckTap(area->GetNode()).tappable;
    };
    if (!driver.RunUntil(pointing, seconds))
        throw StepFailed(
            fmt::format("the tutorial's pointer was not up at {} within {} s", args[0], seconds));
}

const StepRegistration kTutorialPointer(
    "tutorial-pointer", "tutorial-pointer TARGET [SECONDS] (up at that target and taking taps)", 1, 2,
    &TutorialPointer);
const StepRegistration kTutorialText("tutorial-text", "tutorial-text typed [SECONDS]", 1, 2, &TutorialText);
const StepRegistration kTutorialSet("tutorial-set", "tutorial-set STEP BLOCK [COMPLETED_BLOCK ...]", 2, 8,
                                    &TutorialSet);
const StepRegistration kTutorial("tutorial", "tutorial STEP [COMPLETED_BLOCK ...] | tutorial completed", 1, 7,
                                 &TutorialStep);

}  // namespace

}  // namespace driver
