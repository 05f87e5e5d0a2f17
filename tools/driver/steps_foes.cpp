// Steps that reach into a running battle's enemies and pace: hurt or debuff one enemy or one snake
// body as a unit's hit would, and read the level, the battle clock's rate, a snake's pace and the
// health factor that repeated defeats give.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "battle/cardscreens/card_selection_ui.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/boss/boss_grayscale_effect.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/enemies/snake/snake_head.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/screens/game_ui.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "driver/touch_targets.h"
#include "engine/app/time.h"
#include "engine/platform/letterbox.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/values/enum_names.h"
#include "services/camera/camera_resolution_manager.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

constexpr float kFactorTolerance = 1e-3f;

// The first living enemy of the id, in the order the battle registered them.
cb::BaseEnemyController* LivingEnemy(int32_t enemyId) {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    if (!enemies) throw StepFailed("no battle is running");
    for (const auto& held : enemies->AliveEnemies())
        if (cb::BaseEnemyController* enemy = held.Get();
            enemy && enemy->IsAlive() && enemy->EnemyID == enemyId)
            return enemy;
    throw StepFailed(fmt::format("no enemy {} is alive", enemyId));
}

// The first snake of the battle with bodies on its path.
cb::BaseSnakeController* LivingSnake() {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    if (!enemies) throw StepFailed("no battle is running");
    for (const auto& held : enemies->SnakeControllers()) {
        cb::BaseSnakeController* snake = held.Get();
        if (snake && snake->Head() && !snake->AliveBodies().empty()) return snake;
    }
    throw StepFailed("no snake is alive");
}

cb::EDebuffType ParseDebuff(const std::string& word) {
    auto type = engine::ParseEnum<cb::EDebuffType>(word);
    if (!type || *type == cb::EDebuffType::None) throw StepFailed(fmt::format("{} is no debuff", word));
    return *type;
}

void ApplyDebuff(cb::BaseEnemyController& enemy, cb::EDebuffType type) {
    cb::DebuffController* debuffs = enemy.Debuffs();
    if (!debuffs) throw StepFailed("the enemy takes no debuffs");
    constexpr float kSourceDamage = 70;
    debuffs->ApplyDebuff(type, 1, 1, kSourceDamage, {}, std::nullopt, 1);
}

// Damage as a hero bullet deals it, bringing the enemy down to `fraction` of its health (0 kills).
void HurtTo(cb::BaseEnemyController& enemy, float fraction) {
    const float target = enemy.FinalMaxHealth * fraction;
    const float damage = enemy.CurrentHealth - target;
    if (damage <= 0) return;
    enemy.TakeDamage(fraction <= 0 ? damage * 2 : damage, cb::EUnitRaceType::None, false,
                     cb::EUnitType::Marine, enemy.GetNode()->Position());
}

// Whether the enemy's health is as asked against the health kept at `remember`.
void CheckHealth(const cb::BaseEnemyController& enemy, const std::string& how) {
    static float remembered = 0;
    if (how == "remember") {
        remembered = enemy.CurrentHealth;
        return;
    }
    if (how != "lower" && how != "same") throw StepFailed("usage: enemy ID health remember|lower|same");
    if ((how == "lower") != (enemy.CurrentHealth < remembered))
        throw StepFailed(fmt::format("the enemy has {} health, {} {}", enemy.CurrentHealth,
                                     how == "lower" ? "not below" : "below", remembered));
}

// Where the enemy stood at `remember`; `across` holds when it now stands on the same height
// somewhere else, between the side walls at most HALF-WIDTH from the middle.
void CheckPlace(const cb::BaseEnemyController& enemy, const std::string& how, const StepArgs& args) {
    static engine::Vec2 remembered;
    const engine::Vec2 now = enemy.GetNode()->Position();
    if (how == "remember") {
        remembered = now;
        return;
    }
    if (how != "across" || args.size() != 4)
        throw StepFailed("usage: enemy ID place remember|across HALF-WIDTH");
    constexpr float kSameHeight = 0.02f, kMoved = 0.01f;
    const auto halfWidth = static_cast<float>(ParseNumber(args[3]));
    if (std::abs(now.y - remembered.y) > kSameHeight || std::abs(now.x) > halfWidth ||
        std::abs(now.x - remembered.x) < kMoved)
        throw StepFailed(fmt::format("the enemy stands at ({:.2f}, {:.2f}), having stood at ({:.2f}, {:.2f})",
                                     now.x, now.y, remembered.x, remembered.y));
}

