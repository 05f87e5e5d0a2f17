/*
 * Loads the stage ranking when the popup opens and turns it into podium places, scroll rows and
 * the player's own row. Opened binds the buttons and starts CashingData with a new value of
 * _showing; closing or destroying the popup raises that counter, so a load that is still waiting
 * stops when it resumes. The made rows are held in _createdSlots, which CleanUp destroys, so a row
 * has to go through CreateRow to be removed with the rest. Failures end in a status line instead
 * of leaving the popup.
 */
#include "meta/rankings/ui/ranking_info_popup.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "meta/rankings/ranking_manager.h"
#include "meta/rankings/ui/base_top_rank_slot.h"
#include "meta/rankings/ui/ranking_display_slot.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(RankingInfoPopup, "_backgroundCloseButton", "_rankingRulesPanelBackground",
                "_rankingStatusOverlay");

namespace {

constexpr float kGrowSeconds = 0.3f;
constexpr size_t kPodiumPlaces = 3;
constexpr const char* kTemplateMissing = "UI 설정 오류";
constexpr const char* kRowFailed = "랭킹 표시 오류";

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

void Show(const engine::Ref<engine::Node>& node, bool visible) {
    if (node) node->SetActive(visible);
}

}  // namespace

void RankingInfoPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The container starts at scale zero, from which the growth started in Opened brings it up.
    if (_popupContainer) _popupContainer->SetLocalScale({0, 0});
    Show(_rankingRulesPanel, false);
    ShowListStatus("loading_ranking_data", true);
    ShowMyStatus(Text("loading_my_ranking"));
}

void RankingInfoPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_popupContainer) UiTweens::GrowIn(_popupContainer.Get(), 0, kGrowSeconds);
    BindButtons();
    // The new counter value goes with the load as its ticket. A reopening gets another value, so
    // two loads can overlap and only the later one fills the popup.
    CashingData(++_showing).Forget();
}

void RankingInfoPopup::Closed(const UIParams& params) {
    ++_showing;  // a load still running belongs to a showing that has ended
    UnbindButtons();
    CleanUp();
    UIBase::Closed(params);
}

void RankingInfoPopup::OnDestroy() {
    // The same teardown as in Closed; if that ran before, the slot list is already empty here.
    ++_showing;
    UnbindButtons();
    CleanUp();
}

void RankingInfoPopup::BindButtons() {
    if (_closeButton) _closeButton->onClick.Connect(this, &RankingInfoPopup::ClosePopup);
    if (_backgroundCloseButton) _backgroundCloseButton->onClick.Connect(this, &RankingInfoPopup::ClosePopup);
    if (_rankingRulesButton)
        _rankingRulesButton->onClick.Connect(this, &RankingInfoPopup::OpenRankingRulesPanel);
    if (_rankingRulesPanelCloseButton)
        _rankingRulesPanelCloseButton->onClick.Connect(this, &RankingInfoPopup::CloseRankingRulesPanel);
    if (_rankingRulesPanelBackground)
        _rankingRulesPanelBackground->onClick.Connect(this, &RankingInfoPopup::CloseRankingRulesPanel);
}

void RankingInfoPopup::UnbindButtons() {
    // Handlers are removed by owner. The list mirrors BindButtons: a button added there belongs
    // here too, or its handler would outlive the showing and be connected again at the next one.
    for (const auto& button : {_closeButton, _backgroundCloseButton, _rankingRulesButton,
                               _rankingRulesPanelCloseButton, _rankingRulesPanelBackground})
        if (button) button->onClick.DisconnectOwner(this);
}

void RankingInfoPopup::CleanUp() {
    for (auto& slot : _createdSlots)
        if (slot) slot->Destroy();
    _createdSlots.clear();
    // A fresh list replaces the old one. Clearing it in place would also empty it for other
    // holders of the same shared list, which came from RankingManager.
    if (rankingItems) rankingItems = std::make_shared<std::vector<RankingItem>>();
    if (_rankingStatusText) _rankingStatusText->GetNode()->SetActive(false);
    Show(_rankingStatusOverlay, false);
    if (_myRankingStatusText) _myRankingStatusText->GetNode()->SetActive(false);
}

void RankingInfoPopup::ClosePopup() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<RankingInfoPopup>();
}

void RankingInfoPopup::OpenRankingRulesPanel() { Show(_rankingRulesPanel, true); }
void RankingInfoPopup::CloseRankingRulesPanel() { Show(_rankingRulesPanel, false); }

// Without the overlay flag only the wording changes; the visibility of the text and the overlay
// stays as it was.
void RankingInfoPopup::ShowListStatus(const std::string& key, bool withOverlay) {
    if (_rankingStatusText) {
        _rankingStatusText->SetText(Text(key));
        if (withOverlay) _rankingStatusText->GetNode()->SetActive(true);
    }
    if (withOverlay) Show(_rankingStatusOverlay, true);
}

