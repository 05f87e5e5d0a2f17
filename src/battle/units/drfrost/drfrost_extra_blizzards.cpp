// DrFrost's extra blizzards: the skin's volley on every fourth attack, the chip's extra attacks,
// the fan blizzards after many hits, and the target choices they share.
#include <algorithm>
#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/drfrost/drfrost_controller.h"
#include "battle/units/drfrost/fan_blizzard_controller.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/values/stable_sort.h"
#include "meta/skins/skin_skill_effect_config_so.h"

namespace cb {

namespace {

constexpr float kDifferentTargetSqr = 4;
constexpr float kSumSpreadPerPosition = 0.1f;

bool Live(const BaseEnemyController* enemy) {
    return enemy && enemy->CurrentHealth > 0 && !enemy->IsBeingDestroyed() && !enemy->IsInPool();
}

}  // namespace

std::vector<UnitController::EnemyRef> DrFrostController::GetTargetsInRange() {
    if (!GetDetectionManager()) return {};
    return GetEnemiesInRangeFieldAware(BaseRange, false);
}

// The first entry, replaced by each later one strictly nearer to the unit.
UnitController::EnemyRef DrFrostController::GetNearestTarget(const std::vector<EnemyRef>& enemies) const {
    if (enemies.empty()) return {};
    const engine::Vec2 here = WorldPosition();
    EnemyRef best = enemies.front();
    float bestSqr = best ? (best->GetNode()->Position() - here).LengthSquared() : 0;
    for (size_t i = 1; i < enemies.size(); ++i) {
        if (!enemies[i]) continue;
        const float sqr = (enemies[i]->GetNode()->Position() - here).LengthSquared();
        if (!best || sqr < bestSqr) {
            best = enemies[i];
            bestSqr = sqr;
        }
    }
    return best;
}

// An enemy away from every spot already aimed at: the nearest one farther than 2 from all of
// them, or else the one whose distances to them add up most.
UnitController::EnemyRef DrFrostController::GetDifferentTargetFromMultiple(
    const std::vector<EnemyRef>& enemies, const std::vector<engine::Vec2>& positions) const {
    if (enemies.empty()) return {};
    std::vector<EnemyRef> apart;
    std::vector<std::pair<float, EnemyRef>> ranked;
    for (const EnemyRef& enemy : enemies) {
        if (!Live(enemy.Get())) continue;
        const engine::Vec2 at = enemy->GetNode()->Position();
        bool farFromAll = true;
        float sum = 0;
        for (engine::Vec2 p : positions) {
            const float sqr = (at - p).LengthSquared();
            farFromAll = farFromAll && sqr > kDifferentTargetSqr;
            sum += std::sqrt(sqr);
        }
        if (farFromAll) apart.push_back(enemy);
        ranked.emplace_back(sum, enemy);
    }
    if (!apart.empty()) return GetNearestTarget(apart);
    if (ranked.empty()) return {};
    engine::StableSort(ranked, [](const auto& a, const auto& b) { return a.first > b.first; });
    const float spread = kSumSpreadPerPosition * static_cast<float>(positions.size());
    for (const auto& [sum, enemy] : ranked)
        if (sum > spread) return enemy;
    return ranked.front().second;
}

engine::Task<> DrFrostController::TriggerMultiAttackSkill(engine::Vec2 position) {
    if (!StillFighting() || !GetDetectionManager()) co_return;
    std::vector<engine::Vec2> targeted{position};
    for (int32_t i = 0; i < _multiAttackExtraCount; ++i) {
        if (!StillFighting()) co_return;
        const std::vector<EnemyRef> enemies = GetEnemiesInRangeFieldAware(BaseRange, CanDetectStealth());
        if (enemies.empty()) continue;
        EnemyRef pick = GetDifferentTargetFromMultiple(enemies, targeted);
        if (Live(pick.Get())) {
            targeted.push_back(pick->GetNode()->Position());
            LaunchBlizzard(pick.Get(), true);
        } else {
            LaunchBlizzard(nullptr, true);
        }
    }
}

UnitController::EnemyRef DrFrostController::PickAdditionalAttackTarget() {
    EnemyRef target = GetNearestTarget(GetTargetsInRange());
    return Live(target.Get()) ? target : EnemyRef{};
}

engine::Task<> DrFrostController::MakeAdditionalAttack(EnemyRef target) {
    LaunchBlizzard(target.Get(), false);
    co_return;
}

// Each enemy life counts once for the battle; every twentieth brings a fan.
void DrFrostController::OnMainBlizzardHit(BaseEnemyController* enemy) {
    if (!_hasFanBlizzardSkill || !Live(enemy)) return;
    if (!_hitEnemiesThisBlizzard.Insert(enemy)) return;
    _lastHitEnemy = engine::Ref<BaseEnemyController>(enemy);
    if (++_mainBlizzardHitCounter < _fanBlizzardHitRequired) return;
    _mainBlizzardHitCounter = 0;
    TriggerFanBlizzards(enemy);
}

void DrFrostController::TriggerFanBlizzards(BaseEnemyController* enemy) {
    if (_fanBlizzardPath.empty() || !PrefabLibrary::Load(_fanBlizzardPath) || !Live(enemy)) return;
    const engine::Vec2 origin = BlizzardSpawnPosition();
    const engine::Vec2 offset = enemy->GetNode()->Position() - origin;
    const float angle = AngleDegrees(UnitOrZero(offset));
    std::vector<float> angles{angle};
    if (_skinSkillEffectConfig) {
        angles.clear();
        for (float spread : _skinSkillEffectConfig->GetFanBlizzardAngles(_fanBlizzardCount))
            angles.push_back(angle + spread);
    }
    const float damage = CalculateCurrentDamage(1, 0, origin).baseDamage * _fanBlizzardDamageMultiplier;
    for (float each : angles) {
        engine::Node* node = PrefabLibrary::Instantiate(_fanBlizzardPath, origin.x, origin.y);
        auto* fan = node ? node->GetComponent<FanBlizzardController>() : nullptr;
        if (!fan) {
            if (node) node->Destroy();
            continue;
        }
        fan->InitializeAsFanBlizzard(origin, each, damage, _currentDuration, _currentWidth,
                                     _currentDamageInterval, this, UnitRace());
    }
}

// A fan's wedge is drawn at one size for the whole battle (its scale is fixed, the battle's camera
// stands), first in the frames of the first fan, where its picture, some 440,000 pixels, took a
// band a frame for a quarter of a second: it is made from when the unit takes the field, with the
// pixels that the pictures drawn meanwhile leave.
void DrFrostController::PrepareFanBlizzardPicture() const {
    PrefabLibrary::PreparePictures(_fanBlizzardPath, FanBlizzardController::kScale);
}

// A main blizzard is drawn at the width the unit's cards have given it when it is made (a relic's
// growth widens it later), first in the frames that it falls in, where its band, some 190,000
// pixels at a carded width, took a band a frame: it is made from when that width is set.
void DrFrostController::PrepareBlizzardPicture() const {
    PrefabLibrary::PreparePictures(_blizzardPath, BlizzardController::MainScale(_currentWidth));
}

// The ice burst where a drone lays its band (its teleports' bursts are the same picture) first
// plays in the battle's busy frames, where its snow was rasterised: made as the unit takes the
// field, kept off the atlas's pages until then.
void DrFrostController::PrepareDroneBurstPicture() const {
    if (auto effects = Managers::Find<EffectManager>())
        effects->PreparePictures(EEffectType::IceDroneEffect, {1, 1}, PrefabLibrary::Ahead::OffPages);
}

}  // namespace cb
