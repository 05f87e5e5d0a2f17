/*
 * Runs the capsule machine from tap to reward popup. A tap first passes the spin checks, then the
 * service settles the spin, and only a successful result moves the lever and the dispenser and
 * opens the popup. One flag, raised before the first wait, keeps spins from overlapping, and
 * EndSpin lowers it. Lasting skip settings bypass the animation, while a one-time request also
 * cuts a running one short. The panel can be destroyed during a wait, so the flows test a
 * reference to it before they touch it again.
 */
#include "events/lucky_capsule/lucky_capsule_roulette_panel.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/dropped_answer.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/kit/ticket_wheel_parts.h"
#include "events/lucky_capsule/lucky_capsule_badges.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/lucky_capsule/lucky_capsule_slot_item_ui.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(LuckyCapsuleDispenser, "_animator");
// Several of the parts named here are tested before use: without the text no count is written, and
// without a lever that spin's whole animation is left out.
REGISTER_COMPONENT(LuckyCapsuleRoulettePanel, "_spinButtonImage", "_multiSpinButtonImage",
                   "_totalSpinCountText", "_singleLeverTransform", "_multiLeverTransform", "_dispenser",
                   "_spinRedDotParent", "_multiSpinRedDotParent");

namespace {

constexpr float kToastSeconds = 0.1f;
constexpr int kDropKinds = 4;
// Radians: about -6.283, one whole turn, so the lever ends in the pose it started from.
constexpr float kFullTurn = -2 * 3.14159265f;
constexpr const char* kSpinFailed = "Spin failed";
constexpr const char* kLeverSound = "3_RouletteStart";
constexpr const char* kResultSound = "VictoryResult";

void Toast(const std::string& text) { ToastManager::ShowToast(text, kToastSeconds, ToastType::Default); }

}  // namespace

// ---------------------------------------------------------------- the dispenser

engine::Task<> LuckyCapsuleDispenser::PlayDispenseAnimation(std::function<bool()> isSkipRequested,
                                                            engine::CancelToken token) {
    // Without an animator the drop is left out and the spin goes straight on to its rewards.
    if (!_animator) co_return;
    engine::Ref<LuckyCapsuleDispenser> self(this);
    engine::Ref<engine::Animator> animator = _animator;
    auto stop = [&animator] {
        if (animator) animator->SetInteger(RandomIntParameter, 0);
    };
    if (isSkipRequested()) {
        stop();
        co_return;
    }
    // The state before the drop is the yardstick for both later waits: leaving it means the drop
    // has begun, being back in it means the drop is over.
    const std::string idle = animator->CurrentState();
    // The upper bound is exclusive: Range(1, 5) gives 1, 2, 3 or 4.
    animator->SetInteger(RandomIntParameter, engine::Random::Global().Range(1, kDropKinds + 1));
    double waited = 0;
    // The animator changes state some frames after the parameter is set. Reading the clip length
    // at once would measure the idle clip, so this waits for the change, though no longer than
    // half a second.
    while (waited < kStartWaitSeconds && animator && animator->CurrentState() == idle) {
        if (isSkipRequested()) co_return stop();
        co_await engine::NextFrame(token);
        if (!self) co_return;
        waited += engine::Time::UnscaledDelta();
    }
    if (!animator) co_return;
    double length = animator->CurrentClipLength();
    // A clip that reports no length is given one second, which also feeds the limit of the return
    // wait below.
    if (length <= 0) length = 1;
    for (double played = 0; played < length; played += engine::Time::UnscaledDelta()) {
        if (isSkipRequested()) co_return stop();
        co_await engine::NextFrame(token);
        if (!self || !animator) co_return;
    }
    // The parameter goes to 0 before the wait for idle, since that value is what leads the
    // animator back. With a clip of 2 seconds the wait gives up after 3. A skip from here on needs
    // no stop(), as the 0 is already set.
    stop();
    for (double back = 0; back < length + kReturnSlackSeconds && animator && animator->CurrentState() != idle;
         back += engine::Time::UnscaledDelta()) {
        if (isSkipRequested()) co_return;
        co_await engine::NextFrame(token);
        if (!self) co_return;
    }
}

// ---------------------------------------------------------------- the machine

void LuckyCapsuleRoulettePanel::OnDestroy() {
    // The cancelled token ends the frame waits of a running animation, and the disconnect keeps
    // cells that outlive the panel from calling into it.
    _destroyCancel.Cancel();
    UnsubscribeSlots();
}

