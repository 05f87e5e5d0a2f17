/*
 * Fills a two-tab popup with horde standings and rank rewards. Opened picks the source, either a
 * previous season from the parameters or the ranking manager's loaded data, and starts
 * DataFlowAsync. Both sources place their entries through PlaceEntry and the player's own row
 * through ShowMyRow, and the reward tab follows. The counter _showing ties a running load to one
 * opening: opening, closing and destroying all raise it, and a load that resumes with an older
 * number stops. Created rows are held in two lists, which CleanUp destroys and empties.
 */
#include "meta/rankings/ui/horde_legacy_ranking_popup.h"

#include <algorithm>
#include <set>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "meta/rankings/ranking_manager.h"
#include "meta/rankings/ui/base_top_rank_slot.h"
#include "meta/rankings/ui/horde_rank_reward_slot.h"
#include "meta/rankings/ui/horde_ranking_display_slot.h"
#include "meta/rankings/ui/horde_ranking_rows.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(HordeLegacyRankingPopup, "_popupContainer", "_rankingRulesPanelBackground",
                "_tabIndicatorImage", "_dailyScoreDetailButton");

namespace {

constexpr int32_t kPodiumPlaces = 3;
constexpr const char* kTemplateMissing = "UI 설정 오류";
constexpr const char* kRowFailed = "랭킹 표시 오류";

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

void Show(const engine::Ref<engine::Node>& node, bool visible) {
    if (node) node->SetActive(visible);
}

// An entry counts as empty only when both the id and the name are missing, so a row with just one
// of them is still shown.
bool IsEmptyEntry(const HordeRankingItem& item) { return item.gamerId.empty() && item.nick_name.empty(); }

}  // namespace

std::vector<const HordeRankRewardDataSO*> HordeLegacyRankingPopup::GetAllRankRewardData() {
    std::vector<const HordeRankRewardDataSO*> rows;
    auto horde = Managers::Find<HordeDungeonManager>();
    if (!horde) return rows;
    std::set<int32_t> taken;
    int32_t rank = 1;
    for (int32_t i = 0; i < kMaxRewardRows; ++i) {
        const HordeRankRewardDataSO* row = horde->GetRankRewardData(rank);
        if (!row || !taken.insert(row->rankingCutline).second) break;
        rows.push_back(row);
        rank = row->rankingCutline + 1;
    }
    // CreateRewardSlots reads each row's neighbour as the next band, so the rows must be in
    // ascending order of cut-line.
    engine::StableSort(rows,
                       [](const auto* a, const auto* b) { return a->rankingCutline < b->rankingCutline; });
    return rows;
}

// ---------------------------------------------------------------- showing and hiding

void HordeLegacyRankingPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The container stays at zero scale until Opened restores it, so the popup's content isn't
    // visible between creation and opening.
    if (_popupContainer) _popupContainer->SetLocalScale({0, 0});
    Show(_rankingRulesPanel, false);
    SwitchTab(TabType::Ranking);
    ShowStatus(_rankingStatusText, Text("loading_horde_ranking_data"));
    ShowStatus(_myRankingStatusText, Text("loading_my_ranking"));
}

void HordeLegacyRankingPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_popupContainer) _popupContainer->SetLocalScale({1, 1});
    BindButtons();
    _useOverrideRankingData = false;
    const auto* kept = params.Get<std::optional<HordePrevRankingInfo>>(0);
    // The first parameter may hold the previous season as an optional or as a plain record. An
    // empty optional falls through to the plain form, and if that is absent too the live ranking
    // is loaded.
    const HordePrevRankingInfo* previous = kept && *kept ? &**kept : params.Get<HordePrevRankingInfo>(0);
    if (previous) {
        // The season is copied into members, so the rows don't depend on the parameters, and
        // ApplyOverrideRankingData can fill in ranks on its own copy.
        _overrideRankingResult = previous->rankingResult;
        _overrideMyRankInfo = previous->myRankInfo;
        _useOverrideRankingData = true;
    }
    DataFlowAsync(++_showing).Forget();
}

