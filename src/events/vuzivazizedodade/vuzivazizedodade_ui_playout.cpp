// The play-out of a watering on the main screen. The manager has granted everything before the
// screen hears of it; the screen shows a splash, or the tree's evolution with its skip button, and
// at a cycle's end the full tree's end and its return to a sprout, then the rewards popup. A
// watering that crossed a chest or filled the cycle set the manager's mark against further
// waterings; its play-out, and only its own, clears that mark when it ends.
#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "events/vuzivazizedodade/vuzivazizedodade_ui.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

namespace {

constexpr const char* kGrowSound = "grow_tree";
constexpr const char* kSplashSound = "use_water";
constexpr float kMinSkipFadeSeconds = 0.01f;
constexpr float kMinSplashSeconds = 0.1f;

bool SetsEvolutionMark(const WREventWateringResult& result) {
    return result.completedCycle || !result.reachedMilestones.empty();
}

}  // namespace

void VuzivazizEdodadeUI::HandleWateringProcessed(const WREventWateringResult& result) {
    PlayOutWateringAsync(result).Forget();
}

engine::Task<> VuzivazizEdodadeUI::PlayOutWateringAsync(WREventWateringResult result) {
    engine::Ref<VuzivazizEdodadeUI> self(this);
    if (IsDestroyed()) co_return;
    const bool endsPlayOut = SetsEvolutionMark(result);
    bool played = false;
    if (!_treeStages.empty()) {
        std::optional<int32_t> target;
        if (result.completedCycle)
            target = static_cast<int32_t>(_treeStages.size()) - 1;
        else if (!result.reachedMilestones.empty())
            target = GetStageIndexForMilestone(
                *std::max_element(result.reachedMilestones.begin(), result.reachedMilestones.end()));
        if (target) {
            played = co_await RunTreeEvolutionAsync(*target);
            if (!self) co_return;
        }
        if (result.completedCycle) {
            co_await RunCycleCompletionResetAsync(std::move(result));
            co_return;
        }
    }
    if (!played) {
        co_await FlashWaterEffectAsync();
        if (!self) co_return;
    }
    ShowAggregatedRewards(result.aggregatedRewards, endsPlayOut);
}

// Whether the old stage's end animation was started.
engine::Task<bool> VuzivazizEdodadeUI::RunTreeEvolutionAsync(int32_t targetStage) {
    engine::Ref<VuzivazizEdodadeUI> self(this);
    if (IsDestroyed()) co_return false;
    if (_treeStages.empty()) {
        co_await FlashWaterEffectAsync();
        co_return false;
    }
    const int32_t last = static_cast<int32_t>(_treeStages.size()) - 1;
    const int32_t current = std::clamp(_currentTreeStage, 0, last);
    const int32_t next = std::clamp(targetStage, 0, last);
    if (current == next) {
        ApplyTreeStageImmediate(next);
        co_return false;
    }
    CancelEvolutionSequence();
    _evolutionCts.emplace();
    const engine::CancelToken token = _evolutionCts->Token();
    _skipRequested = false;
    AudioUtils::RequestPlaySFX(kGrowSound, 1);
    ShowSkipButtonAsync(true).Forget();
    if (_growUPEffect) _growUPEffect->SetActive(true);

    bool played = false;
    bool cancelled = false;
    if (!_skipRequested) {
        TriggerTreeEnd(current);
        played = true;
        if (!_skipRequested) {
            try {
                co_await WaitForTreeEndAsync(token);
            } catch (const engine::TaskCanceled&) {
                cancelled = true;
            }
        }
    }
    if (self && !cancelled) {
        if (_skipRequested) {
            ApplyTreeStageImmediate(next);
        } else {
            SetTreeActive(current, false);
            SetTreeActive(next, true);
            _currentTreeStage = next;
            co_await engine::Quietly(engine::Delay(std::max(0.0f, _rewardPopupDelay), token));
        }
    }
    if (self && _growUPEffect) _growUPEffect->SetActive(false);
    if (self) co_await ShowSkipButtonAsync(false);
    if (!self) co_return played;
    _skipRequested = false;
    _evolutionCts.reset();
    co_return played;
}

// The end animation is given 1.6 s of game time, whatever its length; a skip ends it at once.
engine::Task<> VuzivazizEdodadeUI::WaitForTreeEndAsync(engine::CancelToken token) {
    for (float elapsed = 0;;) {
        if (_skipRequested) co_return;
        if (token.IsCancelled()) throw engine::TaskCanceled();
        co_await engine::NextFrame(token);
        elapsed += engine::Time::Delta();
        if (elapsed >= kTreeEndSeconds) co_return;
    }
}

