/*
 * Plays back a change of tier and points as a sequence of gauge fills, medal pops and promotion or
 * demotion flashes. Opened copies the record, shows the previous standing and starts
 * PlayProgressAsync, which walks the steps from VanguardTierMath one at a time. ApplyTierVisual
 * sets the resting look for a tier and stores the `_threshold` that the gauge text relies on, so
 * it has to run before a gauge tween. `_skipped` is the shared stop signal: a tap sets it, and the
 * running coroutine tests it between awaits. Tweens, delays and particles run on unscaled time, so
 * they go on while game time is slowed or stopped.
 */
#include "modes/vanguard/screens/vanguard_tier_progress_popup.h"

#include <algorithm>
#include <cmath>

#include "core/text/localization_manager.h"
#include "engine/animation/animator.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/vanguard/screens/vanguard_medal_panel.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(VanguardTierProgressPopup, "_closeButton", "_medalPanel", "_doubleScoreIcon", "_tierAnimator",
                "_tierGlow", "_glowEffectTemplate");
REGISTER_COMPONENT(VanguardScoreEntryRow);

namespace {

constexpr float kPromotePunch = 0.1f;
constexpr float kPromoteSecondPunch = 0.12f;
constexpr float kDemoteAlpha = 0.3f;

void SetText(const engine::Ref<engine::UiText>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void VanguardScoreEntryRow::Bind(const std::string& label, int32_t delta) {
    SetText(_labelText, label);
    // Negative numbers bring their own sign, so only the others get a plus: 30 becomes "+30", -20
    // stays "-20" and 0 reads "+0".
    SetText(_valueText, delta < 0 ? std::to_string(delta) : "+" + std::to_string(delta));
}

void VanguardTierProgressPopup::OnCreate() {
    VanguardPopupBase::OnCreate();
    if (_dimButton) _dimButton->OnClick(this, &VanguardTierProgressPopup::OnTap);
    if (_tierAnimator) _tierAnimator->unscaledTime = true;
    SetParticlesUnscaled();
}

VanguardTierProgressData VanguardTierProgressPopup::TestRecord() {
    VanguardTierProgressData record;
    record.prevTier = static_cast<int32_t>(EVanguardTier::Silver2);
    record.prevPoints = 60;
    record.newTier = static_cast<int32_t>(EVanguardTier::Silver1);
    record.newPoints = 250;
    record.scoreEntries = {{"victory", 100, 0}, {"win_streak_count", 30, 3}};
    record.isDoubleScore = true;
    return record;
}

void VanguardTierProgressPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    SetParticlesUnscaled();
    const auto* data = params.Get<VanguardTierProgressData>(0);
    if (!data && !_useTestData) {
        _hasData = false;
        ClosePopup();
        return;
    }
    // The playback and Closed use the record after this call has returned, so the popup keeps its
    // own copy.
    _data = data ? *data : TestRecord();
    _hasData = true;
    _skipped = _finished = false;
    // The hundreds of a tier's value are its group, the same split TierStateOf uses. Storing the
    // starting group means the tier effect plays only when a promotion leaves it.
    _lastTierGroup = _data.prevTier / 100;
    BuildScoreRows();
    const auto prevTier = static_cast<EVanguardTier>(_data.prevTier);
    ApplyTierVisual(prevTier, _data.prevPoints);
    PlayProgressAsync().Forget();
}

void VanguardTierProgressPopup::BuildScoreRows() {
    ClearScoreRows();
    if (_doubleScoreIcon) _doubleScoreIcon->SetActive(_data.isDoubleScore);
    if (!_scoreRowParent || _scoreRowTemplate.Empty()) return;
    for (const VanguardScoreEntry& entry : _data.scoreEntries) {
        engine::Node* node = _scoreRowTemplate.Instantiate(_scoreRowParent.Get());
        auto* row = node ? node->GetComponent<VanguardScoreEntryRow>() : nullptr;
        if (!row) continue;
        // A non-zero `extra` is formatted into the text, as the 3 of the test record's win streak;
        // zero means a plain text.
        const std::string label = entry.extra != 0
                                      ? LocalizationManager::GetLocalizedTextFormat(entry.key, entry.extra)
                                      : LocalizationManager::GetLocalizedText(entry.key);
        row->Bind(label, entry.amount);
        _scoreRows.emplace_back(node);
    }
}

void VanguardTierProgressPopup::ClearScoreRows() {
    for (auto& row : _scoreRows)
        if (row) row->Destroy();
    _scoreRows.clear();
}

void VanguardTierProgressPopup::ApplyTierVisual(EVanguardTier tier, int32_t points) {
    _threshold = VanguardTierMath::GetPromoteThreshold(tier);
    if (_tierEmblem) {
        _tierEmblem->SetSprite(VanguardTierUtil::GetTierSprite(tier));
        // A demotion fade may have been killed halfway, so the emblem is made opaque again here.
        _tierEmblem->color.a = 1;
    }
    SetText(_tierNameText, VanguardTierUtil::GetLocalizedDisplayName(tier));
    SetText(_divisionText, VanguardTierMath::GetDivisionRoman(tier));
    ShowMedals(tier, points, false);
    // A threshold below 1 marks a tier with no further promotion, shown as a full gauge.
    if (_threshold < 1) {
        if (_pointsSlider) _pointsSlider->SetValue(1, false);
        SetText(_pointsText, "MAX");
        return;
    }
    // The gauge covers one segment, not the whole tier: one segment plus 20 points shows 20. At or
    // above the threshold it shows a full segment, where the remainder could have read 0. Negative
    // points count as 0.
    const int32_t shown = points >= _threshold ? SegmentSize : std::max(points, 0) % SegmentSize;
    if (_pointsSlider) _pointsSlider->SetValue(static_cast<float>(shown) / SegmentSize, false);
    SetText(_pointsText, engine::Compose("{0}/{1}", shown, SegmentSize));
}

void VanguardTierProgressPopup::ShowMedals(EVanguardTier tier, int32_t points, bool animate) {
    if (_medalPanel) _medalPanel->Apply(tier, points, animate);
}

engine::Task<> VanguardTierProgressPopup::PlayProgressAsync() {
    const auto newTier = static_cast<EVanguardTier>(_data.newTier);
    for (const VanguardTierMath::ProgressStep& step : VanguardTierMath::BuildProgressSteps(
             static_cast<EVanguardTier>(_data.prevTier), _data.prevPoints, newTier, _data.newPoints)) {
        if (_skipped) break;
        ApplyTierVisual(step.tier, step.fromPoints);
        co_await AnimateGaugeStepAsync(step.tier, step.fromPoints, step.toPoints);
        // A tap can arrive during the gauge animation, and the flash of that step must then not
        // start.
        if (_skipped) break;
        if (step.isPromote) co_await PlayPromoteFlashAsync(step.nextTier);
        if (step.isDemote) co_await PlayDemoteFlashAsync(step.nextTier);
    }
    // Finished or skipped, the playback ends on the record's new standing.
    ApplyTierVisual(newTier, _data.newPoints);
    _finished = true;
}

engine::Task<> VanguardTierProgressPopup::AnimateGaugeStepAsync(EVanguardTier tier, int32_t fromPoints,
                                                                int32_t toPoints) {
    if (!_pointsSlider) co_return;
    if (toPoints < fromPoints) {
        // A fall drains just what the current segment holds, down to 0; `toPoints` only gives the
        // direction here. The caller sets the real standing afterwards through ApplyTierVisual.
        if (const int32_t segment = std::max(fromPoints, 0) % SegmentSize; segment != 0)
            co_await TweenSliderSegmentAsync(segment, 0);
        co_return;
    }
    for (int32_t target = fromPoints; target < toPoints && !_skipped;) {
        // A rise is split at segment borders. With S for SegmentSize and S above 50, going from S
        // - 40 to 2S + 50 fills S - 40 to S, then 0 to S, then 0 to 50. `end` lies beyond `target`
        // each time, so the loop moves forward.
        const int32_t start = target / SegmentSize * SegmentSize;
        const int32_t end = std::min(start + SegmentSize, toPoints);
        co_await TweenSliderSegmentAsync(target % SegmentSize, end - start);
        if (end == start + SegmentSize && !_skipped) {
            if (VanguardTierMath::GetFilledMedals(tier, end) >
                VanguardTierMath::GetFilledMedals(tier, start)) {
                ShowMedals(tier, end, true);
                co_await engine::RealDelay(_medalPopPause);
            }
            // The gauge is emptied only if more points follow; a rise ending exactly on a border
            // stays full.
            if (end < toPoints && _pointsSlider) _pointsSlider->SetValue(0, false);
        }
        target = end;
    }
}

engine::Task<> VanguardTierProgressPopup::TweenSliderSegmentAsync(int32_t fromSeg, int32_t toSeg) {
    // Stops the previous gauge or emblem tween, so that two tweens never drive the same value.
    KillTweens();
    engine::Slider* slider = _pointsSlider.Get();
    if (!slider) co_return;
    slider->SetValue(static_cast<float>(fromSeg) / SegmentSize, false);
    // Time grows with distance: half a segment takes half of the combined duration, but never less
    // than MinFillDuration.
    const float seconds =
        std::max(MinFillDuration, (_fillDurationPerDivision + ExtraFillDuration) *
                                      static_cast<float>(std::abs(toSeg - fromSeg)) / SegmentSize);
    // The tween's callbacks hold a Ref and test it, because the slider may be gone while the tween
    // still runs.
    engine::Ref<engine::Slider> held(slider);
    engine::Tween* fill = engine::Tweens::To<float>(
                              this, [held] { return held ? held->value : 0.0f; },
                              [held](const float& value) {
                                  if (held) held->SetValue(value, false);
                              },
                              static_cast<float>(toSeg) / SegmentSize, seconds)
                              ->SetUnscaled();
    fill->OnUpdate(this, [this] { UpdateGaugeDisplay(); });
    co_await fill->AsTask();
    UpdateGaugeDisplay();
}

void VanguardTierProgressPopup::UpdateGaugeDisplay() {
    if (!_pointsSlider || !_pointsText) return;
    if (_threshold < 1) return SetText(_pointsText, "MAX");
    const auto shown = static_cast<int32_t>(std::nearbyint(_pointsSlider->value * SegmentSize));
    SetText(_pointsText, engine::Compose("{0}/{1}", shown, SegmentSize));
}

engine::Task<> VanguardTierProgressPopup::PunchEmblemAsync(float strength) {
    KillTweens();
    if (!_tierEmblem) co_return;
    co_await engine::Tweens::PunchScale(_tierEmblem->GetNode(), {strength, strength}, _promoteFlashDuration)
        ->SetUnscaled()
        ->AsTask();
}

engine::Task<> VanguardTierProgressPopup::PlayPromoteFlashAsync(EVanguardTier nextTier) {
    // The first punch still shows the old emblem; the look, effect and glow change between the two
    // punches.
    co_await PunchEmblemAsync(kPromotePunch);
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1);
    ApplyTierVisual(nextTier, 0);
    ApplyTierVfx(nextTier);
    ShowMedals(nextTier, 0, false);
    PlayTierGlow();
    co_await PunchEmblemAsync(kPromoteSecondPunch);
    if (!_skipped) co_await engine::RealDelay(_promoteHoldDuration);
}

