// The LuckyCapsule ticket packages, counted in the event's record.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/object/ref.h"
#include "events/kit/ticket_package_shop.h"

namespace cb {

class LuckyCapsuleManager;

// A ticket package; one taken through the store has the store's product id.
using LuckyCapsulePackageDataSO = TicketPackageRow;

class LuckyCapsuleShopService : public TicketPackageShop, private TicketPackageHost {
public:
    static constexpr const char* PackageResourcePath = "ScriptableObjects/LuckyCapsulePackageData";

    void Initialize(LuckyCapsuleManager* manager, std::function<bool()> isEventActive);

private:
    std::vector<ShopPurchaseEntry>* DailyPurchases() override;
    std::vector<ShopPurchaseEntry>* SeasonPurchases() override;
    int64_t* LastDailyResetDate() override;
    int32_t SeasonNumber() const override;
    void RequestSave() override;
    void SaveImmediately() override;
    void RefreshBadges() override;

    engine::Ref<LuckyCapsuleManager> _manager;
};

}  // namespace cb
