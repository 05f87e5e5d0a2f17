/*
 * Opens, fills and hides the waiting overlay, and runs the timer that reveals it late. A delayed
 * request travels through two file-level variables: ShowWithDelayedVisibility sets them, Opened
 * consumes them, and what Opened did not take is applied to the open overlay directly.
 * EnterDelayedVisibility then hides the overlay and starts RevealAfterAsync, which restores the
 * alpha once the delay has passed. Closing and destroying both end in StopWaiting, which stops the
 * turning indicator and cancels that timer.
 */
#include "ui/popups/server_loading_popup_ui.h"

#include <numbers>

#include "engine/app/reset_registry.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/current_scene.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/confirm_popup_ui.h"

namespace cb {

REGISTER_SCREEN(ServerLoadingPopupUI);

namespace {

constexpr std::string_view kDefaultMessageKey = "server_loading_default";
constexpr std::string_view kLastResortMessage = "Loading...";
constexpr float kFullTurn = -2 * std::numbers::pi_v<float>;
constexpr double kMsPerSecond = 1000;

// A delayed request handed from ShowWithDelayedVisibility to the opening it causes.
bool s_pendingDelayedVisibilityRequest = false;
float s_pendingDelaySeconds = ServerLoadingPopupUI::kDefaultDelaySeconds;
// Puts both values back together, so a request left from before a reset cannot hide the first
// overlay opened after it.
const engine::ResetRegistration kResetPending("server loading delay", [] {
    s_pendingDelayedVisibilityRequest = false;
    s_pendingDelaySeconds = ServerLoadingPopupUI::kDefaultDelaySeconds;
});

}  // namespace

// Returns null without a UI manager. An overlay that is already open is returned as it stands, and
// the message given is not applied to it; use SetMessage for that. An empty message is passed on
// as no parameter at all, which makes Opened choose the default text.
ServerLoadingPopupUI* ServerLoadingPopupUI::Show(const std::string& message) {
    auto ui = UIManager::Find();
    if (!ui) return nullptr;
    if (ServerLoadingPopupUI* open = ui->IsOpened<ServerLoadingPopupUI>()) return open;
    return message.empty() ? ui->Show<ServerLoadingPopupUI>() : ui->Show<ServerLoadingPopupUI>({message});
}

ServerLoadingPopupUI* ServerLoadingPopupUI::ShowWithDelayedVisibility(const std::string& message,
                                                                      float delaySeconds) {
    // Leaves before the request is stored, so that no later plain Show picks it up.
    if (!UIManager::Find()) return nullptr;
    s_pendingDelayedVisibilityRequest = true;
    s_pendingDelaySeconds = delaySeconds;
    ServerLoadingPopupUI* overlay = Show(message);
    if (overlay && s_pendingDelayedVisibilityRequest) {
        // It was open already, so its opening did not take the request.
        overlay->EnterDelayedVisibility(delaySeconds);
        s_pendingDelayedVisibilityRequest = false;
    }
    return overlay;
}

void ServerLoadingPopupUI::Hide() {
    if (auto ui = UIManager::Find()) ui->Hide<ServerLoadingPopupUI>();
}

void ServerLoadingPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Loading;
    // The instance outlives a Hide and is opened again, so Opened has to set alpha, text and
    // rotation anew each time.
    uiOptions.isDestroyOnHide = false;
}

void ServerLoadingPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // It shares its layer with the confirm popup, which must stay in front to be answered.
    if (auto ui = UIManager::Find())
        if (ConfirmPopupUI* question = ui->IsOpened<ConfirmPopupUI>())
            GetNode()->SetSiblingIndex(question->GetNode()->SiblingIndex());
    if (s_pendingDelayedVisibilityRequest) {
        SetAlpha(0);
    } else {
        ApplySceneVisibility();
    }
    const auto* message = params.Get<std::string>(0);
    std::string fallback = UIText::Get(kDefaultMessageKey);
    // A result equal to the key counts as a missing text, so the player sees the last resort
    // instead of a raw key.
    if (fallback.empty() || fallback == kDefaultMessageKey) fallback = std::string(kLastResortMessage);
    SetMessage(message ? *message : fallback);
    StartRotation();
    if (s_pendingDelayedVisibilityRequest) {
        EnterDelayedVisibility(s_pendingDelaySeconds);
        s_pendingDelayedVisibilityRequest = false;
    }
}