// ---- the tier's effects ----

const char* VanguardTierProgressPopup::TierStateOf(EVanguardTier tier) {
    switch (static_cast<int32_t>(tier) / 100) {
        case 1:
            return "Vanguard_Tier_Bronze";
        case 2:
            return "Vanguard_Tier_Silver";
        case 3:
            return "Vanguard_Tier_Gold";
        case 4:
            return "Vanguard_Tier_Platinum";
        case 5:
            return "Vanguard_Tier_Diamond";
        case 6:
            return "Vanguard_Tier_Ultimate";
        default:
            return "Vanguard_Tier_Idle";
    }
}

// A new group's effect plays from its start; the same group's goes on as it is.
void VanguardTierProgressPopup::ApplyTierVfx(EVanguardTier tier) {
    if (!_tierAnimator) return;
    const int32_t group = static_cast<int32_t>(tier) / 100;
    if (group == _lastTierGroup) return;
    _lastTierGroup = group;
    _tierAnimator->Play(TierStateOf(tier), 0);
}

void VanguardTierProgressPopup::PlayTierGlow() {
    // The glow is created at the first promotion that needs it and reused later. Without an
    // instance, the `_tierGlow` reference is played instead.
    if (!_glowInstance && !_glowEffectTemplate.Empty()) {
        engine::Node* parent = _tierAnimator ? _tierAnimator->GetNode() : GetNode();
        if (engine::Node* made = _glowEffectTemplate.Instantiate(parent)) {
            made->SetSiblingIndex(_tierGlowSiblingIndex);
            _glowInstance = engine::Ref<engine::ParticleEmitter>(
                made->GetComponentInChildren<engine::ParticleEmitter>(true));
        }
    }
    engine::ParticleEmitter* glow = _glowInstance ? _glowInstance.Get() : _tierGlow.Get();
    if (glow) RestartParticleUnscaled(glow->GetNode());
}

