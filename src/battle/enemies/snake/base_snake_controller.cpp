/*
 * Runs a snake enemy from spawn to death: it loads a path, turns the body table into a queue of
 * segments, links them behind the head and moves the chain along the path. InitializeAsync must
 * finish its steps in order before Update does anything, which _finalInitialized guards.
 * BerserkLoopAsync sets the base speed from the head's position, and MoveSpeed turns it into the
 * frame's speed by adding the slows of all bodies. Debuffs on one body reach the whole snake
 * through signals, and DieBody keeps the count that ends in Die.
 */
#include "battle/enemies/snake/base_snake_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "battle/enemies/battle_links.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/snake/snake_battle_state.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/enemies/snake/snake_head.h"
#include "battle/enemies/snake/snake_prefabs.h"
#include "battle/enemies/snake/snake_road.h"
#include "battle/flow/field/game_clock.h"
#include "battle/mode/battle_modes.h"
#include "boot/scenes/game_mode_type.h"
#include "core/events/event_manager.h"
#include "engine/app/random.h"
#include "engine/app/reset_registry.h"
#include "engine/app/time.h"
#include "engine/render/drawable.h"
#include "engine/scene/node.h"
#include "engine/spline/spline.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(BaseSnakeController, "sortingGroup");

namespace {

engine::Resettable<SnakeBattleState> g_battle("enemies.snakeBattle");

// One sample array per path, shared by every snake on it for the whole run.
std::map<std::string, std::shared_ptr<const std::vector<engine::Vec2>>>& PathSamples() {
    // The samples are stored without FieldOffset, which EvaluateSplinePosition adds, so snakes on
    // differently placed fields can share one array.
    static std::map<std::string, std::shared_ptr<const std::vector<engine::Vec2>>> samples;
    return samples;
}

// Positions on the path are fractions of its length, from 0 at the start to 1 at the end. The
// start zone must end before the burst zone does, since BerserkLoopAsync treats what lies between
// as the middle.
constexpr float kStartZoneT = 0.2f;
constexpr float kBurstZoneEndT = 0.8f;
constexpr float kSlowZoneT = 0.95f;
constexpr float kSlowZoneFactor = 0.7f;
constexpr float kBurstCooldownSeconds = 10;
constexpr float kSpeedPerRowUnit = 0.01f;
constexpr float kBerserkFactor = 3;
constexpr int kSegmentOrderStep = 5;

// The further along the path, the shorter the burst: 6 seconds at 0.5, 4 at 0.6 and 2 at 0.75.
float BurstSecondsAt(float t) { return t <= 0.5f ? 6 : t <= 0.7f ? 4 : 2; }

}  // namespace

SnakeBattleState& BaseSnakeController::Battle() { return *g_battle; }
// Drops only the cache's hold on the arrays; a snake still using one keeps it through its own
// shared_ptr.
void BaseSnakeController::ClearPathSamples() { PathSamples().clear(); }

// Only the debuff holder of the shared creation step: the bodies carry health and colliders.
void BaseSnakeController::SetupBaseComponents() {
    auto* debuffs = GetNode()->GetOrAddComponent<DebuffController>();
    _debuffController = debuffs;
}

// Ranges include both ends. A stage outside them, such as 7500, gets an empty folder name.
std::string BaseSnakeController::SnakeFolderForStage(int32_t stageId) {
    if (stageId >= 2000 && stageId <= 2999) return "Normal";
    if (stageId >= 3000 && stageId <= 3999) return "Elite";
    if (stageId >= 4000 && stageId <= 4999) return "HordeDungeon";
    if (stageId >= 5000 && stageId <= 5999) return "GoldDungeon";
    if (stageId >= 6000 && stageId <= 6999) return "Normal";
    if (stageId >= 8000 && stageId <= 11000) return "Normal";
    return {};
}

