/*
 * Draws one reward tier and reports clicks on its claim button. Bind stores the tier, damage,
 * claimed flag and callback, and RefreshState derives the progress and claim visuals from them;
 * SetClaimed changes the flag and draws again. The row sends no request itself: it hands its tier
 * id to the callback.
 */
#include "modes/guild/raid/ui/guild_raid_quest_slot.h"

#include <algorithm>

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(GuildRaidQuestSlot, "_descriptionText", "_progressText", "_progressSlider",
                   "_rewardDisplay", "_claimButton", "_claimedOverlay", "_claimRedDot", "_claimButtonDim");

// Claimed wins whatever the damage. Otherwise reaching the goal exactly is enough: 300 of 300 is
// Claimable, 299 is InProgress.
GuildRaidQuestSlot::EState GuildRaidQuestSlot::StateOf(int64_t damage, int64_t minDamage, bool claimed) {
    if (claimed) return EState::Claimed;
    return damage >= minDamage ? EState::Claimable : EState::InProgress;
}

std::string GuildRaidQuestSlot::DescriptionKey(bool isPersonal, int32_t questNumber) {
    return engine::Compose("clan_raid_{0}_Quest{1}", isPersonal ? "person" : "member", questNumber);
}

void GuildRaidQuestSlot::Bind(const GuildRaidRewardTier& tier, int64_t damage, bool isClaimed,
                              std::function<void(int32_t)> onClaim, int32_t questNumber, bool isPersonal) {
    _tier = tier;
    _damage = damage;
    _claimed = isClaimed;
    _onClaim = std::move(onClaim);
    GetNode()->SetActive(true);
    if (_descriptionText)
        _descriptionText->SetText(
            LocalizationManager::GetLocalizedText(DescriptionKey(isPersonal, questNumber)));
    if (_rewardDisplay) _rewardDisplay->SetupItem(tier.RewardType, tier.RewardAmount);
    GuildUtils::BindButton(_claimButton, [this] { OnClaimClicked(); });
    RefreshState();
}

void GuildRaidQuestSlot::SetClaimed(bool claimed) {
    _claimed = claimed;
    RefreshState();
}

// The shown progress never passes the goal.
void GuildRaidQuestSlot::RefreshState() {
    // Damage 1200 against a goal of 1000 reads as 1000/1000 and fills the bar.
    const int64_t shown = std::min(_damage, _tier.MinDamage);
    if (_progressText)
        _progressText->SetText(GuildUtils::FormatCombatPower(shown) + "/" +
                               GuildUtils::FormatCombatPower(_tier.MinDamage));
    if (_progressSlider) {
        _progressSlider->minValue = 0;
        // At least 1, so a goal of zero does not leave the slider with an empty range. The float
        // may round large goals, but this affects only the bar, as the text is made from the
        // integers.
        _progressSlider->maxValue = std::max(static_cast<float>(_tier.MinDamage), 1.0f);
        _progressSlider->SetValue(static_cast<float>(shown), false);
    }
    // Rows in progress and claimed rows both get a dimmed, inactive button; the overlay tells them
    // apart.
    const bool claimable = IsClaimable();
    if (_claimedOverlay) _claimedOverlay->SetActive(_claimed);
    if (_claimButton) _claimButton->interactable = claimable;
    if (_claimRedDot) _claimRedDot->SetActive(claimable);
    if (_claimButtonDim) _claimButtonDim->SetActive(!claimable);
}

void GuildRaidQuestSlot::OnClaimClicked() {
    // Checked again at the click, against the row's present state, so a row already marked claimed
    // does not call back.
    if (!IsClaimable() || !_onClaim) return;
    _onClaim(_tier.Id);
}

void GuildRaidQuestSlot::OnDisable() {
    if (_claimButton) _claimButton->onClick.Clear();
}

}  // namespace cb
