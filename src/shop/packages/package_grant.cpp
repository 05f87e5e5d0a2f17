#include "shop/packages/package_grant.h"

#include "core/managers/managers.h"
#include "meta/chips/chip_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

bool PackageGrant::AddChip(int32_t chipId) {
    auto chips = Managers::Find<ChipManager>();
    if (!chips) return false;
    ChipPtr chip = chips->CreateChipByID(chipId, 1);
    if (!chip) return false;
    chips->AddToInventory(chip, false, EChipAcquireSource::Package);
    _chips.push_back(std::move(chip));
    return true;
}

bool PackageGrant::AddCurrency(ECurrencyType type, int32_t amount, bool autoSave) {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet || type == ECurrencyType::None || amount < 1) return false;
    CurrencyManager::CurrencyMap obtained;
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;
    if (!wallet->ModifyCurrency(type, amount, obtained, chips, equipment, false, autoSave)) return false;
    for (const auto& [obtainedType, obtainedAmount] : obtained) _rewards[obtainedType] += obtainedAmount;
    _chips.insert(_chips.end(), chips.begin(), chips.end());
    _equipment.insert(_equipment.end(), equipment.begin(), equipment.end());
    return true;
}

bool PackageGrant::AddEquipment(EquipmentRarity rarity, EquipmentType type, EquipmentTier tier) {
    auto gear = Managers::Find<EquipmentManager>();
    if (!gear) return false;
    std::shared_ptr<Equipment> item = gear->CreateEquipment(rarity, type, tier);
    if (!item) return false;
    gear->AddToInventory(item, true);
    _equipment.push_back(std::move(item));
    return true;
}

void PackageGrant::SaveChangedRecords() const {
    if (!_rewards.empty())
        if (auto wallet = Managers::Find<CurrencyManager>()) wallet->SaveCurrencyDataAsync().Forget();
    if (!_chips.empty())
        if (auto chips = Managers::Find<ChipManager>()) chips->SaveChipDataAsync().Forget();
    if (!_equipment.empty())
        if (auto gear = Managers::Find<EquipmentManager>()) gear->SaveEquipmentDataAsync().Forget();
}

void PackageGrant::ShowRewardPopup(const Rewards& rewards, const std::string& title,
                                   const std::string& description) {
    PackageGrant grant;
    grant._rewards = rewards;
    grant.ShowRewardPopup(title, description);
}

void PackageGrant::ShowRewardPopup(const std::string& title, const std::string& description) const {
    if (Empty()) return;
    auto ui = UIManager::Find();
    if (!ui) return;
    if (auto* popup = ui->Show<RewardClaimPopupUI>())
        popup->ShowAlreadyClaimedRewards(_rewards, _chips, _equipment, title, description, nullptr);
}

}  // namespace cb
