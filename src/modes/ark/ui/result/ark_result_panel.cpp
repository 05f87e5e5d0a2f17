/*
 * Shows what a finished season earned and pays it out. OpenPanel stores the rank, best stage and
 * board, Setup looks up the rank's reward row and the reached milestones and draws them, and the
 * claim pays from those same stored rows, so _rewardData and _stageRewardDataList serve both
 * display and grant. The claim keeps a fixed order: server settlement, wallet, saves, frame,
 * popup, callback. _isClaiming blocks a second claim and stays set after a successful one until
 * OpenPanel clears it. Picture loads and the opening animation run on their own and do not hold up
 * the panel.
 */
#include "modes/ark/ui/result/ark_result_panel.h"

#include <algorithm>
#include <limits>

#include "core/assets/resource_manager.h"
#include "core/assets/sprite.h"
#include "core/data/profile_catalogue.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/date_time.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/ark/ark_badges.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "modes/ark/ui/ranking/ark_ranking_info_popup.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(ArkResultPanel, "_profileImage", "_mainStageGaugeImage", "_rankImage", "_rewardFrameRoot",
                   "_rewardFrameImage", "_rankingButton", "_canvasGroup", "_contentRectTransform");

namespace {

constexpr const char* kNone = "-";
constexpr int32_t kTopRanks = 3;
// Stands for a band without an upper end, as the last row has.
constexpr int32_t kOpenEnd = std::numeric_limits<int32_t>::max();

// Despite their names, the rank1Count to rank4Count fields are used as amounts, each paired with
// the currency of the same number. The order also decides which cell of _rewardItemList shows
// which pair.
std::vector<std::pair<ECurrencyType, int32_t>> Pairs(const ArkRankingDataSO& row) {
    return {{row.currency1Type, row.rank1Count},
            {row.currency2Type, row.rank2Count},
            {row.currency3Type, row.rank3Count},
            {row.currency4Type, row.rank4Count}};
}

}  // namespace

// ---------------------------------------------------------------- rules

const ArkRankingDataSO* ArkResultPanel::GetRewardDataForRank(const std::vector<const ArkRankingDataSO*>& rows,
                                                             int32_t rank) {
    // The rows must be sorted by rising rank. With rows starting at 1, 2 and 4, rank 3 falls in
    // the second (2 <= 3 < 4), rank 9 in the last, and rank 0 in none, which returns null.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        // A row followed by nothing, or by a null entry, is taken as open-ended.
        const int32_t end = i + 1 < rows.size() && rows[i + 1] ? rows[i + 1]->rank : kOpenEnd;
        // The test for kOpenEnd lets the largest int32 value fall in an open band too, which rank
        // < end alone would refuse.
        if (rank >= rows[i]->rank && (rank < end || end == kOpenEnd)) return rows[i];
    }
    return nullptr;
}

int32_t ArkResultPanel::CountReachedMilestones(const std::vector<const ArkStageRewardDataSO*>& rows,
                                               int32_t stage) {
    int32_t count = 0;
    for (const ArkStageRewardDataSO* row : rows) {
        // Counting stops at the first row not reached, so the rows must be sorted by rising
        // reqStage. With 5, 10 and 20 and stage 12 the count is 2. A null row also ends the count,
        // and a negative stage counts as 0.
        if (!row || row->reqStage > std::max(stage, 0)) break;
        ++count;
    }
    return count;
}

void ArkResultPanel::AddRewardIfValid(Rewards& rewards, ECurrencyType type, int32_t amount) {
    // An unused slot in a reward row has amount 0 and must not leave an entry in the map.
    if (amount <= 0) return;
    rewards[type] += amount;
}

// The same currency may come from the rank and from several milestones: 100 from the rank and 50
// from a milestone make one entry of 150. A null rank leaves the milestones alone.
ArkResultPanel::Rewards ArkResultPanel::CollectRewards(
    const ArkRankingDataSO* rank, const std::vector<const ArkStageRewardDataSO*>& stages) {
    Rewards rewards;
    if (rank)
        for (const auto& [type, amount] : Pairs(*rank)) AddRewardIfValid(rewards, type, amount);
    for (const ArkStageRewardDataSO* row : stages)
        if (row) AddRewardIfValid(rewards, row->currencyType, row->amount);
    return rewards;
}

