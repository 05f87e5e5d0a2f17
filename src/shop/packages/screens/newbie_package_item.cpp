/*
 * Spreads a package's rewards over three fixed day cells, handing each cell its rows and the
 * manager it claims through. Calling Initialize again redraws all of them.
 */
#include "shop/packages/screens/newbie_package_item.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "shop/packages/newbie_package_manager.h"
#include "shop/packages/screens/newbie_package_day_reward.h"

namespace cb {

REGISTER_COMPONENT(NewbiePackageItem);

// A package of more than three days shows its first three.
void NewbiePackageItem::Initialize(const std::string& productId,
                                   const NewbiePackageProductData* productData) {
    _productId = productId;
    _productData = productData;
    auto packages = Managers::Find<NewbiePackageManager>();
    const engine::Ref<NewbiePackageDayReward>* cells[] = {&_day1Reward, &_day2Reward, &_day3Reward};
    for (int32_t day = 1; day <= 3; ++day) {
        const engine::Ref<NewbiePackageDayReward>& cell = *cells[day - 1];
        // A cell that is not set is passed over without shifting the others: day 2 is always
        // cells[1].
        if (!cell) continue;
        const std::vector<NewbiePackageRewardData> rows =
            productData ? productData->GetRewardsForDay(day) : std::vector<NewbiePackageRewardData>();
        // A day without rewards is hidden, so a two-day package shows two cells, and null product
        // data hides all three.
        cell->GetNode()->SetActive(!rows.empty());
        if (!rows.empty()) cell->Initialize(productId, day, rows, packages.Get());
    }
}

}  // namespace cb
