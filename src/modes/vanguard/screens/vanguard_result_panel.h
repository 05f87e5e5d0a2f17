// The previous duel season's settlement, shown once in the duel lobby: the final tier's emblem, the
// player's row, the tier milestones the final tier earned and the final rank's band reward (with a
// profile frame held for a week), and the claim, which settles the season on the server, grants
// everything and hands back to the lobby screen.
#pragma once
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "modes/vanguard/screens/vanguard_ranking_popup.h"
#include "player/currency/currency_type.h"
#include "server/services/vanguard_tier.h"

namespace engine {
class Button;
class Node;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
class UIManager;
class VanguardLobbyUI;
class VanguardManager;
struct VanguardSettlementDto;
struct VanguardTierMilestoneDataSO;

struct VanguardSeasonResultData {
    EVanguardTier finalTier = EVanguardTier::None;
    int32_t finalRank = 0;
    std::vector<std::pair<ECurrencyType, int32_t>> milestoneRewards;
    bool hasPrevRankingInfo = false;
};

class VanguardResultPanel : public engine::Component {
public:
    static constexpr std::string_view RankingRewardSOFolder = "ScriptableObjects/VanguardRankingRewardData";
    static constexpr std::string_view MilestoneSOFolder = "ScriptableObjects/VanguardTierMilestoneData";
    static constexpr int32_t FrameValidDays = 7;

    engine::Ref<engine::UiImage> _tierEmblemImage, _rewardFrameImage;
    engine::Ref<engine::Node> _milestoneContainer, _rankingRewardRoot, _rewardFrameRoot, _contentTransform;
    engine::TemplateRef _milestoneItemTemplate;
    engine::Ref<VanguardRankingDisplaySlot> _myRankingSlot;
    engine::Ref<engine::Button> _rankingButton, _claimButton;
    engine::Ref<engine::UiText> _claimButtonText, _noMilestoneText;
    std::vector<engine::Ref<ItemDisplayComponent>> _rankingRewardItems;
    engine::Ref<engine::UiGroup> _canvasGroup;
    float _fadeInDuration = 0.3f;
    float _scaleInDuration = 0.3f;
    FIELDS(_tierEmblemImage, _rewardFrameImage, _milestoneContainer, _rankingRewardRoot, _rewardFrameRoot,
           _contentTransform, _milestoneItemTemplate, _myRankingSlot, _rankingButton, _claimButton,
           _claimButtonText, _noMilestoneText, _rankingRewardItems, _canvasGroup, _fadeInDuration,
           _scaleInDuration)

    void Initialize();
    // The pending settlement's result; without one the callback runs at once. No callback: the
    // lobby screen shows the lobby or the intro after the claim.
    void ShowResult(std::function<void()> onClaimed);
    void ShowResult(std::optional<VanguardSeasonResultData> data, std::function<void()> onClaimed);
    void Cleanup() {}
    bool IsClaiming() const { return _isClaiming; }

    static std::optional<VanguardSeasonResultData> BuildFromSettlement(
        const VanguardSettlementDto* settlement);
    // One reward a milestone reached, in tier order, up to the final tier.
    static std::vector<std::pair<ECurrencyType, int32_t>> BuildMilestoneRewards(
        EVanguardTier finalTier, std::vector<VanguardTierMilestoneDataSO> rows);
    // The band that holds the rank: below 1 the last band; above every band's start none.
    static std::optional<VanguardRankingRewardDataSO> GetRewardDataForRank(
        const std::vector<VanguardRankingRewardDataSO>& sortedRows, int32_t rank);
    // The milestones and the band's four items, summed by currency in the order first met.
    static std::vector<std::pair<ECurrencyType, int32_t>> SumRewards(
        const VanguardSeasonResultData& data, const std::optional<VanguardRankingRewardDataSO>& band);

private:
    void Setup();
    void SetupMilestoneRewards();
    void SetupRankingRewards();
    void SetupRewardFrame(int32_t frameId);
    engine::Task<> LoadFrameSpriteAsync(std::string path);
    engine::Task<> PlayOpenAnimationAsync();
    void OnClickClaim();
    void OnClickRanking();
    engine::Task<> ClaimRewardAsync();
    engine::Task<> ProcessTimedFrameRewardAsync(int32_t frameId);
    VanguardLobbyUI* LobbyUI();

    std::optional<VanguardSeasonResultData> _data;
    std::optional<VanguardRankingRewardDataSO> _rankingReward;
    std::function<void()> _onClaimed;
    bool _isClaiming = false;
    bool _bound = false;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<VanguardManager> _vanguardManager;
    engine::Ref<VanguardLobbyUI> _lobbyUI;
};

}  // namespace cb