// The order matters. The path gives the spawn point that ResetForSpawn uses, and ResetForSpawn
// empties the queue and sets the drawing order that the body table then builds on. The head must
// be ready and unlinked before bodies are hung behind it, and StartCrawling comes last because it
// lets Update run.
engine::Task<> BaseSnakeController::InitializeAsync(int32_t enemyID, EnemyRow enemyData) {
    engine::Ref<BaseSnakeController> self(this);
    GetNode()->SetName(std::to_string(enemyID));
    // Taken before the first wait, so the snake carries the generation in force when its spawn
    // began, even if that changes while it loads.
    GateGeneration = BattleModes::Of(GameModeType::Vanguard).SnakeGateGeneration();
    ResetParalysisSpread();
    EnemyData = enemyData;
    // A snake without a path, bodies or head would divide by a zero length, never die or leave a
    // dead object behind: its spawn fails instead.
    if (!co_await LoadPathAsync()) {
        FailInitialization();
        co_return;
    }
    co_await BaseEnemyController::InitializeAsync(enemyID, enemyData);
    ResetForSpawn(enemyData ? enemyData->moveSpeed : 0);
    co_await InitializeSnakeHpDataAsync(enemyID);
    // The snake may have been destroyed during the waits, and then no member may be touched.
    if (!self) co_return;
    // InitializeSnakeHpDataAsync reports failure only by leaving the queue empty, so it is checked
    // here.
    if (bodyInfoQueue.empty() || !head) {
        FailInitialization();
        co_return;
    }
    try {
        co_await head->Initialize(self);
    } catch (const std::exception&) {
        FailInitialization();
        co_return;
    }
    // LinkAfterTail walks from the head to find the tail; links left from an earlier use would
    // lead it to old bodies.
    head->SetPrevNode(nullptr);
    head->SetNextNode(nullptr);
    head->SetCurrentPositionT(0);
    head->GetNode()->SetPosition(EvaluateSplinePosition(0));
    SpawnBodies();
    StartCrawling();
}

void BaseSnakeController::ResetParalysisSpread() {
    _paralysisStopElapsed = 0;
    _paralysisStopCapped = false;
    _paralysisClearElapsed = 0;
    _fullParalysisCooldown = FULL_PARALYSIS_SPREAD_COOLDOWN;
    // Minus infinity makes the time since the last spread infinite, so the first one always passes
    // the cooldown test.
    _lastFullParalysisTime = -std::numeric_limits<float>::infinity();
}

// A pooled snake at its spawn point, at its row's speed, with no bodies yet and nothing holding it.
void BaseSnakeController::ResetForSpawn(float rowSpeed) {
    GetNode()->SetPosition(spawnPoint);
    // A row speed of 100 becomes 1 unit, and the berserk speed is three times that, 3.
    normalSpeed = moveSpeed = rowSpeed * kSpeedPerRowUnit;
    berserkSpeed = kBerserkFactor * normalSpeed;
    if (!sortingGroup) sortingGroup = GetNode()->GetComponent<engine::SortingGroup>();
    // Must be set afresh for each spawn, because filling the body queue counts segmentOrder down.
    segmentOrder = sortingGroup ? sortingGroup->order : 0;
    ResetVanguardBodyKillBerserk();
    _finalInitialized = false;
    MovementHeld = false;
    _movementLocks = 0;
    aliveSnakeBodies.clear();
    aliveBodyDebuffControllers.clear();
    bodyIndex = 0;
    bodyInfoQueue.clear();
}

// The snake is whole: the duel's start gate, the revival messages and the berserk timer take it up.
void BaseSnakeController::StartCrawling() {
    _finalInitialized = true;
    // Outside a duel round, or for a snake of an earlier round, the gate lets it go.
    BattleModes::Of(GameModeType::Vanguard).OnSnakeReady(this);
    // The flag outlives the spawn: a snake that is used again would otherwise subscribe twice and
    // handle each message twice.
    if (!_revivalEventsSubscribed) {
        _revivalEventsSubscribed = true;
        SubscribeRevivalMessages();
    }
    RestartBerserkLoop();
}

// Removes a half-built snake without treating it as a kill. Bodies already spawned are
// unregistered before their nodes are destroyed. Setting both end flags makes a later Die return
// at once, so no death is reported and nothing goes back to the pool.
void BaseSnakeController::FailInitialization() {
    _initializationFailed = true;
    _finalInitialized = false;
    for (auto& body : aliveSnakeBodies)
        if (body) {
            BattleLinks::UnregisterEnemy(body.Get());
            body->GetNode()->Destroy();
        }
    aliveSnakeBodies.clear();
    aliveBodyDebuffControllers.clear();
    _isBeingDestroyed = true;
    _isReturnedToPool = true;
    GetNode()->SetActive(false);
    GetNode()->Destroy();
}

