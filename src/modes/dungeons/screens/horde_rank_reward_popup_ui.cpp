/*
 * Shows what a player earned in the ended horde season and pays it out on request.
 * ShowRankRewardPopup keeps the server's reply, works the rewards out once into _rewardData, and
 * lets Fill paint the rank, profile, podium, reward cells and promotion from them. Claiming pays
 * from that same map, so the amounts granted are the ones the cells were built from. One flag,
 * _useNewSystemDisplay, decides throughout whether the season settlement or the older rank fields
 * are read. Closing drops the reply, so whatever is needed afterwards has to be copied first.
 */
#include "modes/dungeons/screens/horde_rank_reward_popup_ui.h"

#include "core/assets/resource_utility.h"
#include "core/data/profile_catalogue.h"
#include "core/text/text_utility.h"
#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/rankings/ui/base_top_rank_slot.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "server/server_manager.h"
#include "server/services/ranking_records.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

// The field names are passed as plain strings, so a renamed field has to be changed here by hand
// as well.
REGISTER_SCREEN(HordeRankRewardPopupUI, "_rewardIconImage", "_profileImage", "_profileFrameImage",
                "_closeButton");
REGISTER_COMPONENT(HordeTierPromotionPanel);

namespace {
constexpr int kPodiumSize = 3;
constexpr float kToastSeconds = 2.0f;
constexpr std::string_view kDefaultNickname = "Player";
constexpr std::string_view kUnknownName = "Unknown";

// Turns a horde entry into the record the podium slots take. The rank comes from the caller
// because the entry's own may be below 1, and an empty id or name becomes "Unknown" so that the
// slot has something to show.
RankingItem PodiumItem(const HordeRankingItem& entry, int32_t rank) {
    RankingItem item;
    item.gamerId = entry.gamerId.empty() ? std::string(kUnknownName) : entry.gamerId;
    item.nick_name = entry.nick_name.empty() ? std::string(kUnknownName) : entry.nick_name;
    item.profile_border = entry.profile_border;
    item.profile_icon = entry.profile_icon;
    item.applied_pass_type = entry.applied_pass_type;
    item.equip_weapon = entry.equip_weapon;
    item.equip_body = entry.equip_body;
    item.atk = entry.atk;
    item.like = entry.like;
    item.ranking_group = entry.ranking_group;
    item.rank = rank;
    return item;
}
}  // namespace

// ---------------------------------------------------------------- the promotion

void HordeTierPromotionPanel::Initialize(ETierType newTier) {
    // Stored first, because the clip name below and the toast after the delay both read the
    // member.
    tier = newTier;
    // The state's name is the prefix followed by the enumerator's name, so renaming a tier
    // enumerator also changes which animator state is asked for.
    if (auto* animator = GetNode()->GetComponent<engine::Animator>())
        animator->Play(std::string(ClipPrefix) + std::string(engine::EnumName(tier)));
    HideAfterDelayAsync().Forget();
}

// The default delay of 2.5 becomes 2500 ms. The wait carries the component's DestroyToken, which
// ties it to the panel's life, since the lines after it use the node.
engine::Task<> HordeTierPromotionPanel::HideAfterDelayAsync() {
    co_await engine::DelayMs(static_cast<int>(_closeEnableDelay * 1000), DestroyToken());
    ToastManager::ShowToast(
        UIText::Format("Horde_promotion_toast", {TextUtility::GetTierLocalizedTierName(tier)}), kToastSeconds,
        ToastType::Default);
    GetNode()->SetActive(false);
}

// ---------------------------------------------------------------- the popup

void HordeRankRewardPopupUI::OnCreate() {
    // The base runs first, so the settings below are the ones that stand when this method ends.
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = false;
    // Hiding the popup destroys it, which is why the claim copies what it needs before it closes
    // the popup.
    uiOptions.isDestroyOnHide = true;
    if (_tierPromotionPanel) _tierPromotionPanel->GetNode()->SetActive(false);
}

