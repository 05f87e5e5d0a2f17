// Where the player's duel chips sit: up to six sockets under each slot type for General chips and
// four under each unit for Exclusive ones, socket 0 open and the others bought in order; one chip
// of an effect per owner (a better one replaces it) and one socket per chip id. Also prices and
// opens the lineup's cells, marks bag chips worth equipping and cleans the saved sockets at start.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/task.h"
#include "modes/vanguard/vanguard_chips.h"

namespace cb {

class Chip;
class CurrencyManager;
struct VanguardSaveData;

class VanguardChipService : public IVanguardChipProvider {
public:
    // A new service owned the engine's way: destroyed, never deleted by hand.
    static std::shared_ptr<VanguardChipService> Make();

    static constexpr int32_t kGeneralChipSlots = 6;
    static constexpr int32_t kExclusiveChipSlots = 4;
    static constexpr int32_t kLineupColumns = 3;

    using SaveCallback = std::function<engine::Task<>()>;
    using WalletGetter = std::function<CurrencyManager*()>;
    using DeployedTest = std::function<bool(EUnitType)>;

    // Keeps the five and cleans the saved sockets once.
    void Initialize(VanguardSaveData* save, SaveCallback saveAsync, WalletGetter wallet,
                    int32_t exclusiveSlotCount, DeployedTest isUnitDeployed);

    static int32_t MaxChipSlots(EVanguardChipKind kind);
    static const std::vector<int32_t>& Costs(EVanguardChipKind kind);
    static int32_t Encode(int32_t ownerKey, int32_t socket) { return ownerKey * 10 + socket; }
    // Whether the chip fits the owner: its slot type for a General chip, its unit or one of its
    // target units for an Exclusive one.
    static bool IsEquippable(EVanguardChipKind kind, int32_t ownerKey, const Chip* chip);

    std::vector<std::shared_ptr<Chip>> GetBag(EVanguardChipKind kind) override;
    std::shared_ptr<Chip> GetEquippedChip(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) override;
    bool IsChipSlotUnlocked(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) override;
    int32_t GetChipSlotUnlockCost(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) override;
    engine::Task<bool> UnlockChipSlotAsync(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) override;
    engine::Task<bool> EquipChipAsync(EVanguardChipKind kind, int32_t ownerKey, int32_t socket,
                                      std::shared_ptr<Chip> chip) override;
    engine::Task<bool> UnequipChipAsync(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) override;
    int32_t GetSameEffectEquippedChipSlot(EVanguardChipKind kind, int32_t ownerKey,
                                          const Chip* chip) override;
    bool CanChipTriggerAttention(const Chip* chip, bool& blocked) override;
    bool IsSlotUnlocked(EVanguardChipKind kind, int32_t slotIndex) override;
    int32_t GetSlotUnlockCost(EVanguardChipKind kind, int32_t slotIndex) override;
    engine::Task<bool> UnlockSlotAsync(EVanguardChipKind kind, int32_t slotIndex) override;
    // Every equipped chip of both kinds in saved order; the list stays put until the next call.
    const std::vector<Chip>& GetAllEquippedChips() override;

    virtual bool HasEquippableChip();
    bool BagHasAttention(EVanguardChipKind kind);
    // False when the owner already holds an equal or better chip of the effect; else the sockets of
    // its worse chips of that effect, which an equip removes.
    bool TryResolveSameEffectSwap(EVanguardChipKind kind, int32_t ownerKey, const Chip* chip,
                                  std::vector<int32_t>& worse);
    // Equipped records of the chip id, of any kind.
    int32_t EquippedCount(const std::string& chipId) const;
    std::vector<int32_t>& UnlockedList(EVanguardChipKind kind);
    void SanitizeEquippedChips();
    int32_t ExclusiveSlotCount() const { return _exclusiveSlotCount; }

private:
    // Spends the price of a slot in standard stones; false when the wallet refuses.
    bool PaySlot(int32_t price);
    std::shared_ptr<Chip> ChipOfRecord(const std::string& chipId) const;

    VanguardSaveData* _save = nullptr;
    SaveCallback _saveAsync;
    WalletGetter _wallet;
    int32_t _exclusiveSlotCount = 0;
    DeployedTest _isUnitDeployed;
    std::vector<Chip> _allEquipped;
};

// The chip source of the chip screens when the duel manager or its chip service is missing: in
// memory only, with a small bag of plain chips, no prices paid and no bus events. A development aid.
class VanguardChipProviderStub : public IVanguardChipProvider {
public:
    static VanguardChipProviderStub& Shared();

    std::vector<std::shared_ptr<Chip>> GetBag(EVanguardChipKind kind) override;
    std::shared_ptr<Chip> GetEquippedChip(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) override;
    bool IsChipSlotUnlocked(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) override;
    int32_t GetChipSlotUnlockCost(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) override;
    engine::Task<bool> UnlockChipSlotAsync(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) override;
    engine::Task<bool> EquipChipAsync(EVanguardChipKind kind, int32_t ownerKey, int32_t socket,
                                      std::shared_ptr<Chip> chip) override;
    engine::Task<bool> UnequipChipAsync(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) override;
    int32_t GetSameEffectEquippedChipSlot(EVanguardChipKind kind, int32_t ownerKey,
                                          const Chip* chip) override;
    bool CanChipTriggerAttention(const Chip* chip, bool& blocked) override;
    bool IsSlotUnlocked(EVanguardChipKind kind, int32_t slotIndex) override;
    int32_t GetSlotUnlockCost(EVanguardChipKind kind, int32_t slotIndex) override;
    engine::Task<bool> UnlockSlotAsync(EVanguardChipKind kind, int32_t slotIndex) override;
    const std::vector<Chip>& GetAllEquippedChips() override;

private:
    VanguardChipProviderStub();
    using Key = std::pair<int32_t, int32_t>;  // kind, encoded socket

    std::vector<std::shared_ptr<Chip>> _generalBag, _exclusiveBag;
    std::vector<Key> _unlockedSockets;
    std::vector<std::pair<Key, std::shared_ptr<Chip>>> _equipped;
    std::vector<int32_t> _unlockedCells;
    std::vector<Chip> _allEquipped;
};

// The duel manager's chip service, or the stand-alone provider while there is none.
std::shared_ptr<IVanguardChipProvider> CurrentVanguardChipProvider();

}  // namespace cb
