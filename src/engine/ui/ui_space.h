// Conversions between the three spaces a widget meets: the world (cameras' units, y up), the
// screen (window pixels, y down) and the canvas (1440 x 3040 units, y up), and a widget's own
// rectangle. A health bar over an enemy goes world -> screen -> canvas.
#pragma once
#include "engine/math/vec2.h"
#include "engine/render/draw_types.h"

namespace engine {

struct CameraView;
struct Letterbox;
class RectTransform;

class UiSpace {
public:
    static Vec2 ScreenToCanvas(const Letterbox& fit, Vec2 pixel);
    static Vec2 CanvasToScreen(const Letterbox& fit, Vec2 canvasPoint);
    // Through a camera that draws into the letterboxed canvas area of the window.
    static Vec2 WorldToScreen(const CameraView& camera, const Letterbox& fit, Vec2 world);
    static Vec2 ScreenToWorld(const CameraView& camera, const Letterbox& fit, Vec2 pixel);
    static Vec2 WorldToCanvas(const CameraView& camera, const Letterbox& fit, Vec2 world);
    static Vec2 CanvasToWorld(const CameraView& camera, const Letterbox& fit, Vec2 canvasPoint);
    // A canvas point in a widget's own coordinates (pivot at the origin), and back.
    static Vec2 CanvasToLocal(const RectTransform& rect, Vec2 canvasPoint);
    static Vec2 LocalToCanvas(const RectTransform& rect, Vec2 local);
};

}  // namespace engine
