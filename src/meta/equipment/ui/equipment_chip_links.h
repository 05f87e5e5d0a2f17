// What the equipment screens ask of the chips: the sockets of each slot type, the chips in them, the
// chip inventory and its rows, synthesis. Each answer is the chip manager's; without one they
// answer as if the player owned none.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/tasks/task.h"

namespace engine {
class Object;
}  // namespace engine

namespace cb {

class Chip;
class ChipInventoryItem;
class ChipSlotDisplay;
class ChipSlotIndicator;

struct EquipmentChipLinks {
    // (slot type, socket, chip, equipped or taken out)
    using ChipEquipped = std::function<void(EquipmentType, int32_t, std::shared_ptr<Chip>, bool)>;
    static constexpr int32_t kSocketCount = 6;
    using PresetBadges = std::map<std::pair<int32_t, int32_t>, int32_t>;  // (effect id, rarity) -> preset

    // The chip manager's OnChipEquipped, OnChipInventoryChanged and OnSlotUnlocked, each ending with
    // `owner`; an empty callback is not attached.
    static void Listen(engine::Object* owner, ChipEquipped onEquipped,
                       std::function<void()> onInventoryChanged, std::function<void()> onSlotUnlocked);
    static void StopListening(engine::Object* owner);
    static bool IsSlotUnlocked(EquipmentType type, int32_t socket);
    static std::shared_ptr<Chip> GetEquippedChip(EquipmentType type, int32_t socket);
    // The chips worn in a slot type, socket by socket (empty sockets are none).
    static std::vector<std::shared_ptr<Chip>> EquippedChipsOf(EquipmentType type);
    // The chip manager's own list, read in place (empty without the manager).
    static const std::vector<std::shared_ptr<Chip>>& Inventory();
    static PresetBadges BuildInventoryPresetBadgeMap();
    static bool HasSameEffect(const Chip& a, const Chip& b);
    static bool IsBetterOrEqual(const Chip& equipped, const Chip& candidate);
    static bool HasSynthesisGroups();
    static void ShowSynthesisPopup();
    static void CheckCompositionAvailableChips();
    static engine::Task<bool> UnlockSlotAsync(EquipmentType type, int32_t socket);
    static bool UnequipChip(EquipmentType type, int32_t socket);
    // The looks of a chip row in the equipment screen's grid.
    static void SetRowBlocked(ChipInventoryItem* row, bool blocked);
    static void SetRowAttention(ChipInventoryItem* row, bool attention);
    static void SetRowPresetNumbers(ChipInventoryItem* row, const std::string& numbers);
    static void SetRowSelected(ChipInventoryItem* row, bool selected);
    static void SetRowNewIcon(ChipInventoryItem* row, bool shown);
    static void SetRowInactive(ChipInventoryItem* row);
    // A socket display's taps: unlocking a locked socket, taking out its chip.
    static void SetSocketCallbacks(ChipSlotDisplay* display, std::function<void()> onUnlock,
                                   std::function<void()> onTakeOut);
    static void PlaySocketUnlockEffect(ChipSlotDisplay* display);
    // The socket's wait while a chip flies in, and its landing.
    static void PlayIndicatorStay(ChipSlotIndicator* indicator);
    static void PlayIndicatorSuccess(ChipSlotIndicator* indicator, const std::shared_ptr<Chip>& chip);
    static void ShowChipDetail(const std::shared_ptr<Chip>& chip);
    static void HideChipDetail();
    static bool IsChipDetailOpen();
    static void ShowAllChipStats();
    static void CreateTestChips();
    static void RemoveTestChips();
};

}  // namespace cb
