// A titled text: what a mode, a rule or a figure means. Opened with [title, body]; the panel grows
// to fit the body.
#pragma once
#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class RectTransform;
class UiText;
}  // namespace engine

namespace cb {

class DescriptionPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _contentText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::RectTransform> _imageBGRect;
    engine::Ref<engine::RectTransform> _contentRect;
    engine::Ref<engine::RectTransform> _mainPanelRect;
    FIELDS(_titleText, _contentText, _closeButton, _backgroundButton, _imageBGRect, _contentRect,
           _mainPanelRect)

    void ClosePopup();

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
};

}  // namespace cb