void LuckyCapsuleRoulettePanel::Initialize(LuckyCapsuleManager* manager) {
    _manager = engine::Ref<LuckyCapsuleManager>(manager);
    // A borrowed pointer, owned by the manager. When it is null the cells are not filled and the
    // spin flows return at once.
    _service = manager ? manager->RouletteService() : nullptr;
    TicketWheel::BindSpinButtons(_spinButton, _multiSpinButton, this,
                                 &LuckyCapsuleRoulettePanel::OnSpinButtonClicked,
                                 &LuckyCapsuleRoulettePanel::OnMultiSpinButtonClicked);
    InitializeSlots();
    ApplyRedDot();
    RefreshUI();
}

void LuckyCapsuleRoulettePanel::ReinitializeSlots() {
    // Fetched again rather than reused, so the panel does not keep a pointer to a service the
    // manager has replaced.
    _service = _manager ? _manager->RouletteService() : nullptr;
    UnsubscribeSlots();
    InitializeSlots();
}

void LuckyCapsuleRoulettePanel::UnsubscribeSlots() {
    for (auto& slot : _slots)
        if (slot) slot->OnSkinSelected.DisconnectOwner(this);
}

// Cells past the rows are hidden; rows past the cells have no cell but can still be drawn.
void LuckyCapsuleRoulettePanel::InitializeSlots() {
    if (!_service || _slots.empty()) return;
    const std::vector<LuckyCapsuleTableSO> rows = _service->GetAllSlotData();
    for (size_t i = 0; i < _slots.size(); ++i) {
        LuckyCapsuleSlotItemUI* cell = _slots[i].Get();
        if (!cell) continue;
        // With 12 cells and 10 rows, the cells at index 10 and 11 are hidden.
        if (i >= rows.size()) {
            cell->GetNode()->SetActive(false);
            continue;
        }
        const LuckyCapsuleTableSO& row = rows[i];
        cell->Setup(row.slotIndex, row.rewardType, row.rewardAmount, row.isSkinBox, row.rewardBoxId,
                    row.skinBoxName);
        // Dropping an earlier connection first leaves exactly one after a repeated setup, so one
        // choice is not passed on twice.
        cell->OnSkinSelected.DisconnectOwner(this);
        cell->OnSkinSelected.Connect(this, &LuckyCapsuleRoulettePanel::OnSlotItemSkinSelected);
    }
}

void LuckyCapsuleRoulettePanel::ApplyRedDot() {
    TicketWheel::AttachSpinBadge(_spinRedDot, _spinRedDotParent.Get(), "Lobby.Event.LuckyCapsule.Play");
    TicketWheel::AttachSpinBadge(_multiSpinRedDot, _multiSpinRedDotParent.Get(),
                                 "Lobby.Event.LuckyCapsule.MultiPlay");
}

void LuckyCapsuleRoulettePanel::RefreshUI() {
    RefreshSpinButtons();
    RefreshTotalSpinCount();
    if (auto* badges = FeatureBadges::Find<LuckyCapsuleBadges>()) badges->CheckAll();
}

void LuckyCapsuleRoulettePanel::RefreshSpinButtons() {
    TicketWheel::ShowSpinning(_isSpinning, _spinButton, _multiSpinButton, _spinButtonImage,
                              _multiSpinButtonImage);
}

void LuckyCapsuleRoulettePanel::RefreshTotalSpinCount() {
    if (_totalSpinCountText && _manager)
        _totalSpinCountText->SetText(std::to_string(_manager->GetSeasonTotalSpins()));
}

void LuckyCapsuleRoulettePanel::OnSlotItemSkinSelected(int32_t slotIndex, ECurrencyType skin) {
    // Listeners hear of the choice before the buttons are refreshed.
    OnSlotSkinSelected.Emit(slotIndex, skin);
    RefreshSpinButtons();
}

// A refused tap makes no click.
void LuckyCapsuleRoulettePanel::OnSpinButtonClicked() {
    // The flag is tested first, so a tap during a spin brings up no toast and no package popup.
    if (_isSpinning || !TryHandleSpinConditions(1)) return;
    AudioUtils::PlayButtonClick(1.0f);
    SpinAsync(1).Forget();
}

void LuckyCapsuleRoulettePanel::OnMultiSpinButtonClicked() {
    if (_isSpinning || !TryHandleSpinConditions(MultiSpinCount)) return;
    AudioUtils::PlayButtonClick(1.0f);
    MultiSpinAsync(MultiSpinCount).Forget();
}

