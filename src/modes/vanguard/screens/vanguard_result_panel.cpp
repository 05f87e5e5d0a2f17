/*
 * Shows a settled duel season's result and, on a click, claims it. ShowResult turns the pending
 * settlement into a VanguardSeasonResultData, Setup fills the panel from it and picks the final
 * rank's reward band, and the open animation brings the panel in. ClaimRewardAsync settles with
 * the server first, and only then credits the milestones and band that Setup displayed, unlocks
 * the frame and calls _onClaimed. _data and _rankingReward carry the state between the two halves,
 * so ShowResult must come before a claim. Initialize must run earlier still, as it finds the
 * managers and connects the buttons.
 */
#include "modes/vanguard/screens/vanguard_result_panel.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/data/profile_catalogue.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "engine/values/stable_sort.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/vanguard/screens/vanguard_lobby_ui.h"
#include "modes/vanguard/screens/vanguard_tier_milestone_ui.h"
#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_season_service.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "player/currency/currency_manager.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(VanguardResultPanel, "_tierEmblemImage", "_rewardFrameImage", "_milestoneContainer",
                   "_rankingRewardRoot", "_rewardFrameRoot", "_contentTransform", "_myRankingSlot",
                   "_rankingButton", "_claimButtonText", "_noMilestoneText", "_canvasGroup");

namespace {

constexpr float kToastSeconds = 2;

void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Amounts below 1 are dropped before the search, so an empty reward slot never makes an entry. A
// currency already present grows in place and keeps its position: A 100, B 5, then A 50 gives A
// 150, B 5.
void AddTo(std::vector<std::pair<ECurrencyType, int32_t>>& sums, ECurrencyType currency, int32_t amount) {
    if (amount < 1) return;
    auto same =
        std::find_if(sums.begin(), sums.end(), [currency](const auto& e) { return e.first == currency; });
    if (same != sums.end())
        same->second += amount;
    else
        sums.emplace_back(currency, amount);
}

// Keeps all four slots, zero counts included, so that a pair's index matches its cell in
// SetupRankingRewards. Callers filter out the empty ones.
std::vector<std::pair<ECurrencyType, int32_t>> BandPairs(const VanguardRankingRewardDataSO& row) {
    return {{row.currency1Type, row.rank1Count},
            {row.currency2Type, row.rank2Count},
            {row.currency3Type, row.rank3Count},
            {row.currency4Type, row.rank4Count}};
}

void FillCell(ItemDisplayComponent* cell, ECurrencyType currency, int32_t amount) {
    if (!cell) return;
    cell->GetNode()->SetActive(true);
    cell->SetupItem(currency, amount);
    cell->SetShowDetailPopup(true);
    cell->SetInteractable(true);
}

}  // namespace

void VanguardResultPanel::Initialize() {
    _uiManager = UIManager::Find();
    _vanguardManager = Managers::Find<VanguardManager>();
    // The lookups above run on each call, but the button handlers below are connected only once,
    // guarded by _bound.
    _lobbyUI = GetNode()->GetComponentInParent<VanguardLobbyUI>(true);
    if (_bound) return;
    _bound = true;
    if (_claimButton) _claimButton->onClick.Connect(this, &VanguardResultPanel::OnClickClaim);
    if (_rankingButton) _rankingButton->onClick.Connect(this, &VanguardResultPanel::OnClickRanking);
}

VanguardLobbyUI* VanguardResultPanel::LobbyUI() {
    // Looks again if Initialize found no lobby or the reference has since become empty.
    if (!_lobbyUI) _lobbyUI = GetNode()->GetComponentInParent<VanguardLobbyUI>(true);
    return _lobbyUI.Get();
}

// ---- the result ----

