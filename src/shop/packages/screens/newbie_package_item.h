// The three day cells of one newbie package.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace cb {

class NewbiePackageDayReward;
class NewbiePackageManager;
struct NewbiePackageProductData;

class NewbiePackageItem : public engine::Component {
public:
    engine::Ref<NewbiePackageDayReward> _day1Reward;
    engine::Ref<NewbiePackageDayReward> _day2Reward;
    engine::Ref<NewbiePackageDayReward> _day3Reward;
    FIELDS(_day1Reward, _day2Reward, _day3Reward)

    void Initialize(const std::string& productId, const NewbiePackageProductData* productData);
    // Repeats the last Initialize to pick up new claim states. Before any Initialize the data is
    // null, and the cells are hidden.
    void UpdateUI() { Initialize(_productId, _productData); }

private:
    std::string _productId;
    // Not owned. UpdateUI reads through it again, so the data must stay alive until the next
    // Initialize replaces the pointer.
    const NewbiePackageProductData* _productData = nullptr;
};

}  // namespace cb
