// The three objects the watering event's manager owns: its quests, its water packages and its pass.
// Each keeps its state in the manager's record and pays water or rewards through the wallet.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "events/kit/event_pass.h"
#include "events/kit/event_quests.h"
#include "events/kit/ticket_package_shop.h"
#include "events/vuzivazizedodade/vuzivazizedodade_records.h"

namespace cb {

class CurrencyManager;
class VuzivazizEdodadeManager;

// Season-long quests paid in water; a login day counts when the controller is made.
class VuzivazizEdodadeQuestController : public EventQuests, private EventQuestHost {
public:
    static constexpr const char* QuestResourcePath = "ScriptableObjects/VuzivazizEdodadeQuestData";

    void Initialize(VuzivazizEdodadeManager* manager, std::function<bool()> isEventActive);
    // Ends the controller's life; a flush hands the record over first.
    void Shutdown(bool flushSave);

private:
    std::optional<Fields> QuestFields() override;
    bool IsEventRunning() const override { return _isEventActive && _isEventActive(); }
    void RequestSave() override;
    void RefreshBadges() override;

    engine::Ref<VuzivazizEdodadeManager> _manager;
    std::function<bool()> _isEventActive;
};

// Water packages: free, after an advert, for a currency or from the store. A `Daily` row counts
// per server day, every other cycle per event season; a limit below 0 is unlimited, 0 sold out.
class VuzivazizEdodadePackageController : public TicketPackageShop, private TicketPackageHost {
public:
    static constexpr const char* PackageResourcePath = "ScriptableObjects/VuzivazizEdodadeEventPackageData";

    void Initialize(VuzivazizEdodadeManager* manager, std::function<bool()> isEventActive);

private:
    // Water packages were once counted in the exchange shop's lists: their counts are copied
    // over once, never over a package count that exists.
    void MigrateLegacyPurchaseRecords();

    std::vector<ShopPurchaseEntry>* DailyPurchases() override;
    std::vector<ShopPurchaseEntry>* SeasonPurchases() override;
    int64_t* LastDailyResetDate() override;
    int32_t SeasonNumber() const override;
    void RequestSave() override;
    void SaveImmediately() override;
    void RefreshBadges() override;

    engine::Ref<VuzivazizEdodadeManager> _manager;
};

// The pass: its XP is the water poured, its premium track one store product a season.
class VuzivazizEdodadePassService : public EventPass, private EventPassHost {
public:
    static constexpr const char* PassResourcePath = "ScriptableObjects/VuzivazizEdodadePassData";
    static constexpr const char* PremiumProductId = "cb_pass_wasteland_2";

    void Initialize(VuzivazizEdodadeManager* manager, engine::Ref<CurrencyManager> currencyManager);

private:
    std::optional<Fields> PassFields() override;
    bool IsEventRunning() const override;
    void RequestSave() override;
    void RefreshBadges() override;

    engine::Ref<VuzivazizEdodadeManager> _manager;
};

}  // namespace cb
