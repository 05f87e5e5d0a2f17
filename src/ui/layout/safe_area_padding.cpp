/*
 * Awake remembers the rectangle's template offsets, Start applies the margins once, and Update
 * applies them again when the safe area differs from the last one used. Each pass computes from
 * the remembered offsets, not the current ones, so repeated passes do not add up.
 */
#include "ui/layout/safe_area_padding.h"

#include "engine/render/graphics.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace cb {

REGISTER_COMPONENT(SafeAreaPadding);

namespace {

constexpr float kSameSizeSquared = 1e-10f;

SafeAreaPadding::Screen WholeCanvas() {
    engine::Graphics* graphics = engine::Graphics::Current();
    if (!graphics) return {};
    const engine::Letterbox fit = graphics->CanvasFit();
    const engine::Vec2 size{float(fit.area.w), float(fit.area.h)};
    // The safe area equals the size here, as it does in the all-zero result without graphics, so
    // ApplySafeArea restores the template offsets.
    return {{0, 0, size.x, size.y}, size};
}

std::function<SafeAreaPadding::Screen()>& ScreenSource() {
    // Built on first use, so a source can be installed during static initialization too.
    static std::function<SafeAreaPadding::Screen()> source = WholeCanvas;
    return source;
}

bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

void SafeAreaPadding::SetScreenSource(std::function<Screen()> source) {
    // An empty source brings back WholeCanvas, because calling an empty std::function would throw.
    ScreenSource() = source ? std::move(source) : WholeCanvas;
}

void SafeAreaPadding::Awake() {
    auto* rect = GetNode()->GetComponent<engine::RectTransform>();
    if (!rect) {
        SetEnabled(false);
        return;
    }
    _rectTransform = engine::Ref<engine::RectTransform>(rect);
    const engine::Vec2 low = rect->spec.OffsetMin(), high = rect->spec.OffsetMax();
    // The upper offsets are negated so that all four values count inward: an OffsetMax of (-20,
    // -30) is kept as right 20, top 30.
    _originalOffsets = {low.x, low.y, -high.x, -high.y};
    _isInitialized = true;
}

void SafeAreaPadding::Start() { ApplySafeArea(); }

void SafeAreaPadding::Update() {
    if (!_isInitialized || _isApplying) return;
    if (!SameRect(ScreenSource()().safeArea, _lastSafeArea)) ApplySafeArea();
}

void SafeAreaPadding::ApplySafeArea() {
    if (!_isInitialized || !_rectTransform || _isApplying) return;
    _isApplying = true;
    const Screen screen = ScreenSource()();
    const engine::Rect safe = screen.safeArea;
    _lastSafeArea = safe;
    engine::RectSpec& spec = _rectTransform->spec;
    const float dw = safe.w - screen.size.x, dh = safe.h - screen.size.y;
    // When the safe area is as large as the screen, the template offsets return exactly, without
    // additionalPadding.
    if (dw * dw + dh * dh < kSameSizeSquared) {
        spec.SetOffsetMin({_originalOffsets.x, _originalOffsets.y});
        spec.SetOffsetMax({-_originalOffsets.z, -_originalOffsets.w});
    } else {
        // The margins are screen pixels, added as they are (not through the canvas scale).
        const float left = _originalOffsets.x + additionalPadding.x + (applyLeft ? safe.x : 0);
        const float bottom = _originalOffsets.y + additionalPadding.y + (applyBottom ? safe.y : 0);
        const float right =
            _originalOffsets.z + additionalPadding.z + (applyRight ? screen.size.x - (safe.x + safe.w) : 0);
        // On a screen 2400 high with a safe area from y 100 and 2200 high, the top margin is 2400
        // - 2300 = 100. With an original 30 and a padding of 10, top is 140 and OffsetMax.y
        // becomes -140.
        const float top =
            _originalOffsets.w + additionalPadding.w + (applyTop ? screen.size.y - (safe.y + safe.h) : 0);
        spec.SetOffsetMin({left, bottom});
        spec.SetOffsetMax({-right, -top});
    }
    _isApplying = false;
}

}  // namespace cb
