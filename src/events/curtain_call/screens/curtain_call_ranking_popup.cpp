/*
 * Drives a popup with two tabs, a board of ranked players and a preview of the reward bands.
 * Opening selects the board tab and starts an asynchronous update, which takes a ranking handed in
 * as a parameter or asks the ranking service for one, fills gaps in the player's own row, and
 * passes both to the board panel. Those results wait in two optional fields that are emptied on
 * closing. The reward side reads its bands from the manager and marks the player's band from the
 * rank the service has cached, so it is rebuilt at each switch to that tab.
 */
#include "events/curtain_call/screens/curtain_call_ranking_popup.h"

#include <algorithm>
#include <string>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/curtain_call/screens/curtain_call_ranking_board.h"
#include "events/schedule/event_schedule_manager.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(CurtaincallEventRankingPopup, "_rankingListStatusText", "_remainingTime",
                "_loadingRankBackGround", "_rankingBtnBackground", "_rewardsPreviewBG");
REGISTER_COMPONENT(CurtaincallEventRankingRewardPanel);
REGISTER_COMPONENT(CurtaincallEventRewardSlot, "_rankRewardProfileImage", "_myRankingTag");

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerMinute = 60;
// Must not exceed the number of pairs built in SetRewardList, whose loop uses it as the bound for
// indexing that array.
constexpr size_t kRewardCells = 3;

}  // namespace

// ---------------------------------------------------------------- a reward band

std::string CurtaincallEventRewardSlot::RankLabel(int32_t rank, bool isRange, bool isLastIndex,
                                                  int32_t maxRank) {
    // The last band has no following band to end it, so this test comes before the others and
    // maxRank is ignored.
    if (isLastIndex) return std::to_string(rank) + "-" + std::to_string(MAX_RANKING);
    // maxRank is the first rank of the next band, hence the minus one: a band from 4 followed by
    // one from 11 reads "4-10".
    if (isRange) return std::to_string(rank) + "-" + std::to_string(maxRank - 1);
    return std::to_string(rank) + ".";
}

void CurtaincallEventRewardSlot::Init(const CurtainCallRankingDataSO& row, bool isRange, bool isLastIndex,
                                      int32_t maxRank) {
    if (_rankingText) _rankingText->SetText(RankLabel(row.rank, isRange, isLastIndex, maxRank));
    SetRewardList(row);
    SetMyRankingTag(row.rank, maxRank);
}

// Pairs each currency with its amount by position and hides a cell whose amount is below 1. A band
// with fewer rewards therefore leaves no stale cell when the slot is filled again.
void CurtaincallEventRewardSlot::SetRewardList(const CurtainCallRankingDataSO& row) {
    SetupFrameReward(row.rewardFrameId);
    const std::pair<ECurrencyType, int32_t> pairs[] = {{row.currency1Type, row.rank1Count},
                                                       {row.currency2Type, row.rank2Count},
                                                       {row.currency3Type, row.rank3Count}};
    for (size_t i = 0; i < kRewardCells && i < _rewardItemList.size(); ++i) {
        ItemDisplayComponent* cell = _rewardItemList[i].Get();
        if (!cell) continue;
        const auto [type, count] = pairs[i];
        cell->GetNode()->SetActive(count >= 1);
        if (count >= 1) cell->SetupItem(type, count);
    }
}

// A frame the profile tables do not draw leaves the picture as it was.
void CurtaincallEventRewardSlot::SetupFrameReward(int32_t frameId) {
    if (!_rankRewardProfileImage) return;
    // Id 0 stands for a band without a frame, so the picture is hidden before any lookup.
    _rankRewardProfileImage->GetNode()->SetActive(frameId != 0);
    if (frameId == 0) return;
    if (const std::optional<Sprite> sprite = RankingUIHelper::ProfileFrameSprite(frameId))
        _rankRewardProfileImage->SetSprite(sprite->path);
}

// The tag is switched off first, so a missing service or a rank not yet cached leaves the band
// unmarked. The band is half-open: for rank 4 and maxRank 11, ranks 4 to 10 match and 11 belongs
// to the next one. A maxRank of 0 means no upper end.
void CurtaincallEventRewardSlot::SetMyRankingTag(int32_t rank, int32_t maxRank) {
    if (!_myRankingTag) return;
    _myRankingTag->SetActive(false);
    auto manager = Managers::Find<CurtainCallManager>();
    CurtainCallRankingService* ranking = manager ? manager->RankingService() : nullptr;
    if (!ranking || !ranking->CachedMyRankInfo()) return;
    const int32_t mine = ranking->CachedMyRankInfo()->rank;
    _myRankingTag->SetActive(mine >= rank && (maxRank == 0 || mine < maxRank));
}