// ---------------------------------------------------------------- opening

void ArkResultPanel::OpenPanel(int32_t previousRank, int32_t prevMaxClearedStage,
                               std::function<void()> onClaimCallback,
                               std::optional<ArkRankingResponse> prevRankingInfo) {
    // Setup reads these members, so they have to be stored before it runs.
    _previousRank = previousRank;
    _prevMaxClearedStage = prevMaxClearedStage;
    _onClaimCallback = std::move(onClaimCallback);
    _prevRankingInfo = std::move(prevRankingInfo);
    // A successful claim leaves the flag set, so without this a reopened panel would ignore its
    // claim button.
    _isClaiming = false;
    if (!_arkManager) _arkManager = Managers::Find<ArkManager>();
    if (!_uiManager) _uiManager = UIManager::Find();
    if (!_playerDataManager) _playerDataManager = Managers::Find<PlayerDataManager>();
    Setup();
    PlayOpenAnimation().Forget();
}

void ArkResultPanel::Setup() {
    GetNode()->SetActive(true);
    ArkUi::Bind(_claimButton, this, [this] { OnClickClaimButton(); });
    // The claim switches the button off and turns it back on only after a failure, so each opening
    // has to enable it again.
    if (_claimButton) _claimButton->interactable = true;
    if (_rankingButton) {
        // Handlers of an earlier opening are dropped even when there is no board now, since Bind
        // is then not called.
        _rankingButton->onClick.Clear();
        const bool hasBoard = _prevRankingInfo && !_prevRankingInfo->rankingResult.empty();
        _rankingButton->GetNode()->SetActive(hasBoard);
        _rankingButton->interactable = hasBoard;
        if (hasBoard) ArkUi::Bind(_rankingButton, this, [this] { OnClickRankingButton(); });
    }
    ArkUi::Write(_claimButtonText, LocalizationManager::GetLocalizedText("claim_button"));
    // The row is kept for the claim as well. Without the manager there is neither a rank reward
    // nor a milestone.
    _rewardData =
        _arkManager ? GetRewardDataForRank(_arkManager->GetArkRankingRewardList(), _previousRank) : nullptr;
    _stageRewardDataList = _arkManager ? _arkManager->GetStageRewardsUpTo(_prevMaxClearedStage)
                                       : std::vector<const ArkStageRewardDataSO*>{};
    SetupUserAndStageDisplay();
    // Both are needed: a player without a rank, or a rank that no row covers, gets the ranking
    // section hidden.
    const bool ranked = _previousRank >= 1 && _rewardData;
    ArkUi::Show(_rankingRewardRoot, ranked);
    if (ranked) {
        SetupRankDisplay();
        SetupRewardDisplay();
    }
    if (!_stageRewardDataList.empty()) SetupStageRewardDisplay();
    // These are the starting values of the opening animation, which brings both to 1. They are set
    // before PlayOpenAnimation starts, so the finished panel does not flash up first.
    if (_canvasGroup) _canvasGroup->alpha = 0;
    if (_contentRectTransform) _contentRectTransform->GetNode()->SetLocalScale(0);
}

void ArkResultPanel::SetupUserAndStageDisplay() {
    // The name falls back from the nickname to the gamer id and then to a dash.
    std::string name = _playerDataManager ? _playerDataManager->UserNickname : std::string();
    if (name.empty())
        if (auto server = Managers::Find<ServerManager>()) name = server->CurrentGamerId();
    if (name.empty())
        ArkUi::Write(_userNameText, kNone);
    else if (_userNameText)
        _userNameText->ShowLiteralText(name);
    // The picture may have to be loaded, so it can appear after the rest of the panel.
    if (_profileImage) UpdateProfileIconAsync().Forget();
    ArkUi::Write(_maxClearedStageText,
                 _prevMaxClearedStage < 1 ? kNone : std::to_string(_prevMaxClearedStage));
    SetupMainStageGauge();
}

