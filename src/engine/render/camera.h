// A view into the world from its node: the node's position and rotation place and roll it, the
// rest is here. Cameras draw by depth each frame onto the canvas area of the window, or onto a
// render texture (then on demand, if asked). Converts between world, canvas and window pixels.
#pragma once
#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/records/fields.h"
#include "engine/render/camera_view.h"
#include "engine/render/draw_types.h"
#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {
public:
    float halfHeight = 1520;     // world units from the centre to the top edge
    Rect viewport{0, 0, 1, 1};   // share of the target, from its bottom left
    int depth = 0;               // lower draws first
    uint32_t cullingMask = ~0u;  // node layers it shows, one bit each
    bool clears = false;         // clears its viewport first
    Color clearColor = Color::Clear();
    TextureId targetTexture;      // none: the window's canvas area
    bool renderOnDemand = false;  // skipped by the frame; drawn by Render()
    // 0 shows the picture as it is, 1 fully grey; between, grey is laid over the colours by that
    // share. Drawables marked keepsColour stay in colour.
    float greyBlend = 0;

    // The view as it stands now (node position and rotation applied).
    CameraView View() const;
    // Draws now onto the target (for renderOnDemand cameras).
    void Render();

    // Canvas units (y up, 1440 x 3040) stand for the screen, as touches arrive in them.
    Vec2 ScreenToWorld(Vec2 canvasPoint) const;
    Vec2 WorldToScreen(Vec2 world) const;
    // What the camera sees, as a box in world units.
    Rect VisibleBounds() const;

    FIELDS(halfHeight, depth, cullingMask, clears, clearColor, renderOnDemand)

private:
    void OnEnable() override;
    void OnDisable() override;
    // The target area: the canvas for the window (in canvas units), the texture's pixels.
    PixelRect Area() const;
};

}  // namespace engine
