// The drawing device: owns every texture and render target, draws finished DrawLists and reads
// back what was drawn. The Platform makes it with the window; nothing else touches the device.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/draw_types.h"

namespace engine {

class DrawList;
class Image;

enum class TextureFilter : uint8_t { Linear, Nearest };

class Renderer {
public:
    // nativeRenderer is the platform's device renderer; the Renderer does not own it.
    explicit Renderer(void* nativeRenderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // "opengles2", "software", ...: which device path draws.
    std::string_view BackendName() const;
    // Size of the window's drawable area in pixels.
    PixelSize OutputSize() const;

    // rgba may be empty for a transparent texture; otherwise width * height * 4 bytes.
    TextureId CreateTexture(int width, int height, std::span<const uint8_t> rgba,
                            TextureFilter filter = TextureFilter::Linear);
    TextureId CreateTexture(const Image& image, TextureFilter filter = TextureFilter::Linear);
    // A texture whose pixels are left as the device makes them, for one that draws only what was
    // written into it (an atlas page): clearing a 2048-pixel page costs as much as filling it.
    TextureId CreateUnwrittenTexture(int width, int height, TextureFilter filter = TextureFilter::Linear);
    // A texture that DrawLists can draw into (SetTarget) and that is then drawn like any other.
    TextureId CreateRenderTarget(int width, int height);
    // A picture file at its own size; none, with the reason logged, when it can't be read.
    TextureId LoadTexture(const std::string& path, TextureFilter filter = TextureFilter::Linear);
    bool UpdateTexture(TextureId texture, PixelRect area, const uint8_t* rgba, int pitch);
    void DestroyTexture(TextureId texture);
    bool IsAlive(TextureId texture) const;
    PixelSize TextureSize(TextureId texture) const;

    // Without a display the window's drawing surface keeps the size it was opened with. Given the
    // window's new size, what is drawn to the window goes into a texture of that size, from which
    // it is read back and shot; an empty size draws to the surface again.
    void SetWindowStandIn(PixelSize size);

    // Where Clear and Draw go: a render target, or the window when none.
    void SetTarget(TextureId target);
    TextureId Target() const;
    PixelSize TargetSize() const;
    // Clears all of the target, or just area.
    void Clear(Color color);
    void Clear(Color color, PixelRect area);
    // Draws a finished DrawList onto the current target.
    void Draw(const DrawList& list);
    // Hands the triangles straight to the device in one call: the yardstick for DrawList's cost.
    void DrawRaw(TextureId texture, BlendMode blend, std::span<const Vertex> vertices,
                 std::span<const int32_t> indices);

    // What the current target holds now (before Present for the window).
    Image ReadPixels() const;
    Image ReadPixels(PixelRect area) const;
    // Shows the frame. A screenshot asked for with RequestScreenshot is written just before.
    void Present();
    void RequestScreenshot(std::string path);
    bool ScreenshotPending() const;

    // Off, Clear, Draw and Present leave the device alone: a driven run that looks at nothing
    // still builds every frame's lists, but spends nothing on filling pixels.
    bool drawing = true;
    // A run without a display that looks only at its screenshots: the window's pixels are filled
    // only in a frame with a screenshot pending. Render targets are drawn as ever, since a later
    // frame may show what was drawn into them once.
    bool windowOnlyForShots = false;
    // When set, Draw also keeps a copy of each list it draws: a benchmark replays a whole frame.
    std::vector<DrawList>* recorded = nullptr;

    // Device calls made by Draw since the last Present: one per batch.
    int DrawCallsThisFrame() const { return drawCalls_; }
    int DrawCallsLastFrame() const { return lastDrawCalls_; }

private:
    // Whether Clear, Draw and Present reach the device now.
    bool Fills() const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
};

}  // namespace engine