engine::Task<bool> BaseSnakeController::LoadPathAsync() {
    // Cleared first, so a failed load cannot leave the previous spawn's path in place.
    pathLength = 0;
    splinePath.reset();
    if (!EnemyData) co_return false;
    _pathName = EnemyData->splinePath;
    auto asset = SnakePrefabs::LoadPath(_pathName);
    if (!asset || asset->knots.size() < 2) co_return false;
    splinePath = std::make_shared<engine::Spline>(asset->knots);
    pathLength = splinePath->Length();
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(pathLength > 0)) co_return false;
    PreSample(_pathName);
    spawnPoint = asset->knots.front() + FieldOffset;
    SnakeRoad::Show(_pathName, *_sampledPositions, FieldOffset);
    co_return true;
}

// Samples a path the first time it is asked for and shares the result afterwards. The name alone
// is the key, so a path whose knots change under the same name needs ClearPathSamples first.
void BaseSnakeController::PreSample(const std::string& pathName) {
    auto& cache = PathSamples();
    auto found = cache.find(pathName);
    if (found == cache.end()) {
        auto samples = std::make_shared<std::vector<engine::Vec2>>(SPLINE_SAMPLE_COUNT);
        // Dividing by the count minus one puts the first sample exactly at 0 and the last exactly
        // at 1.
        for (int i = 0; i < SPLINE_SAMPLE_COUNT; ++i)
            (*samples)[static_cast<size_t>(i)] =
                splinePath->PositionAtFraction(static_cast<float>(i) / (SPLINE_SAMPLE_COUNT - 1));
        found = cache.emplace(pathName, std::move(samples)).first;
    }
    _sampledPositions = found->second;
}

// Interpolates between the two nearest samples. If there were 101 of them, t = 0.255 would give x
// = 25.5: halfway from sample 25 to sample 26. Values outside 0 to 1 are held at the ends of the
// path.
engine::Vec2 BaseSnakeController::EvaluateSplinePosition(float t) const {
    if (_sampledPositions) {
        const auto& samples = *_sampledPositions;
        float x = std::clamp(t, 0.0f, 1.0f) * (SPLINE_SAMPLE_COUNT - 1);
        // The cap at the second-last sample keeps i + 1 inside the array: at t = 1 the last
        // interval is used with f = 1.
        int i = std::min(static_cast<int>(x), SPLINE_SAMPLE_COUNT - 2);
        float f = x - static_cast<float>(i);
        engine::Vec2 a = samples[static_cast<size_t>(i)];
        engine::Vec2 b = samples[static_cast<size_t>(i) + 1];
        return a + (b - a) * f + FieldOffset;
    }
    if (splinePath) return splinePath->PositionAtFraction(std::clamp(t, 0.0f, 1.0f)) + FieldOffset;
    return FieldOffset;
}

// Fills bodyInfoQueue from the table, first body first, and picks which chests become epic or
// roulette chests. Returning early leaves the queue empty, which InitializeAsync takes as a failed
// spawn.
engine::Task<> BaseSnakeController::InitializeSnakeHpDataAsync(int32_t enemyId) {
    if (!SnakePrefabs::CanLoad()) co_return;
    int32_t stage = BattleLinks::CurrentStageId();
    bodySprite = SnakePrefabs::BodySprite(EnemyData ? EnemyData->snakeType : "", SnakeFolderForStage(stage));
    auto table = SnakeBattleState::LoadBodyTable(enemyId);
    if (!table) co_return;
    totalBodyCount = currentBodyCount = static_cast<int32_t>(table->BodyHP.size());
    int n = static_cast<int>(table->BodyHP.size());
    std::vector<ESnakeBodyType> kinds(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) kinds[static_cast<size_t>(i)] = table->KindAt(static_cast<size_t>(i));
    std::vector<int> epic;
    int roulette = -1;
    bool vanguard = BattleLinks::IsVanguardMode();
    // The tutorial fixes its special chests by position, the sixth and the ninth, so nothing is
    // left to chance. In other modes except Vanguard each chest has about one chance in ten of
    // being epic.
    if (BattleLinks::IsTutorialCardPolicyActive()) {
        int sixth = SnakeBattleState::NthChestIndex(kinds, 6);
        if (sixth >= 0) epic.push_back(sixth);
        roulette = SnakeBattleState::NthChestIndex(kinds, 9);
    } else if (!vanguard) {
        for (int i = 0; i < n; ++i)
            if (kinds[static_cast<size_t>(i)] == ESnakeBodyType::Chest &&
                engine::Random::Global().Range(0.0f, 100.0f) <= 10)
                epic.push_back(i);
        roulette = DetermineRouletteChestIndex(epic, n, kinds);
    }
    for (int i = 0; i < n; ++i) {
        ESnakeBodyType kind = kinds[static_cast<size_t>(i)];
        if (!vanguard) {
            // Roulette is tested first and wins if a chest was picked for both. A roulette index
            // of -1 matches no body. Vanguard keeps the kinds of the table unchanged.
            if (i == roulette)
                kind = ESnakeBodyType::RouletteChest;
            else if (std::find(epic.begin(), epic.end(), i) != epic.end())
                kind = ESnakeBodyType::EpicChest;
        }
        bodyInfoQueue.push_back({kind, table->BodyHP[static_cast<size_t>(i)], segmentOrder});
        // Each body is drawn five orders below the one before it: from 100 the bodies get 100, 95,
        // 90. The gap leaves room for parts of a segment between two neighbours.
        segmentOrder -= kSegmentOrderStep;
    }
}

