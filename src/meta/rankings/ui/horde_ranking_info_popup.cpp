/*
 * Fills a popup with a horde ranking, either fetched from the server or handed in by the caller,
 * and clears it again on closing. Opened stores any handed-in result, starts the countdown and
 * launches DataFlowAsync, which builds the tier's bands first, then the podium, the list and the
 * player's row, and the reward tab last. The list is a flat vector of header and entry lines that
 * the grid reads back by index through OnGetItemByRowColumn. The counter _showing ties a load to
 * its opening: Opened, Closed and OnDestroy raise it, and a load that resumes with an older number
 * stops.
 */
#include "meta/rankings/ui/horde_ranking_info_popup.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/rankings/ui/base_top_rank_slot.h"
#include "meta/rankings/ui/horde_rank_reward_slot.h"
#include "meta/rankings/ui/horde_ranking_display_slot.h"
#include "meta/rankings/ui/horde_ranking_rows.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "modes/dungeons/ui/horde_tier_widgets.h"
#include "server/server_manager.h"
#include "ui/framework/loop_grid_view.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(HordeRankingHeaderSlot);
REGISTER_SCREEN(HordeRankingInfoPopup, "_remainTimeGO", "_tabIndicatorImage", "_myTierImage",
                "_promotionInfoText", "_dailyScoreDetailButton");

namespace {

// HeadersFrom is declared with a literal 4 for the same array, so this number and that signature
// have to change together or the calls no longer compile.
constexpr int32_t kGrades = 4;
constexpr int32_t kPodiumPlaces = 3;
constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kSecondsPerMinute = 60;
constexpr double kCountdownTickSeconds = 1;
constexpr const char* kHeaderTemplate = "HordeRankingHeaderSlot";
constexpr const char* kRowTemplate = "HordeRankingDisplaySlot";
// This text and the next are shown as they stand, while the other status texts go through the
// localization table by key.
constexpr const char* kTemplateMissing = "UI 설정 오류";
constexpr const char* kRowFailed = "랭킹 표시 오류";

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

void Show(const engine::Ref<engine::Node>& node, bool visible) {
    if (node) node->SetActive(visible);
}

// The reward rows of a tier's grades, grade 1 first; a grade without a row is none.
std::array<const HordeTierRewardDataSO*, kGrades> GradeRowsOf(HordeDungeonManager& horde, ETierType tier) {
    std::array<const HordeTierRewardDataSO*, kGrades> rows{};
    for (int32_t grade = 1; grade <= kGrades; ++grade) rows[grade - 1] = horde.GetRankRewardData(tier, grade);
    return rows;
}

// A grade's band ends a rank before the next grade's starts; the last band is open (0).
int32_t BandEnd(const HordeTierRewardDataSO* next) { return next ? next->rankingCutline - 1 : 0; }

}  // namespace

// ---------------------------------------------------------------- a band's header

void HordeRankingHeaderSlot::Init(const HordeRankingHeaderInfo& header) {
    // An end of 0 picks the second text, which takes the start rank alone; a closed band passes
    // both ends to the first.
    if (_headerRankingText)
        _headerRankingText->SetText(
            header.endRanking != 0
                ? LocalizationManager::GetLocalizedTextFormat(headerRank1, header.startRanking,
                                                              header.endRanking)
                : LocalizationManager::GetLocalizedTextFormat(headerRank2, header.startRanking));
    // The points are grouped by thousands before they go into the localized sentence, so 12000
    // reads as 12,000.
    if (_headerMinClearPointText)
        _headerMinClearPointText->SetText(LocalizationManager::GetLocalizedTextFormat(
            headerNeedPoint, engine::Compose("{0:N0}", header.minClearPoint)));
}

// ---------------------------------------------------------------- the rules that need no screen

int32_t HordeRankingInfoPopup::GetPromotionGradeCount(ETierType tier) {
    // A tier outside these cases gives 0, which UpdatePromotionInfoText takes as the sign to hide
    // the hint.
    switch (tier) {
        case ETierType::Bronze:
        case ETierType::Silver:
        case ETierType::Gold:
            return 50;
        case ETierType::Emerald:
        case ETierType::Diamond:
        case ETierType::Master:
            return 20;
        case ETierType::Challenger:
            return 5;
        default:
            return 0;
    }
}