std::vector<std::pair<ECurrencyType, int32_t>> VanguardResultPanel::BuildMilestoneRewards(
    EVanguardTier finalTier, std::vector<VanguardTierMilestoneDataSO> rows) {
    // The sort lets the loop stop at the first tier past the final one. Being stable, it keeps
    // rows of the same tier in the order they were loaded.
    engine::StableSort(rows, [](const auto& a, const auto& b) { return a.tier < b.tier; });
    std::vector<std::pair<ECurrencyType, int32_t>> rewards;
    for (const VanguardTierMilestoneDataSO& row : rows) {
        // Skipped before the comparison with finalTier, so a row with an unknown tier can't end
        // the loop early.
        if (row.tier == EVanguardTier::None || !VanguardTierUtil::IsDefined(row.tier)) continue;
        if (row.tier > finalTier) break;
        if (row.reward1Count < 1) continue;
        rewards.emplace_back(row.currency1Type, row.reward1Count);
    }
    return rewards;
}

std::optional<VanguardSeasonResultData> VanguardResultPanel::BuildFromSettlement(
    const VanguardSettlementDto* settlement) {
    // No settlement means no result, which ShowResult answers by running the callback at once.
    if (!settlement) return std::nullopt;
    VanguardSeasonResultData data;
    const auto tier = static_cast<EVanguardTier>(settlement->tier);
    // The settlement's tier is a plain value, so one the enum doesn't define becomes None before
    // the sprite lookup and the milestones use it.
    data.finalTier = VanguardTierUtil::IsDefined(tier) ? tier : EVanguardTier::None;
    data.finalRank = settlement->rank;
    // A rank of 0 or less counts as unranked: the ranking button stays hidden and OnClickRanking
    // does nothing.
    data.hasPrevRankingInfo = settlement->rank > 0;
    std::vector<VanguardTierMilestoneDataSO> rows;
    if (engine::Ref<ResourceManager> resources = Managers::Find<ResourceManager>())
        for (const auto& row :
             resources->LoadAllResourcesInFolder<VanguardTierMilestoneDataSO>(MilestoneSOFolder))
            if (row) rows.push_back(*row);
    data.milestoneRewards = BuildMilestoneRewards(data.finalTier, std::move(rows));
    return data;
}

std::optional<VanguardRankingRewardDataSO> VanguardResultPanel::GetRewardDataForRank(
    const std::vector<VanguardRankingRewardDataSO>& sortedRows, int32_t rank) {
    if (sortedRows.empty()) return std::nullopt;
    // An unranked player falls to the last band, so only an empty table or a rank ahead of the
    // first band gives no reward.
    if (rank < 1) return sortedRows.back();
    for (size_t i = 0; i < sortedRows.size(); ++i) {
        // A band runs up to the next row's start, and the last one is open. With starts 1, 4 and
        // 11, rank 7 takes the row of 4, since 4 <= 7 < 11, and rank 900 takes the row of 11. This
        // needs the rows in ascending rank order, as LoadSortedRows gives them.
        const bool below = i + 1 == sortedRows.size() || rank < sortedRows[i + 1].rank;
        if (sortedRows[i].rank <= rank && below) return sortedRows[i];
    }
    return std::nullopt;
}

std::vector<std::pair<ECurrencyType, int32_t>> VanguardResultPanel::SumRewards(
    const VanguardSeasonResultData& data, const std::optional<VanguardRankingRewardDataSO>& band) {
    std::vector<std::pair<ECurrencyType, int32_t>> sums;
    // Milestones go in first, so their currencies lead the result, and the band adds to them or
    // follows.
    for (const auto& [currency, amount] : data.milestoneRewards) AddTo(sums, currency, amount);
    if (band)
        for (const auto& [currency, amount] : BandPairs(*band)) AddTo(sums, currency, amount);
    return sums;
}

void VanguardResultPanel::ShowResult(std::function<void()> onClaimed) {
    if (!onClaimed) {
        // The default callback runs only after the claim, or at once without a settlement, so it
        // checks that the panel still exists before using it.
        engine::Ref<VanguardResultPanel> self(this);
        onClaimed = [self] {
            if (!self) return;
            if (VanguardLobbyUI* lobby = self->LobbyUI()) lobby->ShowLobbyOrIntro();
        };
    }
    const VanguardSettlementDto* settlement =
        _vanguardManager ? _vanguardManager->PendingSeasonSettlement() : nullptr;
    ShowResult(BuildFromSettlement(settlement), std::move(onClaimed));
}