// Every living enemy of the id dies to a hit; none living is no fault (a unit may have been first).
void KillAll(Driver& driver, int32_t enemyId) {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    if (!enemies) throw StepFailed("no battle is running");
    std::vector<engine::Ref<cb::BaseEnemyController>> living;
    for (const auto& held : enemies->AliveEnemies())
        if (cb::BaseEnemyController* enemy = held.Get();
            enemy && enemy->IsAlive() && enemy->EnemyID == enemyId)
            living.emplace_back(enemy);
    for (auto& enemy : living)
        if (enemy && enemy->IsAlive()) HurtTo(*enemy, 0);
    driver.Frames(1);
}

// bystanders fall|stand: from now on every enemy but the first living snake dies as soon as it is
// on the field (fall), or no longer (stand): walkers, and the bodies of other snakes. A long fight
// with one snake then keeps its bunker, and no other snake reaches the end of its path meanwhile.
void Bystanders(Driver& driver, const StepArgs& args) {
    constexpr const char* kStandingOrder = "bystanders";
    if (args[0] == "stand") return driver.SetAfterFrame(kStandingOrder, nullptr);
    if (args[0] != "fall") throw StepFailed("usage: bystanders fall|stand");
    engine::Ref<cb::BaseSnakeController> spared(LivingSnake());
    driver.SetAfterFrame(kStandingOrder, [spared] {
        auto enemies = cb::Managers::Find<cb::EnemyManager>();
        if (!enemies) return;
        auto bystander = [&spared](cb::BaseEnemyController* enemy) {
            if (!enemy || !enemy->IsAlive() || dynamic_cast<cb::BaseSnakeController*>(enemy)) return false;
            auto* body = dynamic_cast<cb::SnakeBody*>(enemy);
            return !body || body->Controller() != spared.Get();
        };
        std::vector<engine::Ref<cb::BaseEnemyController>> falling;
        for (const auto& held : enemies->AliveEnemies())
            if (bystander(held.Get())) falling.emplace_back(held.Get());
        for (auto& enemy : falling)
            if (enemy && enemy->IsAlive()) HurtTo(*enemy, 0);
    });
}

// Whether the enemy's picture is drawn (its alpha above a trace) or has faded out.
bool PictureShown(const cb::BaseEnemyController& enemy) {
    constexpr float kTrace = 0.05f;
    const auto* sprite = enemy.GetNode()->GetComponent<engine::SpriteRenderer>();
    return sprite && sprite->color.a > kTrace && enemy.GetNode()->LocalScale().x > kTrace;
}

// The first living enemy of the id comes to be in a state (`word`, as "hidden") or out of it, as
// args[2] (yes|no) asks, within args[3] seconds (none without).
void AwaitEnemyState(Driver& driver, int32_t enemyId, const std::string& word,
                     bool (*state)(cb::BaseEnemyController&), const StepArgs& args) {
    const bool wanted = args[2] == "yes";
    const double seconds = args.size() > 3 ? ParseNumber(args[3]) : 0;
    driver.RunUntil([&] { return state(*LivingEnemy(enemyId)) == wanted; }, seconds);
    if (state(*LivingEnemy(enemyId)) != wanted)
        throw StepFailed(fmt::format("enemy {} is {}{}", enemyId, wanted ? "not " : "", word));
}

// Within args[2] seconds (the default wait without) an enemy of the id is among the battle's living
// ones: a boss is once its entrance has played out and the battle has registered it.
void AwaitArrival(Driver& driver, int32_t enemyId, const StepArgs& args) {
    const double seconds = args.size() > 2 ? ParseNumber(args[2]) : Driver::kDefaultWaitSeconds;
    auto arrived = [enemyId] {
        try {
            return LivingEnemy(enemyId) != nullptr;
        } catch (const StepFailed&) {
            return false;
        }
    };
    if (!driver.RunUntil(arrived, seconds))
        throw StepFailed(fmt::format("no enemy {} arrived within {} s", enemyId, seconds));
}

