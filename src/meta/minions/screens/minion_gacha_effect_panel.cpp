/*
 * Plays the recruit effect for a set of rewards and then shows them in a popup. PlayEffectAsync
 * works out the highest fragment rarity, then either goes straight to the popup or runs an idle
 * and a finish phase, each ended by time or by a tap. The visuals are switched by events from the
 * animator, which read the rarity stored beforehand. Disabling or destroying the panel cancels the
 * current token, which ends the waits, and the caller is still told of completion.
 */
#include "meta/minions/screens/minion_gacha_effect_panel.h"

#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

REGISTER_COMPONENT(MinionGachaEffectPanel, "_effectAnimator", "_tapVFXCommon", "_tapVFXUncommon",
                   "_tapVFXRare", "_tapVFXEpic", "_tapVFXLegendary", "_tapVFXMythic", "_tapVFXTrascend",
                   "_glowVFXCommon", "_glowVFXUncommon", "_glowVFXRare", "_glowVFXEpic", "_glowVFXLegendary",
                   "_glowVFXMythic", "_finishVFXWhite", "_finishVFXGreen", "_finishVFXBlue",
                   "_finishVFXPurple", "_finishVFXYellow", "_finishVFXRed", "_finishVFXRainbow");

namespace {
constexpr int32_t kChipRarityOffset = 1;  // a piece is one rarity above its critter on the wallet's scale

void Switch(const engine::Ref<engine::Node>& effect, bool on) {
    if (effect) effect->SetActive(on);
}
}  // namespace

// Tests a numeric range with both ends included, so any currency value between the two counts as a
// fragment.
bool MinionGachaEffectPanel::IsFragment(ECurrencyType type) {
    return type >= ECurrencyType::MinionPiece_2401 && type <= ECurrencyType::MinionPiece_2503;
}

EMinionRarity MinionGachaEffectPanel::GetRarityFromCurrencyType(ECurrencyType type) {
    auto wallet = Managers::Find<CurrencyManager>();
    const CurrencyDataSO* row = wallet ? wallet->GetCurrencyData(type) : nullptr;
    if (!row) return EMinionRarity::Uncommon;
    // A wallet rarity of 3 becomes 2 on the minion scale. A wallet rarity of 0 would become -1,
    // which the check below turns into Uncommon.
    const auto rarity = static_cast<EMinionRarity>(static_cast<int32_t>(row->rarity) - kChipRarityOffset);
    return IsKnownMinionRarity(rarity) ? rarity : EMinionRarity::Uncommon;
}

// Each handler is disconnected before it is connected, so a repeated call still leaves a single
// one.
void MinionGachaEffectPanel::Awake() {
    if (_tapCatcherButton) {
        _tapCatcherButton->onClick.DisconnectOwner(this);
        _tapCatcherButton->OnClick(this, &MinionGachaEffectPanel::Advance);
    }
    if (_effectAnimator) {
        _effectAnimator->onEvent.DisconnectOwner(this);
        _effectAnimator->onEvent.Connect(this, &MinionGachaEffectPanel::OnAnimationEvent);
    }
}

// The animation clips decide when effects appear: one event starts the tap and glow effects, the
// other brings the finish effect. The phase timers don't switch them on.
void MinionGachaEffectPanel::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.name == kInitializeEvent) InitializeAnimation();
    if (event.name == kFinishEvent) ActivateFinishVFXByRarity();
}

// A sequence still running ends by cancellation; its caller then completes and hides the panel.
void MinionGachaEffectPanel::OnDisable() {
    _cts->Cancel();
    StopAllSounds();
}

void MinionGachaEffectPanel::OnDestroy() {
    _cts->Cancel();
    if (_tapCatcherButton) _tapCatcherButton->onClick.DisconnectOwner(this);
}

// Also sets hasFragment, which the three effect pickers read. Without any fragment the result is
// Uncommon, the same as for an Uncommon fragment, so the flag is what tells the two apart.
EMinionRarity MinionGachaEffectPanel::GetHighestRarity() {
    hasFragment = false;
    int32_t highest = static_cast<int32_t>(EMinionRarity::Uncommon);
    for (const auto& [type, amount] : _rewards) {
        // Entries with an amount below 1 are ignored, so they can neither raise the rarity nor set
        // the flag.
        if (amount < 1 || !IsFragment(type)) continue;
        hasFragment = true;
        highest = std::max(highest, static_cast<int32_t>(GetRarityFromCurrencyType(type)));
    }
    return static_cast<EMinionRarity>(highest);
}

