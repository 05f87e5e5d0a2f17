// Renders one minion for UI screens. Only what the shared widgets call is declared so far.
#pragma once
#include <cstdint>

#include "engine/scene/component.h"

namespace cb {

class MinionPreviewRenderer : public engine::Component {
public:
    void ShowPreview(int32_t minionId);
};

}  // namespace cb