void VanguardResultPanel::ShowResult(std::optional<VanguardSeasonResultData> data,
                                     std::function<void()> onClaimed) {
    _data = std::move(data);
    _onClaimed = std::move(onClaimed);
    // A successful claim leaves the flag set, which blocks a second claim of the same result.
    // Showing a new result clears it here.
    _isClaiming = false;
    if (!_data) {
        if (_onClaimed) _onClaimed();
        return;
    }
    Setup();
    PlayOpenAnimationAsync().Forget();
}

// Needs _data to hold a value, which ShowResult checks before calling.
void VanguardResultPanel::Setup() {
    GetNode()->SetActive(true);
    if (_claimButton) _claimButton->interactable = true;
    if (_claimButtonText) _claimButtonText->SetText(UIText::Get("claim_button"));
    if (_tierEmblemImage)
        if (auto sprite = ResourceUtility::LoadSprite(VanguardTierUtil::GetTierSprite(_data->finalTier)))
            _tierEmblemImage->SetSprite(sprite->path);
    SetupMilestoneRewards();
    if (_myRankingSlot) {
        _myRankingSlot->GetNode()->SetActive(true);
        _myRankingSlot->Init(VanguardMyRankingItem{_data->finalRank});
    }
    if (_rankingButton) _rankingButton->GetNode()->SetActive(_data->hasPrevRankingInfo);
    // Must come before SetupRewardFrame, because it sets the _rankingReward whose frame id is read
    // there.
    SetupRankingRewards();
    SetupRewardFrame(_rankingReward ? _rankingReward->rewardFrameId : 0);
    // Zero alpha and zero scale are the starting point from which PlayOpenAnimationAsync fades and
    // grows the panel.
    if (_canvasGroup) _canvasGroup->alpha = 0;
    if (_contentTransform) _contentTransform->SetLocalScale({0, 0});
}

void VanguardResultPanel::SetupMilestoneRewards() {
    if (_noMilestoneText) _noMilestoneText->GetNode()->SetActive(_data->milestoneRewards.empty());
    if (!_milestoneContainer) return;
    for (engine::Node* child : _milestoneContainer->Children()) child->Destroy();
    if (_milestoneItemTemplate.Empty()) return;
    for (const auto& [currency, amount] : _data->milestoneRewards) {
        // BuildMilestoneRewards already drops such amounts, but the public ShowResult also accepts
        // data built elsewhere.
        if (amount < 1) continue;
        engine::Node* made = _milestoneItemTemplate.Instantiate(_milestoneContainer.Get());
        FillCell(made ? made->GetComponent<ItemDisplayComponent>() : nullptr, currency, amount);
    }
}

void VanguardResultPanel::SetupRankingRewards() {
    // Cells are switched off first, since a band with fewer items would otherwise leave the
    // previous result's cells showing.
    for (const auto& cell : _rankingRewardItems)
        if (cell) cell->GetNode()->SetActive(false);
    // Kept as a member because the claim later grants this same band, so what is paid matches what
    // was shown.
    _rankingReward = GetRewardDataForRank(VanguardRankingRewardPanel::LoadSortedRows(), _data->finalRank);
    Show(_rankingRewardRoot, _rankingReward.has_value());
    if (!_rankingReward) return;
    const auto pairs = BandPairs(*_rankingReward);
    // Cells follow slot positions and don't close up: counts 100, 0, 5, 0 light the first and
    // third cells. The loop stops at the shorter of the two lists.
    for (size_t i = 0; i < pairs.size() && i < _rankingRewardItems.size(); ++i)
        if (pairs[i].second > 0) FillCell(_rankingRewardItems[i].Get(), pairs[i].first, pairs[i].second);
}