engine::Task<> MinionGachaEffectPanel::PlayEffectAsync(Rewards rewards, bool isSkip,
                                                       std::function<void()> onComplete) {
    _rewards = std::move(rewards);
    _isSkip = isSkip;
    // Reads _rewards, so it must come after the move above, and before the animator can raise
    // events that use the result.
    _highestRarity = GetHighestRarity();
    // Cancelling before renewing ends the waits of an earlier run, while the new run gets a token
    // that isn't cancelled.
    _cts->Cancel();
    _cts.Renew();
    const engine::CancelToken token = _cts->Token();
    GetNode()->SetActive(true);
    try {
        if (_isSkip)
            ShowRewardPopup();
        else
            co_await RunEffectFlowAsync(token);
    } catch (const engine::TaskCanceled&) {
    } catch (...) {
        // A failure other than cancellation still reports completion and hides the panel before it
        // is passed on, so a caller waiting on the callback isn't left hanging.
        if (onComplete) onComplete();
        GetNode()->SetActive(false);
        throw;
    }
    // Reached after a normal end, a skip and a cancellation alike; onComplete therefore doesn't
    // mean that the popup was shown.
    if (onComplete) onComplete();
    GetNode()->SetActive(false);
}

// A cancellation in either phase throws out of this sequence, so the popup is not shown.
engine::Task<> MinionGachaEffectPanel::RunEffectFlowAsync(engine::CancelToken token) {
    ResetAnimation();
    co_await PlayIdlePhaseAsync(token);
    co_await PlayFinishPhaseAsync(token);
    ShowRewardPopup();
}

void MinionGachaEffectPanel::ResetAnimation() {
    if (_effectAnimator) {
        // The previous run left this flag true; it is cleared before Idle restarts so that the
        // animator doesn't carry it into the new run.
        _effectAnimator->SetBool(_boolFinished, false);
        _effectAnimator->Play("Idle", 0);
    }
    DeactivateAllVFX();
}

engine::Task<> MinionGachaEffectPanel::PlayIdlePhaseAsync(engine::CancelToken token) {
    // The light loop is meant to span both phases: with 2 seconds of idle and 1 of finish it is
    // asked to play for 3.
    if (!_lightSoundName.empty())
        _lightAudioSource =
            co_await AudioUtils::PlaySFXLoopUnscaled(_lightSoundName, _idleDuration + _finishDuration);
    co_await WaitAdvanceOrDelayAsync(_idleDuration, token);
}

engine::Task<> MinionGachaEffectPanel::PlayFinishPhaseAsync(engine::CancelToken token) {
    // Setting the flag comes before the wait, so the finish animation runs during it. The effects
    // are switched off only when the wait ends normally.
    if (_effectAnimator) _effectAnimator->SetBool(_boolFinished, true);
    co_await WaitAdvanceOrDelayAsync(_finishDuration, token);
    DeactivateAllVFX();
}

