// Sits on a button and makes it open the settings screen; the lobby's header carries one.
#pragma once
#include "engine/scene/component.h"

namespace cb {

class SettingsEntryButton : public engine::Component {
private:
    void Awake() override;
    void OnClicked();
};

}  // namespace cb
