/*
 * Fills the ranking popup and switches between its two tabs. On opening, a ranking handed in as a
 * parameter is passed to the board before the board is initialised, since that is when the board
 * chooses between using it and loading one. The board reads the rank bands first, then takes the
 * entries from RankingManager, merges both into one flat list of rows and lets the grid ask for
 * rows by index. The reward panel is filled from the Ark's reward table alone. Tab clicks change
 * only visibility and colours and load nothing.
 */
#include "modes/ark/ui/ranking/ark_ranking_info_popup.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "meta/rankings/ranking_manager.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/loop_grid_view.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(ArkRankingInfoPopup);
REGISTER_COMPONENT(ArkRankingBoardPanel);
REGISTER_COMPONENT(ArkRankingRewardPanel);

namespace {

// The board's two messages come from the game's text table as they stand.
std::string StatusText(std::string_view key) {
    return LocalizationManager::GetLocalizedText(LocalizationManager::kTableName, key);
}

}  // namespace

// ---- the board ----

void ArkRankingBoardPanel::Init() {
    // The bands have to be in place first: with a handed-in ranking CachingData has no wait before
    // it lays the entries into them.
    SetRankingHeaderInfoList();
    CachingData().Forget();
}

void ArkRankingBoardPanel::SetRankingHeaderInfoList() {
    auto ark = Managers::Find<ArkManager>();
    if (!ark) return;
    // CleanupData leaves the bands alone, so without this clear a second opening would append them
    // all again.
    _arkRankingHeaderInfo.clear();
    for (const ArkRankingGroupSO* group : ark->GetArkRankingGroupList())
        _arkRankingHeaderInfo.push_back({group->startRanking, group->endRanking, group->minClearStage});
}

engine::Task<> ArkRankingBoardPanel::CachingData() {
    // Taken before the wait, because afterwards `this` alone could not tell whether the panel
    // still exists.
    engine::Ref<ArkRankingBoardPanel> self(this);
    auto rankings = Managers::Find<RankingManager>();
    if (!rankings) {
        ShowFailure();
        co_return;
    }
    // Stays true for a handed-in ranking, so an empty one reads as a board with nobody on it and
    // not as a failed load.
    bool answered = true;
    if (_overrideRankingResponse) {
        // Goes through the manager so that the code below reads the entries and the own rank the
        // same way for both sources. The reset makes the response serve for one filling only.
        rankings->ApplyArkRankingResponse(_overrideRankingResponse);
        _overrideRankingResponse.reset();
    } else {
        answered = co_await rankings->StartLoadArkRankingInfoAsync();
        // The popup may have closed meanwhile: the load then fills the hidden board.
        if (!self) co_return;
    }
    _rankingItems = *rankings->GetArkRankingItems();
    SetScrollItems();
    if (_rankingItems.empty()) {
        // The result of the load matters only when the list is empty: entries the manager holds
        // are shown even if `answered` is false.
        if (answered)
            ShowNoEntries();
        else
            ShowFailure();
        co_return;
    }
    if (_rankingStatusText) _rankingStatusText->GetNode()->SetActive(false);
    ArkUi::Show(_rankingStatusOverlay, false);
    CreateScrollView();
    // With players on the board but no own rank, the default message key of SetMyRankingSlot
    // applies.
    SetMyRankingSlot(rankings->GetArkMyRankingItem());
}

// Nothing to show: the message stands over the empty list.
void ArkRankingBoardPanel::ShowStatus(std::string_view key) {
    // The overlay depends on the text: without a text widget neither is shown, which is why
    // CleanupData hides both under the same check.
    if (!_rankingStatusText) return;
    _rankingStatusText->GetNode()->SetActive(true);
    _rankingStatusText->SetText(StatusText(key));
    ArkUi::Show(_rankingStatusOverlay, true);
}

void ArkRankingBoardPanel::ShowFailure() { ShowStatus("ranking_data_failed"); }

