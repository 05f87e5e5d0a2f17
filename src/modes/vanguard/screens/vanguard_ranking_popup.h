// The duel leaderboard: the season's board, its entries ranked on the device into brackets of tier
// and chaos medals under a header each, with the player's own row below; and the season's rank
// rewards by band, the player's band tagged.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "meta/rankings/ui/ranking_display_slot.h"
#include "modes/vanguard/screens/vanguard_popup_base.h"
#include "player/currency/currency_type.h"
#include "server/services/vanguard_tier.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
class LoopGridView;
class LoopGridViewItem;
struct VanguardRankResponse;

struct VanguardRankingItem {
    std::string gamerId, nick_name;
    int32_t profile_icon = 0, profile_border = 0, applied_pass_type = 0, rank = 0, tier = 0, chaos = 0,
            points = 0, combatPower = 0, chipCount = 0;
};

struct VanguardMyRankingItem {
    int32_t rank = 0;
};

struct VanguardRankingHeaderInfo {
    int32_t startRanking = 0, endRanking = 0, minTier = 0, minScore = 0;
};

struct VanguardRankingScrollItem {
    bool isHeader = false;
    VanguardRankingItem rankingItem;
    VanguardRankingHeaderInfo headerInfo;
};

struct VanguardRankingResponse {
    std::vector<VanguardRankingItem> rankingResult;
    VanguardMyRankingItem myRankInfo;
    int32_t totalCount = 0;
};

class VanguardRankingDisplaySlot : public RankingDisplaySlot {
public:
    static constexpr int32_t MAX_DISPLAY_RANK = 500;

    engine::Ref<engine::Node> _entryGroup, _headerGroup;
    engine::Ref<engine::UiImage> _tierBadge, _headerTierBadge, _headerMedal;
    engine::Ref<engine::UiText> _tierNameText, _pointsText, _attackText, _chipCountText, _headerRankingText,
        _headerMinScoreText;
    FIELDS(_profileIconImage, _profileFrameImage, _topRankingImage, _topRankingSprites, _userName,
           _maxClearStage, _rankingText, _entryGroup, _headerGroup, _tierBadge, _headerTierBadge,
           _headerMedal, _tierNameText, _pointsText, _attackText, _chipCountText, _headerRankingText,
           _headerMinScoreText)

    void Init(const VanguardRankingItem& item);
    void Init(const VanguardMyRankingItem& mine);
    void Init(const VanguardRankingHeaderInfo& header);
    void SetRankingInfoActive(bool entry);
    // The own row's rank: past 500 it reads "500+".
    static std::string OwnRankText(int32_t rank);
};

class VanguardRankingBoardPanel : public engine::Component {
public:
    engine::Ref<LoopGridView> _loopGridView;
    engine::Ref<engine::UiText> _statusText;
    engine::Ref<engine::Node> _statusOverlay;
    engine::Ref<VanguardRankingDisplaySlot> _myRankSlot;
    FIELDS(_loopGridView, _statusText, _statusOverlay, _myRankSlot)

    std::function<void()> OnMyRankResolved;

    void InitPanel();
    void CleanPanel();
    static std::vector<VanguardRankingHeaderInfo> BuildHeaderInfoList();
    // The start of the first bracket whose tier and chaos the entry reaches; the last one's else.
    static int32_t QualifyStartRank(const VanguardRankingItem& item,
                                    const std::vector<VanguardRankingHeaderInfo>& brackets);
    // Each entry's rank: the start of the first bracket it qualifies for, after the one above it.
    static void ApplyDisplayRanks(std::vector<VanguardRankingItem>& items,
                                  const std::vector<VanguardRankingHeaderInfo>& brackets);
    static VanguardRankingResponse MapResponse(const VanguardRankResponse& reply,
                                               const std::string& myGamerId);
    static std::vector<VanguardRankingScrollItem> BuildScrollItems(
        const std::vector<VanguardRankingItem>& items,
        const std::vector<VanguardRankingHeaderInfo>& brackets);
    size_t ScrollItemCount() const { return _items.size(); }

private:
    engine::Task<> CachingData();
    void ShowStatus(bool shown);
    void ShowMyRow(bool shown);
    void CreateScrollView();
    LoopGridViewItem* ItemAt(LoopGridView& grid, int index);

