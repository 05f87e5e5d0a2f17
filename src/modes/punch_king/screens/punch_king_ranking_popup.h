// The punch king's season ranking: a podium, the ranked list with each best damage, the player's own
// row, and a tab of the season rewards by rank. From the lobby it loads the running week; opened with
// last week's ranking (from the previous-season reward popup) it shows that and loads nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/ui/pointer_event.h"
#include "engine/values/enum_names.h"
#include "modes/punch_king/punch_king_save_data.h"
#include "server/services/punch_king_records.h"
#include "server/services/ranking_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Tween;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BaseTopRankSlot;
class PunchKingDungeonManager;

// One row of the list, also used for the player's own row through a separate prefab. A click opens
// the details of the player it shows.
class PunchKingRankingSlot : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::UiImage> _profileIconImage, _profileFrameImage, _topRankingImage;
    std::vector<std::string> _topRankingSprites;  // entry r-1 is the medal of rank r
    engine::Ref<engine::UiText> _playerNameText, _damageText, _rankText;
    FIELDS(_profileIconImage, _profileFrameImage, _topRankingImage, _topRankingSprites, _playerNameText,
           _damageText, _rankText)

    void Setup(const std::optional<PunchKingRankingResult>& row);
    // Only the click is acted on here, although the press is requested along with it.
    unsigned HandledEvents() const override { return kDown | kClick; }
    void OnPointerClick(engine::PointerEvent& event) override;

private:
    // A copy of the row, kept because the click comes long after Setup's argument is gone. Empty
    // means the row ignores clicks.
    std::optional<PunchKingRankingResult> _currentData;
};

// One band of the reward tab: a range of ranks and up to three reward cells.
class PunchKingRankRewardSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _rankRangeText;
    engine::Ref<engine::Node> _rewardItemsContainer;
    std::string _itemDisplayPrefab = "ItemCell";
    FIELDS(_rankRangeText, _rewardItemsContainer, _itemDisplayPrefab)

    void Init(const PunchKingRankingData* row, int32_t nextCutline);

private:
    void OnDestroy() override;
    void DestroyItems();

    // The cells this slot made; DestroyItems destroys and forgets them, both before a refill and
    // when the slot itself goes.
    std::vector<engine::Ref<engine::Node>> _createdItems;
};

// SwitchTab treats whatever is not Ranking as the reward tab, so a third value would need its own
// handling there.
CB_ENUM(EPunchKingRankingTab, int32_t, Ranking = 0, Reward = 1)

class PunchKingRankingPopup : public UIBase {
public:
    using TabType = EPunchKingRankingTab;
    // Length of the indicator's slide in seconds.
    static constexpr float TAB_ANIMATION_DURATION = 0.2f;

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::Button> _closeButton, _rulesButton, _rulesPanelCloseButton, _rulesPanelBackground,
        _rankingTabButton, _rewardTabButton;
    // The indicator is held as a node, since SwitchTab animates its scale and not its picture.
    engine::Ref<engine::Node> _rulesPanel, _tabIndicatorImage, _rankingTabContent, _rewardTabContent;
    engine::Ref<engine::UiText> _rankingStatusText, _myRankingStatusText;
    std::vector<engine::Ref<BaseTopRankSlot>> _topRankSlots;  // index 0 is rank 1
    engine::Ref<engine::Node> _rankingScrollContent, _myRankingTransform, _rewardScrollContent;
    std::string _rankingSlotPrefab = "PunchKingRankingSlot";
    // Needs a PunchKingRankingSlot on it like the list's prefab, because BuildOwnRow fills it
    // through the same Setup.
    std::string _myPunchKingRankDisplaySlotPrefab = "PunchKingMyRankingSlot";
    std::string _rewardSlotPrefab = "PunchKingRankRewardSlot";
    FIELDS(_popupContainer, _closeButton, _rulesButton, _rulesPanelCloseButton, _rulesPanelBackground,
           _rankingTabButton, _rewardTabButton, _rulesPanel, _tabIndicatorImage, _rankingTabContent,
           _rewardTabContent, _rankingStatusText, _myRankingStatusText, _topRankSlots, _rankingScrollContent,
           _myRankingTransform, _rewardScrollContent, _rankingSlotPrefab, _myPunchKingRankDisplaySlotPrefab,
           _rewardSlotPrefab)

    // A podium place's row; a skin id that is no number counts 0.
    static RankingItem ToRankingItem(const PunchKingRankingResult& row);
    // Switches visibility only; both tabs are filled by LoadAsync whichever one is showing.
    void SwitchTab(TabType tab);
    void ShowRulesPanel();
    void HideRulesPanel();
    TabType CurrentTab() const { return _currentTab; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void AddListeners();
    void RemoveListeners();
    // Started by Opened and not awaited, so the popup can close or be destroyed before it ends.
    engine::Task<> LoadAsync();
    void BuildList(const std::vector<PunchKingRankingResult>& rows);
    // Call it after BuildList, which would otherwise destroy the new row.
    void BuildOwnRow(const std::optional<PunchKingMyRankInfo>& standing);
    void BuildRewardTab();
    // A null key hides the line.
    void ShowStatus(const engine::Ref<engine::UiText>& line, const char* key);
    void CleanUp();

    TabType _currentTab = TabType::Ranking;
    // Set by LoadAsync and possibly null; the builders that need it test it themselves.
    engine::Ref<PunchKingDungeonManager> _punchKingManager;
    std::optional<PunchKingGetRankResponse> _rankingResponse;
    // Nodes this popup made and must destroy. The first list holds the ranked rows and the own row
    // together.
    std::vector<engine::Ref<engine::Node>> _createdRankingSlots, _createdRewardSlots;
    // Kept so that a quick second switch, or closing, can stop the slide.
    engine::Ref<engine::Tween> _tabIndicatorTween;
    // Tells a handed-over ranking that is empty from none at all, which the two fields below
    // cannot do alone.
    bool _useOverrideRankingData = false;
    std::vector<PunchKingRankingResult> _overrideRankingResult;
    std::optional<PunchKingMyRankInfo> _overrideMyRankInfo;
};

}  // namespace cb
