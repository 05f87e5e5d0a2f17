/*
 * Provides an in-memory chip provider and chooses which provider callers get. The constructor
 * fills two fixed bags; worn chips and opened sockets are then held in vectors keyed by kind plus
 * encoded owner and socket, and opened lineup cells by their index. An equip passes the same
 * socket test that an unlock satisfies, and each change is announced on the provider's own
 * signals. CurrentVanguardChipProvider asks the manager for its service first and hands out the
 * shared stub when there is none.
 */
#include <algorithm>

#include "meta/chips/chip.h"
#include "modes/vanguard/chips/vanguard_chip_service.h"
#include "modes/vanguard/chips/vanguard_option_table.h"
#include "modes/vanguard/vanguard_manager.h"

namespace cb {

namespace {

constexpr int32_t kGeneralBagSize = 8;
constexpr int32_t kExclusiveBagSize = 5;
constexpr int32_t kRarityCycle = 5;

// Sets rarity, slot type and targets; the other fields, chipId included, stay as a new Chip has
// them.
std::shared_ptr<Chip> PlainChip(int32_t rarity, EquipmentType slot, std::vector<EUnitType> targets) {
    auto chip = std::make_shared<Chip>();
    chip->rarity = static_cast<EChipRarityType>(rarity);
    chip->slotType = slot;
    chip->targetUnits = std::move(targets);
    return chip;
}

}  // namespace

VanguardChipProviderStub& VanguardChipProviderStub::Shared() {
    // Kept until the app ends, with whatever was chosen in it.
    static VanguardChipProviderStub* stub = new VanguardChipProviderStub();
    return *stub;
}

VanguardChipProviderStub::VanguardChipProviderStub() {
    // Rarity wraps after five, so the eight chips get 0, 1, 2, 3, 4, 0, 1, 2.
    for (int32_t i = 0; i < kGeneralBagSize; ++i)
        _generalBag.push_back(PlainChip(i % kRarityCycle, EquipmentType::Weapon, {}));
    // The index is used as the rarity without wrapping, so this bag's size has to stay within
    // kRarityCycle.
    for (int32_t i = 0; i < kExclusiveBagSize; ++i)
        _exclusiveBag.push_back(PlainChip(i, EquipmentType::EnergyCore, {EUnitType::Turret}));
}

// The vector is copied but the chips are shared with the stub. Equipping takes nothing out of the
// bag.
std::vector<std::shared_ptr<Chip>> VanguardChipProviderStub::GetBag(EVanguardChipKind kind) {
    return kind == EVanguardChipKind::General ? _generalBag : _exclusiveBag;
}

std::shared_ptr<Chip> VanguardChipProviderStub::GetEquippedChip(EVanguardChipKind kind, int32_t ownerKey,
                                                                int32_t socket) {
    // The kind has to be in the key because slot types and units are numbered separately: owner 2,
    // socket 3 encodes to 23 for both kinds.
    const Key key{static_cast<int32_t>(kind), VanguardChipService::Encode(ownerKey, socket)};
    for (const auto& [at, chip] : _equipped)
        if (at == key) return chip;
    return nullptr;
}

bool VanguardChipProviderStub::IsChipSlotUnlocked(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) {
    // Socket 0 is open without a record. The cost lookup relies on this when it asks about the
    // socket before socket 1.
    if (socket < 1) return true;
    if (socket >= VanguardChipService::MaxChipSlots(kind)) return false;
    const Key key{static_cast<int32_t>(kind), VanguardChipService::Encode(ownerKey, socket)};
    return std::find(_unlockedSockets.begin(), _unlockedSockets.end(), key) != _unlockedSockets.end();
}

int32_t VanguardChipProviderStub::GetChipSlotUnlockCost(EVanguardChipKind kind, int32_t ownerKey,
                                                        int32_t socket) {
    // 0 means already open and -1 means not for sale. With just socket 0 open, socket 1 costs
    // costs[1], while socket 2 gives -1 until socket 1 is opened.
    if (socket >= VanguardChipService::MaxChipSlots(kind)) return -1;
    if (IsChipSlotUnlocked(kind, ownerKey, socket)) return 0;
    if (!IsChipSlotUnlocked(kind, ownerKey, socket - 1)) return -1;
    const std::vector<int32_t>& costs = VanguardChipService::Costs(kind);
    return socket < static_cast<int32_t>(costs.size()) ? costs[static_cast<size_t>(socket)] : -1;
}

engine::Task<bool> VanguardChipProviderStub::UnlockChipSlotAsync(EVanguardChipKind kind, int32_t ownerKey,
                                                                 int32_t socket) {
    const Key key{static_cast<int32_t>(kind), VanguardChipService::Encode(ownerKey, socket)};
    // Opening a socket twice leaves one record, though the signal still goes out.
    if (std::find(_unlockedSockets.begin(), _unlockedSockets.end(), key) == _unlockedSockets.end())
        _unlockedSockets.push_back(key);
    _onChanged.Emit();
    co_return true;
}

engine::Task<bool> VanguardChipProviderStub::EquipChipAsync(EVanguardChipKind kind, int32_t ownerKey,
                                                            int32_t socket, std::shared_ptr<Chip> chip) {
    if (!IsChipSlotUnlocked(kind, ownerKey, socket)) co_return false;
    const Key key{static_cast<int32_t>(kind), VanguardChipService::Encode(ownerKey, socket)};
    // The old entry must go first: GetEquippedChip returns the first match, so a leftover would
    // hide the new chip.
    std::erase_if(_equipped, [&](const auto& entry) { return entry.first == key; });
    _equipped.emplace_back(key, chip);
    _onChipEquipped.Emit(kind, ownerKey, socket, chip);
    co_return true;
}

engine::Task<bool> VanguardChipProviderStub::UnequipChipAsync(EVanguardChipKind kind, int32_t ownerKey,
                                                              int32_t socket) {
    const Key key{static_cast<int32_t>(kind), VanguardChipService::Encode(ownerKey, socket)};
    std::erase_if(_equipped, [&](const auto& entry) { return entry.first == key; });
    _onChanged.Emit();
    co_return true;
}

int32_t VanguardChipProviderStub::GetSameEffectEquippedChipSlot(EVanguardChipKind kind, int32_t ownerKey,
                                                                const Chip* chip) {
    if (!chip) return -1;
    // Division and remainder undo Encode: 23 is owner 2, socket 3. A worn chip with the same id is
    // skipped, so a chip is not reported as its own rival.
    for (const auto& [key, worn] : _equipped)
        if (key.first == static_cast<int32_t>(kind) && key.second / 10 == ownerKey && worn &&
            worn->chipId != chip->chipId && worn->HasSameEffect(chip))
            return key.second % 10;
    return -1;
}

bool VanguardChipProviderStub::CanChipTriggerAttention(const Chip*, bool& blocked) {
    // Written even though there are no marks here, so the caller's flag holds a defined value.
    blocked = false;
    return false;
}

bool VanguardChipProviderStub::IsSlotUnlocked(EVanguardChipKind kind, int32_t slotIndex) {
    // With three columns, cells 0, 3 and 6 start their rows and are open without a record.
    if (kind == EVanguardChipKind::General || slotIndex % VanguardChipService::kLineupColumns == 0)
        return true;
    return std::find(_unlockedCells.begin(), _unlockedCells.end(), slotIndex) != _unlockedCells.end();
}

int32_t VanguardChipProviderStub::GetSlotUnlockCost(EVanguardChipKind kind, int32_t slotIndex) {
    if (kind == EVanguardChipKind::General || IsSlotUnlocked(kind, slotIndex)) return 0;
    // The cell to the left must be open first: cell 5 needs cell 4 and is priced by column 2. A
    // row's first cell has already returned 0, so the check does not reach into the row before.
    if (IsSlotUnlocked(kind, slotIndex - 1))
        return VanguardOptionTable::GetDeployColCost(slotIndex % VanguardChipService::kLineupColumns);
    return -1;
}

engine::Task<bool> VanguardChipProviderStub::UnlockSlotAsync(EVanguardChipKind kind, int32_t slotIndex) {
    // Turns away both an open cell (0) and one whose left neighbour is closed (-1), which also
    // keeps the list free of duplicates.
    if (GetSlotUnlockCost(kind, slotIndex) < 1) co_return false;
    _unlockedCells.push_back(slotIndex);
    _onChanged.Emit();
    co_return true;
}

std::shared_ptr<IVanguardChipProvider> CurrentVanguardChipProvider() {
    // The choice is made on each call, so a handle kept from before the service existed goes on
    // pointing at the stub.
    if (engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>())
        if (std::shared_ptr<VanguardChipService> service = manager->SharedChipService()) return service;
    // The stub lives until the app ends: the handle owns nothing.
    return std::shared_ptr<IVanguardChipProvider>(&VanguardChipProviderStub::Shared(),
                                                  [](IVanguardChipProvider*) {});
}

const std::vector<Chip>& VanguardChipProviderStub::GetAllEquippedChips() {
    // Rebuilt on each call, so a reference from an earlier call sees its contents replaced.
    _allEquipped.clear();
    for (const auto& [key, chip] : _equipped)
        if (chip) _allEquipped.push_back(*chip);
    return _allEquipped;
}

}  // namespace cb