    std::vector<VanguardRankingScrollItem> _items;
    std::vector<VanguardRankingHeaderInfo> _brackets;
    bool _gridInited = false;
};

// The first rank of a band and its rewards: up to four items and a profile frame.
struct VanguardRankingRewardDataSO {
    int32_t rank = 0;
    ECurrencyType currency1Type = ECurrencyType::None;
    int32_t rank1Count = 0;
    ECurrencyType currency2Type = ECurrencyType::None;
    int32_t rank2Count = 0;
    ECurrencyType currency3Type = ECurrencyType::None;
    int32_t rank3Count = 0;
    ECurrencyType currency4Type = ECurrencyType::None;
    int32_t rank4Count = 0;
    int32_t rewardFrameId = 0;
    EVanguardTier minTier = EVanguardTier::None;
    int32_t minScore = 0;
    FIELDS(rank, currency1Type, rank1Count, currency2Type, rank2Count, currency3Type, rank3Count,
           currency4Type, rank4Count, rewardFrameId, minTier, minScore)
};

class VanguardRankingRewardSlot : public engine::Component {
public:
    engine::Ref<engine::UiImage> _medalImage, _rewardFrameImage;
    std::vector<std::string> _medalSprites;  // ranks 1 to 3
    engine::Ref<engine::UiText> _rankingText;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardCells;
    engine::Ref<engine::Node> _myRankTag;
    FIELDS(_medalImage, _rewardFrameImage, _medalSprites, _rankingText, _rewardCells, _myRankTag)

    void Init(const VanguardRankingRewardDataSO& row, int32_t maxRank, int32_t myRank);
    // "401-" for an open band, "4" for a band of one rank, else "4-10".
    static std::string BandText(int32_t minRank, int32_t maxRank);
    static bool HoldsRank(int32_t minRank, int32_t maxRank, int32_t myRank);

private:
    int32_t _minRank = 0, _maxRank = 0, _myRank = -1;
};

class VanguardRankingRewardPanel : public engine::Component {
public:
    static constexpr std::string_view RewardSOFolder = "ScriptableObjects/VanguardRankingRewardData";
    std::vector<engine::Ref<VanguardRankingRewardSlot>> _slots;
    FIELDS(_slots)

    void InitPanel(int32_t myRank);
    void CleanPanel() { _rows.clear(); }
    // Every band's row, loaded afresh, by rank from the top.
    static std::vector<VanguardRankingRewardDataSO> LoadSortedRows();

private:
    std::vector<VanguardRankingRewardDataSO> _rows;
};

class VanguardRankingInfoPopup : public VanguardPopupBase {
public:
    engine::Ref<engine::Button> _backgroundButton, _rankingTabButton, _rewardTabButton;
    engine::Ref<VanguardRankingBoardPanel> _boardPanel;
    engine::Ref<VanguardRankingRewardPanel> _rewardPanel;
    engine::Ref<engine::UiText> _rankingTabText, _rewardTabText;
    engine::Ref<engine::Node> _rankingIndicator, _rewardIndicator;
    FIELDS(_closeButton, _backgroundButton, _rankingTabButton, _rewardTabButton, _boardPanel, _rewardPanel,
           _rankingTabText, _rewardTabText, _rankingIndicator, _rewardIndicator)

    void OnClickRankingTab();
    void OnClickRewardTab();
    // The tab's marks: its indicator and a white label, the other's dimmed.
    void SwitchTab(bool board);
    void OpenBoardPanel();
    void OpenRewardPanel();
    static int32_t GetMyRank();

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void RefreshRewardPanelRank();

    engine::Color _dimLabelColor{0.7f, 0.7f, 0.7f, 1};
    bool _bound = false;
};

}  // namespace cb
