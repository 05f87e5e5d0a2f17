/*
 * Shows and hides a text bubble, with an optional animation around switching its root on and off.
 * The close button, wired in Awake, starts the same hiding task as Hide.
 */
#include "ui/widgets/text/simple_tooltip.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/popup_animation_btt_component.h"

namespace cb {

REGISTER_COMPONENT(SimpleTooltip, "_root", "_closeButton", "_popupAnimationBTTComponent");

void SimpleTooltip::Awake() {
    if (_closeButton) _closeButton->OnClick(this, &SimpleTooltip::Hide);
}

engine::Node* SimpleTooltip::Root() { return _root ? _root.Get() : GetNode(); }

void SimpleTooltip::Initialize(const std::string& text) {
    if (_tooltipText) _tooltipText->SetText(text);
}

engine::Task<> SimpleTooltip::Show() {
    // The root must be active before its animation starts.
    Root()->SetActive(true);
    if (_popupAnimationBTTComponent) co_await _popupAnimationBTTComponent->ShowAsync();
}

engine::Task<> SimpleTooltip::HideAsnc() {
    if (_popupAnimationBTTComponent) co_await _popupAnimationBTTComponent->HideAsync();
    // Switched off only after the animation has finished, or at once when there is none.
    Root()->SetActive(false);
}

}  // namespace cb
