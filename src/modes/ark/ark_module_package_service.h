// The module package: three Ark modules the player picks and buys together in the store, once a
// season, offered for a day after the Ark pass's paid track is unlocked (to the season's end when
// that happens on its last day).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/cb_constants.h"
#include "engine/values/date_time.h"
#include "engine/values/time_span.h"
#include "modes/ark/ark_progress_services.h"
#include "modes/ark/ark_tables.h"

namespace cb {

class ArkDataService;
class IAPManager;
class ServerTimeManager;
struct ArkSeasonData;

struct ArkModulePackagePurchasedEventData {
    std::string SeasonId;
    std::vector<int32_t> ModuleIds;
};

class ArkModulePackageService {
public:
    static constexpr std::string_view IAP_PRODUCT_ID = CBConstants::ARK_MODULE_PACKAGE_PID;
    static constexpr int32_t REQUIRED_SELECTION_COUNT = 3;
    using PurchaseCallback = std::function<void(bool success, const std::string& message)>;

    struct Links {
        ArkRecordGetter getSaveData;
        ArkSave save;
        std::function<const ArkSeasonData*()> getCurrentSeasonData;
        std::function<engine::Ref<ServerTimeManager>()> getServerTimeManager;
        std::function<bool()> getIsArkScheduleActive;
        ArkDataService* dataService = nullptr;
        std::function<bool(int32_t)> isModuleBanned;
        std::function<bool(int32_t)> isModuleOwned;
        std::function<void(int32_t)> addModule;
        std::function<engine::Ref<IAPManager>()> getIAPManager;
        std::function<std::set<int32_t>()> getArkPassPaidModuleIds;
    };
    explicit ArkModulePackageService(Links links);

    bool IsVisible() const;
    bool IsPurchasedThisSeason() const;
    engine::TimeSpan GetRemainingVisibleTime() const;
    std::vector<const ArkModuleDataSO*> GetSelectableModules() const;
    std::vector<const ArkModuleDataSO*> GetOwnedNonBannedModules() const;
    std::vector<int32_t> GetPendingSelection();
    void SetPendingSelection(const std::vector<int32_t>& selectedIds);
    std::vector<int32_t> GetPurchasedModuleIds() const;
    void RequestPurchase(const std::vector<int32_t>& selectedIds, PurchaseCallback callback);
    // True when granted now or already this season; false leaves the pick and the order waiting.
    bool GrantPurchase();
    void TryRecordPaidArkPassUnlockTime();
    // Empty when valid, else the text key of the first failed check.
    std::string ValidatePurchaseRequest(const std::vector<int32_t>& selectedIds) const;
    std::optional<engine::DateTime> GetPackageEndUtc() const;

private:
    std::optional<engine::DateTime> Now() const;
    bool HasPaidArkPassUnlocked() const;
    int32_t CountUnownedNonBannedModules() const;
    std::optional<engine::DateTime> GetPaidArkPassUnlockUtc() const;
    std::optional<engine::DateTime> GetSeasonEndUtc() const;
    static engine::DateTime GetSundayUtcMidnight(engine::DateTime seasonEnd);
    bool IsBanned(int32_t id) const;
    bool IsOwned(int32_t id) const;
    bool IsPassReward(int32_t id, const std::set<int32_t>& passModules) const;
    bool IsOrderWaiting() const;

    Links _links;
};

}  // namespace cb
