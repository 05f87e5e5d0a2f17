// The duel mode's chips as the chip screens see them: the pool entry of a duel chip, and the
// source of the chips worn in the duel loadout. Only what the chip detail popup calls is declared
// so far.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"

namespace cb {

class Chip;
enum class EUnitType : int32_t;
enum class EquipmentType : int32_t;

CB_ENUM(EVanguardChipKind, int32_t, General = 0, Exclusive = 1)

struct VanguardChipPoolEntry {
    EVanguardChipKind kind = EVanguardChipKind::General;
    EUnitType ownerUnit{};
    EquipmentType equipmentSlot{};
};

struct VanguardChipPoolTable {
    // The entry of a chip id; none for an empty or unknown id.
    static const VanguardChipPoolEntry* Get(const std::string& chipId);
};

// The duel loadout's chips, by kind, owner (a unit for Exclusive chips, a slot type for General
// ones, as its number) and socket.
class IVanguardChipProvider {
public:
    virtual ~IVanguardChipProvider() = default;
    virtual std::shared_ptr<Chip> GetEquippedChip(EVanguardChipKind kind, int32_t ownerKey,
                                                  int32_t socket) = 0;
    virtual bool IsChipSlotUnlocked(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) = 0;
    virtual int32_t GetChipSlotUnlockCost(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) = 0;
    virtual engine::Task<bool> UnlockChipSlotAsync(EVanguardChipKind kind, int32_t ownerKey,
                                                   int32_t socket) = 0;
    virtual engine::Task<bool> EquipChipAsync(EVanguardChipKind kind, int32_t ownerKey, int32_t socket,
                                              std::shared_ptr<Chip> chip) = 0;
    virtual engine::Task<bool> UnequipChipAsync(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) = 0;
    virtual int32_t GetSameEffectEquippedChipSlot(EVanguardChipKind kind, int32_t ownerKey,
                                                  const Chip* chip) = 0;
};

}  // namespace cb
