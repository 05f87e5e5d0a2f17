// A group fades and gates a whole subtree: its alpha multiplies into everything drawn below it,
// `interactable` false disables every widget below, and `blocksRaycasts` false lets touches pass
// through it to what lies behind (toasts use that). Nested groups combine unless one ignores its
// parents. A group held for its entrance keeps touches off every widget below, as a group that is
// not interactable does, but leaves them drawn as they will stand once it is let go.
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
    // As `EffectiveInteractable`, but a group only held for its entrance does not grey its widgets.
    static bool EffectiveLooksInteractable(const Node* node);
    static bool EffectiveBlocksRaycasts(const Node* node);

    void HoldForEntrance(bool held) { heldForEntrance_ = held; }
    bool IsHeldForEntrance() const { return heldForEntrance_; }

    template <typename V>
    void VisitFields(V&& visit) {
        visit("alpha", alpha);
        visit("interactable", interactable);
        visit("blocksRaycasts", blocksRaycasts);
        visit("ignoreParentGroups", ignoreParentGroups);
    }

private:
    // Not a stored field: an entrance holds it and lets it go while it runs.
    bool heldForEntrance_ = false;
};

}  // namespace engine