// enemy ID arrives [SECONDS] | enemy ID hurt FRACTION | enemy ID DEBUFF | enemy ID hidden yes|no
// [SECONDS] | enemy ID health remember|lower|same | enemy ID shown yes|no [SECONDS] |
// enemy ID place remember|across HALF-WIDTH: an enemy of the id comes to be living (within
// SECONDS); or the first living enemy of the id is hurt down to the fraction of its health (0 kills
// it) or takes the debuff; or it is (within SECONDS) hidden by stealth or not; or its health is
// kept, or has fallen since, or has not; or its picture is (within SECONDS) drawn or faded out; or
// its place is kept, or it has moved across the field.
void Enemy(Driver& driver, const StepArgs& args) {
    constexpr const char* kUsage =
        "usage: enemy ID arrives [SECONDS] | enemy ID hurt FRACTION | enemy ID DEBUFF | "
        "enemy ID hidden yes|no [SECONDS] | enemy ID health remember|lower|same | "
        "enemy ID shown yes|no [SECONDS] | enemy ID place remember|across HALF-WIDTH";
    const auto enemyId = static_cast<int32_t>(ParseNumber(args[0]));
    const std::string& what = args[1];
    if (what == "kill-all") return KillAll(driver, enemyId);
    if (what == "arrives") {
        if (args.size() > 3) throw StepFailed(kUsage);
        return AwaitArrival(driver, enemyId, args);
    }
    cb::BaseEnemyController* enemy = LivingEnemy(enemyId);
    if (what == "hurt" || what == "health") {
        if (args.size() != 3) throw StepFailed(kUsage);
        if (what == "health") return CheckHealth(*enemy, args[2]);
        HurtTo(*enemy, static_cast<float>(ParseNumber(args[2])));
    } else if (what == "hidden" || what == "shown") {
        if (args.size() < 3 || (args[2] != "yes" && args[2] != "no")) throw StepFailed(kUsage);
        bool (*const state)(cb::BaseEnemyController&) =
            what == "hidden" ? +[](cb::BaseEnemyController& e) { return e.IsStealthed(); }
                             : +[](cb::BaseEnemyController& e) { return PictureShown(e); };
        return AwaitEnemyState(driver, enemyId, what, state, args);
    } else if (what == "place") {
        if (args.size() < 3) throw StepFailed(kUsage);
        return CheckPlace(*enemy, args[2], args);
    } else {
        if (args.size() != 2) throw StepFailed(kUsage);
        ApplyDebuff(*enemy, ParseDebuff(what));
    }
    driver.Frames(1);
}

// The place of the body that `which` names (INDEX, chest or middle) among the snake's bodies.
size_t BodyPlace(const cb::BaseSnakeController& snake, const std::string& which) {
    const auto& bodies = snake.AliveBodies();
    if (which == "middle") {
        size_t onField = 0;
        for (const auto& body : bodies) onField += body && body->IsValidAttackTarget() ? 1 : 0;
        return onField / 2;
    }
    if (which != "chest") return static_cast<size_t>(ParseNumber(which));
    for (size_t b = 0; b < bodies.size(); ++b)
        if (bodies[b] && cb::IsChestBody(bodies[b]->BodyType())) return b;
    throw StepFailed("the snake has no chest body left");
}

// The first snake of the battle with a chest body left, or none.
cb::BaseSnakeController* SnakeWithChest() {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    if (!enemies) throw StepFailed("no battle is running");
    for (const auto& held : enemies->SnakeControllers()) {
        cb::BaseSnakeController* snake = held.Get();
        if (!snake || !snake->Head()) continue;
        for (const auto& body : snake->AliveBodies())
            if (body && cb::IsChestBody(body->BodyType())) return snake;
    }
    return nullptr;
}

// The snake's body that `which` names (see BodyPlace), once it has come onto the field where units
// can hit it, chosen afresh each frame until then; fails, saying where the snake stands, when it has
// not within `seconds`.
cb::SnakeBody* BodyOnTheField(Driver& driver, const engine::Ref<cb::BaseSnakeController>& snake,
                              const std::string& which, double seconds) {
    auto chosen = [&]() -> cb::SnakeBody* {
        if (!snake || snake->AliveBodies().empty()) throw StepFailed("the snake is gone");
        const size_t place = BodyPlace(*snake, which);
        const auto& bodies = snake->AliveBodies();
        if (place >= bodies.size())
            throw StepFailed(fmt::format("the snake has {} bodies, none at {}", bodies.size(), place));
        return bodies[place].Get();
    };
    if (!driver.RunUntil([&] { return chosen() && chosen()->IsValidAttackTarget(); }, seconds)) {
        const cb::SnakeHead* head = snake ? snake->Head() : nullptr;
        throw StepFailed(fmt::format(
            "body {} did not come onto the field within {} s (at t {:.3f}; the head at "
            "{:.3f}, movement {}, time scale {}, open: {})",
            which, seconds, chosen() ? chosen()->CurrentPositionT() : -1.0f,
            head ? head->CurrentPositionT() : -1.0f, snake && snake->IsMovementLocked() ? "locked" : "free",
            engine::Time::Scale(), OpenScreenNames()));
    }
    return chosen();
}

