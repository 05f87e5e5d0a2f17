/*
 * Applies the rules for owning, equipping and buying chip sockets directly to the save data handed
 * to Initialize, which has to run first. The save holds chip ids and encoded sockets, and Chip
 * objects are built from the pool table whenever they are asked for. A purchase goes from price
 * lookup to wallet, then to the unlock list, the save callback and the signals. An equip checks
 * the lock, the fit and rivals of the same effect before it rewrites the records. Until a save is
 * set, queries give empty or closed answers and changes are refused.
 */
#include "modes/vanguard/chips/vanguard_chip_service.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "meta/chips/chip.h"
#include "modes/vanguard/chips/vanguard_option_table.h"
#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_save_data.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// These two undo Encode: 35 is owner 3, socket 5. That holds while sockets stay below 10, so a
// socket limit above 10 would mix up owners.
int32_t OwnerOf(int32_t encoded) { return encoded / 10; }
int32_t SocketOf(int32_t encoded) { return encoded % 10; }

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void AddOnce(std::vector<int32_t>& list, int32_t value) {
    if (!Contains(list, value)) list.push_back(value);
}

// The owner a bag chip belongs under, and its socket count.
int32_t OwnerKeyOf(const VanguardChipPoolEntry& entry) {
    // An Exclusive chip is filed under its owner unit alone. The target units that IsEquippable
    // also accepts play no part in attention marks.
    return entry.kind == EVanguardChipKind::General ? static_cast<int32_t>(entry.equipmentSlot)
                                                    : static_cast<int32_t>(entry.ownerUnit);
}

// Reaches listeners on the event bus, whereas _onChanged and _onChipEquipped reach those
// subscribed to this provider.
void ChipsChanged() { EventManager::Dispatch(GameEventType::VanguardChipChanged); }

}  // namespace

std::shared_ptr<VanguardChipService> VanguardChipService::Make() {
    return std::shared_ptr<VanguardChipService>(
        new VanguardChipService(), [](VanguardChipService* service) { service->DestroyImmediate(); });
}

void VanguardChipService::Initialize(VanguardSaveData* save, SaveCallback saveAsync, WalletGetter wallet,
                                     int32_t exclusiveSlotCount, DeployedTest isUnitDeployed) {
    // The pointer is kept, not owned, so the save data has to outlive its use here.
    _save = save;
    _saveAsync = std::move(saveAsync);
    _wallet = std::move(wallet);
    _exclusiveSlotCount = exclusiveSlotCount;
    _isUnitDeployed = std::move(isUnitDeployed);
    // Has to come last: it edits _save and may call _saveAsync, both set above.
    SanitizeEquippedChips();
}

// An exclusive upper bound: the last sockets are 5 for General and 3 for Exclusive.
int32_t VanguardChipService::MaxChipSlots(EVanguardChipKind kind) {
    return kind == EVanguardChipKind::General ? kGeneralChipSlots : kExclusiveChipSlots;
}

const std::vector<int32_t>& VanguardChipService::Costs(EVanguardChipKind kind) {
    return kind == EVanguardChipKind::General ? VanguardOptionTable::GeneralChipSlotCosts()
                                              : VanguardOptionTable::ExclusiveChipSlotCosts();
}

// The save has just the id, so the chip is rebuilt with a count of 1. Callers test the result for
// null and pass over such records.
std::shared_ptr<Chip> VanguardChipService::ChipOfRecord(const std::string& chipId) const {
    return VanguardChipFactory::ToChip(VanguardChipPoolTable::Get(chipId), 1);
}

// ---- the bag and the sockets ----

