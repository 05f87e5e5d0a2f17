#include "engine/render/render_texture.h"

#include "engine/render/graphics.h"
#include "engine/render/renderer.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) {
    Graphics* graphics = Graphics::Current();
    if (!graphics) return;
    texture_ = graphics->GetRenderer().CreateRenderTarget(width, height);
    if (texture_) size_ = {width, height};
}

RenderTexture::~RenderTexture() {
    // The renderer may be gone first at shutdown; its textures went with it then.
    if (Graphics* graphics = Graphics::Current()) graphics->GetRenderer().DestroyTexture(texture_);
}

TextureRegion RenderTexture::Region() const {
    return {texture_, 0, 0, 1, 1, static_cast<float>(size_.width), static_cast<float>(size_.height)};
}

}  // namespace engine
