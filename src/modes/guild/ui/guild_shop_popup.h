// The guild shop: the server's catalog with the player's purchases of each cycle, or the packed
// table when no catalog came; one unit a tap, checked here before it is sent, and what it brought.
// It closes at the daily reset and when the player leaves the guild.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class GuildShopCatalogModule;
class GuildShopItemSlot;
class TopCurrencyBoxComponent;
struct ClanShopDataData;
struct GuildLeftMessage;
struct GuildShopCatalogItem;
struct TimeEventData;

class GuildShopPopup : public UIBase {
public:
    static constexpr ECurrencyType DisplayedCurrencies[] = {ECurrencyType::Gold, ECurrencyType::Gem,
                                                            ECurrencyType::ClanCurrency};
    static constexpr int32_t DisplayCycleOrder[] = {0, 1, 2, 3};
    static constexpr const char* PurchaseTitleKey = "guild_shop_purchase_title";
    static constexpr const char* SoldOutKey = "guild_shop_sold_out";
    static constexpr const char* InsufficientGuildCurrencyKey = "guild_shop_insufficient_guild_currency";
    static constexpr const char* InsufficientCostKey = "guild_shop_insufficient_cost";
    static constexpr const char* DailyResetClosedKey = "guild_daily_reset_closed";

    engine::Ref<TopCurrencyBoxComponent> _currencyBox;
    engine::Ref<engine::Node> _slotContent;
    std::string _slotTemplate = "GuildShopItemSlot";
    engine::Ref<engine::Node> _loadingOverlay;
    engine::Ref<engine::Button> _closeButton;
    FIELDS(_currencyBox, _slotContent, _slotTemplate, _loadingOverlay, _closeButton)

    void Opened(const UIParams& params) override;
    void OnShowWhileOpen(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // The refusal key of a purchase checked here, or empty when it may be sent.
    static std::string ValidationFailureKey(bool soldOut, int64_t cost, ECurrencyType costType,
                                            bool affordable);

protected:
    void OnCreate() override;

private:
    engine::Task<> RefreshAsync(bool showLoading);
    void Render();
    void SpawnSlot(const ClanShopDataData* row, const GuildShopCatalogItem* serverItem);
    void ClearSlots();
    static std::pair<int32_t, int32_t> GetLevels();
    void OnBuyClicked(GuildShopItemSlot* row);
    engine::Task<> TryBuyAsync(int32_t itemId);
    static bool ValidateLocally(int32_t itemId);
    static void ShowRewardPopup(const std::map<ECurrencyType, int32_t>& rewards);
    void SetLoading(bool shown);
    void WireEvents(bool subscribe);
    void OnCloseClicked();
    void OnGuildLeft(const GuildLeftMessage&);
    void OnDailyReset(const TimeEventData&);

    std::vector<engine::Ref<GuildShopItemSlot>> _spawnedSlots;
};

}  // namespace cb