std::vector<std::shared_ptr<Chip>> VanguardChipService::GetBag(EVanguardChipKind kind) {
    std::vector<std::shared_ptr<Chip>> bag;
    if (!_save) return bag;
    for (const VanguardOwnedChip& owned : _save->vanguardOwnedChips) {
        const VanguardChipPoolEntry* entry = VanguardChipPoolTable::Get(owned.chipId);
        if (!entry || entry->kind != kind) continue;
        // The bag shows copies not in use: three owned with one equipped shows two, and one owned
        // and equipped drops out of the bag.
        const int32_t free = owned.count - EquippedCount(owned.chipId);
        if (free < 1) continue;
        std::shared_ptr<Chip> chip = VanguardChipFactory::ToChip(entry, free);
        if (!chip) continue;
        const auto& fresh = _save->vanguardNewChipIds;
        chip->IsNew = std::find(fresh.begin(), fresh.end(), owned.chipId) != fresh.end();
        bag.push_back(std::move(chip));
    }
    return bag;
}

int32_t VanguardChipService::EquippedCount(const std::string& chipId) const {
    if (!_save) return 0;
    return static_cast<int32_t>(
        std::count_if(_save->vanguardEquippedChips.begin(), _save->vanguardEquippedChips.end(),
                      [&](const VanguardEquippedChip& e) { return e.chipId == chipId; }));
}

std::shared_ptr<Chip> VanguardChipService::GetEquippedChip(EVanguardChipKind kind, int32_t ownerKey,
                                                           int32_t socket) {
    if (!_save) return nullptr;
    const int32_t encoded = Encode(ownerKey, socket);
    // Both kinds share one list, and their owner keys can have the same number, so the encoded
    // socket alone does not identify a record.
    for (const VanguardEquippedChip& e : _save->vanguardEquippedChips)
        if (e.kind == static_cast<int32_t>(kind) && e.slotIndex == encoded) return ChipOfRecord(e.chipId);
    return nullptr;
}

const std::vector<Chip>& VanguardChipService::GetAllEquippedChips() {
    // Records that give no chip are left out, so the result can be shorter than the saved list.
    _allEquipped.clear();
    if (_save)
        for (const VanguardEquippedChip& e : _save->vanguardEquippedChips)
            if (std::shared_ptr<Chip> chip = ChipOfRecord(e.chipId)) _allEquipped.push_back(*chip);
    return _allEquipped;
}

// Reads _save without a test, so callers check it first. The reference points into the save data,
// and adding to it changes the save directly.
std::vector<int32_t>& VanguardChipService::UnlockedList(EVanguardChipKind kind) {
    return kind == EVanguardChipKind::General ? _save->vanguardUnlockedGeneralChipSlots
                                              : _save->vanguardUnlockedExclusiveChipSlots;
}

bool VanguardChipService::IsChipSlotUnlocked(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) {
    // Answered before _save is looked at, so socket 0 is open even without save data.
    if (socket < 1) return true;
    if (socket >= MaxChipSlots(kind) || !_save) return false;
    return Contains(UnlockedList(kind), Encode(ownerKey, socket));
}

int32_t VanguardChipService::GetChipSlotUnlockCost(EVanguardChipKind kind, int32_t ownerKey, int32_t socket) {
    // Sockets are sold in order. For a General owner with sockets 0 and 1 open, socket 2 costs
    // costs[2], while 3 gives -1 because 2 is closed and 6 gives -1 because it is past the limit.
    if (socket >= MaxChipSlots(kind)) return -1;
    if (IsChipSlotUnlocked(kind, ownerKey, socket)) return 0;
    if (!IsChipSlotUnlocked(kind, ownerKey, socket - 1)) return -1;
    const std::vector<int32_t>& costs = Costs(kind);
    // The table is indexed by socket number, so its entry 0 is not read here. A table shorter than
    // the socket limit makes the remaining sockets unavailable instead of reading past its end.
    return socket < static_cast<int32_t>(costs.size()) ? costs[static_cast<size_t>(socket)] : -1;
}

bool VanguardChipService::PaySlot(int32_t price) {
    CurrencyManager* wallet = _wallet ? _wallet() : nullptr;
    if (!wallet) return false;
    // Spending is tried only after the affordability check passes, and a refusal at either step
    // leaves nothing logged.
    if (!wallet->CanAfford(ECurrencyType::VanguardStandardDS, price, true) ||
        !wallet->SpendCurrency(ECurrencyType::VanguardStandardDS, price, true))
        return false;
    // Logged as an outflow, so a price of 50 is passed as -50. The balance is read after spending
    // and is what remains.
    VanguardAnalytics::AccumulateCurrencyFlow(ECurrencyType::VanguardStandardDS, -price, "slot",
                                              wallet->GetCurrency(ECurrencyType::VanguardStandardDS));
    return true;
}

