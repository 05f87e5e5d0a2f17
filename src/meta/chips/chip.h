// The chip vocabulary: one owned stack, equipped chip or shown chip (`Chip`), the effect row it was
// made from, how it came in, how an equip ended, and the small records that the synthesis and the
// screens hand around. Chips have identity: the inventory, the sockets, screens and next-frame work
// share one object by `std::shared_ptr`, and the manager changes it in place.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/signals/signal.h"
#include "engine/values/enum_names.h"
#include "meta/chips/chip_effect_type.h"
#include "player/tables/currency_tables.h"
#include "ui/widgets/action_button.h"

namespace cb {

CB_ENUM(EChipAcquireSource, int32_t, None = 0, Gacha = 1, Synthesis = 2, Package = 3, StageDrop = 4,
        DoubleReward = 5)

CB_ENUM(ChipEquipResult, int32_t, Success = 0, Failed = 1, SlotLocked = 2, BetterChipExists = 3)

// One effect row in memory. `targetUnits` empty makes the effect global.
struct ChipEffectData {
    int32_t chipID = 0;
    EquipmentType slotType = EquipmentType::Shield;
    std::vector<EUnitType> targetUnits;
    EChipEffectType effectType = EChipEffectType::None;
    float effectValue = 0;
    float subEffectValue = 0;
    int32_t weight = 0;  // relative draw weight within its rarity's table
    std::string description;
};

class Chip {
public:
    // A new id and the defaults: a Common Shield chip of no effect, one unit.
    Chip();
    // A new id, the row's values and one unit; a missing target list is an empty one.
    Chip(int32_t chipEffectDataId, EChipRarityType rarity, EquipmentType slotType,
         std::vector<EUnitType> targetUnits, EChipEffectType effectType, float effectValue,
         float subEffectValue, std::string description);
    // The same chip (id included) without the original's lock listeners; an assignment takes the
    // other's fields and keeps this chip's own listeners.
    Chip(const Chip& other) = default;
    Chip& operator=(const Chip& other) = default;

    std::string chipId;
    int32_t chipEffectDataId = 0;
    EChipRarityType rarity = EChipRarityType::Common;
    EquipmentType slotType = EquipmentType::Shield;
    std::vector<EUnitType> targetUnits;
    EChipEffectType effectType = EChipEffectType::None;
    float effectValue = 0;
    float subEffectValue = 0;
    std::string description;  // text key with "{value}" and "{subvalue}"
    int32_t quantity = 1;     // units of this stack; 1 for an equipped chip
    bool IsNew = false;       // the "new" badge; never saved

    // Raised with the new value when the lock changes. The listeners belong to this object: a
    // copy starts without any, and an assignment leaves them.
    struct LockEvent : engine::Signal<bool> {
        LockEvent() = default;
        LockEvent(const LockEvent&) : engine::Signal<bool>() {}
        LockEvent& operator=(const LockEvent&) { return *this; }
    };
    LockEvent OnLockStateChanged;
    bool isLocked() const { return _isLocked; }
    void SetLocked(bool locked);

    // "<slot type> - <rarity>".
    std::string chipName() const;
    std::string GetSlotTypeDisplayName() const;
    std::string GetRarityDisplayName() const;
    std::string GetFormattedEffectText() const;

    // Same effect kind and the same target units in any order.
    bool HasSameEffect(const Chip* other) const;
    // The identity of an inventory stack: same row, rarity and values.
    bool CanStackWith(const Chip* other) const;
    // Same effect and a strictly higher rarity.
    bool IsBetterThan(const Chip* other) const;
    // Same effect and values, whatever the rarity.
    bool IsEqualTo(const Chip* other) const;
    // A new id and every field copied but `IsNew`; lock listeners are not copied.
    std::shared_ptr<Chip> Clone() const;

    // Takes a row's effect: id, description, targets, kind and values; rarity and slot stay.
    void TakeEffectOf(const ChipEffectData& row);

    static std::string SlotTypeDisplayName(EquipmentType type);
    static std::string RarityDisplayName(EChipRarityType rarity);
    static std::string_view RarityDisplayKey(EChipRarityType rarity);
    // The float comparison of effect values: relative within a millionth.
    static bool Approximately(float a, float b);

private:
    bool _isLocked = false;
};

using ChipPtr = std::shared_ptr<Chip>;

// One possible synthesis: `SynthCount` chips of the next rarity from copies of the chips that pay
// for them (5 units each), consumed as the synthesis runs.
struct SynthesizeDtos {
    EChipRarityType Rarity = EChipRarityType::Common;
    EquipmentType SlotType = EquipmentType::Shield;
    int32_t SynthCount = 0;
    std::vector<ChipPtr> SourceChips;
};

struct ChipSynthesizedEventData {
    std::vector<ChipPtr> SynthesizedChips;
};

// Hands one chip to an info or action panel.
class ChipPayload : public IActionPayload {
public:
    explicit ChipPayload(ChipPtr chip) : Chip(std::move(chip)) {}
    ChipPtr Chip;
};

}  // namespace cb
