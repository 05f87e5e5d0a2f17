#include "engine/render/camera.h"

#include "engine/platform/letterbox.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(Camera);

CameraView Camera::View() const {
    CameraView view;
    view.position = GetNode()->Position();
    view.roll = GetNode()->Rotation();
    view.halfHeight = halfHeight;
    view.viewport = viewport;
    return view;
}

void Camera::Render() {
    if (Graphics* graphics = Graphics::Current()) graphics->RenderCamera(*this);
}

PixelRect Camera::Area() const {
    // Screen conversions work in canvas units, whatever the window's size: the same touch
    // lands on the same world point in a small window and a large one.
    if (targetTexture) {
        if (Graphics* graphics = Graphics::Current()) {
            PixelSize size = graphics->GetRenderer().TextureSize(targetTexture);
            return {0, 0, size.width, size.height};
        }
    }
    return {0, 0, static_cast<int>(Letterbox::kCanvasSize.x), static_cast<int>(Letterbox::kCanvasSize.y)};
}

Vec2 Camera::ScreenToWorld(Vec2 canvasPoint) const {
    PixelRect area = Area();
    // Canvas y runs up, the view's pixels down.
    Vec2 pixel{canvasPoint.x, static_cast<float>(area.h) - canvasPoint.y};
    return View().PixelsToWorld(area).Apply(pixel);
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    PixelRect area = Area();
    Vec2 pixel = View().WorldToPixels(area).Apply(world);
    return {pixel.x, static_cast<float>(area.h) - pixel.y};
}

Rect Camera::VisibleBounds() const { return View().VisibleBounds(Area()); }

void Camera::OnEnable() {
    if (Graphics* graphics = Graphics::Current()) graphics->Register(this);
}

void Camera::OnDisable() {
    if (Graphics* graphics = Graphics::Current()) graphics->Unregister(this);
}

}  // namespace engine
