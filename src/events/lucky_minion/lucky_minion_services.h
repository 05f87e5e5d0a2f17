// The LuckyMinion services that the manager owns beside its board: the quests, the ticket shop and
// the pass, each the kit's rules over the event's record.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "events/kit/event_service_hosts.h"

namespace cb {

class LuckyMinionManager;

// A ticket package; one taken through the store has the store's product id.
using LuckyMinionPackageDataSO = TicketPackageRow;
using LuckyMinionQuestDataSO = EventQuestRow;
using LuckyMinionQuestProgress = EventQuestProgress;
using LuckyMinionPassDataSO = EventPassRow;
using LuckyMinionPassProgress = EventPassProgress;

// Quests pay tickets, and XP straight into the event's pass; spending tickets is playing the event.
class LuckyMinionQuestService : public EventQuestService<LuckyMinionManager> {
public:
    static constexpr const char* QuestResourcePath = "ScriptableObjects/LuckyMinionQuestData";

    void Initialize(LuckyMinionManager* manager, std::function<bool()> isEventActive);

private:
    std::optional<Fields> QuestFields() override;
};

class LuckyMinionShopService : public EventTicketShopService<LuckyMinionManager> {
public:
    static constexpr const char* PackageResourcePath = "ScriptableObjects/LuckyMinionPackageData";

    void Initialize(LuckyMinionManager* manager, std::function<bool()> isEventActive);
};

class LuckyMinionPassService : public EventPassService<LuckyMinionManager> {
public:
    static constexpr const char* PassResourcePath = "ScriptableObjects/LuckyMinionPassData";

    void Initialize(LuckyMinionManager* manager, engine::Ref<CurrencyManager> currencyManager);

private:
    std::optional<Fields> PassFields() override;
};

}  // namespace cb
