#include "engine/render/graphics.h"

#include <algorithm>
#include <cstdint>

#include "engine/app/frame_phase.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/values/cache_line.h"
#include "engine/values/stable_sort.h"

namespace engine {

namespace {
// How many drawables ahead a pass fetches them (the whole object, whatever its class), and half as
// many ahead their nodes (whose place the fetched drawable gives).
constexpr size_t kFetchAhead = 8;
constexpr size_t kNodeLinesRead = 3;  // the transform, layer, versions and ancestry
}  // namespace

Graphics::Graphics(Renderer& renderer, AtlasOptions atlas) : renderer_(renderer), atlas_(renderer, atlas) {
    current_ = this;
    atlas_.rasteriseAside = true;  // Submit sends what the worker made before each list it draws
    phaseId_ = FramePhases::Add(Phase::Draw, "draw", [this] { DrawFrame(); });
}

Graphics::~Graphics() {
    FramePhases::Remove(phaseId_);
    if (current_ == this) current_ = nullptr;
}

Letterbox Graphics::CanvasFit() const {
    PixelSize size = renderer_.OutputSize();
    return Letterbox::Fit(size.width, size.height);
}

int Graphics::AddOverlay(int order, std::function<void()> step) {
    int id = nextOverlayId_++;
    // After those of the same order: equal orders draw in the order they were added.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const Overlay& other) { return o < other.order; });
    overlays_.insert(at, Overlay{id, order, std::move(step)});
    return id;
}

void Graphics::RemoveOverlay(int id) {
    std::erase_if(overlays_, [&](const Overlay& overlay) { return overlay.id == id; });
}

void Graphics::BeginCanvasPass(DrawList& list) const {
    Letterbox box = CanvasFit();
    CameraView canvas;
    canvas.position = box.canvas * 0.5f;
    canvas.halfHeight = box.canvas.y * 0.5f;
    canvas.Begin(list, box.area);
}

void Graphics::Submit(DrawList& list) {
    list.Finish();
    atlas_.FinishAside();
    renderer_.Draw(list);
}

void Graphics::Register(Drawable* drawable) {
    drawable->graphicsSlot_ = drawables_.size();
    drawables_.push_back({drawable, static_cast<uint32_t>(drawable->Type().size)});
}

void Graphics::Unregister(Drawable* drawable) {
    size_t slot = drawable->graphicsSlot_;
    if (slot >= drawables_.size() || drawables_[slot].drawable != drawable) {
        auto found = std::find_if(drawables_.begin(), drawables_.end(),
                                  [&](const Listed& listed) { return listed.drawable == drawable; });
        if (found == drawables_.end()) return;
        slot = static_cast<size_t>(found - drawables_.begin());
    }
    drawables_[slot] = {};
    ++freeDrawables_;
}

void Graphics::Register(Camera* camera) { cameras_.push_back(camera); }

void Graphics::Unregister(Camera* camera) { std::erase(cameras_, camera); }

void Graphics::Compact() {
    if (freeDrawables_ == 0) return;
    std::erase_if(drawables_, [](const Listed& listed) { return !listed.drawable; });
    for (size_t slot = 0; slot < drawables_.size(); ++slot) drawables_[slot].drawable->graphicsSlot_ = slot;
    freeDrawables_ = 0;
}

PixelRect Graphics::TargetArea(const Camera& camera) const {
    if (!camera.targetTexture) return CanvasFit().area;
    const PixelSize size = renderer_.TextureSize(camera.targetTexture);
    return {0, 0, size.width, size.height};
}

float Graphics::PixelsPerUnit(const Camera& camera) const {
    return camera.View().PixelsPerUnit(TargetArea(camera));
}

void Graphics::RenderCamera(Camera& camera) {
    Compact();
    TextureId target = camera.targetTexture;
    PixelRect area = TargetArea(camera);
    renderer_.SetTarget(target);
    CameraView view = camera.View();
    if (camera.clears) renderer_.Clear(camera.clearColor, view.ViewportPixels(area));
    // A greyed camera lays its grey pass over the colour one, which full grey leaves out.
    const float grey = std::clamp(camera.greyBlend, 0.0f, 1.0f);
    if (grey < 1) SubmitCameraPass(camera, view, area, 0);
    if (grey > 0) SubmitCameraPass(camera, view, area, grey);
    if (target) renderer_.SetTarget({});
}

void Graphics::SubmitCameraPass(const Camera& camera, const CameraView& view, PixelRect area, float grey) {
    view.Begin(list_, area);
    uint32_t mask = camera.cullingMask;
    // Indexed: a drawable may go live while another submits (a pooled effect spawning). A crowd's
    // drawables and their nodes lie all over the heap, each read once a pass: they are fetched a
    // few ahead, so that their reads overlap rather than wait one after the other.
    for (size_t i = 0; i < drawables_.size(); ++i) {
        if (i + kFetchAhead < drawables_.size())
            if (const Listed& ahead = drawables_[i + kFetchAhead]; ahead.drawable)
                FetchLines(ahead.drawable, ahead.bytes);
        if (i + kFetchAhead / 2 < drawables_.size())
            if (const Drawable* ahead = drawables_[i + kFetchAhead / 2].drawable)
                FetchLines(ahead->GetNode(), kNodeLinesRead * kCacheLine);
        Drawable* drawable = drawables_[i].drawable;
        if (!drawable || drawable->Claimed() || !drawable->IsLive()) continue;
        int layer = drawable->GetNode()->Layer();
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
        const bool greyed = grey > 0 && !drawable->keepsColour;
        list_.grey = greyed;
        const size_t first = list_.VertexCount();
        drawable->SubmitTo(list_);
        if (greyed) list_.GreyVertices(first, grey);
    }
    list_.grey = false;
    Submit(list_);
}

void Graphics::DrawFrame() {
    atlas_.BeginFrame();
    Compact();
    renderer_.SetTarget({});
    renderer_.Clear(barColor);
    renderer_.Clear(backgroundColor, CanvasFit().area);

    // By depth, then in the order they went live.
    cameraOrder_ = cameras_;
    StableSortRange(cameraOrder_.begin(), cameraOrder_.end(),
                    [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // These are drawn again next frame: a large picture may come whole a few frames later.
    atlas_.SetDeferring(true);
    for (Camera* camera : cameraOrder_)
        if (camera->IsLive() && !camera->renderOnDemand) RenderCamera(*camera);
    atlas_.SetDeferring(false);

    // Overlays may add or remove overlays: run over a copy of the ids.
    overlayOrder_.clear();
    for (const Overlay& overlay : overlays_) overlayOrder_.push_back(overlay.id);
    for (int id : overlayOrder_) {
        auto found =
            std::find_if(overlays_.begin(), overlays_.end(), [&](const Overlay& o) { return o.id == id; });
        if (found != overlays_.end()) {
            auto step = found->step;
            step();
        }
    }
    renderer_.Present();
}

}  // namespace engine
