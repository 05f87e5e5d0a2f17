// Auto mode: with the lobby's switch on, a duel plays itself under the shared fast-auto overlay. A
// touch of the hero hands control back; after one idle second a five-second countdown runs on the
// overlay, and auto progress resumes when it ends, unless the player touches again or a popup is open.
#include "boot/scenes/scene_manager.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/tasks/waits.h"
#include "modes/race_tower/screens/race_tower_popups.h"
#include "modes/vanguard/vanguard_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

constexpr int32_t kAutoModeOn = 1;
// Lies outside what the countdown can show, since a drawn value is at least 1; the first countdown
// poll therefore differs from it and draws.
constexpr int32_t kNothingShown = -1;

RaceTowerFastAutoProgressUI* Overlay() {
    auto ui = UIManager::Find();
    return ui ? ui->IsOpened<RaceTowerFastAutoProgressUI>() : nullptr;
}

// Does nothing while the overlay is closed, so the flow below can call it without checking. Only
// the countdown state passes seconds.
void SetOverlay(EFastAutoDisplayState state, int32_t seconds = 0) {
    if (RaceTowerFastAutoProgressUI* overlay = Overlay()) overlay->SetDisplayState(state, seconds);
}

}  // namespace

bool VanguardManager::GetSavedAutoMode() const { return _autoModeEnabled; }

void VanguardManager::SetSavedAutoMode(bool enabled) {
    _autoModeEnabled = enabled;
    // Without a settings store the switch still changes in memory, but nothing is written.
    if (engine::KeyValueStore* store = engine::Device::CurrentSettings()) {
        store->SetInt(std::string(AUTO_MODE_PLAYER_PREFS_KEY), enabled ? kAutoModeOn : 0);
        store->Flush();
    }
}

bool VanguardManager::IsAutoSelectEnabled() const {
    return _autoModeEnabled && SceneManager::GameModeNow() == GameModeType::Vanguard;
}

// Simply the inverse of the running flag, so it is also true before auto progress has first
// started.
bool VanguardManager::IsInGameAutoSuspended() const { return !_isFastAutoProgress; }

void VanguardManager::EnterFastAutoProgress() {
    // A resume still pending from an earlier touch must go first, or it would start auto progress
    // a second time.
    CancelAutoResume();
    if (auto ui = UIManager::Find())
        if (auto* overlay = ui->Show<RaceTowerFastAutoProgressUI>())
            overlay->SetDisplayState(EFastAutoDisplayState::AutoActive);
    _isFastAutoProgress = true;
}

void VanguardManager::ExitFastAutoProgress() {
    const bool wasRunning = _isFastAutoProgress;
    _isFastAutoProgress = false;
    _lastManualInputUnscaledTime = engine::Time::RealTime();
    // When auto is already off, only the idle clock restarts. A flow that is still waiting reads
    // the new time on its next poll, so it needs no rescheduling.
    if (!wasRunning) return;
    SetOverlay(EFastAutoDisplayState::ManualIdle);
    ScheduleAutoResume();
}

void VanguardManager::NotifyManualInput() {
    if (!IsAutoSelectEnabled()) return;
    _lastManualInputUnscaledTime = engine::Time::RealTime();
    if (_isFastAutoProgress) ExitFastAutoProgress();
}

void VanguardManager::ScheduleAutoResume() {
    // Keeps at most one resume flow alive: the old token is cancelled before its source is
    // replaced.
    CancelAutoResume();
    _pendingAutoResumeCts = std::make_unique<engine::CancelSource>();
    AutoResumeFlowAsync(_pendingAutoResumeCts->Token()).Forget();
}

void VanguardManager::CancelAutoResume() {
    if (!_pendingAutoResumeCts) return;
    _pendingAutoResumeCts->Cancel();
    _pendingAutoResumeCts.reset();
}

// Polled in unscaled time, so a paused game does not stop the countdown; it shows 5 to 1.
engine::Task<> VanguardManager::AutoResumeFlowAsync(engine::CancelToken token) {
    int32_t shown = kNothingShown;
    // Redraws the idle state only if a number is on screen, so repeated idle polls leave the
    // overlay alone.
    auto backToIdle = [&shown] {
        if (shown == kNothingShown) return;
        shown = kNothingShown;
        SetOverlay(EFastAutoDisplayState::ManualIdle);
    };
    while (!token.IsCancelled()) {
        auto ui = UIManager::Find();
        if (ui && ui->HasPopupOpen()) {
            // An open popup keeps pushing the idle clock forward, so after it closes the full idle
            // second and the whole countdown run again.
            _lastManualInputUnscaledTime = engine::Time::RealTime();
            backToIdle();
        } else if (const double idle = engine::Time::RealTime() - _lastManualInputUnscaledTime;
                   idle < AUTO_RESUME_IDLE_SECONDS) {
            backToIdle();
        } else {
            // The cast drops the fraction. With one idle second and a count of five, idle 1.0
            // gives 5 - 0 = 5, idle 2.5 gives 5 - 1 = 4, and idle 6.0 gives 0, which resumes.
            const int32_t remaining =
                AUTO_RESUME_COUNTDOWN_SECONDS - static_cast<int32_t>(idle - AUTO_RESUME_IDLE_SECONDS);
            if (remaining <= 0) {
                // Entering cancels and drops the source of this very flow, so the flow returns
                // right after it.
                if (!token.IsCancelled()) EnterFastAutoProgress();
                co_return;
            }
            // Polls can come several times a second; the overlay is touched only when the whole
            // number changes.
            if (remaining != shown) {
                shown = remaining;
                SetOverlay(EFastAutoDisplayState::Countdown, remaining);
            }
        }
        if (!co_await engine::Quietly(engine::RealDelayMs(AUTO_RESUME_POLL_MILLIS, token))) co_return;
    }
}

void VanguardManager::StopFastAutoProgress() {
    // Unlike ExitFastAutoProgress, this schedules no resume and hides the overlay, so auto stays
    // off until it is entered again.
    CancelAutoResume();
    _isFastAutoProgress = false;
    if (auto ui = UIManager::Find(); ui && ui->IsOpened<RaceTowerFastAutoProgressUI>())
        ui->Hide<RaceTowerFastAutoProgressUI>();
}

}  // namespace cb
