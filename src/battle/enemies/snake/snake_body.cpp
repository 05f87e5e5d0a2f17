/*
 * Runs one snake body from its set-up to its return to the pool. InitializeBody comes first: it
 * wipes the last life, then sets health, chest kind and pictures and leaves the body transparent.
 * Move then follows the node ahead and sets the path position t, from which the hit circles, the
 * fade-in and the segment layout follow. Damage lowers the health and marks the number on the body
 * for a later FlushHpText. At zero health DieAsync reports to the snake, takes the body out of the
 * chain and, for a visible body, waits until the nodes ahead have closed the gap.
 */
#include "battle/enemies/snake/snake_body.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/attacker_chips.h"
#include "battle/enemies/battle_links.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_segment.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "boot/scenes/game_mode_type.h"
#include "core/text/text_utility.h"
#include "engine/app/reset_registry.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/signals/message_broker.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/text/world_text.h"
#include "engine/tween/tweens.h"

namespace cb {

REGISTER_COMPONENT(SnakeBody, "chestImage", "epicChestImage", "luckyChestsImage", "rouletteChestImage");

namespace {

// The two lists are matched by index, and extra resistance applies only while both are set. One
// instance serves all bodies, so a change to the lists reaches living bodies too, while the health
// multiplier is read only when a body is initialised.
struct VanguardBodyState {
    std::optional<std::vector<EUnitRaceType>> resist;
    std::optional<std::vector<float>> resistRate;
    float hpCheatMultiplier = 1;
};
engine::Resettable<VanguardBodyState> g_vanguard("enemies.vanguardBodies");

constexpr float kGapCloseSeconds = 0.25f;
constexpr float kSegmentHitRadius = 0.3f;
constexpr float kHitPunch = 0.2f;
constexpr float kHitSeconds = 0.3f;
const engine::Color kHitRed{1, 0, 0, 1};

}  // namespace

// Bodies are set up by their snake, not by the shared creation step: only their hit circles.
void SnakeBody::SetupBaseComponents() {
    _debuffController = GetNode()->GetComponent<DebuffController>();
    _spriteRenderer = nullptr;
    if (auto layer = DefineEnemyLayer()) GetNode()->SetLayer(*layer);
    // Markup cannot repeat a component, so the body gets one hit circle per segment here.
    std::vector<engine::CircleCollider*> colliders = GetNode()->GetComponents<engine::CircleCollider>();
    // Adds only the circles still missing, so a second set-up adds none.
    while (colliders.size() < segments.size()) {
        auto* circle = GetNode()->AddComponent<engine::CircleCollider>();
        circle->SetRadius(kSegmentHitRadius);
        circle->SetTrigger(true);
        colliders.push_back(circle);
    }
    // Entry i has to belong to segment i, because LayoutSegments moves both with the same index.
    segmentColliders.clear();
    if (colliders.size() >= segments.size())
        for (size_t i = 0; i < segments.size(); ++i) segmentColliders.emplace_back(colliders[i]);
}

BaseSnakeController* SnakeBody::Controller() const { return controller.Get(); }

void SnakeBody::InitializeBody(const SnakeBodyInfo& info, engine::Ref<BaseSnakeController> snake,
                               std::string image) {
    // Has to come first: it clears the links, t and the text cache that the steps below build on.
    ResetForNewLife();
    controller = snake;
    if (snake && snake->EnemyData) EnemyData = snake->EnemyData;
    bodySprite = std::move(image);
    CurrentHealth = info.BodyHp;
    // Needs the controller and the raw health from the lines above, since it multiplies that
    // health in place and reads the snake's own coefficient.
    ApplyStageAndWaveCoefficients(EnemyData.get());
    bodyType = BodyTypeOfThisStage(info.BodyType);
    ShowChestMarker();
    if (hpText) hpText->GetNode()->SetActive(true);
    DressSegments(info.SegmentOrder, snake ? snake->EnemyID : 0);
    // Segment 0 is drawn highest, at SegmentOrder itself, so one more puts the number above all
    // segments: with an order of 10 the segments get 10, 9, 8 and so on, the text 11.
    if (hpText) hpText->order = info.SegmentOrder + 1;
    SetHpText(CurrentHealth);
    // Comes after ShowChestMarker because SetAlpha skips inactive markers; a marker switched on
    // later would stand fully visible at the start of the path. Move fades everything in.
    SetAlpha(0);
    IsInitialized = true;
}

// A pooled body forgets its last snake and stands whole and visible again.
void SnakeBody::ResetForNewLife() {
    OnDeath.Clear();
    // Unlike LeaveChain this does not join the neighbours, so the body must already be out of its
    // old chain. It also puts t back to 0.
    ResetLinks();
    _layoutCache = {};
    // SetHpText skips a text equal to the last one, so without this a new life with the same
    // health would not write its number.
    _lastHpText.clear();
    _hpTextDirty = false;
    // A time far in the past lets the first hit effect and the first text update through without
    // waiting for their intervals.
    _lastHitEffectTime = _lastHpTextApplyTime = -1e30f;
    isStealth = true;
    _isExternallyDestroyed = false;
    _hasStartedFade = false;

    for (auto& segment : segments)
        if (segment) segment->GetNode()->SetActive(true);
    GetNode()->SetActive(true);
    SetHitCirclesOn(IsValidAttackTarget());
    GetNode()->SetLocalScale(1);
}

void SnakeBody::SetCurrentPositionT(float t) {
    SnakeNodeLinks::SetCurrentPositionT(t);
    SetHitCirclesOn(IsValidAttackTarget());
}

// A body comes out of the start and may be pushed back into it: the circles follow each crossing.
void SnakeBody::SetHitCirclesOn(bool on) {
    // This runs on every change of position, so the colliders are touched only when the answer
    // flips.
    if (on == _hitCirclesOn) return;
    _hitCirclesOn = on;
    for (auto& collider : segmentColliders)
        if (collider) collider->SetEnabled(on);
}

// The chests a stage or mode pays: on the lucky stages they are lucky ones, on the 4000 stages plain
// ones, and the modes beyond the normal and elite stages pay fewer kinds (the duel none).
ESnakeBodyType SnakeBody::BodyTypeOfThisStage(ESnakeBodyType type) {
    const int32_t stage = BattleLinks::CurrentStageId();
    // On stage 5200 a Chest or EpicChest becomes a LuckyChest, on stage 4200 an EpicChest becomes
    // a Chest; a RouletteChest passes both rules unchanged.
    if (stage >= 5000 && stage <= 5600 &&
        (type == ESnakeBodyType::Chest || type == ESnakeBodyType::EpicChest))
        type = ESnakeBodyType::LuckyChest;
    else if (stage >= 4000 && stage <= 4999 && IsChestBody(type) && type != ESnakeBodyType::RouletteChest)
        type = ESnakeBodyType::Chest;
    const GameModeType mode = BattleLinks::CurrentGameMode();
    // Works on the kind the stage rule has already chosen: in a GuildRaid on stage 5200 an
    // EpicChest first turns into a LuckyChest and then into a Chest. RaceTower lowers only the
    // EpicChest, so a LuckyChest stays.
    if (mode != GameModeType::Standard && mode != GameModeType::Elite) {
        if (type == ESnakeBodyType::RouletteChest) type = ESnakeBodyType::Normal;
        if (mode == GameModeType::GuildRaid &&
            (type == ESnakeBodyType::EpicChest || type == ESnakeBodyType::LuckyChest))
            type = ESnakeBodyType::Chest;
        if (mode == GameModeType::Vanguard) type = ESnakeBodyType::Normal;
        if (mode == GameModeType::RaceTower && type == ESnakeBodyType::EpicChest)
            type = ESnakeBodyType::Chest;
    }
    return type;
}

// Each segment takes the body's picture, its place in the draw order and its name.
void SnakeBody::DressSegments(int32_t segmentOrder, int32_t snakeId) {
    for (size_t i = 0; i < segments.size(); ++i) {
        SnakeSegment* segment = segments[i].Get();
        if (!segment) continue;
        if (auto* sprite = segment->Sprite()) {
            sprite->sprite = bodySprite;
            sprite->order = segmentOrder - static_cast<int32_t>(i);
        }
        segment->GetNode()->SetLocalScale(segment->CreationScale());
        segment->GetNode()->SetName(std::to_string(snakeId) + "_Segment_" + std::to_string(i));
    }
}

void SnakeBody::ShowChestMarker() {
    // A pooled body can still show the marker of its last life.
    HideAllMarkers();
    engine::Node* marker = nullptr;
    switch (bodyType) {
        case ESnakeBodyType::Chest:
            marker = chestImage.Get();
            break;
        case ESnakeBodyType::EpicChest:
            marker = epicChestImage.Get();
            break;
        case ESnakeBodyType::LuckyChest:
            marker = luckyChestsImage.Get();
            break;
        case ESnakeBodyType::RouletteChest:
            marker = rouletteChestImage.Get();
            break;
        default:
            break;
    }
    if (marker) marker->SetActive(true);
}

void SnakeBody::HideAllMarkers() {
    for (auto* marker :
         {chestImage.Get(), epicChestImage.Get(), luckyChestsImage.Get(), rouletteChestImage.Get()})
        if (marker) marker->SetActive(false);
}

void SnakeBody::ApplyStageAndWaveCoefficients(const EnemyDataSO*) {
    float health = CurrentHealth;
    if (BattleLinks::IsStageActive()) health *= BattleLinks::HealthCoefficient();
    if (BattleLinks::IsArkMode()) {
        float reduction = BattleLinks::ArkEnemyHealthReduction();
        // The reduction can take away at most nine tenths: at 0.95 the factor is 0.1, not 0.05,
        // and 1000 health becomes 100.
        if (reduction > 0) health *= std::max(1 - reduction, 0.1f);
    }
    if (g_vanguard->hpCheatMultiplier != 1 && BattleLinks::IsVanguardMode())
        health *= g_vanguard->hpCheatMultiplier;
    if (controller && controller->VanguardTierHpCoefficient != 1)
        health *= controller->VanguardTierHpCoefficient;
    // Both get the same value, so a body starts at full health with all coefficients already in
    // its maximum.
    CurrentHealth = FinalMaxHealth = health;
}

float SnakeBody::GetExtraResistRate(EUnitRaceType race) const {
    const VanguardBodyState& v = *g_vanguard;
    if (!v.resist || !v.resistRate) return 0;
    // The shorter list sets the limit and the first match wins: with three races and two rates,
    // the third race gets 0.
    for (size_t i = 0; i < v.resist->size() && i < v.resistRate->size(); ++i)
        if ((*v.resist)[i] == race) return (*v.resistRate)[i];
    return 0;
}

float SnakeBody::SlowDebuffMultiplier() const {
    return _debuffController ? _debuffController->GetMoveSpeedMultiplier() : 1;
}

// Damage intake: four entries of the body's own, and the minion entry of the shared pipeline.
void SnakeBody::TakeDamage(float damage, EUnitRaceType race, bool isCritical, EUnitType unit, engine::Vec2) {
    TakeBodyDamage(damage, race, isCritical, unit);
}
void SnakeBody::TakeDamage(float damage, EUnitRaceType race, EUnitType unit, engine::Vec2) {
    TakeBodyDamage(damage, race, false, unit);
}
void SnakeBody::TakeDamage(float damage, EUnitRaceType race, bool isCritical, engine::Vec2) {
    // Hits that name no unit count as Marine, so the chips, module bonuses and statistics of that
    // unit apply to them.
    TakeBodyDamage(damage, race, isCritical, EUnitType::Marine);
}
void SnakeBody::TakeDamage(float damage, EUnitRaceType race, engine::Vec2) {
    TakeBodyDamage(damage, race, false, EUnitType::Marine);
}
// A minion's hit keeps the shared formula, but a body still in the start area takes none and
// the number on the body follows the health.
void SnakeBody::TakeMinionDamage(float damage, EUnitRaceType race, int32_t minionId, engine::Vec2 source) {
    if (CurrentPositionT() < kTargetableT) return;
    BaseEnemyController::TakeMinionDamage(damage, race, minionId, source);
    _hpTextDirty = true;
}

void SnakeBody::TakeBodyDamage(float damage, EUnitRaceType race, bool isCritical, EUnitType unit) {
    // Written as a negated comparison so that a NaN damage is turned away together with zero and
    // negative values.
    if (!(damage > 0) || !IsAlive() || CurrentPositionT() < kTargetableT) return;
    engine::ObjectPin pin(this);
    const AttackerChips::HitScope hit;
    const AttackerChips& chips = AttackerChips::For(unit, IsOpponent);
    // A proc replaces the whole race multiplier with 1; the other factors still apply.
    float raceFactor = CheckIgnoreDamageReductionProc(chips) ? 1 : CalculateRaceDamageMultiplier(race);
    float d = ApplyChipTargetBonuses(
        raceFactor * damage * GetIncomingDamageMultiplier() * GetIncomingDamageMultiplierForRace(race), unit,
        chips, isCritical);
    EEnemyType type = EnemyData ? EnemyData->enemyType : EEnemyType::Snake;
    // The bonuses multiply one another rather than add up: 100 damage with module bonuses of 0.2
    // and a jet stream bonus of 0.1 gives 132, not 130.
    d = d * (1 + SumModuleBonuses(unit)) * (JetStreamDamageBonus > 0 ? 1 + JetStreamDamageBonus : 1) *
        (1 + BattleLinks::RaceTowerRankBuffDamageBonus(unit, race, type));
    _hpTextDirty = true;
    float before = CurrentHealth;
    // Health stops at 0 but d keeps the excess. With 30 health left and a hit of 50,
    // LastAppliedDamage and the unit statistics get 50, while the duel record gets the 30 really
    // lost.
    CurrentHealth = std::max(CurrentHealth - d, 0.0f);
    LastAppliedDamage = d;
    PlaySegmentHitEffect();
    if (GameStatisticsManager* statistics = Services().CachedGameStatisticsManager.Get())
        statistics->RecordUnitDamage(unit, d);
    BattleLinks::RecordVanguardDamage(IsOpponent, unit, static_cast<double>(before - CurrentHealth));
    ProcessChipProcs(isCritical, d, unit);
    ShowDamageEffect(d, isCritical);
    PublishChipMessages(isCritical);
    // Stays last so that the hit is recorded and shown before death begins. If a proc above has
    // already started the death, Die returns at once.
    if (CurrentHealth <= 0) Die();
}

void SnakeBody::PlaySegmentHitEffect() {
    float now = Now();
    if (now - _lastHitEffectTime < HIT_EFFECT_INTERVAL) return;
    _lastHitEffectTime = now;
    for (auto& ref : segments) {
        SnakeSegment* segment = ref.Get();
        if (!segment) continue;
        engine::Node* node = segment->GetNode();
        engine::SpriteRenderer* sprite = segment->Sprite();
        // Tweens of an earlier hit are stopped and the scale is put back first; otherwise the new
        // punch would start from a half-punched size.
        engine::Tweens::Kill(node);
        if (sprite) engine::Tweens::Kill(sprite);
        node->SetLocalScale(segment->CreationScale());
        if (!sprite) continue;
        sprite->color = kHitRed;
        engine::Vec2 scale = segment->CreationScale();
        engine::Tweens::PunchScale(node, scale * kHitPunch, kHitSeconds, 1, 0.5f);
        // Red back to white: green and blue rise together, the alpha of the fade-in stays.
        engine::Tweens::To<float>(
            sprite, [] { return 0.0f; },
            [sprite](const float& k) { sprite->color = engine::Color{1, k, k, sprite->color.a}; }, 1.0f,
            kHitSeconds);
    }
}

void SnakeBody::SetHpText(float hp) {
    if (!hpText) return;
    std::string text = TextUtility::FormatDamageText(std::max(hp, 0.0f), false);
    if (text == _lastHpText) return;
    _lastHpText = text;
    hpText->SetText(text);
}

void SnakeBody::FlushHpText() {
    if (!IsInitialized || !_hpTextDirty) return;
    float now = Now();
    // The dirty mark stays set while the interval runs, so the latest health is still written by a
    // later call even if no further hit comes.
    if (now - _lastHpTextApplyTime < HP_TEXT_UPDATE_INTERVAL) return;
    SetHpText(CurrentHealth);
    _lastHpTextApplyTime = now;
    _hpTextDirty = false;
}

void SnakeBody::SetAlpha(float alpha) {
    for (auto& segment : segments)
        if (segment)
            if (auto* sprite = segment->Sprite()) sprite->color.a = alpha;
    for (auto* marker :
         {chestImage.Get(), epicChestImage.Get(), luckyChestsImage.Get(), rouletteChestImage.Get()})
        if (marker && marker->ActiveSelf())
            if (auto* sprite = marker->GetComponent<engine::SpriteRenderer>()) sprite->color.a = alpha;
    if (hpText) hpText->color.a = alpha;
}

void SnakeBody::Move() {
    BaseSnakeController* snake = controller.Get();
    ISnakeNode* prev = PrevNode();
    // A body without a node ahead stays where it is, and a held movement lock stops the bodies as
    // a whole.
    if (!snake || !prev || snake->IsMovementLocked()) return;
    // Stealth ends once per life: a body pushed back below the threshold does not get it again.
    if (isStealth && CurrentPositionT() > kTargetableT) {
        if (BattleLinks::HasEnemyManager()) BattleLinks::UnregisterStealthFieldActive(this);
        isStealth = false;
    }
    float space = SpaceBehind(prev);
    float pathLength = snake->PathLength();
    // The body advances at the snake's speed but never nearer to the node ahead than its gap. With
    // a gap of 2 on a path of 50, or 0.04, and the node ahead at 0.33, a body at 0.30 is set back
    // to 0.29. The node ahead must have moved first in the frame, or the limit comes from its old
    // place.
    float t = std::min(CurrentPositionT() + snake->MoveSpeed() * engine::Time::Delta(),
                       prev->CurrentPositionT() - space / pathLength);
    SetCurrentPositionT(t);
    GetNode()->SetPosition(snake->EvaluateSplinePosition(t));
    if (_hasStartedFade || t <= kTargetableT) return;
    // The fade lasts for one gap's length beyond the threshold, on a smooth curve: p = 0.25 gives
    // an alpha of about 0.16 and p = 0.5 gives 0.5.
    float p = (t - kTargetableT) / (space / pathLength);
    if (p >= 1) {
        SetAlpha(1);
        // Despite its name the flag is set when the fade is complete; from then on a push-back no
        // longer changes the alpha.
        _hasStartedFade = true;
    } else {
        SetAlpha(p * p * (3 - 2 * p));
    }
}

float SnakeBody::SpaceBehind(const ISnakeNode* prev) const {
    BaseSnakeController* snake = controller.Get();
    if (!snake) return 0;
    // A distance along the path, not a share of it: callers divide by the path length before
    // comparing it with t.
    return prev->IsHead() ? snake->headSpace : snake->bodySpace;
}

void SnakeBody::LayoutSegments() {
    BaseSnakeController* snake = controller.Get();
    if (!snake || !snake->HasPath()) return;
    float s = snake->SegmentSpaceT();
    float t = CurrentPositionT();
    engine::Vec2 p = GetNode()->Position();
    engine::Vec2 w = GetNode()->LossyScale();
    // The offsets below are divided by the scale. Leaving before the cache is written means the
    // layout is made again once the scale is usable.
    if (std::fabs(w.x) < MIN_SCALE || std::fabs(w.y) < MIN_SCALE) return;
    // All inputs of the layout are compared, so a body that stands still costs no path lookups.
    if (_layoutCache.valid && _layoutCache.t == t && _layoutCache.spacing == s &&
        _layoutCache.position == p && _layoutCache.scale == w)
        return;
    for (size_t i = 0; i < segments.size(); ++i) {
        // Segments with a lower index lie further towards the head, kCentreSegment sits at the
        // body's own t, and neighbours are s apart.
        engine::Vec2 q = snake->EvaluateSplinePosition(t + s * (kCentreSegment - static_cast<float>(i)));
        // Turns a path point into the body's local space by undoing position and scale: with the
        // body at x = 2 and a scale of 2, a point at x = 3 becomes 0.5. The circle takes the same
        // offset, so it stays on its segment.
        engine::Vec2 local{(q.x - p.x) / w.x, (q.y - p.y) / w.y};
        if (SnakeSegment* segment = segments[i].Get()) segment->GetNode()->SetLocalPosition(local);
        if (i < segmentColliders.size())
            if (auto* collider = segmentColliders[i].Get()) collider->SetOffset(local);
    }
    _layoutCache = {true, t, s, p, w};
}

void SnakeBody::Die() {
    if (_isBeingDestroyed || _isReturnedToPool) return;
    DieAsync().Forget();
}

engine::Task<> SnakeBody::DieAsync() {
    // Set before any other step, so that a call back into Die during the death handling does
    // nothing.
    _isBeingDestroyed = true;
    NotifyMechaDroneKillMarkerIfAny();
    // Read once up front, so the choice further down does not change if one of the calls in
    // between hides the body.
    bool active = GetNode()->ActiveInHierarchy();
    if (IsChestBody(bodyType)) {
        BattleLinks::ProcessSnakeChestBodyKill(bodyType);
        if (active) {
            if (chestImage) chestImage->SetActive(false);
            if (epicChestImage) epicChestImage->SetActive(false);
        }
    }
    CurrentHealth = 0;
    if (_debuffController) _debuffController->ClearAllDebuffs();
    BattleLinks::HandleEnemyDeath(this);
    // The snake always counts a dead body, even one whose object was already hidden: otherwise it
    // keeps a pooled body in its chain and never dies.
    StopDamageEffects();
    // A local reference, because the snake is still needed after the body has gone back to the
    // pool.
    engine::Ref<BaseSnakeController> snake = controller;
    if (snake) {
        snake->RemoveSnakeBody(this);
        snake->DieBody(this);
    }
    // A hidden body has nothing to animate: it leaves the chain and is pooled at once, without
    // OnDeath and without pulling the nodes ahead back.
    if (!active) {
        UnlinkFromChain();
        if (!_isReturnedToPool) ImmediateReturnToPool();
        if (snake) snake->CheckAliveBodies();
        co_return;
    }
    OnDeath.Emit();
    engine::Ref<SnakeBody> self(this);
    if (self && GetNode()) co_await CloseGapAsync();
    // The body may have been destroyed or pooled during the wait, so self is tested before any
    // member is read.
    if (self && !_isReturnedToPool && !_isExternallyDestroyed) ImmediateReturnToPool();
}

// The nodes on either side of a dead body join; the body keeps no link into the chain.
void SnakeBody::UnlinkFromChain() { LeaveChain(); }

void SnakeBody::OnDestroy() {
    LeaveChain();
    BaseEnemyController::OnDestroy();
}

engine::Task<> SnakeBody::CloseGapAsync() {
    engine::Ref<BaseSnakeController> snake = controller;
    if (!snake) co_return;
    // In the duel mode the snake keeps crawling while a gap closes. Elsewhere each closing holds
    // its own lock, so overlapping deaths keep the snake still until the last one is done.
    bool locked = !BattleLinks::IsVanguardMode();
    if (locked) snake->LockMovement();
    HideAllMarkers();
    if (hpText) hpText->GetNode()->SetActive(false);
    for (auto& segment : segments)
        if (segment) segment->GetNode()->SetActive(false);
    try {
        // Both neighbours are read before unlinking, which clears them.
        ISnakeNode* prev = PrevNode();
        ISnakeNode* next = NextNode();
        UnlinkFromChain();
        float gap = 0;
        // The gap is what exceeds the normal spacing: with the neighbours at 0.60 and 0.50 and a
        // spacing of 0.04, the nodes ahead go back by 0.06. When the tail dies there is no next
        // node, and nothing moves.
        if (prev && next)
            gap = std::max(0.0f, prev->CurrentPositionT() - next->CurrentPositionT() -
                                     SpaceBehind(prev) / std::max(snake->PathLength(), 1e-6f));
        if (gap > 0) {
            std::vector<engine::Task<>> moves;
            for (ISnakeNode* node = prev; node; node = node->PrevNode()) {
                float t = std::max(node->CurrentPositionT() - gap, 0.0f);
                // The position on the path changes at once and only the picture glides there, so
                // code reading t during the tween already sees the closed chain.
                node->SetCurrentPositionT(t);
                engine::Node* object = node->NodeObject();
                if (!object) continue;
                // An earlier gap closing may still be moving this node towards an outdated place.
                engine::Tweens::Kill(object);
                moves.push_back(
                    engine::Tweens::Move(object, snake->EvaluateSplinePosition(t), kGapCloseSeconds)
                        ->SetEase(engine::Ease::OutCubic)
                        ->AsTask());
            }
            co_await engine::WhenAll(std::move(moves)).WithCancel(DestroyToken());
        }
        if (GetNode()) GetNode()->SetActive(false);
    } catch (const engine::TaskCanceled&) {
        // Tells DieAsync not to return this body to the pool after the wait was cancelled.
        _isExternallyDestroyed = true;
    } catch (...) {
    }
    // Reached after success, cancellation and errors alike; a lock left behind would hold the
    // snake still for good.
    if (snake && locked) snake->UnlockMovement();
}

void SnakeBody::CheatScaleHealth(float ratio) {
    if (!(ratio > 0) || !IsAlive()) return;
    // Current and maximum health shrink or grow together, so the share stays: 50 of 200 at a ratio
    // of 0.5 becomes 25 of 100.
    CurrentHealth *= ratio;
    FinalMaxHealth *= ratio;
    SetHpText(CurrentHealth);
}

void SnakeBody::SetVanguardResistances(std::vector<EUnitRaceType> races, std::vector<float> rates) {
    g_vanguard->resist = std::move(races);
    g_vanguard->resistRate = std::move(rates);
    KeptHitTerms::ForgetAll();
}
void SnakeBody::ClearVanguardResistances() {
    g_vanguard->resist.reset();
    g_vanguard->resistRate.reset();
    KeptHitTerms::ForgetAll();
}
void SnakeBody::SetVanguardBodyHpCheatMultiplier(float m) {
    // Zero or a negative value becomes 0.01, so a body of 500 health starts with 5 rather than
    // none.
    g_vanguard->hpCheatMultiplier = std::max(m, 0.01f);
}
float SnakeBody::VanguardBodyHpCheatMultiplier() { return g_vanguard->hpCheatMultiplier; }

}  // namespace cb
