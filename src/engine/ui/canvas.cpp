/*
 * Keeps one shared list of the enabled canvases and hands out sorted copies of it, so a canvas
 * enabled or disabled during a caller's walk changes the list, not the copy being walked.
 */
#include "engine/ui/canvas.h"

#include "engine/values/stable_sort.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

REGISTER_COMPONENT(Canvas);

namespace {
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t g_nextSequence = 1;
}  // namespace

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out;
    All(out);
    return out;
}

void Canvas::All(std::vector<Canvas*>& out) {
    out.assign(Live().begin(), Live().end());
    StableSortRange(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Sort orders 0, 5, 0 with sequences 1, 2, 3 come out as sequences 1, 3, 2.
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->sequence_ < b->sequence_;
    });
}

void Canvas::Awake() {
    // The canvas is the whole reference area whatever its template said.
    auto* rect = GetNode()->GetComponent<RectTransform>();
    if (!rect) rect = GetNode()->AddComponent<RectTransform>();
    rect->spec = RectSpec::Stretched();
    rect->Apply();
}

void Canvas::OnEnable() {
    // Enabling again takes a new number, so the canvas moves in front of its equals.
    sequence_ = g_nextSequence++;
    Live().push_back(this);
}

void Canvas::OnDisable() { std::erase(Live(), this); }

void Canvas::OnDestroy() { std::erase(Live(), this); }

}  // namespace engine
