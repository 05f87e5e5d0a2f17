// The free rewards that the player claims with one tap: the first-purchase benefit, once after the
// first store purchase, and the shop's free gems, once a UTC day of the server clock. The claim
// states live in the shared Rewards record, of which this manager writes only its own list.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"
#include "player/save/progress_records.h"
#include "shop/free_reward/free_reward_data.h"

namespace cb {

struct FreeRewardClaimResult {
    bool success = false;
    std::string message;
    bool overlayActive = true;
    std::string errorCode;  // "NotFound", "NotClaimable", "PrerequisiteNotMet"; empty on success
    EFreeRewardId rewardId = EFreeRewardId::None;
    EFreeRewardRule rule = EFreeRewardRule::PermanentOneTime;
};

class FreeRewardManager : public BaseManager {
public:
    static constexpr std::string_view RESOURCES_SO_PATH = "ScriptableObjects/FreeRewardData/FreeRewardSO";
    static constexpr std::string_view ID_FIRST_PURCHASE_BENEFIT = "first_purchase_benefit";
    static constexpr std::string_view ID_SHOP_DAILY_DAILY_FREE_GEM = "shop_daily_daily_free_gem";
    static constexpr std::string_view ID_SHOP_TIME_DAILY_FREE_GEM = "shop_time_daily_free_gem";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    const FreeRewardDefinition* GetDefinition(EFreeRewardId id) const;
    const FreeRewardDefinition* GetDefinition(std::string_view textId) const;
    const std::vector<FreeRewardDefinition>* GetAllDefinitions() const;
    // Announces on the bus every reward that can be claimed now, each by its id, then once without.
    void CheckAvailableFreeRewards();
    bool IsRewardAvailable(EFreeRewardId id);
    bool IsRewardClaimed(EFreeRewardId id);
    bool IsVisible(EFreeRewardId id);
    bool IsVisible(std::string_view textId) { return IsVisible(EFreeRewardIdExtensions::Parse(textId)); }
    // Defined and not claimed; the first purchase is checked by the claim.
    bool CanClaim(EFreeRewardId id);
    bool CanClaim(std::string_view textId) { return CanClaim(EFreeRewardIdExtensions::Parse(textId)); }
    std::optional<engine::DateTime> GetLastClaimedTime(EFreeRewardId id) const;
    std::optional<engine::DateTime> GetLastClaimedTime(std::string_view textId) const {
        return GetLastClaimedTime(EFreeRewardIdExtensions::Parse(textId));
    }
    engine::Task<bool> ClaimAsync(EFreeRewardId id);
    engine::Task<bool> ClaimAsync(std::string textId) {
        return ClaimAsync(EFreeRewardIdExtensions::Parse(textId));
    }
    engine::Task<FreeRewardClaimResult> ClaimAsyncDetailed(EFreeRewardId id);

    // Tests hand the catalog over instead of the packed one.
    void SetCatalog(FreeRewardSO catalog) { _catalog = std::make_shared<FreeRewardSO>(std::move(catalog)); }

private:
    FreeRewardItemState& StateOf(EFreeRewardId id);
    bool HasPurchased() const;
    engine::Task<> SaveStatesAsync();
    engine::Task<> LoadStatesFromSaveAsync();
    void ApplyDailyResetIfNeeded();
    void HandleDayChanged();

    std::shared_ptr<const FreeRewardSO> _catalog;
    std::map<EFreeRewardId, FreeRewardItemState> _stateMap;
};

}  // namespace cb
