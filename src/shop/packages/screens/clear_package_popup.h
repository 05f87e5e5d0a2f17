// The stage-clear package popup, queued by the lobby: with a product id, that high-tier package
// alone; without one, the last package on sale.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
}

namespace cb {

class ClearPackageUI;

class ClearPackagePopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<ClearPackageUI> _clearPackageUI;
    FIELDS(_closeButton, _clearPackageUI)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnDestroy() override;
    void OnCloseButtonClicked();
};

}  // namespace cb