// Picks one chest near the middle of the snake, or returns -1 for none. The stage's flag is set
// only once a chest is chosen, so a failed roll leaves the chance open for a later snake of the
// same stage.
int BaseSnakeController::DetermineRouletteChestIndex(const std::vector<int>& epic, int n,
                                                     const std::vector<ESnakeBodyType>& kinds) {
    SnakeBattleState& state = *g_battle;
    GameModeType mode = BattleLinks::CurrentGameMode();
    if (state.rouletteChestSpawnedThisStage ||
        (mode != GameModeType::Standard && mode != GameModeType::Elite))
        return -1;
    float chance = GetRouletteChestSpawnChance(BattleLinks::CurrentStageId());
    if (!(engine::Random::Global().Range(0.0f, 100.0f) < chance)) return -1;
    std::vector<int> chests;
    for (int i = 0; i < n && i < static_cast<int>(kinds.size()); ++i)
        if (kinds[static_cast<size_t>(i)] == ESnakeBodyType::Chest) chests.push_back(i);
    int count = static_cast<int>(chests.size());
    int m = count / 2;
    auto isEpic = [&](int index) { return std::find(epic.begin(), epic.end(), index) != epic.end(); };
    std::vector<int> candidates;
    // The window runs from one chest before the middle to one after it, within the list. With 8
    // chests m is 4, so positions 3 to 5 are tried, leaving out epic ones.
    for (int j = std::max(m, 1) - 1; j <= std::min(m + 1, count - 1); ++j)
        if (!isEpic(chests[static_cast<size_t>(j)])) candidates.push_back(chests[static_cast<size_t>(j)]);
    if (candidates.empty()) {
        if (count - 1 < m) return -1;
        // All chests near the middle were epic, so the search widens towards the tail and accepts
        // epic ones: with 8 chests, positions 4 to 7.
        for (int j = m; j <= std::min(m + 4, count - 1); ++j)
            candidates.push_back(chests[static_cast<size_t>(j)]);
        if (candidates.empty()) return -1;
    }
    state.rouletteChestSpawnedThisStage = true;
    return candidates[static_cast<size_t>(
        engine::Random::Global().Below(static_cast<uint32_t>(candidates.size())))];
}

// Returns a percentage that grows with failed tries at a stage not yet passed: 2 failures give 40,
// and 5 or more give 100. Without progress data, or for a stage already reached, it stays at 10.
float BaseSnakeController::GetRouletteChestSpawnChance(int32_t stageId) {
    static constexpr float kChanceByFailures[] = {10, 20, 40, 60, 80, 100};
    int32_t highest = 0;
    int32_t failures = 0;
    if (!SnakeBattleState::PlayerProgress(stageId, highest, failures) || highest >= stageId) return 10;
    return kChanceByFailures[std::clamp(failures, 0, 5)];
}

