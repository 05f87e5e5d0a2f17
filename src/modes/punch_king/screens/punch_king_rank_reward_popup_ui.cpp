/*
 * Shows last season's result and hands out its reward. ShowRankRewardPopup is the real entry
 * point: it stores the response and the callback, works out _rewardData from the ranking row, then
 * runs the fill steps, which read those members and must not run before it. Claiming first has the
 * server reset the last season's data, then credits the same _rewardData to the wallet and marks
 * the reward claimed. The opener's callback is passed on to the claim popup, or called directly
 * when none is shown.
 */
#include "modes/punch_king/screens/punch_king_rank_reward_popup_ui.h"

#include <charconv>

#include <fmt/format.h>

#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/date_time.h"
#include "engine/values/number_format.h"
#include "meta/rankings/ui/base_top_rank_slot.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"
#include "modes/punch_king/screens/punch_king_ranking_popup.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(PunchKingRankRewardPopupUI);

namespace {

constexpr float kToastSeconds = 2.0f;
constexpr const char* kDefaultName = "Player";
constexpr const char* kUnknownId = "Unknown";
// Ranks 1 to 3 have a podium place; rows further down are skipped in FillPodium.
constexpr int32_t kPodiumPlaces = 3;

void Close(UIBase* screen) {
    if (auto screens = UIManager::Find()) screens->Hide(screen);
}

}  // namespace

void PunchKingRankRewardPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = false;
    uiOptions.isDestroyOnHide = true;
}

// Filled by ShowRankRewardPopup, which its opener calls right after showing it.
void PunchKingRankRewardPopupUI::Opened(const UIParams&) {}

void PunchKingRankRewardPopupUI::Closed(const UIParams&) { DestroyRewardCells(); }

void PunchKingRankRewardPopupUI::Start() {
    if (_closeButton) _closeButton->OnClick(this, &PunchKingRankRewardPopupUI::OnCloseButtonClicked);
    if (_claimRewardButton)
        _claimRewardButton->OnClick(this, &PunchKingRankRewardPopupUI::OnClaimRewardButtonClicked);
    if (_rankingButton) _rankingButton->OnClick(this, &PunchKingRankRewardPopupUI::OnRankingButtonClicked);
    if (_titleText) _titleText->SetText(UIText::Get("previous_season_ranking_reward"));
}

// DestroyRewardCells may already have run in Closed. The second call then finds an empty list and
// does nothing.
void PunchKingRankRewardPopupUI::OnDestroy() {
    for (const auto& button : {_closeButton, _claimRewardButton, _rankingButton})
        if (button) button->onClick.DisconnectOwner(this);
    DestroyRewardCells();
}

// Closes the popup again when there is no reward to show or no manager to look it up. The callback
// is not called in those cases.
void PunchKingRankRewardPopupUI::ShowRankRewardPopup(const std::optional<PunchKingEnterResponse>& response,
                                                     std::function<void()> onClaimed) {
    if (!response || !response->HasPreviousSeasonReward()) return Close(this);
    // Stored before any fill step, because they dereference _enterResponse without testing it.
    _enterResponse = response;
    _onRewardClaimed = std::move(onClaimed);
    auto punchKing = Managers::Find<PunchKingDungeonManager>();
    if (!punchKing) return Close(this);
    _rewardData.clear();
    // A rank without a reward row leaves _rewardData empty: the figures and the podium are still
    // shown, with no reward cells.
    if (const PunchKingRankingData* row = punchKing->GetRankingReward(response->prevMyRank))
        for (const auto& [type, count] :
             {std::pair{row->currency1Type, row->rank1Count}, std::pair{row->currency2Type, row->rank2Count},
              std::pair{row->currency3Type, row->rank3Count}}) {
            // Unused currency slots in the row are marked None and yield no entry.
            if (type == ECurrencyType::None) continue;
            // Slots with the same currency are merged: 100 and 50 of one type become a single
            // entry of 150, at the place of the first. A linear search is enough for three slots
            // and keeps their order for the cells.
            auto same = std::find_if(_rewardData.begin(), _rewardData.end(),
                                     [type](const auto& entry) { return entry.first == type; });
            if (same != _rewardData.end())
                same->second += count;
            else
                _rewardData.emplace_back(type, count);
        }
    FillFigures();
    FillProfile();
    FillSeasonPeriod();
    FillRewards();
    FillPodium();
}