engine::Task<> ArkResultPanel::UpdateProfileIconAsync() {
    auto contents = Managers::Find<ContentUnlockManager>();
    auto resources = Managers::Find<ResourceManager>();
    const ProfileIconRuntimeDataSO* icons = contents ? contents->GetProfileIconData() : nullptr;
    // With any of these missing the image keeps the picture it has.
    if (!_playerDataManager || !icons || !resources) co_return;
    const ProfileIconRuntimeDataSO::IconData* icon =
        icons->GetIconByIndex(_playerDataManager->EquippedIconIndex);
    if (!icon) co_return;
    // A sprite the table already holds is used at once; only an icon known by its path alone needs
    // the load.
    if (icon->iconSprite) {
        _profileImage->sprite = icon->iconSprite->path;
        co_return;
    }
    if (icon->iconPath.empty()) co_return;
    std::shared_ptr<Sprite> loaded = co_await resources->LoadResourceAsync<Sprite>(icon->iconPath, true);
    // The load suspends this coroutine, so the image is tested again before it is written to.
    if (loaded && _profileImage) _profileImage->sprite = loaded->path;
}

void ArkResultPanel::SetupMainStageGauge() {
    if (!_mainStageGaugeImage || !_arkManager) return;
    const std::vector<const ArkStageRewardDataSO*> rows = _arkManager->GetArkStageRewardList();
    if (rows.empty()) return;
    // The gauge grows by one step of 54 for each milestone reached, not in proportion to the
    // stage: 3 milestones give a width of 162. The height stays as it was.
    const float width =
        kGaugeStepWidth * static_cast<float>(CountReachedMilestones(rows, _prevMaxClearedStage));
    _mainStageGaugeImage->SetSizeDelta({width, _mainStageGaugeImage->spec.sizeDelta.y});
}

void ArkResultPanel::SetupRankDisplay() {
    // A medal needs a rank from 1 to 3 and a sprite for it. Rank 2 takes the sprite at index 1;
    // rank 4, or a sprite list that is too short, shows the number instead. Image and text are
    // switched in opposite ways, so they do not appear together.
    const bool medal = _previousRank >= 1 && _previousRank <= kTopRanks &&
                       static_cast<int32_t>(_topRankSprites.size()) >= _previousRank;
    if (_rankImage) {
        _rankImage->GetNode()->SetActive(medal);
        if (medal) _rankImage->SetSprite(_topRankSprites[static_cast<size_t>(_previousRank - 1)]);
    }
    if (_rankText) {
        _rankText->GetNode()->SetActive(!medal);
        if (!medal) _rankText->SetText(std::to_string(_previousRank));
    }
}

void ArkResultPanel::SetupRewardDisplay() {
    // Everything is hidden first, so cells beyond the four pairs, or left from an earlier opening,
    // do not stay visible.
    for (const auto& cell : _rewardItemList)
        if (cell) cell->GetNode()->SetActive(false);
    if (_rewardFrameImage) _rewardFrameImage->GetNode()->SetActive(false);
    if (!_rewardData) return;
    const auto pairs = Pairs(*_rewardData);
    // The panel may have fewer or more cells than there are pairs; the shorter of the two ends the
    // loop.
    for (size_t i = 0; i < pairs.size() && i < _rewardItemList.size(); ++i)
        SetupRewardItem(_rewardItemList[i].Get(), pairs[i].first, pairs[i].second);
    SetupFrameReward(_rewardData->rewardFrameId);
}

void ArkResultPanel::SetupRewardItem(ItemDisplayComponent* cell, ECurrencyType type, int32_t amount) {
    if (!cell) return;
    cell->GetNode()->SetActive(amount >= 1);
    if (amount >= 1) cell->SetupItem(type, amount);
}