std::vector<HordeRankingHeaderInfo> HordeRankingInfoPopup::BuildHeaders(ETierType tier) {
    auto horde = Managers::Find<HordeDungeonManager>();
    // Without the manager there are no bands, and BuildScrollItems then returns no lines however
    // many entries it is given.
    if (!horde) return {};
    return HeadersFrom(GradeRowsOf(*horde, tier));
}

// Takes each end from the following row, so cutlines 1, 11, 51 and 101 become the bands 1-10,
// 11-50, 51-100 and 101 with end 0. It looks up no manager and works on the rows alone.
std::vector<HordeRankingHeaderInfo> HordeRankingInfoPopup::HeadersFrom(
    const std::array<const HordeTierRewardDataSO*, 4>& rows) {
    std::vector<HordeRankingHeaderInfo> headers;
    for (size_t g = 0; g < rows.size(); ++g) {
        if (!rows[g]) continue;
        const HordeTierRewardDataSO* next = g + 1 < rows.size() ? rows[g + 1] : nullptr;
        headers.push_back({rows[g]->rankingCutline, BandEnd(next), rows[g]->minClearPoint});
    }
    return headers;
}

// Entries have to come in ascending rank, since the index only moves forward. With bands 1-10 and
// 11-open and entries ranked 1, 10 and 11, the lines are header, 1, 10, header, 11. A band without
// entries still gets its header.
std::vector<HordeRankingScrollItem> HordeRankingInfoPopup::BuildScrollItems(
    const std::vector<HordeRankingHeaderInfo>& headers, const std::vector<HordeRankingItem>& entries) {
    std::vector<HordeRankingScrollItem> lines;
    size_t p = 0;  // one walk across all bands: an entry below a band's start ends it and every later one
    for (const HordeRankingHeaderInfo& header : headers) {
        lines.push_back({true, header, {}});
        while (p < entries.size()) {
            const int32_t rank = entries[p].rank;
            // The upper limit is tested only for a closed band. An entry past it is not consumed:
            // p stays on it, and the next header's loop tries it again.
            if (rank < header.startRanking || (header.endRanking != 0 && rank > header.endRanking)) break;
            lines.push_back({false, {}, entries[p]});
            ++p;
        }
    }
    return lines;
}

// The hours are not wrapped at a day: 93784 seconds give 26 hours, 3 minutes and 4 seconds.
std::string HordeRankingInfoPopup::RemainTimeText(int32_t seconds) {
    return LocalizationManager::GetLocalizedTextFormat("horde_countdown_format", seconds / kSecondsPerHour,
                                                       (seconds % kSecondsPerHour) / kSecondsPerMinute,
                                                       seconds % kSecondsPerMinute);
}

ETierType HordeRankingInfoPopup::CurrentTier() const {
    auto horde = Managers::Find<HordeDungeonManager>();
    // Bronze stands in while the manager is absent, so callers get a usable tier in either case.
    return horde ? horde->RankingService().CurrentTier() : ETierType::Bronze;
}

// ---------------------------------------------------------------- showing and hiding

void HordeRankingInfoPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    AddItemTemplates();
    SwitchTab(TabType::Ranking);
    ShowStatus(_rankingStatusText, Text("loading_horde_ranking_data"));
    ShowStatus(_myRankingStatusText, Text("loading_my_ranking"));
}

// The grid's two row kinds stand asleep in its content, under the names the provider asks for.
void HordeRankingInfoPopup::AddItemTemplates() {
    auto* scroll = _loopGridView ? _loopGridView->GetNode()->GetComponent<engine::ScrollView>() : nullptr;
    if (!scroll || !scroll->content) return;
    for (const char* name : {kHeaderTemplate, kRowTemplate}) {
        engine::Node* line = engine::TemplateLibrary::Main().Instantiate(name, scroll->content->GetNode());
        // A template that cannot be made is passed over, and the other kind is still added.
        if (!line) continue;
        line->SetName(name);
        line->SetActive(false);
        _loopGridView->mItemPrefabList.emplace_back(line);
    }
}

void HordeRankingInfoPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    BindButtons();
    _useOverrideRankingData = false;
    // The previous season may arrive as an optional or as the bare record, so both types are tried
    // on the first parameter. An empty optional falls through to the second lookup, and with
    // neither the server's board is loaded.
    const auto* kept = params.Get<std::optional<HordePrevRankingInfo>>(0);
    const HordePrevRankingInfo* previous = kept && *kept ? &**kept : params.Get<HordePrevRankingInfo>(0);
    if (previous) {
        // Both parts are copied into members, because ApplyOverrideRankingData later writes
        // missing ranks into the stored list.
        _overrideRankingResult = previous->rankingResult;
        _overrideMyRankInfo = previous->myRankInfo;
        _useOverrideRankingData = true;
    }
    StartCountdown();
    // The number is raised before the call, so the new load carries the current value and a load
    // still waiting from an earlier opening no longer matches.
    DataFlowAsync(++_showing).Forget();
}

