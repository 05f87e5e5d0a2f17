// The chip effects in force in a battle: one list per unit type and one global list, for the
// player's side and, in the duel mode, the opponent's. Every chip yields one active effect; the
// consumers (damage, bunker, cards, enemies, units) add up or pick what they need. The lists are
// rebuilt on every change of the equipped chips, and the queries hand out cached lists that the
// next rebuild replaces: keep no reference across frames.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/signals/signal.h"
#include "meta/chips/chip_effect_type.h"
#include "meta/chips/chip_tables.h"

namespace cb {

class ArkManager;
class Chip;
class SceneManager;
class ChipManager;

struct AppliedChipEffect {
    EChipEffectType effectType = EChipEffectType::None;
    float effectValue = 0;
    float subEffectValue = 0;
    std::string sourceChipId;
    EquipmentType sourceSlotType = EquipmentType::Shield;
    int32_t sourceSlotIndex = 0;
    std::string description;
};

class OpponentSetScope;

class ChipEffectManager : public BaseManager {
public:
    using EffectList = std::vector<AppliedChipEffect>;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // While set, the queries without an explicit side answer for the duel opponent (when an
    // opponent set is stored); the opponent scopes own it.
    bool OpponentFieldActive = false;
    bool UseOpponentSet() const { return OpponentFieldActive && _vanguardOpponentChipContext.has_value(); }

    engine::Signal<EUnitType> OnChipEffectsChanged;
    // Switches the side flag until the returned scope ends; scopes nest.
    OpponentSetScope OpponentScope(bool isOpponent);

    // ---- Queries: empty, 0 or false while the Ark mode is on.
    const EffectList& GlobalChipEffects() const;
    const EffectList& GetGlobalChipEffects(bool isOpponent) const;
    // The own per-unit lists as built (never the opponent's, not filtered by mode).
    const std::map<EUnitType, EffectList>& UnitChipEffects() const { return _own.units; }
    // The unit type's own entries followed by the global ones.
    const EffectList& GetAppliedEffects(EUnitType unitType) const;
    const EffectList& GetAppliedEffects(EUnitType unitType, bool isOpponent) const;
    const EffectList& GetEffectsOfType(EUnitType unitType, EChipEffectType type, bool isOpponent) const;
    float GetTotalEffectValue(EUnitType unitType, EChipEffectType type) const;
    float GetTotalEffectValue(EUnitType unitType, EChipEffectType type, bool isOpponent) const;
    float GetTotalSubEffectValue(EUnitType unitType, EChipEffectType type) const;
    float GetTotalSubEffectValue(EUnitType unitType, EChipEffectType type, bool isOpponent) const;
    bool HasEffect(EUnitType unitType, EChipEffectType type) const;
    bool HasEffect(EUnitType unitType, EChipEffectType type, bool isOpponent) const;
    std::vector<std::pair<EChipEffectType, EffectList>> GetGroupedEffects(EUnitType unitType) const;
    // Takes a new value whenever the lists that the queries read are rebuilt or cleared (a change
    // of the mode rebuilds them first), so that per-hit code may keep what it worked out of them.
    uint64_t ListsVersion() const;
    // Counts every rebuild or clearing of the lists of any chip effect service in the process; read
    // without looking the service up or the mode.
    static uint64_t ListChanges() { return s_listChanges; }

    // ---- Summing rules of the stat screens
    bool ShouldSumValue(EChipEffectType type) const;
    bool ShouldSumSubValue(EChipEffectType type) const;
    const ChipEffectSumDataData* GetSumRule(EChipEffectType type) const;
    void GetEffectValuesWithSumRule(EUnitType unitType, EChipEffectType type, float& summedValue,
                                    float& summedSubValue, EffectList& individualEffects) const;
    // Rules from a packed text as the asset holds it; a text that does not read leaves what it read.
    void LoadSumRules(const std::string& text);

    // ---- Commands
    void RefreshAllEffects();
    // The duel's two chip sets; a missing list is an empty one.
    void SetVanguardChipContext(const std::vector<Chip>* myChips, const std::vector<Chip>* opponentChips);
    void ClearVanguardChipContext();

    // ---- For tests
    void SetChipManager(ChipManager* chips) { _chipManagerOverride = chips; }

private:
    struct Side {
        std::map<EUnitType, EffectList> units;
        EffectList global;
        // Every hit asks for its attacker's list: the unit types' lists sit in a row by their
        // value (lists already handed out stay where they are), any other value in the map.
        static constexpr size_t kKeptUnitTypes = 16;
        mutable std::array<std::optional<EffectList>, kKeptUnitTypes> appliedByValue;
        mutable std::map<EUnitType, EffectList> applied;
        mutable std::map<std::pair<EUnitType, EChipEffectType>, EffectList> byType;
        std::optional<EffectList>* KeptApplied(EUnitType unitType) const;
        void Clear();
    };
    // What the lists were last built for: a later change of either rebuilds them.
    struct ModeStamp {
        bool ark = false;
        bool duel = false;
        bool operator==(const ModeStamp&) const = default;
    };

    void OnEquipped(EquipmentType, int32_t, std::shared_ptr<Chip>, bool) { RefreshAllEffects(); }
    void Build(const Chip& chip, EquipmentType slotType, int32_t slotIndex, Side& side);
    void ClearLists();
    void RaiseChanged();
    ModeStamp CurrentMode() const;
    bool IsArkMode() const;
    bool IsDuelMode() const;
    // Rebuilds when the mode differs from that of the last rebuild.
    void EnsureCurrent() const;
    const Side& SideFor(bool isOpponent) const;
    ChipManager* Chips() const;

    Side _own;
    Side _opponent;
    ChangeVersion _listsVersion;
    static inline uint64_t s_listChanges = 0;
    std::map<EChipEffectType, ChipEffectSumDataData> _sumRules;
    std::optional<std::vector<Chip>> _vanguardChipContext;
    std::optional<std::vector<Chip>> _vanguardOpponentChipContext;
    ModeStamp _lastMode;
    engine::Ref<ArkManager> CachedArkManager;
    bool _arkLookedUp = false;
    // The mode is read on every query; the scene service is found again only once it is gone.
    mutable engine::Ref<SceneManager> _scenes;
    engine::Ref<ChipManager> _chipManager;
    ChipManager* _chipManagerOverride = nullptr;
};

// Sets the side flag for a scope and puts the earlier value back, also when the scope ends by an
// exception; nothing without the service.
class OpponentSetScope {
public:
    OpponentSetScope(ChipEffectManager* chips, bool isOpponent) : _chips(chips) {
        if (!_chips) return;
        _previous = _chips->OpponentFieldActive;
        _chips->OpponentFieldActive = isOpponent;
    }
    ~OpponentSetScope() {
        if (_chips) _chips->OpponentFieldActive = _previous;
    }
    OpponentSetScope(const OpponentSetScope&) = delete;
    OpponentSetScope& operator=(const OpponentSetScope&) = delete;

private:
    ChipEffectManager* _chips;
    bool _previous = false;
};

inline OpponentSetScope ChipEffectManager::OpponentScope(bool isOpponent) {
    return OpponentSetScope(this, isOpponent);
}

}  // namespace cb