// Runs at creation and again through UpdateUI. The table is fetched just while rewardList is
// empty, so a list set beforehand is kept, and a fetch that gave nothing is tried again on the
// next call.
void CurtaincallEventRankingRewardPanel::InitPanel() {
    if (rewardList.empty())
        if (auto manager = Managers::Find<CurtainCallManager>()) rewardList = manager->GetRankingRewardList();
    for (size_t i = 0; i < rewardList.size() && i < _rewardSlots.size(); ++i) {
        if (!_rewardSlots[i]) continue;
        // Compared with the number of bands, not of slots: if there are fewer slots than bands,
        // the last slot drawn still gets its true upper rank.
        const bool last = i + 1 == rewardList.size();
        const int32_t maxRank = last ? 0 : rewardList[i + 1].rank;
        // Each band ends where the next begins, so the list has to be in ascending rank order.
        // With bands starting at 1, 2, 3, 4 and 11, the third has 4 - 3 = 1 and is a single rank,
        // while the fourth has 11 - 4 = 7 and is a range.
        const bool isRange = last || maxRank - rewardList[i].rank != 1;
        _rewardSlots[i]->GetNode()->SetActive(true);
        _rewardSlots[i]->Init(rewardList[i], isRange, last, maxRank);
    }
    for (size_t i = rewardList.size(); i < _rewardSlots.size(); ++i)
        if (_rewardSlots[i]) _rewardSlots[i]->GetNode()->SetActive(false);
}

// ---------------------------------------------------------------- the popup

void CurtaincallEventRankingPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &CurtaincallEventRankingPopup::ClosePopup);
    if (_rankingTabButton) _rankingTabButton->onClick.Connect(this, [this] { SwitchTab(true); });
    if (_rewardTabButton) _rewardTabButton->onClick.Connect(this, [this] { SwitchTab(false); });
    if (_rankingPanel) _rankingPanel->InitPanel();
    if (_rewardPanel) _rewardPanel->InitPanel();
}

// Keeps its own copies, so completing the own row later does not touch the caller's data. The flag
// makes the next update skip the service.
void CurtaincallEventRankingPopup::SetOverridePrevRankingInfo(const CurtainCallRankData& prevRankingInfo) {
    _rankingItems = prevRankingInfo.rankingResult;
    _myRankInfo = prevRankingInfo.myRankInfo;
    _useOverrideRankingData = true;
}

// The ranking tab is chosen before the list's update, which only runs for that tab.
void CurtaincallEventRankingPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (const auto* given = params.Get<CurtainCallRankData>(0)) SetOverridePrevRankingInfo(*given);
    SwitchTab(true);
    UpdateRankingUI().Forget();
}

// A kept popup opens afresh: the ranking handed in last time is not shown again.
void CurtaincallEventRankingPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    _useOverrideRankingData = false;
    _rankingItems.reset();
    _myRankInfo.reset();
}

bool CurtaincallEventRankingPopup::RankingTabShown() const {
    return _rankingPanel && _rankingPanel->GetNode()->ActiveSelf();
}

// Shows the loading state, obtains the ranking and hands it to the board. It is started without
// being awaited, so errors are dealt with here. A load that ends without an answer is not an
// error: the board then receives the fields as they stand, empty after a fresh opening.
engine::Task<> CurtaincallEventRankingPopup::UpdateRankingUI() {
    if (!RankingTabShown() || !_rankingListStatusText || !_loadingRankBackGround) co_return;
    engine::Ref<CurtaincallEventRankingPopup> self(this);
    _rankingListStatusText->GetNode()->SetActive(true);
    _loadingRankBackGround->SetActive(true);
    bool failed = false;
    try {
        if (_useOverrideRankingData)
            ApplyOverrideMyRankInfo();
        else
            co_await LoadRankingData();
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on and does not count as a failed load, which would close the
        // popup.
        throw;
    } catch (const std::exception&) {
        failed = true;
    }
    // The popup may have been destroyed during the wait, so its members are touched only after
    // this check.
    if (!self) co_return;
    if (_loadingRankBackGround) _loadingRankBackGround->SetActive(false);
    if (_rankingListStatusText) _rankingListStatusText->GetNode()->SetActive(false);
    // Closing waits until the loading marks are hidden, so a kept popup does not carry them into
    // its next opening.
    if (failed) {
        ClosePopup();
        co_return;
    }
    if (_rankingPanel) _rankingPanel->SetRankingData(_rankingItems, _myRankInfo);
}

engine::Task<> CurtaincallEventRankingPopup::LoadRankingData() {
    auto manager = Managers::Find<CurtainCallManager>();
    CurtainCallRankingService* service = manager ? manager->RankingService() : nullptr;
    if (!service) co_return;
    engine::Ref<CurtaincallEventRankingPopup> self(this);
    engine::Ref<CurtainCallRankingService> ranking(service);
    CurtainCallRankingService::RankPair answer = co_await ranking->GetRankAsync(manager->CurrentSeasonId());
    // An answer that arrives after closing is dropped, since storing it would undo the clearing
    // done in Closed. An answer without an own row or with an empty list is ignored as well.
    if (!self || !IsOpenAndActive() || !answer.first || answer.second.empty()) co_return;
    // The own row is completed while it is still part of the answer, before the move below empties
    // it.
    ApplyLocalMyRankInfo(manager.Get(), *answer.first);
    _rankingItems = std::move(answer.second);
    _myRankInfo = std::move(answer.first);
}

