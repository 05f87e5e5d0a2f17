// What one purchase of a package hands out, gathered as it is granted: the wallet's obtained
// amounts summed by type, the chips and the equipment made on the way. Every package grants its
// rows through it, saves the records it changed and shows the shared reward popup from it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/equipment_tier.h"
#include "core/data/shared_enums.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace cb {

class Chip;
class Equipment;

class PackageGrant {
public:
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;
    // The line under a bought package's rewards, shorter than the shared popup's own.
    static constexpr const char* kRewardDescriptionKey = "package_reward_desc";

    // One chip of that id into the inventory, unsaved; false when the chip tables lack it.
    bool AddChip(int32_t chipId);
    // A wallet change that reports what it obtained (a kit opened into its goods, chips and
    // equipment it made); false when the wallet refused it or is missing.
    bool AddCurrency(ECurrencyType type, int32_t amount, bool autoSave);
    // A new item into the equipment inventory, saved by the equipment service.
    bool AddEquipment(EquipmentRarity rarity, EquipmentType type, EquipmentTier tier);

    bool Empty() const { return _rewards.empty() && _chips.empty() && _equipment.empty(); }
    const Rewards& rewards() const { return _rewards; }
    const std::vector<std::shared_ptr<Chip>>& chips() const { return _chips; }
    const std::vector<std::shared_ptr<Equipment>>& equipment() const { return _equipment; }

    // Hands the wallet, chip and equipment records that the grant changed to the save service,
    // without waiting: a grant made with saving off must reach the store before its order's mark.
    void SaveChangedRecords() const;
    // The shared reward popup with what was granted; nothing when empty or without screens.
    void ShowRewardPopup(const std::string& title, const std::string& description) const;
    // The same popup with rewards named by the caller.
    static void ShowRewardPopup(const Rewards& rewards, const std::string& title,
                                const std::string& description);

private:
    Rewards _rewards;
    std::vector<std::shared_ptr<Chip>> _chips;
    std::vector<std::shared_ptr<Equipment>> _equipment;
};

}  // namespace cb