void HordeRankingInfoPopup::Closed(const UIParams& params) {
    // Raised before anything is cleared, so that a server reply arriving after this point finds
    // another number and does not refill the emptied popup.
    ++_showing;
    StopCountdown();
    UnbindButtons();
    CleanUp();
    UIBase::Closed(params);
}

// Repeats the steps of Closed so that the teardown does not depend on it having run. Each step
// tolerates a second run: a stopped countdown returns early and cleared lists stay empty.
void HordeRankingInfoPopup::OnDestroy() {
    ++_showing;
    StopCountdown();
    UnbindButtons();
    CleanUp();
}

void HordeRankingInfoPopup::BindButtons() {
    if (_closeButton) _closeButton->onClick.Connect(this, &HordeRankingInfoPopup::ClosePopup);
    HordeRankingRows::BindTabButtons(_rankingTabButton.Get(), _rewardTabButton.Get(), this, TabType::Ranking,
                                     TabType::Reward);
}

// The close button loses only this popup's handlers, while the tab buttons lose all of theirs.
// Opened connects them again, so leaving this out would stack a second handler at the next
// opening.
void HordeRankingInfoPopup::UnbindButtons() {
    if (_closeButton) _closeButton->onClick.DisconnectOwner(this);
    if (_rankingTabButton) _rankingTabButton->onClick.Clear();
    if (_rewardTabButton) _rewardTabButton->onClick.Clear();
}

void HordeRankingInfoPopup::CleanUp() {
    // The lines go before the grid's count is set to 0; should the grid ask for a row in between,
    // the range check in OnGetItemByRowColumn answers with nullptr.
    _rankingScrollItems.clear();
    if (_loopGridView) _loopGridView->SetListItemCount(0);
    // The own row is made anew by SetMyRankingSlot for each showing, so the one left here has to
    // be destroyed or the rows would pile up in the container.
    if (_myRankingSlotContainer) {
        const auto children = _myRankingSlotContainer->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Destroy();
    }
    _currentSelectedTierButton = {};
    _useOverrideRankingData = false;
    if (_rankingStatusText) _rankingStatusText->GetNode()->SetActive(false);
    if (_myRankingStatusText) _myRankingStatusText->GetNode()->SetActive(false);
}

void HordeRankingInfoPopup::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide<HordeRankingInfoPopup>();
}

void HordeRankingInfoPopup::ShowStatus(const engine::Ref<engine::UiText>& text, const std::string& value) {
    RankingUIHelper::ShowStatus(text.Get(), value);
}

// ---------------------------------------------------------------- the tabs

void HordeRankingInfoPopup::SwitchTab(TabType tab) {
    if (_rankingTabText) _rankingTabText->color = tab == TabType::Ranking ? activated : inActivated;
    if (_rewardTabText) _rewardTabText->color = tab == TabType::Reward ? activated : inActivated;
    Show(_remainTimeGO, tab == TabType::Ranking);
    // Colours and the countdown are set even for the tab already chosen. OnCreate's call ends
    // here, because _currentTab starts as Ranking; the contents and the indicator move only on a
    // real change.
    if (tab == _currentTab) return;
    _currentTab = tab;
    Show(_rankingTabContent, tab == TabType::Ranking);
    Show(_rewardTabContent, tab == TabType::Reward);
    HordeRankingRows::SlideTabIndicator(_tabIndicatorImage.Get(), tab == TabType::Ranking);
}

// ---------------------------------------------------------------- the countdown

void HordeRankingInfoPopup::StartCountdown() {
    // Ends an earlier loop first, so that two loops never write the same text.
    StopCountdown();
    auto horde = Managers::Find<HordeDungeonManager>();
    if (!horde) return;
    // Written once at once, because the loop waits a full tick before its own first update.
    UpdateRemainTimeDisplay(horde->GetSecondsUntilNextFriday());
    *_countdownCts = std::make_shared<engine::CancelSource>();
    CountdownAsync((*_countdownCts)->Token()).Forget();
}

void HordeRankingInfoPopup::StopCountdown() {
    if (!*_countdownCts) return;
    (*_countdownCts)->Cancel();
    // Dropping the source after the cancel is what lets a repeated call return at the top.
    _countdownCts->reset();
}