// Takes the bodies from the pool in queue order, so the first table entry ends up right behind the
// head. All start at the spawn point.
void BaseSnakeController::SpawnBodies() {
    engine::Ref<BaseSnakeController> self(this);
    while (!bodyInfoQueue.empty()) {
        engine::Node* node = BattleLinks::TakeFromPool(snakeBodyTemplate.Get());
        SnakeBody* body = node ? node->GetComponent<SnakeBody>() : nullptr;
        if (!body) {
            if (node) node->Destroy();
            return;
        }
        SnakeBodyInfo info = bodyInfoQueue.front();
        bodyInfoQueue.pop_front();
        node->SetName(std::to_string(EnemyID) + "_Body_" + std::to_string(bodyIndex));
        node->SetParent(GetNode());
        node->SetPosition(spawnPoint);
        body->InitializeBody(info, self, bodySprite);
        body->IsOpponent = IsOpponent;
        ListBody(body);
        LinkAfterTail(body);
        ++bodyIndex;
        // An opponent's bodies go to detection only; the others enter the enemy registry and the
        // stealth field bookkeeping.
        if (IsOpponent) {
            BattleLinks::RegisterWithDetection(body);
        } else {
            BattleLinks::RegisterEnemy(body);
            BattleLinks::RegisterStealthFieldActive(body);
        }
    }
}

// Both connections made here have to be undone when the body leaves; RemoveSnakeBody and
// DetachBody each do their part.
void BaseSnakeController::ListBody(SnakeBody* body) {
    if (DebuffController* debuffs = body->Debuffs()) {
        debuffs->OnDebuffApplied.Connect(this, &BaseSnakeController::HandleBodyOverloadApplied);
        aliveBodyDebuffControllers.emplace_back(debuffs);
    }
    body->OnDeath.Connect(this, &BaseSnakeController::CheckAliveBodies);
    aliveSnakeBodies.emplace_back(body);
}

// Finds the tail by following the links from the head, so the chain must end in null and hold no
// loop. Without a head the node simply gets no predecessor.
void BaseSnakeController::LinkAfterTail(ISnakeNode* node) {
    ISnakeNode* tail = head.Get();
    while (tail && tail->NextNode()) tail = tail->NextNode();
    if (tail) tail->SetNextNode(node);
    node->SetPrevNode(tail);
    node->SetNextNode(nullptr);
}

// Head first, then the bodies in spawn order, skipping destroyed ones. The pointers are plain and
// hold nothing alive, so they should not be kept across frames.
std::vector<ISnakeNode*> BaseSnakeController::AliveNodes() const {
    std::vector<ISnakeNode*> nodes;
    if (head) nodes.push_back(head.Get());
    for (const auto& body : aliveSnakeBodies)
        if (body) nodes.push_back(body.Get());
    return nodes;
}

SnakeHead* BaseSnakeController::Head() const { return head.Get(); }

SnakeBody* BaseSnakeController::FirstBody() const {
    for (const auto& body : aliveSnakeBodies)
        if (body) return body.Get();
    return nullptr;
}

void BaseSnakeController::SetChipSlowEffectMultiplier(float percent) {
    // A slow of 30 percent gives a factor of 0.7. The lower bound keeps 95 percent at 0.1 instead
    // of 0.05, so chips alone cannot stop the snake, and the upper bound keeps a negative
    // percentage from speeding it up.
    chipSlowEffectMultiplier = std::clamp(1 - percent / 100, 0.1f, 1.0f);
}

// Movement.
void BaseSnakeController::Update() {
    if (!IsInitialized || !_finalInitialized || MovementHeld) return;
    if (_movementStopTimer > 0)
        _movementStopTimer = std::max(0.0f, _movementStopTimer - engine::Time::Delta());
    engine::ObjectPin pin(this);
    // The head moves before the bodies, which follow in chain order.
    if (head) head->Move();
    UpdateVanguardBerserkVisuals();
    // Read afresh at every step: a body may die or join while the chain moves.
    for (size_t i = 0; i < aliveSnakeBodies.size(); ++i)
        if (SnakeBody* body = aliveSnakeBodies[i].Get()) body->Move();
}

// Unlike Update, this goes on while MovementHeld is set, so a held snake still lays out its
// segments and shows its current health.
void BaseSnakeController::LateUpdate() {
    if (!IsInitialized || !_finalInitialized) return;
    for (size_t i = 0; i < aliveSnakeBodies.size(); ++i) {
        SnakeBody* body = aliveSnakeBodies[i].Get();
        if (!body || !body->IsInitialized) continue;
        body->LayoutSegments();
        body->FlushHpText();
    }
}

