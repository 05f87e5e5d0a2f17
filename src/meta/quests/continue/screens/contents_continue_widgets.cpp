/*
 * Carries the shared logic of an entry: finding its row, testing its level and claim, writing its
 * texts, registering its badge and claiming it. The state lives in the managers, which are looked
 * up on each call; a missing track reads as no row and nothing claimed. A claim runs from
 * ClaimEntry through the track to ShowRewardPopup, and the caller then refreshes its own widget.
 */
#include "meta/quests/continue/screens/contents_continue_widgets.h"

#include <vector>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/quests/continue/contents_continue_manager.h"
#include "player/currency/currency_type.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb::contents_continue {

engine::Task<> PlayOpen(engine::Ref<engine::UiGroup> group, engine::Ref<engine::Node> panel) {
    // The start values are set before the tweens are made, so these begin from transparent and
    // from 0.8 scale. Both then run side by side for 0.3 s, OutBack carrying the scale a little
    // past 1 before it settles.
    if (group) group->alpha = 0;
    if (panel) panel->SetLocalScale(kClosedScale);
    std::vector<engine::Task<>> parts;
    if (group) parts.push_back(UiTweens::GroupAlpha(group.Get(), 1, kOpenSeconds)->AsTask());
    if (panel)
        parts.push_back(engine::Tweens::ScaleTo(panel.Get(), {1, 1}, kOpenSeconds)
                            ->SetEase(engine::Ease::OutBack)
                            ->AsTask());
    co_await engine::WhenAll(std::move(parts));
}

engine::Task<> PlayClose(engine::Ref<engine::Node> panel) {
    // Comes before the null check, so closing clicks even without a panel to shrink.
    AudioUtils::PlayButtonClick(1);
    if (!panel) co_return;
    co_await engine::Tweens::ScaleTo(panel.Get(), {kClosedScale, kClosedScale}, kCloseSeconds)
        ->SetEase(engine::Ease::InBack)
        ->AsTask();
}

void ShowRewardPopup(const engine::OrderedMap<ECurrencyType, int32_t>& rewards) {
    if (rewards.empty()) return;
    auto ui = UIManager::Find();
    if (!ui) return;
    // The claim is already made when ClaimEntry gets here, so a popup that fails to open loses the
    // display but not the claim.
    RewardClaimPopupUI* popup = ui->Show<RewardClaimPopupUI>();
    if (!popup) return;
    RewardClaimPopupUI::Rewards shown;
    for (const auto& [type, amount] : rewards) shown[type] = amount;
    popup->ShowAlreadyClaimedRewards(shown, LocalizationManager::GetLocalizedText("congratulations"),
                                     RewardClaimPopupUI::DefaultDescription(), nullptr);
}

// Registration and the card's Refresh both build the id here, so they address the same node; index
// 7 gives Lobby.ContentsContinue.Item_7.
std::string EntryBadgeId(int32_t index) { return "Lobby.ContentsContinue.Item_" + std::to_string(index); }

RedDotComponent* RegisterEntryBadge(engine::Node* element, int32_t index, bool autoCreate) {
    if (!element) return nullptr;
    auto* badge = element->GetComponent<RedDotComponent>();
    // A component already on the node is reused; autoCreate matters where there is none.
    if (!badge && autoCreate) badge = RedDotComponent::GetOrAdd(element);
    if (!badge) return nullptr;
    const std::string id = EntryBadgeId(index);
    if (auto badges = Managers::Find<RedDotManager>())
        badges->AddNode(id, "콘텐츠 예고 아이템 " + std::to_string(index), std::string(kParentBadge));
    badge->SetNodeID(id);
    return badge;
}

bool IsLevelReached(int32_t levelCount) {
    auto player = Managers::Find<PlayerDataManager>();
    // Reaching the exact level is enough: an entry of level 10 opens at 10, not at 9. Without
    // player data nothing counts as reached.
    return player && player->CurrentLevel >= levelCount;
}

bool IsClaimed(int32_t index) {
    auto track = Managers::Find<ContentsContinueManager>();
    return track && track->IsClaimed(index);
}

void StartList(engine::UiText* title, engine::Node* list) {
    if (title) title->SetText(LocalizationManager::GetLocalizedText("ContentsContinuePopupTitle"));
    if (list)
        for (engine::Node* child : list->Children()) child->Destroy();
}

void ShowEntryTexts(const ContentsContinueDataSO& row, engine::UiText* title, engine::UiText* level,
                    engine::UiText* shortcut) {
    if (title) title->SetText(LocalizationManager::GetLocalizedText(row.title));
    ShowUnlockLine(row, level);
    if (shortcut) shortcut->SetText(LocalizationManager::GetLocalizedText("guide_quest_shortcut"));
}

void ShowUnlockLine(const ContentsContinueDataSO& row, engine::UiText* level) {
    if (!level) return;
    level->SetText(LocalizationManager::GetLocalizedText(
        IsLevelReached(row.levelCount) ? std::string(kOpenLine) : row.desc2));
}

bool ClaimEntry(const ContentsContinueDataSO& row) {
    // Checked here because the card's claim button stays connected while the level is not reached.
    // The popup opens after the track has accepted the claim.
    if (!IsLevelReached(row.levelCount)) return false;
    auto track = Managers::Find<ContentsContinueManager>();
    if (!track) return false;
    ContentsContinueManager::CurrencyMap obtained;
    if (!track->ClaimContentReward(row.index, obtained)) return false;
    ShowRewardPopup(obtained);
    return true;
}

// A linear scan that returns the first match; cards run it again on each refresh and tap.
const ContentsContinueDataSO* FindEntry(int32_t index) {
    auto track = Managers::Find<ContentsContinueManager>();
    if (!track) return nullptr;
    for (const ContentsContinueDataSO& row : track->GetActiveContents())
        if (row.index == index) return &row;
    return nullptr;
}

}  // namespace cb::contents_continue
