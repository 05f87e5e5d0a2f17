// The LuckyRoll services that the manager owns beside its roulette: the ticket shop, the pass and
// the quests.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/object/ref.h"
#include "events/kit/event_service_hosts.h"

namespace cb {

class LuckyRollManager;

// A ticket package (both editions); one taken through the store has the store's product id.
using LuckyRollPackageDataSO = TicketPackageRow;

using LuckyRollQuestDataSO = EventQuestRow;
using LuckyRollQuestProgress = EventQuestProgress;

// The edition's quests, counted in the edition's record; they pay the edition's tickets and
// LuckyRollXP, and count the tickets of either edition spent as playing the event.
class LuckyRollQuestService : public EventQuestService<LuckyRollManager> {
public:
    static constexpr const char* QuestResourcePath = "ScriptableObjects/LuckyRollQuestData";
    static constexpr const char* QuestResourcePath2 = "ScriptableObjects/LuckyRoll2QuestData";

    void Initialize(LuckyRollManager* manager, std::function<bool()> isEventActive);

private:
    std::optional<Fields> QuestFields() override;
};

// The edition's ticket packages, counted in the edition's record.
class LuckyRollShopService : public EventTicketShopService<LuckyRollManager> {
public:
    static constexpr const char* PackageResourcePath = "ScriptableObjects/LuckyRollPackageData";
    static constexpr const char* PackageResourcePath2 = "ScriptableObjects/LuckyRoll2PackageData";

    void Initialize(LuckyRollManager* manager, std::function<bool()> isEventActive);
};

using LuckyRollPassDataSO = EventPassRow;
using LuckyRollPassProgress = EventPassProgress;

// The edition's pass, kept in the edition's record; its XP is every gain of LuckyRollXP while the
// edition runs.
class LuckyRollPassService : public EventPassService<LuckyRollManager> {
public:
    static constexpr const char* PassResourcePath = "ScriptableObjects/LuckyRollPassData";
    static constexpr const char* PassResourcePath2 = "ScriptableObjects/LuckyRoll2PassData";

    void Initialize(LuckyRollManager* manager, engine::Ref<CurrencyManager> currencyManager);

private:
    std::optional<Fields> PassFields() override;
};

}  // namespace cb
