#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/app/frame_phase.h"
#include "engine/scene/component_kinds.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/rect_transform.h"
#include "engine/values/scratch_list.h"

namespace engine {

namespace {

const PhaseRegistration kLayoutStep(Phase::Layout, "ui layout", &UiLayout::RunAll);

// What a component is to the layout, asked once per type: every frame lays out every canvas.
enum Kind : uint32_t { kRect = 1, kGroup = 2, kFitter = 4, kSource = 8 };

uint32_t Kinds(const Component* c) {
    return ComponentKinds<RectTransform, LayoutGroup, SizeFitter, LayoutSource>(c);
}

// What a node asks of its parent's layout along an axis: value by value, the highest priority
// source with an opinion answers.
class AxisSizeVote {
public:
    void Add(LayoutSource& source, int axis) {
        const LayoutSource::Answer a = source.MeasureLayout(axis);
        const float answer[3] = {a.min, a.preferred, a.flexible};
        const int priority = source.LayoutPriority();
        for (int i = 0; i < 3; ++i) {
            if (answer[i] < 0) continue;
            if (priority > priorities_[i] || (priority == priorities_[i] && answer[i] > values_[i])) {
                values_[i] = answer[i];
                priorities_[i] = priority;
            }
        }
    }
    AxisSizes Result() const { return {values_[0], std::max(values_[0], values_[1]), values_[2]}; }

private:
    float values_[3] = {0, 0, 0};
    int priorities_[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
};

struct Source {
    LayoutSource* source;
    const Component* component;
};

// One node of a pass and the parts of it that the layout uses, as GetComponent finds them: the
// first live rectangle, group and fitter, and every layout source in order.
struct LaidNode {
    Node* node;
    RectTransform* rect = nullptr;
    const RectTransform* parentRect = nullptr;  // what its rectangle resolves in (none: the canvas)
    LayoutGroup* group = nullptr;
    SizeFitter* fitter = nullptr;
    uint32_t sourcesBegin = 0, sourcesEnd = 0;
    uint32_t childrenBegin = 0, childrenEnd = 0;  // its layout's children, once it has a group
    uint32_t subtreeEnd = 0;                      // one past its last descendant in the pass
    bool ignoresLayout = false;                   // an enabled source keeps it out of its parent's

    bool InLayout() const { return rect && !ignoresLayout; }
    LayoutGroup* EnabledGroup() const { return group && group->Enabled() ? group : nullptr; }
    Rect ParentArea() const { return RectTransform::AreaOf(parentRect); }
};

// A pass's lists. Every canvas is laid out every frame, so one pass hands them on to the next,
// emptied: a pass allocates only when it lays out more than any before it.
struct PassLists {
    std::vector<LaidNode> nodes;
    std::vector<Source> sources;
    std::vector<RectTransform*> layoutChildren;
};

// The nodes under one root that are active in themselves, in depth-first order, each read once.
// Nothing the layout calls adds, removes or hides a node or component, so the reading holds for the
// whole pass.
class LayoutPass {
public:
    LayoutPass(Node* root, PassLists lists)
        : nodes_(std::move(lists.nodes)),
          sources_(std::move(lists.sources)),
          layoutChildren_(std::move(lists.layoutChildren)) {
        nodes_.clear();
        sources_.clear();
        layoutChildren_.clear();
        Node* above = root->Parent();
        Read(root, above ? above->GetComponent<RectTransform>() : nullptr);
        for (LaidNode& laid : nodes_) {
            if (!laid.group) continue;
            laid.childrenBegin = static_cast<uint32_t>(layoutChildren_.size());
            for (uint32_t child = Index(laid) + 1; child < laid.subtreeEnd; child = nodes_[child].subtreeEnd)
                if (nodes_[child].InLayout()) layoutChildren_.push_back(nodes_[child].rect);
            laid.childrenEnd = static_cast<uint32_t>(layoutChildren_.size());
        }
    }

    void Place() {
        for (LaidNode& laid : nodes_)
            if (laid.rect) laid.rect->ApplyIn(laid.ParentArea());
    }
    void Measure(int axis) { Measure(0, axis, true); }
    void Arrange(int axis) { Arrange(0, axis); }

