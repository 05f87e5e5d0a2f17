// What Thor makes for its hammer, its fields and other units: lightning fields, wrath lightning,
// mini lightning, and the attacks it borrows from its partners (the Archon's rupture line and the
// Dragoon's refraction lasers of a charge).
#include <algorithm>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/thor/lightning_field.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/thor/thor_partners.h"
#include "battle/units/thor/wrath_lightning.h"
#include "battle/units/unit_pattern.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/values/stable_sort.h"

namespace cb {

namespace {
// CreateLightningField and PrepareLightningFieldPicture both read this value, so the picture
// prepared in advance has the size that is later drawn.
constexpr float kBoostedFieldRadius = 2.0f;
constexpr float kRefractionDamageShare = 0.5f;
// This is compared with a squared length, so it stands for a distance of 0.00001 from the origin.
constexpr float kZeroPointSqr = 1e-10f;

// A zero vector in _chargingRefractionStartPosition means that no start point is stored; the
// charge methods below use this test to tell.
bool IsZero(engine::Vec2 p) { return p.LengthSquared() < kZeroPointSqr; }
}  // namespace

// The field comes from a pool and is configured first and activated last. Without a template, a
// pool manager or a pooled field the task ends quietly.
engine::Task<> ThorController::CreateLightningField(engine::Vec2 position, float duration) {
    if (IsDestroyed() || !_objectPoolManager || !_lightningFieldTemplate) co_return;
    try {
        ObjectPool<LightningField>* pool = _objectPoolManager->GetPool(_lightningFieldTemplate.Get());
        LightningField* field = pool ? pool->Get() : nullptr;
        if (!field) co_return;
        if (_lightningFieldSizeIncrease) {
            field->SetRadiusMultiplier(kBoostedFieldRadius);
            field->SetOuterDamageReduction(true, _outerDamageReduction);
        }
        field->SetPeriodicWrathLightning(_createWrathLightningFromField, _wrathLightningFromFieldInterval);
        field->ActivateField(position, this, _lightningFieldDamageMultiplier, duration);
    } catch (const std::exception&) {
        // A field that cannot be made is simply not there.
    }
}

// A field is drawn at the size its card gives it, through the battle's standing camera: its picture
// is made when that size is set, not in the frame of the first field.
void ThorController::PrepareLightningFieldPicture() const {
    // The scale is 2 with the size card and 1 without it, the same choice CreateLightningField
    // makes for the radius; the two have to change together.
    const float scale = _lightningFieldSizeIncrease ? kBoostedFieldRadius : 1;
    PrefabLibrary::PreparePictures(_lightningFieldPath, {scale, scale});
}

// The task is dropped, so the caller cannot wait for the field or learn whether one was made.
void ThorController::CreateLightningFieldAtPosition(engine::Vec2 position, float duration) {
    CreateLightningField(position, duration).Forget();
}

// A bolt from the point; without a target, to the nearest enemy of Thor's side within reach.
void ThorController::CreateWrathLightning(engine::Vec2 position, engine::Ref<BaseEnemyController> target,
                                          bool hasRangeLimit) {
    if (IsDestroyed() || !_objectPoolManager || !_wrathLightningTemplate) return;
    try {
        // Only a missing target starts a search, and its reach is always
        // kWrathLightningSearchRange; hasRangeLimit plays no part here and is just handed to the
        // bolt.
        if (!target) {
            DetectionManager* detection = GetDetectionManager();
            if (!detection) return;
            target = detection->GetNearestEnemyFromPosition(position, kWrathLightningSearchRange,
                                                            CanDetectStealth(), IsOpponent);
            if (!target) return;
        }
        ObjectPool<WrathLightning>* pool = _objectPoolManager->GetPool(_wrathLightningTemplate.Get());
        WrathLightning* bolt = pool ? pool->Get() : nullptr;
        if (bolt) bolt->LaunchWrathLightning(position, this, target.Get(), hasRangeLimit);
    } catch (const std::exception&) {
        // No bolt this time.
    }
}

void ThorController::CreateWrathLightningAtPosition(engine::Vec2 position) {
    CreateWrathLightning(position, {}, true);
}

void ThorController::CreateWrathLightningToTarget(engine::Vec2 position, BaseEnemyController* target) {
    CreateWrathLightning(position, engine::Ref<BaseEnemyController>(target), true);
}

void ThorController::CreateMiniLightning(engine::Vec2 position) {
    if (IsDestroyed() || !Managers::Instance()) return;
    try {
        ThorPartners::CreateMiniStorm(IsOpponent, position);
    } catch (const std::exception&) {
    }
}

void ThorController::CreateRuptureLaserAtPosition(engine::Vec2 position) {
    if (IsDestroyed() || !Managers::Instance()) return;
    try {
        // The Archon is looked for before the roll, so no chance is rolled when nobody could carry
        // out the rupture.
        if (!ThorPartners::HasArchon(IsOpponent)) return;
        if (unit_pattern::RollPercent(_ruptureLaserChance)) ThorPartners::ApplyRupture(IsOpponent, position);
    } catch (const std::exception&) {
    }
}

// ---- the refraction lasers of a charge ----

engine::Vec2 ThorController::RefractionStartPoint() const {
    // The result depends on the facing and the node's transform at the moment of the call. Lasers
    // are counted and removed by their start point, so a charge stores one result and keeps using
    // it instead of asking again.
    return GetNode()->TransformPoint(_isFacingRight ? _refractionLaserStartPositionNormal
                                                    : _refractionLaserStartPositionFlipped);
}

bool ThorController::IsRefractionListed(const BaseEnemyController* enemy) const {
    return std::any_of(_chargingRefractionTargets.begin(), _chargingRefractionTargets.end(),
                       [&](const EnemyHandle& listed) { return listed.Is(enemy); });
}

// The living enemies of Thor's side nearest to the start point, nearest first (ties keep the
// registry's order).
std::vector<EnemyHandle> ThorController::RefractionCandidates(engine::Vec2 start, int32_t count,
                                                              bool skipListed) {
    DetectionManager* detection = GetDetectionManager();
    if (!detection) return {};
    std::vector<EnemyRef> detected;
    detection->GetDetectedEnemiesNonAlloc(&detected);
    std::vector<EnemyHandle> candidates;
    for (const EnemyRef& ref : detected) {
        BaseEnemyController* enemy = ref.Get();
        // Enemies carry the side they fight on, so an equal IsOpponent marks an enemy Thor may
        // hit, not an ally.
        if (!enemy || !enemy->IsAlive() || enemy->IsOpponent != IsOpponent) continue;
        if (skipListed && IsRefractionListed(enemy)) continue;
        candidates.emplace_back(enemy);
    }
    // Squared lengths order the enemies just as true distances would, without the square root.
    engine::StableSort(candidates, [&](const EnemyHandle& a, const EnemyHandle& b) {
        return (a.Get()->Position() - start).LengthSquared() < (b.Get()->Position() - start).LengthSquared();
    });
    // With five candidates and a count of 3 the nearest three stay; a count of -2 is raised to 0
    // and leaves an empty list.
    if (static_cast<int32_t>(candidates.size()) > count)
        candidates.resize(static_cast<size_t>(std::max(0, count)));
    return candidates;
}

engine::Task<> ThorController::CreateRefractionLasers() {
    if (IsDestroyed() || !Managers::Instance() || !ThorPartners::HasDragoon(IsOpponent)) co_return;
    const engine::Vec2 start = RefractionStartPoint();
    _chargingRefractionStartPosition = start;
    // Lasers already standing at this point are removed first, so that they do not count towards
    // the new charge's number.
    ThorPartners::RemoveRefractionLasers(IsOpponent, start);
    _chargingRefractionTargets.clear();
    // Starting the clock here puts the first refraction damage one full chain delay after the
    // charge begins.
    _lastRefractionDamageTime = Now();
    for (const EnemyHandle& handle : RefractionCandidates(start, _refractionLaserCount, false)) {
        // The candidates were picked before the first wait, so an enemy may have died since; it
        // then gets no laser, though its turn still costs the delay.
        if (BaseEnemyController* enemy = handle.Alive()) {
            ThorPartners::CreateRefractionLaser(IsOpponent, start, enemy);
            _chargingRefractionTargets.push_back(handle);
        }
        co_await engine::DelayMs(TARGET_REACQUIRE_INTERVAL_MS);
        // Thor may be destroyed during the wait, so this is tested before any member is touched
        // again.
        if (IsDestroyed()) co_return;
    }
}

engine::Task<> ThorController::TryAddRefractionLasers(int32_t count) {
    if (IsDestroyed() || !Managers::Instance() || !ThorPartners::HasDragoon(IsOpponent)) co_return;
    // The stored point is preferred so that added lasers share their start with those of the
    // charge and are counted together with them.
    const engine::Vec2 start =
        IsZero(_chargingRefractionStartPosition) ? RefractionStartPoint() : _chargingRefractionStartPosition;
    for (const EnemyHandle& handle : RefractionCandidates(start, count, true)) {
        BaseEnemyController* enemy = handle.Alive();
        // UpdateChargingRefraction can start another run of this task while this one waits. The
        // second look at the list keeps two runs from giving the same enemy two lasers.
        if (enemy && !IsRefractionListed(enemy)) {
            ThorPartners::CreateRefractionLaser(IsOpponent, start, enemy);
            _chargingRefractionTargets.push_back(handle);
        }
        co_await engine::DelayMs(TARGET_REACQUIRE_INTERVAL_MS);
        if (IsDestroyed()) co_return;
    }
}

void ThorController::ApplyChargingRefractionDamage() {
    if (IsDestroyed() || !Managers::Instance()) return;
    auto calculator = Managers::Find<DamageCalculationManager>();
    if (!calculator) return;
    const std::vector<EnemyHandle> listed = _chargingRefractionTargets;  // a kill may change the list
    for (const EnemyHandle& handle : listed) {
        BaseEnemyController* enemy = handle.Alive();
        if (!enemy) continue;
        // The amount is worked out as a Dragoon's hit at the enemy's position, then halved and
        // dealt in Thor's name: a final damage of 80 lands as 40.
        const DamageResult r = calculator->CalculateUnitDamage(EUnitType::Dragoon, 1, 0, enemy->Position(),
                                                               false, IsOpponent, 1.0f);
        enemy->TakeDamage(r.finalDamage * kRefractionDamageShare, UnitRace(), r.isCritical, EUnitType::Thor,
                          engine::Vec2{});
    }
}

// Every frame of a charge: the lasers from Thor's hand kept at their count, and the enemies they
// reach hit at the Dragoon's rate.
void ThorController::UpdateChargingRefraction() {
    // The cheap tests come first because this runs every frame; without the card, or with a laser
    // count below 1, nothing else is looked up.
    if (!_createRefractionLaserWhileCharging || _refractionLaserCount < 1 || !Managers::Instance()) return;
    if (!ThorPartners::HasDragoon(IsOpponent)) return;
    if (IsZero(_chargingRefractionStartPosition)) _chargingRefractionStartPosition = RefractionStartPoint();
    const int32_t lasers = ThorPartners::RefractionLaserCount(IsOpponent, _chargingRefractionStartPosition);
    // Dead enemies leave the list before the damage test below, so a list of nothing but dead
    // enemies counts as empty.
    std::erase_if(_chargingRefractionTargets, [](const EnemyHandle& listed) { return !listed.Alive(); });
    // Only the shortfall is requested: with a count of 3 and one laser standing, two more are
    // asked for. The task runs on by itself, as it waits between lasers and a frame cannot.
    if (_refractionLaserCount - lasers > 0) TryAddRefractionLasers(_refractionLaserCount - lasers).Forget();
    // The clock moves on only when damage is dealt. After a spell with an empty list the delay may
    // already have passed, and the next enemy listed is then hit at once.
    if (!_chargingRefractionTargets.empty() &&
        Now() - _lastRefractionDamageTime >= ThorPartners::DragoonChainDelay(IsOpponent)) {
        ApplyChargingRefractionDamage();
        _lastRefractionDamageTime = Now();
    }
}

void ThorController::ClearChargingRefractionLasers() {
    if (IsDestroyed()) return;
    // Emptying the list comes before the tests for the managers and the Dragoon, so the damage
    // ends even if there are no lasers to remove.
    _chargingRefractionTargets.clear();
    if (!Managers::Instance() || IsZero(_chargingRefractionStartPosition)) return;
    if (!ThorPartners::HasDragoon(IsOpponent)) return;
    ThorPartners::RemoveRefractionLasers(IsOpponent, _chargingRefractionStartPosition);
    // The point is zeroed only after the removal, which needs it to find the lasers. From then on
    // it reads as not stored, and the next charge update takes a fresh one.
    _chargingRefractionStartPosition = {};
}

}  // namespace cb
