// The help popup of the relic screen; its text is part of its layout.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class RelicDescriptionPopup : public UIBase {
public:
    static constexpr const char* kTitleKey = "relic_description_title";
    engine::Ref<engine::Button> _closeButton, _backgroundButton;
    engine::Ref<engine::UiText> _titleText;
    FIELDS(_closeButton, _backgroundButton, _titleText)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void ClosePopup();
};

}  // namespace cb
