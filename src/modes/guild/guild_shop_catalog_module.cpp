/*
 * Serves the guild shop's goods from two sources: the server's catalog with its purchase counts,
 * and the local sheet rows. A refresh stores the catalog and rebuilds an index from item id to
 * position, which lookups and purchase replies then use. Catalog and index must change together,
 * since a lookup reads the catalog at the indexed position without another check.
 * GuildShopDisplayView turns an item of either source into the same view for the screens.
 */
#include "modes/guild/guild_shop_catalog_module.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "modes/guild/guild_models.h"
#include "server/server_manager.h"

namespace cb {
namespace {

// The remaining count shown for goods without a purchase limit.
constexpr int32_t kUnlimitedRemain = std::numeric_limits<int32_t>::max();

}  // namespace

// Orders by order, then by itemID, so rows of equal order keep a fixed sequence.
int GuildShopCatalogModule::Compare(const ClanShopDataData& a, const ClanShopDataData& b) const {
    const auto left = std::tie(a.order, a.itemID);
    const auto right = std::tie(b.order, b.itemID);
    return left < right ? -1 : right < left ? 1 : 0;
}

engine::Task<bool> GuildShopCatalogModule::EnsureFreshAsync(bool skipQueueWait) {
    if (IsCacheFresh()) co_return true;
    co_return co_await RefreshAsync(skipQueueWait);
}

// A failed fetch returns false and leaves the earlier catalog and its index in use.
engine::Task<bool> GuildShopCatalogModule::RefreshAsync(bool skipQueueWait) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return false;
    auto reply = co_await server->GetGuildShopCatalogAsync(skipQueueWait);
    if (!reply || reply->hasError || !reply->data) co_return false;
    _cachedCatalog = *reply->data;
    RebuildServerIndex();
    co_return true;
}

void GuildShopCatalogModule::InvalidateCache() {
    _cachedCatalog.reset();
    _serverItemByItemId.clear();
}

// Keeps positions in the vector rather than pointers. If an id occurs twice, the later entry wins.
void GuildShopCatalogModule::RebuildServerIndex() {
    _serverItemByItemId.clear();
    if (!_cachedCatalog) return;
    for (size_t i = 0; i < _cachedCatalog->catalog.size(); ++i)
        _serverItemByItemId[_cachedCatalog->catalog[i].itemID] = i;
}

// The pointer leads into the cached catalog and must not be kept across a refresh or
// InvalidateCache.
const GuildShopCatalogItem* GuildShopCatalogModule::GetServerItem(int32_t itemID) const {
    auto found = _serverItemByItemId.find(itemID);
    return found == _serverItemByItemId.end() ? nullptr : &_cachedCatalog->catalog[found->second];
}

// Updates the counts of the one item in place, which spares a new fetch after a purchase. An id
// that is not in the index is ignored.
void GuildShopCatalogModule::ApplyBuyResponse(const GuildShopBuyResponse& reply) {
    auto found = _serverItemByItemId.find(reply.itemID);
    if (found == _serverItemByItemId.end()) return;
    GuildShopCatalogItem& item = _cachedCatalog->catalog[found->second];
    item.purchaseRemaining = reply.purchaseRemaining;
    item.purchaseLimit = reply.purchaseLimit;
    item.purchased = reply.purchased;
    item.groupPurchasedCount = reply.groupPurchasedCount;
}

// Returns copies, so the result stays valid when the cache changes, but it does not follow later
// purchases. Without a catalog it is empty.
std::vector<GuildShopCatalogItem> GuildShopCatalogModule::GetVisibleCatalog(int32_t userLevel) const {
    std::vector<GuildShopCatalogItem> visible;
    if (!_cachedCatalog) return visible;
    for (const GuildShopCatalogItem& item : _cachedCatalog->catalog)
        if (IsLevelLimitPassed(item.reqLevel, userLevel) && !item.guildLevelLocked) visible.push_back(item);
    std::sort(visible.begin(), visible.end(),
              [](const GuildShopCatalogItem& a, const GuildShopCatalogItem& b) {
                  return std::tie(a.shopCycleType, a.order, a.itemID) <
                         std::tie(b.shopCycleType, b.order, b.itemID);
              });
    return visible;
}

// Filters the sheet by cycle, player level and guild level without needing a server reply, and
// keeps the order of All().
std::vector<ClanShopDataData> GuildShopCatalogModule::GetVisibleByCycleFromSheet(int32_t cycle,
                                                                                 int32_t userLevel,
                                                                                 int32_t clanLevel) const {
    std::vector<ClanShopDataData> rows;
    for (const ClanShopDataData* row : All())
        if (row->shopCycleType == cycle && IsLevelLimitPassed(row->reqLevel, userLevel) &&
            IsLevelLimitPassed(row->reqClanLevel, clanLevel))
            rows.push_back(*row);
    return rows;
}

// The server's item takes precedence over the sheet row, because only it knows what the player has
// already bought.
GuildShopDisplayView GuildShopDisplayView::Build(const ClanShopDataData* row,
                                                 const GuildShopCatalogItem* item) {
    if (item) {
        // A limit below 1 means unlimited. With a limit of 5, a remaining count of 2 stays 2 and
        // one of -1 is shown as 0.
        const int32_t remain =
            item->purchaseLimit < 1 ? kUnlimitedRemain : std::max(0, item->purchaseRemaining);
        return {item->groupId > 0,
                item->shopCycleType,
                GuildShopCurrencyMapper::Resolve(item->rewardCurrencyType),
                item->rewardAmount,
                GuildShopCurrencyMapper::Resolve(item->costType),
                item->costAmount,
                item->purchaseLimit,
                remain};
    }
    if (row) {
        // The sheet knows no purchases, so the full limit counts as remaining: a limit of 5 gives
        // 5.
        const int32_t remain = row->purchaseLimit < 1 ? kUnlimitedRemain : row->purchaseLimit;
        return {false,         row->shopCycleType, row->rewardCurrencyType, row->rewardAmount,
                row->costType, row->costAmount,    row->purchaseLimit,      remain};
    }
    // With neither source the view is blank and has nothing remaining.
    return {false, 0, ECurrencyType::None, 0, ECurrencyType::None, 0, 0, 0};
}

}  // namespace cb