void HordeRankRewardPopupUI::Start() {
    // ShowRankRewardPopup makes the same call, so neither method depends on the other having run
    // first.
    EnsureManagers();
    if (_claimRewardButton) _claimRewardButton->OnClick(this, &HordeRankRewardPopupUI::OnClaim);
    if (_rankingButton) _rankingButton->OnClick(this, &HordeRankRewardPopupUI::OnRanking);
    if (_closeButton) _closeButton->OnClick(this, &HordeRankRewardPopupUI::OnCloseButtonClicked);
    if (_titleText) _titleText->SetText(UIText::Get("previous_season_ranking_reward"));
}

void HordeRankRewardPopupUI::OnDestroy() {
    // The loop goes over addresses so that it reaches the members themselves. Clearing the
    // handlers drops the callbacks that Start bound to this object.
    for (engine::Ref<engine::Button>* button : {&_claimRewardButton, &_rankingButton, &_closeButton})
        if (*button) (*button)->onClick.Clear();
}

// Once the reply is reset, Fill does nothing until ShowRankRewardPopup stores a new one. The
// rewards and the callback are not cleared here; the next ShowRankRewardPopup replaces them.
void HordeRankRewardPopupUI::Closed(const UIParams& params) {
    DestroyRewardCells();
    _hordeEnterResponse.reset();
    _useNewSystemDisplay = false;
    if (_tierPromotionPanel) _tierPromotionPanel->GetNode()->SetActive(false);
    UIBase::Closed(params);
}

void HordeRankRewardPopupUI::OnCloseButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Hide<HordeRankRewardPopupUI>();
}

// Looks up just the references that are still empty, so calling it again is cheap and gives a
// manager that was missing earlier another chance.
void HordeRankRewardPopupUI::EnsureManagers() {
    if (!_hordeDungeonManager) _hordeDungeonManager = Managers::Find<HordeDungeonManager>();
    if (!_playerDataManager) _playerDataManager = Managers::Find<PlayerDataManager>();
    if (!_contentUnlockManager) _contentUnlockManager = Managers::Find<ContentUnlockManager>();
}

void HordeRankRewardPopupUI::ShowRankRewardPopup(const HordeEnterResponse& reply, OnClaimed onClaimed,
                                                 bool legacy) {
    // The reply is copied, so the popup can read it on later refills and taps whatever the caller
    // does with its own.
    _hordeEnterResponse = reply;
    _onRewardClaimed = std::move(onClaimed);
    _useNewSystemDisplay = !legacy;
    EnsureManagers();
    // The rewards cannot be worked out without the manager, so the popup closes before anything is
    // filled.
    if (!_hordeDungeonManager) {
        OnCloseButtonClicked();
        return;
    }
    // In the newer display the rewards follow the settlement's tier and grade. A reply without a
    // settlement gives an empty map, which means no reward cells and nothing to pay. The older
    // display looks them up by rank alone.
    const std::optional<PrevTierInfo>& settlement = reply.prevSeasonSettlement;
    if (_useNewSystemDisplay)
        _rewardData = settlement ? _hordeDungeonManager->GetRankRewards(
                                       static_cast<ETierType>(settlement->tier), settlement->grade)
                                 : std::map<ECurrencyType, int32_t>{};
    else
        _rewardData = _hordeDungeonManager->GetRankRewards(reply.prevMyRank);
    Fill();
}

void HordeRankRewardPopupUI::Fill() {
    // The steps below dereference the reply without checking it again, so they must be reached
    // through this guard.
    if (!_hordeEnterResponse) return;
    FillRankAndScore();
    FillProfile();
    FillPodium();
    FillRewards();
    FillPromotion();
}

