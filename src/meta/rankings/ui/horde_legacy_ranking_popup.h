// A horde ranking by score without tiers: the podium, every ranked player in a plain list, the
// player's own row with the daily scores, a rules panel, and a reward tab of the older table by
// rank. It shows a previous season handed in, or else the ranking cache's horde board, loaded at
// each showing. A load that ends after its showing changes nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "server/services/horde_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class BaseTopRankSlot;
class RankingManager;
struct HordeRankRewardDataSO;

class HordeLegacyRankingPopup : public UIBase {
public:
    enum class TabType { Ranking = 0, Reward = 1 };
    static constexpr int32_t kMaxRewardRows = 100;

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _rankingRulesButton;
    engine::Ref<engine::Node> _rankingRulesPanel;
    engine::Ref<engine::Button> _rankingRulesPanelCloseButton, _rankingRulesPanelBackground;
    engine::Ref<engine::Button> _rankingTabButton, _rewardTabButton;
    engine::Ref<engine::Node> _tabIndicatorImage;
    engine::Ref<engine::Node> _rankingTabContent, _rewardTabContent;
    engine::Ref<engine::UiText> _rankingStatusText;
    std::vector<engine::Ref<BaseTopRankSlot>> topRankPanel;
    engine::Ref<engine::Node> _rankingScrollContent;
    std::string _rankingSlotTemplate = "HordeRankingDisplaySlot";
    std::string _myRankingSlotTemplate = "HordeRankingMySlot";
    engine::Ref<engine::Node> _myRankingSlotContainer;
    engine::Ref<engine::UiText> _myRankingStatusText;
    engine::Ref<engine::Button> _dailyScoreDetailButton;
    engine::Ref<engine::Node> _rewardScrollContent;
    std::string _rewardSlotTemplate = "HordeRankRewardSlot";
    FIELDS(_popupContainer, _closeButton, _rankingRulesButton, _rankingRulesPanel,
           _rankingRulesPanelCloseButton, _rankingRulesPanelBackground, _rankingTabButton, _rewardTabButton,
           _tabIndicatorImage, _rankingTabContent, _rewardTabContent, _rankingStatusText, topRankPanel,
           _rankingScrollContent, _rankingSlotTemplate, _myRankingSlotTemplate, _myRankingSlotContainer,
           _myRankingStatusText, _dailyScoreDetailButton, _rewardScrollContent, _rewardSlotTemplate)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void SwitchTab(TabType tab);
    void ClosePopup();

    // The older rows as the reward tab lists them: the row covering rank 1, then the one covering
    // the rank after each taken row's cut-line, until a row comes again or none; at most 100.
    static std::vector<const HordeRankRewardDataSO*> GetAllRankRewardData();

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void BindButtons();
    void UnbindButtons();
    void CleanUp();
    engine::Task<> DataFlowAsync(uint32_t showing);
    engine::Task<> CashingData(uint32_t showing);
    void ApplyOverrideRankingData();
    void SetMyRankingSlotFromOverride();
    void PlaceEntry(const HordeRankingItem& item);
    void SetRankingSlotToScrollContent(const HordeRankingItem& item);
    void SetMyRankingSlot(RankingManager* rankings);
    void ShowMyRow(int32_t rank, int32_t score, const std::vector<HordeDailyScore>* scores);
    void LoadRewardTabData();
    void CreateRewardSlots(const std::vector<const HordeRankRewardDataSO*>& rows);
    void ClearRewardSlots();
    void ShowStatus(const engine::Ref<engine::UiText>& text, const std::string& value);

    std::shared_ptr<std::vector<HordeRankingItem>> _hordeRankingItems;
    std::vector<engine::Ref<engine::Node>> _createdSlots;
    std::vector<engine::Ref<engine::Node>> _createdRewardSlots;
    std::vector<const HordeRankRewardDataSO*> _rewardDataList;
    TabType _currentTab = TabType::Ranking;
    bool _useOverrideRankingData = false;
    std::vector<HordeRankingItem> _overrideRankingResult;
    std::optional<HordeMyRankInfo> _overrideMyRankInfo;
    uint32_t _showing = 0;
};

}  // namespace cb