void BaseSnakeController::UpdateVanguardBerserkVisuals() {
    if (!head) return;
    if (!BattleLinks::IsVanguardMode()) {
        head->SetBerserkEffectActive(false);
        return;
    }
    bool rush = head->CurrentPositionT() <= VANGUARD_PATH_BERSERK_T || BattleLinks::IsVanguardSpeedBoost();
    head->SetBerserkEffectActive(rush);
    // Only switches the animation on; switching it off is left to the speed changes in
    // BerserkLoopAsync.
    if (rush) head->SetBerserkAnimation(true);
}

float BaseSnakeController::MoveSpeed() {
    int64_t frame = static_cast<int64_t>(engine::Time::FrameCount());
    // One calculation per frame, whoever asks first. This is more than a saving: ComputeSlowValue
    // adds the frame time to the paralysis timers in Vanguard, so a second run would count the
    // frame twice. A change to moveSpeed after the first call shows in the next frame.
    if (frame == _lastSpeedUpdateFrame) return _cachedMoveSpeed;
    _lastSpeedUpdateFrame = frame;
    // The Vanguard rush returns before the slows are looked at, so neither slow nor paralysis
    // holds it back and the paralysis timers stand still meanwhile.
    if (BattleLinks::IsVanguardMode() && ((head && head->CurrentPositionT() <= VANGUARD_PATH_BERSERK_T) ||
                                          BattleLinks::IsVanguardSpeedBoost())) {
        _cachedMoveSpeed = berserkSpeed;
        return _cachedMoveSpeed;
    }
    float s = moveSpeed;
    if (_vgBerserkActive) s = std::max(s, _vgBerserkSpeed);
    // Slows and the chip factor multiply: a slow of 0.4 with a chip factor of 0.5 leaves 0.6 * 0.5
    // = 0.3 of the speed.
    _cachedMoveSpeed = (1 - ComputeSlowValue()) * s * chipSlowEffectMultiplier;
    return _cachedMoveSpeed;
}

// One slowed or stuck body slows or stops the whole snake.
float BaseSnakeController::ComputeSlowValue() {
    bool paralysed = false;
    bool stuck = false;
    float slow = 0;
    for (const auto& ref : aliveSnakeBodies) {
        SnakeBody* body = ref.Get();
        if (!body) continue;
        bool hasParalysis = body->HasParalyzingDebuff();
        paralysed = paralysed || hasParalysis;
        // A paralysed body is kept out of the stuck test, or it would stop the snake even after
        // the paralysis cap has been reached.
        if (!hasParalysis && !body->CanMove()) stuck = true;
        if (body->HasSlowDebuff()) slow = std::max(slow, 1 - body->SlowDebuffMultiplier());
    }
    slow = std::min(slow, 0.9f);
    bool paralysisCounts = paralysed;
    if (BattleLinks::IsVanguardMode()) {
        float dt = engine::Time::Delta();
        if (paralysed) {
            _paralysisClearElapsed = 0;
            _paralysisStopElapsed += dt;
            // Once capped, paralysis no longer stops the snake. The allowance comes back only
            // after a full grace period without paralysis, so brief gaps between paralyses cannot
            // renew it.
            if (_paralysisStopElapsed > MAX_PARALYSIS_STOP_SECONDS) _paralysisStopCapped = true;
            paralysisCounts = !_paralysisStopCapped;
        } else {
            _paralysisClearElapsed += dt;
            if (_paralysisClearElapsed >= PARALYSIS_STOP_GRACE_SECONDS) {
                _paralysisStopElapsed = 0;
                _paralysisStopCapped = false;
            }
        }
    }
    return paralysisCounts || stuck ? 1 : slow;
}

// The running loop is cancelled through its old token before a new source is made; otherwise two
// loops would write moveSpeed in turn.
void BaseSnakeController::RestartBerserkLoop() {
    berserkCts->Cancel();
    berserkCts.Renew();
    BerserkLoopAsync(berserkCts->Token()).Forget();
}

