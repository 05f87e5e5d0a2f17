// One line of a horde reward table: the rank band, up to three rewards as item cells, the profile
// icon that a tier's first grade unlocks, and the marks of the player's own reward. The tier form
// reads the weekly season's rows, the rank form the older ranking's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct HordeRankRewardDataSO;
struct HordeTierRewardDataSO;

class HordeRankRewardSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _rankRangeText;
    engine::Ref<engine::Node> _rewardItemsContainer;
    std::string _itemCellTemplate = "ItemCell";
    engine::Ref<engine::UiImage> _rewardIconImage;
    engine::Ref<engine::Button> _rewardIconButton;
    engine::Ref<engine::Node> _rewardIconBox;
    engine::Ref<engine::Node> _myRewardBG;
    engine::Ref<engine::Node> _myRewardIndicator;
    std::string _profileIconRarityFrameSprite;
    FIELDS(_rankRangeText, _rewardItemsContainer, _itemCellTemplate, _rewardIconImage, _rewardIconButton,
           _rewardIconBox, _myRewardBG, _myRewardIndicator, _profileIconRarityFrameSprite)

    // A tier's grade: ranks startRank to endRank (an open band when endRank is below 1).
    void Init(const HordeTierRewardDataSO* rewardData, int32_t startRank, int32_t endRank, bool isMyReward);
    // An older band, up to the next band's first rank (0: none).
    void Init(const HordeRankRewardDataSO* rewardData, int32_t nextCutline);

    void PopulateRewardItems(ECurrencyType type1, int32_t count1, ECurrencyType type2, int32_t count2,
                             ECurrencyType type3, int32_t count3);
    engine::Task<> SetupIconRewardAsync(int32_t iconId);
    size_t RewardCellCount() const { return _createdItems.size(); }

private:
    void OnDestroy() override { ClearRewardItems(); }
    void ClearRewardItems();
    void ShowMine(bool mine);

    std::vector<engine::Ref<engine::Node>> _createdItems;
};

}  // namespace cb
