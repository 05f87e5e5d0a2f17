#include "engine/ui/ui_layout.h"

#include <vector>

#include "engine/app/frame_phase.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

const PhaseRegistration kLayoutStep(Phase::Layout, "ui layout", &UiLayout::RunAll);

bool InLayout(const Node* node) {
    if (!node->ActiveSelf() || !node->GetComponent<RectTransform>()) return false;
    for (Component* c : node->Components())
        if (auto* s = dynamic_cast<LayoutSource*>(c); s && c->Enabled() && s->IgnoresLayout()) return false;
    return true;
}

std::vector<RectTransform*> LayoutChildren(const Node* node) {
    std::vector<RectTransform*> out;
    for (Node* child : node->Children())
        if (InLayout(child)) out.push_back(child->GetComponent<RectTransform>());
    return out;
}

void Place(Node* node) {
    if (!node->ActiveSelf()) return;
    if (auto* rect = node->GetComponent<RectTransform>()) rect->Apply();
    for (Node* child : node->Children()) Place(child);
}

void Measure(Node* node, int axis) {
    if (!node->ActiveSelf()) return;
    for (Node* child : node->Children()) Measure(child, axis);
    auto* rect = node->GetComponent<RectTransform>();
    if (!rect) return;
    if (auto* group = node->GetComponent<LayoutGroup>(); group && group->Enabled())
        group->Measure(axis, LayoutChildren(node));
    rect->SetMeasured(axis, UiLayout::SizesOf(node, axis));
}

void FitOwnSize(Node* node, RectTransform& rect, int axis) {
    const AxisSizes& measured = rect.Measured(axis);
    if (auto* group = node->GetComponent<LayoutGroup>(); group && group->Enabled() && group->Fits(axis)) {
        rect.SetSizeWithCurrentAnchors(axis, measured.preferred);
        return;
    }
    if (auto* fitter = node->GetComponent<SizeFitter>(); fitter && fitter->Enabled()) {
        SizeFitter::Fit fit = axis == 0 ? fitter->horizontal : fitter->vertical;
        if (fit == SizeFitter::Fit::Preferred) rect.SetSizeWithCurrentAnchors(axis, measured.preferred);
        if (fit == SizeFitter::Fit::Min) rect.SetSizeWithCurrentAnchors(axis, measured.min);
    }
}

void Arrange(Node* node, int axis) {
    if (!node->ActiveSelf()) return;
    if (auto* rect = node->GetComponent<RectTransform>()) {
        rect->Apply();
        FitOwnSize(node, *rect, axis);
        if (auto* group = node->GetComponent<LayoutGroup>(); group && group->Enabled())
            group->Arrange(axis, LayoutChildren(node));
    }
    for (Node* child : node->Children()) Arrange(child, axis);
}

}  // namespace

AxisSizes UiLayout::SizesOf(const Node* node, int axis) {
    // Value by value, the highest priority source with an opinion answers.
    float values[3] = {0, 0, 0};
    int priorities[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    for (Component* c : node->Components()) {
        auto* source = dynamic_cast<LayoutSource*>(c);
        if (!source || !c->Enabled()) continue;
        LayoutSource::Answer a = source->MeasureLayout(axis);
        float answer[3] = {a.min, a.preferred, a.flexible};
        int priority = source->LayoutPriority();
        for (int i = 0; i < 3; ++i) {
            if (answer[i] < 0) continue;
            if (priority > priorities[i] || (priority == priorities[i] && answer[i] > values[i])) {
                values[i] = answer[i];
                priorities[i] = priority;
            }
        }
    }
    return {values[0], std::max(values[0], values[1]), values[2]};
}

void UiLayout::RebuildNow(Node* node) {
    if (!node) return;
    Place(node);
    for (int axis = 0; axis < 2; ++axis) {
        Measure(node, axis);
        Arrange(node, axis);
    }
    Place(node);
}

void UiLayout::RunAll() {
    for (Canvas* canvas : Canvas::All())
        if (canvas->IsLive()) RebuildNow(canvas->GetNode());
}

}  // namespace engine
