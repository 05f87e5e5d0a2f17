// The guild shop: what the table sells and on which terms, and the server's catalog with the
// player's purchase counts of the current cycle and the guild-level locks.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/tasks/task.h"
#include "modes/guild/guild_tables.h"
#include "server/services/guild_records.h"

namespace cb {

class GuildShopCatalogModule : public engine::Object, public GuildCatalogModuleBase<ClanShopDataData> {
public:
    const std::optional<GuildShopCatalogResponse>& CachedCatalog() const { return _cachedCatalog; }
    // A fetched catalog stays fresh until the day changes or the guild goes.
    bool IsCacheFresh() const { return _cachedCatalog.has_value(); }
    engine::Task<bool> EnsureFreshAsync(bool skipQueueWait);
    engine::Task<bool> RefreshAsync(bool skipQueueWait);
    void InvalidateCache();
    const ClanShopDataData* GetByItemID(int32_t itemID) const { return GetByKey(itemID); }
    const GuildShopCatalogItem* GetServerItem(int32_t itemID) const;
    void ApplyBuyResponse(const GuildShopBuyResponse& reply);
    // The server items the player may see: by cycle, then order, then id.
    std::vector<GuildShopCatalogItem> GetVisibleCatalog(int32_t userLevel) const;
    std::vector<ClanShopDataData> GetVisibleByCycleFromSheet(int32_t cycle, int32_t userLevel,
                                                             int32_t clanLevel) const;
    static bool IsLevelLimitPassed(int32_t limit, int32_t currentLevel) {
        return limit < 1 || currentLevel >= limit;
    }

protected:
    std::string TableName() const override { return "ClanShopData"; }
    int32_t GetKey(const ClanShopDataData& row) const override { return row.itemID; }
    int Compare(const ClanShopDataData& a, const ClanShopDataData& b) const override;
    void OnCleanup() override { InvalidateCache(); }

private:
    void RebuildServerIndex();

    std::optional<GuildShopCatalogResponse> _cachedCatalog;
    std::map<int32_t, size_t> _serverItemByItemId;  // position in the cached catalog
};

// The display values of one shop item, from the server's item or, without one, the table row.
struct GuildShopDisplayView {
    GuildShopDisplayView(bool isGroup, int32_t cycle, ECurrencyType rewardCurrency, int32_t rewardAmount,
                         ECurrencyType costType, int64_t costAmount, int32_t purchaseLimit,
                         int32_t remainCount)
        : IsGroup(isGroup),
          Cycle(cycle),
          RewardCurrency(rewardCurrency),
          RewardAmount(rewardAmount),
          CostType(costType),
          CostAmount(costAmount),
          PurchaseLimit(purchaseLimit),
          RemainCount(remainCount) {}

    const bool IsGroup;
    const int32_t Cycle;  // an EShopCycleType value
    const ECurrencyType RewardCurrency;
    const int32_t RewardAmount;
    const ECurrencyType CostType;
    const int64_t CostAmount;
    const int32_t PurchaseLimit;
    const int32_t RemainCount;

    bool Unlimited() const { return PurchaseLimit < 1; }
    bool SoldOut() const { return PurchaseLimit >= 1 && RemainCount < 1; }
    static GuildShopDisplayView Build(const ClanShopDataData* row, const GuildShopCatalogItem* item);
};

}  // namespace cb