// Rushes from the start zone, then crawls with a burst after every ten seconds in the middle.
engine::Task<> BaseSnakeController::BerserkLoopAsync(engine::CancelToken token) {
    auto headT = [this] { return head ? head->CurrentPositionT() : 0.0f; };
    auto baseSpeed = [this](float t) { return t < kSlowZoneT ? normalSpeed : kSlowZoneFactor * normalSpeed; };
    // Speed and head animation change together, so the head does not look berserk at crawling
    // speed.
    auto setSpeed = [this](float speed, bool berserk) {
        moveSpeed = speed;
        if (head) head->SetBerserkAnimation(berserk);
    };
    try {
        while (!token.IsCancelled()) {
            float p = headT();
            if (p <= kStartZoneT) {
                setSpeed(berserkSpeed, true);
                co_await engine::NextFrame(token);
                continue;
            }
            if (p > kBurstZoneEndT) {
                setSpeed(baseSpeed(p), false);
                co_await engine::NextFrame(token);
                continue;
            }
            setSpeed(baseSpeed(p), false);
            // The length is settled when the cooldown begins: a snake at 0.48 gets 6 seconds even
            // if it has reached 0.55 when the burst starts.
            float burst = BurstSecondsAt(p);
            float cooldown = 0;
            bool left = false;
            while (cooldown < kBurstCooldownSeconds) {
                co_await engine::NextFrame(token);
                cooldown += engine::Time::Delta();
                float now = headT();
                if (now <= kStartZoneT || now > kBurstZoneEndT) {
                    left = true;
                    break;
                }
            }
            // Leaving the middle, forwards or backwards, throws the cooldown away, and the next
            // pass chooses by the new zone.
            if (left) continue;
            // The crawl after the burst is the one from where the burst began.
            float after = baseSpeed(headT());
            setSpeed(berserkSpeed, true);
            co_await engine::Delay(burst, token);
            setSpeed(after, false);
            co_await engine::NextFrame(token);
        }
    } catch (const engine::TaskCanceled&) {
    }
}

// Whole-snake effects.
void BaseSnakeController::ApplyParalysisToAllBody(float duration, bool respectSpreadCooldown) {
    if (aliveSnakeBodies.empty()) return;
    if (BattleLinks::IsVanguardMode()) {
        constexpr int32_t kDebuffDurationPercent = 504;
        float bonus = BattleLinks::GlobalChipEffects(kDebuffDurationPercent, IsOpponent).value;
        if (bonus > 0) duration *= 1 + bonus / 100;
        // The cap comes after the bonus, so chips can lengthen a short paralysis but never take it
        // past the limit.
        duration = std::min(duration, PARALYSIS_FIXED_CAP);
        if (respectSpreadCooldown) {
            float now = Now();
            // A refused spread returns before the time is recorded, so repeated tries do not push
            // the cooldown further out.
            if (now - _lastFullParalysisTime < _fullParalysisCooldown) return;
            _lastFullParalysisTime = now;
            // Counted from the start of this paralysis, so at least PARALYSIS_FREE_GAP passes
            // between its end and the next spread under this cooldown.
            _fullParalysisCooldown = duration + PARALYSIS_FREE_GAP;
        }
        for (size_t i = 0; i < aliveSnakeBodies.size(); ++i)
            if (SnakeBody* body = aliveSnakeBodies[i].Get())
                body->ApplyDebuff(EDebuffType::Paralysis, 1, 1, 0, {}, duration, 1);
        return;
    }
    for (size_t i = 0; i < aliveSnakeBodies.size(); ++i)
        if (SnakeBody* body = aliveSnakeBodies[i].Get())
            body->ApplyDebuff(EDebuffType::Paralysis, duration, 1, 0, {}, std::nullopt, 1);
}

// Passes an overload on one body to all the others. Several bodies overloaded in the same frame
// cause one spread, the first.
void BaseSnakeController::HandleBodyOverloadApplied(EDebuffType type, float duration, float multiplier,
                                                    DebuffController* source) {
    if (type != EDebuffType::Overload) return;
    int64_t frame = static_cast<int64_t>(engine::Time::FrameCount());
    if (frame == _lastOverloadSpreadFrame) return;
    _lastOverloadSpreadFrame = frame;
    ApplyOverloadToAllBody(duration, multiplier, source);
}

