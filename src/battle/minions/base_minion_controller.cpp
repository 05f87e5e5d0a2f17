/*
 * Drives one minion through a battle: it springs after the hero, looks for enemies, attacks
 * through a skill object and keeps animation, sound, facing and the cooldown gauge in step.
 * Initialize caches what later frames read and builds the skill with its context; Update then runs
 * movement, combat, animation and gauge in that order. Combat goes through the skill when one was
 * created and otherwise through a plain cooldown and range check. A rental needs PrepareAsRental
 * before Initialize, and OnReturnToPool undoes the set-up so that the same object can be
 * initialised again.
 */
#include "battle/minions/base_minion_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/bunker/base_controller.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/minions/minion_field_math.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_cooldown_ui.h"
#include "battle/minions/minion_skill_keys.h"
#include "battle/minions/minion_skill_registry.h"
#include "battle/units/marine/marine_controller.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/values/invariant_text.h"
#include "meta/minions/minion_manager.h"
#include "services/audio/audio_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {

// The two names ending in Sqr are compared with squared lengths: 0.0001 stands for a length of
// 0.01, and 0.001 for a speed of about 0.03. kVelocityEpsilon is compared with a plain length.
constexpr float kDirectionEpsilonSqr = 0.0001f;
constexpr float kMovingVelocitySqr = 0.001f;
constexpr float kVelocityEpsilon = 0.001f;

// Acceleration is stiffness times the offset to the destination, minus damping times the velocity;
// maxSpeed then caps the resulting speed.
struct FollowSpring {
    float maxSpeed;
    float stiffness;
    float damping;
};

// The damping ratio, damping / (2 * sqrt(stiffness)), is about 0.89 for Fast, 0.71 for Middle and
// 0.49 for Slow. All are below 1, so a minion may swing slightly past its place, the slow kind
// most. Raising stiffness alone makes that stronger.
FollowSpring SpringOf(EMinionMoveType moveType) {
    switch (moveType) {
        case EMinionMoveType::Fast:
            return {3.0f, 20.0f, 8.0f};
        case EMinionMoveType::Middle:
            return {1.5f, 8.0f, 4.0f};
        case EMinionMoveType::Slow:
            return {0.5f, 1.5f, 1.2f};
        case EMinionMoveType::Stop:
            return {0, 0, 0};
    }
    // Reached for a value outside the enum, which then moves like Middle.
    return {1.5f, 8.0f, 4.0f};
}

bool ContainsIgnoringCase(const std::string& text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
               return engine::AsciiLower(a) == engine::AsciiLower(b);
           }) != text.end();
}

}  // namespace

// Takes over only the configured references and facing settings. The skill, its context, the
// clocks and the animator connection are not copied, so a copy has to go through Initialize before
// it can act.
BaseMinionController::BaseMinionController(const BaseMinionController& other)
    : engine::Component(other),
      _animator(other._animator),
      _icon(other._icon),
      _previewSettings(other._previewSettings),
      _useScaleForFacing(other._useScaleForFacing),
      _defaultFacingRight(other._defaultFacingRight),
      _cooldownUI(other._cooldownUI) {}

BaseMinionController::~BaseMinionController() = default;

float BaseMinionController::Now() { return minion_math::Now(); }

int32_t BaseMinionController::MinionId() const { return _data ? _data->id : 0; }

engine::Node* BaseMinionController::HeroTransform() const { return _heroTransform.Get(); }

StageManager* BaseMinionController::CachedStageManager() const { return _cachedStageManager.Get(); }

engine::Animator* BaseMinionController::GetAnimator() const { return _animator.Get(); }

engine::Node* BaseMinionController::TemplateNodeAt(const std::string& path) {
    return path.empty() ? nullptr : PrefabLibrary::Load(path, true);
}

// Leaves the key unset when the path is empty or holds no MinionProjectile, so a skill that reads
// the key must cope with its absence.
void BaseMinionController::StoreShotTemplate(MinionSkillContext* context, const char* key,
                                             const std::string& path) {
    if (!context || path.empty()) return;
    auto shot = TemplateAt<MinionProjectile>(path);
    if (!shot) return;
    context->SetSkillData(key, shot);
    // A shot's picture is first drawn in the battle's busy frames, at the first attack: it is made
    // as the minion takes the field, kept off the atlas's pages until then.
    PrefabLibrary::PreparePictures(path, shot->GetNode()->LocalScale(), PrefabLibrary::Ahead::OffPages);
}