void HordeLegacyRankingPopup::Closed(const UIParams& params) {
    // Raising the number first makes a pending load stale before its rows and lists are cleared.
    // Otherwise it could resume later and add rows to a closed popup.
    ++_showing;
    UnbindButtons();
    CleanUp();
    UIBase::Closed(params);
}

void HordeLegacyRankingPopup::OnDestroy() {
    // Repeats the steps of Closed for a popup that is destroyed while still open. After an
    // ordinary close the row lists are already empty.
    ++_showing;
    UnbindButtons();
    CleanUp();
}

void HordeLegacyRankingPopup::BindButtons() {
    if (_closeButton) _closeButton->onClick.Connect(this, &HordeLegacyRankingPopup::ClosePopup);
    if (_rankingRulesButton)
        _rankingRulesButton->onClick.Connect(this, [this] { Show(_rankingRulesPanel, true); });
    for (const auto& button : {_rankingRulesPanelCloseButton, _rankingRulesPanelBackground})
        if (button) button->onClick.Connect(this, [this] { Show(_rankingRulesPanel, false); });
    HordeRankingRows::BindTabButtons(_rankingTabButton.Get(), _rewardTabButton.Get(), this, TabType::Ranking,
                                     TabType::Reward);
}

void HordeLegacyRankingPopup::UnbindButtons() {
    for (const auto& button :
         {_closeButton, _rankingRulesButton, _rankingRulesPanelCloseButton, _rankingRulesPanelBackground})
        if (button) button->onClick.DisconnectOwner(this);
    // The tab buttons lose all their listeners here, while the buttons above lose only those this
    // popup owns. A listener added to a tab button elsewhere would not survive a close.
    if (_rankingTabButton) _rankingTabButton->onClick.Clear();
    if (_rewardTabButton) _rewardTabButton->onClick.Clear();
}

void HordeLegacyRankingPopup::CleanUp() {
    // The lists hold references to the row nodes, so each node has to be destroyed before its list
    // is cleared. The check skips rows whose node is already gone.
    for (auto& slot : _createdSlots)
        if (slot) slot->Destroy();
    _createdSlots.clear();
    ClearRewardSlots();
    _hordeRankingItems.reset();
    _rewardDataList.clear();
    // The copied season stays in its members, but with the flag down it isn't read until Opened
    // sets it anew.
    _useOverrideRankingData = false;
    if (_rankingStatusText) _rankingStatusText->GetNode()->SetActive(false);
    if (_myRankingStatusText) _myRankingStatusText->GetNode()->SetActive(false);
}

void HordeLegacyRankingPopup::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide<HordeLegacyRankingPopup>();
}

void HordeLegacyRankingPopup::ShowStatus(const engine::Ref<engine::UiText>& text, const std::string& value) {
    RankingUIHelper::ShowStatus(text.Get(), value);
}

void HordeLegacyRankingPopup::SwitchTab(TabType tab) {
    // Choosing the current tab again does nothing, so the indicator slides only on a real change.
    if (tab == _currentTab) return;
    _currentTab = tab;
    Show(_rankingTabContent, tab == TabType::Ranking);
    Show(_rewardTabContent, tab == TabType::Reward);
    HordeRankingRows::SlideTabIndicator(_tabIndicatorImage.Get(), tab == TabType::Ranking);
    if (_rankingRulesButton) _rankingRulesButton->GetNode()->SetActive(tab == TabType::Ranking);
}

// ---------------------------------------------------------------- the data

engine::Task<> HordeLegacyRankingPopup::DataFlowAsync(uint32_t showing) {
    if (_useOverrideRankingData)
        ApplyOverrideRankingData();
    else
        co_await CashingData(showing);
    // CashingData returns normally even when its showing is over, so the number is checked again
    // before reward rows are made. A failed ranking load also returns normally, and the reward tab
    // is then still filled.
    if (showing == _showing && !IsDestroyPending()) LoadRewardTabData();
}