void VanguardTierProgressPopup::RestartParticleUnscaled(engine::Node* root) {
    if (!root) return;
    std::vector<engine::ParticleEmitter*> emitters;
    root->GetComponentsInChildren(emitters, true);
    // An effect created after SetParticlesUnscaled ran has not been switched to unscaled time yet,
    // so it is done here before playing.
    for (engine::ParticleEmitter* emitter : emitters) emitter->useUnscaledTime = true;
    if (auto* emitter = root->GetComponent<engine::ParticleEmitter>()) {
        emitter->Clear(true);
        emitter->Play(true);
    }
}

void VanguardTierProgressPopup::SetParticlesUnscaled() {
    std::vector<engine::ParticleEmitter*> emitters;
    GetNode()->GetComponentsInChildren(emitters, true);
    for (engine::ParticleEmitter* emitter : emitters) emitter->useUnscaledTime = true;
}

engine::Task<> VanguardTierProgressPopup::PlayDemoteFlashAsync(EVanguardTier lowerTier) {
    KillTweens();
    if (engine::UiImage* emblem = _tierEmblem.Get()) {
        engine::Ref<engine::UiImage> held(emblem);
        // Two yoyo loops of half the flash duration fade the emblem to 0.3 and back, so the whole
        // flash lasts `_promoteFlashDuration`.
        co_await engine::Tweens::To<float>(
            this, [held] { return held ? held->color.a : 1.0f; },
            [held](const float& alpha) {
                if (held) held->color.a = alpha;
            },
            kDemoteAlpha, _promoteFlashDuration * 0.5f)
            ->SetLoops(2, engine::LoopType::Yoyo)
            ->SetUnscaled()
            ->AsTask();
    }
    // The lower tier is entered from above, at its promotion threshold, so its gauge starts full.
    ApplyTierVisual(lowerTier, VanguardTierMath::GetPromoteThreshold(lowerTier));
}