// The server answered with nobody on the board (a season not yet begun, or one that nobody has
// climbed yet): that is no failure to load, and the player has no rank on it either.
void ArkRankingBoardPanel::ShowNoEntries() {
    ShowStatus("ranking_no_entries");
    SetMyRankingSlot(std::nullopt, "my_ranking_not_found");
}

// The own row stands whenever it is filled: a failed opening before does not keep it hidden.
void ArkRankingBoardPanel::SetMyRankingSlot(const std::optional<ArkMyRankingItem>& mine,
                                            std::string_view missingKey) {
    // Needs both a rank and a row widget to show it in; if either is missing, the message takes
    // the row's place.
    if (mine && _myRankingDisplaySlot) {
        ArkUi::Show(_myRankingStatusTransform, true);
        if (_myRankingStatusText) _myRankingStatusText->GetNode()->SetActive(false);
        _myRankingDisplaySlot->Init(*mine);
        return;
    }
    ArkUi::Show(_myRankingStatusTransform, false);
    if (!_myRankingStatusText) return;
    _myRankingStatusText->GetNode()->SetActive(true);
    _myRankingStatusText->SetText(StatusText(missingKey));
}

// Both lists must ascend, and the bands must join without gaps. Bands 1-3, 4-10 and 11-0 with
// ranks 1, 2, 4, 12 give seven rows: header, 1, 2, header, 4, header, 12. With bands 1-3 and
// 10-20, a rank 5 fits neither, so a rank 12 after it would not be listed either. A band without
// entries still gets its header, and players of equal rank land in the same band.
std::vector<ArkRankingScrollItem> ArkRankingBoardPanel::BuildScrollItems(
    const std::vector<ArkRankingHeaderInfo>& bands, const std::vector<ArkRankingItem>& entries) {
    std::vector<ArkRankingScrollItem> rows;
    size_t cursor = 0;
    for (const ArkRankingHeaderInfo& band : bands) {
        rows.push_back({true, {}, band});
        // One cursor for all bands: an entry below the band being filled stops the walk for good.
        while (cursor < entries.size()) {
            const ArkRankingItem& entry = entries[cursor];
            // Both ends belong to the band. An end of 0 needs its own test, or every rank from 1
            // up would count as past it.
            if (entry.rank < band.startRanking || (band.endRanking != 0 && entry.rank > band.endRanking))
                break;
            rows.push_back({false, entry, {}});
            ++cursor;
        }
    }
    return rows;
}

void ArkRankingBoardPanel::SetScrollItems() {
    _rankingScrollItems = BuildScrollItems(_arkRankingHeaderInfo, _rankingItems);
}

void ArkRankingBoardPanel::CreateScrollView() {
    if (!_loopGridView) return;
    LoopGridViewSettingParam settings;
    settings.mGridFixedType = GridFixedType::ColumnCountFixed;
    // One column makes the grid's index equal to the position in _rankingScrollItems, so the
    // callback can ignore row and column.
    settings.mFixedRowOrColumnCount = 1;
    _loopGridView->InitGridView(
        static_cast<int>(_rankingScrollItems.size()),
        [this](LoopGridView& grid, int index, int, int) { return OnGetItemByRowColumn(grid, index); },
        settings);
}

LoopGridViewItem* ArkRankingBoardPanel::OnGetItemByRowColumn(LoopGridView& grid, int index) {
    // CleanupData empties the list without telling the grid, so an index from the earlier count
    // can still be asked for; it gets no row.
    if (index < 0 || index >= static_cast<int>(_rankingScrollItems.size())) return nullptr;
    const ArkRankingScrollItem& line = _rankingScrollItems[static_cast<size_t>(index)];
    LoopGridViewItem* item = grid.NewListViewItem(kRowTemplate);
    if (!item) return nullptr;
    if (auto* row = item->GetNode()->GetComponent<ArkRankingDisplaySlot>()) {
        if (line.isHeader)
            row->Init(line.headerInfo);
        else
            row->Init(line.rankingItem);
    }
    return item;
}

