// The icon of one Ark module. Only what the shared popups call is declared so far.
#pragma once
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace cb {

// A row of the Ark module table; only what the shared popups read is declared so far.
struct ArkModuleDataSO {
    int32_t moduleId = 0;
};

class ArkModuleIconSlot : public engine::Component {
public:
    engine::Signal<> OnClicked;

    void Init(const ArkModuleDataSO* module, bool active);
    // The icon of a module of another mode, drawn with that Ark module art.
    void InitWithArt(int32_t arkIconId, bool active);
};

}  // namespace cb
