// The ended horde season's reward: the player's final rank and score, the podium, the rewards of
// the tier and grade (or, in the older display, of the rank), and a promotion when the player rose
// a tier. Claiming tells the server first, then pays at once and saves.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/currency/currency_type.h"
#include "server/services/horde_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BaseTopRankSlot;
class ContentUnlockManager;
class HordeDungeonManager;
class PlayerDataManager;

// The promotion's moment: the new tier's emblem plays its state, then a toast names the tier.
class HordeTierPromotionPanel : public engine::Component {
public:
    static constexpr std::string_view ClipPrefix = "HordeRankReward_Tier_";
    float _closeEnableDelay = 2.5f;
    FIELDS(_closeEnableDelay)

    void Initialize(ETierType tier);
    ETierType Tier() const { return tier; }

private:
    engine::Task<> HideAfterDelayAsync();
    ETierType tier = ETierType::None;
};

class HordeRankRewardPopupUI : public UIBase {
public:
    using OnClaimed = std::function<void()>;

    engine::Ref<engine::Button> _claimRewardButton, _rankingButton, _closeButton;
    engine::Ref<engine::UiText> _titleText, _rankingText, _playerIdText, _totalScoreText;
    engine::Ref<engine::Node> _rewardItemsContainer, _rewardIconGO;
    std::string _rewardItemPrefab;
    engine::Ref<engine::UiImage> _rewardIconImage, _profileImage, _profileFrameImage;
    std::vector<engine::Ref<BaseTopRankSlot>> _topRankPanel;
    engine::Ref<HordeTierPromotionPanel> _tierPromotionPanel;
    FIELDS(_claimRewardButton, _rankingButton, _closeButton, _titleText, _rankingText, _playerIdText,
           _totalScoreText, _rewardItemsContainer, _rewardIconGO, _rewardItemPrefab, _rewardIconImage,
           _profileImage, _profileFrameImage, _topRankPanel, _tierPromotionPanel)

    // Fills the popup again when it is already open.
    void ShowRankRewardPopup(const HordeEnterResponse& reply, OnClaimed onClaimed, bool legacy);
    const std::map<ECurrencyType, int32_t>& Rewards() const { return _rewardData; }

private:
    void OnCreate() override;
    void Start() override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void EnsureManagers();
    void Fill();
    void FillRankAndScore();
    void FillProfile();
    void FillPodium();
    void FillRewards();
    void FillPromotion();
    void DestroyRewardCells();
    void OnClaim();
    engine::Task<> ClaimRewardAsync();
    engine::Task<> GiveRewardsToPlayerAsync();
    void ShowRewardClaimPopup();
    void OnRanking();
    void OnCloseButtonClicked();

    engine::Ref<HordeDungeonManager> _hordeDungeonManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
    engine::Ref<ContentUnlockManager> _contentUnlockManager;
    std::optional<HordeEnterResponse> _hordeEnterResponse;
    bool _useNewSystemDisplay = false;
    std::map<ECurrencyType, int32_t> _rewardData;
    OnClaimed _onRewardClaimed;
    std::vector<engine::Ref<engine::Node>> _rewardItemInstances;
};

}  // namespace cb