void HordeRankRewardPopupUI::FillRankAndScore() {
    const HordeEnterResponse& reply = *_hordeEnterResponse;
    if (_playerIdText) {
        if (_playerDataManager && !_playerDataManager->UserNickname.empty())
            _playerIdText->ShowLiteralText(_playerDataManager->UserNickname);
        else
            _playerIdText->SetText(std::string(kDefaultNickname));
    }
    // The newer display takes the final rank and the season score ready-made from the settlement.
    // Without one, both texts keep what they already show.
    if (_useNewSystemDisplay) {
        if (!_rankingText || !reply.prevSeasonSettlement) return;
        _rankingText->SetText(std::to_string(reply.prevSeasonSettlement->prevMyRank));
        if (_totalScoreText)
            _totalScoreText->SetText(std::to_string(reply.prevSeasonSettlement->prev_season_score));
        return;
    }
    // The older reply has scores by day, which are added up here. A negative day counts as 0, so
    // 1200, -1 and 800 give 2000. The sum is 64-bit so that many large days do not overflow it.
    int64_t total = 0;
    for (const PrevMyScoreData& day : reply.prevMyScoreData) total += std::max(0, day.score);
    if (_rankingText) _rankingText->SetText(std::to_string(reply.prevMyRank));
    if (_totalScoreText) _totalScoreText->SetText(std::to_string(total));
}

// The pictures come from what the player has equipped now, not from the season's reply. An index
// with no icon, frame or sprite leaves the current picture in place.
void HordeRankRewardPopupUI::FillProfile() {
    if (!_contentUnlockManager || !_playerDataManager) return;
    if (const ProfileIconRuntimeDataSO* icons = _contentUnlockManager->GetProfileIconData();
        icons && _profileImage)
        if (const auto* icon = icons->GetIconByIndex(_playerDataManager->EquippedIconIndex);
            icon && icon->iconSprite)
            _profileImage->SetSprite(icon->iconSprite->path);
    if (const ProfileFrameRuntimeDataSO* frames = _contentUnlockManager->GetProfileFrameData();
        frames && _profileFrameImage)
        if (const auto* frame = frames->GetFrameByIndex(_playerDataManager->EquippedFrameIndex);
            frame && frame->frameSprite)
            _profileFrameImage->SetSprite(frame->frameSprite->path);
}

// An unranked entry takes its place's rank; ranks past the podium fill nothing.
void HordeRankRewardPopupUI::FillPodium() {
    // Every slot is hidden first, so a refill with fewer entries does not leave an earlier player
    // standing on the podium.
    for (engine::Ref<BaseTopRankSlot>& slot : _topRankPanel)
        if (slot) slot->GetNode()->SetActive(false);
    const HordeEnterResponse& reply = *_hordeEnterResponse;
    // A shared empty list lets both sides of the choice below be references to the same type, so
    // no ranking is copied and a missing one simply skips the loop.
    static const std::vector<HordeRankingItem> kNone;
    const std::vector<HordeRankingItem>& list =
        _useNewSystemDisplay
            ? (reply.prevSeasonSettlement ? reply.prevSeasonSettlement->prev_rank_list : kNone)
            : (reply.prevTotalRanking ? *reply.prevTotalRanking : kNone);
    // Just the first three entries are looked at, whatever their ranks, so the list has to arrive
    // with the podium at its head.
    for (size_t i = 0; i < list.size() && i < kPodiumSize; ++i) {
        // Entries ranked 0, 0 and 5 become 1, 2 and 5: the first two fill slots 0 and 1, and the
        // third is skipped. If two entries share a rank, the later one takes the slot.
        const int32_t rank = list[i].rank >= 1 ? list[i].rank : static_cast<int32_t>(i + 1);
        // The panel list may hold fewer than three slots, so the index is checked against its size
        // as well as against the podium's.
        if (rank < 1 || rank > kPodiumSize || static_cast<size_t>(rank - 1) >= _topRankPanel.size()) continue;
        BaseTopRankSlot* slot = _topRankPanel[static_cast<size_t>(rank - 1)].Get();
        if (!slot) continue;
        slot->GetNode()->SetActive(true);
        slot->Init(PodiumItem(list[i], rank));
    }
}

