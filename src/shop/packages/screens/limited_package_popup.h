// The limited package popup: the offers on their tabs. Opening it lets the reforge offers refresh,
// and marks the newly unlocked packages it shows, which starts a reforge offer's window.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
}

namespace cb {

class LimitedPackageUI;

class LimitedPackagePopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<LimitedPackageUI> _limitedPackageUI;
    FIELDS(_closeButton, _limitedPackageUI)

    static bool HasActivePackages();
    static bool HasNewlyUnlockedPackage();

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnClose();
};

}  // namespace cb
