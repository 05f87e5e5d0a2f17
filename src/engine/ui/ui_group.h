// A group fades and gates a whole subtree: its alpha multiplies into everything drawn below it,
// `interactable` false disables every widget below, and `blocksRaycasts` false lets touches pass
// through it to what lies behind (toasts use that). Nested groups combine unless one ignores its
// parents.
#pragma once
#include "engine/scene/component.h"

namespace engine {

class Node;

class UiGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups above and on `node` add up to.
    static float EffectiveAlpha(const Node* node);
    static bool EffectiveInteractable(const Node* node);
    static bool EffectiveBlocksRaycasts(const Node* node);

    template <typename V>
    void VisitFields(V&& visit) {
        visit("alpha", alpha);
        visit("interactable", interactable);
        visit("blocksRaycasts", blocksRaycasts);
        visit("ignoreParentGroups", ignoreParentGroups);
    }
};

}  // namespace engine