engine::Task<bool> VanguardChipService::UnlockChipSlotAsync(EVanguardChipKind kind, int32_t ownerKey,
                                                            int32_t socket) {
    if (!_save) co_return false;
    const int32_t price = GetChipSlotUnlockCost(kind, ownerKey, socket);
    // Stops both an open socket (0) and an unavailable one (-1) before the wallet is touched.
    if (price <= 0 || !PaySlot(price)) co_return false;
    // Recorded before the wait below. A second request for this socket during the save then sees a
    // price of 0 and is refused, so it is not charged twice.
    AddOnce(UnlockedList(kind), Encode(ownerKey, socket));
    if (_saveAsync) co_await _saveAsync();
    _onChanged.Emit();
    ChipsChanged();
    co_return true;
}

// ---- equipping ----

bool VanguardChipService::IsEquippable(EVanguardChipKind kind, int32_t ownerKey, const Chip* chip) {
    // The fit is judged by the pool entry for the id; the slot type and targets on the passed Chip
    // are not consulted.
    const VanguardChipPoolEntry* entry = chip ? VanguardChipPoolTable::Get(chip->chipId) : nullptr;
    if (!entry || entry->kind != kind) return false;
    if (kind == EVanguardChipKind::General) return static_cast<int32_t>(entry->equipmentSlot) == ownerKey;
    if (static_cast<int32_t>(entry->ownerUnit) == ownerKey) return true;
    return std::any_of(entry->targetUnits.begin(), entry->targetUnits.end(),
                       [ownerKey](EUnitType unit) { return static_cast<int32_t>(unit) == ownerKey; });
}

bool VanguardChipService::TryResolveSameEffectSwap(EVanguardChipKind kind, int32_t ownerKey, const Chip* chip,
                                                   std::vector<int32_t>& worse) {
    worse.clear();
    if (!_save || !chip) return true;
    for (const VanguardEquippedChip& e : _save->vanguardEquippedChips) {
        // The chip's own id is skipped. Otherwise moving an equipped chip to another socket of its
        // owner would be refused, as it would meet its own equal.
        if (e.kind != static_cast<int32_t>(kind) || OwnerOf(e.slotIndex) != ownerKey ||
            e.chipId == chip->chipId)
            continue;
        std::shared_ptr<Chip> worn = ChipOfRecord(e.chipId);
        if (!worn || !worn->HasSameEffect(chip)) continue;
        // The list may already hold sockets found earlier in the loop, so it is meaningful only
        // when the result is true.
        if (worn->IsBetterThan(chip) || worn->IsEqualTo(chip)) return false;
        worse.push_back(e.slotIndex);
    }
    return true;
}

engine::Task<bool> VanguardChipService::EquipChipAsync(EVanguardChipKind kind, int32_t ownerKey,
                                                       int32_t socket, std::shared_ptr<Chip> chip) {
    // The null checks come first because the later tests use the chip and the save. Every refusal
    // happens before the first write, so a failed equip leaves the records as they were.
    if (!chip || !_save || !IsChipSlotUnlocked(kind, ownerKey, socket) ||
        !IsEquippable(kind, ownerKey, chip.get()))
        co_return false;
    std::vector<int32_t> worse;
    if (!TryResolveSameEffectSwap(kind, ownerKey, chip.get(), worse)) co_return false;
    const int32_t target = Encode(ownerKey, socket);
    auto& equipped = _save->vanguardEquippedChips;
    // For example, chip A moves from socket 1 to socket 2, where C sits, while a worse B of A's
    // effect is in socket 3: all three records go and one for A in socket 2 is added. The id test
    // ignores kind and owner, so a chip worn under another unit moves here instead of being worn
    // twice.
    std::erase_if(equipped, [&](const VanguardEquippedChip& e) {
        const bool sameKind = e.kind == static_cast<int32_t>(kind);
        // a worse chip of the effect, this chip wherever it sat, and what held the socket
        return (sameKind && Contains(worse, e.slotIndex)) || e.chipId == chip->chipId ||
               (sameKind && e.slotIndex == target);
    });
    equipped.push_back({static_cast<int32_t>(kind), target, chip->chipId});
    _onChipEquipped.Emit(kind, ownerKey, socket, chip);
    ChipsChanged();
    // The save is started but not awaited, so the signals and the true result do not mean that it
    // has finished.
    if (_saveAsync) _saveAsync().Forget();
    co_return true;
}

