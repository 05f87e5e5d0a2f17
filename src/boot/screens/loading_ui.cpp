#include "boot/screens/loading_ui.h"

#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/render/graphics.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(LoadingUI);

namespace {
constexpr std::string_view kDefaultMessageKey = "loading_in_progress";
}

void LoadingUI::OnCreate() {
    UIBase::OnCreate();
    // Above popups and tutorials, below the server's own waiting overlay.
    uiPosition = eUIPosition::Tutorial;
    uiOptions.isDestroyOnHide = false;
}

void LoadingUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const std::string* message = params.Get<std::string>(0);
    SetMessage(message ? *message : LocalizationManager::GetLocalizedText(kDefaultMessageKey));
    _progress.Reset();
    const bool* visible = params.Get<bool>(1);
    SetProgressVisible(!(visible && !*visible));
}

void LoadingUI::SetMessage(const std::string& text) {
    if (messageTMP) messageTMP->SetText(text);
}

void LoadingUI::SetProgress(float progress, const std::string& status) {
    _progress.SetProgress(progress, engine::Time::RealTime());
    if (!status.empty()) SetMessage(status);
}

void LoadingUI::SetProgressVisible(bool visible) {
    _isProgressVisible = visible;
    if (progressSlider) progressSlider->GetNode()->SetActive(visible);
    if (progressTMP) progressTMP->GetNode()->SetActive(visible);
    ApplyProgressVisuals(_progress.Displayed());
}

void LoadingUI::Update() {
    _progress.Step(engine::Time::UnscaledDelta(), engine::Time::RealTime());
    ApplyProgressVisuals(_progress.Displayed());
}

void LoadingUI::ApplyProgressVisuals(float progress) {
    if (!_isProgressVisible) return;
    if (progressSlider) progressSlider->SetValue(progress);
    if (progressTMP) progressTMP->SetText(LoadingProgress::PercentText(progress));
}

engine::Task<> LoadingUI::ClosedAsync(UIParams params) {
    _progress.RequestClose();
    // The bar is seen reaching the end, unless that takes more than two seconds of frames.
    for (int frame = 0; frame < kMaxCloseFrames && !_progress.HasReachedEnd(); ++frame)
        co_await engine::NextFrame();
    co_await UIBase::ClosedAsync(std::move(params));
    // Its backdrop fills the window on a texture of its own, and the scene it covered may not draw
    // it: held until the next change of scene, it took some 4 MB in every battle.
    if (engine::Graphics* graphics = engine::Graphics::Current())
        graphics->Atlas().GiveBackUndrawnAloneAtNextFrame();
}

void LoadingUI::HideDirect() { GetNode()->SetActive(false); }

}  // namespace cb