void PunchKingRankRewardPopupUI::FillFigures() {
    if (_rankingText) _rankingText->SetText(std::to_string(_enterResponse->prevMyRank));
    // The nickname goes through ShowLiteralText, while the default name for an empty one uses
    // SetText.
    if (auto player = Managers::Find<PlayerDataManager>(); player && _playerNicknameText) {
        if (player->UserNickname.empty())
            _playerNicknameText->SetText(kDefaultName);
        else
            _playerNicknameText->ShowLiteralText(player->UserNickname);
    }
    if (_totalDamageText)
        _totalDamageText->SetText(engine::FormatNumber(_enterResponse->prevMyDamage(), "N0"));
}

// Icon and frame are looked up separately, so a missing one leaves its image as the layout has it
// and does not hold back the other.
void PunchKingRankRewardPopupUI::FillProfile() {
    auto player = Managers::Find<PlayerDataManager>();
    if (!player) return;
    if (auto icon = RankingUIHelper::ProfileIconSprite(player->EquippedIconIndex); icon && _profileImage)
        _profileImage->SetSprite(icon->path);
    if (auto frame = RankingUIHelper::ProfileFrameSprite(player->EquippedFrameIndex);
        frame && _profileFrameImage)
        _profileFrameImage->SetSprite(frame->path);
}

// Gives months and days without the year, padded to two digits: 5 March to 12 March becomes 03/05
// - 03/12. If either date does not parse there is no result, never half a period.
std::optional<std::string> PunchKingRankRewardPopupUI::SeasonPeriod(const std::string& start,
                                                                    const std::string& end) {
    const std::optional<engine::DateTime> from = engine::DateTime::Parse(start);
    const std::optional<engine::DateTime> to = engine::DateTime::Parse(end);
    if (!from || !to) return std::nullopt;
    return fmt::format("{:02}/{:02} - {:02}/{:02}", from->Month(), from->Day(), to->Month(), to->Day());
}

void PunchKingRankRewardPopupUI::FillSeasonPeriod() {
    if (!_seasonPeriodText) return;
    const std::string& start = _enterResponse->prevSeasonStartTime;
    const std::string& end = _enterResponse->prevSeasonEndTime;
    // Missing dates and unreadable dates fall back to two different text keys.
    if (start.empty() || end.empty()) return _seasonPeriodText->SetText(UIText::Get("previous_season_text"));
    std::optional<std::string> period = SeasonPeriod(start, end);
    _seasonPeriodText->SetText(period ? *period : UIText::Get("previous_season"));
}

void PunchKingRankRewardPopupUI::DestroyRewardCells() {
    for (auto& cell : _rewardItemInstances)
        if (cell) cell->Destroy();
    _rewardItemInstances.clear();
}

void PunchKingRankRewardPopupUI::FillRewards() {
    // Clears the old cells first, so a second ShowRankRewardPopup on the same popup does not
    // double them.
    DestroyRewardCells();
    if (_rewardItemPrefab.empty() || !_rewardItemsContainer) return;
    for (const auto& [type, amount] : _rewardData) {
        // Entries of zero or less get no cell, matching the claim, which credits positive amounts
        // alone.
        if (amount < 1) continue;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_rewardItemPrefab, _rewardItemsContainer.Get());
        if (!node) return;
        if (auto* cell = node->GetComponent<ItemDisplayComponent>()) {
            cell->SetupItem(type, amount);
            // The cells are for display: pressing is off and no detail popup opens, while the
            // count stays visible.
            cell->SetInteractable(false);
            cell->SetShowDetailPopup(false);
            cell->SetShowCountText(true);
        }
        _rewardItemInstances.emplace_back(node);
    }
}