// Whether the battle still lists the snake among its snakes.
bool SnakeListed(const engine::Ref<cb::BaseSnakeController>& snake) {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    if (!enemies || !snake) return false;
    for (const auto& held : enemies->SnakeControllers())
        if (held.Get() == snake.Get()) return true;
    return false;
}

// snake-body INDEX|chest|middle kill|DEBUFF [TIMES]: one body of the first living snake (INDEX
// places behind the head, or the one midway along those on the field) or the first chest of the
// first snake that has one (waiting for its bodies to come in) dies to a hit or takes the debuff,
// once it has come onto the field where units can hit it; TIMES repeats it, each time choosing the
// body afresh, and all goes on until the snake is gone, as its last body takes it.
void SnakeBody(Driver& driver, const StepArgs& args) {
    constexpr double kOnFieldSeconds = 60, kRemovalSeconds = 3;
    const bool all = args.size() > 2 && args[2] == "all";
    const int times = args.size() > 2 && !all ? static_cast<int>(ParseNumber(args[2])) : 1;
    if (args[0] == "chest" && !driver.RunUntil([] { return SnakeWithChest() != nullptr; }, kOnFieldSeconds))
        throw StepFailed(fmt::format("no snake had a chest body within {} s", kOnFieldSeconds));
    engine::Ref<cb::BaseSnakeController> snake(args[0] == "chest" ? SnakeWithChest() : LivingSnake());
    for (int i = 0; all ? snake && !snake->AliveBodies().empty() : i < times; ++i) {
        cb::SnakeBody* body = BodyOnTheField(driver, snake, args[0], kOnFieldSeconds);
        if (args[1] == "kill")
            HurtTo(*body, 0);
        else
            ApplyDebuff(*body, ParseDebuff(args[1]));
        driver.Frames(1);
    }
    if (!all) return;
    // The last body takes its snake along: out of the battle's list and out of the scene.
    if (!driver.RunUntil([&] { return !SnakeListed(snake); }, kRemovalSeconds) || snake)
        throw StepFailed("the snake outlived its last body");
}

// snake-bodies MIN [MAX]: the first living snake has MIN to MAX bodies left.
void SnakeBodies(Driver&, const StepArgs& args) {
    const size_t alive = LivingSnake()->AliveBodies().size();
    const auto least = static_cast<size_t>(ParseNumber(args[0]));
    const size_t most = args.size() > 1 ? static_cast<size_t>(ParseNumber(args[1])) : SIZE_MAX;
    if (alive < least || alive > most) {
        std::string kinds;
        for (const auto& body : LivingSnake()->AliveBodies())
            kinds += body ? std::to_string(static_cast<int>(body->BodyType())) : "-";
        throw StepFailed(fmt::format("the snake has {} bodies left ({})", alive, kinds));
    }
}

// What holds a snake, for a step that waited for it in vain.
std::string SnakeState(cb::BaseSnakeController& snake) {
    const cb::SnakeHead* head = snake.Head();
    const cb::ISnakeNode* next = head ? head->NextNode() : nullptr;
    return fmt::format(
        "movement {}, speed {:.4f}, time scale {} (open: {}), the node behind the head at {:.3f}",
        snake.IsMovementLocked() ? "locked" : "free", snake.MoveSpeed(), engine::Time::Scale(),
        OpenScreenNames(), next ? next->CurrentPositionT() : -1.0f);
}

// Where the first living snake's head stands on the canvas, as the battle camera shows it.
engine::Vec2 HeadOnCanvas() {
    auto fitting = cb::Managers::Find<cb::CameraResolutionManager>();
    const engine::Camera* camera = fitting ? fitting->MainCamera() : nullptr;
    if (!camera) throw StepFailed("no camera is fitted");
    return camera->WorldToScreen(LivingSnake()->Head()->GetNode()->Position());
}

// snake-head below SCREEN/NAME SECONDS: within SECONDS the head's centre stands on the screen and
// lower than the node's bottom edge (the HUD's top band), where a player sees it; 0 asks it now.
void SnakeHeadBelow(Driver& driver, const StepArgs& args) {
    const engine::Node* node = driver.FindTarget(args[1]);
    const auto* rect = node->GetComponent<engine::RectTransform>();
    if (!rect) throw StepFailed(fmt::format("{} has no rectangle", args[1]));
    const engine::Vec2 canvas = driver.Host().GetPlatform().CanvasFit().canvas;
    // The canvas's y rises upward: the band's bottom edge is its rectangle's least y.
    auto inSight = [&] {
        const engine::Vec2 at = HeadOnCanvas();
        return at.x >= 0 && at.x <= canvas.x && at.y >= 0 && at.y < rect->WorldRect().y;
    };
    if (inSight() || driver.RunUntil(inSight, ParseNumber(args[2]))) return;
    const engine::Vec2 at = HeadOnCanvas();
    throw StepFailed(
        fmt::format("the head stands at {:.0f} {:.0f} of the canvas, at {:.3f} of its path, not "
                    "below {}'s bottom at {:.0f}",
                    at.x, at.y, LivingSnake()->Head()->CurrentPositionT(), args[1], rect->WorldRect().y));
}

