// The Dragoon's two skin skills: every fourth attack adds beams to the nearest other enemies, and
// every few main-beam hits fire straight penetrating lasers across the field.
#include <algorithm>

#include <cmath>
#include "engine/values/stable_sort.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/dragoon/dragoon_controller.h"
#include "battle/units/dragoon/penetrating_laser_controller.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/math/angles.h"
#include "engine/physics/physics.h"
#include "engine/values/numeric.h"
#include "meta/skins/skin_manager.h"

namespace cb {

namespace {

constexpr int32_t kMultiAttackPeriod = 4;
// Compared with squared lengths, so it stands for a distance of 0.01.
constexpr float kTinySquared = 0.0001f;
constexpr float kWallIgnoreDistance = 0.05f;

bool Alive(const BaseEnemyController* enemy) { return enemy && enemy->IsAlive(); }

}  // namespace

// Loads the lasers' settings and template, then reads the equipped skills. Without the skin
// manager it stops half-way: the wall mask and the assets are set by then, and the skill fields
// keep their values.
void DragoonController::InitializeSkinSkills() {
    _wallLayerMask = engine::Physics::World().Layers().Mask({"Wall", "Base"});
    if (!_penetratingLaserConfigPath.empty())
        if (auto resources = Managers::Find<ResourceManager>())
            _penetratingLaserConfig =
                resources->LoadResource<DragoonPenetratingLaserConfigSO>(_penetratingLaserConfigPath, false);
    if (_penetratingLaserConfig && !_penetratingLaserConfig->_laserTemplate.empty())
        if (engine::Node* node = PrefabLibrary::Load(_penetratingLaserConfig->_laserTemplate))
            _penetratingLaserTemplate =
                engine::Ref<PenetratingLaserController>(node->GetComponent<PenetratingLaserController>());
    auto skins = Managers::Find<SkinManager>();
    if (!skins) return;
    const auto multi = skins->GetEquippedSkillsByCategoryForUnit(
        EUnitType::Dragoon, ESkinSkillCategoryType::MultiAttackEveryFourth);
    if (multi.empty()) {
        _hasMultiAttackSkill = false;
        _multiAttackExtraCount = 0;
    } else {
        _hasMultiAttackSkill = true;
        _attackCounter = 0;
        // Only the first equipped skill of this category counts, whereas the values of the on-hit
        // category are added up below.
        _multiAttackExtraCount = engine::SaturatingCast<int32_t>(multi.front().skill->GetEffectValue());
    }
    // Two equipped skills worth 1 and 2 give three lasers per volley.
    int32_t count = 0;
    for (const EquippedSkinSkill& skill : skins->GetEquippedSkillsByCategoryForUnit(
             EUnitType::Dragoon, ESkinSkillCategoryType::SpecialAttackOnHit))
        count += engine::SaturatingCast<int32_t>(skill.skill->GetEffectValue());
    // The settings are part of the condition because the number of hits needed, the width and the
    // reach all come from them.
    _hasPenetratingLaserSkill = count >= 1 && _penetratingLaserConfig;
    _penetratingLaserCount = count;
    _penetratingLaserHitCounter = 0;
}

// ---- every fourth attack ----------------------------------------------------------------------------

void DragoonController::CheckAndActivateMultiAttack() {
    // The counter runs 0, 1, 2, 3, so the fourth attack is the one that finds it at 3. The check
    // has to come before the increment of the same attack. The other way round the third attack
    // would get the beams.
    _isMultiAttackActive =
        _hasMultiAttackSkill && _multiAttackExtraCount > 0 && _attackCounter == kMultiAttackPeriod - 1;
}

void DragoonController::IncrementAttackCounter() {
    if (!_hasMultiAttackSkill) return;
    if (++_attackCounter >= kMultiAttackPeriod) _attackCounter = 0;
}

void DragoonController::CreateSkillExtraLasersIfActive() {
    if (!_isMultiAttackActive) return;
    // The targets are chosen before the beams are made, so no more beams are made than there are
    // enemies to hold.
    const std::vector<EnemyRef> targets = FindMultipleDistinctTargets(_multiAttackExtraCount);
    if (targets.empty()) return;
    CreateSkillExtraLasers(static_cast<int32_t>(targets.size()));
    // CreateSkillExtraLasers clears the old beams first, and that clearing also switches the flag
    // off. Without setting it again ProcessSkillExtraLasersImmediate would leave at once and the
    // new beams would deal no damage.
    _isMultiAttackActive = true;
    // Both sizes bound the loop, since making a beam can fail and leave fewer beams than targets.
    for (size_t i = 0; i < targets.size() && i < _skillExtraLasers.size(); ++i) {
        _skillExtraLasers[i].target = targets[i];
        SwingBeamAsync(BeamKind::SkillExtra, i, targets[i]).Forget();
    }
}

// Gives at most `count` living enemies, nearest to the Dragoon's start point first and without the
// main target. The list is shorter when the field holds fewer.
std::vector<UnitController::EnemyRef> DragoonController::FindMultipleDistinctTargets(int32_t count) {
    std::vector<EnemyRef> out;
    const BaseEnemyController* main = Alive(_currentTarget.Get()) ? _currentTarget.Get() : nullptr;
    for (const EnemyRef& enemy : GetFieldAliveEnemies())
        if (enemy && enemy->IsAlive() && enemy.Get() != main) out.push_back(enemy);
    const engine::Vec2 start = StartPosition();
    // Squared distances sort the same way as distances and need no root. The sort is stable, so
    // enemies equally far away keep their order on the field.
    engine::StableSortRange(out.begin(), out.end(), [start](const EnemyRef& a, const EnemyRef& b) {
        return (a->Position() - start).LengthSquared() < (b->Position() - start).LengthSquared();
    });
    // A negative count is raised to 0 before the cast, which would otherwise turn -1 into a huge
    // size and keep every enemy.
    if (out.size() > static_cast<size_t>(std::max(count, 0)))
        out.resize(static_cast<size_t>(std::max(count, 0)));
    return out;
}

void DragoonController::CreateSkillExtraLasers(int32_t count) {
    ClearSkillExtraLasers();
    if (!_laserLineTemplate) return;
    for (int32_t i = 0; i < count; ++i)
        if (std::optional<DragoonBeam> beam = MakeHiddenBeam()) _skillExtraLasers.push_back(std::move(*beam));
}

// Deals one round of damage with the extra beams. A beam whose target has died first gets a new
// one, and hits it in the same round if that target is set and alive.
void DragoonController::ProcessSkillExtraLasersImmediate(BaseEnemyController* mainTarget) {
    if (!_isMultiAttackActive || _skillExtraLasers.empty()) return;
    for (size_t i = 0; i < _skillExtraLasers.size(); ++i) {
        if (!_skillExtraLasers[i].line) continue;
        if (!Alive(_skillExtraLasers[i].target.Get())) {
            EnemyRef next = FindSkillExtraTarget(mainTarget, i);
            if (!next) {
                // A beam without a replacement is only hidden. It keeps its place in the list, so
                // the other beams' indices stay valid and the next round looks for a target again.
                _skillExtraLasers[i].line->SetEnabled(false);
                if (_skillExtraLasers[i].connectEffect) _skillExtraLasers[i].connectEffect->SetActive(false);
                continue;
            }
            _skillExtraLasers[i].target = next;
            SwingBeamAsync(BeamKind::SkillExtra, i, next).Forget();
        }
        // The index is checked again because starting a swing may have changed the list. For the
        // same reason the beam is fetched by index each time and not kept as a reference.
        if (i < _skillExtraLasers.size() && Alive(_skillExtraLasers[i].target.Get()))
            HitWithBeam(_skillExtraLasers[i].target.Get(), BeamModifier(), 1, true);
    }
}

// Never the main target, nor the target of another living beam of the unit.
UnitController::EnemyRef DragoonController::FindSkillExtraTarget(BaseEnemyController* mainTarget,
                                                                 size_t index) {
    auto excluded = [&](const BaseEnemyController* e) {
        if (e == mainTarget && Alive(mainTarget)) return true;
        // The beam at `index` is the one being re-aimed, so its own old target doesn't count as
        // taken.
        for (size_t i = 0; i < _skillExtraLasers.size(); ++i)
            if (i != index && _skillExtraLasers[i].target.Get() == e && Alive(e)) return true;
        if (_auxiliaryLaser && _auxiliaryLaser->target.Get() == e && Alive(e)) return true;
        for (const DragoonBeam& chip : _chipAuxiliaryLasers)
            if (chip.target.Get() == e && Alive(e)) return true;
        return false;
    };
    EnemyRef best;
    float bestDistance = std::numeric_limits<float>::infinity();
    const engine::Vec2 start = StartPosition();
    for (const EnemyRef& enemy : GetFieldAliveEnemies()) {
        if (!Alive(enemy.Get()) || excluded(enemy.Get())) continue;
        const float d = (enemy->Position() - start).LengthSquared();
        // The strict comparison lets the first of several equally near enemies win. With no enemy
        // left to choose, the result is an empty handle.
        if (d < bestDistance) {
            bestDistance = d;
            best = enemy;
        }
    }
    return best;
}

void DragoonController::UpdateSkillExtraLasers() {
    // The lambda reads the main target when it is called, so a beam re-aimed later avoids the main
    // target of that moment.
    UpdateBeamList(_skillExtraLasers, BeamKind::SkillExtra,
                   [this](size_t i) { return FindSkillExtraTarget(_currentTarget.Get(), i); });
}

void DragoonController::ClearSkillExtraLasers() {
    ClearBeamList(_skillExtraLasers);
    // Clearing the beams also ends the multi-attack, so a caller that wants to go on with it has
    // to set the flag again.
    _isMultiAttackActive = false;
}

// ---- penetrating lasers -----------------------------------------------------------------------------

// The count carries over from attack to attack.
void DragoonController::OnMainLaserHitForPenetratingSkill(BaseEnemyController*) {
    if (!_hasPenetratingLaserSkill || !_penetratingLaserConfig || _penetratingLaserCount < 1) return;
    ++_penetratingLaserHitCounter;
    // A row value of 0 or less counts as 1, which fires on every hit.
    const int32_t required = std::max(_penetratingLaserConfig->_hitRequired, 1);
    if (_penetratingLaserHitCounter < required) return;
    // With 3 hits required, the first two only count and the third fires and brings the counter
    // back to 0. Subtracting keeps a surplus, should the counter ever stand above the requirement.
    _penetratingLaserHitCounter -= required;
    FirePenetratingLasers();
}

// Each laser aims at the nearest enemy not yet aimed at; once they run out the rest fan out around
// the main direction, first counter-clockwise: +k, -k, +2k, -2k ...
void DragoonController::FirePenetratingLasers() {
    if (!_penetratingLaserConfig || !_penetratingLaserTemplate) return;
    const DragoonPenetratingLaserConfigSO& config = *_penetratingLaserConfig;
    const engine::Vec2 origin = StartPosition();
    std::vector<EnemyRef> candidates;
    for (const EnemyRef& enemy : GetFieldAliveEnemies())
        if (Alive(enemy.Get()) && enemy != _currentTarget) candidates.push_back(enemy);
    engine::StableSortRange(
        candidates.begin(), candidates.end(), [origin](const EnemyRef& a, const EnemyRef& b) {
            return (a->Position() - origin).LengthSquared() < (b->Position() - origin).LengthSquared();
        });
    // The main direction is straight up unless a living main target gives a better one. A target
    // almost on the start point doesn't, because a vector that short has no usable direction.
    engine::Vec2 base{0, 1};
    if (Alive(_currentTarget.Get()) && (_currentTarget->Position() - origin).LengthSquared() > kTinySquared)
        base = (_currentTarget->Position() - origin).Normalized();
    EnemyLifeSet aimed;
    int fallback = 0;
    for (int32_t i = 0; i < _penetratingLaserCount; ++i) {
        EnemyRef chosen;
        // The search starts again from the nearest enemy for each laser, since damage from the
        // laser before may have killed some. If the settings allow the same target, all lasers
        // take the nearest living one.
        for (const EnemyRef& enemy : candidates)
            if (Alive(enemy.Get()) && (config._allowSameTarget || !aimed.Contains(enemy.Get()))) {
                chosen = enemy;
                break;
            }
        engine::Vec2 direction;
        if (chosen) {
            aimed.Insert(chosen.Get());
            const engine::Vec2 toward = chosen->Position() - origin;
            direction = toward.LengthSquared() <= kTinySquared ? base : toward.Normalized();
        } else {
            ++fallback;
            // With a step of 15 degrees, fallback 1 gives step 1 and +15, 2 gives step 1 and -15,
            // 3 gives step 2 and +30, 4 gives step 2 and -30. No fallback laser lies on the main
            // direction itself.
            const int step = (fallback + 1) / 2;
            const float sign = fallback % 2 == 1 ? 1.0f : -1.0f;
            direction =
                base.Rotated(engine::RadiansOf(sign * static_cast<float>(step) * config._fallbackAngleStep));
        }
        SpawnPenetratingLaser(origin, direction);
    }
}

void DragoonController::SpawnPenetratingLaser(engine::Vec2 origin, engine::Vec2 direction) {
    if (!_penetratingLaserConfig || !_penetratingLaserTemplate) return;
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!pools) return;
    const float distance = _penetratingLaserConfig->_maxLaserDistance;
    // The laser has its full length unless the ray below meets a wall. A wall hit within 0.05 of
    // the start is ignored, so that a Dragoon standing against a wall doesn't get a laser of
    // almost no length.
    engine::Vec2 end = origin + direction * distance;
    if (auto hit = engine::Physics::World().RayCast(origin, direction, distance, {_wallLayerMask});
        hit && hit->distance > kWallIgnoreDistance)
        end = hit->point;
    ObjectPool<PenetratingLaserController>* pool = pools->GetPool(_penetratingLaserTemplate.Get());
    if (!pool) return;
    // Initialize deals the damage before it returns, calling back into
    // ApplyPenetratingLaserDamage, so the enemies may have changed by the time the next laser is
    // aimed.
    if (PenetratingLaserController* laser = pool->Get())
        laser->Initialize(origin, end, *_penetratingLaserConfig, this);
}

void DragoonController::ApplyPenetratingLaserDamage(BaseEnemyController* enemy, float damageFactor) {
    // An exception that got out would pass through the laser's Initialize before its fade is
    // started, and the laser would not go back to its pool. Caught here, it costs only this one
    // enemy's hit.
    try {
        if (!Alive(enemy)) return;
        const DamageResult result = CalculateCurrentDamage(BeamModifier(), 0, enemy->Position());
        // Damage is worked out for each enemy at its own place, and the factor comes on top: a
        // result of 40 with a factor of 1.5 deals 60.
        enemy->TakeDamage(result.finalDamage * damageFactor, UnitRace(), result.isCritical,
                          EUnitType::Dragoon, {});
    } catch (const std::exception&) {
    }
}

}  // namespace cb