// A tap ends the phase at once; taps between phases find nothing waiting.
engine::Task<> MinionGachaEffectPanel::WaitAdvanceOrDelayAsync(float duration, engine::CancelToken token) {
    // Each wait gets a fresh completion source, so a tap from the previous phase can't end this
    // one.
    _advanceTcs->emplace();
    if (_tapCatcherButton) _tapCatcherButton->interactable = true;
    // The exception is held until the button is locked and the source is cleared, then thrown
    // again. Cancellation thus leaves the same state behind as a normal end.
    std::exception_ptr failure;
    try {
        std::vector<engine::Task<>> waits;
        waits.push_back(DelayAsync(duration, token));
        waits.push_back((*_advanceTcs)->GetTask());
        // Whichever comes first ends the phase, the delay or the tap; the token can break off the
        // wait as a whole.
        co_await engine::WhenAny(std::move(waits)).WithCancel(token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (_tapCatcherButton) _tapCatcherButton->interactable = false;
    _advanceTcs->reset();
    if (failure) std::rethrow_exception(failure);
}

engine::Task<> MinionGachaEffectPanel::DelayAsync(float seconds, engine::CancelToken token) {
    co_await engine::Delay(seconds, token);
}

void MinionGachaEffectPanel::Advance() {
    // The outer test finds no source between phases. TrySetResult lets a second tap in the same
    // phase pass without effect.
    if (*_advanceTcs) (*_advanceTcs)->TrySetResult();
}

void MinionGachaEffectPanel::ShowRewardPopup() {
    auto ui = UIManager::Find();
    // With no rewards or no UI manager the sequence ends without a popup.
    if (_rewards.empty() || !ui) return;
    if (auto* popup = ui->Show<RewardClaimPopupUI>())
        popup->ShowAlreadyClaimedRewards(_rewards, UIText::Get("congratulations"),
                                         RewardClaimPopupUI::DefaultDescription(), nullptr);
}

// Rewards without fragments get the common effect; with fragments the stored rarity decides, and
// Uncommon is the default.
engine::Node* MinionGachaEffectPanel::TapVFX() const {
    if (!hasFragment) return _tapVFXCommon.Get();
    switch (_highestRarity) {
        case EMinionRarity::Rare:
            return _tapVFXRare.Get();
        case EMinionRarity::Epic:
            return _tapVFXEpic.Get();
        case EMinionRarity::Legendary:
            return _tapVFXLegendary.Get();
        case EMinionRarity::Mythic:
            return _tapVFXMythic.Get();
        default:
            return _tapVFXUncommon.Get();
    }
}

engine::Node* MinionGachaEffectPanel::GlowVFX() const {
    if (!hasFragment) return _glowVFXCommon.Get();
    switch (_highestRarity) {
        case EMinionRarity::Rare:
            return _glowVFXRare.Get();
        case EMinionRarity::Epic:
            return _glowVFXEpic.Get();
        case EMinionRarity::Legendary:
            return _glowVFXLegendary.Get();
        case EMinionRarity::Mythic:
            return _glowVFXMythic.Get();
        default:
            return _glowVFXUncommon.Get();
    }
}

// Follows the same rule as the tap and glow pickers, but the nodes are named by colour: white
// without fragments, green for Uncommon, then blue, purple, yellow and red.
engine::Node* MinionGachaEffectPanel::FinishVFX() const {
    if (!hasFragment) return _finishVFXWhite.Get();
    switch (_highestRarity) {
        case EMinionRarity::Rare:
            return _finishVFXBlue.Get();
        case EMinionRarity::Epic:
            return _finishVFXPurple.Get();
        case EMinionRarity::Legendary:
            return _finishVFXYellow.Get();
        case EMinionRarity::Mythic:
            return _finishVFXRed.Get();
        default:
            return _finishVFXGreen.Get();
    }
}

engine::Task<> MinionGachaEffectPanel::StartWorkSoundAsync() {
    // The handle is kept so that StopAllSounds can end the loop early.
    _workAudioSource = co_await AudioUtils::PlaySFXLoopUnscaled(_workSoundName, _idleDuration);
}

void MinionGachaEffectPanel::InitializeAnimation() {
    if (!_workSoundName.empty()) StartWorkSoundAsync().Forget();
    // The chosen nodes are remembered so that the finish event can switch off the very tap effect
    // that was started.
    curActiveTapEffect = engine::Ref<engine::Node>(TapVFX());
    curActiveGlowEffect = engine::Ref<engine::Node>(GlowVFX());
    // Without a tap effect the glow isn't switched on either.
    if (!curActiveTapEffect) return;
    Switch(curActiveTapEffect, true);
    Switch(curActiveGlowEffect, true);
}

void MinionGachaEffectPanel::ActivateFinishVFXByRarity() {
    if (!_popSoundName.empty()) AudioUtils::PlaySFX(_popSoundName, 1).Forget();
    // Only the tap effect gives way to the finish effect; the glow stays on until
    // DeactivateAllVFX.
    Switch(curActiveTapEffect, false);
    if (engine::Node* finish = FinishVFX()) finish->SetActive(true);
}

void MinionGachaEffectPanel::DeactivateAllVFX() {
    // A new effect node must be added to this list as well, or it would stay lit into the next
    // run.
    for (const auto* effect :
         {&_tapVFXCommon,  &_tapVFXUncommon,   &_tapVFXRare,      &_tapVFXEpic,      &_tapVFXLegendary,
          &_tapVFXMythic,  &_tapVFXTrascend,   &_glowVFXCommon,   &_glowVFXUncommon, &_glowVFXRare,
          &_glowVFXEpic,   &_glowVFXLegendary, &_glowVFXMythic,   &_finishVFXWhite,  &_finishVFXGreen,
          &_finishVFXBlue, &_finishVFXPurple,  &_finishVFXYellow, &_finishVFXRed,    &_finishVFXRainbow})
        Switch(*effect, false);
}

void MinionGachaEffectPanel::StopAllSounds() {
    // Sounds are stopped by name, but only while the panel's own handle is playing. Clearing the
    // handles makes a second call do nothing.
    if (_lightAudioSource && _lightAudioSource.IsPlaying()) AudioUtils::StopSFX(_lightSoundName);
    _lightAudioSource = {};
    if (_workAudioSource && _workAudioSource.IsPlaying()) AudioUtils::StopSFX(_workSoundName);
    _workAudioSource = {};
}

}  // namespace cb
