// The BurgerPyramid services beside its floor roulette: the quests, the pass and the ticket shop,
// each the kit's rules over the event's record.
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

class BurgerPyramidManager;

// A ticket package; one taken through the store has the store's product id.
using BurgerPyramidPakageDataSO = TicketPackageRow;
using BurgerPyramidQuestDataSO = EventQuestRow;
using BurgerPyramidQuestProgress = EventQuestProgress;
using BurgerPyramidPassDataSO = EventPassRow;
using BurgerPyramidPassProgress = EventPassProgress;

// Quests pay tickets, and XP straight into the pass; the roulette's spins count through the bus,
// and a requirement of 0 claims at once.
class BurgerPyramidQuestService : public EventQuests, private EventQuestHost {
public:
    static constexpr const char* QuestResourcePath = "ScriptableObjects/BurgerPyramidQuestData";

    void Initialize(BurgerPyramidManager* manager, std::function<bool()> isEventActive);
    // The spins of the roulette, as its bus event reports them.
    void OnSpinPerformed(int32_t spinCount);

private:
    std::optional<Fields> QuestFields() override;
    bool IsEventRunning() const override { return _isEventActive && _isEventActive(); }
    void RequestSave() override;
    void RefreshBadges() override;
    void AddPassXP(int32_t amount) override;

    engine::Ref<BurgerPyramidManager> _manager;
    std::function<bool()> _isEventActive;
};

class BurgerPyramidPassService : public EventPass, private EventPassHost {
public:
    static constexpr const char* PassResourcePath = "ScriptableObjects/BurgerPyramidPassData";

    void Initialize(BurgerPyramidManager* manager, engine::Ref<CurrencyManager> currencyManager);
    bool HasAnyClaimableReward() { return HasClaimableReward(); }

private:
    std::optional<Fields> PassFields() override;
    bool IsEventRunning() const override;
    void RequestSave() override;
    void RefreshBadges() override;

    engine::Ref<BurgerPyramidManager> _manager;
};

class BurgerPyramidShopService : public TicketPackageShop, private TicketPackageHost {
public:
    static constexpr const char* PackageResourcePath = "ScriptableObjects/BurgerPyramidPakageData";

    void Initialize(BurgerPyramidManager* manager, std::function<bool()> isEventActive);

private:
    std::vector<ShopPurchaseEntry>* DailyPurchases() override;
    std::vector<ShopPurchaseEntry>* SeasonPurchases() override;
    int64_t* LastDailyResetDate() override;
    int32_t SeasonNumber() const override;
    void RequestSave() override;
    void SaveImmediately() override;
    void RefreshBadges() override;

    engine::Ref<BurgerPyramidManager> _manager;
};

}  // namespace cb