void RankingInfoPopup::ShowMyStatus(const std::string& text) {
    RankingUIHelper::ShowStatus(_myRankingStatusText.Get(), text);
}

// ---------------------------------------------------------------- the load

engine::Task<> RankingInfoPopup::CashingData(uint32_t showing) {
    // Reset first, so that a failure in this load is not judged by what an earlier showing had
    // loaded.
    _hasData = false;
    auto rankings = Managers::Find<RankingManager>();
    if (!rankings) {
        ShowListStatus("ranking_data_failed", false);
        co_return;
    }
    try {
        co_await rankings->StartLoadRankingInfoAsync();
        // The popup may have been closed, reopened or marked for destruction during the wait.
        // Going on would add rows to a showing they do not belong to.
        if (showing != _showing || IsDestroyPending()) co_return;
        rankingItems = rankings->GetNormalStageRankingData();
        if (!rankingItems->empty()) {
            _hasData = true;
            if (_rankingStatusText) _rankingStatusText->GetNode()->SetActive(false);
            Show(_rankingStatusOverlay, false);
            const std::vector<std::string> liked = rankings->GetLikedUserIds();
            for (const RankingItem& item : *rankingItems) {
                // Either an id or a name is enough for a row; an entry with neither is passed
                // over.
                if (item.gamerId.empty() && item.nick_name.empty()) continue;
                // Each entry has its own handler, so one that throws does not end the loop. The
                // podium place comes first: if it throws, that entry gets no scroll row either.
                try {
                    if (item.rank <= static_cast<int32_t>(kPodiumPlaces)) SetTopRankerPanel(item, liked);
                    SetRankingSlotToScrollContent(item);
                } catch (const std::exception& error) {
                    engine::Log::Debug("a ranking row was skipped: {}", error.what());
                }
            }
        } else {
            ShowListStatus("ranking_data_failed", false);
        }
        // The own entry is tried even when the board came back empty, and its failure leaves the
        // rows above in place.
        try {
            SetMyRankingSlot(rankings->GetMyStageRankingData());
        } catch (const std::exception&) {
            ShowMyStatus(Text("my_ranking_load_failed"));
        }
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on to the task system and not reported as a failed load.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Debug("the stage ranking could not be shown: {}", error.what());
        // The overlay is not drawn over a board that has arrived: with _hasData set, a late error
        // is only logged.
        if (!_hasData && showing == _showing) ShowListStatus("ranking_data_failed", true);
    }
}

void RankingInfoPopup::SetTopRankerPanel(const RankingItem& item, const std::vector<std::string>& likedIds) {
    if (topRankPanel.empty()) return;
    // Ranks of 1 and below take place 0, and rank 3 takes place 2. Testing before the cast keeps
    // rank 0 from becoming a huge unsigned index.
    const size_t place = item.rank <= 1 ? 0 : static_cast<size_t>(item.rank - 1);
    if (place >= kPodiumPlaces || place >= topRankPanel.size() || !topRankPanel[place]) return;
    BaseTopRankSlot& slot = *topRankPanel[place];
    slot.GetNode()->SetActive(true);
    slot.Init(item, likedIds);
}

engine::Node* RankingInfoPopup::CreateRow(const std::string& templateName, engine::Node* parent,
                                          const RankingItem& item) {
    // InstantiateRow records the node in _createdSlots before Init runs, so a row whose Init
    // throws is still destroyed by CleanUp.
    auto* slot = RankingUIHelper::InstantiateRow<RankingDisplaySlot>(templateName, parent, _createdSlots);
    if (!slot) return nullptr;
    slot->Init(item);
    return slot->GetNode();
}

void RankingInfoPopup::SetRankingSlotToScrollContent(const RankingItem& item) {
    if (_rankingSlotTemplate.empty() || !_rankingScrollContent) return;
    if (engine::Node* row = CreateRow(_rankingSlotTemplate, _rankingScrollContent.Get(), item))
        row->SetName("Rank" + std::to_string(item.rank));
}

// No entry and no template name each get their own message; a missing container ends the call
// silently.
void RankingInfoPopup::SetMyRankingSlot(const std::optional<RankingItem>& mine) {
    if (!mine) return ShowMyStatus(Text("my_ranking_not_found"));
    if (_myRankingSlotTemplate.empty()) return ShowMyStatus(kTemplateMissing);
    if (!_myRankingSlotContainer) return;
    try {
        // The status line gives way before the row is made; if making the row throws, the handler
        // below shows the line again with the error text.
        if (_myRankingStatusText) _myRankingStatusText->GetNode()->SetActive(false);
        if (engine::Node* row = CreateRow(_myRankingSlotTemplate, _myRankingSlotContainer.Get(), *mine))
            row->SetName("Mine");
    } catch (const std::exception&) {
        ShowMyStatus(kRowFailed);
    }
}

}  // namespace cb
