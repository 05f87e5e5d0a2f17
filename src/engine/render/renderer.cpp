#include "engine/render/renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"

namespace engine {

// Vertices go to the device without conversion, so they must be laid out as it expects.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
// Equal size alone would let two swapped fields through, and the casts in Draw and DrawRaw would
// then read one as the other.
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {
// A null texture marks the slot as free. The generation outlives the texture and rises at each
// reuse, so handles to an earlier texture in the slot stop matching.
struct TextureSlot {
    SDL_Texture* texture = nullptr;
    uint32_t generation = 0;
    PixelSize size;
    // The last mode asked for, kept so that SetBlend can skip the device call. While copying is
    // set, the device has blending off instead.
    BlendMode blend = BlendMode::Alpha;
    // Blending turned off on the device for the batch drawn now (see Copies).
    bool copying = false;
    // Every pixel of it is opaque: written whole with opaque pixels, and since then only with
    // opaque ones.
    bool opaque = false;
};

// Each pixel's alpha is 255.
bool AllOpaque(const uint8_t* rgba, int width, int height, int pitch) {
    constexpr uint8_t kOpaque = 255;
    for (int y = 0; y < height; ++y) {
        // Rows lie pitch bytes apart, which may be more than width * 4, so padding is not looked
        // at.
        const uint8_t* row = rgba + size_t(y) * pitch;
        for (int x = 0; x < width; ++x)
            if (row[size_t(x) * 4 + 3] != kOpaque) return false;
    }
    return true;
}

// Opaque texels drawn with opaque vertices over anything give their own colour whether they are
// blended or copied, and a device copies far faster than it blends: such a batch is drawn with
// blending off.
bool Copies(const TextureSlot* slot, BlendMode blend, std::span<const Vertex> vertices) {
    constexpr uint8_t kOpaque = 255;
    // Additive and multiply results depend on what lies beneath even for opaque pixels, so only
    // Alpha can become a copy. These cheap tests come first, so vertices are scanned only for
    // opaque textures.
    if (!slot || !slot->opaque || blend != BlendMode::Alpha) return false;
    return std::all_of(vertices.begin(), vertices.end(),
                       [](const Vertex& v) { return v.color.a == kOpaque; });
}

// A new texture starts transparent, whatever the device left in its memory. It is cleared a band
// of rows at a time: a whole atlas page of zeros would be as large again as the page.
constexpr size_t kClearBandBytes = 256 * 1024;

void ClearInBands(SDL_Texture* texture, int width, int height) {
    const int rowBytes = width * 4;
    // At 1024 pixels wide a row is 4096 bytes, so a band is 64 rows. A row larger than the band
    // size divides to 0 and is raised to 1, or the loop would never advance. Width and height must
    // be positive, as CreateUnwrittenTexture has checked by then.
    const int bandRows = std::clamp(static_cast<int>(kClearBandBytes / size_t(rowBytes)), 1, height);
    const std::vector<uint8_t> zeros(size_t(rowBytes) * bandRows, 0);
    for (int y = 0; y < height; y += bandRows) {
        // The last band may be shorter: 100 rows in bands of 64 go as 64 and 36.
        SDL_Rect band{0, y, width, std::min(bandRows, height - y)};
        SDL_UpdateTexture(texture, &band, zeros.data(), rowBytes);
    }
}

SDL_BlendMode ToSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}
}  // namespace

struct Renderer::Impl {
    // Borrowed: the destructor destroys the textures but not the device, which must outlive this
    // object.
    SDL_Renderer* device = nullptr;
    std::string backend;
    // Slot 0 stays empty so that the zero handle means "none".
    std::vector<TextureSlot> slots{1};
    // Slots whose texture was destroyed, taken again before the table grows. Slot 0 never gets
    // here, since Find refuses it.
    std::vector<uint32_t> freeSlots;
    std::vector<int32_t> batchIndices;  // scratch: one batch's indices, counted from its first vertex
    TextureId target;
    std::string pendingShot;
    SDL_Texture* windowStandIn = nullptr;  // drawn into in the window's place, when set