void BaseMinionController::StorePoint(MinionSkillContext* context, const char* key,
                                      const engine::Ref<engine::Node>& point) {
    if (context && point) context->SetSkillData(key, point);
}

// Stores nothing while _animator is unset. InitializeAnimator fills it at the latest, and
// Initialize runs that before ConfigureSkill.
void BaseMinionController::StoreAnimator(MinionSkillContext* context, bool withSkillTrigger) const {
    if (!context || !_animator) return;
    context->SetSkillData(minion_keys::Animator, _animator);
    context->SetSkillData(minion_keys::AttackTrigger, std::string(kAttackParam));
    if (withSkillTrigger) context->SetSkillData(minion_keys::SkillTrigger, std::string(kSkillParam));
}

// Keeps the last bunker until it is gone or dead, then asks the base manager again. The new answer
// is returned without an alive check and may be null, so callers must test it.
BaseController* BaseMinionController::CurrentBunker() {
    BaseController* bunker = _cachedBunker.Get();
    if (!bunker || !bunker->IsAlive()) {
        auto bases = Managers::Find<BaseSystemManager>();
        _cachedBunker = engine::Ref<BaseController>(bases ? bases->CurrentBase() : nullptr);
        bunker = _cachedBunker.Get();
    }
    return bunker;
}

// Without a bunker the minion's own position stands in, so a distance measured from the minion to
// it comes out as 0.
engine::Vec2 BaseMinionController::GetBunkerPosition() {
    BaseController* bunker = CurrentBunker();
    return bunker ? bunker->Position() : GetNode()->Position();
}

engine::Node* BaseMinionController::NearestEnemyFrom(engine::Vec2 position, float range) {
    auto detection = Managers::Find<DetectionManager>();
    BaseEnemyController* enemy =
        detection ? detection->GetNearestEnemyFromPosition(position, range, false).Get() : nullptr;
    return enemy ? enemy->GetNode() : nullptr;
}

// ---- set-up ----

void BaseMinionController::PrepareAsRental(MinionStatOverride statOverride) {
    // Has to happen before Initialize, which reads _isStationary when placing the minion and the
    // override's rarity when choosing skill rows. Both stay set until OnReturnToPool.
    _isStationary = true;
    _statOverride.reset();
    _statOverride.emplace(statOverride);
}

void BaseMinionController::Initialize(const MinionDataSO* data, std::shared_ptr<MinionSaveData> saveData,
                                      engine::Node* heroTransform, engine::Vec2 offset) {
    _data = data;
    _saveData = std::move(saveData);
    _heroTransform = engine::Ref<engine::Node>(heroTransform);
    _targetOffset = offset;
    _isActive = true;
    _currentVelocity = {};
    _randomDestinationOffset = {};
    _lastHeroDirection = {};
    _wasMoving = false;
    // Comes before the attack clock is set, because the clock starts from the cooldown cached
    // here.
    CacheDataValues();
    _cachedStageManager = Managers::Find<StageManager>();
    _lastAttackTime = -_cachedCooldown;  // the first normal attack is ready at once
    // A stationary minion is not placed beside the hero; it stays where its creator put it.
    if (heroTransform && !_isStationary)
        GetNode()->SetPosition(heroTransform->Position() + offset + engine::Vec2{0, MinionSpawnYOffset});
    // The order matters: the skill's set-up may need the animator, the special cooldown asks the
    // finished skill, facing flips the sprite that OnInitialized finds, and the gauge reads the
    // skill context.
    InitializeAnimator();
    InitializeSkillSystem();
    CacheSpecialSkillCooldown();
    OnInitialized();
    InitializeFacing();
    InitializeCooldownUI();
}

