#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/render/pixel_box_taker.h"
#include "engine/values/radix_sort.h"

namespace engine {

namespace {
constexpr size_t kFirstCapacity = 4096;
// How far back an item looks for a batch of its texture to join: enough for the parts of a few
// characters, few enough that a crowd costs little.
constexpr size_t kBatchesLookedBack = 16;
constexpr size_t kItemsLookedAt = 64;
constexpr uint32_t kNoBatch = UINT32_MAX;

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Rgba8 Tinted(Rgba8 color, const Color& tint) {
    return Rgba8::From(Color::Rgba8(color.r, color.g, color.b, color.a) * tint);
}

Rect IntersectRect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Top(), b.Top());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
}  // namespace

void DrawList::Begin(const Affine& view, const Rect& cullBounds, PixelRect viewport) {
    view_ = view;
    pixelsPerUnit_ = std::sqrt(view.a * view.a + view.b * view.b);
    cull_ = cullBounds;
    sequence_ = 0;
    keyOverride_.reset();
    vertexCount_ = 0;
    indexCount_ = 0;
    items_.clear();
    keptBoxes_.clear();
    groups_.clear();
    namedGroups_.clear();
    clips_.assign(1, viewport);
    clipStack_.assign(1, ClipFrame{0, cullBounds});
    batches_.clear();
    sortedIndexCount_ = 0;
}

namespace {
// The buffers a frame writes are kept at their capacity, so that one frame's values overwrite the
// last one's rather than being constructed (zeroed) again.
template <typename T>
void GrowToHold(std::vector<T>& buffer, size_t needed) {
    if (needed <= buffer.size()) return;
    buffer.resize(std::max({needed, buffer.size() * 2, kFirstCapacity}));
}
}  // namespace

void DrawList::GrowVertices(size_t needed) { GrowToHold(vertices_, needed); }

void DrawList::GrowIndices(size_t needed) { GrowToHold(indices_, needed); }

void DrawList::AddMesh(TextureId texture, BlendMode blend, SortKey key, const Affine& toWorld,
                       std::span<const Vertex> vertices, std::span<const uint32_t> indices, Color tint) {
    if (vertices.empty() || indices.empty()) return;
    MeshSpan mesh = AddMesh(texture, blend, key, static_cast<uint32_t>(vertices.size()),
                            static_cast<uint32_t>(indices.size()));
    PixelBoxTaker box;
    mesh.box = &box;
    WriteMesh(mesh, toWorld, vertices, indices, tint);
    KeepMeshBox(box.Box());
}

void DrawList::WriteMesh(MeshSpan& into, const Affine& toWorld, std::span<const Vertex> vertices,
                         std::span<const uint32_t> indices, Color tint, const UvPlacement& uv) const {
    WriteVertices(into.vertices, into.box, toWorld, vertices, tint, uv);
    const auto count = static_cast<uint32_t>(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        // A bad index would make the device refuse the whole batch: point it at the first vertex.
        uint32_t local = indices[i] < count ? indices[i] : 0;
        into.indices[i] = into.baseVertex + static_cast<int32_t>(local);
    }
    into.vertices += vertices.size();
    into.indices += indices.size();
    into.baseVertex += static_cast<int32_t>(count);
}

void DrawList::WriteQuads(MeshSpan& into, const Affine& toWorld, std::span<const Vertex> vertices, Color tint,
                          const UvPlacement& uv) const {
    WriteVertices(into.vertices, into.box, toWorld, vertices, tint, uv);
    const size_t quads = vertices.size() / 4;
    int32_t* out = into.indices;
    for (size_t q = 0; q < quads; ++q, out += 6) {
        const int32_t b = into.baseVertex + static_cast<int32_t>(4 * q);
        out[0] = b, out[1] = b + 1, out[2] = b + 2, out[3] = b, out[4] = b + 2, out[5] = b + 3;
    }
    into.vertices += vertices.size();
    into.indices += 6 * quads;
    into.baseVertex += static_cast<int32_t>(vertices.size());
}

