/*
 * Fills the popup from a rank snapshot given at opening, claims the reward through the manager and
 * passes what was paid to the rewards popup. Opened copies the snapshot, and the drawing steps
 * work on that copy: the player's own entry is completed in place, then the reward of that rank is
 * worked out and drawn. The claim is a coroutine that can finish after the popup is gone, so past
 * its wait it uses its own references and the static HideBlocker. Closed drops the copy, the
 * reward and the created cells.
 */
#include "events/curtain_call/screens/curtain_call_prev_season_popup.h"

#include <algorithm>
#include <string>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "events/curtain_call/screens/curtain_call_ranking_popup.h"
#include "meta/rankings/ui/base_top_rank_slot.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/tables/currency_tables.h"
#include "server/server_manager.h"
#include "services/audio/audio_utils.h"
#include "tutorial/screens/tutorial_blocker_ui.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(CurtainCallPrevSeasonRewardPopup, "_titleText", "_playerIdText", "_seasonPeriodText",
                "_rewardItemTemplate", "_rewardFrameRoot", "_rewardFrameImage");

namespace {

constexpr size_t kPodiumPlaces = 3;
constexpr float kToastSeconds = 1.0f;
constexpr const char* kUnknownName = "Unknown";

}  // namespace

// Each button is optional: a layout without one just doesn't offer that action.
void CurtainCallPrevSeasonRewardPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &CurtainCallPrevSeasonRewardPopup::OnClickClose);
    if (_claimRewardButton)
        _claimRewardButton->OnClick(this, &CurtainCallPrevSeasonRewardPopup::OnClickClaim);
    if (_rankingButton) _rankingButton->OnClick(this, &CurtainCallPrevSeasonRewardPopup::OnClickRanking);
}

void CurtainCallPrevSeasonRewardPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The manager may be absent. The popup then still opens, with an empty reward list and a claim
    // button that can't be pressed.
    _manager = Managers::Find<CurtainCallManager>();
    if (!params.Empty()) {
        const auto* given = params.Get<CurtainCallRankData>(0);
        // Kept as a copy because UpdateRankingInfo writes the missing name, id and points into it.
        // When the first parameter isn't a rank record, any earlier snapshot is dropped instead of
        // being shown again.
        _prevRankingInfo = given ? std::optional<CurtainCallRankData>(*given) : std::nullopt;
    }
    SetupUI();
    UpdateUI();
}

void CurtainCallPrevSeasonRewardPopup::Closed(const UIParams& params) {
    // Taken down here as well, so that closing the popup doesn't leave the blocker up.
    HideBlocker();
    UIBase::Closed(params);
    _prevRankingInfo.reset();
    _rewardData.reset();
    ClearRewardItems();
}

void CurtainCallPrevSeasonRewardPopup::SetupUI() {
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText("reward_obtained"));
    // The board button needs rows to show; a snapshot holding only the player's own entry hides
    // it.
    const bool listed = _prevRankingInfo && !_prevRankingInfo->rankingResult.empty();
    if (_rankingButton) {
        _rankingButton->GetNode()->SetActive(listed);
        _rankingButton->SetInteractable(listed);
    }
}

void CurtainCallPrevSeasonRewardPopup::UpdateUI() {
    UpdateRankingInfo();
    UpdateSeasonInfo();
    SetupTopRankPanels();
    // Must come before the next two steps: SetupRewardDisplay reads _rewardData and
    // SetupFrameReward takes _rewardFrameId, and both are set here.
    BuildRewardData();
    SetupRewardDisplay();
    SetupFrameReward(_rewardFrameId);
    UpdateButtonState();
}

// ---------------------------------------------------------------- the player's row

void CurtainCallPrevSeasonRewardPopup::SyncMyRankInfoFromList(CurtainCallRankEntry& mine) const {
    // The match is by rank, since the id may itself be missing, and of several rows with the same
    // rank the first is used. Only blank fields are filled: an entry of rank 5 with 1200 points
    // and no name takes the name of the row ranked 5 and keeps its 1200 points.
    if (mine.rank <= 0 || !_prevRankingInfo || _prevRankingInfo->rankingResult.empty()) return;
    const auto& list = _prevRankingInfo->rankingResult;
    const auto same =
        std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.rank == mine.rank; });
    if (same == list.end()) return;
    if (mine.gamerId.empty()) mine.gamerId = same->gamerId;
    if (mine.nick_name.empty()) mine.nick_name = same->nick_name;
    if (mine.minigame_point < 1) mine.minigame_point = same->minigame_point;
}

