/*
 * Films a model into a square texture for a raw image to show. A caller sizes the texture from the
 * screen, makes it, has the camera drawn at intervals and releases it at the end. The only state
 * is the caller's: the owned texture and the time of the last draw.
 */
#include "ui/widgets/preview_film.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/app/time.h"
#include "engine/platform/letterbox.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_raw_image.h"

namespace cb::preview_film {

namespace {
constexpr float kTextureBaseScreen = 1440;
}  // namespace

engine::Vec2 ScreenPixels() {
    if (engine::Graphics* graphics = engine::Graphics::Current()) {
        const engine::PixelSize size = graphics->GetRenderer().OutputSize();
        // A zero-sized output falls through to the canvas size, so the sizes worked out from the
        // result never start from zero.
        if (size.width > 0 && size.height > 0)
            return {static_cast<float>(size.width), static_cast<float>(size.height)};
    }
    return engine::Letterbox::kCanvasSize;
}

int32_t SnappedTextureSide(int32_t screenWidth, int32_t screenHeight, float baseSide,
                           const std::array<int32_t, 3>& sides) {
    // On a 1080 by 2400 screen with a base side of 512 this gives 1080 / 1440 * 512 = 384; with
    // sides of 256, 512 and 1024 the result is 512. The sides must ascend, for both the clamp and
    // the search.
    const float side =
        static_cast<float>(std::min(screenWidth, screenHeight)) / kTextureBaseScreen * baseSide;
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);  // halves to the even neighbour
    const auto rounded = static_cast<int32_t>(std::nearbyint(side));
    // The rounding mode belongs to the whole thread, so it is put back at once.
    std::fesetround(previous);
    const int32_t clamped = std::clamp(rounded, sides.front(), sides.back());
    for (int32_t snapped : sides)
        if (clamped <= snapped) return snapped;
    return sides.back();
}

float ScreenRatio(int32_t screenWidth, int32_t screenHeight, float referenceScreenSize) {
    if (referenceScreenSize <= 0) return 1;
    // The sides become floats before they are multiplied, so a large screen cannot overflow an
    // integer. 1080 by 1920 has a root of 1440, a ratio of 1 against a reference of 1440.
    return std::sqrt(static_cast<float>(screenWidth) * static_cast<float>(screenHeight)) /
           referenceScreenSize;
}

std::unique_ptr<engine::RenderTexture> MakeTexture(int32_t side, engine::Camera* camera,
                                                   engine::UiRawImage* image) {
    auto texture = std::make_unique<engine::RenderTexture>(side, side);
    if (camera) camera->targetTexture = texture->Texture();
    if (image) image->SetTexture(texture->Region());
    return texture;
}

void ReleaseTexture(std::unique_ptr<engine::RenderTexture>& texture, engine::Camera* camera,
                    engine::UiRawImage* image) {
    if (!texture) return;
    // Camera and image let go before the texture is freed, so neither is left pointing at it.
    if (camera) camera->targetTexture = {};
    if (image) image->SetTexture({});
    texture.reset();
}

void ClearTexture(const engine::RenderTexture* texture) {
    if (!texture || !texture->Texture()) return;
    engine::Graphics* graphics = engine::Graphics::Current();
    if (!graphics) return;
    engine::Renderer& renderer = graphics->GetRenderer();
    const engine::TextureId previous = renderer.Target();
    renderer.SetTarget(texture->Texture());
    renderer.Clear(engine::Color::Clear());
    renderer.SetTarget(previous);
}

void RenderWhenDue(engine::Camera& camera, double interval, double& lastRender) {
    const double now = engine::Time::RealTime();
    if (now - lastRender < interval) return;
    camera.Render();
    // Counting from the actual draw means a long stall costs one draw, not a burst to catch up.
    lastRender = now;
}

}  // namespace cb::preview_film