void DrawList::WriteVertices(Vertex* into, PixelBoxTaker* box, const Affine& toWorld,
                             std::span<const Vertex> vertices, Color tint, const UvPlacement& uv) const {
    const Affine toPixels = view_ * toWorld;
    const bool tinted = tint != Color::White();
    const bool placed = uv.u0 != 0 || uv.v0 != 0 || uv.uScale != 1 || uv.vScale != 1;
    // A mesh has few colours (a text's fill and outline): each is tinted once.
    Rgba8 lastColor = vertices.empty() ? Rgba8{} : vertices[0].color;
    Rgba8 lastTinted = lastColor;
    if (tinted) lastTinted = Tinted(lastColor, tint);
    for (size_t v = 0; v < vertices.size(); ++v) {
        Vertex out = vertices[v];
        out.position = toPixels.Apply(out.position);
        if (tinted) {
            if (!(out.color == lastColor)) {
                lastColor = out.color;
                lastTinted = Tinted(out.color, tint);
            }
            out.color = lastTinted;
        }
        if (placed) out.uv = {uv.u0 + out.uv.x * uv.uScale, uv.v0 + out.uv.y * uv.vScale};
        into[v] = out;
    }
    // Boxed while the vertices just written are in the first-level cache, where the finish would
    // read them again from beyond it; by a copy of the taker, which stays in registers.
    if (box) {
        PixelBoxTaker taken = *box;
        taken.TakePlaces({into, vertices.size()});
        *box = taken;
    }
}

void DrawList::PushSortGroup(SortKey key, uint32_t groupId) {
    if (groupId == 0) {
        groups_.push_back({key, sequence_++});
        return;
    }
    // A group takes its place when first seen; later parts of it sort there too.
    for (const NamedGroup& named : namedGroups_) {
        if (named.id == groupId) {
            groups_.push_back({key, named.sequence});
            return;
        }
    }
    namedGroups_.push_back({groupId, sequence_});
    groups_.push_back({key, sequence_++});
}

void DrawList::PopSortGroup() {
    if (groups_.empty()) {
        Log::Error("DrawList::PopSortGroup without a matching push");
        return;
    }
    groups_.pop_back();
}