void BaseMinionController::CacheDataValues() {
    auto minions = Managers::Find<MinionManager>();
    _cachedCooldown = minions && _data ? minions->GetMinionAttackCooldown(_data->id) : DefaultCooldown;
    // A row with a range of 0 or less counts as having none and gets the default.
    _cachedRange = _data && _data->range > 0 ? _data->range : DefaultRange;
    _audioManager = Managers::Find<AudioManager>();
    _cachedAttackSfxName.clear();
    _cachedSkillSfxName.clear();
    if (_data) {
        _cachedAttackSfxName = fmt::format("{}{}", _data->id, SFX_SUFFIX_NORMAL);
        _cachedSkillSfxName = fmt::format("{}{}", _data->id, SFX_SUFFIX_SKILL);
        // Made off the main loop now, so that the first attack and skill do not synthesise their
        // sounds in the frame they strike in.
        AudioUtils::PrepareSFX(_cachedAttackSfxName);
        AudioUtils::PrepareSFX(_cachedSkillSfxName);
    }
}

void BaseMinionController::InitializeAnimator() {
    if (!_animator)
        _animator = engine::Ref<engine::Animator>(GetNode()->GetComponentInChildren<engine::Animator>(true));
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    _hasIsWalkingParam = animator->HasParameter(kIsWalkingParam);
    _hasAttackParam = animator->HasParameter(kAttackParam);
    _hasSkillParam = animator->HasParameter(kSkillParam);
    _hasIsUsingSkillParam = animator->HasParameter(kIsUsingSkillParam);
    // Must follow the parameter checks above, because without swapped clips the answer is
    // _hasSkillParam itself.
    _hasOverriddenSkillAnimation = ReadHasOverriddenSkillAnimation();
    // The remembered flags match the false values sent next, so the first real change is not
    // mistaken for a repeat.
    _wasWalking = _wasUsingSkill = false;
    if (_hasIsWalkingParam) animator->SetBool(kIsWalkingParam, false);
    if (_hasIsUsingSkillParam) animator->SetBool(kIsUsingSkillParam, false);
    _cachedAttackAnimLength = _cachedSkillAnimLength = 0;
    for (const engine::AnimationClip* clip : animator->Clips()) {
        // The first matching clip with a length above zero sets the duration. A name that holds
        // both words counts as an attack. With no match the length stays 0, and LockMovementFor
        // then locks nothing.
        if (ContainsIgnoringCase(clip->Name(), "Attack")) {
            if (_cachedAttackAnimLength == 0) _cachedAttackAnimLength = clip->Length();
        } else if (ContainsIgnoringCase(clip->Name(), "Skill")) {
            if (_cachedSkillAnimLength == 0) _cachedSkillAnimLength = clip->Length();
        }
    }
    // Connected once and kept through the pool: a second connection at the next Initialize would
    // deliver each hit event twice.
    if (!_animatorListener)
        _animatorListener = animator->onEvent.Connect(this, &BaseMinionController::OnAnimatorEvent);
}

// A machine without a swapped set has its own skill clip exactly when it has the skill trigger; with
// one, the first swapped pair of a skill clip tells whether the kind brings a clip of its own.
bool BaseMinionController::ReadHasOverriddenSkillAnimation() const {
    // Used without a null test; InitializeAnimator calls this only after it has found an animator.
    engine::Animator* animator = _animator.Get();
    if (!animator->HasClipOverrides()) return _hasSkillParam;
    for (const auto& [replaced, replacement] : animator->ClipOverridePairs())
        if (ContainsIgnoringCase(replaced->Name(), "Skill")) return replacement && replacement != replaced;
    return false;
}

void BaseMinionController::OnAnimatorEvent(const engine::AnimationEvent& event) {
    if (event.name == kAttackHitEvent)
        OnAttackHit();
    else if (event.name == kSkillHitEvent)
        OnSkillHit();
}

// The row's own skill type wins; a row without one gets the basic skill of its attack type. None
// is left only when there is no data or the attack type is unknown.
EMinionSkillType BaseMinionController::GetSkillType() const {
    if (!_data) return EMinionSkillType::None;
    if (_data->skillType != EMinionSkillType::None) return _data->skillType;
    switch (_data->attackType) {
        case EMinionAttackType::Projectile:
            return EMinionSkillType::BasicProjectile;
        case EMinionAttackType::Melee:
            return EMinionSkillType::BasicMelee;
        case EMinionAttackType::Area:
            return EMinionSkillType::BasicArea;
    }
    return EMinionSkillType::None;
}

