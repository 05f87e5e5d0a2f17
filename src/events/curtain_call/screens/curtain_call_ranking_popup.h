// The CurtainCall ranking: the sectioned board of ranked players with the player's own row, and the
// reward of each rank band with a tag on the player's band. Opened from the page for the season in
// play, or with an ended season's final ranking to show as it is.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "server/services/curtain_call_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurtaincallEventRankingBoardPanel;
class ItemDisplayComponent;

// One reward band: its ranks, up to three rewards, the profile frame it gives, and the tag that
// marks the player's own band.
class CurtaincallEventRewardSlot : public engine::Component {
public:
    static constexpr int32_t MAX_RANKING = 9999;

    engine::Ref<engine::UiText> _rankingText;
    engine::Ref<engine::UiImage> _rankRewardProfileImage;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardItemList;
    engine::Ref<engine::Node> _myRankingTag;
    FIELDS(_rankingText, _rankRewardProfileImage, _rewardItemList, _myRankingTag)

    void Init(const CurtainCallRankingDataSO& row, bool isRange, bool isLastIndex, int32_t maxRank);
    // "1.", "4-10", or "101-9999" for the last band.
    static std::string RankLabel(int32_t rank, bool isRange, bool isLastIndex, int32_t maxRank);

private:
    void SetRewardList(const CurtainCallRankingDataSO& row);
    void SetMyRankingTag(int32_t rank, int32_t maxRank);
    void SetupFrameReward(int32_t frameId);
};

class CurtaincallEventRankingRewardPanel : public engine::Component {
public:
    std::vector<CurtainCallRankingDataSO> rewardList;  // the ranking table's bands when left empty
    std::vector<engine::Ref<CurtaincallEventRewardSlot>> _rewardSlots;
    FIELDS(rewardList, _rewardSlots)

    void InitPanel();
    void UpdateUI() { InitPanel(); }
};

class CurtaincallEventRankingPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton, _rankingTabButton, _rewardTabButton;
    engine::Ref<engine::UiText> _rankingListStatusText, _remainingTime;
    engine::Ref<engine::Node> _loadingRankBackGround;
    engine::Ref<engine::UiImage> _rankingBtnBackground, _rewardsPreviewBG;
    engine::Ref<CurtaincallEventRankingBoardPanel> _rankingPanel;
    engine::Ref<CurtaincallEventRankingRewardPanel> _rewardPanel;
    engine::Color _activeAlpha{1, 1, 1, 1};
    engine::Color _inactiveAlpha{1, 1, 1, 0};
    FIELDS(_closeButton, _rankingTabButton, _rewardTabButton, _rankingListStatusText, _remainingTime,
           _loadingRankBackGround, _rankingBtnBackground, _rewardsPreviewBG, _rankingPanel, _rewardPanel,
           _activeAlpha, _inactiveAlpha)

    void SetOverridePrevRankingInfo(const CurtainCallRankData& prevRankingInfo);
    // Fills what the server left empty of the player's own row from the local profile.
    static void ApplyLocalMyRankInfo(CurtainCallManager* manager, CurtainCallRankEntry& entry);

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    engine::Task<> UpdateRankingUI();
    engine::Task<> LoadRankingData();
    void ApplyOverrideMyRankInfo();
    void SwitchTab(bool isRanking);
    void SetRemainTimeText();
    void ClosePopup();
    bool RankingTabShown() const;

    std::optional<std::vector<CurtainCallRankEntry>> _rankingItems;
    std::optional<CurtainCallRankEntry> _myRankInfo;
    bool _useOverrideRankingData = false;
};

}  // namespace cb