// snake-in-sight SCREEN/NAME SECONDS: for SECONDS of the battle, every snake body that units can hit
// stands lower on the screen than the node's bottom edge (the HUD's top band), where its number
// reads; fails at the first frame that shows one under the band, or when none came onto the field.
void SnakeInSight(Driver& driver, const StepArgs& args) {
    const engine::Node* node = driver.FindTarget(args[0]);
    const auto* rect = node->GetComponent<engine::RectTransform>();
    if (!rect) throw StepFailed(fmt::format("{} has no rectangle", args[0]));
    const float band = rect->WorldRect().y;
    std::string hidden;
    bool seen = false;
    auto underTheBand = [&] {
        auto fitting = cb::Managers::Find<cb::CameraResolutionManager>();
        const engine::Camera* camera = fitting ? fitting->MainCamera() : nullptr;
        auto enemies = cb::Managers::Find<cb::EnemyManager>();
        // A battle that is still loading has none yet.
        if (!camera || !enemies) return false;
        for (const auto& snake : enemies->SnakeControllers()) {
            if (!snake) continue;
            for (const auto& body : snake->AliveBodies()) {
                if (!body || !body->IsValidAttackTarget()) continue;
                seen = true;
                const engine::Vec2 at = camera->WorldToScreen(body->GetNode()->Position());
                if (at.y >= band) {
                    hidden = fmt::format(
                        "a body at {:.3f} of its path stands at {:.0f} {:.0f} of the canvas, "
                        "not below {}'s bottom at {:.0f}",
                        body->CurrentPositionT(), at.x, at.y, args[0], band);
                    return true;
                }
            }
        }
        return false;
    };
    if (underTheBand() || driver.RunUntil(underTheBand, ParseNumber(args[1]))) throw StepFailed(hidden);
    if (!seen) throw StepFailed(fmt::format("no snake body came onto the field within {} s", args[1]));
}

// snake-head remember | snake-head back SPACINGS | snake-head beyond T SECONDS |
// snake-head below SCREEN/NAME SECONDS: the first living snake's head has slid back along its path
// by SPACINGS body spacings (to within a fifth of one) since remember; or it comes beyond T of its
// path within SECONDS; or below the node, in sight (SnakeHeadBelow).
void SnakeHeadStep(Driver& driver, const StepArgs& args) {
    static float remembered = 0;
    constexpr const char* kUsage =
        "usage: snake-head remember | snake-head back SPACINGS | snake-head beyond T SECONDS | "
        "snake-head below SCREEN/NAME SECONDS";
    auto headT = [] { return LivingSnake()->Head()->CurrentPositionT(); };
    if (args[0] == "below") {
        if (args.size() != 3) throw StepFailed(kUsage);
        SnakeHeadBelow(driver, args);
        return;
    }
    if (args[0] == "beyond") {
        if (args.size() != 3) throw StepFailed(kUsage);
        const auto wanted = static_cast<float>(ParseNumber(args[1]));
        if (!driver.RunUntil([&] { return headT() >= wanted; }, ParseNumber(args[2])))
            throw StepFailed(fmt::format("the head stands at {:.3f} of its path, not beyond {} ({})", headT(),
                                         args[1], SnakeState(*LivingSnake())));
        return;
    }
    cb::BaseSnakeController* snake = LivingSnake();
    const float t = headT();
    if (args[0] == "remember") {
        remembered = t;
        return;
    }
    if (args[0] != "back" || args.size() != 2) throw StepFailed(kUsage);
    constexpr float kTolerance = 0.2f;
    const float spacings = (remembered - t) / snake->BodySpaceT();
    if (std::abs(spacings - static_cast<float>(ParseNumber(args[1]))) > kTolerance)
        throw StepFailed(fmt::format("the head slid back {:.2f} body spacings, not {}", spacings, args[1]));
}

