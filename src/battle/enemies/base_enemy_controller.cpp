/*
 * Carries an enemy from waking through its spawns, steps and hits to its death or return to the
 * pool. Waking finds or adds the node's body, collider, sprite and debuffs and lists its parts;
 * InitializeAsync then scales the row's health and attack, starts the parts and creates the skill,
 * and until it ends the enemy takes no step. Each step runs the timers, then the skill, then the
 * parts, while the questions others ask combine debuffs, skill and slowdowns. Stage resistances
 * and the timed damage reduction are shared by the enemies, so whatever changes them must also
 * make the enemies forget their kept hit terms.
 */
#include "battle/enemies/base_enemy_controller.h"

#include <algorithm>

#include "battle/enemies/battle_links.h"
#include "battle/enemies/components/enemy_attack_component.h"
#include "battle/enemies/components/enemy_knockback_component.h"
#include "battle/enemies/components/enemy_movement_component.h"
#include "battle/enemies/components/enemy_stealth_component.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/enemies/skills/area_crossing.h"
#include "battle/enemies/skills/destroyable_projectile.h"
#include "battle/enemies/skills/skill_queries.h"
#include "battle/units/carrier/carrier_controller.h"
#include "engine/app/reset_registry.h"
#include "engine/app/time.h"
#include "engine/object/object_fetch.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/values/cache_line.h"
#include "engine/values/fetch_elements.h"

