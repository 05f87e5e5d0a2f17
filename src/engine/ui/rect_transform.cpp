#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <x86intrin.h>

#include "engine/platform/letterbox.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(RectTransform);

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    const Affine& m = GetNode()->WorldMatrix();
    return {m.Apply({rect_.Left(), rect_.Bottom()}), m.Apply({rect_.Left(), rect_.Top()}),
            m.Apply({rect_.Right(), rect_.Top()}), m.Apply({rect_.Right(), rect_.Bottom()})};
}

Rect RectTransform::WorldRect() const {
    auto c = WorldCorners();
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    Vec2 local = GetNode()->InverseTransformPoint(world);
    return rect_.Contains(local);
}

Rect RectTransform::AreaOf(const RectTransform* parent) {
    if (parent) return parent->LocalRect();
    // A root rectangle lies in the canvas: origin at the bottom left, the whole reference size.
    return {0, 0, Letterbox::kCanvasSize.x, Letterbox::kCanvasSize.y};
}

Rect RectTransform::ParentRect() const {
    Node* parent = GetNode()->Parent();
    return AreaOf(parent ? parent->GetComponent<RectTransform>() : nullptr);
}

void RectTransform::Apply() { ApplyIn(ParentRect()); }

// Probe: CB_PROBE_APPLY times each call, the old form or the new picked at random; _SWAP swaps
// which pick takes which form.
uint64_t g_applyTicks[2] = {0, 0}, g_applyCalls[2] = {0, 0};
namespace {
bool ProbeOn() { static const bool on = std::getenv("CB_PROBE_APPLY") != nullptr; return on; }
bool ProbeSwap() { static const bool on = std::getenv("CB_PROBE_APPLY_SWAP") != nullptr; return on; }
uint32_t ProbePick() { static uint32_t x = 2463534242u; x ^= x << 13; x ^= x >> 17; x ^= x << 5; return x & 1; }
}
void RectTransform::ApplyIn(const Rect& parent) {
    if (!ProbeOn()) {
        const Vec2 size = spec.SizeIn(parent.Size());
        rect_ = {-size.x * spec.pivot.x, -size.y * spec.pivot.y, size.x, size.y};
        const Vec2 pivotAt = spec.PivotIn(parent);
        if (GetNode()->LocalPosition() != pivotAt) GetNode()->SetLocalPosition(pivotAt);
        return;
    }
    const uint32_t pick = ProbePick();
    const bool newForm = (pick == 1) != ProbeSwap();
    _mm_lfence();
    const uint64_t start = __rdtsc();
    _mm_lfence();
    if (newForm) {
        const Vec2 size = spec.SizeIn(parent.Size());
        rect_ = {-size.x * spec.pivot.x, -size.y * spec.pivot.y, size.x, size.y};
        const Vec2 pivotAt = spec.PivotIn(parent);
        if (GetNode()->LocalPosition() != pivotAt) GetNode()->SetLocalPosition(pivotAt);
    } else {
        Rect placed = spec.Resolve(parent);
        Vec2 size = placed.Size();
        rect_ = {-size.x * spec.pivot.x, -size.y * spec.pivot.y, size.x, size.y};
        Vec2 pivotAt = spec.PivotIn(parent);
        if (GetNode()->LocalPosition() != pivotAt) GetNode()->SetLocalPosition(pivotAt);
    }
    _mm_lfence();
    const uint64_t end = __rdtsc();
    g_applyTicks[newForm] += end - start;
    ++g_applyCalls[newForm];
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    SetSizeWithCurrentAnchorsIn(axis, size, ParentRect());
}

void RectTransform::SetSizeWithCurrentAnchorsIn(int axis, float size, const Rect& parent) {
    spec.SetSizeAlong(axis, size, Axis(parent.Size(), axis));
    ApplyIn(parent);
}

}  // namespace engine
