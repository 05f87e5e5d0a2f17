// The CurtainCall modules beside the mini game and the ranking: the quests, the packages, the
// pass and the progress rewards.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/managers/unbuilt.h"
#include "engine/values/ordered_map.h"
#include "events/curtain_call/curtain_call_module.h"
#include "events/kit/event_quests.h"
#include "shop/gold/gold_shop_manager.h"

namespace cb {

using CurtainCallQuestDataSO = EventQuestRow;
using CurtainCallQuestProgress = EventQuestProgress;

// The season's quests, counted in the record; they pay the event's tickets. Spending tickets is
// playing the event.
class CurtainCallQuestService : public CurtainCallModuleBase, public EventQuests, private EventQuestHost {
public:
    static constexpr const char* QuestResourcePath = "ScriptableObjects/CurtainCallQuestData";

protected:
    void OnInitialize() override;
    void OnCleanup() override;

private:
    std::optional<Fields> QuestFields() override;
    bool IsEventRunning() const override;
    void RequestSave() override;
    void RefreshBadges() override;
};

// A ticket package; one taken through the store has the store's product id.
struct CurtainCallPackageDataSO {
    EPurchaseType purchaseType{};
    std::string iapProductId;
};

class CurtainCallShopService : public CurtainCallModuleBase {
public:
    // Applies a due daily reset; afterwards the event's badge check runs again.
    void EnsureDailyResetIfNeeded() { UNBUILT("CurtainCall event"); }
    // A package group's free package can still be bought.
    bool HasFreePackageAvailable() const {
        UNBUILT("CurtainCall event");
        return false;
    }
    // The grant of a paid order of one of its packages.
    void OnIapProductPurchased(const std::string& /*productId*/) { UNBUILT("CurtainCall event"); }
};

class CurtainCallPassService : public CurtainCallModuleBase {
public:
    bool HasClaimableReward() const {
        UNBUILT("CurtainCall event");
        return false;
    }
    // The grants of the pass's two bought tracks: the one paid in gems and the store's.
    void UnlockPremium(bool /*saveImmediately*/) { UNBUILT("CurtainCall event"); }
    void UnlockIap(bool /*saveImmediately*/) { UNBUILT("CurtainCall event"); }
    // A ticket spend that the mini game credits itself.
    void PrepareManualXpFromTicketSpend(int32_t /*amount*/) { UNBUILT("CurtainCall event"); }
    void AddXP(int32_t /*amount*/, bool /*saveImmediately*/) { UNBUILT("CurtainCall event"); }
    void ResetForNewSeason() { UNBUILT("CurtainCall event"); }
};

class CurtainCallProgressService : public CurtainCallModuleBase {
public:
    // Grants the milestones reached and not claimed; whether any was granted.
    bool ClaimRewardsIfCan(engine::OrderedMap<ECurrencyType, int32_t>& /*granted*/) {
        UNBUILT("CurtainCall event");
        return false;
    }
};

}  // namespace cb