namespace cb {

namespace {

// State every enemy shares: the stage's resistances and the one global damage reduction.
struct SharedEnemyState {
    // Read in pairs by index with the rates below; SetGlobalStageResistances fills both or empties
    // both.
    std::optional<std::vector<EUnitRaceType>> stageResist;
    std::optional<std::vector<float>> stageResistRate;
    bool reductionActive = false;
    float reductionPercent = 0;
    float reductionTimer = 0;
    // The frame in which the timer last ran down. It starts at the largest value, which no real
    // frame has, so that a reduction running in frame 0 is counted down too.
    uint64_t reductionFrame = ~uint64_t{0};
};
engine::Resettable<SharedEnemyState> g_shared("enemies.shared");
// A reset puts the stage's resistances and the reduction back: every enemy's kept terms go with them.
const engine::ResetRegistration kForgetHitTerms("enemies.hitTerms", [] { KeptHitTerms::ForgetAll(); });

engine::Collider* ColliderOf(const engine::Ref<engine::Node>& node) {
    return node ? node->GetComponent<engine::Collider>() : nullptr;
}

}  // namespace

REGISTER_COMPONENT(BaseEnemyController, "_immunityVisualObjects", "_shieldVisual",
                   "_absorptionEnhancementEffect", "_projectileDetectionArea");

BaseEnemyController::BaseEnemyController() = default;
BaseEnemyController::~BaseEnemyController() = default;

// A copy (a pool's new object) finds its own parts when it wakes. Its colliders come with their
// listeners, so a copy of a listening enemy already listens.
BaseEnemyController::BaseEnemyController(const BaseEnemyController& other)
    : PooledObject<BaseEnemyController>(other),
      EnemyID(other.EnemyID),
      IsOpponent(other.IsOpponent),
      EnemyData(other.EnemyData),
      _immunityVisualObjects(other._immunityVisualObjects),
      _shieldVisual(other._shieldVisual),
      _absorptionEnhancementEffect(other._absorptionEnhancementEffect),
      _projectileDetectionArea(other._projectileDetectionArea),
      _originalSpriteColor(other._originalSpriteColor),
      _listensToTriggerContacts(other._listensToTriggerContacts) {}

void BaseEnemyController::Awake() {
    PooledObject<BaseEnemyController>::Awake();
    // Asked at waking and not in the constructor: while a base is being constructed, typeid(*this)
    // names the base, and a derived enemy would pass for a plain one.
    _baseKind = typeid(*this) == typeid(BaseEnemyController);
    SetupBaseComponents();
    MarkEnemyBodies(*this);
}

// What the node already has is used with its own settings: only a body added here is made
// kinematic without gravity, and only a collider added here becomes a trigger circle.
void BaseEnemyController::SetupBaseComponents() {
    engine::Node* node = GetNode();
    if (auto layer = DefineEnemyLayer()) node->SetLayer(*layer);
    auto* body = node->GetComponent<engine::PhysicsBody>();
    if (!body) {
        body = node->AddComponent<engine::PhysicsBody>();
        body->SetType(engine::BodyType::Kinematic);
        body->SetGravityScale(0);
    }
    _rigidbody2D = body;
    auto* collider = node->GetComponent<engine::Collider>();
    if (!collider) {
        auto* circle = node->AddComponent<engine::CircleCollider>();
        circle->SetTrigger(true);
        collider = circle;
    }
    _collider2D = collider;
    auto* sprite = node->GetOrAddComponent<engine::SpriteRenderer>();
    _spriteRenderer = sprite;
    // ResetToDefaultState paints the sprite in this colour at every spawn, so it has to be read
    // before a flash or an effect tints the sprite.
    _originalSpriteColor = sprite->color;
    auto* debuffs = node->GetOrAddComponent<DebuffController>();
    _debuffController = debuffs;
    if (_projectileDetectionArea)
        if (auto layer = DefineProjectileDetectionLayer()) _projectileDetectionArea->SetLayer(*layer);
    // Last, so that the walk over the node's components also sees those added above.
    RegisterExistingEnemyComponents();
}

// Lists the parts from scratch, so a second call does not enter a part twice. A part is filed
// under its dynamic type: a derived part is not found by the type of its base.
void BaseEnemyController::RegisterExistingEnemyComponents() {
    _enemyComponents.clear();
    ClearParts();
    for (engine::Component* component : GetNode()->Components()) {
        auto* part = dynamic_cast<IEnemyComponent*>(component);
        if (!part) continue;
        _enemyComponents.push_back(part);
        ListPart(typeid(*part), part);
    }
}

// Of two parts with the same type the later one takes the place in the registry by type, while
// both stay in the list that is stepped. The stealth flag is only raised here; ClearParts lowers
// it.
void BaseEnemyController::ListPart(const std::type_info& type, IEnemyComponent* part) {
    PartOfType(type) = part;
    if (part && type == typeid(EnemyStealthComponent)) _hasStealthPart = true;
}

void BaseEnemyController::ClearParts() {
    _partsByType.clear();
    _hasStealthPart = false;
}

// Few enemies carry a stealth part; the others are answered without reading the list.
EnemyStealthComponent* BaseEnemyController::StealthPart() const {
    return _hasStealthPart ? GetEnemyComponent<EnemyStealthComponent>() : nullptr;
}

// A type met here is nearly always the same type object; another library's copy of it is
// found by its name.
IEnemyComponent*& BaseEnemyController::PartOfType(const std::type_info& type) const {
    for (auto& [listed, part] : _partsByType)
        if (listed == &type) return part;
    for (auto& [listed, part] : _partsByType)
        if (*listed == type) return part;
    // Even a question about a missing type adds an entry, with a null part, so that the next such
    // question ends in the first loop. Adding can move the entries: use the reference at once and
    // do not hold it across another call.
    return _partsByType.emplace_back(&type, nullptr).second;
}

// The order matters: the row and the scaled health and attack must be there before the parts
// start, and the skill is created once they have. The wait for the parts can last several frames,
// in which StepLivingEnemy returns at once because IsInitialized is set only afterwards.
engine::Task<> BaseEnemyController::InitializeAsync(int32_t enemyID, EnemyRow enemyData) {
    EnemyData = enemyData;
    EnemyID = enemyID;
    FindBaseController();
    ApplyStageAndWaveCoefficients(EnemyData.get());
    co_await InitializeComponents();
    InitializeSkill();
    IsInitialized = true;
    if (Type() == EEnemyType::Elite) InitializeEliteHealthBar();
}

void BaseEnemyController::FindBaseController() { BaseControllerRef = BattleLinks::CurrentBase(); }

// The stage's coefficients come first, then the ark mode's reduction, a fraction that touches
// health alone. With 1000 health, a coefficient of 1.5 and a reduction of 0.25 the enemy gets 1000
// * 1.5 * 0.75 = 1125. A reduction of 0.95 still leaves a tenth of the health.
void BaseEnemyController::ApplyCoefficients(float& health, float& attack) const {
    if (BattleLinks::IsStageActive()) {
        health *= BattleLinks::HealthCoefficient();
        attack *= BattleLinks::AttackCoefficient();
    }
    if (BattleLinks::IsArkMode()) {
        float reduction = BattleLinks::ArkEnemyHealthReduction();
        if (reduction > 0) health *= std::max(0.1f, 1 - reduction);
    }
}

// Also fills the enemy up, as current and maximum health get the same value. Without a row both
// health and attack are 0.
void BaseEnemyController::ApplyStageAndWaveCoefficients(const EnemyDataSO* enemyData) {
    float health = enemyData ? enemyData->maxHealth : 0;
    float attack = enemyData ? enemyData->attackDamage : 0;
    ApplyCoefficients(health, attack);
    CurrentHealth = FinalMaxHealth = health;
    FinalAttackDamage = attack;
}

engine::Task<> BaseEnemyController::InitializeComponents() {
    // A copy is walked because the member list may be cleared or listed anew while a part's start
    // is awaited, which would break the loop over it. The parts start one after another, each
    // awaited before the next.
    std::vector<IEnemyComponent*> snapshot = _enemyComponents;
    engine::Ref<BaseEnemyController> self(this);
    for (IEnemyComponent* part : snapshot) co_await part->InitializeAsync(self, EnemyData);
}

// A pooled enemy may still hold the skill of its last life, which is cleaned up before the new row
// is looked at. A row without a skill, or a type the factory makes nothing for, leaves the handle
// empty, and the uses of the skill allow for that.
void BaseEnemyController::InitializeSkill() {
    CleanupSkill();
    if (!EnemyData || EnemyData->skillType == EEnemySkillType::None) return;
    _currentSkill = EnemySkillFactory::Create(EnemyData->skillType);
    if (!_currentSkill) return;
    _currentSkill->Initialize(engine::Ref<BaseEnemyController>(this), EnemyData);
    if (_currentSkill->HearsTriggerContacts()) ListenToTriggerContacts();
}

// Only a skill that does something with them hears what is inside the enemy's trigger areas (its
// hit circle and its projectile-detection area): in a crowd every enemy touches shots and fields on
// every step, and the rest would pass each one to a skill that ignores it. The area is heard from a
// collider's first step inside (told as its entry, not as a stay): a shot crosses the area's rim in
// a step or two and would reach the hit circle before its first stay. The hit circle is heard only
// from its second step: a shot that reaches it has hit the enemy on its first, which must stay so
// while the area is closed (in attack range). Once listening, the enemy listens for its life (a
// pooled enemy keeps its row).
void BaseEnemyController::ListenToTriggerContacts() {
    // Connecting a second time would tell the skill of each contact twice. The flag is copied
    // together with the colliders' listeners, so it holds for a pool's copies as well.
    if (_listensToTriggerContacts) return;
    _listensToTriggerContacts = true;
    if (_collider2D)
        _collider2D->OnTriggerStay().Connect(this, &BaseEnemyController::HandleProjectileDestruction);
    if (engine::Collider* area = ColliderOf(_projectileDetectionArea)) {
        area->OnTriggerEnter().Connect(this, &BaseEnemyController::HandleProjectileDestruction);
        area->OnTriggerStay().Connect(this, &BaseEnemyController::HandleProjectileDestruction);
    }
}

void BaseEnemyController::ResetSkillStates() {
    if (_currentSkill) _currentSkill->Reset();
}

void BaseEnemyController::CleanupSkill() {
    if (!_currentSkill) return;
    // The member is emptied before the skill cleans up, so a call that comes back here meanwhile
    // finds no skill and returns; the local handle keeps the skill alive until its Cleanup is
    // done.
    EnemySkillHandle skill = std::move(_currentSkill);
    _currentSkill.reset();
    skill->Cleanup();
}

void BaseEnemyController::Update() { StepLivingEnemy(); }

// The enemy is not of standard layout (it has virtual functions), where the standard leaves
// offsetof open; the compiler gives the plain offsets of a class without virtual bases.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
void BaseEnemyController::FetchAheadOfHooks(const BaseEnemyController& enemy, engine::FetchStage stage) {
    using E = BaseEnemyController;
    constexpr std::size_t kStepFetchBytes = CB_FIELD_END(E, _partsByType);
    // A field that joins the step must be added to this list by hand, or the assertion below
    // cannot tell that it lies beyond the fetched bytes. A field out of reach would still be read
    // correctly, only without having been fetched ahead.
    constexpr std::size_t stepFieldEnds[] = {
        CB_FIELD_END(E, IsInitialized),
        CB_FIELD_END(E, _movementStopTimer),
        CB_FIELD_END(E, _moduleMovementSlowdown),
        CB_FIELD_END(E, _moduleAttackSlowdown),
        CB_FIELD_END(E, _magicCircleMovementSlowdown),
        CB_FIELD_END(E, _magicCircleAttackSlowdown),
        CB_FIELD_END(E, _enemyComponents),
    };
    static_assert(std::ranges::max(stepFieldEnds) <= kStepFetchBytes,
                  "a field that every step reads lies past what is fetched ahead of it");
    // Each stage follows pointers that the stage before it brought in: Own fetches the enemy
    // itself, Lists the elements its vectors point to, Items the parts those elements point to.
    // Run out of order, a stage would itself wait for the memory it is meant to fetch ahead.
    switch (stage) {
        case engine::FetchStage::Own:
            // From the front to the parts' registry: the hit's fields, the flags, the skill, the
            // step's timer and slowdowns and both lists of parts.
            engine::FetchLines(&enemy, kStepFetchBytes);
            break;
        case engine::FetchStage::Lists:
            engine::FetchElements(enemy._enemyComponents);
            engine::FetchElements(enemy._partsByType);
            engine::FetchAhead(enemy._debuffController.Fetch(), DebuffController::HookFetchBytes());
            break;
        case engine::FetchStage::Items:
            for (const IEnemyComponent* part : enemy._enemyComponents)
                engine::FetchLines(part, kPartFetchBytes);
            if (const DebuffController* debuffs = enemy._debuffController.Get())
                DebuffController::FetchAheadOfHooks(*debuffs, engine::FetchStage::Lists);
            // A walker's step moves its node, which reads the list of its children (the marks of
            // its debuffs) while one of them holds a current matrix.
            if (const engine::Node* node = enemy.GetNode()) engine::FetchElements(node->Children());
            break;
    }
}
#pragma clang diagnostic pop

// The stop timer runs down before the parts are stepped, so a stop that ends in this frame no
// longer holds the enemy in it: with 0.02 s left and a frame of 0.03 s the timer is 0 and CanMove
// no longer refuses on its account.
void BaseEnemyController::StepLivingEnemy() {
    if (!IsInitialized || !IsAlive()) return;
    if (_movementStopTimer > 0)
        _movementStopTimer = std::max(0.0f, _movementStopTimer - engine::Time::Delta());
    UpdateGlobalDamageReduction();
    if (_currentSkill) _currentSkill->UpdateSkill();
    UpdateComponents();
}

// The shared timer runs down once a frame however many enemies step in it.
void BaseEnemyController::UpdateGlobalDamageReduction() {
    // The first living enemy to step in a frame takes the frame's delta off and the rest return at
    // the frame check. While no enemy steps, the reduction does not run down.
    SharedEnemyState& s = *g_shared;
    if (!s.reductionActive || s.reductionFrame == engine::Time::FrameCount()) return;
    s.reductionFrame = engine::Time::FrameCount();
    s.reductionTimer -= engine::Time::Delta();
    if (s.reductionTimer <= 0) {
        s.reductionActive = false;
        s.reductionPercent = 0;
        s.reductionTimer = 0;
        // The hits' kept terms were worked out with the reduction in force; unless they are
        // forgotten, enemies would go on taking reduced damage after its end.
        KeptHitTerms::ForgetAll();
    }
}

// Walked by index from the last to the first: a part may kill or pool its enemy mid-walk.
void BaseEnemyController::UpdateComponents() {
    // Keeps the enemy's object in being until the walk ends, even if a part destroys the enemy.
    engine::ObjectPin pin(this);
    // The test comes before the decrement, so three parts are stepped as 2, 1, 0 and an empty list
    // never enters the body, although the index is unsigned.
    for (size_t i = _enemyComponents.size(); i-- > 0;) {
        // The list can shrink during the walk; if a part's step leads to Cleanup, the size is 0
        // and the remaining indexes are passed over.
        if (i >= _enemyComponents.size()) continue;
        IEnemyComponent* part = _enemyComponents[i];
        if (part && part->IsEnabled()) part->UpdateComponent();
    }
}

void BaseEnemyController::HandleProjectileDestruction(engine::Ref<engine::Collider> other) {
    if (_currentSkill) _currentSkill->OnTriggerContact(other);
}

// Replays the shot's step from `from` to `to` for the skill: the shot is set on each point where
// it crosses the detection area before the hit, and the skill is told of it there. This lets the
// skill catch a shot that would otherwise leap from outside the area to the body in one step. True
// means the shot can no longer be destroyed, so it was dealt with on the way.
bool BaseEnemyController::HearsShotOnItsWayIn(engine::Collider& shot, engine::Vec2 from, engine::Vec2 to,
                                              float hitReach) {
    // An area that is switched off hears nothing, so the shot goes on to its hit.
    if (!_currentSkill || !_projectileDetectionArea || !_projectileDetectionArea->ActiveInHierarchy())
        return false;
    engine::Collider* area = ColliderOf(_projectileDetectionArea);
    IDestroyableProjectile* projectile = IDestroyableProjectile::Of(shot.GetNode());
    if (!area || !projectile || !projectile->CanBeDestroyed()) return false;
    // Half the sum of the widths is the distance between centres at which two circles touch: an
    // area 4 wide and a shot 0.5 wide meet at 2.25.
    const float reach = (area->Bounds().w + shot.Bounds().w) / 2;
    const AreaCrossing crossing =
        CrossingBeforeHit(from, to, _projectileDetectionArea->Position(), reach, Position(), hitReach);
    engine::Node* node = projectile->ProjectileNode();
    const engine::Ref<engine::Collider> heard(&shot);
    for (int i = 0; i < crossing.count; ++i) {
        node->SetPosition(crossing.points[i]);
        HandleProjectileDestruction(heard);
        // Asked after every point, so that a shot the skill has just dealt with is not reported
        // again. It then stays at the point where it was caught.
        if (!projectile->CanBeDestroyed()) return true;
    }
    // The loop has moved the shot back along its path; it must end its step where it would have
    // been without the replay.
    node->SetPosition(to);
    return false;
}

// For a caller whose shot already stands at the end of its step: the node's present position is
// taken as the end, and the hit's distance comes from the widths of the body and the shot.
bool BaseEnemyController::HearsShotOnItsWayIn(engine::Collider& shot, engine::Vec2 from,
                                              const engine::Collider& body) {
    if (!_projectileDetectionArea) return false;
    const float touching = (body.Bounds().w + shot.Bounds().w) / 2;
    return HearsShotOnItsWayIn(shot, from, shot.GetNode()->Position(), touching);
}

engine::Vec2 BaseEnemyController::Position() const { return GetNode()->Position(); }
engine::Vec2 BaseEnemyController::BasePosition() const { return BattleLinks::BasePosition(); }
engine::SpriteRenderer* BaseEnemyController::SpriteRenderer() const { return _spriteRenderer.Get(); }
DebuffController* BaseEnemyController::Debuffs() const { return _debuffController.Get(); }

// Questions.
float BaseEnemyController::GetMoveSpeedMultiplier() const {
    // The factors multiply: debuffs at 0.5, a field's boost of 20 percent and a module slowdown of
    // 0.3 give 0.5 * 1.2 * 0.7 = 0.42 of the normal speed.
    float m = _debuffController ? _debuffController->GetMoveSpeedMultiplier() : 1;
    for (BaseEnemyController* field : BattleLinks::SpeedFieldEnemies()) {
        // An enemy does not speed itself up with its own field, and a dead one's field no longer
        // counts.
        if (!field || field == this || !field->IsAlive()) continue;
        if (auto boost = SkillQueries::SpeedFieldBoost(field->_currentSkill.get(), this)) {
            m *= 1 + *boost / 100;
            // Fields do not add up: the first in the list that boosts this enemy counts, even if a
            // later one would give more.
            break;
        }
    }
    m *= _currentSkill ? _currentSkill->GetMoveSpeedMultiplier() : 1;
    // Slowdowns are fractions; the floor keeps at least a hundredth of the speed, so a slowdown
    // alone never stops an enemy or turns it round.
    if (_moduleMovementSlowdown > 0) m *= std::max(0.01f, 1 - _moduleMovementSlowdown);
    if (_magicCircleMovementSlowdown > 0) m *= std::max(0.01f, 1 - _magicCircleMovementSlowdown);
    return m;
}
bool BaseEnemyController::CanMove() const {
    // A stop holds the enemy whatever its debuffs say; they are asked only once the timer is at 0.
    if (_movementStopTimer > 0) return false;
    return _debuffController ? _debuffController->CanMove() : true;
}
bool BaseEnemyController::CanAttack() const {
    return _debuffController ? _debuffController->CanAttack() : true;
}
float BaseEnemyController::GetOutgoingDamageMultiplier() const {
    return _debuffController ? _debuffController->GetOutgoingDamageMultiplier() : 1;
}
// Turns a loss of attack speed into a longer wait: a slowdown of 0.5 doubles the delay, one of
// 0.75 makes it four times as long. The floor keeps the divisor from reaching 0 and the factor
// from passing about 100.
float BaseEnemyController::GetModuleAttackDelayMultiplier() const {
    return _moduleAttackSlowdown <= 0 ? 1 : 1 / std::max(0.01f, 1 - _moduleAttackSlowdown);
}
float BaseEnemyController::GetMagicCircleAttackDelayMultiplier() const {
    return _magicCircleAttackSlowdown <= 0 ? 1 : 1 / std::max(0.01f, 1 - _magicCircleAttackSlowdown);
}
bool BaseEnemyController::IsStealthed() const {
    auto* stealth = StealthPart();
    return stealth && stealth->IsStealthed();
}
bool BaseEnemyController::ShouldIgnoreProjectile(EUnitType attackerUnitType) const {
    auto* stealth = StealthPart();
    return stealth && stealth->ShouldIgnoreProjectile(attackerUnitType);
}
bool BaseEnemyController::IsKnockbackActive() const {
    auto* knockback = GetEnemyComponent<EnemyKnockbackComponent>();
    return knockback && knockback->IsKnockbackActive();
}
void BaseEnemyController::ApplyKnockback(engine::Vec2 direction, float force) {
    if (auto* knockback = GetEnemyComponent<EnemyKnockbackComponent>())
        knockback->ApplyKnockback(direction, force);
}
void BaseEnemyController::MaintainKnockback(engine::Vec2 direction, float force) {
    if (auto* knockback = GetEnemyComponent<EnemyKnockbackComponent>())
        knockback->MaintainKnockback(direction, force);
}
// Stops do not add up; the longer one holds. With 2 s left, a stop of 1.5 s changes nothing and
// one of 3 s sets the timer to 3.
void BaseEnemyController::ApplyMovementStop(float duration) {
    if (!IsAlive() || duration <= 0) return;
    _movementStopTimer = std::max(_movementStopTimer, duration);
}

// Debuffs.
void BaseEnemyController::ApplyDebuff(EDebuffType type, float durationMultiplier, int32_t stacks,
                                      float sourceDamage, engine::Ref<UnitController> sourceUnit,
                                      std::optional<float> fixedDuration, float effectMultiplier) {
    if (_debuffController)
        _debuffController->ApplyDebuff(type, durationMultiplier, stacks, sourceDamage, sourceUnit,
                                       fixedDuration, effectMultiplier, false, 0);
}
void BaseEnemyController::RemoveDebuff(EDebuffType type) {
    if (_debuffController) _debuffController->RemoveDebuff(type);
}
bool BaseEnemyController::HasDebuff(EDebuffType type) const {
    return _debuffController && _debuffController->HasDebuff(type);
}
int32_t BaseEnemyController::GetDebuffStacks(EDebuffType type) const {
    return _debuffController ? _debuffController->GetDebuffStacks(type) : 0;
}

// Skill queries.
bool BaseEnemyController::TryActivateFrostAttack() { return _currentSkill && _currentSkill->OnAttackHit(); }
// Tells whichever skill the enemy has that the attack range was entered, and passes on its answer;
// without a skill it is false.
bool BaseEnemyController::TryActivateRushAttackSkill() {
    return _currentSkill && _currentSkill->OnEnterAttackRange();
}
bool BaseEnemyController::IsSkillSlowed() const { return _currentSkill && _currentSkill->IsSlowed(); }
bool BaseEnemyController::IsSkillActivating() const {
    return _currentSkill && _currentSkill->IsSkillActive();
}
float BaseEnemyController::GetRushAttackDamageMultiplier() const {
    return SkillQueries::RushAttackDamageMultiplier(_currentSkill.get());
}
bool BaseEnemyController::IsGliding() const { return SkillQueries::IsGliding(_currentSkill.get()); }
bool BaseEnemyController::IsTransformed() const { return SkillQueries::IsTransformed(_currentSkill.get()); }
float BaseEnemyController::GetDeathTransformDamageMultiplier() const {
    return SkillQueries::SuicideDamageMultiplier(_currentSkill.get());
}
float BaseEnemyController::GetDeathTransformAttackRange() const {
    return SkillQueries::TransformedAttackRange(_currentSkill.get());
}
bool BaseEnemyController::IsAmbushing() const { return SkillQueries::IsAmbushing(_currentSkill.get()); }
// Read from the row and not from the skill object, so the answer does not depend on the skill
// having been created. The row's arguments are taken as a radius and a chance for this skill type
// alone; for another type both questions answer 0.
float BaseEnemyController::EvasionFieldRadius() const {
    return EnemyData && EnemyData->skillType == EEnemySkillType::EvasionField ? EnemyData->enemyArg4 : 0;
}
float BaseEnemyController::EvasionChance() const {
    return EnemyData && EnemyData->skillType == EEnemySkillType::EvasionField ? EnemyData->enemyArg1 : 0;
}

// Changes made by others.
void BaseEnemyController::ApplyModuleMovementSlowdown(float percent) {
    _moduleMovementSlowdown = std::min(_moduleMovementSlowdown + percent / 100, 0.99f);
}
void BaseEnemyController::ApplyModuleAttackSlowdown(float percent) {
    _moduleAttackSlowdown = std::min(_moduleAttackSlowdown + percent / 100, 0.99f);
}
// Replaces the value instead of adding to it, unlike the module slowdowns: 30 and then 20 leave
// 0.2. Movement and attack share the one value, and a single removal ends it however many calls
// set it.
void BaseEnemyController::ApplyMagicCircleSlowdown(float percent) {
    _magicCircleMovementSlowdown = _magicCircleAttackSlowdown = std::min(percent / 100, 0.99f);
}
void BaseEnemyController::RemoveMagicCircleSlowdown() {
    _magicCircleMovementSlowdown = _magicCircleAttackSlowdown = 0;
}
// Call it after the spawn, whose ResetToDefaultState clears the group and the flag and turns
// experience on again.
void BaseEnemyController::SetAsSplitEnemy(std::string groupID, bool shouldGiveExp) {
    SplitGroupID = std::move(groupID);
    IsSplitEnemy = true;
    ShouldGiveExperience = shouldGiveExp;
}
// Leaves ShouldGiveExperience as it was; the spawn's reset sets that separately.
void BaseEnemyController::ClearSplitInfo() {
    SplitGroupID.clear();
    IsSplitEnemy = false;
}
void BaseEnemyController::SetColliderEnabled(bool enabled) {
    if (_collider2D) _collider2D->SetEnabled(enabled);
}
engine::Collider* BaseEnemyController::BodyCollider() const {
    engine::Collider* collider = _collider2D.Get();
    return collider && !collider->IsDestroyed() ? collider : nullptr;
}

void BaseEnemyController::RegisterAirManWhirlwindHit(int32_t whirlwindId, float currentHealthDamagePercent,
                                                     EUnitRaceType attackerRace, EUnitType attackerType) {
    // At most one trigger in a life: the flag stays set until ResetToDefaultState clears it
    // together with the set of ids.
    if (_airManThirdHitTriggered || !IsAlive()) return;
    if (!_airManWhirlwindHitIds) _airManWhirlwindHitIds.emplace();
    // Different whirlwinds are counted, not touches: an id that is already in the set adds nothing
    // and ends the call here.
    bool added = _airManWhirlwindHitIds->insert(whirlwindId).second;
    if (!added || _airManWhirlwindHitIds->size() < AIRMAN_THIRD_HIT_THRESHOLD) return;
    // Set before the damage is dealt, so that a hit registered while TakeDamage runs cannot
    // trigger it again.
    _airManThirdHitTriggered = true;
    // A share of the health left, not of the maximum: 10 percent at 800 health is 80.
    float amount = currentHealthDamagePercent / 100 * CurrentHealth;
    if (amount <= 0) return;
    // Shifts the damage text of this one hit. It has to be put back on the way out through an
    // exception too, or the texts of later hits would be shifted as well.
    _damageTextYOffset = AIRMAN_CHIP_DAMAGE_TEXT_Y_OFFSET;
    try {
        TakeDamage(amount, attackerRace, false, attackerType, Position());
    } catch (...) {
        _damageTextYOffset = 0;
        throw;
    }
    _damageTextYOffset = 0;
}

bool BaseEnemyController::ApplyGlobalDamageReduction(float reductionPercent, float duration) {
    SharedEnemyState& s = *g_shared;
    // The reduction in force is neither replaced nor lengthened; false tells the caller that its
    // own did not start.
    if (s.reductionActive) return false;
    s.reductionActive = true;
    s.reductionPercent = reductionPercent;
    s.reductionTimer = duration;
    KeptHitTerms::ForgetAll();
    return true;
}
float BaseEnemyController::GetGlobalDamageReductionMultiplier() {
    const SharedEnemyState& s = *g_shared;
    if (!s.reductionActive) return 1;
    // A reduction of 30 percent gives the factor 0.7. The clamp keeps one above 100 from making
    // damage negative and a negative one from raising it.
    return std::clamp(1 - s.reductionPercent / 100, 0.0f, 1.0f);
}
float BaseEnemyController::StageResistRate(EUnitRaceType race) {
    const SharedEnemyState& s = *g_shared;
    if (!s.stageResist || !s.stageResistRate) return 0;
    // The shorter list sets the limit, so a race without a rate counts as not resisted. If a race
    // is listed twice, its first entry is used.
    for (size_t i = 0; i < s.stageResist->size() && i < s.stageResistRate->size(); ++i)
        if ((*s.stageResist)[i] == race) return (*s.stageResistRate)[i];
    return 0;
}

void BaseEnemyController::SetGlobalStageResistances(const std::vector<EUnitRaceType>* races,
                                                    const std::vector<float>* rates) {
    SharedEnemyState& s = *g_shared;
    // Both lists are copied, so the caller's vectors need not outlive the call. If either is null,
    // both are emptied and no race is resisted.
    if (races && rates) {
        s.stageResist = *races;
        s.stageResistRate = *rates;
    } else {
        s.stageResist.reset();
        s.stageResistRate.reset();
    }
    KeptHitTerms::ForgetAll();
}

// Life cycle.
void BaseEnemyController::Die() {
    // A second deadly hit, or a call for an enemy already pooled or switched off, must not count
    // the kill again.
    if (_isBeingDestroyed || _isReturnedToPool || !GetNode()->ActiveInHierarchy()) return;
    EEnemyType type = Type();
    // These two types do not die: health goes back to 1, so they can go on being hit.
    if (type == EEnemyType::PunchingBag || type == EEnemyType::RaidBoss) {
        CurrentHealth = 1;
        return;
    }
    if (_currentSkill) {
        EnemySkillHandle skill = _currentSkill;  // the skill may be replaced while it answers
        // A skill that answers true calls the death off. Nothing has been marked or recorded by
        // then, so a later Die starts afresh and asks the skill again.
        if (skill->OnDeath()) return;
    }
    // Set before the calls below, which reach other objects: if one of them leads back to Die, the
    // check at the top ends it.
    _isBeingDestroyed = true;
    NotifyMechaDroneKillMarkerIfAny();
    CurrentHealth = 0;
    if (_debuffController) _debuffController->ClearAllDebuffs();
    if (type == EEnemyType::Elite && _eliteHealthBarInitialized) SendEliteHealthDeactivateEvent();
    if (type == EEnemyType::Boss && _bossHealthBarInitialized) SendBossHealthDeactivateEvent();
    // Split enemies stay out of the enemy book, but HandleEnemyDeath is told of them like the
    // rest.
    if (!IsSplitEnemy) RecordKillToEnemyBook();
    BattleLinks::HandleEnemyDeath(this);
    // The position is read while the enemy still stands in the scene; after its return the pool
    // may give the node out again elsewhere.
    engine::Vec2 where = Position();
    PlayDeathSound();
    if (type != EEnemyType::Boss) PlayDeathEffectAtPosition(where);
    GetNode()->SetActive(false);
    ImmediateReturnToPool();
}

// A kill of an enemy that a Carrier's drone marked counts once for that Carrier.
void BaseEnemyController::NotifyMechaDroneKillMarkerIfAny() {
    engine::Ref<CarrierController> carrier = _mechaDroneKillMarker;
    // Cleared before the Carrier is told, so the kill cannot be counted twice; a Carrier that is
    // gone by now is passed over.
    _mechaDroneKillMarker.Reset();
    if (CarrierController* marker = carrier.Get()) marker->NotifyMechaDroneMarkedEnemyKilled();
}

void BaseEnemyController::RecordKillToEnemyBook() {
    if (EnemyData) BattleLinks::RecordEnemyKill(EnemyID);
}

void BaseEnemyController::PlayDeathSound() {
    if (EnemyData && !EnemyData->deathSoundName.empty())
        BattleLinks::PlaySoundUnscaled(EnemyData->deathSoundName);
}

// The flag is set first, so the return happens once in a life. Without a pool, or if the return
// throws, the node is destroyed instead, so that the enemy does not linger in the scene.
void BaseEnemyController::ImmediateReturnToPool() {
    if (_isReturnedToPool) return;
    _isReturnedToPool = true;
    if (pool) {
        try {
            ReturnToPool();
            return;
        } catch (...) {
        }
    }
    GetNode()->Destroy();
}

// Takes the enemy off the field without a death: the skill's OnDeath is not asked, no kill is
// recorded, and no death sound or effect is played.
void BaseEnemyController::ForceStop() {
    if (!IsInitialized) return;
    if (_debuffController) _debuffController->ClearAllDebuffs();
    if (Type() == EEnemyType::Boss && _bossHealthBarInitialized) SendBossHealthDeactivateEvent();
    std::vector<IEnemyComponent*> snapshot = _enemyComponents;
    for (IEnemyComponent* part : snapshot) {
        // Knockback is told to end and stays enabled, while movement and attack are disabled;
        // parts of other types are left alone here.
        if (auto* knockback = dynamic_cast<EnemyKnockbackComponent*>(part))
            knockback->ForceStopKnockback();
        else if (dynamic_cast<EnemyMovementComponent*>(part) || dynamic_cast<EnemyAttackComponent*>(part))
            part->SetEnabled(false);
    }
    if (_rigidbody2D) _rigidbody2D->Stop();
    StopDamageEffects();
    // From here on Die returns at its first check, so a late hit cannot turn the removal into a
    // kill.
    _isBeingDestroyed = true;
    if (pool) {
        ImmediateReturnToPool();
    } else {
        _isReturnedToPool = true;
        GetNode()->Destroy();
    }
}

// Can run more than once, as OnDestroy calls it whatever came before: the second time there is no
// skill, the list of parts is empty and the flag keeps the enemy from being unregistered again.
void BaseEnemyController::Cleanup() {
    StopDamageEffects();
    CleanupSkill();
    std::vector<IEnemyComponent*> snapshot = _enemyComponents;
    for (IEnemyComponent* part : snapshot) part->Cleanup();
    // The lists hold plain pointers to the node's components, so they are emptied once the parts
    // have cleaned up and nothing can reach a part through them afterwards.
    _enemyComponents.clear();
    ClearParts();
    if (!_isUnregistered && BattleLinks::HasEnemyManager()) {
        BattleLinks::UnregisterEnemy(this);
        _isUnregistered = true;
    }
    IsInitialized = false;
}

void BaseEnemyController::OnDestroy() { Cleanup(); }

void BaseEnemyController::OnSpawn() {
    NextSpawnVersion();
    ResetToDefaultState();
    // ResetToDefaultState does not touch the parts, so a stealth carried over from the last life
    // is ended here.
    if (auto* stealth = StealthPart(); stealth && stealth->IsStealthed()) stealth->DeactivateStealth();
}

// Puts back what a life leaves on a pooled enemy. Health, attack and the row are not among it:
// InitializeAsync sets those for the new life. State added to the enemy that must not pass from
// one life to the next has to be reset here.
void BaseEnemyController::ResetToDefaultState() {
    _isUnregistered = false;
    _isReturnedToPool = false;
    returnedToPool = false;
    _isBeingDestroyed = false;
    if (_rigidbody2D) _rigidbody2D->Stop();
    if (_spriteRenderer) _spriteRenderer->color = _originalSpriteColor;
    _isDamageFlashActive = false;
    // A flash left running from the last life would go on working on the reused enemy.
    if (auto flash = _damageFlashSequence.Get()) flash->Kill();
    _damageFlashSequence.Reset();
    _damageFlashRestarted = false;
    ShouldGiveExperience = true;
    ClearSplitInfo();
    _movementStopTimer = 0;
    _moduleMovementSlowdown = _moduleAttackSlowdown = 0;
    _magicCircleMovementSlowdown = _magicCircleAttackSlowdown = 0;
    ResetSkillStates();
    // Otherwise the Carrier that marked the last life would be credited with the death of the
    // next.
    _mechaDroneKillMarker.Reset();
    AccumulatedDamage = 0;
    _airManWhirlwindHitIds.reset();
    _airManThirdHitTriggered = false;
    ForgetHitTerms();
}

void BaseEnemyController::OnDespawn() {
    // A failure while clearing debuffs is swallowed so that the rest of the despawn, the health
    // bars and the parts, is still done.
    try {
        if (_debuffController) _debuffController->ClearAllDebuffs();
    } catch (...) {
    }
    StopDamageEffects();
    // The skill is reset and kept, not cleaned up; InitializeSkill replaces it when the enemy is
    // next set up.
    ResetSkillStates();
    if (Type() == EEnemyType::Elite && _eliteHealthBarInitialized) {
        SendEliteHealthDeactivateEvent();
        // Lowered with the event, so a despawn that follows without a new health bar does not send
        // it again.
        _eliteHealthBarInitialized = false;
    }
    if (Type() == EEnemyType::Boss && _bossHealthBarInitialized) {
        SendBossHealthDeactivateEvent();
        _bossHealthBarInitialized = false;
    }
    ClearSplitInfo();
    DisableComponents();
    IsInitialized = false;
    _isUnregistered = false;
}

// UpdateComponents skips disabled parts, and stopping the body keeps a pooled enemy from carrying
// its velocity into the next life.
void BaseEnemyController::DisableComponents() {
    for (IEnemyComponent* part : _enemyComponents) part->SetEnabled(false);
    if (_rigidbody2D) _rigidbody2D->Stop();
}

// Unit-type families.
bool BaseEnemyController::IsProjectileTypeUnit(EUnitType t) {
    // The five families do not overlap, and a type listed in none gets false from each of them, so
    // a new unit type has to be entered by hand in the one it belongs to.
    return t == EUnitType::Marine || t == EUnitType::Vessel || t == EUnitType::Ninja;
}
bool BaseEnemyController::IsFireTypeUnit(EUnitType t) {
    return t == EUnitType::Turret || t == EUnitType::Marauder;
}
bool BaseEnemyController::IsElectricTypeUnit(EUnitType t) {
    return t == EUnitType::Templer || t == EUnitType::Thor;
}
bool BaseEnemyController::IsIceTypeUnit(EUnitType t) {
    return t == EUnitType::DrFrost || t == EUnitType::AirMan;
}
bool BaseEnemyController::IsEnergyTypeUnit(EUnitType t) {
    return t == EUnitType::Archon || t == EUnitType::Dragoon || t == EUnitType::Carrier;
}

}  // namespace cb