void DrawList::PushClip(const Rect& bounds) {
    Vec2 corners[4] = {view_.Apply(bounds.Min()), view_.Apply({bounds.Right(), bounds.y}),
                       view_.Apply(bounds.Max()), view_.Apply({bounds.x, bounds.Top()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    PixelRect pixels{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    pixels.w = static_cast<int>(std::ceil(x1)) - pixels.x;
    pixels.h = static_cast<int>(std::ceil(y1)) - pixels.y;
    const ClipFrame& top = clipStack_.back();
    clips_.push_back(Intersect(clips_[top.clip], pixels));
    clipStack_.push_back({static_cast<uint16_t>(clips_.size() - 1), IntersectRect(top.cull, bounds)});
    cull_ = clipStack_.back().cull;
}

void DrawList::PopClip() {
    if (clipStack_.size() <= 1) {
        Log::Error("DrawList::PopClip without a matching push");
        return;
    }
    clipStack_.pop_back();
    cull_ = clipStack_.back().cull;
}

void DrawList::Finish() {
    if (!groups_.empty() || clipStack_.size() > 1) {
        Log::Error("DrawList finished with {} sort groups and {} clips still open", groups_.size(),
                   clipStack_.size() - 1);
    }
    // Items sort by their keys, then in the order they came (their index, as every item takes
    // the next sequence number): small entries sort faster than the items themselves.
    order_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i)
        order_[i] = {items_[i].outer, (static_cast<uint64_t>(items_[i].inner) << 32) | i};
    auto before = [](const SortEntry& a, const SortEntry& b) {
        return a.outer != b.outer ? a.outer < b.outer : a.innerAndIndex < b.innerAndIndex;
    };
    // Most frames arrive nearly sorted; the check is cheap next to a sort.
    if (!std::is_sorted(order_.begin(), order_.end(), before)) {
        if (order_.size() < kRadixSortFrom)
            std::sort(order_.begin(), order_.end(), before);
        else
            SortByOuterKeys();
    }

    JoinBatches();
    WriteBatches();
}

// A crowd's frame holds well over a thousand items in a few hundred runs: by radix on the outer
// keys (the sequence, then the sort key; equal ones keep their order, which is that of their
// index), then each run of one outer key, the items of one sort group, by inner key and index.
void DrawList::SortByOuterKeys() {
    auto sequence = [](const SortEntry& e) { return e.outer & UINT32_MAX; };
    auto key = [](const SortEntry& e) { return e.outer >> 32; };
    // Items take the next sequence as they come, so the entries are in sequence order already
    // unless a named group took more parts later: then the keys alone need sorting.
    if (std::is_sorted(order_.begin(), order_.end(),
                       [&](const SortEntry& a, const SortEntry& b) { return sequence(a) < sequence(b); }))
        RadixSortByKeys(order_, sortScratch_, key);
    else
        RadixSortByKeys(order_, sortScratch_, sequence, key);
    for (auto run = order_.begin(); run != order_.end();) {
        auto end = std::find_if(run, order_.end(), [&](const SortEntry& e) { return e.outer != run->outer; });
        if (end - run > 1)
            std::sort(run, end, [](const SortEntry& a, const SortEntry& b) {
                return a.innerAndIndex < b.innerAndIndex;
            });
        run = end;
    }
}

DrawList::PixelBox DrawList::BoxOf(const Item& item) const {
    if (item.keptBox != kNoKeptBox) return keptBoxes_[item.keptBox];
    PixelBoxTaker box;
    box.TakePlaces({vertices_.data() + item.firstVertex, item.vertexCount});
    return box.Box();
}

void DrawList::JoinBatches() {
    batches_.clear();
    batchBoxes_.clear();
    batchNewest_.clear();
    batchItemCounts_.clear();
    itemBatches_.assign(order_.size(), kNoBatch);
    itemBoxes_.resize(order_.size());
    itemPrevious_.resize(order_.size());
    for (size_t sorted = 0; sorted < order_.size(); ++sorted) {
        const Item& item = items_[static_cast<uint32_t>(order_[sorted].innerAndIndex)];
        if (item.indexCount == 0) continue;
        const PixelBox box = BoxOf(item);
        itemBoxes_[sorted] = box;
        // The newest batch of the same state takes the item, when nothing drawn after that batch
        // shares a pixel with it: then moving it earlier changes no pixel. Two boxes that touch
        // count as overlapping.
        uint32_t joined = kNoBatch;
        const size_t oldest = batches_.size() > kBatchesLookedBack ? batches_.size() - kBatchesLookedBack : 0;
        for (size_t b = batches_.size(); b-- > oldest;) {
            const Batch& batch = batches_[b];
            if (batch.texture == item.texture && batch.blend == item.blend && batch.clip == item.clip) {
                joined = static_cast<uint32_t>(b);
                break;
            }
            if (BatchOverlaps(static_cast<uint32_t>(b), box)) break;
        }
        if (joined == kNoBatch) {
            joined = static_cast<uint32_t>(batches_.size());
            batches_.push_back({item.texture, item.blend, item.clip, 0, 0, item.firstVertex, 0});
            batchBoxes_.push_back(box);
            batchNewest_.push_back(kNoBatch);
            batchItemCounts_.push_back(0);
        }
        Batch& batch = batches_[joined];
        batchBoxes_[joined] = batchBoxes_[joined].Union(box);
        itemPrevious_[sorted] = batchNewest_[joined];
        batchNewest_[joined] = static_cast<uint32_t>(sorted);
        ++batchItemCounts_[joined];
        batch.indexCount += item.indexCount;
        // The range covers every item's vertices, however the sort has interleaved them.
        const uint32_t end =
            std::max(batch.firstVertex + batch.vertexCount, item.firstVertex + item.vertexCount);
        batch.firstVertex = std::min(batch.firstVertex, item.firstVertex);
        batch.vertexCount = end - batch.firstVertex;
        itemBatches_[sorted] = joined;
    }
}

bool DrawList::BatchOverlaps(uint32_t batch, const PixelBox& box) const {
    if (!batchBoxes_[batch].Overlaps(box)) return false;
    // Within the batch's box the item may still miss all of its items (the parts of a snake
    // along its path): a small batch is looked at item by item.
    if (batchItemCounts_[batch] > kItemsLookedAt) return true;
    for (uint32_t i = batchNewest_[batch]; i != kNoBatch; i = itemPrevious_[i])
        if (itemBoxes_[i].Overlaps(box)) return true;
    return false;
}

void DrawList::WriteBatches() {
    // Each batch's indices in one run, its items in their sorted order.
    uint32_t written = 0;
    for (Batch& batch : batches_) {
        batch.firstIndex = written;
        written += batch.indexCount;
    }
    GrowToHold(sortedIndices_, written);
    sortedIndexCount_ = written;
    batchCursors_.resize(batches_.size());
    for (size_t b = 0; b < batches_.size(); ++b) batchCursors_[b] = batches_[b].firstIndex;
    for (size_t sorted = 0; sorted < order_.size(); ++sorted) {
        if (itemBatches_[sorted] == kNoBatch) continue;
        const Item& item = items_[static_cast<uint32_t>(order_[sorted].innerAndIndex)];
        uint32_t& cursor = batchCursors_[itemBatches_[sorted]];
        std::copy_n(indices_.data() + item.firstIndex, item.indexCount, sortedIndices_.data() + cursor);
        cursor += item.indexCount;
    }
}

void DrawList::BatchIndices(const Batch& batch, std::vector<int32_t>& out) const {
    const auto first = static_cast<int32_t>(batch.firstVertex);
    out.resize(batch.indexCount);
    const int32_t* from = sortedIndices_.data() + batch.firstIndex;
    for (uint32_t i = 0; i < batch.indexCount; ++i) out[i] = from[i] - first;
}

}  // namespace engine