void ArkRankingBoardPanel::CleanupData() {
    _rankingItems.clear();
    _rankingScrollItems.clear();
    if (_rankingStatusText) {
        _rankingStatusText->GetNode()->SetActive(false);
        ArkUi::Show(_rankingStatusOverlay, false);
    }
    if (_myRankingStatusText) _myRankingStatusText->GetNode()->SetActive(false);
    _overrideRankingResponse.reset();
}

// ---- the reward bands ----

void ArkRankingRewardPanel::Init() {
    auto ark = Managers::Find<ArkManager>();
    if (!ark) return;
    _arkRankingRewardList = ark->GetArkRankingRewardList();
    for (size_t i = 0; i < _arkRankingRewardList.size() && i < _arkRankingRewardSlots.size(); ++i) {
        // The upper rank handed on is the start of the next band and so lies outside this one,
        // unlike endRanking on the board. Rewards starting at ranks 1, 4 and 11 give (1, 4), (4,
        // 11) and (11, 0), where 0 leaves the last band open. The table must therefore ascend by
        // rank.
        const int32_t maxRank = i + 1 < _arkRankingRewardList.size() ? _arkRankingRewardList[i + 1]->rank : 0;
        if (_arkRankingRewardSlots[i]) _arkRankingRewardSlots[i]->Init(*_arkRankingRewardList[i], maxRank);
    }
}

// ---- the popup ----

void ArkRankingInfoPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void ArkRankingInfoPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    ArkUi::Bind(_closeButton, this, [this] { ClosePopup(); });
    ArkUi::Bind(_backgroundCloseButton, this, [this] { ClosePopup(); });
    ArkUi::Bind(_rankingTabButton, this, [this] { OnClickRankingTabButton(); });
    ArkUi::Bind(_rewardListTabButton, this, [this] { OnClickRewardListTabButton(); });
    const auto* handed = params.Get<ArkRankingResponse>(0);
    // Assigned in both cases, so an opening without a ranking cannot pick up one from an earlier
    // opening.
    _overrideRankingResponse = handed ? std::optional<ArkRankingResponse>(*handed) : std::nullopt;
    SwitchTab(true);
    // Comes before the panels are filled: reward slots under the inactive panel then skip their
    // tag in Init and set it when the tab enables them.
    ShowPanel(true);
    if (_arkRankingBoardPanel) {
        _arkRankingBoardPanel->SetOverrideRankingResponse(_overrideRankingResponse);
        _arkRankingBoardPanel->InitPanel();
    }
    if (_arkRankingRewardPanel) _arkRankingRewardPanel->InitPanel();
}

void ArkRankingInfoPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    _overrideRankingResponse.reset();
    if (_arkRankingBoardPanel) _arkRankingBoardPanel->CleanPanel();
    if (_arkRankingRewardPanel) _arkRankingRewardPanel->CleanPanel();
}

void ArkRankingInfoPopup::SwitchTab(bool ranking) {
    ArkUi::Show(_rankingTabIndicator, ranking);
    ArkUi::Show(_rewardListTabIndicator, !ranking);
    if (_rankingTabText) _rankingTabText->color = ranking ? engine::Color::White() : _dimmedColor;
    if (_rewardTabText) _rewardTabText->color = ranking ? _dimmedColor : engine::Color::White();
}

void ArkRankingInfoPopup::ShowPanel(bool ranking) {
    if (_arkRankingBoardPanel) _arkRankingBoardPanel->GetNode()->SetActive(ranking);
    if (_arkRankingRewardPanel) _arkRankingRewardPanel->GetNode()->SetActive(!ranking);
}

void ArkRankingInfoPopup::OnClickRankingTabButton() {
    AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget();
    SwitchTab(true);
    ShowPanel(true);
}

void ArkRankingInfoPopup::OnClickRewardListTabButton() {
    AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget();
    SwitchTab(false);
    ShowPanel(false);
}

void ArkRankingInfoPopup::ClosePopup() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