void BaseMinionController::InitializeSkillSystem() {
    _skillContext = std::make_shared<MinionSkillContext>(this, _data, _saveData, _heroTransform.Get());
    const EMinionSkillType skillType = GetSkillType();
    // Done before the skill exists, so that its Initialize and ConfigureSkill already find the
    // tier rows in the context.
    InjectSkillTierData(skillType);
    if (skillType == EMinionSkillType::None) return;
    _skill = MinionSkillRegistry::CreateSkill(skillType);
    if (!_skill) return;  // no class for the type: the legacy path
    _skill->Initialize(_skillContext.get());
    ConfigureSkill(_skill.get(), _skillContext.get());
}

// The rows that apply at the minion's rarity: a rental's is the lender's.
void BaseMinionController::InjectSkillTierData(EMinionSkillType skillType) {
    if (!_skillContext || !_data) return;
    auto minions = Managers::Find<MinionManager>();
    if (!minions) {
        // Without the minion manager no rows can be looked up, so the context is put in a defined
        // state with an empty list and no tier rows.
        _skillContext->UnlockedSkillData.clear();
        _skillContext->SetSkillTierData(EMinionRarity::Uncommon, nullptr);
        return;
    }
    const EMinionRarity rarity =
        _statOverride ? _statOverride->Rarity : minions->GetMinionEffectiveRarity(_data->id);
    // The list lives in the context itself and is handed over by pointer, so it is filled first
    // and must not outlive the context.
    minions->GetUnlockedSkillData(skillType, rarity, _skillContext->UnlockedSkillData);
    _skillContext->SetSkillTierData(rarity, &_skillContext->UnlockedSkillData);
}

void BaseMinionController::ConfigureSkill(IMinionSkill*, MinionSkillContext*) {}

void BaseMinionController::CacheSpecialSkillCooldown() {
    _wasExecutingSkill = false;
    // The farthest possible past: a minion without a special row never appears to have used one
    // recently.
    _lastSpecialSkillTime = std::numeric_limits<float>::lowest();
    _cachedSpecialSkillCooldown = 0;
    if (!_skillContext || !_skillContext->BaseSpecialSkillData) return;
    float cooldown = _skill ? _skill->GetSpecialSkillCooldown(_skillContext.get()) : 0;
    // The skill's own value comes first, then arg1 of the row, then the default. If the skill
    // answers 0 and arg1 is 12, the cooldown is 12 and the clock starts at -12, so the special
    // counts as ready from the start. The negated test also turns away NaN.
    if (!(cooldown > 0)) {
        const float rowCooldown = _skillContext->BaseSpecialSkillData->arg1;
        cooldown = rowCooldown > 0 ? rowCooldown : DefaultCooldown;
    }
    _cachedSpecialSkillCooldown = cooldown;
    _lastSpecialSkillTime = -cooldown;
}

void BaseMinionController::OnInitialized() {
    _baseSpriteRenderer =
        engine::Ref<engine::SpriteRenderer>(GetNode()->GetComponentInChildren<engine::SpriteRenderer>(true));
}

void BaseMinionController::InitializeCooldownUI() {
    MinionSkillCooldownUI* gauge = _cooldownUI.Get();
    if (!gauge) return;
    // Only a minion with a special skill sets up its gauge; the icon comes from the base row, or
    // from the configured _icon when that row names none. The gauge starts hidden either way.
    if (_skillContext && _skillContext->SpecialSkillData) {
        const MinionSkillDataSO* row = _skillContext->BaseSpecialSkillData;
        const std::string icon = row && !row->iconPath.empty() ? row->iconPath : _icon;
        gauge->Initialize(GetNode(), icon);
    }
    gauge->SetVisible(false);
}

// The share of the cooldown still to wait: 0 is ready, 1 is just used. With a cooldown of 10 and a
// special that ended 4 seconds ago it is 6 / 10 = 0.6. It holds at 1 while a skill runs, since the
// wait begins only at its end.
float BaseMinionController::SpecialSkillCooldownProgress() const {
    if (!(_cachedSpecialSkillCooldown > 0)) return 0;
    if (IsSkillExecuting()) return 1;
    const float remaining = _cachedSpecialSkillCooldown - (Now() - _lastSpecialSkillTime);
    return remaining <= 0 ? 0 : remaining / _cachedSpecialSkillCooldown;
}

