/*
 * Turns taps on a text into either a keyword tooltip or a press of a chosen button.
 * RichTextLinkHandler notes on pointer down whether a link was hit and acts on the click;
 * TmpNonLinkClickToParentButton takes the clicks that hit no link.
 */
#include "ui/widgets/text/rich_text_link_handler.h"

#include "core/managers/managers.h"
#include "core/text/keyword_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/text/text_label.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(RichTextLinkHandler, "_text");
REGISTER_COMPONENT(TmpNonLinkClickToParentButton, "_text", "_targetButton");

namespace {
constexpr std::string_view kKeywordTooltip = "KeywordTooltipUI";

// Canvases draw in canvas units, so a pointer's canvas point is the text's world point.
const std::string* LinkUnder(engine::UiText& text, engine::Vec2 position) {
    return text.Label()->LinkAt(position);
}
}  // namespace

engine::UiText* RichTextLinkHandler::Text() {
    if (!_text) _text = engine::Ref<engine::UiText>(GetNode()->GetComponent<engine::UiText>());
    return _text.Get();
}

engine::Task<> RichTextLinkHandler::EnableTouchesNextFrameAsync() {
    // Links are counted a frame after enabling, so text set during that same frame is included.
    co_await engine::NextFrame();
    if (engine::UiText* text = Text()) text->raycastTarget = text->Label()->HasLinks();
}

void RichTextLinkHandler::OnPointerDown(engine::PointerEvent& e) {
    engine::UiText* text = Text();
    // Each press overwrites the flag, so one that starts on plain text cannot open a link by
    // ending on it.
    _linkClickedThisFrame = text && LinkUnder(*text, e.position) != nullptr;
}

void RichTextLinkHandler::OnPointerClick(engine::PointerEvent& e) {
    engine::UiText* text = Text();
    if (!_linkClickedThisFrame || !text) return;
    _linkClickedThisFrame = false;
    // Looked up again at the release point: a press on one link released on another opens the
    // second.
    const std::string* link = LinkUnder(*text, e.position);
    if (!link) return;
    // The tap belongs to the link: nothing under the text reacts to it.
    e.eligibleForClick = false;
    auto keywords = Managers::Find<KeywordManager>();
    const KeywordDataSO* keyword = keywords ? keywords->TryGetKeyword(*link) : nullptr;
    // An id that is no keyword opens nothing, yet its tap has already been claimed.
    if (keyword && UIManager::Find())
        ScreenRegistry::ShowByName(kKeywordTooltip, UIParams{keyword, e.position});
}

void TmpNonLinkClickToParentButton::OnPointerClick(engine::PointerEvent& e) {
    if (!e.eligibleForClick || !_text || !_targetButton || !_targetButton->IsInteractable()) return;
    // The link is tested here too, so the result does not depend on which handler runs first.
    if (!LinkUnder(*_text, e.position)) _targetButton->onClick.Emit();
}

}  // namespace cb