void VanguardResultPanel::SetupRewardFrame(int32_t frameId) {
    // Hidden until frame data is found, so an unknown id shows the frame root without an image.
    if (_rewardFrameImage) _rewardFrameImage->GetNode()->SetActive(false);
    if (frameId == 0 || !_rewardFrameImage) {
        Show(_rewardFrameRoot, false);
        return;
    }
    Show(_rewardFrameRoot, true);
    engine::Ref<ContentUnlockManager> contents = Managers::Find<ContentUnlockManager>();
    const ProfileFrameRuntimeDataSO* frames = contents ? contents->GetProfileFrameData() : nullptr;
    const ProfileFrameRuntimeDataSO::FrameData* frame = frames ? frames->GetFrameByIndex(frameId) : nullptr;
    if (!frame) return;
    _rewardFrameImage->GetNode()->SetActive(true);
    if (frame->frameSprite)
        _rewardFrameImage->sprite = frame->frameSprite->path;
    else if (!frame->framePath.empty())
        LoadFrameSpriteAsync(frame->framePath).Forget();
}

// The path is taken by value because the caller doesn't wait for the task, and its own string may
// be gone before the load ends.
engine::Task<> VanguardResultPanel::LoadFrameSpriteAsync(std::string path) {
    engine::Ref<ResourceManager> resources = Managers::Find<ResourceManager>();
    if (!resources) co_return;
    std::shared_ptr<Sprite> loaded = co_await resources->LoadResourceAsync<Sprite>(path, true);
    if (loaded && _rewardFrameImage) _rewardFrameImage->sprite = loaded->path;
}

engine::Task<> VanguardResultPanel::PlayOpenAnimationAsync() {
    engine::Tween* fade =
        _canvasGroup ? UiTweens::GroupAlpha(_canvasGroup.Get(), 1, _fadeInDuration) : nullptr;
    engine::Tween* grow = _contentTransform
                              ? engine::Tweens::ScaleTo(_contentTransform.Get(), {1, 1}, _scaleInDuration)
                                    ->SetEase(engine::Ease::OutBack)
                              : nullptr;
    // Both tweens are made before the first wait, so fade and growth overlap: at 0.3 seconds each,
    // opening takes about 0.3, not 0.6. OutBack carries the scale slightly past 1 before it
    // settles.
    engine::Ref<engine::Tween> fadeRef(fade), growRef(grow);
    if (growRef) co_await growRef->AsTask();
    if (fadeRef) co_await fadeRef->AsTask();
}

// ---- the claim ----

void VanguardResultPanel::OnClickClaim() {
    if (_isClaiming) return;
    ClaimRewardAsync().Forget();
}