void BaseSnakeController::ApplyOverloadToAllBody(float duration, float multiplier,
                                                 DebuffController* excluded) {
    // Applying the debuff to the others can raise the same signal again; the flag stops that from
    // starting a spread inside a spread.
    if (_isSpreadingOverload || aliveBodyDebuffControllers.empty()) return;
    _isSpreadingOverload = true;
    // Works on a copy, since a body that leaves during the loop is erased from the member list.
    std::vector<engine::Ref<DebuffController>> listed = aliveBodyDebuffControllers;
    for (auto& ref : listed)
        if (DebuffController* debuffs = ref.Get(); debuffs && debuffs != excluded)
            debuffs->ApplyDebuff(EDebuffType::Overload, 1, 1, 0, {}, duration, multiplier, false, 0);
    _isSpreadingOverload = false;
}

// Body bookkeeping.
void BaseSnakeController::RemoveSnakeBody(SnakeBody* body) {
    if (DebuffController* debuffs = body->Debuffs()) {
        debuffs->OnDebuffApplied.DisconnectOwner(this);
        std::erase_if(aliveBodyDebuffControllers,
                      [debuffs](const auto& ref) { return ref.Get() == debuffs; });
    }
    // Also sweeps out references to bodies that no longer exist. currentBodyCount is left alone;
    // DieBody lowers that.
    std::erase_if(aliveSnakeBodies, [body](const auto& ref) { return !ref || ref.Get() == body; });
}

// The snake stops listening to a body that leaves with it, and takes it off the registry.
void BaseSnakeController::DetachBody(SnakeBody* body) {
    body->OnDeath.DisconnectOwner(this);
    if (DebuffController* debuffs = body->Debuffs()) debuffs->OnDebuffApplied.DisconnectOwner(this);
    BattleLinks::UnregisterEnemy(body);
}

void BaseSnakeController::DieBody(SnakeBody* body) {
    // Lowered first, because the head sprite below is worked out from the new count.
    --currentBodyCount;
    UpdateHeadSpriteState();
    if (BattleLinks::IsVanguardMode()) {
        TryCountVanguardBodyKill(body);
        TryTransferBodyToOpposingField(body);
    }
    if (IsOpponent) BattleLinks::DispatchOpponentMonsterChanged();
    // The body's death was told before it left this count: the progress line would lag a body.
    BattleLinks::NotifySnakeProgress();
}

// Judges by the count that DieBody lowers, not by the length of aliveSnakeBodies.
void BaseSnakeController::CheckAliveBodies() {
    if (currentBodyCount < 1) Die();
}

void BaseSnakeController::UpdateHeadSpriteState() {
    if (totalBodyCount < 1) return;
    float r = static_cast<float>(currentBodyCount) / static_cast<float>(totalBodyCount);
    // The bounds are strict, so an exact quarter falls into the next stage: of 20 bodies, 16 left
    // is stage 0, 15 is stage 1, 10 is stage 2 and 5 is stage 3.
    int stage = r > 0.75f ? 0 : r > 0.5f ? 1 : r > 0.25f ? 2 : 3;
    if (stage == currentBerserkStage) return;
    currentBerserkStage = stage;
    if (head) head->ChangeHeadSprite(stage);
}

void BaseSnakeController::Die() {
    // Death can be asked for more than once; the flags let only the first call through, so the
    // kill is handled and the snake returned once.
    if (_isBeingDestroyed || _isReturnedToPool) return;
    _isBeingDestroyed = true;
    // Read before the death is handled, which may itself change whether the node is active.
    bool active = GetNode()->ActiveInHierarchy();
    CurrentHealth = 0;
    berserkCts->Cancel();
    if (BattleLinks::HasEnemyManager()) {
        // Remaining bodies stop reporting to the snake before its own death is announced, so their
        // signals cannot call back into a dying snake. Bodies already being destroyed are left to
        // finish by themselves.
        for (auto& ref : aliveSnakeBodies)
            if (SnakeBody* body = ref.Get(); body && !body->IsBeingDestroyed()) DetachBody(body);
        aliveBodyDebuffControllers.clear();
        BattleLinks::HandleEnemyDeath(this);
        BattleLinks::UnregisterSnakeController(this);
    }
    if (active) GetNode()->SetActive(false);
    ImmediateReturnToPool();
}

}  // namespace cb