bool BaseMinionController::IsSkillExecuting() const { return _skill && _skill->IsExecuting(); }

// ---- every frame ----

void BaseMinionController::Update() {
    if (!_isActive || !_heroTransform) return;
    // Combat follows movement because an attack zeroes the velocity, and UpdateAnimation then
    // drops the walking state in the same frame. The 360 check comes last so that it overrides the
    // facing chosen by the movement.
    UpdateMovement();
    UpdateCombat();
    UpdateAnimation();
    UpdateCooldownUI();
    // In 360 mode the minion looks where the hero aims, whatever way it walks.
    if (StageManager* stage = CachedStageManager(); stage && stage->Is360AttackModeEnabled)
        SetFacingRight(MarineController::CurrentMarineGunDirection.x > 0);
}

void BaseMinionController::UpdateCooldownUI() {
    if (MinionSkillCooldownUI* gauge = _cooldownUI.Get())
        gauge->UpdateCooldown(SpecialSkillCooldownProgress());
}

float BaseMinionController::GetMaxSpeed(EMinionMoveType moveType) const {
    return SpringOf(moveType).maxSpeed;
}
float BaseMinionController::GetSpringStiffness(EMinionMoveType moveType) const {
    return SpringOf(moveType).stiffness;
}
float BaseMinionController::GetDamping(EMinionMoveType moveType) const { return SpringOf(moveType).damping; }

void BaseMinionController::LockMovementFor(float seconds) {
    // Replaces the running lock, even with an earlier end. Zero or less leaves the present lock
    // alone, which is what happens when no clip length was found.
    if (seconds > 0) _attackLockEndTime = Now() + seconds;
}

void BaseMinionController::DrawNewJitter() {
    // Shifts the goal only up or down, so the horizontal place beside the hero stays exact.
    _randomDestinationOffset = {0, engine::Random::Global().Range(-RandomOffsetRangeY, RandomOffsetRangeY)};
}

void BaseMinionController::UpdateMovement() {
    engine::Node* hero = _heroTransform.Get();
    if (!_data || !hero) return;
    StageManager* stage = CachedStageManager();
    // A stationary minion stands still only in 360 mode; in other modes it goes through the same
    // following as the rest.
    if (_isStationary && stage && stage->Is360AttackModeEnabled) {
        _currentVelocity = {};
        return;
    }
    // Dropping the velocity here makes the spring start from rest when the lock ends, instead of
    // resuming an old motion.
    if (IsSkillExecuting() || Now() < _attackLockEndTime) {
        _currentVelocity = {};
        return;
    }
    const engine::Vec2 position = GetNode()->Position();
    const engine::Vec2 follow = hero->Position() + _targetOffset;
    const engine::Vec2 toFollow = follow - position;
    const engine::Vec2 direction = minion_math::UnitOrZero(toFollow);
    // Both vectors have unit length or are zero, so the dot product is the cosine of the turn. The
    // length test skips the comparison when no earlier direction is known, as in the first frame
    // after Initialize.
    const bool changed = _lastHeroDirection.LengthSquared() >= kDirectionEpsilonSqr &&
                         direction.Dot(_lastHeroDirection) < DirectionChangeThreshold;
    const float stopSqr = FollowStopDistance * FollowStopDistance;
    const bool far = toFollow.LengthSquared() > stopSqr;
    // The offset is redrawn only when the minion sets off or turns sharply; a draw in every frame
    // would make its destination tremble.
    if (far && (!_wasMoving || changed)) DrawNewJitter();
    _wasMoving = far;
    _lastHeroDirection = direction;
    const engine::Vec2 destination = follow + _randomDestinationOffset;
    const float h = engine::Vec2::Distance(position, destination);
    // Tested before the Stop case, so that even a minion that does not walk is brought along once
    // the hero is too far away.
    if (h > TeleportDistance) {
        Teleport(destination);
        return;
    }
    if (_data->moveType == EMinionMoveType::Stop) return;
    IntegrateSpring(destination, h);
}

void BaseMinionController::Teleport(engine::Vec2 destination) {
    GetNode()->SetPosition(destination);
    // An old velocity would carry the minion away from the spot it was just put on.
    _currentVelocity = {};
    DrawNewJitter();
    _attackLockEndTime = 0;
}

