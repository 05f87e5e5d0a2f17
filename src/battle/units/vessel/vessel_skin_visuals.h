// The looks of the Drifter's flying bodies: a default look and one look per skin, as child objects
// of the body's template, of which exactly the equipped skin's is shown. The body turns with its
// flight, but the look stays upright and is only mirrored to face the way it moves.
#pragma once
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"

namespace engine {
class Node;
}

namespace cb {

// One skin's look on a body's template.
struct VesselSkinVisual {
    std::string skinId;
    engine::Ref<engine::Node> visualObject;
};

// What both vessel bodies offer the unit: show the look of a skin (none or "" for the default).
class IVesselSkinnable {
public:
    virtual ~IVesselSkinnable() = default;
    virtual void ApplySkin(const std::optional<std::string>& skinId) = 0;
    virtual const std::optional<std::string>& GetCurrentSkinId() const = 0;
};

class VesselSkinHelper {
public:
    // Shows the default look when there is no skin and the entries of the skin otherwise; returns
    // the object now shown (the last matching entry), or none when a skin matches no entry.
    static engine::Node* ApplySkinVisual(engine::Node* defaultVisual,
                                         const std::vector<VesselSkinVisual>& skinVisuals,
                                         const std::optional<std::string>& skinId);
};

// A body's skin and facing state.
class VesselSkinLook {
public:
    static constexpr float FlipDeadzone = 0.05f;

    // Pairs the template's looks with their skin ids, by position.
    void SetUp(engine::Node* defaultVisual, const std::vector<engine::Ref<engine::Node>>& looks,
               const std::vector<std::string>& skinIds);
    void ApplySkin(const std::optional<std::string>& skinId);
    // After every move: a new flight direction may mirror the look.
    void UpdateFacing(engine::Vec2 moveDirection);
    // Taken from the pool: the skin and facing are forgotten; the looks stay as they were.
    void Reset();

    const std::optional<std::string>& CurrentSkinId() const { return _currentSkinId; }
    engine::Node* ActiveVisual() const;
    int FacingSign() const { return _facingSign; }

private:
    void ApplyFacing();

    engine::Ref<engine::Node> _defaultVisual;
    std::vector<VesselSkinVisual> _skinVisuals;
    std::optional<std::string> _currentSkinId;
    engine::Ref<engine::Node> _activeVisualTransform;
    int _facingSign = 1;
    engine::Vec2 _lastFacingMoveDir{std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::infinity()};
};

}  // namespace cb