engine::Task<> HordeLegacyRankingPopup::CashingData(uint32_t showing) {
    auto rankings = Managers::Find<RankingManager>();
    if (!rankings) {
        if (_rankingStatusText) _rankingStatusText->SetText(Text("horde_ranking_failed"));
        co_return;
    }
    try {
        co_await rankings->StartLoadHordeRankingInfoAsync();
        // The popup may have been closed, reopened or destroyed during the wait, so this check
        // must come before any member is touched. If showing 1 is closed and the popup reopened,
        // the counter stands at 3, and the first load ends here with 1.
        if (showing != _showing || IsDestroyPending()) co_return;
        _hordeRankingItems = rankings->GetHordeRankingData();
        if (_hordeRankingItems->empty()) {
            if (_rankingStatusText) _rankingStatusText->SetText(Text("horde_ranking_failed"));
            co_return;
        }
        if (_rankingStatusText) _rankingStatusText->GetNode()->SetActive(false);
        for (const HordeRankingItem& item : *_hordeRankingItems) {
            if (IsEmptyEntry(item)) continue;
            PlaceEntry(item);
        }
        SetMyRankingSlot(rankings.Get());
    } catch (const engine::TaskCanceled&) {
        // A cancellation passes on to DataFlowAsync and ends it, so neither the failure text nor
        // the reward tab follows.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Debug("the horde ranking could not be shown: {}", error.what());
        if (showing == _showing) ShowStatus(_rankingStatusText, Text("horde_ranking_failed"));
    }
}

void HordeLegacyRankingPopup::PlaceEntry(const HordeRankingItem& item) {
    // Errors are caught for each entry, so one that can't be shown is logged and the remaining
    // entries still get their rows.
    try {
        if (item.rank <= kPodiumPlaces && !topRankPanel.empty()) {
            // Rank 2 goes to index 1, and a rank of 1 or less goes to index 0. The size check
            // allows a podium with fewer than three slots.
            const size_t place = item.rank <= 1 ? 0 : static_cast<size_t>(item.rank - 1);
            if (place < topRankPanel.size() && topRankPanel[place]) {
                topRankPanel[place]->GetNode()->SetActive(true);
                topRankPanel[place]->Init(HordeRankingRows::PodiumItem(item));
            }
        }
        // Podium entries are not left out of the list: ranks 1 to 3 get a plain row as well.
        SetRankingSlotToScrollContent(item);
    } catch (const std::exception& error) {
        engine::Log::Debug("a horde ranking row was skipped: {}", error.what());
    }
}

void HordeLegacyRankingPopup::ApplyOverrideRankingData() {
    if (_rankingStatusText) _rankingStatusText->GetNode()->SetActive(false);
    if (_myRankingStatusText) _myRankingStatusText->GetNode()->SetActive(false);
    if (_dailyScoreDetailButton) _dailyScoreDetailButton->GetNode()->SetActive(false);
    for (size_t i = 0; i < _overrideRankingResult.size(); ++i) {
        HordeRankingItem& item = _overrideRankingResult[i];
        if (IsEmptyEntry(item)) continue;
        // An entry without a valid rank takes its position in the list, so the one at index 2
        // becomes rank 3. Skipped empty entries still count towards that position. The rank has to
        // be set before PlaceEntry, which uses it for the podium place and the row's name.
        if (item.rank < 1) item.rank = static_cast<int32_t>(i + 1);
        PlaceEntry(item);
    }
    SetMyRankingSlotFromOverride();
}

// The previous season's own standing, without the daily scores' button.
void HordeLegacyRankingPopup::SetMyRankingSlotFromOverride() {
    if (_overrideMyRankInfo && _overrideMyRankInfo->rank > 0)
        return ShowMyRow(_overrideMyRankInfo->rank, _overrideMyRankInfo->score, nullptr);
    ShowStatus(_myRankingStatusText, Text("my_ranking_not_found"));
}