// snake-look N: the first living snake's head shows its look N (0 whole, 3 at the last quarter).
void SnakeLook(Driver&, const StepArgs& args) {
    const cb::SnakeHead* head = LivingSnake()->Head();
    const auto wanted = static_cast<int>(ParseNumber(args[0]));
    if (!head || head->CurrentBerserkStage() != wanted || !head->CurrentLook() ||
        !head->CurrentLook()->ActiveSelf())
        throw StepFailed(
            fmt::format("the head shows look {}, not {}", head ? head->CurrentBerserkStage() : -1, wanted));
}

// snake-kind KIND: the first living snake is of the family KIND and its bodies wear that family's
// picture.
void SnakeKind(Driver&, const StepArgs& args) {
    const cb::BaseSnakeController* snake = LivingSnake();
    const std::string kind = snake->EnemyData ? snake->EnemyData->snakeType : "";
    const std::string tail = "/" + args[0] + "_body";
    std::vector<engine::SpriteRenderer*> pictures;
    snake->AliveBodies().front()->GetNode()->GetComponentsInChildren(pictures);
    const bool dressed = std::any_of(
        pictures.begin(), pictures.end(),
        [&](const engine::SpriteRenderer* picture) { return picture->sprite.str().ends_with(tail); });
    if (kind != args[0] || !dressed)
        throw StepFailed(
            fmt::format("the snake is a {} {}wearing the {} body", kind, dressed ? "" : "not ", args[0]));
}

// snake-pace remember|still|slower|steady SECONDS: over SECONDS the first living snake's head moves
// along its path; remember keeps that pace, still means it stood, slower that it went under half
// the remembered pace, steady that it went at least half of it.
void SnakePace(Driver& driver, const StepArgs& args) {
    static double remembered = 0;
    const double seconds = ParseNumber(args[1]);
    const float start = LivingSnake()->Head()->CurrentPositionT();
    driver.Frames(Driver::FramesFor(seconds));
    const double pace = (LivingSnake()->Head()->CurrentPositionT() - start) / seconds;
    constexpr double kStill = 1e-5, kHalf = 0.5;
    const std::string& how = args[0];
    bool holds = true;
    if (how == "remember")
        remembered = pace;
    else if (how == "still")
        holds = std::abs(pace) < kStill;
    else if (how == "slower")
        holds = pace < remembered * kHalf;
    else if (how == "steady")
        holds = pace >= remembered * kHalf;
    else
        throw StepFailed("usage: snake-pace remember|still|slower|steady SECONDS");
    if (!holds)
        throw StepFailed(
            fmt::format("the snake moved {:.5f} of its path a second (remembered {:.5f})", pace, remembered));
}

int32_t BattleLevelNow() {
    auto levels = cb::Managers::Find<cb::LevelManager>();
    return levels ? levels->CurrentLevel() : 0;
}

// A count that a step compares with an earlier one: N, or +N over the remembered one.
int32_t Wanted(const std::string& word, int32_t remembered) {
    const bool relative = word.starts_with('+');
    return static_cast<int32_t>(ParseNumber(relative ? word.substr(1) : word)) + (relative ? remembered : 0);
}

// battle-level N|+N|remember [SECONDS]: the battle's level is N (or N above the remembered one),
// waiting up to SECONDS for it to rise there.
void BattleLevel(Driver& driver, const StepArgs& args) {
    static int32_t remembered = 0;
    if (args[0] == "remember") {
        remembered = BattleLevelNow();
        return;
    }
    const int32_t wanted = Wanted(args[0], remembered);
    if (args.size() > 1) driver.RunUntil([&] { return BattleLevelNow() >= wanted; }, ParseNumber(args[1]));
    if (BattleLevelNow() != wanted)
        throw StepFailed(fmt::format("the battle is at level {}, not {}", BattleLevelNow(), wanted));
}

// level-kills N|+N|remember: the normal enemies counted toward the next level are N, or N more than
// when remembered.
void LevelKills(Driver&, const StepArgs& args) {
    auto levels = cb::Managers::Find<cb::LevelManager>();
    if (!levels) throw StepFailed("no battle is running");
    static int32_t remembered = 0;
    const int32_t kills = levels->CurrentLevelNormalEnemyKills();
    if (args[0] == "remember") {
        remembered = kills;
        return;
    }
    const int32_t wanted = Wanted(args[0], remembered);
    if (kills != wanted)
        throw StepFailed(fmt::format("{} kills count toward the next level, not {}", kills, wanted));
}