    // The lists, for the next pass to fill again.
    PassLists Release() && { return {std::move(nodes_), std::move(sources_), std::move(layoutChildren_)}; }

private:
    void Read(Node* node, const RectTransform* parentRect) {
        const uint32_t index = static_cast<uint32_t>(nodes_.size());
        LaidNode& laid = nodes_.emplace_back(LaidNode{node});
        laid.parentRect = parentRect;
        laid.sourcesBegin = static_cast<uint32_t>(sources_.size());
        for (Component* c : node->Components()) {
            const uint32_t kinds = Kinds(c);
            if (!kinds) continue;
            const bool live = !c->IsDestroyed();
            if ((kinds & kRect) && live && !laid.rect) laid.rect = static_cast<RectTransform*>(c);
            if ((kinds & kGroup) && live && !laid.group) laid.group = static_cast<LayoutGroup*>(c);
            if ((kinds & kFitter) && live && !laid.fitter) laid.fitter = static_cast<SizeFitter*>(c);
            if (kinds & kSource) {
                LayoutSource* source = CrossCastOf<LayoutSource>(c);
                sources_.push_back({source, c});
                if (c->Enabled() && source->IgnoresLayout()) laid.ignoresLayout = true;
            }
        }
        laid.sourcesEnd = static_cast<uint32_t>(sources_.size());
        const RectTransform* rect = laid.rect;  // the list may grow under the reference
        for (Node* child : node->Children())
            if (child->ActiveSelf()) Read(child, rect);
        nodes_[index].subtreeEnd = static_cast<uint32_t>(nodes_.size());
    }

    uint32_t Index(const LaidNode& laid) const { return static_cast<uint32_t>(&laid - nodes_.data()); }
    std::span<RectTransform* const> LayoutChildren(const LaidNode& laid) const {
        return std::span(layoutChildren_).subspan(laid.childrenBegin, laid.childrenEnd - laid.childrenBegin);
    }

    // Bottom up: children first, then the node's group and its own sizes. A node's sizes are read
    // only by its parent's group and by its own group or fitter, so a node that none of them reads
    // is not measured (most nodes of a list's rows: images and labels placed by their anchors).
    void Measure(uint32_t index, int axis, bool read) {
        const LaidNode& laid = nodes_[index];
        LayoutGroup* group = laid.rect ? laid.EnabledGroup() : nullptr;
        for (uint32_t child = index + 1; child < laid.subtreeEnd; child = nodes_[child].subtreeEnd)
            Measure(child, axis, group && nodes_[child].InLayout());
        if (!laid.rect) return;
        if (!read && !group && !(laid.fitter && laid.fitter->Enabled())) return;
        if (group) group->Measure(axis, LayoutChildren(laid));
        laid.rect->SetMeasured(axis, Sizes(laid, axis));
    }

    // Top down: the node's rectangle, its own size, then its group places its children.
    void Arrange(uint32_t index, int axis) {
        const LaidNode& laid = nodes_[index];
        if (laid.rect) {
            laid.rect->ApplyIn(laid.ParentArea());
            FitOwnSize(laid, axis);
            if (LayoutGroup* group = laid.EnabledGroup()) group->Arrange(axis, LayoutChildren(laid));
        }
        for (uint32_t child = index + 1; child < laid.subtreeEnd; child = nodes_[child].subtreeEnd)
            Arrange(child, axis);
    }

    static void FitOwnSize(const LaidNode& laid, int axis) {
        RectTransform& rect = *laid.rect;
        const AxisSizes& measured = rect.Measured(axis);
        const Rect parent = laid.ParentArea();
        if (LayoutGroup* group = laid.EnabledGroup(); group && group->Fits(axis)) {
            rect.SetSizeWithCurrentAnchorsIn(axis, measured.preferred, parent);
            return;
        }
        if (SizeFitter* fitter = laid.fitter; fitter && fitter->Enabled()) {
            SizeFitter::Fit fit = axis == 0 ? fitter->horizontal : fitter->vertical;
            if (fit == SizeFitter::Fit::Preferred)
                rect.SetSizeWithCurrentAnchorsIn(axis, measured.preferred, parent);
            if (fit == SizeFitter::Fit::Min) rect.SetSizeWithCurrentAnchorsIn(axis, measured.min, parent);
        }
    }

    AxisSizes Sizes(const LaidNode& laid, int axis) const {
        AxisSizeVote vote;
        for (uint32_t i = laid.sourcesBegin; i < laid.sourcesEnd; ++i)
            if (sources_[i].component->Enabled()) vote.Add(*sources_[i].source, axis);
        return vote.Result();
    }

    std::vector<LaidNode> nodes_;
    std::vector<Source> sources_;
    std::vector<RectTransform*> layoutChildren_;
};

}  // namespace

void UiLayout::RebuildNow(Node* node) {
    if (!node || !node->ActiveSelf()) return;
    // Taken, not borrowed: a layout source that lays out a node of its own during the pass gets
    // fresh lists rather than these.
    thread_local PassLists spare;
    LayoutPass pass(node, std::exchange(spare, {}));
    pass.Place();
    for (int axis = 0; axis < 2; ++axis) {
        pass.Measure(axis);
        pass.Arrange(axis);
    }
    pass.Place();
    spare = std::move(pass).Release();
}

void UiLayout::RunAll() {
    ScratchList<Canvas*> canvases;
    Canvas::All(*canvases);
    for (Canvas* canvas : *canvases)
        if (canvas->IsLive()) RebuildNow(canvas->GetNode());
}

}  // namespace engine