void HordeLegacyRankingPopup::SetRankingSlotToScrollContent(const HordeRankingItem& item) {
    // InstantiateRow is given _createdSlots, the list through which CleanUp later destroys the
    // rows.
    auto* slot = RankingUIHelper::InstantiateRow<HordeRankingDisplaySlot>(
        _rankingSlotTemplate, _rankingScrollContent.Get(), _createdSlots);
    if (!slot) return;
    slot->GetNode()->SetName("Rank" + std::to_string(item.rank));
    slot->GetNode()->SetActive(true);
    slot->Init(item);
}

void HordeLegacyRankingPopup::SetMyRankingSlot(RankingManager* rankings) {
    if (!rankings) return ShowStatus(_myRankingStatusText, Text("ranking_data_failed"));
    const int32_t rank = rankings->GetMyHordeRanking();
    const auto& scores = rankings->GetMyHordeDailyScores();
    if (rank <= 0) return ShowStatus(_myRankingStatusText, Text("my_ranking_not_found"));
    int32_t score = 0;
    if (scores)
        for (const HordeDailyScore& day : *scores) score += std::max(day.score, 0);
    ShowMyRow(rank, score, scores ? &*scores : nullptr);
}

// Both sources end here. A null list of scores, as the previous season passes, leaves the daily
// score button unbound by this call. An empty template name is reported in the status text, while
// a missing container ends the call without a message.
void HordeLegacyRankingPopup::ShowMyRow(int32_t rank, int32_t score,
                                        const std::vector<HordeDailyScore>* scores) {
    if (_myRankingSlotTemplate.empty()) return ShowStatus(_myRankingStatusText, kTemplateMissing);
    if (!_myRankingSlotContainer) return;
    try {
        const HordeRankingItem mine = HordeRankingRows::OwnEntry(rank, score);
        if (_myRankingStatusText) _myRankingStatusText->GetNode()->SetActive(false);
        auto* slot = RankingUIHelper::InstantiateRow<HordeRankingDisplaySlot>(
            _myRankingSlotTemplate, _myRankingSlotContainer.Get(), _createdSlots);
        if (!slot) return;
        slot->GetNode()->SetName("Mine");
        slot->Init(mine);
        if (scores && _dailyScoreDetailButton && !scores->empty())
            HordeRankingRows::BindDailyScores(_dailyScoreDetailButton.Get(), this, *scores);
    } catch (const std::exception&) {
        ShowStatus(_myRankingStatusText, kRowFailed);
    }
}

// ---------------------------------------------------------------- the reward tab

void HordeLegacyRankingPopup::LoadRewardTabData() {
    // This runs after the ranking tab's work, so an exception caught below leaves that tab as it
    // stood.
    if (!Managers::Find<HordeDungeonManager>()) return;
    try {
        _rewardDataList = GetAllRankRewardData();
        if (!_rewardDataList.empty()) CreateRewardSlots(_rewardDataList);
    } catch (const std::exception&) {
    }
}

void HordeLegacyRankingPopup::ClearRewardSlots() {
    for (auto& slot : _createdRewardSlots)
        if (slot) slot->Destroy();
    _createdRewardSlots.clear();
}

void HordeLegacyRankingPopup::CreateRewardSlots(const std::vector<const HordeRankRewardDataSO*>& rows) {
    if (!_rewardScrollContent || _rewardSlotTemplate.empty()) return;
    // Old rows go first, so a second call replaces the table instead of doubling it.
    ClearRewardSlots();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        const int32_t next = i + 1 < rows.size() && rows[i + 1] ? rows[i + 1]->rankingCutline : 0;
        auto* slot = RankingUIHelper::InstantiateRow<HordeRankRewardSlot>(
            _rewardSlotTemplate, _rewardScrollContent.Get(), _createdRewardSlots);
        if (!slot) continue;
        slot->GetNode()->SetName("Band" + std::to_string(i + 1));
        slot->Init(rows[i], next);
    }
}

}  // namespace cb
