// The end of a CurtainCall season, shown once: the final rank and points, the podium of the top
// three, the reward of the rank (with the profile frame it may give), a claim button and a way to
// the season's final board.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "engine/values/ordered_map.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "server/services/curtain_call_records.h"
#include "server/services/ranking_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BaseTopRankSlot;
class ItemDisplayComponent;

class CurtainCallPrevSeasonRewardPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton, _claimRewardButton, _rankingButton;
    engine::Ref<engine::UiText> _titleText, _rankingText, _playerIdText, _totalScoreText, _seasonPeriodText;
    std::vector<engine::Ref<BaseTopRankSlot>> _topRankPanels;  // first place first
    engine::Ref<engine::Node> _rewardItemsContainer;
    engine::TemplateRef _rewardItemTemplate;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardItemList;
    engine::Ref<engine::Node> _rewardFrameRoot;
    engine::Ref<engine::UiImage> _rewardFrameImage;
    FIELDS(_closeButton, _claimRewardButton, _rankingButton, _titleText, _rankingText, _playerIdText,
           _totalScoreText, _seasonPeriodText, _topRankPanels, _rewardItemsContainer, _rewardItemTemplate,
           _rewardItemList, _rewardFrameRoot, _rewardFrameImage)

    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;
    // The band of a rank: from a row's rank up to the next row's; none below the first.
    static std::optional<CurtainCallRankingDataSO> GetRewardDataForRank(
        std::vector<CurtainCallRankingDataSO> rows, int32_t rank);
    static RankingItem ConvertToRankingItem(const CurtainCallRankEntry& entry);
    // Up to three, by rank, of the entries ranked above 0.
    static std::vector<CurtainCallRankEntry> Podium(const std::vector<CurtainCallRankEntry>& list);
    const std::optional<Rewards>& RewardData() const { return _rewardData; }
    int32_t RewardFrameId() const { return _rewardFrameId; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void SetupUI();
    void UpdateUI();
    void UpdateRankingInfo();
    void SyncMyRankInfoFromList(CurtainCallRankEntry& mine) const;
    void UpdateSeasonInfo();
    void SetupTopRankPanels();
    void BuildRewardData();
    void SetupRewardDisplay();
    void CreateRewardItemsFallback();
    void SetupRewardItemDisplay(engine::Node* item, ECurrencyType type, int32_t amount);
    void ClearRewardItems();
    void SetupFrameReward(int32_t frameId);
    void UpdateButtonState();
    void OnClickClaim();
    engine::Task<> ClaimAsync();
    void OnClickRanking();
    void OnClickClose();
    static void HideBlocker();

    engine::Ref<CurtainCallManager> _manager;
    std::optional<CurtainCallRankData> _prevRankingInfo;
    std::optional<Rewards> _rewardData;
    int32_t _rewardFrameId = 0;
    std::vector<engine::Ref<engine::Node>> _rewardItemInstances;
};

}  // namespace cb