void CurtainCallPrevSeasonRewardPopup::UpdateRankingInfo() {
    std::optional<CurtainCallRankEntry>* mine = _prevRankingInfo ? &_prevRankingInfo->myRankInfo : nullptr;
    if (mine && *mine) {
        CurtainCallRankEntry& own = **mine;
        // Has to run before the fallbacks below. It fills only blank fields, so once the profile
        // had supplied a name the one in the list would be ignored.
        SyncMyRankInfoFromList(own);
        // What the server left empty comes from the profile; icon and frame stay as they are.
        auto profile = Managers::Find<PlayerDataManager>();
        std::string localName = profile ? profile->UserNickname : std::string();
        // A player without a nickname gets the localized default, so the id is shown as the name
        // only if that text is empty too.
        if (localName.empty()) localName = LocalizationManager::GetLocalizedText("profile_default_nickname");
        if (own.nick_name.empty()) own.nick_name = localName;
        if (own.gamerId.empty()) own.gamerId = ServerManager::CurrentGamerIdOrEmpty();
        // Zero and negative points both count as missing. The saved point takes their place, with
        // 0 as the floor and also as the value when there is no manager.
        if (own.minigame_point <= 0)
            own.minigame_point = std::max(_manager ? _manager->GetSaveData()->ccCurrentPoint : 0, 0);
    }
    // Null both without a snapshot and with a snapshot that has no entry for the player; the texts
    // below then show "-", "-" and 0.
    const CurtainCallRankEntry* own = mine && *mine ? &**mine : nullptr;
    if (_rankingText) _rankingText->SetText(own && own->rank >= 1 ? std::to_string(own->rank) : "-");
    if (_playerIdText) {
        const std::string name = !own                      ? std::string()
                                 : !own->nick_name.empty() ? own->nick_name
                                                           : own->gamerId;
        // A name is text written by a player, so it is shown literally, unlike the fixed dash.
        if (name.empty())
            _playerIdText->SetText("-");
        else
            _playerIdText->ShowLiteralText(name);
    }
    if (_totalScoreText) _totalScoreText->SetText(std::to_string(own ? own->minigame_point : 0));
}

void CurtainCallPrevSeasonRewardPopup::UpdateSeasonInfo() {
    if (_seasonPeriodText)
        _seasonPeriodText->SetText(LocalizationManager::GetLocalizedText("previous_season_text"));
}

// ---------------------------------------------------------------- the podium

std::vector<CurtainCallRankEntry> CurtainCallPrevSeasonRewardPopup::Podium(
    const std::vector<CurtainCallRankEntry>& list) {
    std::vector<CurtainCallRankEntry> ranked;
    std::copy_if(list.begin(), list.end(), std::back_inserter(ranked),
                 [](const auto& e) { return e.rank > 0; });
    // The sort is stable, so entries sharing a rank keep their order in the list. Ranks 4, 0, 2,
    // 1, 3 come out as 1, 2, 3: the 0 was filtered out above and the 4 is cut off below.
    engine::StableSort(ranked, [](const auto& a, const auto& b) { return a.rank < b.rank; });
    if (ranked.size() > kPodiumPlaces) ranked.resize(kPodiumPlaces);
    return ranked;
}

RankingItem CurtainCallPrevSeasonRewardPopup::ConvertToRankingItem(const CurtainCallRankEntry& entry) {
    RankingItem item;
    item.gamerId = entry.gamerId;
    // The name is never blank: the nickname comes first, then the id, then a fixed word.
    item.nick_name = !entry.nick_name.empty() ? entry.nick_name
                     : !entry.gamerId.empty() ? entry.gamerId
                                              : kUnknownName;
    item.profile_border = entry.profile_border;
    item.profile_icon = entry.profile_icon;
    item.rank = entry.rank;
    item.applied_pass_type = entry.applied_pass_type;
    return item;
}

void CurtainCallPrevSeasonRewardPopup::SetupTopRankPanels() {
    // All panels are hidden first, so a podium with fewer than three entries doesn't leave a
    // player from an earlier opening on show.
    for (auto& panel : _topRankPanels)
        if (panel) panel->GetNode()->SetActive(false);
    if (!_prevRankingInfo || _prevRankingInfo->rankingResult.empty()) return;
    const std::vector<CurtainCallRankEntry> podium = Podium(_prevRankingInfo->rankingResult);
    // Panels are filled by position and not by rank number: with ranks 1, 1, 2 the second panel
    // shows the other rank 1. The loop stops at the shorter of the two lists.
    for (size_t i = 0; i < podium.size() && i < _topRankPanels.size(); ++i) {
        if (!_topRankPanels[i]) continue;
        _topRankPanels[i]->GetNode()->SetActive(true);
        _topRankPanels[i]->Init(ConvertToRankingItem(podium[i]));
    }
}

// ---------------------------------------------------------------- the reward

