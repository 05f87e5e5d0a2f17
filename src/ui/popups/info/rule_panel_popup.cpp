/*
 * Fills and closes the two rule panels. Texts passed at opening go by position into the labels of
 * RulePanelPopup, while RulePanelPopup2 handles closing and nothing else. In both, the two close
 * buttons share one handler, and that handler asks the UI manager to hide the panel by its type.
 */
#include "ui/popups/info/rule_panel_popup.h"

#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(RulePanelPopup, "_closeButton2", "_dungeonTitleText", "_dungeonDescriptionText",
                "_ruleTitleText", "_ruleDescriptionText");
REGISTER_SCREEN(RulePanelPopup2, "_closeButton2");

// Both keep the layer their template gives them.
void RulePanelPopup::OnCreate() {
    UIBase::OnCreate();
    if (_closeButton) _closeButton->OnClick(this, &RulePanelPopup::ClosePopup);
    if (_closeButton2) _closeButton2->OnClick(this, &RulePanelPopup::ClosePopup);
}

void RulePanelPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    engine::UiText* texts[] = {_dungeonTitleText.Get(), _dungeonDescriptionText.Get(), _ruleTitleText.Get(),
                               _ruleDescriptionText.Get()};
    // Stops at the shorter of labels and parameters: with two texts passed, the two rule labels
    // keep what they had. A parameter that is not a string is skipped without shifting the later
    // ones.
    for (size_t i = 0; i < std::size(texts) && i < params.Count(); ++i)
        if (const auto* text = params.Get<std::string>(i); text && texts[i]) texts[i]->SetText(*text);
}

void RulePanelPopup::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide<RulePanelPopup>();
}

void RulePanelPopup2::OnCreate() {
    UIBase::OnCreate();
    if (_closeButton) _closeButton->OnClick(this, &RulePanelPopup2::ClosePopup);
    if (_closeButton2) _closeButton2->OnClick(this, &RulePanelPopup2::ClosePopup);
}

void RulePanelPopup2::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide<RulePanelPopup2>();
}

}  // namespace cb