    TextureSlot* Find(TextureId id) {
        if (id.slot == 0 || id.slot >= slots.size()) return nullptr;
        TextureSlot& slot = slots[id.slot];
        // With slot 3 at generation 1 destroyed and reused, the slot is at generation 2, so the
        // old handle {3, 1} finds nothing rather than the new texture.
        return slot.texture && slot.generation == id.generation ? &slot : nullptr;
    }

    TextureId Adopt(SDL_Texture* texture, int width, int height) {
        // Must agree with the blend and copying values set below: SetBlend trusts them and would
        // not correct a device state that differs.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            // Growing the table can move the slots, so a pointer from Find must not be held across
            // Adopt.
            slots.emplace_back();
        }
        TextureSlot& slot = slots[index];
        slot.texture = texture;
        slot.generation += 1;
        slot.size = {width, height};
        slot.blend = BlendMode::Alpha;
        slot.copying = false;
        slot.opaque = false;
        return {index, slot.generation};
    }

    void SetBlend(TextureSlot* slot, BlendMode blend, bool copy = false) {
        if (!slot) {
            // The draw blend mode governs untextured geometry. It is set every time, not
            // remembered, because Clear of an area changes it too.
            SDL_SetRenderDrawBlendMode(device, ToSdl(blend));
        } else if (slot->blend != blend || slot->copying != copy) {
            // An opaque batch followed by a translucent one has the same Alpha mode but a
            // different copy flag, so both are compared; otherwise the second batch would be
            // copied too.
            SDL_SetTextureBlendMode(slot->texture, copy ? SDL_BLENDMODE_NONE : ToSdl(blend));
            slot->blend = blend;
            slot->copying = copy;
        }
    }

    // What an upload of `area` leaves of the texture's opacity.
    static void NoteWritten(TextureSlot& slot, PixelRect area, const uint8_t* rgba, int pitch) {
        const bool whole =
            area.x == 0 && area.y == 0 && area.w == slot.size.width && area.h == slot.size.height;
        // An opaque patch can't make a texture opaque, as the pixels around it are unknown, but
        // one translucent patch ends its opacity. Only the uploaded area is scanned, and not even
        // that when the answer is already no.
        slot.opaque = (whole || slot.opaque) && AllOpaque(rgba, area.w, area.h, pitch);
    }
};

Renderer::Renderer(void* nativeRenderer) : impl_(std::make_unique<Impl>()) {
    impl_->device = static_cast<SDL_Renderer*>(nativeRenderer);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->device, &info) == 0) impl_->backend = info.name;
}

Renderer::~Renderer() {
    for (TextureSlot& slot : impl_->slots)
        if (slot.texture) SDL_DestroyTexture(slot.texture);
    if (impl_->windowStandIn) SDL_DestroyTexture(impl_->windowStandIn);
}

std::string_view Renderer::BackendName() const { return impl_->backend; }

PixelSize Renderer::OutputSize() const {
    PixelSize size;
    SDL_GetRendererOutputSize(impl_->device, &size.width, &size.height);
    return size;
}

TextureId Renderer::CreateTexture(int width, int height, std::span<const uint8_t> rgba,
                                  TextureFilter filter) {
    const TextureId id = CreateUnwrittenTexture(width, height, filter);
    SDL_Texture* texture = id ? impl_->Find(id)->texture : nullptr;
    if (!texture) return id;
    // A 4 x 4 texture needs 64 bytes. With fewer, or none, it is cleared instead of reading past
    // the end of the span.
    if (rgba.size() >= size_t(width) * height * 4) {
        if (SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4) == 0)
            Impl::NoteWritten(*impl_->Find(id), {0, 0, width, height}, rgba.data(), width * 4);
    } else {
        ClearInBands(texture, width, height);
    }
    return id;
}

