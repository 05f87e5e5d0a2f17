// Last week's punch king result: the player's rank and best damage, the week's dates, its podium and
// the rank's reward. Claiming clears last week's result on the server, then grants the reward and
// marks it claimed; the ranking button shows last week's full board.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"
#include "server/services/punch_king_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BaseTopRankSlot;

class PunchKingRankRewardPopupUI : public UIBase {
public:
    // The reward in the order its row names the currencies; a repeated currency adds up.
    using RewardList = std::vector<std::pair<ECurrencyType, int32_t>>;

    engine::Ref<engine::Button> _closeButton, _claimRewardButton, _rankingButton;
    engine::Ref<engine::UiText> _titleText, _rankingText, _playerNicknameText, _totalDamageText,
        _seasonPeriodText;
    engine::Ref<engine::Node> _rewardItemsContainer;
    std::string _rewardItemPrefab = "ItemCell";
    engine::Ref<engine::UiImage> _profileImage, _profileFrameImage;
    std::vector<engine::Ref<BaseTopRankSlot>> _topRankPanel;  // index 0 is rank 1
    FIELDS(_closeButton, _claimRewardButton, _rankingButton, _titleText, _rankingText, _playerNicknameText,
           _totalDamageText, _seasonPeriodText, _rewardItemsContainer, _rewardItemPrefab, _profileImage,
           _profileFrameImage, _topRankPanel)

    void ShowRankRewardPopup(const std::optional<PunchKingEnterResponse>& response,
                             std::function<void()> onClaimed);
    void OnCloseButtonClicked();
    void OnClaimRewardButtonClicked();
    void OnRankingButtonClicked();
    // "01/06 - 01/12" of two date-times as the server writes them; none when either does not parse.
    static std::optional<std::string> SeasonPeriod(const std::string& start, const std::string& end);
    const RewardList& Reward() const { return _rewardData; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void Start() override;
    void OnDestroy() override;
    void FillFigures();
    void FillProfile();
    void FillSeasonPeriod();
    void FillRewards();
    void FillPodium();
    void DestroyRewardCells();
    engine::Task<> ClaimRewardAsync();

    std::optional<PunchKingEnterResponse> _enterResponse;
    RewardList _rewardData;
    std::function<void()> _onRewardClaimed;
    std::vector<engine::Ref<engine::Node>> _rewardItemInstances;
};

}  // namespace cb
