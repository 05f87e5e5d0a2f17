// The shared exchange shop of the live events and the seasonal modes: one tab per event type that
// has a context, selling the active rows of "ScriptableObjects/EventShopData" of that type, mostly
// for the event's own exchange currency. Which tabs are offered, how a tab looks and where its counts
// live is each context's; the catalogue, the tab order, the purchase and the badges are here.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "events/event_shop/event_shop_data.h"

namespace cb {

class CurrencyManager;
class EventScheduleManager;
class RewardedAdManager;
class UIManager;
struct EventScheduleEndedEventData;

using EventShopRow = std::shared_ptr<const EventShopDataSO>;

class EventShopManager : public BaseManager {
public:
    static constexpr std::string_view kEventShopFolder = "ScriptableObjects/EventShopData";
    static constexpr const char* kEventShopNode = "Lobby.Shop.Event";
    // What a purchase says when a selection box has no chosen item.
    static constexpr const char* kChooseItemToast = "아이템을 지정하세요";
    static constexpr float kToastSeconds = 0.1f;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    void RefreshAvailableTabs() { BuildCaches(); }
    // The offered tabs in display order: the live list.
    const std::vector<EEventType>& GetAvailableTabs() const { return _availableTabs; }
    bool HasNewEventShopTabs();
    // The cached rows of a type, in load order; empty for a type without rows.
    const std::vector<EventShopRow>& GetItemsForTab(EEventType tab) const;
    bool TryGetTabPresentation(EEventType tab, EventShopTabPresentation& presentation);
    // The tab's title as its presentation gives it, else the shop's own name: never the event's
    // member name, which is the code's.
    std::string TabTitle(EEventType tab);
    int32_t GetPurchasedCount(const EventShopDataSO* item);
    bool CanPurchase(const EventShopDataSO* item);
    // True when the row was bought; nothing is paid, granted or counted otherwise. A second purchase
    // of a row while its first is under way answers false at once.
    engine::Task<bool> PurchaseAsync(EventShopRow item,
                                     std::optional<ECurrencyType> selectedSkin = std::nullopt);

    // What the lobby's event button, the event and mode owners and the server day tell the shop.
    void OnEventActivationChanged(EEventType eventType, bool isActive);
    void OnSeasonChanged(EEventType eventType, int32_t newSeason);
    void OnDailyReset();
    void MarkEventShopTabSeen(EEventType eventType);

    static std::string GetEventShopTabNodeId(EEventType eventType);
    // The context of a type, or none; for tests.
    IEventShopContext* ContextOf(EEventType eventType) const;
    // Replaces a context, or the packed rows, for tests.
    void UseContextForTest(EEventType eventType, std::shared_ptr<IEventShopContext> context);
    void UseRowsForTest(std::vector<EventShopRow> rows);

private:
    void ConfigureEventContexts();
    void BuildCaches();
    void HandleEventScheduleEnded(const EventScheduleEndedEventData& ended);
    void UpdateEventShopRedDots();
    bool IsEventShopTabNew(EEventType eventType);
    void IncrementPurchasedCount(const EventShopDataSO& item);
    void DispatchEventShopUpdated(EEventType eventType);
    engine::Task<bool> ShowRewardedAdTask(std::string logId);
    void LogEventShopPurchase(const EventShopDataSO& item,
                              const engine::OrderedMap<ECurrencyType, int32_t>& rewards);

    engine::Task<bool> PurchaseOnceAsync(EventShopRow item, std::optional<ECurrencyType> selectedSkin);
    std::optional<ECurrencyType> ResolveChosenItem(const EventShopDataSO& item,
                                                   std::optional<ECurrencyType> selectedSkin);
    bool PayPrice(const EventShopDataSO& item);
    void RefundPrice(const EventShopDataSO& item);
    bool Grant(const EventShopDataSO& item, std::optional<ECurrencyType> chosen,
               engine::OrderedMap<ECurrencyType, int32_t>& rewards);
    bool IsPricedInWallet(const EventShopDataSO& item) const;

    std::map<EEventType, std::vector<EventShopRow>> _itemsByEventType;
    std::vector<EEventType> _availableTabs;
    std::map<EEventType, std::shared_ptr<IEventShopContext>> _contextByEventType;
    std::set<int32_t> _purchasesUnderWay;  // by itemID
    std::optional<std::vector<EventShopRow>> _rowsForTest;
    engine::Ref<EventScheduleManager> _eventScheduleManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<RewardedAdManager> _rewardedAdManager;
};

}  // namespace cb
