// The shared quantity purchase popup. Only what other features call is declared so far.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "player/currency/currency_type.h"

namespace cb {

class MaterialShopPurchasePopupUI {
public:
    // A purchase of up to MaxPurchaseCount units: each unit costs CostAmount of CostType and gives
    // RewardAmount of RewardType; OnPurchase receives the quantity chosen.
    struct GenericPurchaseData {
        std::optional<std::string> ItemNameKey;  // none: the reward currency's name
        ECurrencyType RewardType = ECurrencyType::None;
        int32_t RewardAmount = 0;
        ECurrencyType CostType = ECurrencyType::None;
        int32_t CostAmount = 0;
        int32_t MaxPurchaseCount = 0;
        int32_t DailyPurchaseLimit = 0;
        int32_t CurrentPurchaseCount = 0;
        std::function<void(int32_t)> OnPurchase;
    };

    static void Show(GenericPurchaseData purchaseData);
};

}  // namespace cb
