/*
 * Shows one daily quest as a row with its description, progress bar, reward and claim button.
 * Initialize binds the row to a quest id and the manager, fills in the fixed parts and calls
 * RefreshUI, which reads the live entry, animates the bar and chooses the look for its state. A
 * click goes through the manager's ClaimQuestReward, and the popup opens only once that has
 * succeeded. Initialize has to run before RefreshUI can show anything.
 */
#include "meta/quests/daily/screens/daily_quest_item_ui.h"

#include <algorithm>

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/quests/daily_quest_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(DailyQuestItemUI, "claimedOverlay", "unClaimedOverlay", "buttonImage", "progressText",
                   "body");

namespace {
constexpr int32_t kThousand = 1000;
}  // namespace

// Values below 1000 are written in full and larger ones in thousands: 999 stays 999, 1500 becomes
// 1.5k and 2000 becomes 2k.
std::string DailyQuestItemUI::FormatProgressValue(int32_t value) {
    if (value < kThousand) return std::to_string(value);
    const float thousands = static_cast<float>(value) / kThousand;
    // Comparing with the truncated value tells whether there is a fraction: 1.5 differs from 1 and
    // gets a decimal, while 2 equals 2 and takes the whole-number form.
    if (thousands != static_cast<float>(static_cast<int64_t>(thousands)))
        return engine::Compose("{0:0.#}k", thousands);
    return engine::Compose("{0}k", static_cast<int64_t>(thousands));
}

engine::Task<> DailyQuestItemUI::Initialize(int32_t questID, engine::Ref<DailyQuestManager> manager) {
    _questID = questID;
    _dailyQuestManager = std::move(manager);
    _questData = _dailyQuestManager ? _dailyQuestManager->GetQuestData(questID) : nullptr;
    // An unknown or inactive quest leaves the row's texts and button as they were, and RefreshUI
    // then does nothing.
    if (!_questData) co_return;
    if (descriptionText)
        descriptionText->SetText(LocalizationManager::GetLocalizedText(_questData->questDescription));
    if (progressBar) {
        progressBar->minValue = 0;
        progressBar->maxValue = static_cast<float>(_questData->targetValue);
        progressBar->wholeNumbers = true;
        // Starts at zero so that RefreshUI animates the bar up to the current count. The flag is
        // false here and in the tween's setter alike.
        progressBar->SetValue(0, false);
    }
    if (progressText) progressText->SetText(engine::Compose("0/{0}", _questData->targetValue));
    if (rewardDisplay) rewardDisplay->SetupItem(_questData->rewardType, _questData->rewardAmount);
    RefreshUI();
    if (claimButton) {
        // The row can be initialized again for another quest. Without this, handlers would pile up
        // and one click would claim several times.
        claimButton->onClick.DisconnectOwner(this);
        claimButton->OnClick(this, &DailyQuestItemUI::OnClaimClicked);
    }
    co_return;
}

// Fetched on each use and not stored, because the manager's entry list can move or be replaced
// between calls.
DailyQuestProgress* DailyQuestItemUI::Progress() const {
    return _dailyQuestManager ? _dailyQuestManager->GetQuestProgress(_questID) : nullptr;
}

void DailyQuestItemUI::RefreshUI() {
    if (!_questData) return;
    const DailyQuestProgress* progress = Progress();
    if (!progress) return;
    if (progressBar) {
        const float target = static_cast<float>(
            std::clamp(progress->currentProgress, 0, std::max(0, _questData->targetValue)));
        // A refresh can arrive while the last animation runs, and two tweens would then pull the
        // same bar to different values.
        engine::Tweens::Kill(progressBar.Get());
        // The callbacks hold this reference and not the row, and test it on each step in case the
        // slider is gone.
        engine::Ref<engine::Slider> bar = progressBar;
        engine::Tweens::To<float>(
            progressBar.Get(), [bar] { return bar ? bar->value : 0.0f; },
            [bar](const float& v) {
                if (bar) bar->SetValue(v, false);
            },
            target, kProgressTweenSeconds)
            ->SetEase(engine::Ease::OutQuad)
            // Real time, as the popup's own animations: it also opens over screens that stop the game.
            ->SetUnscaled();
    }
    if (progressText)
        // The count stops at its goal, as the bar does: the quest asks no more.
        progressText->SetText(
            FormatProgressValue(std::min(progress->currentProgress, _questData->targetValue)) + "/" +
            FormatProgressValue(_questData->targetValue));
    UpdateButtonState(*progress);
}