engine::Task<> HordeRankingInfoPopup::CountdownAsync(engine::CancelToken token) {
    try {
        while (!token.IsCancelled()) {
            co_await engine::Delay(kCountdownTickSeconds, token);
            // The manager is looked up at every tick and the time read afresh, so the display does
            // not drift with late ticks, and a tick without the manager leaves the text as it was.
            if (auto horde = Managers::Find<HordeDungeonManager>())
                UpdateRemainTimeDisplay(horde->GetSecondsUntilNextFriday());
        }
    } catch (const std::exception&) {
        // Cancelled with its showing, or gone with the popup.
    }
}

void HordeRankingInfoPopup::UpdateRemainTimeDisplay(int32_t seconds) {
    if (_remainTimeText) _remainTimeText->SetText(RemainTimeText(seconds));
}

// ---------------------------------------------------------------- the data

engine::Task<> HordeRankingInfoPopup::DataFlowAsync(uint32_t showing) {
    // The bands come before either source of entries, since SetScrollItems sorts the entries into
    // the list kept here.
    SetRankingHeaderInfoList();
    if (_useOverrideRankingData)
        ApplyOverrideRankingData();
    else
        co_await CashingData(showing);
    // Runs after the ranking because the highlighted grade depends on _myGrade, which
    // ApplyRankResponse sets. A failed request still reaches this line, so the reward tab is
    // filled without a board. The number is checked again, as the popup may have closed during the
    // wait.
    if (showing == _showing && !IsDestroyPending()) LoadRewardTabData();
}

// The bands of the player's current tier, at every opening (a previous season's too).
void HordeRankingInfoPopup::SetRankingHeaderInfoList() {
    _rankingHeaderInfoList = BuildHeaders(CurrentTier());
}

engine::Task<> HordeRankingInfoPopup::CashingData(uint32_t showing) {
    auto server = Managers::Find<ServerManager>();
    if (!server) {
        if (_rankingStatusText) _rankingStatusText->SetText(Text("horde_ranking_failed"));
        co_return;
    }
    try {
        ServerReply<HordeRankResponse> reply = co_await server->GetHordeRankAsync();
        // The popup may have been closed, reopened or marked for destruction during the wait, so
        // this comes before any widget is touched.
        if (showing != _showing || IsDestroyPending()) co_return;
        if (!reply || reply->hasError || !reply->data) {
            if (_rankingStatusText) _rankingStatusText->SetText(Text("horde_ranking_failed"));
            co_return;
        }
        ApplyRankResponse(*reply->data);
    } catch (const engine::TaskCanceled&) {
        // Passed on rather than shown as a failure; it also leaves DataFlowAsync before the reward
        // tab is loaded.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Debug("the horde ranking could not be shown: {}", error.what());
        // An error from an earlier opening is logged but must not overwrite the status of the
        // current one.
        if (showing == _showing) ShowStatus(_rankingStatusText, Text("horde_ranking_failed"));
    }
}

void HordeRankingInfoPopup::ApplyRankResponse(const HordeRankResponse& reply) {
    if (!reply.ranking.empty()) {
        if (_rankingStatusText) _rankingStatusText->GetNode()->SetActive(false);
        for (const HordeRankingItem& item : reply.ranking)
            if (item.rank <= kPodiumPlaces) SetTopRankerPanel(item);
        // The lines have to be stored before CreateScrollView, which takes its row count from
        // them.
        SetScrollItems(reply.ranking);
        CreateScrollView();
    } else if (_rankingStatusText) {
        _rankingStatusText->SetText(Text("horde_ranking_failed"));
    }
    // Outside the branch above, so the player's own standing is handled even when the board came
    // back empty.
    SetMyRankingSlot(reply.myRank, reply.myScore, reply.myDailyScores, true, true);
    // Grades count from 1, so 0 matches none of them and no reward slot is marked as the player's.
    _myGrade = reply.tierInfo ? reply.tierInfo->grade : 0;
}