// What the battle's level counted since `remember`: normal kills by the id of the enemy that gave
// each, and level-ups by what raised them (kills, or a chest body).
struct LevelTally {
    std::map<int32_t, int32_t> killsById;
    int32_t killLevelUps = 0;
    int32_t chestLevelUps = 0;
};
LevelTally& Tally() {
    static LevelTally tally;
    return tally;
}
void TallyKill(const cb::ExperienceEventData& data) {
    if (const cb::BaseEnemyController* enemy = data.Source.Get()) ++Tally().killsById[enemy->EnemyID];
}
void TallyLevelUp(const cb::LevelUpEventData& data) {
    ++(data.SnakeBodyType == cb::ESnakeBodyType::Normal ? Tally().killLevelUps : Tally().chestLevelUps);
}
void StartTally() {
    cb::EventManager::Unsubscribe<cb::ExperienceEventData>(cb::GameEventType::ExperienceGained, &TallyKill);
    cb::EventManager::Unsubscribe<cb::LevelUpEventData>(cb::GameEventType::LevelUp, &TallyLevelUp);
    cb::EventManager::Subscribe<cb::ExperienceEventData>(cb::GameEventType::ExperienceGained, &TallyKill);
    cb::EventManager::Subscribe<cb::LevelUpEventData>(cb::GameEventType::LevelUp, &TallyLevelUp);
    Tally() = {};
}

void CheckCount(const char* what, int32_t counted, const StepArgs& args, size_t at) {
    const auto least = static_cast<int32_t>(ParseNumber(args[at]));
    const auto most = args.size() > at + 1 ? static_cast<int32_t>(ParseNumber(args[at + 1])) : least;
    if (counted < least || counted > most)
        throw StepFailed(fmt::format("{} {} since remembered, not {} to {}", counted, what, least, most));
}

// level-ups remember | level-ups kills|chest MIN [MAX]: since remember, MIN to MAX level-ups came
// from normal kills, or from chest bodies.
void LevelUps(Driver&, const StepArgs& args) {
    if (args[0] == "remember") return StartTally();
    if (args.size() < 2 || (args[0] != "kills" && args[0] != "chest"))
        throw StepFailed("usage: level-ups remember | level-ups kills|chest MIN [MAX]");
    const bool kills = args[0] == "kills";
    CheckCount(kills ? "level-ups from kills" : "level-ups from chests",
               kills ? Tally().killLevelUps : Tally().chestLevelUps, args, 1);
}

// kills-of remember | kills-of N ID...: since remember, N normal kills were counted toward the level
// from enemies of the ids (a split group's kill is reported by its last piece).
void KillsOf(Driver&, const StepArgs& args) {
    if (args[0] == "remember") return StartTally();
    if (args.size() < 2) throw StepFailed("usage: kills-of remember | kills-of N ID...");
    int32_t counted = 0;
    for (size_t i = 1; i < args.size(); ++i)
        if (auto found = Tally().killsById.find(static_cast<int32_t>(ParseNumber(args[i])));
            found != Tally().killsById.end())
            counted += found->second;
    const auto wanted = static_cast<int32_t>(ParseNumber(args[0]));
    if (counted != wanted)
        throw StepFailed(fmt::format("{} kills since remembered, not {}", counted, wanted));
}

bool CardPickShown() {
    engine::Ref<cb::UIManager> ui = cb::UIManager::Find();
    cb::CardSelectionUI* screen = ui ? ui->IsOpened<cb::CardSelectionUI>() : nullptr;
    return screen && screen->GetNode()->ActiveInHierarchy();
}

double BattleClock() {
    engine::Ref<cb::UIManager> ui = cb::UIManager::Find();
    cb::GameUI* hud = ui ? ui->IsOpened<cb::GameUI>() : nullptr;
    if (!hud) throw StepFailed("no battle clock is running");
    return static_cast<double>(hud->GameElapsedTime());
}

// clock-rate RATE SECONDS: over SECONDS of frames the HUD's battle clock runs RATE times as fast.
// Frames under a card pick, which stops the battle by itself, are left out of the measure.
void ClockRate(Driver& driver, const StepArgs& args) {
    const double wanted = ParseNumber(args[0]);
    const int frames = Driver::FramesFor(ParseNumber(args[1]));
    double counted = 0, measured = 0;
    for (int i = 0; i < frames; ++i) {
        const double before = BattleClock();
        const bool picking = CardPickShown();
        driver.Frames(1);
        if (picking || CardPickShown()) continue;
        measured += BattleClock() - before;
        counted += Driver::FrameSeconds();
    }
    constexpr double kRateTolerance = 0.05, kLeastMeasuredSeconds = 1;
    if (counted < kLeastMeasuredSeconds) throw StepFailed("card picks covered the whole measure");
    const double rate = measured / counted;
    if (std::abs(rate - wanted) > kRateTolerance * std::max(1.0, wanted))
        throw StepFailed(fmt::format("the battle clock runs at {:.2f}, not {}", rate, args[0]));
}

