// What one pass claim, or several merged, granted: summed currencies, and the chips, equipment and
// modules that the random rewards produced. The reward popup shows it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace cb {

class Chip;
class Equipment;
struct ArkModuleDataSO;
struct VanguardModuleDataSO;

struct BattlePassRewardClaimResult {
    engine::OrderedMap<ECurrencyType, int32_t> CurrencyRewards;
    std::vector<std::shared_ptr<Chip>> GeneratedChips;
    std::vector<std::shared_ptr<Equipment>> GeneratedEquipments;
    std::vector<const ArkModuleDataSO*> GrantedModules;
    std::vector<const VanguardModuleDataSO*> GrantedVanguardModules;

    bool HasRewards() const {
        return !CurrencyRewards.empty() || !GeneratedChips.empty() || !GeneratedEquipments.empty() ||
               !GrantedModules.empty() || !GrantedVanguardModules.empty();
    }
    // Nothing for None or an amount of 0 or less.
    void AddCurrency(ECurrencyType currency, int32_t amount) {
        if (currency == ECurrencyType::None || amount <= 0) return;
        CurrencyRewards[currency] += amount;
    }
    void Merge(const BattlePassRewardClaimResult* other) {
        if (!other || !other->HasRewards()) return;
        for (const auto& [currency, amount] : other->CurrencyRewards) AddCurrency(currency, amount);
        GeneratedChips.insert(GeneratedChips.end(), other->GeneratedChips.begin(),
                              other->GeneratedChips.end());
        GeneratedEquipments.insert(GeneratedEquipments.end(), other->GeneratedEquipments.begin(),
                                   other->GeneratedEquipments.end());
        GrantedModules.insert(GrantedModules.end(), other->GrantedModules.begin(),
                              other->GrantedModules.end());
        GrantedVanguardModules.insert(GrantedVanguardModules.end(), other->GrantedVanguardModules.begin(),
                                      other->GrantedVanguardModules.end());
    }
};

}  // namespace cb
