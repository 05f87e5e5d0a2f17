/*
 * Keeps one live handler, which claims a shared slot in Awake and adds a log sink there. The sink
 * only raises a flag, and Update turns that flag into a reset on the main loop. Returning from
 * pause or regaining focus resets directly, without the flag.
 */
#include "ui/framework/touch_error_handler.h"

#include <string_view>

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/touches.h"

namespace cb {

REGISTER_COMPONENT(TouchErrorHandler);

namespace {

engine::Ref<TouchErrorHandler>& LiveHandler() {
    static engine::Ref<TouchErrorHandler> live;
    return live;
}

// Both words must occur, in this exact case, at Error level or above; "Touch" alone does not
// match.
bool IsReleasedTouchBuffer(engine::LogLevel level, std::string_view line) {
    return level >= engine::LogLevel::Error && line.find("deallocated") != std::string_view::npos &&
           line.find("Touch") != std::string_view::npos;
}

}  // namespace

TouchErrorHandler* TouchErrorHandler::Instance() { return LiveHandler().Get(); }

void TouchErrorHandler::Awake() {
    if (LiveHandler() && LiveHandler().Get() != this) {
        GetNode()->Destroy();
        return;
    }
    LiveHandler() = engine::Ref<TouchErrorHandler>(this);
    _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
        if (IsReleasedTouchBuffer(level, line)) _resetRequested = true;
    });
}

void TouchErrorHandler::OnDestroy() {
    // A duplicate destroyed by Awake also ends here; returning early keeps it from emptying the
    // live handler's slot.
    if (LiveHandler().Get() != this) return;
    if (_sink >= 0) engine::Log::RemoveSink(_sink);
    _sink = -1;
    LiveHandler() = {};
}

void TouchErrorHandler::Update() {
    // The exchange reads and clears in one step, so several complaints logged between two updates
    // cause one reset.
    if (_resetRequested.exchange(false)) ResetTouch();
}

void TouchErrorHandler::OnApplicationPause(bool paused) {
    if (!paused) ResetTouch();
}

void TouchErrorHandler::OnApplicationFocus(bool focused) {
    if (focused) ResetTouch();
}

void TouchErrorHandler::ResetTouch() {
    // A reset may itself log the same complaint; that one is not answered again.
    if (_isResettingTouch) return;
    _isResettingTouch = true;
    try {
        engine::Touches::Reset();
        ++_resets;
    } catch (...) {
    }
    _isResettingTouch = false;
}

}  // namespace cb
