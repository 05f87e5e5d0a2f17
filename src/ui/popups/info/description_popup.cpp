/*
 * Puts a title and a body into a panel and lays the panel out again around them. The close
 * listeners live only as long as one opening: Opened connects both buttons and Closed disconnects
 * them, so the two must stay paired.
 */
#include "ui/popups/info/description_popup.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(DescriptionPopup, "_titleText", "_contentText", "_closeButton", "_backgroundButton",
                "_imageBGRect", "_contentRect", "_mainPanelRect");

void DescriptionPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void DescriptionPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Each text is optional: a missing parameter, or one of another type, leaves the text that
    // stands there.
    if (const auto* title = params.Get<std::string>(0); title && _titleText) _titleText->SetText(*title);
    if (const auto* body = params.Get<std::string>(1); body && _contentText) _contentText->SetText(*body);
    // Inside out, so that the panel takes the height of the new text at once.
    for (auto* rect : {_imageBGRect.Get(), _contentRect.Get(), _mainPanelRect.Get()})
        if (rect) engine::UiLayout::RebuildNow(rect->GetNode());
    // Connected on every opening, which is why Closed has to disconnect; otherwise a reopened
    // popup could gather a listener per opening.
    if (_closeButton) _closeButton->OnClick(this, &DescriptionPopup::ClosePopup);
    if (_backgroundButton) _backgroundButton->OnClick(this, &DescriptionPopup::ClosePopup);
}

void DescriptionPopup::Closed(const UIParams& params) {
    if (_closeButton) _closeButton->onClick.DisconnectOwner(this);
    if (_backgroundButton) _backgroundButton->onClick.DisconnectOwner(this);
    UIBase::Closed(params);
}

void DescriptionPopup::ClosePopup() {
    AudioUtils::PlayButtonClick();
    if (auto ui = UIManager::Find()) ui->Hide<DescriptionPopup>();
}

}  // namespace cb
