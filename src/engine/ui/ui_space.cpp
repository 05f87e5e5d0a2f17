/*
 * Each conversion is one step handed to the letterbox, the camera or the widget's node, and the
 * pair between world and canvas chains two such steps through window pixels. Nothing is stored, so
 * a result holds only for the fit and camera passed in.
 */
#include "engine/ui/ui_space.h"

#include "engine/platform/letterbox.h"
#include "engine/render/camera_view.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Vec2 UiSpace::ScreenToCanvas(const Letterbox& fit, Vec2 pixel) { return fit.PixelToCanvas(pixel); }

Vec2 UiSpace::CanvasToScreen(const Letterbox& fit, Vec2 canvasPoint) {
    return fit.CanvasToPixel(canvasPoint);
}

Vec2 UiSpace::WorldToScreen(const CameraView& camera, const Letterbox& fit, Vec2 world) {
    return camera.WorldToPixels(fit.area).Apply(world);
}

Vec2 UiSpace::ScreenToWorld(const CameraView& camera, const Letterbox& fit, Vec2 pixel) {
    return camera.PixelsToWorld(fit.area).Apply(pixel);
}

// Both steps need the same fit: the camera maps into fit.area, and the resulting pixel is then
// read back through that letterbox.
Vec2 UiSpace::WorldToCanvas(const CameraView& camera, const Letterbox& fit, Vec2 world) {
    return ScreenToCanvas(fit, WorldToScreen(camera, fit, world));
}

Vec2 UiSpace::CanvasToWorld(const CameraView& camera, const Letterbox& fit, Vec2 canvasPoint) {
    return ScreenToWorld(camera, fit, CanvasToScreen(fit, canvasPoint));
}

Vec2 UiSpace::CanvasToLocal(const RectTransform& rect, Vec2 canvasPoint) {
    return rect.GetNode()->InverseTransformPoint(canvasPoint);
}

Vec2 UiSpace::LocalToCanvas(const RectTransform& rect, Vec2 local) {
    return rect.GetNode()->TransformPoint(local);
}

}  // namespace engine
