// The drawing of each frame: the sprite atlas, the live cameras and drawables, and the overlay
// passes (canvases) that come after the cameras. Made once after the platform, before any scene
// content, and destroyed before the platform; the frame loop's draw phase then draws through it. Without one
// nothing draws, which is how logic runs in tests.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/platform/letterbox.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_mesh.h"

namespace engine {

class Camera;
struct CameraView;
class Drawable;
class Renderer;

class Graphics {
public:
    explicit Graphics(Renderer& renderer, AtlasOptions atlas = kGameAtlasOptions);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Read inline: each drawable's submit and each sprite's look-up of its picture asks for it.
    static Graphics* Current() { return current_; }

    Renderer& GetRenderer() { return renderer_; }
    // Sprites by path ("Sprites/UI/Frame/panel"), with their slices, once the game has served the
    // sprite manifest through it (ServeFromManifest).
    SpriteAtlas& Atlas() { return atlas_; }

    // Where the canvas sits in the window this frame.
    Letterbox CanvasFit() const;
    // The window outside the canvas, and the canvas where no camera clears.
    Color barColor = Color::Rgba8(0x0b, 0x0e, 0x1f);
    Color backgroundColor = Color::Rgba8(0x14, 0x1a, 0x33);

    // Drawn after the cameras, lowest order first: canvases in screen space, debug views. The
    // step begins and draws its own lists (BeginCanvasPass, Submit). Returns an id for RemoveOverlay.
    int AddOverlay(int order, std::function<void()> step);
    void RemoveOverlay(int id);
    // Begins list over the whole canvas in canvas units (y up), for an overlay.
    void BeginCanvasPass(DrawList& list) const;
    // Finishes list and draws it onto the current target.
    void Submit(DrawList& list);

    // The system is short of memory: atlas pages not drawn this frame go.
    void OnLowMemory() { atlas_.Trim(); }

    // Draws one frame: cameras by depth, then overlays, then shows it.
    void DrawFrame();
    // Draws what camera sees onto its target now (a render texture refreshed on demand).
    void RenderCamera(Camera& camera);
    // Target pixels a world unit covers through the camera, as its pass draws this frame: what a
    // picture or a text seen through it is rasterised for.
    float PixelsPerUnit(const Camera& camera) const;

    // For Drawable, SortingGroup and Camera as they go live and stop.
    void Register(Drawable* drawable);
    void Unregister(Drawable* drawable);
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void CountSortingGroup(int change) { sortingGroups_ += change; }
    int SortingGroupCount() const { return sortingGroups_; }
    size_t DrawableCount() const { return drawables_.size() - freeDrawables_; }

private:
    struct Overlay {
        int id = 0;
        int order = 0;
        std::function<void()> step;
    };
    void Compact();
    // The pixels the camera's pass is drawn into: its render texture, or the canvas on the window.
    PixelRect TargetArea(const Camera& camera) const;
    // One pass of the camera's drawables; grey above 0 draws them grey at that share.
    void SubmitCameraPass(const Camera& camera, const CameraView& view, PixelRect area, float grey);

    static inline Graphics* current_ = nullptr;
    Renderer& renderer_;
    SpriteAtlas atlas_;
    struct Listed {
        Drawable* drawable = nullptr;
        uint32_t bytes = 0;  // its footprint, read ahead by the passes
    };
    // In the order they went live; a gone one leaves a hole until the next frame closes it.
    std::vector<Listed> drawables_;
    size_t freeDrawables_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> cameraOrder_;  // this frame's, by depth
    std::vector<int> overlayOrder_;
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    int sortingGroups_ = 0;
    int phaseId_ = 0;
    DrawList list_;
};

}  // namespace engine
