// The reward popups that the shops open after a grant; nothing opens without a screen manager.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_params.h"

namespace cb {

class Chip;
class Equipment;

using ShopRewards = engine::OrderedMap<ECurrencyType, int32_t>;

// The purchase-completion view, titled with the text of "purchase_completed". False when no popup
// opened.
bool ShowPurchaseCompletion(const ShopRewards& rewards, std::string description);
bool ShowPurchaseCompletion(const ShopRewards& rewards, const std::vector<std::shared_ptr<Chip>>& chips,
                            const std::vector<std::shared_ptr<Equipment>>& equipment,
                            std::string description);
// The already-claimed view with the close action; false (and the action not run) when no popup
// opened, so that the caller runs it.
bool ShowClaimedRewards(const ShopRewards& rewards, std::string title, std::string description,
                        UIAction onClose);
bool ShowClaimedRewards(const ShopRewards& rewards, const std::vector<std::shared_ptr<Chip>>& chips,
                        const std::vector<std::shared_ptr<Equipment>>& equipment, std::string title,
                        std::string description, UIAction onClose);

}  // namespace cb
