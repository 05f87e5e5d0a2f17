// The rules of a dungeon or challenge mode: the mode's title and description, then the rule's.
// Opened with up to four texts in that order. RulePanelPopup2 is the fixed form whose texts are
// written on its template.
#pragma once
#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class RulePanelPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _closeButton2;
    engine::Ref<engine::UiText> _dungeonTitleText;
    engine::Ref<engine::UiText> _dungeonDescriptionText;
    engine::Ref<engine::UiText> _ruleTitleText;
    engine::Ref<engine::UiText> _ruleDescriptionText;
    FIELDS(uiPosition, _closeButton, _closeButton2, _dungeonTitleText, _dungeonDescriptionText,
           _ruleTitleText, _ruleDescriptionText)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void ClosePopup();
};

class RulePanelPopup2 : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _closeButton2;
    FIELDS(uiPosition, _closeButton, _closeButton2)

private:
    void OnCreate() override;
    void ClosePopup();
};

}  // namespace cb