void PunchKingRankRewardPopupUI::FillPodium() {
    // All places are hidden first and switched on per row found, so a season with two ranked
    // players leaves the third place hidden.
    for (const auto& place : _topRankPanel)
        if (place) place->GetNode()->SetActive(false);
    const auto& rows = _enterResponse->prevRankingInfo->rankingResult;
    if (!rows) return;
    for (const PunchKingRankingResult& row : *rows) {
        // Guards the index below: rank 0 or less would give a negative index, and a layout may
        // have fewer places than the podium has ranks.
        if (row.rank < 1 || row.rank > kPodiumPlaces || static_cast<size_t>(row.rank) > _topRankPanel.size())
            continue;
        // Ranks count from 1 and places from 0, so rank 2 fills index 1.
        BaseTopRankSlot* place = _topRankPanel[static_cast<size_t>(row.rank - 1)].Get();
        if (!place) continue;
        RankingItem item = PunchKingRankingPopup::ToRankingItem(row);
        // The name falls back in two steps: the gamer id if the nickname is empty, then the fixed
        // unknown label if that is empty too.
        if (item.nick_name.empty()) item.nick_name = row.gamerId.empty() ? kUnknownId : row.gamerId;
        item.ranking_group = 0;
        place->GetNode()->SetActive(true);
        place->Init(item);
    }
}

void PunchKingRankRewardPopupUI::OnCloseButtonClicked() { Close(this); }

void PunchKingRankRewardPopupUI::OnClaimRewardButtonClicked() { ClaimRewardAsync().Forget(); }

void PunchKingRankRewardPopupUI::OnRankingButtonClicked() {
    if (_enterResponse && _enterResponse->prevRankingInfo)
        ScreenRegistry::ShowByName("PunchKingRankingPopup", UIParams{*_enterResponse->prevRankingInfo});
}

// Sends the reset, then grants locally once the server has accepted it. Without a server manager
// nothing is granted and the button simply comes back.
engine::Task<> PunchKingRankRewardPopupUI::ClaimRewardAsync() {
    engine::Ref<PunchKingRankRewardPopupUI> self(this);
    engine::Ref<engine::Button> button = _claimRewardButton;
    // Disabled before the await, so a second press cannot send another claim while the first is
    // under way.
    if (button) button->SetInteractable(false);
    try {
        auto server = Managers::Find<ServerManager>();
        if (server) {
            ServerReply<> reply = co_await server->ResetPunchKingLastSeasonDataAsync();
            if (!self) co_return;
            // On a refusal the popup stays open with its rewards untouched, and the button is
            // enabled again at the end for another try.
            if (!reply || reply->hasError) {
                ToastManager::ShowToast(UIText::Get("reward_claim_failed"), kToastSeconds,
                                        ToastType::Default);
            } else {
                // Granted and marked at once, nothing awaited between: the server has cleared the week.
                if (auto wallet = Managers::Find<CurrencyManager>())
                    for (const auto& [type, amount] : _rewardData)
                        if (amount > 0) wallet->ModifyCurrency(type, amount, false, true);
                if (auto punchKing = Managers::Find<PunchKingDungeonManager>())
                    punchKing->MarkWeeklyRankRewardClaimed();
                // Copied out, like the rewards below, before Close: the popup is destroyed on
                // hide, so its members must not be read after that.
                std::function<void()> claimed = _onRewardClaimed;
                RewardClaimPopupUI::Rewards rewards;
                for (const auto& [type, amount] : _rewardData) rewards[type] += amount;
                Close(this);
                auto screens = UIManager::Find();
                // No popup is shown for an empty reward. The callback then runs at once, so the
                // opener learns of the claim on either path.
                RewardClaimPopupUI* popup =
                    screens && !rewards.empty() ? screens->Show<RewardClaimPopupUI>() : nullptr;
                if (popup)
                    popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("ranking_reward_title"), "",
                                                     claimed);
                else if (claimed)
                    claimed();
            }
        }
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on to the task system and not logged as a failure. It needs its
        // own handler ahead of the general one.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Debug("the punch king's weekly reward claim stopped: {}", error.what());
    }
    // Also reached after a successful claim, when Close may have destroyed the popup or the
    // button, so both are tested.
    if (self && button) button->SetInteractable(true);
}

}  // namespace cb
