// The Ark season ranking in two tabs: the board (the ranked players in their bands, the player's
// own row apart) and the reward bands with a tag on the player's own. Opened from the lobby it
// loads the running season; opened with a ranking it shows that one and loads nothing.
#pragma once
#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "modes/ark/ark_tables.h"
#include "modes/ark/ui/ranking/ark_ranking_slots.h"
#include "server/services/ark_season_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class LoopGridView;
class LoopGridViewItem;

class ArkRankingBoardPanel : public engine::Component {
public:
    static constexpr const char* kRowTemplate = "ArkRankingDisplaySlot";

    engine::Ref<LoopGridView> _loopGridView;
    engine::Ref<engine::UiText> _rankingStatusText;
    engine::Ref<engine::Node> _rankingStatusOverlay;
    engine::Ref<ArkRankingDisplaySlot> _myRankingDisplaySlot;
    engine::Ref<engine::Node> _myRankingStatusTransform;
    engine::Ref<engine::UiText> _myRankingStatusText;
    FIELDS(_loopGridView, _rankingStatusText, _rankingStatusOverlay, _myRankingDisplaySlot,
           _myRankingStatusTransform, _myRankingStatusText)

    void InitPanel() { Init(); }
    void CleanPanel() { CleanupData(); }
    void SetOverrideRankingResponse(std::optional<ArkRankingResponse> response) {
        _overrideRankingResponse = std::move(response);
    }
    const std::vector<ArkRankingScrollItem>& ScrollItems() const { return _rankingScrollItems; }
    // Lays the entries (in ascending rank) into the bands: a header a band, then its entries.
    static std::vector<ArkRankingScrollItem> BuildScrollItems(const std::vector<ArkRankingHeaderInfo>& bands,
                                                              const std::vector<ArkRankingItem>& entries);

private:
    void Init();
    void CleanupData();
    void SetRankingHeaderInfoList();
    engine::Task<> CachingData();
    void SetScrollItems();
    void CreateScrollView();
    LoopGridViewItem* OnGetItemByRowColumn(LoopGridView& grid, int index);
    // The own row, or the message of `missingKey` when there is none.
    void SetMyRankingSlot(const std::optional<ArkMyRankingItem>& mine,
                          std::string_view missingKey = "my_ranking_load_failed");
    void ShowFailure();
    void ShowNoEntries();
    void ShowStatus(std::string_view key);

    std::vector<ArkRankingItem> _rankingItems;
    std::vector<ArkRankingScrollItem> _rankingScrollItems;
    std::vector<ArkRankingHeaderInfo> _arkRankingHeaderInfo;
    std::optional<ArkRankingResponse> _overrideRankingResponse;
};

class ArkRankingRewardPanel : public engine::Component {
public:
    std::vector<engine::Ref<ArkRankingRewardSlot>> _arkRankingRewardSlots;
    FIELDS(_arkRankingRewardSlots)

    void InitPanel() { Init(); }
    void CleanPanel() { CleanupData(); }

private:
    void Init();
    void CleanupData() { _arkRankingRewardList.clear(); }

    std::vector<const ArkRankingDataSO*> _arkRankingRewardList;
};

class ArkRankingInfoPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton, _rankingTabButton, _rewardListTabButton;
    engine::Ref<engine::UiText> _rankingTabText, _rewardTabText;
    engine::Ref<engine::Node> _rankingTabIndicator, _rewardListTabIndicator;
    engine::Ref<ArkRankingBoardPanel> _arkRankingBoardPanel;
    engine::Ref<ArkRankingRewardPanel> _arkRankingRewardPanel;
    engine::Color _dimmedColor{0.7f, 0.7f, 0.7f, 1};
    FIELDS(_closeButton, _backgroundCloseButton, _rankingTabButton, _rewardListTabButton, _rankingTabText,
           _rewardTabText, _rankingTabIndicator, _rewardListTabIndicator, _arkRankingBoardPanel,
           _arkRankingRewardPanel, _dimmedColor)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void SwitchTab(bool ranking);
    void OnClickRankingTabButton();
    void OnClickRewardListTabButton();
    void ShowPanel(bool ranking);
    void ClosePopup();

    std::optional<ArkRankingResponse> _overrideRankingResponse;
};

}  // namespace cb