std::optional<CurtainCallRankingDataSO> CurtainCallPrevSeasonRewardPopup::GetRewardDataForRank(
    std::vector<CurtainCallRankingDataSO> rows, int32_t rank) {
    if (rank <= 0) return std::nullopt;
    // The rows come by value because they are sorted here; the bands below depend on ascending
    // ranks.
    engine::StableSort(rows, [](const auto& a, const auto& b) { return a.rank < b.rank; });
    for (size_t i = 0; i < rows.size(); ++i) {
        // The last band has no upper end. With rows at 1, 2, 3 and 11, rank 7 falls in the row of
        // 3 (3 <= 7 < 11) and rank 500 in the row of 11. If two rows share a rank, the band of the
        // earlier one is empty and the later one is used.
        const int32_t upTo = i + 1 < rows.size() ? rows[i + 1].rank : INT32_MAX;
        if (rank >= rows[i].rank && rank < upTo) return rows[i];
    }
    return std::nullopt;
}

void CurtainCallPrevSeasonRewardPopup::BuildRewardData() {
    // Starts as an empty map, which is not the same as no map: the early returns below leave it
    // empty, while a row that gives neither currency nor frame resets it at the end.
    _rewardData = Rewards();
    _rewardFrameId = 0;
    const CurtainCallRankEntry* own =
        _prevRankingInfo && _prevRankingInfo->myRankInfo ? &*_prevRankingInfo->myRankInfo : nullptr;
    if (!own || own->rank < 1) return;
    const auto row = GetRewardDataForRank(
        _manager ? _manager->GetRankingRewardList() : std::vector<CurtainCallRankingDataSO>(), own->rank);
    if (!row) return;
    _rewardFrameId = row->rewardFrameId;
    // Unused currency columns are skipped and repeated types are added up: 100 and 50 of the same
    // currency become one cell of 150.
    for (const auto [type, amount] :
         {std::pair{row->currency1Type, row->rank1Count}, std::pair{row->currency2Type, row->rank2Count},
          std::pair{row->currency3Type, row->rank3Count}})
        if (type != ECurrencyType::None && amount > 0) (*_rewardData)[type] += amount;
    if (_rewardData->empty() && _rewardFrameId == 0) _rewardData.reset();
}

void CurtainCallPrevSeasonRewardPopup::SetupRewardDisplay() {
    if (!_rewardData) {
        if (_rewardItemsContainer) _rewardItemsContainer->SetActive(false);
        return;
    }
    // Cells placed in the layout are preferred; only a layout without them has its cells created
    // from the template.
    if (_rewardItemList.empty()) {
        CreateRewardItemsFallback();
        return;
    }
    // Cells not needed this time must not keep the reward of an earlier opening.
    for (auto& cell : _rewardItemList)
        if (cell) cell->GetNode()->SetActive(false);
    size_t shown = 0;
    for (const auto& [type, amount] : *_rewardData) {
        if (amount <= 0) continue;
        if (shown >= _rewardItemList.size()) break;
        if (ItemDisplayComponent* cell = _rewardItemList[shown++].Get()) {
            cell->GetNode()->SetActive(true);
            cell->SetupItem(type, amount);
            // These cells only display: no detail popup and no press.
            cell->SetShowDetailPopup(false);
            cell->SetInteractable(false);
            cell->SetShowCountText(true);
        }
    }
    if (_rewardItemsContainer) _rewardItemsContainer->SetActive(shown > 0);
}

// Destroys only the cells made from the template; those of the layout in _rewardItemList are left
// alone. A node that is already gone is skipped.
void CurtainCallPrevSeasonRewardPopup::ClearRewardItems() {
    for (auto& item : _rewardItemInstances)
        if (item) item->DestroyImmediate();
    _rewardItemInstances.clear();
}

void CurtainCallPrevSeasonRewardPopup::CreateRewardItemsFallback() {
    // Clearing first keeps a repeated call from adding a second set of cells.
    ClearRewardItems();
    if (_rewardItemTemplate.Empty() || !_rewardItemsContainer || !_rewardData) return;
    for (const auto& [type, amount] : *_rewardData) {
        if (amount <= 0) continue;
        engine::Node* item = _rewardItemTemplate.Instantiate(_rewardItemsContainer.Get());
        if (!item) continue;
        _rewardItemInstances.emplace_back(item);
        SetupRewardItemDisplay(item, type, amount);
    }
    _rewardItemsContainer->SetActive(!_rewardItemInstances.empty());
}

