#include "engine/ui/ui_layout.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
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

// One layout of a tree. Each active node's layout components are found once, when the pass starts:
// looking them up by type at every step (a few searches of each node's components per axis, each
// a dynamic_cast) took most of a frame in a screen of long lists. Nothing that the pass calls adds,
// removes, enables or shows components or nodes, so what it found holds until it ends.
class LayoutPass {
public:
    explicit LayoutPass(Node* root) : scratch_(Take()), items_(scratch_->items) {
        scratch_->Clear();
        if (!root->ActiveSelf()) return;
        items_.push_back(MakeItem(root));
        Collect(0);
    }
    ~LayoutPass() { GiveBack(std::move(scratch_)); }
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;

    void Run() {
        if (items_.empty()) return;
        Place(0);
        for (int axis = 0; axis < 2; ++axis) {
            Measure(0, axis);
            Arrange(0, axis);
        }
        Place(0);
    }

    static AxisSizes SizesOf(std::span<const std::pair<Component*, LayoutSource*>> sources, int axis) {
        // Value by value, the highest priority source with an opinion answers.
        float values[3] = {0, 0, 0};
        int priorities[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
        for (const auto& [component, source] : sources) {
            if (!component->Enabled()) continue;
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

private:
    using SourceRef = std::pair<Component*, LayoutSource*>;
    struct Item {
        Node* node = nullptr;
        RectTransform* rect = nullptr;  // the first of each kind that is not being destroyed
        LayoutGroup* group = nullptr;
        SizeFitter* fitter = nullptr;
        bool ignoresLayout = false;  // an enabled source asks its parent's group to leave it out
        uint32_t firstSource = 0, sourceCount = 0;    // its layout sources, in sources
        uint32_t firstChild = 0, childCount = 0;      // its active children, in items
        uint32_t firstLaidOut = 0, laidOutCount = 0;  // the children its group places, in laidOut
    };
    // Kept between passes, so that a frame's layout allocates nothing once they have grown.
    struct Scratch {
        std::vector<Item> items;
        std::vector<SourceRef> sources;
        std::vector<RectTransform*> laidOut;
        void Clear() {
            items.clear();
            sources.clear();
            laidOut.clear();
        }
    };

    static std::vector<std::unique_ptr<Scratch>>& Spare() {
        static std::vector<std::unique_ptr<Scratch>> spare;
        return spare;
    }
    static std::unique_ptr<Scratch> Take() {
        auto& spare = Spare();
        if (spare.empty()) return std::make_unique<Scratch>();
        std::unique_ptr<Scratch> taken = std::move(spare.back());
        spare.pop_back();
        return taken;
    }
    static void GiveBack(std::unique_ptr<Scratch> scratch) { Spare().push_back(std::move(scratch)); }

    template <typename T>
    static void KeepFirst(T*& kept, Component* c) {
        if (kept || c->IsDestroyed()) return;
        if (auto* t = dynamic_cast<T*>(c)) kept = t;
    }

    Item MakeItem(Node* node) {
        Item item;
        item.node = node;
        item.firstSource = static_cast<uint32_t>(scratch_->sources.size());
        for (Component* c : node->Components()) {
            KeepFirst(item.rect, c);
            KeepFirst(item.group, c);
            KeepFirst(item.fitter, c);
            if (auto* source = dynamic_cast<LayoutSource*>(c)) {
                scratch_->sources.emplace_back(c, source);
                if (c->Enabled() && source->IgnoresLayout()) item.ignoresLayout = true;
            }
        }
        item.sourceCount = static_cast<uint32_t>(scratch_->sources.size()) - item.firstSource;
        return item;
    }

    // The active children of items_[index] go in one run, then each child's own, depth first.
    void Collect(uint32_t index) {
        const uint32_t first = static_cast<uint32_t>(items_.size());
        for (Node* child : items_[index].node->Children())
            if (child->ActiveSelf()) items_.push_back(MakeItem(child));
        const uint32_t count = static_cast<uint32_t>(items_.size()) - first;
        Item& item = items_[index];
        item.firstChild = first;
        item.childCount = count;
        item.firstLaidOut = static_cast<uint32_t>(scratch_->laidOut.size());
        for (uint32_t k = first; k < first + count; ++k)
            if (items_[k].rect && !items_[k].ignoresLayout) scratch_->laidOut.push_back(items_[k].rect);
        item.laidOutCount = static_cast<uint32_t>(scratch_->laidOut.size()) - item.firstLaidOut;
        for (uint32_t k = first; k < first + count; ++k) Collect(k);
    }

    std::span<RectTransform* const> LaidOut(const Item& item) const {
        return {scratch_->laidOut.data() + item.firstLaidOut, item.laidOutCount};
    }
    std::span<const SourceRef> Sources(const Item& item) const {
        return {scratch_->sources.data() + item.firstSource, item.sourceCount};
    }

    void Place(uint32_t index) {
        const Item& item = items_[index];
        if (item.rect) item.rect->Apply();
        for (uint32_t k = item.firstChild; k < item.firstChild + item.childCount; ++k) Place(k);
    }

    void Measure(uint32_t index, int axis) {
        const Item& item = items_[index];
        for (uint32_t k = item.firstChild; k < item.firstChild + item.childCount; ++k) Measure(k, axis);
        if (!item.rect) return;
        if (item.group && item.group->Enabled()) item.group->Measure(axis, LaidOut(item));
        item.rect->SetMeasured(axis, SizesOf(Sources(item), axis));
    }

    static void FitOwnSize(const Item& item, int axis) {
        RectTransform& rect = *item.rect;
        const AxisSizes& measured = rect.Measured(axis);
        if (item.group && item.group->Enabled() && item.group->Fits(axis)) {
            rect.SetSizeWithCurrentAnchors(axis, measured.preferred);
            return;
        }
        if (item.fitter && item.fitter->Enabled()) {
            SizeFitter::Fit fit = axis == 0 ? item.fitter->horizontal : item.fitter->vertical;
            if (fit == SizeFitter::Fit::Preferred) rect.SetSizeWithCurrentAnchors(axis, measured.preferred);
            if (fit == SizeFitter::Fit::Min) rect.SetSizeWithCurrentAnchors(axis, measured.min);
        }
    }

    void Arrange(uint32_t index, int axis) {
        const Item& item = items_[index];
        if (item.rect) {
            item.rect->Apply();
            FitOwnSize(item, axis);
            if (item.group && item.group->Enabled()) item.group->Arrange(axis, LaidOut(item));
        }
        for (uint32_t k = item.firstChild; k < item.firstChild + item.childCount; ++k) Arrange(k, axis);
    }

    std::unique_ptr<Scratch> scratch_;
    std::vector<Item>& items_;
};

}  // namespace

AxisSizes UiLayout::SizesOf(const Node* node, int axis) {
    std::vector<std::pair<Component*, LayoutSource*>> sources;
    for (Component* c : node->Components())
        if (auto* source = dynamic_cast<LayoutSource*>(c)) sources.emplace_back(c, source);
    return LayoutPass::SizesOf(sources, axis);
}

void UiLayout::RebuildNow(Node* node) {
    if (!node) return;
    LayoutPass(node).Run();
}

void UiLayout::RunAll() {
    for (Canvas* canvas : Canvas::All())
        if (canvas->IsLive()) RebuildNow(canvas->GetNode());
}

}  // namespace engine