void VanguardTierProgressPopup::KillTweens() {
    // Gauge and fade tweens belong to the popup but the punch is started on the emblem's node, so
    // both owners have to be cleared.
    engine::Tweens::Kill(this);
    if (_tierEmblem) engine::Tweens::Kill(_tierEmblem->GetNode());
}

void VanguardTierProgressPopup::OnTap() {
    if (_skipped) return ClosePopup();
    // The flag is set before the tweens complete, so that a coroutine resuming from one of them
    // already sees it and stops. The final look is applied at once, without waiting for that
    // coroutine; the next tap closes the popup.
    _skipped = true;
    engine::Tweens::Complete(this);
    ApplyTierVisual(static_cast<EVanguardTier>(_data.newTier), _data.newPoints);
}

void VanguardTierProgressPopup::Closed(const UIParams& params) {
    KillTweens();
    ClearScoreRows();
    // The callback is moved to a local and the field cleared before the call, so it runs at most
    // once per record even if it leads back into Closed. The explicit nullptr is needed because a
    // moved-from std::function is left in an unspecified state.
    std::function<void()> onClosed = std::move(_data.onClosed);
    _data.onClosed = nullptr;
    if (onClosed) onClosed();
    VanguardPopupBase::Closed(params);
}

}  // namespace cb