// The pixels are whatever the device left there until something is uploaded, so the caller must
// fill them before drawing.
TextureId Renderer::CreateUnwrittenTexture(int width, int height, TextureFilter filter) {
    if (width <= 0 || height <= 0) {
        Log::Error("Can't make a texture of {} x {} pixels", width, height);
        return {};
    }
    SDL_Texture* texture =
        SDL_CreateTexture(impl_->device, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::Error("Can't make a texture of {} x {} pixels: {}", width, height, SDL_GetError());
        return {};
    }
    SDL_SetTextureScaleMode(texture,
                            filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return impl_->Adopt(texture, width, height);
}

TextureId Renderer::CreateTexture(const Image& image, TextureFilter filter) {
    return CreateTexture(image.Width(), image.Height(), image.Pixels(), filter);
}

TextureId Renderer::CreateRenderTarget(int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(impl_->device, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        Log::Error("Can't make a render target of {} x {} pixels: {}", width, height, SDL_GetError());
        return {};
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    TextureId id = impl_->Adopt(texture, width, height);
    // A new target starts transparent, whatever the device left in its memory.
    TextureId previous = impl_->target;
    SetTarget(id);
    Clear(Color::Clear());
    // Back to the earlier target, so that making one in the middle of a frame doesn't redirect the
    // drawing that follows.
    SetTarget(previous);
    return id;
}

TextureId Renderer::LoadTexture(const std::string& path, TextureFilter filter) {
    auto image = Image::Load(path);
    if (!image) return {};
    return CreateTexture(*image, filter);
}

bool Renderer::UpdateTexture(TextureId texture, PixelRect area, const uint8_t* rgba, int pitch) {
    TextureSlot* slot = impl_->Find(texture);
    if (!slot || !rgba) return false;
    SDL_Rect rect{area.x, area.y, area.w, area.h};
    if (SDL_UpdateTexture(slot->texture, &rect, rgba, pitch) != 0) return false;
    // Noted only after the upload succeeded: a refused one leaves both the pixels and their known
    // opacity as they were.
    Impl::NoteWritten(*slot, area, rgba, pitch);
    return true;
}

void Renderer::DestroyTexture(TextureId texture) {
    TextureSlot* slot = impl_->Find(texture);
    if (!slot) return;
    if (impl_->target == texture) SetTarget({});
    SDL_DestroyTexture(slot->texture);
    // From here Find refuses each copy of the handle, so destroying it twice can't put the slot on
    // the free list twice.
    slot->texture = nullptr;
    impl_->freeSlots.push_back(texture.slot);
}

bool Renderer::IsAlive(TextureId texture) const { return impl_->Find(texture) != nullptr; }

PixelSize Renderer::TextureSize(TextureId texture) const {
    TextureSlot* slot = impl_->Find(texture);
    return slot ? slot->size : PixelSize{};
}

void Renderer::SetWindowStandIn(PixelSize size) {
    SDL_Texture* old = std::exchange(impl_->windowStandIn, nullptr);
    if (size.width > 0 && size.height > 0) {
        impl_->windowStandIn = SDL_CreateTexture(impl_->device, SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_TARGET, size.width, size.height);
        if (!impl_->windowStandIn)
            Log::Error("Can't draw a window of {} x {} pixels without a display: {}", size.width, size.height,
                       SDL_GetError());
    }
    if (!impl_->target) SDL_SetRenderTarget(impl_->device, impl_->windowStandIn);
    if (old) SDL_DestroyTexture(old);
}

void Renderer::SetTarget(TextureId target) {
    TextureSlot* slot = impl_->Find(target);
    if (target && !slot) {
        Log::Error("Drawing into a destroyed render target; drawing to the window instead");
        target = {};
    }
    impl_->target = target;
    SDL_SetRenderTarget(impl_->device, slot ? slot->texture : impl_->windowStandIn);
}

TextureId Renderer::Target() const { return impl_->target; }

PixelSize Renderer::TargetSize() const {
    if (TextureSlot* slot = impl_->Find(impl_->target)) return slot->size;
    return OutputSize();
}

bool Renderer::Fills() const {
    // With windowOnlyForShots the window is filled only while a screenshot is pending; texture
    // targets are still filled, since they may be shown later.
    return drawing && !(windowOnlyForShots && !impl_->target && impl_->pendingShot.empty());
}

void Renderer::Clear(Color color) {
    if (!Fills()) return;
    SDL_RenderSetClipRect(impl_->device, nullptr);
    SDL_SetRenderDrawColor(impl_->device, color.R8(), color.G8(), color.B8(), color.A8());
    SDL_RenderClear(impl_->device);
}

void Renderer::Clear(Color color, PixelRect area) {
    if (!Fills()) return;
    SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_RenderSetClipRect(impl_->device, nullptr);
    // Without blending the colour replaces the pixels, alpha included. Blended, a transparent
    // clear would change nothing.
    SDL_SetRenderDrawBlendMode(impl_->device, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(impl_->device, color.R8(), color.G8(), color.B8(), color.A8());
    SDL_RenderFillRect(impl_->device, &rect);
}

void Renderer::Draw(const DrawList& list) {
    auto vertices = list.Vertices();
    auto clips = list.Clips();
    // Recorded before the early return, so lists are kept even when nothing is filled.
    if (recorded) recorded->push_back(list);
    if (vertices.empty() || !Fills()) return;
    const auto* sdlVertices = reinterpret_cast<const SDL_Vertex*>(vertices.data());
    // No clip has index -1, so the first batch always sets its own.
    int currentClip = -1;
    for (const DrawList::Batch& batch : list.Batches()) {
        if (batch.clip != currentClip) {
            currentClip = batch.clip;
            const PixelRect& c = clips[batch.clip];
            SDL_Rect rect{c.x, c.y, c.w, c.h};
            SDL_RenderSetClipRect(impl_->device, &rect);
        }
        if (clips[batch.clip].w <= 0 || clips[batch.clip].h <= 0) continue;
        TextureSlot* slot = impl_->Find(batch.texture);
        if (batch.texture && !slot) continue;  // destroyed since it was added: draw nothing rather than white
        // Decided per batch: the same texture may be copied for opaque vertices and blended for a
        // fading sprite.
        impl_->SetBlend(slot, batch.blend, Copies(slot, batch.blend, list.BatchVertices(batch)));
        // Only the batch's own vertices: the device looks at every vertex it is handed.
        list.BatchIndices(batch, impl_->batchIndices);
        // The indices count from the batch's first vertex, so the vertex pointer is moved by the
        // same amount: with firstVertex 100, index 2 means vertex 102 of the list.
        SDL_RenderGeometry(impl_->device, slot ? slot->texture : nullptr, sdlVertices + batch.firstVertex,
                           static_cast<int>(batch.vertexCount), impl_->batchIndices.data(),
                           static_cast<int>(batch.indexCount));
        ++drawCalls_;
    }
    SDL_RenderSetClipRect(impl_->device, nullptr);
}

void Renderer::DrawRaw(TextureId texture, BlendMode blend, std::span<const Vertex> vertices,
                       std::span<const int32_t> indices) {
    TextureSlot* slot = impl_->Find(texture);
    // Copy stays false, so a texture that Draw left copying gets its real blend mode back.
    impl_->SetBlend(slot, blend);
    SDL_RenderGeometry(impl_->device, slot ? slot->texture : nullptr,
                       reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
    ++drawCalls_;
}

Image Renderer::ReadPixels() const {
    PixelSize size = TargetSize();
    return ReadPixels({0, 0, size.width, size.height});
}

Image Renderer::ReadPixels(PixelRect area) const {
    Image image(area.w, area.h);
    if (image.Empty()) return image;
    SDL_Rect rect{area.x, area.y, area.w, area.h};
    // SDL returns nonzero on failure. That is logged, and the image still comes back at the size
    // asked for.
    if (SDL_RenderReadPixels(impl_->device, &rect, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(),
                             image.Pitch()))
        Log::Error("Can't read back the frame: {}", SDL_GetError());
    return image;
}

// Only kept here; Present takes the picture. A second request before then replaces the first.
void Renderer::RequestScreenshot(std::string path) { impl_->pendingShot = std::move(path); }

bool Renderer::ScreenshotPending() const { return !impl_->pendingShot.empty(); }

void Renderer::Present() {
    // Asked before the shot is taken: clearing pendingShot below can turn Fills false, and the
    // frame just drawn for the shot would not be presented.
    const bool filled = Fills();
    if (!impl_->pendingShot.empty()) {
        TextureId target = impl_->target;
        SetTarget({});
        ReadPixels().SavePng(impl_->pendingShot);
        impl_->pendingShot.clear();
        SetTarget(target);
    }
    // A stand-in is shown to nobody: its frame is only sent on, so that commands do not pile up.
    if (filled && impl_->windowStandIn)
        SDL_RenderFlush(impl_->device);
    else if (filled)
        SDL_RenderPresent(impl_->device);
    // The finished frame's count stays readable while the next one is being counted.
    lastDrawCalls_ = drawCalls_;
    drawCalls_ = 0;
}

}  // namespace engine
