// The LuckyMinion services that the manager owns beside its board: the quests, the ticket shop and
// the pass, each the kit's rules over the event's record.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "events/kit/event_pass.h"
#include "events/kit/event_quests.h"
#include "events/kit/ticket_package_shop.h"

namespace cb {

class LuckyMinionManager;

// A ticket package; one taken through the store has the store's product id.
using LuckyMinionPackageDataSO = TicketPackageRow;
using LuckyMinionQuestDataSO = EventQuestRow;
using LuckyMinionQuestProgress = EventQuestProgress;
using LuckyMinionPassDataSO = EventPassRow;
using LuckyMinionPassProgress = EventPassProgress;

// Quests pay tickets, and XP straight into the event's pass; spending tickets is playing the event.
class LuckyMinionQuestService : public EventQuests, private EventQuestHost {
public:
    static constexpr const char* QuestResourcePath = "ScriptableObjects/LuckyMinionQuestData";

    void Initialize(LuckyMinionManager* manager, std::function<bool()> isEventActive);

private:
    std::optional<Fields> QuestFields() override;
    bool IsEventRunning() const override { return _isEventActive && _isEventActive(); }
    void RequestSave() override;
    void RefreshBadges() override;
    void AddPassXP(int32_t amount) override;

    engine::Ref<LuckyMinionManager> _manager;
    std::function<bool()> _isEventActive;
};

class LuckyMinionShopService : public TicketPackageShop, private TicketPackageHost {
public:
    static constexpr const char* PackageResourcePath = "ScriptableObjects/LuckyMinionPackageData";

    void Initialize(LuckyMinionManager* manager, std::function<bool()> isEventActive);

private:
    std::vector<ShopPurchaseEntry>* DailyPurchases() override;
    std::vector<ShopPurchaseEntry>* SeasonPurchases() override;
    int64_t* LastDailyResetDate() override;
    int32_t SeasonNumber() const override;
    void RequestSave() override;
    void SaveImmediately() override;
    void RefreshBadges() override;

    engine::Ref<LuckyMinionManager> _manager;
};

class LuckyMinionPassService : public EventPass, private EventPassHost {
public:
    static constexpr const char* PassResourcePath = "ScriptableObjects/LuckyMinionPassData";

    void Initialize(LuckyMinionManager* manager, engine::Ref<CurrencyManager> currencyManager);

private:
    std::optional<Fields> PassFields() override;
    bool IsEventRunning() const override;
    void RequestSave() override;
    void RefreshBadges() override;

    engine::Ref<LuckyMinionManager> _manager;
};

}  // namespace cb
