// The weekly horde ranking of the player's group: a countdown to the Friday reset, the podium, one
// list divided into the reward bands of the player's tier (a header per grade with its ranks and
// the points it asks), the player's own row with tier, name, promotion hint and the daily scores,
// and a reward tab with every tier's grades. A previous season handed in is shown instead of the
// server's board. Each showing's load belongs to it; one that ends later changes nothing.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/math/color.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "server/services/horde_records.h"
#include "ui/framework/loop_grid_view_item.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class BaseTopRankSlot;
class HordeRankRewardSlot;
class HordeTierImage;
class HordeTierSelectButton;
class LoopGridView;
struct HordeTierRewardDataSO;

struct HordeRankingHeaderInfo {
    int32_t startRanking = 0;
    int32_t endRanking = 0;  // 0: an open band
    int32_t minClearPoint = 0;
};

struct HordeRankingScrollItem {
    bool isHeader = false;
    HordeRankingHeaderInfo headerInfo;
    HordeRankingItem rankingItem;
};

// A band's header in the list: its ranks and the points it asks.
class HordeRankingHeaderSlot : public LoopGridViewItem {
public:
    engine::Ref<engine::UiText> _headerRankingText;
    engine::Ref<engine::UiText> _headerMinClearPointText;
    std::string headerRank1 = "stage_luck_need_rank";
    std::string headerRank2 = "stage_luck_need_rank2";
    std::string headerNeedPoint = "stage_luck_need_point";
    FIELDS(_headerRankingText, _headerMinClearPointText, headerRank1, headerRank2, headerNeedPoint)

    void Init(const HordeRankingHeaderInfo& header);
};

class HordeRankingInfoPopup : public UIBase {
public:
    enum class TabType { Ranking = 0, Reward = 1 };
    static constexpr const char* MYTIER = "stage_luck_my_tier";
    static constexpr const char* TIER_DESC = "stage_luck_rankup_desc";

    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Node> _remainTimeGO;
    engine::Ref<engine::UiText> _remainTimeText;
    engine::Ref<engine::Button> _rankingTabButton, _rewardTabButton;
    engine::Ref<engine::UiText> _rankingTabText, _rewardTabText;
    engine::Ref<engine::Node> _tabIndicatorImage;
    engine::Ref<engine::Node> _rankingTabContent, _rewardTabContent;
    engine::Ref<engine::UiText> _rankingStatusText;
    engine::Ref<HordeTierImage> _myTierImage;
    engine::Ref<engine::UiText> _myTierText, _promotionInfoText;
    std::vector<engine::Ref<BaseTopRankSlot>> topRankPanel;
    engine::Ref<LoopGridView> _loopGridView;
    std::string _myRankingSlotTemplate = "HordeRankingMySlot";
    engine::Ref<engine::Node> _myRankingSlotContainer;
    engine::Ref<engine::UiText> _myRankingStatusText;
    engine::Ref<engine::Button> _dailyScoreDetailButton;
    std::vector<engine::Ref<HordeTierSelectButton>> _tierSelectButtons;  // index t is tier t
    std::vector<engine::Ref<HordeRankRewardSlot>> _gradeSlots;           // index g-1 is grade g
    engine::Color inActivated{1, 1, 1, 59.f / 255};
    engine::Color activated{1, 1, 1, 1};
    FIELDS(_closeButton, _remainTimeGO, _remainTimeText, _rankingTabButton, _rewardTabButton, _rankingTabText,
           _rewardTabText, _tabIndicatorImage, _rankingTabContent, _rewardTabContent, _rankingStatusText,
           _myTierImage, _myTierText, _promotionInfoText, topRankPanel, _loopGridView, _myRankingSlotTemplate,
           _myRankingSlotContainer, _myRankingStatusText, _dailyScoreDetailButton, _tierSelectButtons,
           _gradeSlots, inActivated, activated)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void SwitchTab(TabType tab);
    void ClosePopup();

    // How many of a tier's top players move up.
    static int32_t GetPromotionGradeCount(ETierType tier);
    // The list's lines: a header per band, then the entries that fall in it, walked in one pass.
    static std::vector<HordeRankingScrollItem> BuildScrollItems(
        const std::vector<HordeRankingHeaderInfo>& headers, const std::vector<HordeRankingItem>& entries);
    // The bands of a tier from its grade rows 1 to 4 (a grade without a row is skipped; a band
    // whose next grade has no row stays open).
    static std::vector<HordeRankingHeaderInfo> BuildHeaders(ETierType tier);
    static std::vector<HordeRankingHeaderInfo> HeadersFrom(
        const std::array<const HordeTierRewardDataSO*, 4>& rows);
    // Whole hours (past 24 too), minutes and seconds, in the countdown's text.
    static std::string RemainTimeText(int32_t seconds);

    TabType CurrentTab() const { return _currentTab; }
    const std::vector<HordeRankingScrollItem>& ScrollItems() const { return _rankingScrollItems; }

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void BindButtons();
    void UnbindButtons();
    void CleanUp();
    void AddItemTemplates();
    void StartCountdown();
    void StopCountdown();
    engine::Task<> CountdownAsync(engine::CancelToken token);
    void UpdateRemainTimeDisplay(int32_t seconds);
    engine::Task<> DataFlowAsync(uint32_t showing);
    void SetRankingHeaderInfoList();
    engine::Task<> CashingData(uint32_t showing);
    void ApplyRankResponse(const HordeRankResponse& reply);
    void ApplyOverrideRankingData();
    void SetTopRankerPanel(const HordeRankingItem& item);
    void SetScrollItems(const std::vector<HordeRankingItem>& entries);
    void CreateScrollView();
    LoopGridViewItem* OnGetItemByRowColumn(LoopGridView& grid, int index);
    void SetMyRankingSlot(int32_t myRanking, int32_t myScore,
                          const std::vector<HordeDailyScore>& myDailyScores, bool bindDailyScores,
                          bool showCurrentTier);
    void ShowTier(ETierType tier);
    void UpdatePromotionInfoText(ETierType tier);
    void LoadRewardTabData();
    void OnTierButtonSelected(HordeTierSelectButton* button);
    void UpdateGradeSlots(ETierType tier);
    void ShowStatus(const engine::Ref<engine::UiText>& text, const std::string& value);
    ETierType CurrentTier() const;

    std::vector<HordeRankingScrollItem> _rankingScrollItems;
    std::vector<HordeRankingHeaderInfo> _rankingHeaderInfoList;
    TabType _currentTab = TabType::Ranking;
    engine::Ref<HordeTierSelectButton> _currentSelectedTierButton;
    int32_t _myGrade = 0;
    bool _useOverrideRankingData = false;
    std::vector<HordeRankingItem> _overrideRankingResult;
    std::optional<HordeMyRankInfo> _overrideMyRankInfo;
    engine::Fresh<std::shared_ptr<engine::CancelSource>> _countdownCts;
    uint32_t _showing = 0;
};

}  // namespace cb