void HordeRankRewardPopupUI::DestroyRewardCells() {
    // A reference may already be empty, so each is tested before its node is destroyed. Clearing
    // the list afterwards lets the next fill start from nothing.
    for (engine::Ref<engine::Node>& cell : _rewardItemInstances)
        if (cell) cell->Destroy();
    _rewardItemInstances.clear();
}

void HordeRankRewardPopupUI::FillRewards() {
    // Rebuilding from scratch keeps a second fill from adding its cells after the first one's.
    DestroyRewardCells();
    if (_rewardIconGO) _rewardIconGO->SetActive(false);
    if (_rewardItemPrefab.empty() || !_rewardItemsContainer) return;
    const std::optional<PrevTierInfo>& settlement = _hordeEnterResponse->prevSeasonSettlement;
    // The profile icon appears when the newer display has a reward row for the tier and grade, and
    // that row's icon is one unlocked by horde tier. If any link in this chain is missing, the
    // icon stays hidden as set above.
    if (_useNewSystemDisplay && settlement && _contentUnlockManager && _hordeDungeonManager)
        if (const HordeTierRewardDataSO* row = _hordeDungeonManager->GetRankRewardData(
                static_cast<ETierType>(settlement->tier), settlement->grade))
            if (const ProfileIconRuntimeDataSO* icons = _contentUnlockManager->GetProfileIconData())
                if (const auto* icon = icons->GetIconByIndex(row->rewardIconId);
                    icon && icon->iconSprite &&
                    icon->unlockCondition == EProfileUnlockCondition::HordeTierUnlocked) {
                    if (_rewardIconImage) _rewardIconImage->SetSprite(icon->iconSprite->path);
                    if (_rewardIconGO) _rewardIconGO->SetActive(true);
                }
    // The map is ordered by currency value, so the cells come out in that order. Amounts below 1
    // get no cell, matching the payment, which skips them too.
    for (const auto& [currency, amount] : _rewardData) {
        if (amount < 1) continue;
        engine::Node* cell =
            engine::TemplateLibrary::Main().Instantiate(_rewardItemPrefab, _rewardItemsContainer.Get());
        if (!cell) continue;
        // Recorded before it is set up, so that DestroyRewardCells can remove it whichever branch
        // follows.
        _rewardItemInstances.emplace_back(cell);
        if (auto* item = cell->GetComponent<ItemDisplayComponent>()) {
            item->SetupItem(currency, amount);
            item->SetShowDetailPopup(false);
            item->SetInteractable(false);
            item->SetShowCountText(true);
        } else if (auto* label = cell->GetComponentInChildren<engine::UiText>()) {
            // For a template without an ItemDisplayComponent, one text line stands in. N0 groups
            // the thousands and drops decimals, so 12500 reads as 12,500.
            label->SetText(engine::Compose("{0}: {1:N0}", engine::EnumName(currency), amount));
        }
    }
}

// The panel plays when the new season's tier is above the one played in.
void HordeRankRewardPopupUI::FillPromotion() {
    if (!_tierPromotionPanel) return;
    const HordeEnterResponse& reply = *_hordeEnterResponse;
    // Without the new season's tier there is nothing to compare, so a panel left on by an earlier
    // fill is switched off.
    if (!reply.tierInfo) {
        _tierPromotionPanel->GetNode()->SetActive(false);
        return;
    }
    const auto current = static_cast<ETierType>(reply.tierInfo->tier);
    const ETierType previous = reply.prevSeasonSettlement
                                   ? static_cast<ETierType>(reply.prevSeasonSettlement->tier)
                                   : ETierType::None;
    // The comparison relies on ETierType listing its tiers from lowest to highest. A previous tier
    // of None, also used when there is no settlement, makes any real current tier a promotion; an
    // equal or lower tier does not count.
    const bool promoted = current != ETierType::None && (previous == ETierType::None || previous < current);
    // Activated before Initialize, so the node is already on when the animator is told to play.
    _tierPromotionPanel->GetNode()->SetActive(promoted);
    if (promoted) _tierPromotionPanel->Initialize(current);
}