// screen-grey BLEND [SECONDS]: within SECONDS the boss grayscale effect greys the battle's picture by
// BLEND (0 in colour, 1 fully grey).
void ScreenGrey(Driver& driver, const StepArgs& args) {
    constexpr float kBlendTolerance = 0.02f;
    const auto wanted = static_cast<float>(ParseNumber(args[0]));
    auto blend = [] {
        cb::BossGrayscaleEffect* effect = cb::BossGrayscaleEffect::Instance();
        return effect && effect->IsActive() ? effect->Blend() : 0.0f;
    };
    if (args.size() > 1)
        driver.RunUntil([&] { return std::abs(blend() - wanted) <= kBlendTolerance; }, ParseNumber(args[1]));
    if (std::abs(blend() - wanted) > kBlendTolerance)
        throw StepFailed(
            fmt::format("the picture is greyed by {:.2f}, not {}{}", blend(), args[0],
                        cb::BossGrayscaleEffect::Instance() ? "" : " (no grayscale effect lives)"));
}

// enemy-health-factor F: the factor that the defeats on the newest stage put on enemy health.
void EnemyHealthFactor(Driver&, const StepArgs& args) {
    cb::StageManager& stages = RunningService<cb::StageManager>("stage service");
    const float factor = stages.CurrentDynamicBalanceHpMultiplier();
    if (std::abs(factor - static_cast<float>(ParseNumber(args[0]))) > kFactorTolerance)
        throw StepFailed(fmt::format("enemy health is scaled by {}, not {}", factor, args[0]));
}

const StepRegistration kEnemy("enemy",
                              "enemy ID arrives [SECONDS] | enemy ID hurt FRACTION | enemy ID DEBUFF | "
                              "enemy ID hidden yes|no [SECONDS] | enemy ID health remember|lower|same | "
                              "enemy ID shown yes|no [SECONDS] | enemy ID place remember|across HALF-WIDTH | "
                              "enemy ID kill-all",
                              2, 4, &Enemy);
const StepRegistration kBystanders("bystanders", "bystanders fall|stand", 1, 1, &Bystanders);
const StepRegistration kScreenGrey("screen-grey", "screen-grey BLEND [SECONDS]", 1, 2, &ScreenGrey);
const StepRegistration kSnakeBody("snake-body", "snake-body INDEX|chest|middle kill|DEBUFF [TIMES|all]", 2, 3,
                                  &SnakeBody);
const StepRegistration kSnakeBodies("snake-bodies", "snake-bodies MIN [MAX]", 1, 2, &SnakeBodies);
const StepRegistration kSnakeHead("snake-head",
                                  "snake-head remember | snake-head back SPACINGS | snake-head beyond T "
                                  "SECONDS | snake-head below SCREEN/NAME "
                                  "SECONDS",
                                  1, 3, &SnakeHeadStep);
const StepRegistration kSnakeInSight(
    "snake-in-sight",
    "snake-in-sight SCREEN/NAME SECONDS (every snake body that units can hit stays below the node)", 2, 2,
    &SnakeInSight);
const StepRegistration kSnakeLook("snake-look", "snake-look N", 1, 1, &SnakeLook);
const StepRegistration kSnakeKind("snake-kind", "snake-kind KIND", 1, 1, &SnakeKind);
const StepRegistration kSnakePace("snake-pace", "snake-pace remember|still|slower|steady SECONDS", 2, 2,
                                  &SnakePace);
const StepRegistration kBattleLevel("battle-level", "battle-level N|+N|remember [SECONDS]", 1, 2,
                                    &BattleLevel);
const StepRegistration kLevelKills("level-kills", "level-kills N|+N|remember", 1, 1, &LevelKills);
const StepRegistration kLevelUps("level-ups", "level-ups remember | level-ups kills|chest MIN [MAX]", 1, 3,
                                 &LevelUps);
const StepRegistration kKillsOf("kills-of", "kills-of remember | kills-of N ID...", 1, 8, &KillsOf);
const StepRegistration kClockRate("clock-rate", "clock-rate RATE SECONDS", 2, 2, &ClockRate);
const StepRegistration kEnemyHealthFactor("enemy-health-factor", "enemy-health-factor F", 1, 1,
                                          &EnemyHealthFactor);

}  // namespace

}  // namespace driver
