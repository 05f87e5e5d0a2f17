/*
 * Turns a tap on a text into a jump: the link under the tap is looked up and its id handed to
 * NoticeTargets, which opens an address or a place of the game.
 */
#include "boot/screens/notice_link_handler.h"

#include "boot/screens/notice_targets.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui_text.h"
#include "engine/values/invariant_text.h"

namespace cb {

REGISTER_COMPONENT(NoticeLinkHandler, "_text");

// Canvases draw as screen overlays: the tap's canvas position is the text's world position.
void NoticeLinkHandler::Awake() {
    // A text assigned beforehand is kept; otherwise the one on this node is used.
    if (!_text) _text = engine::Ref<engine::UiText>(GetNode()->GetComponent<engine::UiText>());
}

void NoticeLinkHandler::OnPointerClick(engine::PointerEvent& event) {
    if (!_text) return;
    engine::TextLabel* label = _text->Label();
    if (!label) return;
    const std::string* link = label->LinkAt(event.position);
    // Taps beside a link end here.
    if (!link || engine::IsBlank(*link)) return;
    DispatchLinkAction(*link);
}

void NoticeLinkHandler::DispatchLinkAction(std::string_view linkId) {
    NoticeTargets::Go(NoticeTarget<EAcquisitionRouteType>::ForLink(linkId, EAcquisitionRouteType::Default));
}

}  // namespace cb