// Sub-steps of at most 0.02 s, so a long frame neither overshoots nor explodes; x stays within the
// hero's drag range.
void BaseMinionController::IntegrateSpring(engine::Vec2 destination, float distance) {
    const float maxSpeed = GetMaxSpeed(_data->moveType);
    const float k = GetSpringStiffness(_data->moveType);
    const float c = GetDamping(_data->moveType);
    const float dt = engine::Time::Delta();
    // Rounded up so that no step exceeds the limit: a frame of 0.05 s gives ceil(2.5) = 3 steps of
    // about 0.0167 s. A frame of length 0 still makes one step, which moves nothing.
    const int steps = dt > kSpringSubStep ? static_cast<int>(std::ceil(dt / kSpringSubStep)) : 1;
    const float s = dt / static_cast<float>(steps);
    engine::Node* node = GetNode();
    engine::Vec2 v = _currentVelocity;
    // The distance is the one at the start of the frame, but v is read afresh at each call. A
    // minion near its goal therefore coasts until it is slow and then rests, instead of creeping
    // on.
    const auto movesThisStep = [&] {
        return distance > FollowStopDistance || v.LengthSquared() > kMovingVelocitySqr;
    };
    for (int i = 0; i < steps; ++i) {
        const engine::Vec2 p = node->Position();
        // The velocity is updated first and the position then uses the new value, which keeps the
        // spring stable. For Middle, at rest 1 unit away with s = 0.02, v becomes 8 * 0.02 = 0.16
        // and the minion moves 0.0032.
        v = v + ((destination - p) * k - v * c) * s;
        if (v.LengthSquared() > maxSpeed * maxSpeed) {
            const float length = v.Length();
            // Scaling the whole vector caps the speed but keeps its direction; the small-length
            // case avoids dividing by almost nothing.
            v = length <= kVelocityEpsilon ? engine::Vec2{} : v * (maxSpeed / length);
        }
        if (movesThisStep())
            node->SetPosition({std::clamp(p.x + s * v.x, HeroMinX, HeroMaxX), p.y + s * v.y});
    }
    _currentVelocity = v;
    if (!movesThisStep()) return;
    // Between the two thresholds the facing stays as it was, so a nearly still minion does not
    // flicker from side to side.
    if (v.x > WalkingSpeedThreshold)
        SetFacingRight(true);
    else if (v.x < -WalkingSpeedThreshold)
        SetFacingRight(false);
}

// ---- facing ----

void BaseMinionController::InitializeFacing() { SetFacingRight(false); }

void BaseMinionController::SetFacingRight(bool faceRight) {
    _isFacingRight = faceRight;
    // Art drawn facing left, with _defaultFacingRight false, is mirrored exactly when the minion
    // should face right.
    const bool flip = faceRight != _defaultFacingRight;
    if (!_useScaleForFacing && _baseSpriteRenderer) {
        _baseSpriteRenderer->flipX = flip;
        return;
    }
    engine::Node* node = GetNode();
    // Mirroring through the scale also mirrors the child nodes, unlike flipX. The sign is put on
    // the absolute value, so repeated calls with the same side do not toggle it.
    const engine::Vec2 scale = node->LocalScale();
    node->SetLocalScale({flip ? -std::abs(scale.x) : std::abs(scale.x), scale.y});
}

// A destination straight above or below counts as left.
void BaseMinionController::UpdateFacing(engine::Vec2 destination) {
    SetFacingRight(destination.x > GetNode()->Position().x);
}

// ---- animation and sound ----

void BaseMinionController::UpdateAnimation() {
    engine::Animator* animator = _animator.Get();
    if (!animator || !_hasIsWalkingParam) return;
    const bool walking = _currentVelocity.LengthSquared() > WalkingSpeedThresholdSqr;
    // The animator is told only about changes, so _wasWalking must match what it was last sent;
    // both set-up and reset send false and clear the flag together.
    if (walking == _wasWalking) return;
    _wasWalking = walking;
    animator->SetBool(kIsWalkingParam, walking);
}

