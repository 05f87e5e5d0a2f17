// The duel mode's chips as the chip screens and the pass reward cells see them: the pool entry of
// a duel chip, the chip-select boxes, the chips chosen for a pass reward and not yet granted, and
// the source of the chips worn in the duel loadout. Only what those callers use is declared so far.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"

namespace cb {

class Chip;
enum class EUnitType : int32_t;
enum class EquipmentType : int32_t;
enum class EChipRarityType : int32_t;
enum class ECurrencyType : int32_t;

CB_ENUM(EVanguardChipKind, int32_t, General = 0, Exclusive = 1)
CB_ENUM(EVanguardChestType, int32_t, None = 0, Standard = 1, Special = 2)

struct VanguardChipPoolEntry {
    std::string chipId;
    EVanguardChipKind kind = EVanguardChipKind::General;
    EChipRarityType rarity{};
    int32_t poolWeight = 1;
    std::vector<EUnitType> targetUnits;
    EUnitType ownerUnit{};
    EquipmentType equipmentSlot{};
};

struct VanguardChipPoolTable {
    // The entry of a chip id; none for an empty or unknown id.
    static const VanguardChipPoolEntry* Get(const std::string& chipId);
};

// A box that lets the player choose chips of one group.
struct VanguardChipSelectBoxEntry {
    int32_t boxId = 0;
    ECurrencyType boxCurrency{};
    EChipRarityType boxRarity{};
    int32_t groupId = 0;
};

struct VanguardChipSelectBoxTable {
    // The box of a box currency; none for a currency that is no chip-select box.
    static const VanguardChipSelectBoxEntry* Get(ECurrencyType boxCurrency);
    // The chip group of a box currency; 0 for a currency that is no chip-select box.
    static int32_t GetGroupId(ECurrencyType boxCurrency);
};

struct VanguardChipConst {
    // The title of a chip-select box's choice by the box's rarity.
    static std::string GetSelectBoxTitleKey(EChipRarityType rarity);
};

struct VanguardChipFactory {
    // A chip of the entry's id, rarity and slot with that quantity; none for no entry.
    static std::shared_ptr<Chip> ToChip(const VanguardChipPoolEntry* entry, int32_t count);
};

// The duel chip draws and choices.
class VanguardChipGachaService {
public:
    // The chip ids chosen for a pass reward and not granted yet; none without a pending choice.
    const std::vector<std::string>* GetPendingChipSelection(const std::string& passTypeId, int32_t level,
                                                            int32_t trackIndex) const;
    engine::Task<> SetPendingChipSelectionAsync(std::string passTypeId, int32_t level, int32_t trackIndex,
                                                std::vector<std::string> chipIds);
    engine::Task<> ClearPendingChipSelectionAsync(std::string passTypeId, int32_t level, int32_t trackIndex);
    // Grants one chip of the group; whether it was granted.
    engine::Task<bool> GrantSelectedChipAsync(int32_t groupId, std::string chipId);
    // Opening a chest with that currency costs this much now; 0 when it cannot be paid so.
    int32_t GetOpenCost(EVanguardChestType chest, ECurrencyType payCurrency) const;
    bool IsPityClaimable(EVanguardChestType chest) const;
};

// The duel loadout's chips as the chip screens see them: the bag, the sockets of each owner (a
// unit for Exclusive chips, a slot type for General ones, as its number) and the lineup's cells,
// whose locks the chip source keeps too (lineup cells are asked with kind Exclusive). An engine
// object, so that its operations can wait: destroyed, never deleted by hand.
class IVanguardChipProvider : public engine::Object {
public:
    virtual ~IVanguardChipProvider() = default;
    virtual std::vector<std::shared_ptr<Chip>> GetBag(EVanguardChipKind kind) = 0;
    virtual std::shared_ptr<Chip> GetEquippedChip(EVanguardChipKind kind, int32_t ownerKey,
                                                  int32_t socket) = 0;
    virtual bool IsChipSlotUnlocked(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) = 0;
    // 0 for an open socket, -1 for one that cannot be bought yet (or ever), else its price.
    virtual int32_t GetChipSlotUnlockCost(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) = 0;
    virtual engine::Task<bool> UnlockChipSlotAsync(EVanguardChipKind kind, int32_t ownerKey,
                                                   int32_t socket) = 0;
    virtual engine::Task<bool> EquipChipAsync(EVanguardChipKind kind, int32_t ownerKey, int32_t socket,
                                              std::shared_ptr<Chip> chip) = 0;
    virtual engine::Task<bool> UnequipChipAsync(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) = 0;
    // The socket of the owner's chip of the same effect; -1 for none.
    virtual int32_t GetSameEffectEquippedChipSlot(EVanguardChipKind kind, int32_t ownerKey,
                                                  const Chip* chip) = 0;
    // Whether the bag chip deserves a mark; `blocked` says an equal or better chip is worn.
    virtual bool CanChipTriggerAttention(const Chip* chip, bool& blocked) = 0;
    virtual bool IsSlotUnlocked(EVanguardChipKind kind, int32_t slotIndex) = 0;
    // As for sockets: 0 open, -1 not yet buyable, else the price.
    virtual int32_t GetSlotUnlockCost(EVanguardChipKind kind, int32_t slotIndex) = 0;
    virtual engine::Task<bool> UnlockSlotAsync(EVanguardChipKind kind, int32_t slotIndex) = 0;
    virtual const std::vector<Chip>& GetAllEquippedChips() = 0;
    engine::Signal<>& OnChanged() { return _onChanged; }
    engine::Signal<EVanguardChipKind, int32_t, int32_t, std::shared_ptr<Chip>>& OnChipEquipped() {
        return _onChipEquipped;
    }

protected:
    engine::Signal<> _onChanged;
    engine::Signal<EVanguardChipKind, int32_t, int32_t, std::shared_ptr<Chip>> _onChipEquipped;
};

}  // namespace cb
