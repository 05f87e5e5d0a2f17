// Keeps a panel clear of a phone's notch, rounded corners and home bar: the chosen edges of its
// rectangle move in by the screen's unsafe margins (plus a padding of their own), and move back to
// where the template put them when the margins disappear. It follows the safe area as it changes
// (a rotation, a split screen). The desktop's window is safe everywhere.
#pragma once
#include <functional>

#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
}

namespace cb {

// A 4-vector of edges: x left, y bottom, z right, w top.
struct EdgeInsets {
    float x = 0, y = 0, z = 0, w = 0;
    FIELDS(x, y, z, w)
    bool operator==(const EdgeInsets&) const = default;
};

class SafeAreaPadding : public engine::Component {
public:
    bool applyTop = true;
    bool applyBottom = false;
    bool applyLeft = false;
    bool applyRight = false;
    EdgeInsets additionalPadding;
    FIELDS(applyTop, applyBottom, applyLeft, applyRight, additionalPadding)

    // The screen's safe area and its whole size, in screen pixels (y up). Phones install theirs;
    // without one the whole canvas is safe.
    struct Screen {
        engine::Rect safeArea;
        engine::Vec2 size;
    };
    static void SetScreenSource(std::function<Screen()> source);

    void ApplySafeArea();

private:
    void Awake() override;
    void Start() override;
    void Update() override;

    engine::Ref<engine::RectTransform> _rectTransform;
    EdgeInsets _originalOffsets;
    bool _isInitialized = false;
    bool _isApplying = false;
    engine::Rect _lastSafeArea;
};

}  // namespace cb