// The guaranteed skin waiting first, then a skin box without a choice, then the tickets.
bool LuckyCapsuleRoulettePanel::TryHandleSpinConditions(int32_t count) {
    if (_manager && _manager->CanClaimGuaranteedReward()) {
        Toast(UIText::Get("luckycapsule_claim_guaranteed_first"));
        return false;
    }
    if (!AllSkinBoxSlotsSelected()) {
        Toast(UIText::Get("luckycapsule_select_skinbox_first"));
        HighlightUnselectedSkinBoxSlots();
        return false;
    }
    auto wallet = Managers::Find<CurrencyManager>();
    // A missing wallet counts as 0 tickets. With 9 tickets a single spin passes, while a spin of
    // ten is refused and asks the page for the package popup instead of showing a toast.
    if ((wallet ? wallet->GetCurrencyAmount(ECurrencyType::LuckyCapsuleCurrency) : 0) >= count) return true;
    OnRequestShowPackagePopup.Emit();
    return false;
}

// Hidden cells are no part of the machine: their slots need no choice.
bool LuckyCapsuleRoulettePanel::AllSkinBoxSlotsSelected() const {
    return !TicketWheel::FirstSlotWithoutChoice(TicketWheel::SlotsOf(_slots, true));
}

void LuckyCapsuleRoulettePanel::HighlightUnselectedSkinBoxSlots() {
    TicketWheel::HighlightSlotsWithoutChoice(TicketWheel::SlotsOf(_slots, true));
    HideSlotHighlightsAfterDelayAsync().Forget();
}

engine::Task<> LuckyCapsuleRoulettePanel::HideSlotHighlightsAfterDelayAsync() {
    engine::Ref<LuckyCapsuleRoulettePanel> self(this);
    co_await engine::RealDelayMs(kUnselectedHighlightMs);
    // This delay takes no cancel token, so it can end after the panel is gone.
    if (self) HideAllSlotHighlights();
}

void LuckyCapsuleRoulettePanel::HideAllSlotHighlights() {
    // Passing false takes in hidden cells too, so a cell hidden after it was highlighted is still
    // cleared.
    TicketWheel::HideHighlights(TicketWheel::SlotsOf(_slots, false));
}

RouletteSkinChoices LuckyCapsuleRoulettePanel::GetSkinBoxSelections() const {
    return TicketWheel::SkinChoicesOf(TicketWheel::SlotsOf(_slots, true));
}

bool LuckyCapsuleRoulettePanel::IsSkipEnabled() const {
    // The page's flag and the saved setting last from spin to spin; _skipRequested holds for the
    // current one only.
    return _skipAnimation || _skipRequested || (_manager && _manager->IsSkipAnimationEnabled());
}

void LuckyCapsuleRoulettePanel::EndSpin() {
    _isSpinning = false;
    // Cleared here so that a one-time skip does not carry over to the next spin.
    _skipRequested = false;
    RefreshSpinButtons();
}

engine::Task<> LuckyCapsuleRoulettePanel::SpinAsync(int32_t ticketCount) {
    if (!_service || _isSpinning) co_return;
    engine::Ref<LuckyCapsuleRoulettePanel> self(this);
    _skipRequested = false;
    // Set before the first wait: a second tap during the service call then finds the machine busy.
    _isSpinning = true;
    RefreshSpinButtons();
    const engine::CancelToken token = _destroyCancel.Token();
    try {
        LuckyCapsuleSpinResult result = co_await _service->SpinAsync(ticketCount, GetSkinBoxSelections());
        if (!self) co_return;
        if (!result.Success) {
            Toast(result.ErrorMessage.empty() ? kSpinFailed : result.ErrorMessage);
        } else {
            // Asked only after the service has answered, so a skip requested during that call
            // leaves out the animation as well.
            if (!IsSkipEnabled()) co_await PlayCapsuleAnimation(false, token);
            if (!self) co_return;
            RouletteObtained rewards;
            AddSpinRewards(rewards, result);
            co_await ShowRewardClaimPopupAsync(rewards, result.GeneratedChips, result.GeneratedEquipments);
            // The popup may stay open for long, and the panel may be gone by the time it closes.
            if (!self) co_return;
            OnSpinCompleted.Emit();
            RefreshUI();
        }
    } catch (const std::exception&) {
        // A failed or cancelled flow ends without a message and leaves the machine idle.
    }
    // Reached after success, refusal and exception alike, so none of them leaves the buttons
    // locked.
    if (self) EndSpin();
}

