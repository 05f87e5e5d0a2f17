// A texture that a camera draws into and anything then shows (a character preview in a popup).
// Owns its texture: it goes with this object.
#pragma once
#include "engine/render/draw_types.h"

namespace engine {

class RenderTexture {
public:
    // Made on the current Graphics' renderer; empty (no texture) when there is none.
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    TextureId Texture() const { return texture_; }
    // The whole texture, for a SpriteRenderer's texture or an image widget.
    TextureRegion Region() const;
    PixelSize Size() const { return size_; }

private:
    TextureId texture_;
    PixelSize size_;
};

}  // namespace engine