void HordeRankingInfoPopup::ApplyOverrideRankingData() {
    if (_rankingStatusText) _rankingStatusText->GetNode()->SetActive(false);
    if (_myRankingStatusText) _myRankingStatusText->GetNode()->SetActive(false);
    if (_dailyScoreDetailButton) _dailyScoreDetailButton->GetNode()->SetActive(false);
    for (size_t i = 0; i < _overrideRankingResult.size(); ++i) {
        // A reference, so that a rank filled in below is kept in the stored list and
        // SetScrollItems sees it.
        HordeRankingItem& item = _overrideRankingResult[i];
        if (item.gamerId.empty() && item.nick_name.empty()) continue;
        // An entry without a rank takes its position in the list: index 4 becomes rank 5.
        if (item.rank < 1) item.rank = static_cast<int32_t>(i + 1);
        if (item.rank <= kPodiumPlaces) SetTopRankerPanel(item);
    }
    SetScrollItems(_overrideRankingResult);
    CreateScrollView();
    if (_overrideMyRankInfo) {
        // The tier comes from the stored record. The false passed as the last argument below keeps
        // SetMyRankingSlot from replacing it with the present tier.
        ShowTier(static_cast<ETierType>(_overrideMyRankInfo->tier));
        if (_overrideMyRankInfo->rank > 0)
            return SetMyRankingSlot(_overrideMyRankInfo->rank, _overrideMyRankInfo->score, {}, false, false);
    }
    ShowStatus(_myRankingStatusText, Text("my_ranking_not_found"));
}

void HordeRankingInfoPopup::SetTopRankerPanel(const HordeRankingItem& item) {
    if (topRankPanel.empty()) return;
    // Ranks up to 1 take the first seat, rank 2 index 1 and rank 3 index 2. The test that follows
    // turns away higher ranks and seats the panel list does not have.
    const size_t place = item.rank <= 1 ? 0 : static_cast<size_t>(item.rank - 1);
    if (place >= static_cast<size_t>(kPodiumPlaces) || place >= topRankPanel.size() || !topRankPanel[place])
        return;
    // A seat that fails to fill is given up quietly, so the other seats, the list and the own row
    // still get built.
    try {
        topRankPanel[place]->GetNode()->SetActive(true);
        topRankPanel[place]->Init(HordeRankingRows::PodiumItem(item));
    } catch (const std::exception&) {
    }
}

void HordeRankingInfoPopup::SetScrollItems(const std::vector<HordeRankingItem>& entries) {
    _rankingScrollItems = BuildScrollItems(_rankingHeaderInfoList, entries);
}

void HordeRankingInfoPopup::CreateScrollView() {
    if (!_loopGridView) return;
    LoopGridViewSettingParam settings;
    settings.mGridFixedType = GridFixedType::ColumnCountFixed;
    // One column makes the grid's index equal to the line's index in _rankingScrollItems, which
    // the provider relies on.
    settings.mFixedRowOrColumnCount = 1;
    _loopGridView->InitGridView(
        static_cast<int>(_rankingScrollItems.size()),
        [this](LoopGridView& grid, int index, int, int) { return OnGetItemByRowColumn(grid, index); },
        settings);
}

LoopGridViewItem* HordeRankingInfoPopup::OnGetItemByRowColumn(LoopGridView& grid, int index) {
    if (index < 0 || index >= static_cast<int>(_rankingScrollItems.size())) return nullptr;
    const HordeRankingScrollItem& line = _rankingScrollItems[static_cast<size_t>(index)];
    // The line's kind picks the template, and Init then writes this line's data into the item
    // whether or not it showed another line before.
    LoopGridViewItem* item = grid.NewListViewItem(line.isHeader ? kHeaderTemplate : kRowTemplate);
    if (!item) return nullptr;
    if (line.isHeader) {
        if (auto* header = item->GetNode()->GetComponent<HordeRankingHeaderSlot>())
            header->Init(line.headerInfo);
    } else if (auto* row = item->GetNode()->GetComponent<HordeRankingDisplaySlot>()) {
        row->Init(line.rankingItem);
    }
    return item;
}

