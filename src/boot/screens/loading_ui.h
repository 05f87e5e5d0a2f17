// The full-screen loading screen of scene switches. It shows a status line, a bar and a
// percentage, moved by LoadingProgress rather than by the raw load progress. The scene service
// feeds it; one object is reused for every load.
#pragma once
#include <string>

#include "boot/loading/loading_progress.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Slider;
class UiText;
}  // namespace engine

namespace cb {

class LoadingUI : public UIBase {
public:
    static constexpr int kMaxCloseFrames = 120;

    engine::Ref<engine::UiText> messageTMP;
    engine::Ref<engine::UiText> progressTMP;
    engine::Ref<engine::Slider> progressSlider;
    FIELDS(messageTMP, progressTMP, progressSlider)

    void SetMessage(const std::string& text);
    // The raw progress 0..1 and, when not empty, a new status line.
    void SetProgress(float progress, const std::string& status = {});
    void SetProgressVisible(bool visible);
    void HideDirect() override;

    const LoadingProgress& Progress() const { return _progress; }

    void Opened(const UIParams& params) override;
    engine::Task<> ClosedAsync(UIParams params) override;

protected:
    void OnCreate() override;

private:
    void Update() override;
    void ApplyProgressVisuals(float progress);

    LoadingProgress _progress;
    bool _isProgressVisible = true;
};

}  // namespace cb
