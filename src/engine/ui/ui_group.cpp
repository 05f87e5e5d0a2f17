/*
 * Answers by walking from the node up to the root on each call; nothing is cached, so a changed
 * field counts at the next question. A disabled group is skipped whole, its ignoreParentGroups
 * included.
 */
#include "engine/ui/ui_group.h"

#include "engine/scene/component_kinds.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(UiGroup);

namespace {

// Every selectable asks it of each node above it every frame.
const UiGroup* GroupOn(const Node* node) { return FirstOfKind<UiGroup>(node->Components()); }

}  // namespace

float UiGroup::EffectiveAlpha(const Node* node) {
    float alpha = 1;
    for (const Node* n = node; n; n = n->Parent()) {
        const UiGroup* g = GroupOn(n);
        if (!g || !g->Enabled()) continue;
        alpha *= g->alpha;
        // This group has already counted; only those above are cut off. Alpha 0.5 here under 0.8
        // gives 0.4, or 0.5 if this one ignores its parents.
        if (g->ignoreParentGroups) break;
    }
    return alpha;
}

bool UiGroup::EffectiveInteractable(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        const UiGroup* g = GroupOn(n);
        if (!g || !g->Enabled()) continue;
        // Tested before ignoreParentGroups, so a group's own refusal holds either way.
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

bool UiGroup::EffectiveBlocksRaycasts(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        const UiGroup* g = GroupOn(n);
        if (!g || !g->Enabled()) continue;
        if (!g->blocksRaycasts) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

}  // namespace engine