void DailyQuestItemUI::UpdateButtonState(const DailyQuestProgress& progress) {
    auto show = [](const engine::Ref<engine::Node>& node, bool on) {
        if (node) node->SetActive(on);
    };
    auto showButton = [this](bool on) {
        if (claimButton) claimButton->GetNode()->SetActive(on);
    };
    auto tint = [this](engine::Color color) {
        if (descriptionText) descriptionText->color = color;
    };
    auto showCount = [this](bool on) {
        if (progressText) progressText->GetNode()->SetActive(on);
    };
    const bool login = _questData->questCondition == EDailyQuestCondition::LoginDaily;
    // A login quest whose reward is unclaimed shows its button whatever the entry's count says.
    // The click handler still asks CanClaimReward before anything is paid.
    if (login && !progress.isRewardClaimed) {
        show(claimedOverlay, false);
        show(unClaimedOverlay, true);
        showButton(true);
        tint(kHighlightColor);
    } else if (progress.isRewardClaimed) {
        show(claimedOverlay, true);
        show(unClaimedOverlay, false);
        showButton(false);
        if (buttonImage && !claimedSprite.empty()) buttonImage->SetSprite(claimedSprite);
        tint(claimedColor);
        showCount(false);
    } else if (progress.isCompleted) {
        show(claimedOverlay, false);
        show(unClaimedOverlay, true);
        showButton(true);
        tint(kHighlightColor);
        showCount(true);
    } else {
        show(claimedOverlay, false);
        show(unClaimedOverlay, true);
        showButton(false);
        tint(incompleteColor);
        showCount(true);
    }
}

void DailyQuestItemUI::OnClaimClicked() {
    const DailyQuestProgress* progress = Progress();
    if (!_questData || !progress || !progress->CanClaimReward() || !_dailyQuestManager) return;
    // The claim re-sorts the rows while this handler still runs: copy what the popup shows first.
    const ECurrencyType rewardType = _questData->rewardType;
    const int32_t rewardAmount = _questData->rewardAmount;
    // The manager checks the claim again and may refuse it, for example when the wallet is
    // missing, and then no popup appears.
    if (!_dailyQuestManager->ClaimQuestReward(_questID)) return;
    auto ui = UIManager::Find();
    if (!ui) return;
    if (RewardClaimPopupUI* popup = ui->Show<RewardClaimPopupUI>()) {
        RewardClaimPopupUI::Rewards rewards;
        rewards[rewardType] = rewardAmount;
        // The reward is already in the wallet at this point, so the popup only displays it.
        popup->ShowAlreadyClaimedRewards(rewards, LocalizationManager::GetLocalizedText("daily_quest_reward"),
                                         LocalizationManager::GetLocalizedText("next_reward_claimed"),
                                         nullptr);
    }
}

void DailyQuestItemUI::OnDestroy() {
    if (claimButton) {
        // Tweens and the click handler refer to widgets of this row, so they are ended here before
        // the row goes away.
        engine::Tweens::Kill(claimButton.Get());
        claimButton->onClick.DisconnectOwner(this);
    }
    if (buttonImage) engine::Tweens::Kill(buttonImage.Get());
    if (progressBar) engine::Tweens::Kill(progressBar.Get());
    if (descriptionText) engine::Tweens::Kill(descriptionText.Get());
}

}  // namespace cb