// An item cell when the template has one, else its first text: "{currency}: {amount}".
void CurtainCallPrevSeasonRewardPopup::SetupRewardItemDisplay(engine::Node* item, ECurrencyType type,
                                                              int32_t amount) {
    if (auto* cell = item->GetComponentInChildren<ItemDisplayComponent>(true)) {
        cell->SetupItem(type, amount);
        cell->SetShowDetailPopup(false);
        cell->SetInteractable(false);
        cell->SetShowCountText(true);
        return;
    }
    auto* label = item->GetComponentInChildren<engine::UiText>(false);
    if (!label) return;
    const CurrencyDataSO* row = ItemDisplayComponent::LoadCurrencyData(type);
    const std::string name = row ? LocalizationManager::GetLocalizedText(row->currencyName) : std::string();
    // N0 groups the digits and drops decimals, so an amount of 1500 reads 1,500 where a comma is
    // the separator.
    label->SetText(engine::Compose("{0}: {1:N0}", name, amount));
}

void CurtainCallPrevSeasonRewardPopup::SetupFrameReward(int32_t frameId) {
    if (!_rewardFrameImage) return;
    // 0 is what BuildRewardData leaves when the rank gives no frame. The image is switched as well
    // as the root because the root is optional.
    if (frameId == 0) {
        if (_rewardFrameRoot) _rewardFrameRoot->SetActive(false);
        _rewardFrameImage->GetNode()->SetActive(false);
        return;
    }
    _rewardFrameImage->GetNode()->SetActive(true);
    if (_rewardFrameRoot) _rewardFrameRoot->SetActive(true);
    if (const std::optional<Sprite> sprite = RankingUIHelper::ProfileFrameSprite(frameId))
        _rewardFrameImage->SetSprite(sprite->path);
}

// The manager is asked each time, so the same call disables the button at opening when nothing is
// due and again after a successful claim.
void CurtainCallPrevSeasonRewardPopup::UpdateButtonState() {
    if (_claimRewardButton)
        _claimRewardButton->SetInteractable(_manager && _manager->HasUnclaimedPreviousSeasonReward());
}

// ---------------------------------------------------------------- the buttons

void CurtainCallPrevSeasonRewardPopup::HideBlocker() {
    if (auto ui = UIManager::Find(); ui && ui->IsOpened<TutorialBlockerUI>()) ui->Hide<TutorialBlockerUI>();
}

void CurtainCallPrevSeasonRewardPopup::OnClickClaim() { ClaimAsync().Forget(); }

// The blocker holds every press while the claim runs; a failed claim leaves the popup to try again.
engine::Task<> CurtainCallPrevSeasonRewardPopup::ClaimAsync() {
    // Checked again at the press, as the button's state dates from the last UpdateButtonState.
    if (!_manager || !_manager->HasUnclaimedPreviousSeasonReward()) co_return;
    // Tells after the wait whether the popup still exists; members may be touched only if it does.
    // The manager is copied beside it for the same reason.
    engine::Ref<CurtainCallPrevSeasonRewardPopup> self(this);
    engine::Ref<CurtainCallManager> manager = _manager;
    if (auto ui = UIManager::Find()) ui->Show<TutorialBlockerUI>();
    std::optional<CurtainCallPrevSeasonClaimResult> result;
    try {
        result = co_await manager->ClaimPreviousSeasonRewardAsync();
    } catch (const engine::TaskCanceled&) {
        // A cancelled task is passed on and not reported as a failed claim, so no error toast
        // appears for it.
        throw;
    } catch (const std::exception&) {
        // An exception ends up on the same path as an answer without Success: the toast below.
        result.reset();
    }
    if (!result || !result->Success) {
        HideBlocker();
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("server_error_100"), kToastSeconds,
                                ToastType::Default);
        co_return;
    }
    // Only this block needs the popup. If it was destroyed during the wait, the reward is still
    // shown further down.
    if (self) {
        UpdateButtonState();
        if (auto ui = UIManager::Find()) ui->Hide(this);
    }
    auto ui = UIManager::Find();
    // No rewards popup is opened for an empty result. The blocker then has to go here, since there
    // is no popup to run the callback that removes it.
    auto* popup = ui && !result->TotalRewards.empty() ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) {
        HideBlocker();
        co_return;
    }
    // The claim has already paid, so this popup only displays the rewards. The callback captures
    // nothing, because this popup may be gone when it runs.
    popup->ShowAlreadyClaimedRewards(
        result->TotalRewards, LocalizationManager::GetLocalizedText("reward_obtained"),
        LocalizationManager::GetLocalizedText("reward_obtained_desc"), [] { HideBlocker(); });
}

void CurtainCallPrevSeasonRewardPopup::OnClickRanking() {
    if (!_prevRankingInfo) return;
    AudioUtils::PlayButtonClick(1.0f);
    // The board receives the snapshot as completed by UpdateRankingInfo, including the filled name
    // and points of the player.
    if (auto ui = UIManager::Find()) ui->Show<CurtaincallEventRankingPopup>(UIParams{*_prevRankingInfo});
}

void CurtainCallPrevSeasonRewardPopup::OnClickClose() {
    AudioUtils::PlayButtonClick(1.0f);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