void ArkResultPanel::SetupFrameReward(int32_t frameId) {
    // Id 0 means that the band has no frame, and the whole frame section goes.
    if (frameId == 0 || !_rewardFrameImage) {
        ArkUi::Show(_rewardFrameRoot, false);
        return;
    }
    auto contents = Managers::Find<ContentUnlockManager>();
    const ProfileFrameRuntimeDataSO* frames = contents ? contents->GetProfileFrameData() : nullptr;
    const ProfileFrameRuntimeDataSO::FrameData* frame = frames ? frames->GetFrameByIndex(frameId) : nullptr;
    if (!frame) return;
    ArkUi::Show(_rewardFrameRoot, true);
    // SetupRewardDisplay has just hidden this image, so showing the root alone would not bring it
    // back.
    _rewardFrameImage->GetNode()->SetActive(true);
    if (frame->frameSprite)
        _rewardFrameImage->sprite = frame->frameSprite->path;
    else if (!frame->framePath.empty())
        LoadFrameSpriteAsync(frame->framePath).Forget();
}

// The path is taken by value, because the coroutine still needs it after its caller has returned.
engine::Task<> ArkResultPanel::LoadFrameSpriteAsync(std::string framePath) {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) co_return;
    std::shared_ptr<Sprite> loaded = co_await resources->LoadResourceAsync<Sprite>(framePath, true);
    if (loaded && _rewardFrameImage) _rewardFrameImage->sprite = loaded->path;
}

void ArkResultPanel::SetupStageRewardDisplay() {
    if (!_stageRewardContainer || _stageRewardTemplate.Empty()) return;
    // Reopening the panel would otherwise add the new cells after the old ones.
    ArkUi::ClearChildren(_stageRewardContainer.Get());
    for (const ArkStageRewardDataSO* row : _stageRewardDataList) {
        // This is the limit AddRewardIfValid uses, so the cells show just the milestones that pay
        // something.
        if (!row || row->amount < 1) continue;
        engine::Node* node = _stageRewardTemplate.Instantiate(_stageRewardContainer.Get());
        auto* cell = node ? node->GetComponent<ItemDisplayComponent>() : nullptr;
        if (!cell) continue;
        cell->SetupItem(row->currencyType, row->amount);
        // These cells only display: neither a detail popup nor a tap is wanted here.
        cell->_showDetailPopupOnClick = false;
        cell->SetInteractable(false);
    }
}

// The buttons work while it plays.
engine::Task<> ArkResultPanel::PlayOpenAnimation() {
    // Both tweens are created before either is awaited, so they run side by side: with 0.3 seconds
    // each the opening takes about 0.3, not 0.6.
    engine::Tween* fade =
        _canvasGroup ? UiTweens::GroupAlpha(_canvasGroup.Get(), 1, _fadeInDuration) : nullptr;
    engine::Tween* grow = _contentRectTransform ? engine::Tweens::ScaleTo(_contentRectTransform->GetNode(),
                                                                          {1, 1}, _scaleInDuration)
                                                      ->SetEase(engine::Ease::OutBack)
                                                : nullptr;
    if (grow) co_await grow->AsTask();
    if (fade) co_await fade->AsTask();
    // With nothing to animate the task still lasts as long as the fade would, 300 ms for 0.3
    // seconds.
    if (!fade && !grow) co_await engine::DelayMs(engine::WholeMilliseconds(_fadeInDuration), DestroyToken());
}

// ---------------------------------------------------------------- the claim

void ArkResultPanel::OnClickClaimButton() {
    if (_isClaiming) return;
    ClaimRewardAsync().Forget();
}

void ArkResultPanel::OnClickRankingButton() {
    if (_prevRankingInfo && _uiManager) _uiManager->Show<ArkRankingInfoPopup>({*_prevRankingInfo});
}

