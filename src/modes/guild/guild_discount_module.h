// The guild's daily discount: the product table, and today's summary from the server (price,
// participants, whether the player took part or bought). The server decides the discount; the
// discount screen grants what the replies pay.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/tasks/task.h"
#include "modes/guild/guild_tables.h"
#include "server/server_response.h"
#include "server/services/guild_records.h"

namespace cb {

// The discount table's row as it is written: currencies by name, the touch reward by number.
struct ClanDiscountDataJsonData {
    int32_t index = 0;
    std::vector<std::string> rewardTypes;
    std::optional<std::vector<int32_t>> rewardCounts;
    int32_t touchRewardType = 0;
    int32_t touchRewardAmount = 0;
    int32_t targetGemPrice = 0;
    int32_t minDiscountRate = 0;
    int32_t maxDiscountRate = 0;
    int32_t target = 0;
    FIELDS(index, rewardTypes, rewardCounts, touchRewardType, touchRewardAmount, targetGemPrice,
           minDiscountRate, maxDiscountRate, target)
};

class ClanDiscountDataParser {
public:
    static ClanDiscountDataData FromJson(const ClanDiscountDataJsonData& raw);
    // One entry per name, None where a name is no currency, so positions still match the counts.
    static std::vector<ECurrencyType> ConvertCurrencyTypes(const std::vector<std::string>& names);
    static ECurrencyType ParseCurrencyType(int32_t value);
};

class GuildDiscountModule : public engine::Object, public GuildCatalogModuleBase<ClanDiscountDataData> {
public:
    const ClanDiscountDataData* GetByIndex(int32_t index) const { return GetByKey(index); }
    // None until today's state is loaded.
    const GuildDiscountTodayResponse* CachedToday() const { return _cachedToday ? &*_cachedToday : nullptr; }
    bool HasParticipatedToday() const { return _cachedToday && _cachedToday->participated_today; }
    bool IsCacheFresh() const;
    engine::Task<bool> EnsureFreshAsync(bool skipQueueWait);
    engine::Task<bool> RefreshTodayAsync(bool skipQueueWait);
    engine::Task<ServerReply<GuildDiscountParticipateResponse>> ParticipateAsync();
    engine::Task<ServerReply<GuildDiscountPurchaseResponse>> PurchaseAsync();

protected:
    std::string TableName() const override { return "ClanDiscountData"; }
    int32_t GetKey(const ClanDiscountDataData& row) const override { return row.index; }
    std::vector<ClanDiscountDataData> ParseRows(const std::optional<std::string>& text) const override;
    void OnCleanup() override;

private:
    void CacheToday(const GuildDiscountTodayResponse& today);
    static void PublishTodayChanged();

    std::optional<GuildDiscountTodayResponse> _cachedToday;
    engine::DateTime _lastTodayRefreshUtc;
};

}  // namespace cb
