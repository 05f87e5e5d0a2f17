// The BurgerPyramid services beside its floor roulette: the quests, the pass and the ticket shop,
// each the kit's rules over the event's record.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "events/kit/event_service_hosts.h"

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
class BurgerPyramidQuestService : public EventQuestService<BurgerPyramidManager> {
public:
    static constexpr const char* QuestResourcePath = "ScriptableObjects/BurgerPyramidQuestData";

    void Initialize(BurgerPyramidManager* manager, std::function<bool()> isEventActive);
    // The spins of the roulette, as its bus event reports them.
    void OnSpinPerformed(int32_t spinCount);

private:
    std::optional<Fields> QuestFields() override;
};

class BurgerPyramidPassService : public EventPassService<BurgerPyramidManager> {
public:
    static constexpr const char* PassResourcePath = "ScriptableObjects/BurgerPyramidPassData";

    void Initialize(BurgerPyramidManager* manager, engine::Ref<CurrencyManager> currencyManager);
    bool HasAnyClaimableReward() { return HasClaimableReward(); }

private:
    std::optional<Fields> PassFields() override;
};

class BurgerPyramidShopService : public EventTicketShopService<BurgerPyramidManager> {
public:
    static constexpr const char* PackageResourcePath = "ScriptableObjects/BurgerPyramidPakageData";

    void Initialize(BurgerPyramidManager* manager, std::function<bool()> isEventActive);
};

}  // namespace cb
