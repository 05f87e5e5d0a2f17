// The settling of the last Ark season, in the Ark lobby: the player's rank and best stage of that
// season, the reward of the rank's band (up to four amounts and a profile frame for a while), the
// stage milestones reached with their gauge, and the claim, which settles the season on the server
// and then grants everything. The season's final board opens from its ranking button.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "modes/ark/ark_tables.h"
#include "server/services/ark_season_records.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ArkManager;
class ItemDisplayComponent;
class PlayerDataManager;
class UIManager;

class ArkResultPanel : public engine::Component {
public:
    static constexpr float kGaugeStepWidth = 54;
    static constexpr int32_t kFrameDaysAfterSeason = 7;

    engine::Ref<engine::UiText> _userNameText;
    engine::Ref<engine::UiImage> _profileImage;
    engine::Ref<engine::UiText> _maxClearedStageText;
    engine::Ref<engine::RectTransform> _mainStageGaugeImage;
    engine::Ref<engine::UiText> _rankText;
    engine::Ref<engine::UiImage> _rankImage;
    std::vector<std::string> _topRankSprites;
    engine::Ref<engine::Node> _rankingRewardRoot;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardItemList;
    engine::Ref<engine::Node> _rewardFrameRoot;
    engine::Ref<engine::UiImage> _rewardFrameImage;
    engine::Ref<engine::Node> _stageRewardContainer;
    engine::TemplateRef _stageRewardTemplate;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::UiText> _claimButtonText;
    engine::Ref<engine::Button> _rankingButton;
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _contentRectTransform;
    float _fadeInDuration = 0.3f;
    float _scaleInDuration = 0.3f;
    FIELDS(_userNameText, _profileImage, _maxClearedStageText, _mainStageGaugeImage, _rankText, _rankImage,
           _topRankSprites, _rankingRewardRoot, _rewardItemList, _rewardFrameRoot, _rewardFrameImage,
           _stageRewardContainer, _stageRewardTemplate, _claimButton, _claimButtonText, _rankingButton,
           _canvasGroup, _contentRectTransform, _fadeInDuration, _scaleInDuration)

    void OpenPanel(int32_t previousRank, int32_t prevMaxClearedStage, std::function<void()> onClaimCallback,
                   std::optional<ArkRankingResponse> prevRankingInfo);
    void OnClickClaimButton();
    void OnClickRankingButton();

    // ---- the rules, for the panel and for tests ----
    // The band that holds the rank: each row's ranks run up to the next row's first; none below the
    // first row (no rank).
    static const ArkRankingDataSO* GetRewardDataForRank(const std::vector<const ArkRankingDataSO*>& rows,
                                                        int32_t rank);
    // How many milestones from the first the stage reaches: the gauge's steps.
    static int32_t CountReachedMilestones(const std::vector<const ArkStageRewardDataSO*>& rows,
                                          int32_t stage);
    // The rank's amounts and the milestones', one sum a currency; nothing of 0 or less.
    using Rewards = std::map<ECurrencyType, int32_t>;
    static Rewards CollectRewards(const ArkRankingDataSO* rank,
                                  const std::vector<const ArkStageRewardDataSO*>& stages);
    bool IsClaiming() const { return _isClaiming; }

private:
    void Setup();
    void SetupUserAndStageDisplay();
    void SetupRankDisplay();
    void SetupRewardDisplay();
    void SetupRewardItem(ItemDisplayComponent* cell, ECurrencyType type, int32_t amount);
    void SetupFrameReward(int32_t frameId);
    engine::Task<> LoadFrameSpriteAsync(std::string framePath);
    engine::Task<> UpdateProfileIconAsync();
    void SetupMainStageGauge();
    void SetupStageRewardDisplay();
    engine::Task<> PlayOpenAnimation();
    engine::Task<> ClaimRewardAsync();
    static void AddRewardIfValid(Rewards& rewards, ECurrencyType type, int32_t amount);
    // Whether the frame was unlocked: it lasts until a week after the season's end.
    engine::Task<bool> ProcessTimedFrameRewardAsync(int32_t frameId, std::string cachedPrevSeasonEndTime);

    int32_t _previousRank = 0;
    int32_t _prevMaxClearedStage = 0;
    std::function<void()> _onClaimCallback;
    std::optional<ArkRankingResponse> _prevRankingInfo;
    const ArkRankingDataSO* _rewardData = nullptr;
    std::vector<const ArkStageRewardDataSO*> _stageRewardDataList;
    bool _isClaiming = false;
    engine::Ref<ArkManager> _arkManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
};

}  // namespace cb
