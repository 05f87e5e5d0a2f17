/*
 * Shows one mission with its text, rewards, progress and a single button that either claims or
 * leads to the mission's content. Bind fills in the fixed parts and calls SetProgress for the
 * changing ones, which the owner can also call alone later. A click asks the guild quest module
 * for the current state and hands the decision to the owner's callback; the slot itself claims
 * nothing.
 */
#include "modes/guild/ui/guild_quest_slot.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_red_dot_keys.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(GuildQuestSlot);

namespace {
// Text keys for the button's three states: claimed, still in progress, and ready to claim.
constexpr const char* kClaimedLabel = "mail_btn_received";
constexpr const char* kShortcutLabel = "guide_quest_shortcut";
constexpr const char* kClaimLabel = "confirm";
}  // namespace

// Returns 0 while no mission is bound.
int32_t GuildQuestSlot::QuestId() const { return _so ? _so->questID : 0; }

void GuildQuestSlot::Bind(const ClanQuestDataData* row, int32_t progress, bool claimed,
                          ActionCallback onAction) {
    _so = row;
    _onAction = std::move(onAction);
    // A slot without a mission is hidden and keeps no new button wiring.
    if (!row) {
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    // A description names the mission's target as its {0}.
    if (_descText)
        _descText->SetText(row->questDescription.empty() ? std::string()
                                                         : LocalizationManager::GetLocalizedTextFormat(
                                                               row->questDescription, row->targetValue));
    SetupOrHide(_reward1Display.Get(), row->rewardType, row->rewardAmount);
    SetupOrHide(_reward2Display.Get(), row->rewardType2, row->rewardAmount2);
    SetProgress(row, progress, claimed);
    GuildUtils::BindButton(_actionButton, [this] { OnClicked(); });
    if (_actionRedDot) _actionRedDot->SetNodeID(GuildRedDotKeys::MissionQuest(row->questID));
}

// Redraws from its arguments alone and does not store the row, so it must be the mission that Bind
// was given, which is the one a click acts on.
void GuildQuestSlot::SetProgress(const ClanQuestDataData* row, int32_t progress, bool claimed) {
    if (!row) return;
    // Progress past the target is cut for display: 12 of 10 reads 10/10.
    const int32_t shown = std::min(progress, row->targetValue);
    const bool inProgress = progress < row->targetValue;
    if (_progressText) _progressText->SetText(engine::Compose("{0}/{1}", shown, row->targetValue));
    if (_progressSlider) {
        _progressSlider->minValue = 0;
        // A target of 0 still gives the slider a range of 1.
        _progressSlider->maxValue = static_cast<float>(std::max(row->targetValue, 1));
        _progressSlider->SetValue(static_cast<float>(shown), false);
    }
    if (_claimedOverlay) _claimedOverlay->SetActive(claimed);
    // The highlighted background is for missions that can be claimed now. A claimed one returns to
    // the normal look although its target is met.
    const std::string& background =
        inProgress || claimed ? _normalBackgroundSprite : _claimableBackgroundSprite;
    if (_backgroundImage && !background.empty()) _backgroundImage->SetSprite(background);
    // Claimed takes precedence over progress, as in the panel's sort key.
    if (_actionLabel)
        _actionLabel->SetText(LocalizationManager::GetLocalizedText(claimed      ? kClaimedLabel
                                                                    : inProgress ? kShortcutLabel
                                                                                 : kClaimLabel));
    if (_actionButton) _actionButton->SetInteractable(!claimed);
}

// Removes the click handler; the slot needs another Bind before its button works again.
void GuildQuestSlot::OnDisable() { GuildUtils::BindButton(_actionButton, nullptr); }

void GuildQuestSlot::OnClicked() {
    if (!_so) return;
    auto guild = Managers::Find<GuildManager>();
    GuildQuestModule* quests = guild ? guild->Quest() : nullptr;
    // Read at the time of the click and not from what was last drawn, so an outdated display does
    // not decide the action.
    const bool claimed = quests && quests->IsQuestClaimed(_so->questID);
    const int32_t progress = quests ? quests->GetProgress(_so->questID) : 0;
    // True asks for a claim, false for navigation. Without a module progress counts as 0, so a
    // mission with a positive target leads to navigation.
    if (_onAction) _onAction(_so, !claimed && progress >= _so->targetValue);
}

}  // namespace cb
