// The icon of one Ark module. Only what the shared popups call is declared so far.
#pragma once
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "modes/ark/ark_tables.h"

namespace cb {

class ArkModuleIconSlot : public engine::Component {
public:
    engine::Signal<> OnClicked;

    void Init(const ArkModuleDataSO* module, bool active);
    // The icon of a module of another mode, drawn with that Ark module art.
    void InitWithArt(int32_t arkIconId, bool active);
};

}  // namespace cb