engine::Task<bool> VanguardChipService::UnequipChipAsync(EVanguardChipKind kind, int32_t ownerKey,
                                                         int32_t socket) {
    if (!_save) co_return false;
    const int32_t target = Encode(ownerKey, socket);
    const size_t removed = std::erase_if(_save->vanguardEquippedChips, [&](const VanguardEquippedChip& e) {
        return e.kind == static_cast<int32_t>(kind) && e.slotIndex == target;
    });
    // An empty socket ends here, with no save and no signals.
    if (removed == 0) co_return false;
    // The record is already gone while the save runs, so queries made meanwhile see the socket as
    // empty. The signals wait until the save is done.
    if (_saveAsync) co_await _saveAsync();
    _onChanged.Emit();
    ChipsChanged();
    co_return true;
}

int32_t VanguardChipService::GetSameEffectEquippedChipSlot(EVanguardChipKind kind, int32_t ownerKey,
                                                           const Chip* chip) {
    // -1 stands for none because 0 is a real socket. With several matches, the first in saved
    // order is returned.
    if (!_save || !chip) return -1;
    for (const VanguardEquippedChip& e : _save->vanguardEquippedChips) {
        if (e.kind != static_cast<int32_t>(kind) || OwnerOf(e.slotIndex) != ownerKey ||
            e.chipId == chip->chipId)
            continue;
        if (std::shared_ptr<Chip> worn = ChipOfRecord(e.chipId); worn && worn->HasSameEffect(chip))
            return SocketOf(e.slotIndex);
    }
    return -1;
}

// ---- attention marks ----

bool VanguardChipService::CanChipTriggerAttention(const Chip* chip, bool& blocked) {
    // Becomes true in one case only: the owner already wears an equal or better chip of this
    // effect.
    blocked = false;
    const VanguardChipPoolEntry* entry = chip && _save ? VanguardChipPoolTable::Get(chip->chipId) : nullptr;
    if (!entry) return false;
    const int32_t owner = OwnerKeyOf(*entry);
    // An Exclusive chip gets no mark while its owner unit is not deployed. Without a deployment
    // test, this check is passed over.
    if (entry->kind == EVanguardChipKind::Exclusive && _isUnitDeployed && !_isUnitDeployed(entry->ownerUnit))
        return false;
    bool free = false;
    // Looks for one open, empty socket and stops at the first.
    for (int32_t socket = 0; socket < MaxChipSlots(entry->kind) && !free; ++socket)
        free = IsChipSlotUnlocked(entry->kind, owner, socket) && !GetEquippedChip(entry->kind, owner, socket);
    const int32_t same = GetSameEffectEquippedChipSlot(entry->kind, owner, chip);
    std::shared_ptr<Chip> worn = same < 0 ? nullptr : GetEquippedChip(entry->kind, owner, same);
    // With no rival of the effect, the chip is worth a mark only if there is room for it.
    if (!worn) return free;
    // A better chip is marked even when the sockets are full, because equipping it removes the
    // weaker one.
    if (!worn->IsBetterThan(chip) && !worn->IsEqualTo(chip)) return true;
    blocked = true;
    return false;
}

bool VanguardChipService::BagHasAttention(EVanguardChipKind kind) {
    bool blocked = false;
    // One marked chip settles the answer. The blocked flag is reset for each chip and is not
    // passed on.
    for (const std::shared_ptr<Chip>& chip : GetBag(kind))
        if (CanChipTriggerAttention(chip.get(), blocked)) return true;
    return false;
}

