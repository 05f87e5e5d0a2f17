// The board's lights: two columns of lamps (row 0 at the bottom), a ring of dots round the wheel,
// the board's animation states and the start transition. Each loop has its own cancellation
// source, replaced whenever it starts again; nothing here touches the game's state or the record.
#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/ui_image.h"
#include "events/curtain_call/screens/curtain_call_mini_game_panel.h"
#include "events/curtain_call/screens/curtain_call_roulette_panel.h"

namespace cb {

namespace {

// Floor of the duration scales. At a scale of 0 a delay of 0.2 seconds still lasts 0.002, so an
// endless loop keeps a real pause as long as its base delay is above zero.
constexpr float kMinScale = 0.01f;
// In seconds: the shortest lit or dark phase of the counted blinks and of the start transition's
// blinks.
constexpr float kMinBlinkPhase = 0.01f;
// A slower animator counts as standing still; dividing by its speed would give an endless wait.
constexpr float kMinPlaybackSpeed = 0.001f;
constexpr float kFullCircle = 360;
// The lamp that follows a wheel lights in two sectors, left and right, between dead zones.
constexpr float kLeftSectorStart = 45;
constexpr float kLeftSectorEnd = 135;
constexpr float kRightSectorStart = 225;
constexpr float kRightSectorEnd = 315;
// Has to match both sectors: 135 - 45 and 315 - 225.
constexpr float kSectorWidth = 90;

// An empty source is left alone, so the Stop methods may be called when nothing is running.
void Cancel(std::optional<engine::CancelSource>& source) {
    if (source) source->Cancel();
    source.reset();
}

// The old loop is cancelled before the new token exists, so two loops never hold a live token of
// the same source.
engine::CancelToken Restart(std::optional<engine::CancelSource>& source) {
    Cancel(source);
    source.emplace();
    return source->Token();
}

}  // namespace

// ---------------------------------------------------------------- scaling

float CurtainCallMiniGamePanel::ScaleDuration(float duration, float scale) const {
    // Only the scale has a floor. A duration of 0 stays 0, which callers use to skip the wait.
    return duration * std::max(scale, kMinScale);
}
float CurtainCallMiniGamePanel::ScaleNeonDuration(float duration) const {
    return duration * std::max(_neonDurationScale, kMinScale);
}
// The start transition's own scale has no floor: 0 makes its pauses vanish.
float CurtainCallMiniGamePanel::ScaleStartTransitionDuration(float duration) const {
    // Both scales multiply: 0.3 seconds at a start scale of 0.5 and a neon scale of 2 stays 0.3.
    return _startTransitionDurationScale * ScaleNeonDuration(duration);
}
float CurtainCallMiniGamePanel::ScaleDotDuration(float duration) const {
    return duration * std::max(_glowingDotDurationScale, kMinScale);
}

// ---------------------------------------------------------------- lamps

void CurtainCallMiniGamePanel::SetNeonArrayColor(const LampColumn& images, engine::Color color) {
    for (const auto& image : images)
        if (image) image->color = color;
}

void CurtainCallMiniGamePanel::SetNeonAtIndex(const LampColumn& images, int32_t index, engine::Color color) {
    // A row beyond the column or an empty slot is ignored, which lets columns of different length
    // share one row number.
    if (index < 0 || index >= static_cast<int32_t>(images.size()) || !images[index]) return;
    images[index]->color = color;
}

void CurtainCallMiniGamePanel::SetAllNeon(engine::Color color) {
    SetNeonArrayColor(_leftNeonImages, color);
    SetNeonArrayColor(_rightNeonImages, color);
}

void CurtainCallMiniGamePanel::SetNeonRow(int32_t row, engine::Color color) {
    SetNeonAtIndex(_leftNeonImages, row, color);
    SetNeonAtIndex(_rightNeonImages, row, color);
}

// The longer column decides. With 8 and 10 lamps there are 10 rows, and rows 8 and 9 light on one
// side only.
int32_t CurtainCallMiniGamePanel::NeonRowCount() const {
    return static_cast<int32_t>(std::max(_leftNeonImages.size(), _rightNeonImages.size()));
}

void CurtainCallMiniGamePanel::InitializeNeonState() { SetAllNeon(NeonOffColor); }

void CurtainCallMiniGamePanel::StartNeonSequence(
    engine::Task<> (CurtainCallMiniGamePanel::*sequence)(engine::CancelToken)) {
    // A null sequence leaves the running one alone, because this test comes before Restart.
    if (!sequence) return;
    // The win and fail sequences share this source, so starting one ends the other. The idle loop
    // has its own and must be stopped separately, or both would colour the same lamps.
    const engine::CancelToken token = Restart(_neonCts);
    (this->*sequence)(token).Forget();
}

// Stopping only cancels. Lamps and dots keep their last state until something resets them.
void CurtainCallMiniGamePanel::StopNeonSequence() { Cancel(_neonCts); }
void CurtainCallMiniGamePanel::StopNeonIdleSequence() { Cancel(_neonIdleCts); }
void CurtainCallMiniGamePanel::StopDotSequence() { Cancel(_dotCts); }
void CurtainCallMiniGamePanel::StopStartTransition() { Cancel(_startTransitionCts); }

void CurtainCallMiniGamePanel::StartNeonIdleSequence() {
    RunNeonIdleSequenceAsync(Restart(_neonIdleCts)).Forget();
}

// One lit row climbs from the bottom to the top and starts again.
engine::Task<> CurtainCallMiniGamePanel::RunNeonIdleSequenceAsync(engine::CancelToken token) {
    // The panel may go away while the coroutine waits, so this reference is tested again after a
    // wait before the members are used.
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    InitializeNeonState();
    const int32_t rows = NeonRowCount();
    // Without lamps the step below would divide by zero.
    if (rows < 1) co_return;
    for (int32_t row = 0; !token.IsCancelled() && self; row = (row + 1) % rows) {
        InitializeNeonState();
        SetNeonRow(row, NeonOnColor);
        // Quietly reports a cancelled wait as false instead of throwing, and the loop ends there.
        if (!co_await engine::Quietly(engine::Delay(ScaleNeonDuration(_neonEnterStepDelay), token)))
            co_return;
    }
}

// Not cancellable: the result sequences wait for it. Completes with the seconds it took.
engine::Task<float> CurtainCallMiniGamePanel::BlinkNeonForCountAsync(int32_t blinkCount) {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    // A count of 0 or less still blinks once.
    const int32_t count = std::max(blinkCount, 1);
    const float on = std::max(ScaleNeonDuration(_winBlinkOnDuration), kMinBlinkPhase);
    const float off = std::max(ScaleNeonDuration(_winBlinkOffDuration), kMinBlinkPhase);
    float elapsed = 0;
    for (int32_t i = 0; i < count && self; ++i) {
        SetAllNeon(NeonOnColor);
        co_await engine::Delay(on);
        // Adds up the planned phases and measures nothing: 3 blinks of 0.2 on and 0.1 off give
        // 0.9. If the panel goes away, the sum so far is returned.
        elapsed += on;
        if (!self) break;
        SetAllNeon(NeonOffColor);
        co_await engine::Delay(off);
        elapsed += off;
    }
    co_return elapsed;
}

engine::Task<> CurtainCallMiniGamePanel::BlinkNeonForCountAsync(int32_t count, float totalDuration) {
    if (totalDuration <= 0) co_return;
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    const int32_t blinks = std::max(count, 1);
    // Half of each blink is lit and half dark: 1.2 seconds over 3 blinks make phases of 0.2. The
    // total is taken as given, without the neon scale. The floor can stretch it: 0.1 seconds over
    // 10 blinks would be 0.005 a phase, becomes 0.01, and the whole takes 0.2.
    const float phase = std::max(totalDuration / static_cast<float>(blinks) * 0.5f, kMinBlinkPhase);
    for (int32_t i = 0; i < blinks && self; ++i) {
        SetAllNeon(NeonOnColor);
        co_await engine::Delay(phase);
        if (!self) co_return;
        SetAllNeon(NeonOffColor);
        co_await engine::Delay(phase);
    }
}

engine::Task<> CurtainCallMiniGamePanel::TurnOffNeonTopDownAsync() {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    // Row 0 is the bottom lamp, so counting down darkens from the top.
    for (int32_t row = NeonRowCount() - 1; row >= 0 && self; --row) {
        SetNeonRow(row, NeonOffColor);
        // Without a step delay all rows go dark in one go.
        if (_neonShutdownStepDelay > 0) co_await engine::Delay(ScaleNeonDuration(_neonShutdownStepDelay));
    }
}

void CurtainCallMiniGamePanel::PlayWinBlinkSequence() {
    StartNeonSequence(&CurtainCallMiniGamePanel::RunWinBlinkSequenceAsync);
}

engine::Task<> CurtainCallMiniGamePanel::RunWinBlinkSequenceAsync(engine::CancelToken token) {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    InitializeNeonState();
    // A delay of 0 skips the wait altogether, so the first blink starts without giving up control.
    if (_neonWinDelay > 0 &&
        !co_await engine::Quietly(engine::Delay(ScaleNeonDuration(_neonWinDelay), token)))
        co_return;
    const int32_t count = std::max(_neonWinBlinkCount, 1);
    for (int32_t i = 0; i < count && !token.IsCancelled() && self; ++i) {
        SetAllNeon(NeonOnColor);
        if (!co_await engine::Quietly(engine::Delay(ScaleNeonDuration(_neonWinOnDuration), token))) co_return;
        SetAllNeon(NeonOffColor);
        if (!co_await engine::Quietly(engine::Delay(ScaleNeonDuration(_neonWinOffDuration), token)))
            co_return;
    }
}

void CurtainCallMiniGamePanel::PlayFailNeonSequence() {
    StartNeonSequence(&CurtainCallMiniGamePanel::RunFailNeonSequenceAsync);
}

// The columns fill from the bottom, turn to the fail colour, and go dark.
engine::Task<> CurtainCallMiniGamePanel::RunFailNeonSequenceAsync(engine::CancelToken token) {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    InitializeNeonState();
    const int32_t rows = NeonRowCount();
    for (int32_t row = 0; row < rows; ++row) {
        if (token.IsCancelled() || !self) co_return;
        SetNeonRow(row, NeonOnColor);
        if (!co_await engine::Quietly(engine::Delay(ScaleNeonDuration(_neonStepDelay), token))) co_return;
    }
    SetAllNeon(NeonFailColor);
    // If cancelled during this hold, the lamps keep the fail colour until the next reset.
    if (!co_await engine::Quietly(engine::Delay(ScaleNeonDuration(_neonFailHoldDelay), token))) co_return;
    InitializeNeonState();
}

// ---------------------------------------------------------------- dots

void CurtainCallMiniGamePanel::SetDotArrayActive(bool active) {
    for (const auto& dot : _glowingDots)
        if (dot) dot->SetActive(active);
}

void CurtainCallMiniGamePanel::SetDotActive(int32_t index, bool active) {
    if (index < 0 || index >= DotCount() || !_glowingDots[index]) return;
    _glowingDots[index]->SetActive(active);
}

void CurtainCallMiniGamePanel::SetDotEvenOddActive(bool isEven) {
    // Each call sets every dot, so nothing has to be cleared between turns. With an odd number of
    // dots, say 5, dots 4 and 0 are neighbours on the ring and light together.
    for (int32_t i = 0; i < DotCount(); ++i) SetDotActive(i, (i % 2 == 0) == isEven);
}

void CurtainCallMiniGamePanel::InitializeGlowingDotsState() {
    // -1 stands for no lit dot, so the next index change has none to switch off.
    _lastDotIndex = -1;
    SetDotArrayActive(false);
}

// Both dot loops run on the same source, so starting either one replaces the other.
void CurtainCallMiniGamePanel::StartDotWaitSequence() { RunDotWaitSequenceAsync(Restart(_dotCts)).Forget(); }
void CurtainCallMiniGamePanel::StartDotOnGameSequence() {
    RunDotOnGameSequenceAsync(Restart(_dotCts)).Forget();
}

// One dot runs round the ring.
engine::Task<> CurtainCallMiniGamePanel::RunDotWaitSequenceAsync(engine::CancelToken token) {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    InitializeGlowingDotsState();
    // An empty ring must leave here, since the step below takes the remainder by DotCount().
    if (DotCount() == 0) co_return;
    for (int32_t dot = 0; !token.IsCancelled() && self; dot = (dot + 1) % DotCount()) {
        SetDotArrayActive(false);
        SetDotActive(dot, true);
        if (!co_await engine::Quietly(engine::Delay(ScaleDotDuration(_glowingDotWaitDelay), token)))
            co_return;
    }
}

// The even and the odd dots take turns.
engine::Task<> CurtainCallMiniGamePanel::RunDotOnGameSequenceAsync(engine::CancelToken token) {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    InitializeGlowingDotsState();
    if (DotCount() == 0) co_return;
    // Worked out once, so a changed scale only counts from the next start; the waiting loop scales
    // anew at each step. A delay of 0.25 makes a full cycle of 0.5 seconds.
    const float half = ScaleDotDuration(_glowingDotOnGameDelay);
    while (!token.IsCancelled() && self) {
        SetDotEvenOddActive(true);
        if (!co_await engine::Quietly(engine::Delay(half, token))) co_return;
        SetDotEvenOddActive(false);
        if (!co_await engine::Quietly(engine::Delay(half, token))) co_return;
    }
}

// ---------------------------------------------------------------- following a wheel

void CurtainCallMiniGamePanel::HandleRouletteSpinStarted() {
    // The loops are stopped before the reset, so that they do not light anything again over the
    // spin's own lamps and dots.
    StopNeonIdleSequence();
    StopDotSequence();
    InitializeNeonState();
    InitializeGlowingDotsState();
    // Has to name the dot lit on the next line, or the first index change would leave it burning.
    _lastDotIndex = 0;
    SetDotActive(0, true);
    // Before the wheel works anything out from its dots, so this spin already uses them.
    if (_activeRoulettePanel) _activeRoulettePanel->SetDotConfig(DotCount(), _glowingDotAngleOffset);
}

void CurtainCallMiniGamePanel::HandleRouletteSpinAngle(float angle) {
    // UpdateNeonByAngle needs an angle within one turn. Unwrapped, 460 would give r = -100 and
    // pass for a dead zone, while the same position as 100 gives 260, in the right sector.
    UpdateNeonByAngle(CurtainCallRoulettePanel::Wrap360(angle));
}

// r runs the other way round from the wheel's display angle; one lamp lights in the left sector
// (45..135) or the right one (225..315), none in the dead zones above and below.
void CurtainCallMiniGamePanel::UpdateNeonByAngle(float angle) {
    // The remainder turns the 360 that comes from angle 0 back into 0.
    const float r = std::fmod(kFullCircle - angle, kFullCircle);
    // Exactly on this edge the lamps stay as the last call left them. The other edges are decided
    // below: 45 and 315 are dark, 135 still belongs to the left sector.
    if (r == kRightSectorStart) return;
    if (r <= kLeftSectorStart || r >= kRightSectorEnd || (r > kLeftSectorEnd && r < kRightSectorStart)) {
        InitializeNeonState();
        return;
    }
    const bool left = r <= kLeftSectorEnd;
    const LampColumn& column = left ? _leftNeonImages : _rightNeonImages;
    const int32_t length = static_cast<int32_t>(column.size());
    // Cleared before the length test, so a lamp of the other column goes out even when this column
    // is empty.
    InitializeNeonState();
    if (length == 0) return;
    const float from = left ? kLeftSectorStart : kRightSectorStart;
    // Splits the sector into equal parts, one for each lamp. With 10 lamps and angle 270, r is 90
    // and (90 - 45) / 90 * 10 gives k = 5. At r = 135 the result would be 10, which the clamp
    // brings back to 9.
    const int32_t k =
        std::clamp(static_cast<int32_t>(std::floor((r - from) / kSectorWidth * static_cast<float>(length))),
                   0, length - 1);
    // Reversed (the default), the lamp runs down the left column and up the right one.
    const bool fromTop = left == _reverseNeonForRoulette;
    // With the reversal on and 10 lamps, k = 5 on the left lights lamp 10 - 1 - 5 = 4, while k = 3
    // on the right lights lamp 3.
    SetNeonAtIndex(column, fromTop ? length - 1 - k : k, NeonOnColor);
}

void CurtainCallMiniGamePanel::HandleDotIndexChanged(int32_t index) {
    // The range test covers the -1 after a reset as well as an index recorded without a matching
    // dot.
    if (_lastDotIndex >= 0 && _lastDotIndex < DotCount()) SetDotActive(_lastDotIndex, false);
    _lastDotIndex = index;
    SetDotActive(index, true);
}

// The last dot stays lit until the dots are next reset.
void CurtainCallMiniGamePanel::HandleRouletteSpinCompleted() { InitializeNeonState(); }

// ---------------------------------------------------------------- angle helpers

float CurtainCallMiniGamePanel::AngleDistance(float a, float b) {
    // The distance is taken the short way round: 350 and 10 are 20 apart, not 340.
    return std::abs(CurtainCallRoulettePanel::Wrap180(b - a));
}

// The zones lie round 0 and 180, edges included. A half angle of 20 covers 340 to 20 and 160 to
// 200. The width comes from a field, apart from the fixed sectors UpdateNeonByAngle uses.
bool CurtainCallMiniGamePanel::IsInDeadZone(float angle) const {
    return std::abs(CurtainCallRoulettePanel::Wrap180(0 - angle)) <= _neonDeadZoneHalfAngle ||
           std::abs(CurtainCallRoulettePanel::Wrap180(kFullCircle / 2 - angle)) <= _neonDeadZoneHalfAngle;
}

bool CurtainCallMiniGamePanel::IsInArc(float angle, float center) const {
    return std::abs(CurtainCallRoulettePanel::Wrap180(center - angle)) <= _neonArcHalfAngle;
}

int32_t CurtainCallMiniGamePanel::GetArcIndex(float angle, float center, int32_t count,
                                              bool bottomIsPositive) const {
    // The 0 for an empty column is no valid lamp; SetNeonAtIndex ignores it.
    if (count < 1) return 0;
    float d = CurtainCallRoulettePanel::Wrap180(angle - center);
    if (bottomIsPositive) d = -d;
    // Maps the arc onto 0 to 1, with its centre at 0.5. For a half angle of 45 and 9 lamps, 22.5
    // past the centre gives 67.5 / 90 = 0.75 and lamp 6, or lamp 2 with the direction flipped.
    // Angles outside the arc end at the first or last lamp. The half angle must be above zero, as
    // it is divided by.
    const float t = std::clamp((_neonArcHalfAngle + d) / (2 * _neonArcHalfAngle), 0.0f, 1.0f);
    // Under the default rounding mode a tie goes to the even number, so 2.5 becomes 2.
    const auto index = static_cast<int32_t>(std::nearbyint(t * static_cast<float>(count - 1)));
    return std::clamp(index, 0, count - 1);
}

// ---------------------------------------------------------------- board states

void CurtainCallMiniGamePanel::ResetBoardAnimatorToIdle() {
    if (!_boardAnimator || _boardIdleStateName.empty()) return;
    _boardAnimator->Play(_boardIdleStateName, 0);
    _boardAnimator->Advance(0);
}

// The state's own length at its own speed, on real time; its fallback when it is not current a
// frame after it was played.
engine::Task<> CurtainCallMiniGamePanel::WaitForBoardStateAsync(std::string stateName, float fallbackDuration,
                                                                float durationScale) {
    if (!_boardAnimator) co_return;
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    float duration = fallbackDuration;
    if (!stateName.empty()) {
        if (!_boardAnimator->IsInState(stateName)) {
            // A state just played may not be current yet, so it gets one frame before the fallback
            // counts.
            co_await engine::NextFrame();
            if (!self || !_boardAnimator) co_return;
        }
        if (_boardAnimator->IsInState(stateName)) {
            // Backward playback takes as long as forward, hence the absolute value. A clip of 2
            // seconds at speed -0.5 lasts 4, and a duration scale of 0.5 then makes the wait 2.
            float speed = std::abs(_boardAnimator->speed);
            if (speed < kMinPlaybackSpeed) speed = 1;
            duration = std::max(_boardAnimator->CurrentClipLength() / speed, 0.0f);
        }
    }
    duration = ScaleDuration(duration, durationScale);
    if (duration > 0) co_await engine::RealDelay(duration);
}

// The name is passed by value because the coroutine's own copy has to outlive its waits. Without
// an animator this ends at once; with an empty name nothing is played, but the fallback time is
// still waited out.
engine::Task<> CurtainCallMiniGamePanel::PlayBoardStateAsync(std::string stateName, float fallbackDuration) {
    if (!_boardAnimator) co_return;
    if (!stateName.empty()) {
        _boardAnimator->Play(stateName, 0);
        // Takes up the new state without letting time pass, so that the wait below can find it
        // current straight away.
        _boardAnimator->Advance(0);
    }
    co_await WaitForBoardStateAsync(stateName, fallbackDuration, _rouletteDurationScale);
}

engine::Task<> CurtainCallMiniGamePanel::PlayBonusBoardTransitionAsync() {
    return PlayBoardStateAsync(_bonusBoardStateName, _bonusBoardTransitionDuration);
}

engine::Task<> CurtainCallMiniGamePanel::PlayRouletteBoardTransitionAsync() {
    return PlayBoardStateAsync(_rouletteBoardStateName, _rouletteBoardTransitionDuration);
}

engine::Task<> CurtainCallMiniGamePanel::PlayRouletteTransitionAsync() {
    if (!_rouletteTransitionEffect) co_return;
    // The coroutine keeps its own reference and uses no member after the wait, so it need not
    // check the panel, only the effect.
    engine::Ref<engine::Node> effect = _rouletteTransitionEffect;
    effect->SetActive(true);
    const float d = ScaleDuration(_rouletteTransitionDuration, _rouletteDurationScale);
    if (d > 0) co_await engine::Delay(d);
    if (effect) effect->SetActive(false);
}

// ---------------------------------------------------------------- the start transition

engine::Task<> CurtainCallMiniGamePanel::StartTransitionSequence() {
    const engine::CancelToken token = Restart(_startTransitionCts);
    // Kept so that WaitStartTransitionAsync can wait for this same run. A second start cancels the
    // first and takes its place here.
    _startTransitionTask = RunStartTransitionAsync(token);
    return *_startTransitionTask;
}

// A pause, the columns filling from the bottom, a hold, blinks and dark: about a second.
engine::Task<> CurtainCallMiniGamePanel::RunStartTransitionAsync(engine::CancelToken token) {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    InitializeNeonState();
    if (_startTransitionPreDelay > 0 && !co_await engine::Quietly(engine::Delay(
                                            ScaleStartTransitionDuration(_startTransitionPreDelay), token)))
        co_return;
    const int32_t rows = NeonRowCount();
    if (rows > 0) {
        // The fill time is shared by the rows: 0.4 seconds over 8 rows is 0.05 each. Without a
        // fill time, each row takes the idle loop's step.
        const float step = _startTransitionFillDuration > 0
                               ? _startTransitionFillDuration / static_cast<float>(rows)
                               : _neonEnterStepDelay;
        for (int32_t row = 0; row < rows; ++row) {
            if (token.IsCancelled() || !self) co_return;
            SetNeonRow(row, NeonOnColor);
            if (step > 0 &&
                !co_await engine::Quietly(engine::Delay(ScaleStartTransitionDuration(step), token)))
                co_return;
        }
    }
    if (_startTransitionHoldDuration > 0 &&
        !co_await engine::Quietly(
            engine::Delay(ScaleStartTransitionDuration(_startTransitionHoldDuration), token)))
        co_return;
    const int32_t count = std::max(_neonWinBlinkCount, 1);
    // The time for all blinks together. Taken from the win blink with 0.2 on, 0.1 off and 3
    // blinks, it is 0.9, and the phase below becomes 0.9 / 3 * 0.5 = 0.15, the same for lit and
    // dark.
    const float blink = _startTransitionBlinkDuration > 0
                            ? _startTransitionBlinkDuration
                            : (_neonWinOnDuration + _neonWinOffDuration) * static_cast<float>(count);
    // The floor comes after the scaling, so the blinks remain visible steps of 0.01 seconds even
    // at a start scale of 0.
    const float phase =
        std::max(ScaleStartTransitionDuration(blink) / static_cast<float>(count) * 0.5f, kMinBlinkPhase);
    for (int32_t i = 0; i < count; ++i) {
        if (token.IsCancelled() || !self) co_return;
        SetAllNeon(NeonOnColor);
        if (!co_await engine::Quietly(engine::Delay(phase, token))) co_return;
        SetAllNeon(NeonOffColor);
        if (!co_await engine::Quietly(engine::Delay(phase, token))) co_return;
    }
    InitializeNeonState();
}

// A cancelled transition counts as finished.
engine::Task<> CurtainCallMiniGamePanel::WaitStartTransitionAsync() {
    // If no transition was ever started, there is nothing to wait for.
    if (!_startTransitionTask) co_return;
    // A copy, because a new start may replace the member while this one is being awaited.
    engine::Task<> task = *_startTransitionTask;
    try {
        co_await task;
    } catch (const engine::TaskCanceled&) {
    }
}

}  // namespace cb
