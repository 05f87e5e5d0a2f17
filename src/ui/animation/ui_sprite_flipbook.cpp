/*
 * Runs the frame animation as one cancellable task. Play starts the task and Stop cancels it
 * through the source in `_cts`, which is linked to the component's destroy token, so destruction
 * ends a run too. The task shows a frame, waits one period and goes on until its token is
 * cancelled or the frame list is empty.
 */
#include "ui/animation/ui_sprite_flipbook.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"

namespace cb {

REGISTER_COMPONENT(UISpriteFlipbook, "target");

void UISpriteFlipbook::OnEnable() {
    if (playOnEnable) Play();
}

void UISpriteFlipbook::OnDisable() { Stop(); }

void UISpriteFlipbook::Play() {
    if (!target) target = engine::Ref<engine::UiImage>(GetNode()->GetComponent<engine::UiImage>());
    if (!target || frames.empty()) return;
    // A second Play restarts from frame 0; without this, two runs would set the same sprite in
    // turn.
    Stop();
    _cts.Get() = engine::CancelSource::Linked(DestroyToken());
    RunAsync(_cts->value().Token()).Forget();
}

void UISpriteFlipbook::Stop() {
    if (_cts.Get()) _cts->value().Cancel();
    _cts.Get().reset();
}

bool UISpriteFlipbook::Show(size_t index) {
    if (index >= frames.size() || !target) return false;
    target->SetSprite(frames[index]);
    return true;
}

engine::Task<> UISpriteFlipbook::Wait(double seconds, engine::CancelToken token) {
    if (useUnscaledTime) {
        co_await engine::RealDelay(seconds, token);
    } else {
        co_await engine::Delay(seconds, token);
    }
}

engine::Task<> UISpriteFlipbook::RunAsync(engine::CancelToken token) {
    // Period and pause are fixed for the whole run, so a changed fps shows only after the next
    // Play. The floor of 1 guards the division when the field itself holds 0.
    const double period = 1.0 / std::max(1, fps);
    const double pause = delayAfterSetSeconds > 0 ? delayAfterSetSeconds : 0;
    _running = true;
    try {
        Show(0);
        while (!token.IsCancelled()) {
            // Every pass must wait: an emptied list ends the run rather than spin without one.
            if (frames.empty()) break;
            for (size_t i = 0; i < frames.size(); ++i) {
                if (!Show(i)) break;
                co_await Wait(period, token);
            }
            if (pause > 0) co_await Wait(pause, token);
            if (pattern != PlayPattern::PingPongSets || frames.empty()) continue;
            const int count = static_cast<int>(frames.size());
            // With four frames the way back shows 3, 2, 1, 0 when edges repeat, else 2, 1. A
            // single frame without edges gives -1 down to 1, so no way back.
            const int from = pingPongRepeatEdges ? count - 1 : count - 2;
            const int to = pingPongRepeatEdges ? 0 : 1;
            for (int i = from; i >= to; --i) {
                if (!Show(static_cast<size_t>(i))) break;
                co_await Wait(period, token);
            }
            if (pause > 0) co_await Wait(pause, token);
        }
    } catch (const engine::TaskCanceled&) {
    }
    _running = false;
}

}  // namespace cb
