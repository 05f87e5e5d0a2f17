// The base of the duel mode's popups: on the popup layer, with an optional close button that calls
// the popup's own closing.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
}

namespace cb {

class UIManager;

class VanguardPopupBase : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton;
    FIELDS(_closeButton)

    // Hides this popup; a popup that must finish something first overrides it.
    virtual void ClosePopup();

protected:
    void OnCreate() override;

    engine::Ref<UIManager> _uiManager;
};

}  // namespace cb
