/*
 * Finds which minions an exchange tab offers by reading ids out of the names of its piece
 * currencies. GetRotationMinionIds walks the tab's active items, opens selection boxes into their
 * entries, and passes each currency to AddMinionOf, which keeps an id only if it parses and is
 * new. The currency's enum name is thus part of the contract: renaming a piece changes or loses
 * its minion.
 */
#include "events/lucky_minion/minion_event_shop_utility.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/managers/managers.h"
#include "engine/values/enum_names.h"
#include "events/event_shop/event_shop_manager.h"
#include "shop/shop_manager.h"

namespace cb {

namespace {

void AddMinionOf(ECurrencyType currency, std::vector<int32_t>& ids) {
    int32_t id = 0;
    if (MinionEventShopUtility::TryGetMinionIdFromCurrency(currency, id) &&
        std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

}  // namespace

bool MinionEventShopUtility::TryGetMinionIdFromCurrency(ECurrencyType currency, int32_t& minionId) {
    minionId = 0;
    // Kept in a local because the parse below works on pointers into its characters.
    const std::string name = engine::EnumName(currency);
    const std::string_view prefix = kPiecePrefix;
    if (!name.starts_with(prefix)) return false;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    int32_t parsed = 0;
    auto [end, error] = std::from_chars(first, last, parsed);
    // The whole remainder must be a number that fits: "MinionPiece_" and "MinionPiece_21x" both
    // fail, and minionId stays 0.
    if (error != std::errc() || end != last) return false;
    minionId = parsed;
    return true;
}

std::vector<int32_t> MinionEventShopUtility::GetRotationMinionIds(EEventType eventType) {
    std::vector<int32_t> ids;
    auto eventShop = Managers::Find<EventShopManager>();
    if (!eventShop) return ids;
    auto shop = Managers::Find<ShopManager>();
    for (const EventShopRow& item : eventShop->GetItemsForTab(eventType)) {
        if (!item || !item->isActive) continue;
        if (item->productType == EProductType::Currency) {
            AddMinionOf(item->rewardCurrencyType, ids);
        } else if (item->productType == EProductType::SelectionBox && shop) {
            // Without a ShopManager boxes are passed over, while plain currency items still count.
            SelectionBoxDataSO box;
            if (!shop->TryGetSkinSelectionBox(item->rewardBoxId, box)) continue;
            for (const SelectionBoxGroupDataSO& entry : shop->GetSkinSelectionEntries(box.groupId))
                AddMinionOf(entry.currencyType, ids);
        }
    }
    return ids;
}

}  // namespace cb
