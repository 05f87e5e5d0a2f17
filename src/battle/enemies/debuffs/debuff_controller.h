// The debuffs of one enemy: at most one running instance per type, timed every frame, with the
// burning types dealing their damage once a second, and the answers the enemy asks when it takes
// or deals damage, moves and attacks. A paralysis that comes too soon after the last becomes
// Overload, a stacking damage amplifier.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemies/debuffs/debuff_data_so.h"
#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/values/ordered_map.h"

namespace engine {
class Node;
}

namespace cb {

class BaseEnemyController;
class UnitController;

class DebuffController : public engine::Component {
public:
    static constexpr float MAX_PARALYSIS_DURATION = 15;
    static constexpr int kVisualCount = 10;  // Ignite to Overload
    static constexpr float kWeaknessHumanFactor = 1.25f;

    struct DebuffInstance {
        EDebuffType debuffType = EDebuffType::None;
        float remainingTime = 0;
        int32_t currentStacks = 0;
        float sourceDamage = 0;
        engine::Ref<UnitController> sourceUnit;
        float lastTickTime = 0;
        bool isActive = true;
        float maxHealthPercentage = 0;
        float effectMultiplier = 0;
        bool isMaxHealthBasedIgnite = false;
    };
    struct OverloadInstance {
        float remainingTime = 0;
        float multiplier = 0;
    };

    // Raised for every accepted application: type, duration, strength, this controller.
    engine::Signal<EDebuffType, float, float, DebuffController*> OnDebuffApplied;
    engine::Signal<EDebuffType> OnDebuffEnded;

    // Shown while their type runs: Ignite, Vulnerable, Paralysis, Slow, Freeze, Disruption, Wounded,
    // WeaknessHuman, MaxHealthBurn, Overload (each optional).
    std::vector<engine::Ref<engine::Node>> _debuffVisuals;
    float _overloadDamageMultiplierPerSec = 0.2f;
    FIELDS(_debuffVisuals, _overloadDamageMultiplierPerSec)

    void ApplyDebuff(EDebuffType type, float durationMultiplier, int32_t stacks, float sourceDamage,
                     engine::Ref<UnitController> sourceUnit, std::optional<float> fixedDuration,
                     float effectMultiplier, bool isMaxHealthBasedIgnite = false,
                     float maxHealthDamagePercent = 0);
    void ApplyMaxHealthBurnDebuff(float duration, float maxHealthPercentage, float sourceDamage,
                                  engine::Ref<UnitController> sourceUnit);
    void RemoveDebuff(EDebuffType type);
    bool HasDebuff(EDebuffType type) const;
    bool HasAnyDebuff() const { return _factors.anyActive; }
    int32_t GetDebuffStacks(EDebuffType type) const;
    void ClearAllDebuffs();

    // Asked on every hit: answered from factors kept up to date as instances come, change and go.
    float GetIncomingDamageMultiplier() const { return _factors.incoming; }
    float GetIncomingDamageMultiplierForRace(EUnitRaceType attackerRace) const {
        return attackerRace == EUnitRaceType::Human && _factors.weaknessHuman ? kWeaknessHumanFactor : 1;
    }
    float GetMoveSpeedMultiplier() const;
    float GetOutgoingDamageMultiplier() const;
    bool CanMove() const;
    bool CanAttack() const;

    const engine::OrderedMap<EDebuffType, DebuffInstance>& ActiveDebuffs() const { return _activeDebuffs; }

    // Opened around many applications at one moment, as a blizzard's tick slows every enemy in its
    // area in turn: the horde's duration factor of each type is read at the first application that
    // needs it and kept until the volley closes (no application or hit changes the game mode, the
    // stage or the horde's buffs), and the chips' duration bonus of each side likewise while the chip
    // lists stand. Applications outside a volley read both every time. Volleys nest.
    class Volley {
    public:
        Volley();
        ~Volley();
        Volley(const Volley&) = delete;
        Volley& operator=(const Volley&) = delete;
    };

