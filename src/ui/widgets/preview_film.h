// What the screens' live previews share: a model filmed by a camera of its own into a square
// texture that a raw image shows, sized by the screen and drawn by hand at a fixed rate on
// unscaled time.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/math/vec2.h"
#include "engine/render/render_texture.h"

namespace engine {
class Camera;
class UiRawImage;
}  // namespace engine

namespace cb::preview_film {

// The window's size in pixels, or the canvas's when nothing draws.
engine::Vec2 ScreenPixels();
// The texture's side: the screen's short side scaled from 1440 to `baseSide` in single precision,
// rounded half to even, held within the first and last of `sides`, then raised to the first of
// them that holds it.
int32_t SnappedTextureSide(int32_t screenWidth, int32_t screenHeight, float baseSide,
                           const std::array<int32_t, 3>& sides);
// How the screen's size scales a camera's base size: the square root of its area over the
// reference (1 without one).
float ScreenRatio(int32_t screenWidth, int32_t screenHeight, float referenceScreenSize);

// A square texture of that side, made the target of the camera and the picture of the image.
std::unique_ptr<engine::RenderTexture> MakeTexture(int32_t side, engine::Camera* camera,
                                                   engine::UiRawImage* image);
// Takes the texture from the camera and the image and frees it.
void ReleaseTexture(std::unique_ptr<engine::RenderTexture>& texture, engine::Camera* camera,
                    engine::UiRawImage* image);
// Clears the texture to transparent, leaving the renderer's target as it was.
void ClearTexture(const engine::RenderTexture* texture);
// Draws the camera once `interval` unscaled seconds have passed since `lastRender`, and notes when.
void RenderWhenDue(engine::Camera& camera, double interval, double& lastRender);

}  // namespace cb::preview_film