engine::Task<> VuzivazizEdodadeUI::ShowSkipButtonAsync(bool show) {
    engine::Ref<VuzivazizEdodadeUI> self(this);
    if (!_skipButtonFadeGroup) {
        if (_skipEvolutionButton) {
            _skipEvolutionButton->GetNode()->SetActive(show);
            _skipEvolutionButton->interactable = show;
        }
        co_return;
    }
    engine::Ref<engine::UiGroup> group = _skipButtonFadeGroup;
    if (show) group->GetNode()->SetActive(true);
    const float from = group->alpha, to = show ? 1.0f : 0.0f;
    const float duration = std::max(_skipFadeDuration, kMinSkipFadeSeconds);
    for (float elapsed = 0; elapsed < duration;) {
        group->alpha = from + (to - from) * elapsed / duration;
        co_await engine::NextFrame();
        if (!group || !self) co_return;
        elapsed += engine::Time::Delta();
    }
    group->alpha = to;
    if (!show) group->GetNode()->SetActive(false);
    if (_skipEvolutionButton) _skipEvolutionButton->interactable = show;
}

// Only while an evolution runs.
void VuzivazizEdodadeUI::OnClickSkipEvolution() {
    if (_evolutionCts) _skipRequested = true;
}

// The full tree's end and its return to the first stage; no skip shortens it. Whether the end
// animation ran to its end. The rewards popup opens after it, a cancelled one too.
engine::Task<bool> VuzivazizEdodadeUI::RunCycleCompletionResetAsync(WREventWateringResult result) {
    engine::Ref<VuzivazizEdodadeUI> self(this);
    if (IsDestroyed() || _treeStages.empty()) co_return false;
    const int32_t final = std::max(static_cast<int32_t>(_treeStages.size()) - 1, 0);
    const int32_t reset = 0;
    CancelCycleResetSequence();
    _cycleResetCts.emplace();
    const engine::CancelToken token = _cycleResetCts->Token();
    bool played = false;
    const bool toggled = EnsureWaterEffectActive();
    TriggerTreeEnd(final);
    try {
        co_await WaitForTreeEndAsync(token);
        played = static_cast<bool>(self);
    } catch (const engine::TaskCanceled&) {
    }
    if (!self) co_return false;
    if (toggled && _growUPEffect) _growUPEffect->SetActive(false);
    SetTreeActive(final, false);
    SetTreeActive(reset, true);
    _currentTreeStage = reset;
    CancelCycleResetSequence();
    ShowAggregatedRewards(result.aggregatedRewards, true);
    co_return played;
}

// Whether this call switched the effect on.
bool VuzivazizEdodadeUI::EnsureWaterEffectActive() {
    if (!_growUPEffect || _growUPEffect->ActiveSelf()) return false;
    _growUPEffect->SetActive(true);
    return true;
}

engine::Task<> VuzivazizEdodadeUI::FlashWaterEffectAsync() {
    engine::Ref<VuzivazizEdodadeUI> self(this);
    if (IsDestroyed() || !_growUPEffect) co_return;
    AudioUtils::RequestPlaySFX(kSplashSound, 1);
    engine::Ref<engine::Node> effect = _growUPEffect;
    effect->SetActive(true);
    co_await engine::Delay(std::max(_nonEvolutionWaterEffectDuration, kMinSplashSeconds));
    if (self && effect) effect->SetActive(false);
}

// The rewards were granted already; the popup only shows them. A play-out that set the manager's
// mark ends when the popup closes, or at once when nothing opens (no rewards, no popup).
void VuzivazizEdodadeUI::ShowAggregatedRewards(const Rewards& rewards, bool endsPlayOut) {
    auto endNow = [this, endsPlayOut] {
        if (endsPlayOut && _wrManager) _wrManager->EndEvolutionAndApplyResetIfNeeded();
        Refresh();
    };
    if (rewards.empty()) {
        endNow();
        return;
    }
    auto ui = UIManager::Find();
    RewardClaimPopupUI* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) {
        endNow();
        return;
    }
    _rewardPopupEndsPlayOut = endsPlayOut;
    SubscribeRewardPopupClosed(true);
    popup->ShowAlreadyClaimedRewards(rewards, LocalizationManager::GetLocalizedText("congratulations"),
                                     RewardClaimPopupUI::DefaultDescription(), nullptr);
}

void VuzivazizEdodadeUI::OnRewardPopupClosed(const SimpleEventData& /*data*/) {
    SubscribeRewardPopupClosed(false);
    if (_rewardPopupEndsPlayOut && _wrManager) _wrManager->EndEvolutionAndApplyResetIfNeeded();
    _rewardPopupEndsPlayOut = false;
    Refresh();
}

void VuzivazizEdodadeUI::SubscribeRewardPopupClosed(bool subscribe) {
    if (subscribe == _listeningForRewardPopup) return;
    _listeningForRewardPopup = subscribe;
    if (subscribe)
        EventManager::Subscribe<SimpleEventData>(GameEventType::RewardPopupClosed, this,
                                                 &VuzivazizEdodadeUI::OnRewardPopupClosed);
    else
        EventManager::Unsubscribe<SimpleEventData>(GameEventType::RewardPopupClosed, this,
                                                   &VuzivazizEdodadeUI::OnRewardPopupClosed);
}

}  // namespace cb
