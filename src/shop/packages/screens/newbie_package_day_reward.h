// One day of a newbie package: the day's rewards, their claimed look, the claimable marker, and
// the cell's own claim button. A reward opens the detail that fits it: a skin box, a skin's
// currency, or the plain item.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/currency/currency_type.h"
#include "shop/packages/newbie_package_data.h"
#include "shop/packages/screens/package_cells.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class NewbiePackageManager;

class NewbiePackageDayReward : public engine::Component {
public:
    engine::Ref<engine::Node> _rewardContainer;
    engine::Ref<engine::Node> _claimableIndicator;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::UiText> _dayText;
    std::string _currencyItemTemplate = PackageCells::kCurrencyCell;
    std::string _chipItemTemplate = PackageCells::kChipCell;
    FIELDS(_rewardContainer, _claimableIndicator, _claimButton, _dayText, _currencyItemTemplate,
           _chipItemTemplate)

    void Initialize(const std::string& productId, int32_t day,
                    const std::vector<NewbiePackageRewardData>& rewards,
                    NewbiePackageManager* packageManager);
    void OnClaimButtonClicked();
    // The detail popup that fits the reward.
    static void OnCurrencyItemClicked(ECurrencyType currencyType, int32_t amount);

private:
    void OnDestroy() override;
    void DestroyItems();

    std::string _productId;
    int32_t _day = 0;
    std::vector<NewbiePackageRewardData> _rewards;
    engine::Ref<NewbiePackageManager> _packageManager;
    bool _isClaimed = false;
    std::vector<engine::Ref<engine::Node>> _rewardObjects;
};

}  // namespace cb