bool VanguardChipService::HasEquippableChip() {
    return BagHasAttention(EVanguardChipKind::General) || BagHasAttention(EVanguardChipKind::Exclusive);
}

// ---- the lineup's cells ----

bool VanguardChipService::IsSlotUnlocked(EVanguardChipKind kind, int32_t slotIndex) {
    // The first column is open without save data: cells 0, 3 and 6.
    if (kind == EVanguardChipKind::General || slotIndex % kLineupColumns == 0) return true;
    return _save && Contains(_save->vanguardUnlockedExclusiveSlots, slotIndex);
}

int32_t VanguardChipService::GetSlotUnlockCost(EVanguardChipKind kind, int32_t slotIndex) {
    if (kind == EVanguardChipKind::General || IsSlotUnlocked(kind, slotIndex)) return 0;
    // Cells open from left to right within a row. Cell 4 is priced by column 1 and needs cell 3,
    // which is open from the start; cell 5 is priced by column 2 and needs cell 4.
    if (IsSlotUnlocked(kind, slotIndex - 1))
        return VanguardOptionTable::GetDeployColCost(slotIndex % kLineupColumns);
    return -1;
}

engine::Task<bool> VanguardChipService::UnlockSlotAsync(EVanguardChipKind kind, int32_t slotIndex) {
    if (kind != EVanguardChipKind::Exclusive || !_save || IsSlotUnlocked(kind, slotIndex)) co_return false;
    const int32_t price = GetSlotUnlockCost(kind, slotIndex);
    // A closed left neighbour gives -1 and stops here, before any payment.
    if (price <= 0 || !PaySlot(price)) co_return false;
    // Added before the save is awaited, so the save callback runs with the new cell in place and a
    // repeat request finds it open.
    AddOnce(_save->vanguardUnlockedExclusiveSlots, slotIndex);
    if (_saveAsync) co_await _saveAsync();
    _onChanged.Emit();
    co_return true;
}

// ---- cleaning at start ----

// Keeps one chip of an effect per owner (the higher rarity; the first saved on a tie) and drops
// records of chips the pool no longer has.
void VanguardChipService::SanitizeEquippedChips() {
    if (!_save) return;
    std::vector<VanguardEquippedChip> kept;
    // Runs parallel to kept: entry i is the chip built from kept[i], so both must be changed
    // together.
    std::vector<std::shared_ptr<Chip>> keptChips;
    bool changed = false;
    for (const VanguardEquippedChip& record : _save->vanguardEquippedChips) {
        std::shared_ptr<Chip> chip = ChipOfRecord(record.chipId);
        if (!chip) {
            changed = true;
            continue;
        }
        // An index equal to kept.size() means that no rival was found, and the loop below ends at
        // the first one.
        size_t same = kept.size();
        for (size_t i = 0; i < kept.size() && same == kept.size(); ++i)
            if (kept[i].kind == record.kind && OwnerOf(kept[i].slotIndex) == OwnerOf(record.slotIndex) &&
                keptChips[i]->HasSameEffect(chip.get()))
                same = i;
        if (same == kept.size()) {
            kept.push_back(record);
            keptChips.push_back(std::move(chip));
            // The chip has been moved into keptChips, so the comparison below must not be reached
            // with it.
            continue;
        }
        changed = true;
        // Say three records of one owner share an effect, the second better than the first and the
        // third equal to the second. The second takes over the first's place in the list but keeps
        // its own socket, and the third is dropped.
        if (chip->IsBetterThan(keptChips[same].get())) {
            kept[same] = record;
            keptChips[same] = std::move(chip);
        }
    }
    // A list that needed no cleaning is neither rewritten nor saved.
    if (!changed) return;
    _save->vanguardEquippedChips = std::move(kept);
    // This function is not a coroutine and cannot wait, so the save runs on its own after
    // Initialize returns.
    if (_saveAsync) _saveAsync().Forget();
}

}  // namespace cb