// ---------------------------------------------------------------- claiming

void HordeRankRewardPopupUI::OnClaim() { ClaimRewardAsync().Forget(); }

// The server marks the season claimed first; then the grant and its save follow at once, with
// nothing awaited between that could lose them.
engine::Task<> HordeRankRewardPopupUI::ClaimRewardAsync() {
    // Disabled before the first wait, so a second tap cannot send another claim while the server
    // is answering.
    if (_claimRewardButton) _claimRewardButton->SetInteractable(false);
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    // The popup can be destroyed while the coroutine is suspended, so this reference is tested
    // after each await before members are used.
    engine::Ref<HordeRankRewardPopupUI> self(this);
    ServerReply<> reply = co_await server->ClaimHordeSeasonRewardAsync();
    // A missing reply or one carrying an error ends the claim before anything is paid.
    if (!self || !reply || reply->hasError) co_return;
    try {
        co_await GiveRewardsToPlayerAsync();
    } catch (const std::exception& error) {
        // Only the error is used here, since the popup may no longer exist by this time.
        engine::Log::Warn("the horde season's reward was not granted whole: {}", error.what());
        co_return;
    }
    if (!self) co_return;
    // Both are copied because the close below clears or destroys the popup's own state. From there
    // on the method works from locals alone.
    OnClaimed onClaimed = _onRewardClaimed;
    const std::map<ECurrencyType, int32_t> rewards = _rewardData;
    OnCloseButtonClicked();
    RewardClaimPopupUI::Rewards shown;
    for (const auto& [currency, amount] : rewards)
        if (amount > 0) shown.InsertOrAssign(currency, amount);
    auto ui = UIManager::Find();
    auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    // If the claim popup cannot be shown, the callback runs at once, so the caller still learns
    // that the reward was claimed.
    if (!popup) {
        if (onClaimed) onClaimed();
        co_return;
    }
    // The wallet has already been credited, so this popup is for display. The lambda captures the
    // callback by value and not this popup, which has been told to close.
    popup->ShowAlreadyClaimedRewards(shown, UIText::Get("ranking_reward_title"), "", [onClaimed] {
        if (onClaimed) onClaimed();
    });
}

engine::Task<> HordeRankRewardPopupUI::GiveRewardsToPlayerAsync() {
    // The whole map is credited without an await in between, so the grant cannot be interrupted
    // halfway by a suspension.
    if (auto wallet = Managers::Find<CurrencyManager>())
        for (const auto& [currency, amount] : _rewardData)
            if (amount > 0) wallet->ModifyCurrency(currency, amount, false, true);
    // The choice yields a temporary copy whose life the reference extends, so it stays valid even
    // if the stored reply is reset during an await.
    const std::optional<PrevTierInfo>& settlement =
        _hordeEnterResponse ? _hordeEnterResponse->prevSeasonSettlement : std::nullopt;
    if (_useNewSystemDisplay && settlement && static_cast<ETierType>(settlement->tier) != ETierType::None &&
        _hordeDungeonManager)
        co_await _hordeDungeonManager->UpdateHighestAchievedTierAsync(
            static_cast<ETierType>(settlement->tier));
    // Saving comes last so that it covers both the currencies and the highest tier.
    if (auto saves = Managers::Find<SaveDataManager>()) co_await saves->SaveImmediateAsync();
}

// The newer ranking popup opens without parameters. The older one is handed the previous ranking
// from the reply, and does not open when there is none.
void HordeRankRewardPopupUI::OnRanking() {
    if (_useNewSystemDisplay) {
        ScreenRegistry::ShowByName("HordeRankingInfoPopup");
        return;
    }
    if (_hordeEnterResponse)
        if (std::optional<HordePrevRankingInfo> previous = _hordeEnterResponse->GetPrevRankingInfo())
            ScreenRegistry::ShowByName("HordeLegacyRankingPopup", UIParams{*previous});
}

}  // namespace cb