// Replaces just the values that count as empty: blank texts and numbers below 1. A server value of
// 50 points stays even if the local count is 60, while 0 is replaced by the local count.
void CurtaincallEventRankingPopup::ApplyLocalMyRankInfo(CurtainCallManager* manager,
                                                        CurtainCallRankEntry& entry) {
    auto profile = Managers::Find<PlayerDataManager>();
    std::string localName = profile ? profile->UserNickname : std::string();
    if (localName.empty()) localName = LocalizationManager::GetLocalizedText("profile_default_nickname");
    if (entry.nick_name.empty()) entry.nick_name = localName;
    if (entry.gamerId.empty()) entry.gamerId = ServerManager::CurrentGamerIdOrEmpty();
    if (entry.minigame_point < 1) {
        int32_t points = 0;
        // The mini game service's count comes first, and the saved points serve when there is no
        // such service. Without a manager the points stay 0.
        if (manager)
            points = manager->MiniGameService() ? manager->MiniGameService()->GetCurrentPoint()
                                                : manager->GetSaveData()->ccCurrentPoint;
        entry.minigame_point = std::max(points, 0);
    }
    if (profile) {
        if (entry.profile_border < 1) entry.profile_border = profile->EquippedFrameIndex;
        if (entry.profile_icon < 1) entry.profile_icon = profile->EquippedIconIndex;
    }
}

// A handed-in ranking completes the own row from the list's entry of the same rank.
void CurtaincallEventRankingPopup::ApplyOverrideMyRankInfo() {
    // A rank of 0 or less cannot identify a row in the list, so the own row is then left as given.
    if (!_myRankInfo || !_rankingItems || _rankingItems->empty() || _myRankInfo->rank <= 0) return;
    const auto same =
        std::find_if(_rankingItems->begin(), _rankingItems->end(),
                     [&](const CurtainCallRankEntry& e) { return e.rank == _myRankInfo->rank; });
    if (same == _rankingItems->end()) return;
    if (_myRankInfo->gamerId.empty()) _myRankInfo->gamerId = same->gamerId;
    if (_myRankInfo->nick_name.empty()) _myRankInfo->nick_name = same->nick_name;
    if (_myRankInfo->minigame_point < 1) _myRankInfo->minigame_point = same->minigame_point;
}

// Shows one panel and disables the button of the tab already chosen, so the other one is the next
// that can be pressed.
void CurtaincallEventRankingPopup::SwitchTab(bool isRanking) {
    if (_rankingPanel) _rankingPanel->GetNode()->SetActive(isRanking);
    if (_rewardPanel) _rewardPanel->GetNode()->SetActive(!isRanking);
    if (_rankingTabButton) _rankingTabButton->SetInteractable(!isRanking);
    if (_rewardTabButton) _rewardTabButton->SetInteractable(isRanking);
    if (_rankingBtnBackground) _rankingBtnBackground->color = isRanking ? _activeAlpha : _inactiveAlpha;
    if (_rewardsPreviewBG) _rewardsPreviewBG->color = isRanking ? _inactiveAlpha : _activeAlpha;
    // Rebuilt on entry because the player's rank may have been cached since the panel was first
    // filled, which moves the tag.
    if (!isRanking && _rewardPanel) _rewardPanel->UpdateUI();
    SetRemainTimeText();
}

// Writes the time once per tab switch; it does not tick by itself. No active event counts as no
// time left and clears the text.
void CurtaincallEventRankingPopup::SetRemainTimeText() {
    if (!_remainingTime) return;
    auto schedules = Managers::Find<EventScheduleManager>();
    EventScheduleRef schedule =
        schedules ? schedules->GetActiveEventByType(EEventType::CurtainCall) : nullptr;
    auto clock = Managers::Find<ServerTimeManager>();
    // Without the server clock the device's UTC time is used, so the text then depends on the
    // device's setting.
    const int64_t now = (clock ? clock->NowUnscaled() : engine::DateTime::SystemUtcNow()).ToUnixSeconds();
    const int64_t remaining = schedule ? schedule->endTimestamp - now : 0;
    if (remaining <= 0) {
        _remainingTime->SetText("");
        return;
    }
    // Each unit is taken from the remainder of the larger one: 200000 seconds give 2 days, 27200
    // left give 7 hours, and 2000 left give 33 minutes. Seconds are dropped.
    _remainingTime->SetText(LocalizationManager::GetLocalizedTextFormat(
        "remaining_time_format_full", remaining / kSecondsPerDay,
        remaining % kSecondsPerDay / kSecondsPerHour, remaining % kSecondsPerHour / kSecondsPerMinute));
}

// Also called when loading fails, so the click sound plays then too.
void CurtaincallEventRankingPopup::ClosePopup() {
    AudioUtils::PlayButtonClick(1.0f);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