void BaseMinionController::TriggerAttackAnimation() {
    engine::Animator* animator = _animator.Get();
    // Without the attack parameter the sound and the movement lock are skipped too, not just the
    // picture.
    if (!animator || !_hasAttackParam) return;
    animator->SetTrigger(kAttackParam);
    PlayAttackSound();
    LockMovementFor(_cachedAttackAnimLength);
}

void BaseMinionController::TriggerSkillAnimation() {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    // The skill trigger is used only when the minion brings a skill clip of its own; otherwise the
    // attack animation stands in, with its own lock time. The skill sound plays in either case.
    if (_hasSkillParam && _hasOverriddenSkillAnimation) {
        animator->SetTrigger(kSkillParam);
        LockMovementFor(_cachedSkillAnimLength > 0 ? _cachedSkillAnimLength : _cachedAttackAnimLength);
    } else if (_hasAttackParam) {
        animator->SetTrigger(kAttackParam);
        LockMovementFor(_cachedAttackAnimLength);
    }
    PlaySkillSound();
}

// Sets the trigger alone, without the sound and movement lock of TriggerAttackAnimation.
void BaseMinionController::PlayAttackAnimation() {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(kAttackParam);
}

void BaseMinionController::UpdateIsUsingSkillAnimation(bool isUsingSkill) {
    engine::Animator* animator = _animator.Get();
    if (!animator || !_hasIsUsingSkillParam || isUsingSkill == _wasUsingSkill) return;
    _wasUsingSkill = isUsingSkill;
    animator->SetBool(kIsUsingSkillParam, isUsingSkill);
}

void BaseMinionController::PlaySound(const std::string& name) const {
    if (name.empty()) return;
    if (AudioManager* audio = _audioManager.Get()) audio->PlayGameSFXAsync(name, 1).Forget();
}
void BaseMinionController::PlayAttackSound() { PlaySound(_cachedAttackSfxName); }
void BaseMinionController::PlaySkillSound() { PlaySound(_cachedSkillSfxName); }

void BaseMinionController::OnAttackHit() {
    // Only a skill that says it works by animation events is told of the hit; for other skills,
    // and on the legacy path, the clip's event has no effect.
    if (_skill && _skill->UseAnimationEvent()) _skill->OnAnimationEvent(kAttackHitEvent);
}
void BaseMinionController::OnSkillHit() {
    if (_skill && _skill->UseAnimationEvent()) _skill->OnAnimationEvent(kSkillHitEvent);
}

// ---- combat ----

void BaseMinionController::UpdateCombat() {
    if (!_data) return;
    if (_skill && _skillContext)
        UpdateCombatWithSkill();
    else
        UpdateCombatLegacy();
}

void BaseMinionController::UpdateCombatWithSkill() {
    const bool executing = _skill->IsExecuting();
    // The special's wait begins in the frame its execution is first seen to have ended. One that
    // starts at 10 s and runs 3 s with a cooldown of 8 counts as ready at about 21 s, not 18.
    if (_wasExecutingSkill && !executing) _lastSpecialSkillTime = Now();
    _wasExecutingSkill = executing;
    UpdateIsUsingSkillAnimation(executing);
    MinionSkillContext* context = _skillContext.get();
    // Refreshed before OnUpdate and CanExecute, so both judge this frame's enemy. It is null when
    // no enemy is near, and whether the skill may still run then is up to CanExecute.
    context->CurrentTarget = engine::Ref<engine::Node>(FindTarget());
    _skill->OnUpdate(context);
    if (!_skill->CanExecute(context)) return;
    _currentVelocity = {};
    // Cleared before Execute, which may set it: a flag left over from an earlier special would
    // make a normal attack play the skill animation and restart the special's cooldown.
    context->DidExecuteSpecialSkill = false;
    _skill->Execute(context, context->CurrentTarget.Get());
    // On this path the attack time is kept in the context, and the controller copies it back after
    // each execution.
    _lastAttackTime = context->LastAttackTime;
    if (!context->DidExecuteSpecialSkill) {
        TriggerAttackAnimation();
    } else if (!_skill->IsExecuting()) {
        // An instant special: a special still running sets its time when it ends.
        TriggerSkillAnimation();
        _lastSpecialSkillTime = Now();
    }
}

