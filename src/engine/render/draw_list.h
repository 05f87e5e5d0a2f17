// One pass of drawing for one camera or canvas: drawables cull themselves against the view, then
// write their triangles straight into one vertex buffer. Finish() sorts by key and merges items
// that share a texture, blend mode and clip into batches, one device call each: neighbours, and
// an item that can join an earlier batch without passing anything it overlaps on the target.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/affine.h"
#include "engine/math/rect.h"
#include "engine/render/draw_types.h"

namespace engine {

class PixelBoxTaker;

// Where a mesh's uvs land in the texture it is drawn with: u' = u0 + u * uScale (a page of a
// larger sheet). The default leaves them as they are.
struct UvPlacement {
    float u0 = 0, v0 = 0, uScale = 1, vScale = 1;
};

class DrawList {
public:
    struct Batch {
        TextureId texture;
        BlendMode blend = BlendMode::Alpha;
        uint16_t clip = 0;  // index into Clips()
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        // The vertices that its indices name lie in this range of Vertices().
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
    };
    // Where a mesh goes: write vertexCount vertices in target pixels and indexCount indices that
    // count from baseVertex (the vertices' place in the whole buffer). A writer that boxes its mesh
    // as it goes (KeepMeshBox) points `box` at its taker, and WriteMesh and WriteQuads take their
    // vertices' places into it as they write them.
    struct MeshSpan {
        Vertex* vertices = nullptr;
        int32_t* indices = nullptr;
        int32_t baseVertex = 0;
        PixelBoxTaker* box = nullptr;
    };
    // The pixels a mesh's vertices span on the target (PixelBoxTaker takes them).
    struct PixelBox {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        void Take(Vec2 p) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        bool Overlaps(const PixelBox& o) const {
            return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
        }
        PixelBox Union(const PixelBox& o) const {
            return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
        }
    };

    // Starts a pass. view maps the pass's units (world or canvas, y up) to target pixels;
    // cullBounds is what the view sees, in the same units; viewport is the pixels it may touch.
    void Begin(const Affine& view, const Rect& cullBounds, PixelRect viewport);
    const Affine& View() const { return view_; }
    // The view's pixels per unit along x, for choosing the size at which to rasterise.
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    bool IsVisible(const Rect& bounds) const { return bounds.Overlaps(cull_); }

    // A grey pass: drawables take the grey entries of their sprites while it is set.
    bool grey = false;
    size_t VertexCount() const { return vertexCount_; }
    // Turns the vertices from `first` on to their grey (the atlas's own weights) and scales their
    // alpha, so that a grey pass over a colour one shows grey by that share.
    void GreyVertices(size_t first, float alpha);

    MeshSpan AddMesh(TextureId texture, BlendMode blend, SortKey key, uint32_t vertexCount,
                     uint32_t indexCount);
    // The box of the mesh just added, taken by a PixelBoxTaker over every one of its vertices as
    // they were written, so that the finish need not read them all again.
    void KeepMeshBox(const PixelBox& box);
    // A quad: the four vertices go in the order top-left, top-right, bottom-right, bottom-left
    // (any winding works); its two triangles are written here.
    Vertex* AddQuad(TextureId texture, BlendMode blend, SortKey key);
    // Copies a mesh given in local units (text runs, prepared shapes), placed by toWorld and the
    // view and tinted. Indices count from the mesh's first vertex.
    void AddMesh(TextureId texture, BlendMode blend, SortKey key, const Affine& toWorld,
                 std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                 Color tint = Color::White());
    // The same into part of a span from AddMesh, which then moves on past it: several meshes of
    // one texture go in as one item, drawn in the order they are written.
    void WriteMesh(MeshSpan& into, const Affine& toWorld, std::span<const Vertex> vertices,
                   std::span<const uint32_t> indices, Color tint = Color::White(),
                   const UvPlacement& uv = {}) const;

    // The same for a mesh of quads, four vertices each, drawn as the triangles (0, 1, 2) and
    // (0, 2, 3) of each: their indices are written here rather than read.
    void WriteQuads(MeshSpan& into, const Affine& toWorld, std::span<const Vertex> vertices,
                    Color tint = Color::White(), const UvPlacement& uv = {}) const;

    // Everything added until the matching pop sorts as one drawable at key, then among itself by
    // its own keys. A group inside a group joins the outer one. Pushes with the same non-zero
    // groupId join one group even when other drawables came between them.
    void PushSortGroup(SortKey key, uint32_t groupId = 0);
    void PopSortGroup();
    // While set, everything added takes this key in place of its own: a canvas draws the drawables
    // among its widgets (an emitter in a popup) in the widgets' order. None: each its own.
    void OverrideKeys(std::optional<SortKey> key) { keyOverride_ = key; }
    // Clips what follows to bounds (pass units, axis-aligned on the target) within the current
    // clip, and culls against it too.
    void PushClip(const Rect& bounds);
    void PopClip();