void ServerLoadingPopupUI::StartRotation() {
    if (_rotationTween) _rotationTween->Kill();
    // The tween turns to an absolute angle, so it must start from 0 to make one whole turn; each
    // restart then joins the end of the turn before without a jump.
    _loadingIndicator->SetLocalRotation(0);
    _loadingIndicator->SetActive(true);
    _rotationTween = engine::Tweens::RotateTo(_loadingIndicator.Get(), kFullTurn, _rotationDuration)
                         ->SetEase(engine::Ease::Linear)
                         ->SetLoops(-1, engine::LoopType::Restart)
                         ->SetUnscaled();
}

void ServerLoadingPopupUI::ApplySceneVisibility() { SetAlpha(CurrentSceneName() == kTitleSceneName ? 0 : 1); }

void ServerLoadingPopupUI::SetMessage(const std::string& message) {
    _baseMessage = message;
    _messageText->SetText(message);
}

// The title waits for a tap while background requests run under the invisible overlay: there it
// takes touches only once it shows. Elsewhere it holds them while it waits to show, so that a
// request still in flight is not started again.
void ServerLoadingPopupUI::SetAlpha(float alpha) {
    _canvasGroup->alpha = alpha;
    _canvasGroup->blocksRaycasts = alpha > 0 || CurrentSceneName() != kTitleSceneName;
}

float ServerLoadingPopupUI::Alpha() const { return _canvasGroup->alpha; }

void ServerLoadingPopupUI::EnterDelayedVisibility(float delaySeconds) {
    // The order matters: the previous wait is cancelled before its source is replaced, so at most
    // one timer can reveal the overlay. Linking the new source to the destroy token ends the wait
    // with the object.
    _isDelayedMode = true;
    SetAlpha(0);
    CancelDelayedVisibility();
    _delayedVisibilityCts.Get() = engine::CancelSource::Linked(DestroyToken());
    RevealAfterAsync(delaySeconds, _delayedVisibilityCts->value().Token()).Forget();
}

engine::Task<> ServerLoadingPopupUI::RevealAfterAsync(float delaySeconds, engine::CancelToken token) {
    bool waited = true;
    try {
        // The delay is cut to whole milliseconds: 2.5 s becomes 2500.
        co_await engine::RealDelayMs(static_cast<int>(delaySeconds * kMsPerSecond), token);
    } catch (const engine::TaskCanceled&) {
        waited = false;
    }
    // A cancelled wait must leave without touching the members: the overlay may be going away, or
    // the stored source may already belong to a newer wait, which a reset here would drop.
    if (!waited || token.IsCancelled()) co_return;
    _delayedVisibilityCts.Get().reset();
    // A finished wait still reveals nothing if the delayed mode has ended or the overlay is
    // inactive.
    if (!_isDelayedMode || !GetNode()->ActiveInHierarchy()) co_return;
    _isDelayedMode = false;
    ApplySceneVisibility();
}

// Stops the timer only. The alpha stays as it is, so an overlay still hidden for its delay remains
// hidden until SetAlpha or another opening changes it.
void ServerLoadingPopupUI::CancelDelayedVisibility() {
    if (_delayedVisibilityCts.Get()) _delayedVisibilityCts->value().Cancel();
    _delayedVisibilityCts.Get().reset();
}

// The rotation loops without end and has to be killed here. Both Closed and OnDestroy call this,
// so it must bear being run twice.
void ServerLoadingPopupUI::StopWaiting() {
    if (_rotationTween) _rotationTween->Kill();
    _isDelayedMode = false;
    CancelDelayedVisibility();
}

void ServerLoadingPopupUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    StopWaiting();
}

void ServerLoadingPopupUI::OnDestroy() { StopWaiting(); }

}  // namespace cb