// The season is settled first; then everything is granted, and wallet and record reach the server
// before the lobby goes on: the server no longer reports a settled rank.
engine::Task<> ArkResultPanel::ClaimRewardAsync() {
    // The flag is set before the first await, so a second tap during the server call returns in
    // OnClickClaimButton.
    _isClaiming = true;
    if (_claimButton) _claimButton->interactable = false;
    engine::Ref<ArkManager> ark = _arkManager;
    const ArkEnterResponse* entry = ark ? ark->LastEnterResponse() : nullptr;
    // The end time is copied out before the claim, because the manager's last response may have
    // changed by the time the server has answered. The frame's expiry is worked out from it later.
    const std::string cachedPrevSeasonEndTime = entry ? entry->prevSeasonEndTime : std::string();
    const bool claimed = ark && co_await ark->ClaimPreviousSeasonRewardAsync();
    // A failed settlement grants nothing and does not run the callback. The button comes back, so
    // the player can try again.
    if (!claimed) {
        _isClaiming = false;
        if (_claimButton) _claimButton->interactable = true;
        co_return;
    }
    // The badge and the lobby button are worked out again only now, after the settlement they may
    // depend on.
    if (auto* badges = FeatureBadges::Find<ArkBadges>()) badges->CheckArkLobbyEntryAvailability();
    if (_uiManager)
        if (auto* lobby = _uiManager->IsOpened<LobbyMainUI>()) lobby->UpdateArkLobbyButtonVisibility();
    const Rewards rewards = CollectRewards(_rewardData, _stageRewardDataList);
    RewardClaimPopupUI::Rewards actualRewards;
    engine::Ref<CurrencyManager> wallet = Managers::Find<CurrencyManager>();
    bool granted = false;
    if (wallet)
        for (const auto& [type, amount] : rewards) {
            // The map is new for each reward, so what one currency brought is not added again with
            // the next. The popup's totals come from this map, not from the amounts asked for.
            CurrencyManager::CurrencyMap obtainedKits;
            // A refused currency is skipped and the others are still granted.
            if (!wallet->ModifyCurrency(type, amount, obtainedKits, false, false)) continue;
            granted = true;
            for (const auto& [kind, count] : obtainedKits)
                if (count >= 1) actualRewards[kind] += count;
        }
    // One save after the loop covers all the grants, and it is left out when none was accepted. It
    // is awaited before the Ark record is saved.
    if (granted && wallet) co_await wallet->SaveCurrencyDataAsync();
    if (ark) co_await ark->SaveCriticalAsync();
    const int32_t frameId = _rewardData ? _rewardData->rewardFrameId : 0;
    // The unlock is only tried for an id of 1 or more; otherwise the await is not reached and the
    // result is false.
    const bool frameGranted =
        frameId >= 1 && co_await ProcessTimedFrameRewardAsync(frameId, cachedPrevSeasonEndTime);
    if (!actualRewards.empty() || frameId >= 1) {
        // The currencies are already in the wallet, so the popup only reports them. The sentence
        // about the frame is added only when the unlock returned true.
        std::string description = LocalizationManager::GetLocalizedText("ark_previous_season_reward_desc");
        if (frameGranted)
            description += "\n" + LocalizationManager::GetLocalizedText("ark_frame_reward_desc");
        if (_uiManager)
            if (auto* popup = _uiManager->Show<RewardClaimPopupUI>())
                popup->ShowAlreadyClaimedRewards(
                    actualRewards, LocalizationManager::GetLocalizedText("ark_previous_season_reward_title"),
                    description, nullptr);
    }
    // The callback comes last, after the saves and the popup call, and only for a successful
    // settlement.
    if (_onClaimCallback) _onClaimCallback();
}

engine::Task<bool> ArkResultPanel::ProcessTimedFrameRewardAsync(int32_t frameId,
                                                                std::string cachedPrevSeasonEndTime) {
    engine::Ref<ContentUnlockManager> contents = Managers::Find<ContentUnlockManager>();
    // The time manager is not used here itself, but without one no timed frame is unlocked.
    if (!contents || !Managers::Find<ServerTimeManager>()) co_return false;
    std::string end = cachedPrevSeasonEndTime;
    // If nothing was cached before the claim, the manager's latest response is asked instead.
    if (end.empty())
        if (auto ark = Managers::Find<ArkManager>())
            if (const ArkEnterResponse* entry = ark->LastEnterResponse()) end = entry->prevSeasonEndTime;
    const std::optional<engine::DateTime> seasonEnd =
        end.empty() ? std::nullopt : engine::DateTime::Parse(end);
    // An empty or unreadable end time gives no expiry to count from, so the frame is not unlocked.
    if (!seasonEnd) co_return false;
    // The expiry counts from the season's end, not from the claim: a season ending on the 1st
    // gives a frame until the 8th, so a late claim leaves fewer days.
    co_return co_await contents->UnlockTimedProfileFrame(frameId, seasonEnd->AddDays(kFrameDaysAfterSeason));
}

}  // namespace cb
