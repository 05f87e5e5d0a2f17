#include "battle/enemies/debuffs/debuff_controller.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/battle_links.h"
#include "battle/enemies/boss/punch_king_boss_controller.h"
#include "battle/enemies/enemy_asset_paths.h"
#include "battle/flow/field/game_clock.h"
#include "battle/units/drfrost/drfrost_controller.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/app/reset_registry.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/values/cache_line.h"
#include "engine/values/fetch_elements.h"

namespace cb {

REGISTER_COMPONENT(DebuffController, "_debuffVisuals");

namespace {

constexpr int kDebuffRowCount = 11;
constexpr float kTickSeconds = 1;
constexpr float kVulnerablePerStack = 0.05f;
constexpr float kDisruptionPerStack = 0.1f;
constexpr float kSlowCap = 0.9f;
constexpr float kSlowFloor = 0.1f;
constexpr float kRefreshedSlowCap = 0.4f;
constexpr float kParalysisWindowFactor = 3;
constexpr float kIgniteShare = 0.1f;
constexpr float kIgniteMaxHealthCap = 50000;
constexpr float kBurnMaxHealthCap = 40000;
constexpr int32_t kDebuffDurationPercent = 504;

struct DebuffRows {
    bool loaded = false;
    std::vector<DebuffDataSO> rows;
};
engine::Resettable<DebuffRows> g_rows("enemies.debuffRows");

void LoadRows() {
    DebuffRows& rows = *g_rows;
    if (rows.loaded) return;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    rows.loaded = true;
    for (int i = 0; i < kDebuffRowCount; ++i) {
        auto text = resources->LoadResource<engine::TextAsset>(
            EnemyAssetPaths::Resolve("ScriptableObjects/DebuffData/" + std::to_string(i)), false);
        if (!text) continue;
        try {
            rows.rows.push_back(engine::ReadJsonText<DebuffDataSO>(text->text));
        } catch (const std::exception& e) {
            engine::Log::Warn("debuff row {}: {}", i, e.what());
        }
    }
}

// What the open volleys have read of a duration's sources (DebuffController::Volley).
struct VolleyReads {
    static constexpr size_t kTypes = static_cast<size_t>(EDebuffType::Overload) + 1;
    int32_t open = 0;
    std::array<std::optional<float>, kTypes> hordeFactor;
    std::array<std::optional<float>, 2> chipBonus;  // by side: own, opponent's
    uint64_t chipListChanges = 0;
};
VolleyReads g_volley;

float HordeDurationFactor(EDebuffType type) {
    const auto index = static_cast<size_t>(type);
    if (g_volley.open == 0 || index >= VolleyReads::kTypes)
        return BattleLinks::HordeDebuffDurationFactor(type);
    std::optional<float>& kept = g_volley.hordeFactor[index];
    if (!kept) kept = BattleLinks::HordeDebuffDurationFactor(type);
    return *kept;
}

float ChipDurationBonus(bool isOpponent) {
    if (g_volley.open == 0) return BattleLinks::GlobalChipEffects(kDebuffDurationPercent, isOpponent).value;
    if (g_volley.chipListChanges != BattleLinks::ChipListChanges()) {
        g_volley.chipBonus = {};
        g_volley.chipListChanges = BattleLinks::ChipListChanges();
    }
    std::optional<float>& kept = g_volley.chipBonus[isOpponent ? 1 : 0];
    if (!kept) kept = BattleLinks::GlobalChipEffects(kDebuffDurationPercent, isOpponent).value;
    return *kept;
}

// A refresh finds its type running already, so the hit factors (which read the presence of the
// types, and the strength and stacks of these two) change with it only for these.
bool StrengthEntersHitFactors(EDebuffType type) {
    return type == EDebuffType::Vulnerable || type == EDebuffType::Overload;
}

// A blizzard slows a whole crowd from one unit, tick after tick: the answer for the last source is
// kept while that object lives (a live object is the only one at its address).
bool IsDrFrost(const UnitController* source) {
    static engine::Ref<UnitController> last;
    static bool lastIsDrFrost = false;
    if (!source) return false;
    if (last.Get() != source) {
        last = engine::Ref<UnitController>(source);
        lastIsDrFrost = dynamic_cast<const DrFrostController*>(source) != nullptr;
    }
    return lastIsDrFrost;
}

int VisualIndex(EDebuffType type) { return static_cast<int>(type) - 1; }
bool IsVisualType(EDebuffType type) {
    int i = VisualIndex(type);
    return i >= 0 && i < DebuffController::kVisualCount;
}

}  // namespace

DebuffController::Volley::Volley() {
    if (g_volley.open++ == 0) g_volley.chipListChanges = BattleLinks::ChipListChanges();
}
DebuffController::Volley::~Volley() {
    if (--g_volley.open == 0) g_volley = {};
}

// A new running instance; its burn ticks a second after this.
DebuffController::DebuffInstance& DebuffController::StartInstance(EDebuffType type, float duration,
                                                                  int32_t stacks, float sourceDamage,
                                                                  engine::Ref<UnitController> sourceUnit,
                                                                  float strength) {
    DebuffInstance created;
    created.debuffType = type;
    created.remainingTime = duration;
    created.currentStacks = stacks;
    created.sourceDamage = sourceDamage;
    created.sourceUnit = sourceUnit;
    created.lastTickTime = Now();
    created.effectMultiplier = strength;
    SetVisual(type, true);
    DebuffInstance& stored = _activeDebuffs.InsertOrAssign(type, created);
    RefreshDamageFactors();
    return stored;
}

const DebuffDataSO* DebuffController::Row(EDebuffType type) {
    LoadRows();
    for (const DebuffDataSO& row : g_rows->rows)
        if (row.debuffType == type) return &row;
    return nullptr;
}

std::vector<std::string> DebuffController::ShownNames() {
    LoadRows();
    std::vector<std::string> names;
    for (const DebuffDataSO& row : g_rows->rows)
        if (ShowsName(row.debuffType) && !row.debuffName.empty()) names.push_back(row.debuffName);
    return names;
}

void DebuffController::SetRowsForTesting(std::vector<DebuffDataSO> rows) {
    g_rows->rows = std::move(rows);
    g_rows->loaded = true;
}

void DebuffController::Awake() {
    LoadRows();
    ReserveRoom();
    SetAllVisuals(false, true);
    KeepOwner(GetNode()->GetComponent<BaseEnemyController>());
}

// The lists' room, taken as the enemy is made: an enemy's first debuffs came in a busy frame, where
// each list grew a step at a time. The scratch lists hold every type (None among them), the
// instances as many types as commonly run at once, the overload stacks as many as the row allows.
void DebuffController::ReserveRoom() {
    constexpr size_t kTypeCount = kVisualCount + 1;
    constexpr size_t kTypesAtOnce = 4;
    _debuffSnapshot.reserve(kTypeCount);
    _keysToRemove.reserve(kTypeCount);
    _activeDebuffs.Reserve(kTypesAtOnce);
    if (const DebuffDataSO* overload = Row(EDebuffType::Overload); overload && overload->maxCount > 0)
        _overloadInstances.reserve(static_cast<size_t>(overload->maxCount));
}

void DebuffController::ReleaseRoomForTesting() {
    std::vector<EDebuffType>().swap(_debuffSnapshot);
    std::vector<EDebuffType>().swap(_keysToRemove);
}

BaseEnemyController* DebuffController::Owner() {
    if (!_cachedEnemyController) KeepOwner(GetNode()->GetComponent<BaseEnemyController>());
    return _cachedEnemyController.Get();
}

void DebuffController::KeepOwner(BaseEnemyController* owner) {
    _cachedEnemyController = owner;
    _ownerIsPunchKing = dynamic_cast<PunchKingBossController*>(owner) != nullptr;
}

// Every hit asks for several types, and only a few run at once: walking the entries reads one
// block, where the map's index would read its buckets and a node first.
const DebuffController::DebuffInstance* DebuffController::Find(EDebuffType type) const {
    for (const auto& [running, instance] : _activeDebuffs)
        if (running == type) return instance.isActive ? &instance : nullptr;
    return nullptr;
}
DebuffController::DebuffInstance* DebuffController::Find(EDebuffType type) {
    return const_cast<DebuffInstance*>(std::as_const(*this).Find(type));
}

float DebuffController::ResolveDuration(EDebuffType type, const DebuffDataSO& row, float durationMultiplier,
                                        std::optional<float> fixedDuration) const {
    if (fixedDuration) return *fixedDuration;
    float d = row.duration * durationMultiplier;
    const float horde = HordeDurationFactor(type);
    if (horde > 1) d *= horde;
    const BaseEnemyController* owner = _cachedEnemyController.Get();
    const float chips = ChipDurationBonus(owner && owner->IsOpponent);
    if (chips > 0) d *= 1 + chips / 100;
    if (type == EDebuffType::Paralysis && d > MAX_PARALYSIS_DURATION && BattleLinks::IsVanguardMode())
        d = MAX_PARALYSIS_DURATION;
    return d;
}

void DebuffController::ApplyDebuff(EDebuffType type, float durationMultiplier, int32_t stacks,
                                   float sourceDamage, engine::Ref<UnitController> sourceUnit,
                                   std::optional<float> fixedDuration, float effectMultiplier,
                                   bool isMaxHealthBasedIgnite, float maxHealthDamagePercent) {
    BaseEnemyController* owner = Owner();
    // A hit that killed may bring its debuffs after it: the dead cleared theirs and take no more,
    // which would raise a debuff's word where the enemy fell. (Health alone does not tell: a
    // snake's own holder has none, its bodies carry it.)
    if (owner && (owner->IsBeingDestroyed() || owner->IsInPool())) return;
    if (owner && !owner->IsValidAttackTarget()) SetAllVisuals(false, false);
    const DebuffDataSO* row = Row(type);
    if (!row || IsImmune(owner, type)) return;
    const float d = ResolveDuration(type, *row, durationMultiplier, fixedDuration);
    if (type == EDebuffType::Paralysis && ParalysisTurnsToOverload(d)) return;
    OnDebuffApplied.Emit(type, d, effectMultiplier, this);
    if (type == EDebuffType::Overload) {
        ApplyOverload(d, effectMultiplier, sourceDamage, sourceUnit);
        return;
    }
    const DebuffHit hit{.duration = d,
                        .stacks = stacks,
                        .sourceDamage = sourceDamage,
                        .sourceUnit = sourceUnit,
                        .effectMultiplier = effectMultiplier,
                        .isMaxHealthBasedIgnite = isMaxHealthBasedIgnite,
                        .maxHealthDamagePercent = maxHealthDamagePercent};
    if (DebuffInstance* instance = Find(type))
        RefreshDebuff(*instance, *row, hit);
    else
        StartDebuff(owner, type, *row, hit);
}

bool DebuffController::IsImmune(BaseEnemyController* owner, EDebuffType type) const {
    if (BattleLinks::IsBerserkAllDebuffImmunity()) return true;
    if (_ownerIsPunchKing && owner && static_cast<PunchKingBossController*>(owner)->IsDebuffImmune(type))
        return true;
    return owner && owner->EnemyData && owner->EnemyData->ListsImmunity(type);
}

// A paralysis that lands on a paralysed enemy, or within the window after one, overloads it
// instead.
bool DebuffController::ParalysisTurnsToOverload(float duration) {
    const bool wasParalysed = Find(EDebuffType::Paralysis) != nullptr;
    const float cooldown = _paralysisCooldownTimer;
    _paralysisCooldownTimer = std::max(cooldown, kParalysisWindowFactor * duration);
    if (!wasParalysed && cooldown <= 0) return false;
    const DebuffDataSO* overload = Row(EDebuffType::Overload);
    ApplyDebuff(EDebuffType::Overload, 1, 1, 0, {},
                overload ? std::optional<float>(overload->duration) : std::nullopt,
                duration * _overloadDamageMultiplierPerSec);
    return true;
}

void DebuffController::StartDebuff(BaseEnemyController* owner, EDebuffType type, const DebuffDataSO& row,
                                   const DebuffHit& hit) {
    const float strength = type == EDebuffType::Slow ? std::clamp(hit.effectMultiplier, kSlowFloor, kSlowCap)
                                                     : hit.effectMultiplier;
    DebuffInstance& created =
        StartInstance(type, hit.duration, hit.stacks, hit.sourceDamage, hit.sourceUnit, strength);
    if (hit.isMaxHealthBasedIgnite) {
        created.maxHealthPercentage = hit.maxHealthDamagePercent;
        created.isMaxHealthBasedIgnite = true;
    }
    if (owner && ShowsName(type)) owner->ShowDebuffText(row.debuffName);
}

// A debuff the enemy carries already: a stacking kind grows (and runs anew when it did); any other
// keeps the longer time and the stronger effect.
void DebuffController::RefreshDebuff(DebuffInstance& instance, const DebuffDataSO& row,
                                     const DebuffHit& hit) {
    instance.sourceUnit = hit.sourceUnit;
    instance.sourceDamage = hit.sourceDamage;
    if (row.maxCount > 1) {
        const int32_t grown = std::min(instance.currentStacks + hit.stacks, row.maxCount);
        if (grown > instance.currentStacks) instance.remainingTime = hit.duration;
        instance.currentStacks = grown;
        instance.effectMultiplier = std::max(instance.effectMultiplier, hit.effectMultiplier);
        if (StrengthEntersHitFactors(instance.debuffType)) RefreshDamageFactors();
        return;
    }
    instance.remainingTime = std::max(instance.remainingTime, hit.duration);
    if (instance.debuffType == EDebuffType::Slow)
        instance.effectMultiplier = RefreshedSlow(instance.effectMultiplier, hit);
    else
        instance.effectMultiplier = std::max(instance.effectMultiplier, hit.effectMultiplier);
    if (hit.isMaxHealthBasedIgnite) {
        instance.maxHealthPercentage = hit.maxHealthDamagePercent;
        instance.isMaxHealthBasedIgnite = true;
    }
    if (StrengthEntersHitFactors(instance.debuffType)) RefreshDamageFactors();
}

// DrFrost's own slow replaces the strength; others refresh it weakly.
float DebuffController::RefreshedSlow(float current, const DebuffHit& hit) {
    if (IsDrFrost(hit.sourceUnit.Get())) return std::clamp(hit.effectMultiplier, kSlowFloor, kSlowCap);
    const float incoming = std::fabs(hit.effectMultiplier - 1) < 1e-6f ? kSlowFloor : hit.effectMultiplier;
    return std::min(std::max(current, incoming), kRefreshedSlowCap);
}

void DebuffController::ApplyOverload(float d, float strength, float sourceDamage,
                                     engine::Ref<UnitController> sourceUnit) {
    const DebuffDataSO* row = Row(EDebuffType::Overload);
    int32_t m = row ? row->maxCount : 0;
    if (m < 1 || static_cast<int32_t>(_overloadInstances.size()) < m) {
        _overloadInstances.push_back({d, strength});
    } else {
        size_t least = 0;
        for (size_t i = 1; i < _overloadInstances.size(); ++i)
            if (_overloadInstances[i].remainingTime < _overloadInstances[least].remainingTime) least = i;
        _overloadInstances[least] = {d, strength};
        while (static_cast<int32_t>(_overloadInstances.size()) > m) _overloadInstances.pop_back();
    }
    if (!Find(EDebuffType::Overload))
        StartInstance(EDebuffType::Overload, d, 1, sourceDamage, sourceUnit, strength);
    RefreshOverloadSummary();
}

void DebuffController::RefreshOverloadSummary() {
    DebuffInstance* overload = Find(EDebuffType::Overload);
    if (!overload) return;
    float longest = 0;
    float sum = 0;
    for (const OverloadInstance& o : _overloadInstances) {
        longest = std::max(longest, o.remainingTime);
        sum += o.multiplier;
    }
    overload->remainingTime = longest;
    overload->effectMultiplier = 1 + sum;
    overload->currentStacks = static_cast<int32_t>(_overloadInstances.size());
    RefreshDamageFactors();
}

void DebuffController::ApplyMaxHealthBurnDebuff(float duration, float maxHealthPercentage, float sourceDamage,
                                                engine::Ref<UnitController> sourceUnit) {
    DebuffInstance* burn = Find(EDebuffType::MaxHealthBurn);
    if (!burn) {
        StartInstance(EDebuffType::MaxHealthBurn, duration, 1, sourceDamage, sourceUnit, 1)
            .maxHealthPercentage = maxHealthPercentage;
        return;
    }
    burn->sourceUnit = sourceUnit;
    burn->maxHealthPercentage = maxHealthPercentage;
    burn->sourceDamage = sourceDamage;
    burn->remainingTime = duration;
}

void DebuffController::Update() {
    float dt = engine::Time::Delta();
    _paralysisCooldownTimer = std::max(0.0f, _paralysisCooldownTimer - dt);
    TickOverloads(dt);
    // A tick may kill the owner, which clears this map and refills the snapshot with what the map
    // held: walk the snapshot by index, its size read at each step, so that a refill that moved or
    // shortened it cannot leave the walk on freed room, and look each type up again.
    engine::ObjectPin pin(this);
    _debuffSnapshot.clear();
    for (const auto& [type, instance] : _activeDebuffs) _debuffSnapshot.push_back(type);
    _keysToRemove.clear();
    float now = Now();
    for (size_t i = 0; i < _debuffSnapshot.size(); ++i) {
        const EDebuffType type = _debuffSnapshot[i];
        DebuffInstance* instance = Find(type);
        if (!instance) continue;
        instance->remainingTime -= dt;
        if ((type == EDebuffType::Ignite || type == EDebuffType::MaxHealthBurn) &&
            now - instance->lastTickTime >= kTickSeconds) {
            instance->lastTickTime = now;
            DebuffInstance copy = *instance;
            TickBurn(copy);
            instance = Find(type);
            if (!instance) continue;
        }
        if (instance->remainingTime <= 0) _keysToRemove.push_back(type);
    }
    for (EDebuffType type : _keysToRemove) RemoveDebuff(type);
}

void DebuffController::TickOverloads(float dt) {
    if (_overloadInstances.empty()) return;
    bool removed = false;
    for (size_t i = _overloadInstances.size(); i-- > 0;) {
        _overloadInstances[i].remainingTime -= dt;
        if (_overloadInstances[i].remainingTime <= 0) {
            _overloadInstances[i] = _overloadInstances.back();
            _overloadInstances.pop_back();
            removed = true;
        }
    }
    if (_overloadInstances.empty())
        RemoveDebuff(EDebuffType::Overload);
    else if (removed)
        RefreshOverloadSummary();
}

// Burning hits run the owner's whole damage pipeline, so resistances and vulnerability apply. They
// come from the unit that set the fire, or from a stand-in unit without one.
void DebuffController::TickBurn(const DebuffInstance& instance) {
    engine::Ref<BaseEnemyController> owner(Owner());
    if (!owner || !owner->IsAlive()) return;
    const UnitController* source = instance.sourceUnit.Get();
    EUnitRaceType race = source ? source->UnitRace() : EUnitRaceType::Human;
    if (instance.debuffType == EDebuffType::MaxHealthBurn || instance.isMaxHealthBasedIgnite) {
        if (!BattleLinks::HasDamageCalculator()) return;
        bool burn = instance.debuffType == EDebuffType::MaxHealthBurn;
        float cap = BattleLinks::BaseAttackPower() * (burn ? kBurnMaxHealthCap : kIgniteMaxHealthCap);
        float damage = std::min(owner->FinalMaxHealth * instance.maxHealthPercentage / 100, cap);
        EUnitType unit = source ? source->UnitType() : burn ? EUnitType::Turret : EUnitType::Marauder;
        owner->TakeDamage(damage, race, false, unit, {});
        return;
    }
    float base = instance.sourceDamage * kIgniteShare;
    if (!source) {
        owner->TakeDamage(base, EUnitRaceType::Human, false, EUnitType::Marine, {});
        return;
    }
    if (!BattleLinks::HasDamageCalculator()) {
        owner->TakeDamage(base, race, false, source->UnitType(), {});
        return;
    }
    float attack = BattleLinks::BaseAttackPower();
    bool critical = false;
    float damage = BattleLinks::UnitHit(source->UnitType(), attack > 0 ? base / attack : 1,
                                        source->IsOpponent, critical);
    owner->TakeDamage(damage, race, critical, source->UnitType(), {});
}

// A debuff runs until its end has been heard, and a listener that clears every debuff, or removes
// the one it hears of, does not end it a second time.
void DebuffController::RemoveDebuff(EDebuffType type) {
    static_assert(static_cast<int32_t>(EDebuffType::Overload) < 32, "a bit for each type");
    if (!Find(type)) return;
    const uint32_t ending = 1u << static_cast<uint32_t>(type);
    if (_endingTypes & ending) return;
    SetVisual(type, false);
    _endingTypes |= ending;
    try {
        OnDebuffEnded.Emit(type);
    } catch (...) {
    }
    _endingTypes &= ~ending;
    _activeDebuffs.Erase(type);
    RefreshDamageFactors();
}

bool DebuffController::HasDebuff(EDebuffType type) const { return Find(type) != nullptr; }
int32_t DebuffController::GetDebuffStacks(EDebuffType type) const {
    const DebuffInstance* instance = Find(type);
    return instance ? instance->currentStacks : 0;
}

void DebuffController::ClearAllDebuffs() {
    _debuffSnapshot.clear();
    for (const auto& [type, instance] : _activeDebuffs) _debuffSnapshot.push_back(type);
    // By index too: an ended debuff's listener may clear again, which refills this same list.
    for (size_t i = 0; i < _debuffSnapshot.size(); ++i) {
        try {
            RemoveDebuff(_debuffSnapshot[i]);
        } catch (...) {
        }
    }
    _activeDebuffs.Clear();
    RefreshDamageFactors();
    SetAllVisuals(false, true);
    _paralysisCooldownTimer = 0;
    _overloadInstances.clear();
    OnDebuffApplied.Clear();
    OnDebuffEnded.Clear();
}

// Called after every change to an instance's presence, strength or stacks.
void DebuffController::RefreshDamageFactors() {
    float m = 1;
    if (const DebuffInstance* v = Find(EDebuffType::Vulnerable))
        m = 1 + v->effectMultiplier * v->currentStacks * kVulnerablePerStack;
    if (const DebuffInstance* o = Find(EDebuffType::Overload)) m *= o->effectMultiplier;
    const DamageFactors before = _factors;
    _factors.incoming = m;
    _factors.weaknessHuman = Find(EDebuffType::WeaknessHuman) != nullptr;
    _factors.anyActive = false;
    for (const auto& [type, instance] : _activeDebuffs)
        if (instance.isActive) _factors.anyActive = true;
    // The enemy keeps the two factors its hits multiply by. A slow or a freeze, refreshed on a whole
    // crowd at every tick of a blizzard, leaves them as they were: compared by their bits, so that
    // what the enemy kept is what it would read.
    if (std::bit_cast<uint32_t>(before.incoming) != std::bit_cast<uint32_t>(_factors.incoming) ||
        before.weaknessHuman != _factors.weaknessHuman)
        if (BaseEnemyController* owner = Owner()) owner->ForgetHitTerms();
}

float DebuffController::GetMoveSpeedMultiplier() const {
    const DebuffInstance* slow = Find(EDebuffType::Slow);
    return slow ? 1 - std::min(slow->effectMultiplier, kSlowCap) : 1;
}
float DebuffController::GetOutgoingDamageMultiplier() const {
    const DebuffInstance* d = Find(EDebuffType::Disruption);
    return d ? std::max(1 - d->currentStacks * kDisruptionPerStack, 0.1f) : 1;
}

// Not of standard layout (it has virtual functions), where the standard leaves offsetof open; the
// compiler gives the plain offsets of a class without virtual bases.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
std::size_t DebuffController::HookFetchBytes() { return CB_FIELD_END(DebuffController, _debuffSnapshot); }
#pragma clang diagnostic pop

void DebuffController::FetchAheadOfHooks(const DebuffController& debuffs, engine::FetchStage stage) {
    switch (stage) {
        case engine::FetchStage::Own:
            engine::FetchLines(&debuffs, HookFetchBytes());
            break;
        case engine::FetchStage::Lists:
            engine::FetchElements(debuffs._activeDebuffs);
            engine::FetchElements(debuffs._overloadInstances);
            break;
        case engine::FetchStage::Items:
            break;
    }
}

bool DebuffController::CanMove() const { return !Find(EDebuffType::Paralysis) && !Find(EDebuffType::Freeze); }
bool DebuffController::CanAttack() const { return !Find(EDebuffType::Paralysis); }

void DebuffController::SetVisual(EDebuffType type, bool on) {
    if (!IsVisualType(type)) return;
    size_t i = static_cast<size_t>(VisualIndex(type));
    if (i < _debuffVisuals.size())
        if (engine::Node* visual = _debuffVisuals[i].Get()) visual->SetActive(on);
}

void DebuffController::SetAllVisuals(bool on, bool keepMaxHealthBurn) {
    for (int t = 1; t <= kVisualCount; ++t) {
        auto type = static_cast<EDebuffType>(t);
        if (keepMaxHealthBurn && type == EDebuffType::MaxHealthBurn) continue;
        SetVisual(type, on);
    }
}

void DebuffController::OnDestroy() {
    // The enemy's hits read its debuffs' factors as 1 from now on.
    if (BaseEnemyController* owner = _cachedEnemyController.Get()) owner->ForgetHitTerms();
    try {
        SetAllVisuals(false, false);
    } catch (...) {
    }
}

}  // namespace cb