void HordeRankingInfoPopup::SetMyRankingSlot(int32_t myRanking, int32_t myScore,
                                             const std::vector<HordeDailyScore>& myDailyScores,
                                             bool bindDailyScores, bool showCurrentTier) {
    // A rank of 0 or less means the player has no place on the board, so the status text stands
    // instead of a row.
    if (myRanking <= 0) return ShowStatus(_myRankingStatusText, Text("my_ranking_not_found"));
    if (_myRankingSlotTemplate.empty()) return ShowStatus(_myRankingStatusText, kTemplateMissing);
    if (!_myRankingSlotContainer) return;
    try {
        const HordeRankingItem mine = HordeRankingRows::OwnEntry(myRanking, myScore);
        if (_myRankingStatusText) _myRankingStatusText->GetNode()->SetActive(false);
        std::vector<engine::Ref<engine::Node>> made;  // the container's children are the own row's
        if (auto* slot = RankingUIHelper::InstantiateRow<HordeRankingDisplaySlot>(
                _myRankingSlotTemplate, _myRankingSlotContainer.Get(), made)) {
            slot->GetNode()->SetName("Mine");
            slot->Init(mine);
            // The button is bound only when there are days to show; the override path passes false
            // and an empty list.
            if (bindDailyScores && _dailyScoreDetailButton && !myDailyScores.empty())
                HordeRankingRows::BindDailyScores(_dailyScoreDetailButton.Get(), this, myDailyScores);
        }
        // A previous season's standing keeps the tier it was shown with.
        if (showCurrentTier) ShowTier(CurrentTier());
    } catch (const std::exception&) {
        // Replaces the status hidden a few steps earlier, so a row that failed leaves a message in
        // its place.
        ShowStatus(_myRankingStatusText, kRowFailed);
    }
}

void HordeRankingInfoPopup::ShowTier(ETierType tier) {
    if (_myTierImage) _myTierImage->Initialize(tier, nullptr);
    if (_myTierText)
        _myTierText->SetText(
            LocalizationManager::GetLocalizedTextFormat(MYTIER, TextUtility::GetTierLocalizedTierName(tier)));
    UpdatePromotionInfoText(tier);
}

void HordeRankingInfoPopup::UpdatePromotionInfoText(ETierType tier) {
    if (!_promotionInfoText) return;
    const int32_t count = GetPromotionGradeCount(tier);
    // The node is switched both ways, so a hint hidden for one tier comes back for a tier that has
    // a count.
    _promotionInfoText->GetNode()->SetActive(count >= 1);
    if (count >= 1)
        _promotionInfoText->SetText(LocalizationManager::GetLocalizedTextFormat(TIER_DESC, count));
}

// ---------------------------------------------------------------- the reward tab

void HordeRankingInfoPopup::LoadRewardTabData() {
    if (!Managers::Find<HordeDungeonManager>() || _tierSelectButtons.empty()) return;
    try {
        const ETierType tier = CurrentTier();
        for (size_t t = 0; t < _tierSelectButtons.size(); ++t) {
            if (!_tierSelectButtons[t]) continue;
            // The button's position is its tier's numeric value, so the list's order has to follow
            // ETierType. An empty place is skipped without shifting the ones after it.
            const auto buttonTier = static_cast<ETierType>(t);
            _tierSelectButtons[t]->Initialize(
                buttonTier, buttonTier == tier,
                [this](HordeTierSelectButton* button) { OnTierButtonSelected(button); });
            // Remembered so that the first tap on another tier can clear this button's selection.
            if (buttonTier == tier) _currentSelectedTierButton = _tierSelectButtons[t];
        }
        UpdateGradeSlots(tier);
    } catch (const std::exception&) {
    }
}

void HordeRankingInfoPopup::OnTierButtonSelected(HordeTierSelectButton* button) {
    if (!button) return;
    // Clearing comes before setting: when the selected button is tapped again both calls hit the
    // same one, and the reverse order would leave it unselected.
    if (_currentSelectedTierButton) _currentSelectedTierButton->SetSelected(false);
    button->SetSelected(true);
    _currentSelectedTierButton = engine::Ref<HordeTierSelectButton>(button);
    UpdateGradeSlots(button->Tier());
}

void HordeRankingInfoPopup::UpdateGradeSlots(ETierType tier) {
    auto horde = Managers::Find<HordeDungeonManager>();
    if (_gradeSlots.empty() || !horde) return;
    const std::array<const HordeTierRewardDataSO*, kGrades> rows = GradeRowsOf(*horde, tier);
    for (size_t i = 0; i < rows.size() && i < _gradeSlots.size(); ++i) {
        const HordeTierRewardDataSO* row = rows[i];
        if (!_gradeSlots[i] || !row) continue;
        const HordeTierRewardDataSO* next = i + 1 < rows.size() ? rows[i + 1] : nullptr;
        // A grade is the player's only within the current tier. With _myGrade 2, index 1 is marked
        // there, and no slot is marked while another tier is viewed.
        const bool mine = tier == CurrentTier() && _myGrade == static_cast<int32_t>(i + 1);
        _gradeSlots[i]->Init(row, row->rankingCutline, BandEnd(next), mine);
    }
}

}  // namespace cb