// The cooldown is spent only by a real attack: while no enemy is in range the clock is left alone,
// so the minion strikes as soon as one comes near.
void BaseMinionController::UpdateCombatLegacy() {
    if (Now() - _lastAttackTime < _cachedCooldown) return;
    engine::Node* target = FindTarget();
    if (!target || engine::Vec2::Distance(GetNode()->Position(), target->Position()) > _cachedRange) return;
    _currentVelocity = {};
    TriggerAttackAnimation();
    PerformAttack(target);
    _lastAttackTime = Now();
}

engine::Node* BaseMinionController::FindTarget() {
    return NearestEnemyFrom(GetNode()->Position(), _cachedRange);
}

float BaseMinionController::CalculateDamage() {
    // A rental's attack value is final: neither the coefficient nor the guild bonus is applied to
    // it.
    if (_statOverride) return _statOverride->Attack;
    auto calculator = Managers::Find<DamageCalculationManager>();
    float attack = 0;
    if (calculator) {
        attack = calculator->BaseAttackPower();
        // Each source is used only if it is above zero: base attack power, then the pure value,
        // then the fixed default, so a calculator that has no value yet does not lead to zero
        // damage.
        if (!(attack > 0)) attack = calculator->PureBaseAttackPower();
    }
    if (!(attack > 0)) attack = DamageCalculationManager::DEFAULT_MINION_HERO_ATK;
    auto minions = Managers::Find<MinionManager>();
    float coefficient = minions && _data ? minions->GetMinionAtkCoefficient(_data->id) : 0;
    if (!(coefficient > 0)) coefficient = DefaultCoefficient;
    // The coefficient is a percentage and the bonus a fraction: attack 200, coefficient 150 and
    // bonus 0.1 give 200 * 150 / 100 * 1.1 = 330.
    return attack * coefficient / 100 * (1 + DamageCalculationManager::GetGuildFinalAttackBonus());
}

// Moves the clocks into the past instead of shortening the cooldowns. With a last attack at 10 s,
// a cooldown of 5 and a cut of 2, the clock reads 8 and the legacy attack is ready at 13 s, not
// 15.
void BaseMinionController::ReduceCooldown(float seconds) {
    _lastAttackTime -= seconds;
    _lastSpecialSkillTime -= seconds;
}

void BaseMinionController::Deactivate() {
    // Stops Update from the next frame on, but leaves the skill and its context in place; those
    // end in OnReturnToPool or OnDestroy.
    _isActive = false;
    OnDeactivated();
}

// ---- reset ----

void BaseMinionController::CleanupSkillSystem() {
    // The skill goes before the context, because it was initialised with a raw pointer to it. The
    // null tests allow a second call, as when a pooled minion is later destroyed.
    if (_skill) _skill->Cleanup();
    if (_skillContext) _skillContext->Cleanup();
    _skill.reset();
    _skillContext.reset();
}

void BaseMinionController::ResetAnimationState() {
    _wasWalking = _wasUsingSkill = false;
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    if (_hasIsWalkingParam) animator->SetBool(kIsWalkingParam, false);
    if (_hasIsUsingSkillParam) animator->SetBool(kIsUsingSkillParam, false);
    // A trigger that was set but not yet used up would otherwise play an old attack when the
    // minion is next fielded.
    if (_hasAttackParam) animator->ResetTrigger(kAttackParam);
    if (_hasSkillParam) animator->ResetTrigger(kSkillParam);
}

void BaseMinionController::OnReturnToPool() {
    // Comes first, while the row, save data and hero that the context was built from are still
    // held.
    CleanupSkillSystem();
    ResetAnimationState();
    _data = nullptr;
    _saveData.reset();
    _heroTransform = {};
    _isActive = false;
    // Initialize does not clear the rental state, so it has to go here; otherwise the next minion
    // to use this object would keep the lender's attack and rarity.
    _statOverride.reset();
    _isStationary = false;
    _currentVelocity = {};
    _attackLockEndTime = 0;
    _randomDestinationOffset = {};
    _lastHeroDirection = {};
    _wasMoving = false;
    _cachedAttackSfxName.clear();
    _cachedSkillSfxName.clear();
    _audioManager = {};
    _cachedBunker = {};
}

// The minion goes with its battle's scene: what its skill started (bursts, timers, buffs) ends here.
void BaseMinionController::OnDestroy() { CleanupSkillSystem(); }

}  // namespace cb
