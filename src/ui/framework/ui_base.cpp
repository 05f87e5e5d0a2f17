#include "ui/framework/ui_base.h"

#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "ui/framework/popup_closed_notice.h"

namespace cb {

// The base hooks wait a moment before completing; real time, so closing works while paused.
constexpr int kBaseHookWaitMs = 1;

// A copy (a template clone) binds its own callbacks: the source's point at the source.
UIBase::UIBase(const UIBase& other)
    : engine::Component(other), uiPosition(other.uiPosition), uiOptions(other.uiOptions) {}

void UIBase::EnsureCreated() {
    if (_created) return;
    _created = true;
    OnCreate();
    // A screen set up while inactive wakes here, not at its first showing: the engine runs the
    // destroy hook only for an awake component, and a screen destroyed unshown must still free what
    // its creation hook made. Its Awake does nothing but create, so the hooks' order is unchanged.
    // An active one is awake already, or wakes as its wake scope ends.
    const engine::Node* node = GetNode();
    if (!node || !node->ActiveInHierarchy()) Wake();
}

void UIBase::OnCreate() {
    opened = [this](const UIParams& params) { Opened(params); };
    closed = [this](const UIParams& params) { Closed(params); };
}

engine::Task<> UIBase::OpenedAsync(UIParams) { co_await engine::RealDelayMs(kBaseHookWaitMs); }

void UIBase::Opened(const UIParams& params) { OpenedAsync(params).Forget(); }

void UIBase::Closed(const UIParams&) {
    if (uiPosition == eUIPosition::Popup) AnnouncePopupClosed();
}

engine::Task<> UIBase::ClosedAsync(UIParams) { co_await engine::RealDelayMs(kBaseHookWaitMs); }

void UIBase::SetActive(bool active) {
    if (engine::Node* node = GetNode()) node->SetActive(active);
}

bool UIBase::IsOpenAndActive() const {
    const engine::Node* node = GetNode();
    return node && !IsDestroyPending() && node->ActiveSelf();
}

}  // namespace cb
