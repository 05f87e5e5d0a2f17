// Sockets: equipping under the same-effect rule, taking a chip out, buying the sixth socket, and
// giving one chip a new effect by refinement.
#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/text/localization_manager.h"
#include "engine/tasks/waits.h"
#include "meta/chips/chip_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {
// Moves chips between the inventory and the sockets, opens the purchasable slot and applies
// refinements. A socket holds its own one-unit clone and changes at once, while the matching
// inventory change follows on the next frame through small tasks that nobody awaits. Those tasks
// own their chip by shared pointer, which keeps it alive in between.
constexpr float kToastDuration = 0.1f;
constexpr std::string_view kUnlockedKey = "ui_unlocked";
}  // namespace

// Hands the chip over to the caller, who must put it somewhere, since it is then in no socket. The
// pointer is copied before the erase because the map entry goes away with it.
ChipPtr ChipManager::TakeOutOfSlot(EquipmentType slotType, int32_t slotIndex) {
    auto type = _equippedChips.find(slotType);
    if (type == _equippedChips.end()) return nullptr;
    auto slot = type->second.find(slotIndex);
    if (slot == type->second.end() || !slot->second) return nullptr;
    ChipPtr chip = slot->second;
    type->second.erase(slot);
    return chip;
}

// Checks come first, so any result other than Success leaves everything as it was. An equal or
// better chip with the same effect blocks the request from any slot of the type, the target slot
// included.
ChipEquipResult ChipManager::EquipChip(const ChipPtr& chip, int32_t slotIndex) {
    if (!chip || slotIndex < 0 || slotIndex >= MAX_SLOT_COUNT) return ChipEquipResult::Failed;
    const EquipmentType slotType = chip->slotType;
    if (!IsSlotUnlocked(slotType, slotIndex)) return ChipEquipResult::SlotLocked;
    const std::vector<ChipPtr> equipped = GetEquippedChipsInSlotType(slotType);
    for (const ChipPtr& other : equipped)
        if (other->HasSameEffect(chip.get()) &&
            (other->IsBetterThan(chip.get()) || other->IsEqualTo(chip.get())))
            return ChipEquipResult::BetterChipExists;
    for (const ChipPtr& other : equipped)
        if (other->HasSameEffect(chip.get()) && chip->IsBetterThan(other.get())) {
            for (const auto& [index, held] : _equippedChips[slotType])
                if (held == other) {
                    // This erases from the map being walked, so the loop has to end right after
                    // it.
                    UnequipChip(slotType, index, false);
                    break;
                }
            break;
        }
    // Frees the target slot when it holds a different effect; if the weaker chip sat there, it is
    // already empty.
    if (GetEquippedChip(slotType, slotIndex)) UnequipChip(slotType, slotIndex, false);
    // A clone keeps the socket independent of the stack: from a stack of 3, one unit is worn and 2
    // remain after the next frame.
    ChipPtr placed = chip->Clone();
    placed->quantity = 1;
    _equippedChips[slotType][slotIndex] = placed;
    OnChipEquipped.Emit(slotType, slotIndex, placed, true);
    EventManager::Dispatch(GameEventType::ChipEquipped);
    RemoveOneUnitNextFrameAsync(chip).Forget();
    return ChipEquipResult::Success;
}

// Until the next frame the inventory still shows the unit that went into the socket.
engine::Task<> ChipManager::RemoveOneUnitNextFrameAsync(ChipPtr stack) {
    co_await engine::NextFrame();
    RemoveFromInventory(stack.get(), 1, true, true);
}

// The flag governs both the equip event and the save. The inventory notification comes in either
// case, once the chip is back.
bool ChipManager::UnequipChip(EquipmentType slotType, int32_t slotIndex, bool isInvoke) {
    ChipPtr chip = TakeOutOfSlot(slotType, slotIndex);
    if (!chip) return false;
    ReturnNextFrameAsync(chip, isInvoke).Forget();
    if (isInvoke) OnChipEquipped.Emit(slotType, slotIndex, chip, false);
    return true;
}

engine::Task<> ChipManager::ReturnNextFrameAsync(ChipPtr chip, bool autoSave) {
    co_await engine::NextFrame();
    ReturnToInventory(chip, autoSave);
}

engine::Task<bool> ChipManager::UnlockSlotAsync(EquipmentType slotType, int32_t slotIndex) {
    if (slotIndex != DEFAULT_SLOT_COUNT || IsSlotUnlocked(slotType, slotIndex)) co_return false;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet || !wallet->CanAfford(ECurrencyType::Gem, SLOT_UNLOCK_COST, true)) co_return false;
    // Payment comes before unlocking, so a refused payment leaves the slot locked.
    if (!wallet->ModifyCurrency(ECurrencyType::Gem, -SLOT_UNLOCK_COST, false, true)) co_return false;
    _unlockedSlots[slotType][slotIndex] = true;
    OnSlotUnlocked.Emit(slotType, slotIndex);
    StartSave();
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(kUnlockedKey) + "!", kToastDuration,
                            ToastType::Default);
    co_return true;
}

// One unit takes the new effect; the rest of a stack keeps the old one as a stack of its own.
void ChipManager::AcceptChipRefine(const ChipPtr& chip, const ChipEffectData* newRow) {
    if (!chip || !newRow) return;
    if (chip->quantity > 1) {
        ChipPtr rest = chip->Clone();
        rest->quantity = chip->quantity - 1;
        chip->quantity = 1;
        // Must precede the return of the rest. With the old effect still in place, the rest could
        // merge straight back into this chip. A stack of 4 ends as 1 refined unit and 3 old ones.
        chip->TakeEffectOf(*newRow);
        ReturnToInventory(rest, false);
    } else {
        chip->TakeEffectOf(*newRow);
        // The other branch notifies through ReturnToInventory; here nothing else would.
        OnChipInventoryChanged.Emit();
    }
    EventManager::Dispatch(GameEventType::ChipRefinementCompleted);
    StartSave();
}

}  // namespace cb