    // The debuff rows, loaded once per run from the packed table (tests may set their own).
    static const DebuffDataSO* Row(EDebuffType type);
    // Whether a debuff of this type shows its name over the enemy when it starts.
    static bool ShowsName(EDebuffType type) {
        return type != EDebuffType::Paralysis && type != EDebuffType::Slow;
    }
    // The names (text keys) that starting debuffs show, in the table's order.
    static std::vector<std::string> ShownNames();

    // What the update and a move's question (CanMove) read past the first lines, for the walk over
    // the update hooks to fetch ahead (engine::FetchStage): the running debuffs' lists, then
    // their blocks. The bytes from the front to the last of those lists, for an owner's fetch.
    static void FetchAheadOfHooks(const DebuffController& debuffs, engine::FetchStage stage);
    static std::size_t HookFetchBytes();
    static void SetRowsForTesting(std::vector<DebuffDataSO> rows);
    // Gives back the room the walked lists took as the enemy was made, so that a test's walk meets
    // a list that must grow and move under it.
    void ReleaseRoomForTesting();

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void ReserveRoom();

    DebuffInstance& StartInstance(EDebuffType type, float duration, int32_t stacks, float sourceDamage,
                                  engine::Ref<UnitController> sourceUnit, float strength);
    // What one application brings, once its duration is worked out.
    struct DebuffHit {
        float duration;
        int32_t stacks;
        float sourceDamage;
        engine::Ref<UnitController> sourceUnit;
        float effectMultiplier;
        bool isMaxHealthBasedIgnite;
        float maxHealthDamagePercent;
    };
    bool IsImmune(BaseEnemyController* owner, EDebuffType type) const;
    bool ParalysisTurnsToOverload(float duration);
    void StartDebuff(BaseEnemyController* owner, EDebuffType type, const DebuffDataSO& row,
                     const DebuffHit& hit);
    void RefreshDebuff(DebuffInstance& instance, const DebuffDataSO& row, const DebuffHit& hit);
    static float RefreshedSlow(float current, const DebuffHit& hit);
    const DebuffInstance* Find(EDebuffType type) const;
    DebuffInstance* Find(EDebuffType type);
    float ResolveDuration(EDebuffType type, const DebuffDataSO& row, float durationMultiplier,
                          std::optional<float> fixedDuration) const;
    void ApplyOverload(float duration, float strength, float sourceDamage,
                       engine::Ref<UnitController> sourceUnit);
    void RefreshOverloadSummary();
    void RefreshDamageFactors();
    void TickOverloads(float dt);
    void TickBurn(const DebuffInstance& instance);
    void SetVisual(EDebuffType type, bool on);
    void SetAllVisuals(bool on, bool keepMaxHealthBurn);
    BaseEnemyController* Owner();
    void KeepOwner(BaseEnemyController* owner);

    // What a hit reads, worked out from the instances whenever one starts, changes or ends, so that
    // a hit reads one block and walks nothing.
    struct DamageFactors {
        float incoming = 1;
        bool weaknessHuman = false;
        bool anyActive = false;
    };
    DamageFactors _factors;
    float _paralysisCooldownTimer = 0;
    std::vector<OverloadInstance> _overloadInstances;
    engine::OrderedMap<EDebuffType, DebuffInstance> _activeDebuffs;
    std::vector<EDebuffType> _keysToRemove;
    std::vector<EDebuffType> _debuffSnapshot;
    engine::Ref<BaseEnemyController> _cachedEnemyController;
    // Whether that owner is the punch king boss, told once for each owner found.
    bool _ownerIsPunchKing = false;
    // The types whose end is being raised, one bit each: a listener that ends debuffs as it hears
    // of an end would end that one again, and so on without end.
    uint32_t _endingTypes = 0;
};

}  // namespace cb