    // Sorts and batches. Batches(), Vertices() and Indices() are valid until the next Begin.
    void Finish();
    std::span<const Batch> Batches() const { return batches_; }
    std::span<const Vertex> Vertices() const { return {vertices_.data(), vertexCount_}; }
    std::span<const int32_t> Indices() const { return {sortedIndices_.data(), sortedIndexCount_}; }
    std::span<const PixelRect> Clips() const { return clips_; }
    // A batch as the device takes it: its own vertices, and its indices counted from the first.
    std::span<const Vertex> BatchVertices(const Batch& batch) const {
        return Vertices().subspan(batch.firstVertex, batch.vertexCount);
    }
    void BatchIndices(const Batch& batch, std::vector<int32_t>& out) const;
    size_t ItemCount() const { return items_.size(); }

private:
    static constexpr uint32_t kNoKeptBox = UINT32_MAX;
    struct Item {
        uint64_t outer = 0;  // key of the drawable or of its group, then the group's place
        uint32_t inner = 0;  // key within the group
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        TextureId texture;
        BlendMode blend = BlendMode::Alpha;
        uint16_t clip = 0;
        uint32_t keptBox = kNoKeptBox;  // its place in keptBoxes_, if its writer kept one
    };
    struct SortEntry {
        uint64_t outer = 0;
        uint64_t innerAndIndex = 0;  // the item's inner key, then its place in items_
    };
    struct Group {
        SortKey key;
        uint32_t sequence = 0;
    };
    struct NamedGroup {
        uint32_t id = 0;
        uint32_t sequence = 0;
    };
    struct ClipFrame {
        uint16_t clip = 0;
        Rect cull;
    };

    void WriteVertices(Vertex* into, PixelBoxTaker* box, const Affine& toWorld,
                       std::span<const Vertex> vertices, Color tint, const UvPlacement& uv) const;
    void SortByOuterKeys();
    PixelBox BoxOf(const Item& item) const;
    // Puts the sorted items into batches, joining an earlier one where that changes no pixel.
    void JoinBatches();
    bool BatchOverlaps(uint32_t batch, const PixelBox& box) const;
    void WriteBatches();
    void PushItem(TextureId texture, BlendMode blend, SortKey key, uint32_t firstIndex, uint32_t indexCount,
                  uint32_t vertexCount);
    static uint64_t OuterKey(SortKey key, uint32_t sequence) {
        return (static_cast<uint64_t>(key.Packed()) << 32) | sequence;
    }
    void GrowVertices(size_t needed);
    void GrowIndices(size_t needed);

    Affine view_;
    float pixelsPerUnit_ = 1;
    Rect cull_;
    uint32_t sequence_ = 0;
    std::optional<SortKey> keyOverride_;

    // Sized to capacity; the counts say how much is used, so a frame writes without constructing.
    std::vector<Vertex> vertices_;
    size_t vertexCount_ = 0;
    std::vector<int32_t> indices_;
    size_t indexCount_ = 0;

    std::vector<Item> items_;
    std::vector<PixelBox> keptBoxes_;     // the boxes that writers kept as they wrote
    std::vector<SortEntry> order_;        // Finish's order of items_
    std::vector<SortEntry> sortScratch_;  // for sorting it
    std::vector<Group> groups_;
    std::vector<NamedGroup> namedGroups_;  // this pass's groups by id, with their place
    std::vector<PixelRect> clips_;
    std::vector<ClipFrame> clipStack_;
    std::vector<Batch> batches_;
    std::vector<PixelBox> batchBoxes_;   // what each batch covers
    std::vector<uint32_t> batchNewest_;  // the last sorted item each batch took
    std::vector<uint32_t> batchItemCounts_;
    std::vector<uint32_t> itemBatches_;   // the batch of each sorted item
    std::vector<PixelBox> itemBoxes_;     // of each sorted item
    std::vector<uint32_t> itemPrevious_;  // the item its batch took before it
    std::vector<uint32_t> batchCursors_;  // where each batch's next indices go
    std::vector<int32_t> sortedIndices_;  // sized to capacity, as the vertices are
    size_t sortedIndexCount_ = 0;
};

// Inline: every sprite, particle system and text adds its triangles through these, thousands of
// times a frame.

inline void DrawList::PushItem(TextureId texture, BlendMode blend, SortKey key, uint32_t firstIndex,
                               uint32_t indexCount, uint32_t vertexCount) {
    Item item;
    const uint32_t sequence = sequence_++;
    if (keyOverride_) key = *keyOverride_;
    if (groups_.empty()) {
        item.outer = OuterKey(key, sequence);
    } else {
        item.outer = OuterKey(groups_.front().key, groups_.front().sequence);
        item.inner = key.Packed();
    }
    item.firstIndex = firstIndex;
    item.indexCount = indexCount;
    item.firstVertex = static_cast<uint32_t>(vertexCount_);
    item.vertexCount = vertexCount;
    item.texture = texture;
    item.blend = blend;
    item.clip = clipStack_.back().clip;
    items_.push_back(item);
}

inline DrawList::MeshSpan DrawList::AddMesh(TextureId texture, BlendMode blend, SortKey key,
                                            uint32_t vertexCount, uint32_t indexCount) {
    if (vertexCount_ + vertexCount > vertices_.size()) GrowVertices(vertexCount_ + vertexCount);
    if (indexCount_ + indexCount > indices_.size()) GrowIndices(indexCount_ + indexCount);
    MeshSpan span{vertices_.data() + vertexCount_, indices_.data() + indexCount_,
                  static_cast<int32_t>(vertexCount_)};
    PushItem(texture, blend, key, static_cast<uint32_t>(indexCount_), indexCount, vertexCount);
    vertexCount_ += vertexCount;
    indexCount_ += indexCount;
    return span;
}

inline void DrawList::KeepMeshBox(const PixelBox& box) {
    items_.back().keptBox = static_cast<uint32_t>(keptBoxes_.size());
    keptBoxes_.push_back(box);
}

inline Vertex* DrawList::AddQuad(TextureId texture, BlendMode blend, SortKey key) {
    MeshSpan mesh = AddMesh(texture, blend, key, 4, 6);
    int32_t b = mesh.baseVertex;
    int32_t* i = mesh.indices;
    i[0] = b;
    i[1] = b + 1;
    i[2] = b + 2;
    i[3] = b;
    i[4] = b + 2;
    i[5] = b + 3;
    return mesh.vertices;
}

}  // namespace engine