// Stops at a failed spin or once the guaranteed skin is due; one popup sums the spins made.
engine::Task<> LuckyCapsuleRoulettePanel::MultiSpinAsync(int32_t spinCount) {
    if (!_service || _isSpinning) co_return;
    engine::Ref<LuckyCapsuleRoulettePanel> self(this);
    _skipRequested = false;
    _isSpinning = true;
    RefreshSpinButtons();
    const engine::CancelToken token = _destroyCancel.Token();
    try {
        std::vector<LuckyCapsuleSpinResult> results =
            co_await _service->MultiSpinAsync(spinCount, GetSkinBoxSelections());
        if (!self) co_return;
        const bool anySucceeded =
            std::any_of(results.begin(), results.end(),
                        [](const LuckyCapsuleSpinResult& result) { return result.Success; });
        // A series with no spin made says why, as a single spin does, and pulls no lever.
        if (!results.empty() && !anySucceeded) {
            // The series ends at a failed spin, so the last result carries the reason. An empty
            // list gets neither toast nor animation and falls through to EndSpin.
            const std::string& error = results.back().ErrorMessage;
            Toast(error.empty() ? kSpinFailed : error);
        } else if (!results.empty()) {
            if (!IsSkipEnabled()) co_await PlayCapsuleAnimation(true, token);
            if (!self) co_return;
            TicketWheel::SpinHaul haul = TicketWheel::SumSpins(results);
            // An empty haul opens no popup, but completion is still announced and the counts are
            // refreshed.
            if (!haul.Empty())
                co_await ShowRewardClaimPopupAsync(std::move(haul.rewards), std::move(haul.chips),
                                                   std::move(haul.equipment));
            if (!self) co_return;
            OnSpinCompleted.Emit();
            RefreshUI();
        }
    } catch (const std::exception&) {
    }
    if (self) EndSpin();
}

engine::Task<> LuckyCapsuleRoulettePanel::PlayCapsuleAnimation(bool multi, engine::CancelToken token) {
    engine::Ref<engine::Node> lever = multi ? _multiLeverTransform : _singleLeverTransform;
    // No lever means no dispenser either: the whole animation is left out.
    if (!lever) co_return;
    engine::Ref<LuckyCapsuleRoulettePanel> self(this);
    // The tween turns to an absolute angle. A lever still standing at a full turn would have no
    // way to go, hence the reset here and again after the pull.
    lever->SetLocalRotation(0);
    AudioUtils::RequestPlaySFXUnscaled(kLeverSound);
    engine::Tween* pull =
        engine::Tweens::RotateTo(lever.Get(), kFullTurn, kLeverSeconds)->SetEase(engine::Ease::InBack);
    // Runs on unscaled time, like the dispenser's waits, so a slowed or paused game clock does not
    // hold up the spin.
    pull->SetUnscaled();
    engine::Ref<engine::Tween> pulling(pull);
    while (pulling && engine::Tweens::IsTweening(lever.Get())) {
        if (_skipRequested) {
            // Completing the tween stops it from turning the lever after the reset below.
            engine::Tweens::Complete(lever.Get());
            break;
        }
        co_await engine::NextFrame(token);
        if (!self || !lever) co_return;
    }
    if (lever) lever->SetLocalRotation(0);
    if (_dispenser)
        co_await _dispenser->PlayDispenseAnimation([self] { return self && self->_skipRequested; }, token);
}

// The popup shows what was granted already; the fanfare sounds once it is closed.
engine::Task<> LuckyCapsuleRoulettePanel::ShowRewardClaimPopupAsync(RouletteObtained rewards,
                                                                    RouletteChips chips,
                                                                    RouletteEquipment equipment) {
    bool shown = false;
    engine::Task<> closed = engine::AwaitAnswer([&](engine::Answer<> answer) {
        shown = TicketWheel::ShowGranted(rewards, chips, equipment, UIText::Get("congratulations"),
                                         UIText::Get("reward_received"), answer);
    });
    // Waits only if a popup really opened; otherwise there is no closing to wait for, and the
    // sound plays at once.
    if (shown) co_await closed;
    AudioUtils::RequestPlaySFXUnscaled(kResultSound);
}

}  // namespace cb