engine::Task<> VanguardResultPanel::ClaimRewardAsync() {
    _isClaiming = true;
    if (_claimButton) _claimButton->interactable = false;
    engine::Ref<VanguardResultPanel> self(this);
    engine::Ref<VanguardManager> vanguard = _vanguardManager;
    ServerLoadingPopupUI::Show(UIText::Get("loading"));
    bool claimed = false;
    try {
        // Without a manager or a pending settlement the server isn't asked, and the result is
        // handled as a refused claim.
        claimed = vanguard && vanguard->PendingSeasonSettlement() &&
                  co_await vanguard->ClaimPreviousSeasonRewardAsync();
    } catch (const engine::TaskCanceled&) {
        // Cancellation closes the loading popup and travels on to the caller, so it doesn't end in
        // the retry toast.
        ServerLoadingPopupUI::Hide();
        throw;
    } catch (const std::exception&) {
        claimed = false;  // a refused claim: the button takes another try
    }
    // Hidden before the check on self, so the loading popup closes even if the panel went away
    // during the wait.
    ServerLoadingPopupUI::Hide();
    if (!self) co_return;
    if (!claimed) {
        _isClaiming = false;
        if (_claimButton) _claimButton->interactable = true;
        ToastManager::ShowToast(UIText::Get("maintenance_message"), kToastSeconds, ToastType::Default);
        co_return;
    }
    RewardClaimPopupUI::Rewards granted;
    if (engine::Ref<CurrencyManager> wallet = Managers::Find<CurrencyManager>()) {
        bool changed = false;
        // Reached only after the server has accepted the claim. Summing first means one wallet
        // change per currency, even when a milestone and the band pay the same one.
        for (const auto& [currency, amount] : SumRewards(*_data, _rankingReward)) {
            CurrencyManager::CurrencyMap obtained;
            if (!wallet->ModifyCurrency(currency, amount, obtained, false, false)) continue;
            changed = true;
            for (const auto& [kind, count] : obtained)
                if (count >= 1) {
                    // Counts what the wallet reports as obtained, not what was asked for. It adds
                    // up because different rewards may yield the same kind. The balance logged
                    // below is read after the change.
                    granted[kind] += count;
                    VanguardAnalytics::AccumulateCurrencyFlow(kind, count, "season",
                                                              wallet->GetCurrency(kind));
                }
        }
        // One save after the loop covers all the changes, and none is made if the wallet accepted
        // nothing.
        if (changed) wallet->SaveCurrencyDataAsync().Forget();
    }
    const int32_t frameId = _rankingReward ? _rankingReward->rewardFrameId : 0;
    const bool hasFrame = frameId > 0;
    if (hasFrame) co_await ProcessTimedFrameRewardAsync(frameId);
    // Unlocking the frame was another wait, so the panel is checked again before its members are
    // used.
    if (!self) co_return;
    if (!granted.empty() || hasFrame) {
        std::string description = UIText::Get("vanguard_prev_season_reward_desc");
        if (hasFrame) description += "\n" + UIText::Get("vanguard_frame_reward_desc");
        if (engine::Ref<UIManager> ui = _uiManager ? _uiManager : UIManager::Find())
            if (auto* popup = ui->Show<RewardClaimPopupUI>())
                popup->ShowAlreadyClaimedRewards(granted, UIText::Get("previous_season_ranking_reward"),
                                                 description, nullptr);
    }
    // Runs even when nothing was granted and no popup appeared, since the callback is what moves
    // the player on from this panel.
    if (_onClaimed) _onClaimed();
}

// The frame is held for a week from the end of the season just settled: the start of this one.
engine::Task<> VanguardResultPanel::ProcessTimedFrameRewardAsync(int32_t frameId) {
    engine::Ref<ContentUnlockManager> contents = Managers::Find<ContentUnlockManager>();
    if (!contents) co_return;
    const VanguardSeasonService* season = _vanguardManager ? _vanguardManager->SeasonService() : nullptr;
    const VanguardEnterResponse* entry = season ? season->LastEnterResponse() : nullptr;
    // A missing or unreadable start date falls back to the current time, so the seven days then
    // count from the claim. With a season starting on the 1st, the frame lasts until the 8th,
    // however late the claim is made.
    const engine::DateTime end =
        (entry ? VanguardSeasonService::ParseRoundTripUtc(entry->startDate) : std::nullopt)
            .value_or(engine::DateTime::SystemUtcNow());
    co_await contents->UnlockTimedProfileFrame(frameId, end.AddDays(FrameValidDays));
}

void VanguardResultPanel::OnClickRanking() {
    if (!_data || !_data->hasPrevRankingInfo) return;
    const VanguardRankService* rank = _vanguardManager ? _vanguardManager->RankService() : nullptr;
    // The gate uses the rank service's tier, not the settled final tier in _data, so a player who
    // finished high can still get the toast. A missing rank service also leads to the toast.
    if (rank && rank->Tier() >= EVanguardTier::Gold3) {
        if (engine::Ref<UIManager> ui = _uiManager ? _uiManager : UIManager::Find())
            ui->Show<VanguardRankingInfoPopup>();
        return;
    }
    ToastManager::ShowToast(UIText::Get("gold_3_unlock"), kToastSeconds, ToastType::Default);
}

}  // namespace cb
