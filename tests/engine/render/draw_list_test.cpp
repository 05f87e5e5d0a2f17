// Sorting and batching: what reaches the device, in which order and in how many calls.
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "engine/render/kept_box.h"
#include "engine/render/pixel_box_taker.h"
#include "engine/render/polyline.h"

namespace engine {
namespace {

constexpr TextureId kTexA{1, 1};
constexpr TextureId kTexB{2, 1};

struct Fixture {
    DrawList list;
    Fixture() { list.Begin({}, {0, 0, 100, 100}, {0, 0, 100, 100}); }
    // Marks each quad's uv with tag so the sorted order can be read back. Unless given a box of
    // their own, the quads lie on each other, so none can pass another.
    void Quad(TextureId tex, BlendMode blend, SortKey key, float tag, Rect box = {0, 0, 10, 10}) {
        Vertex* v = list.AddQuad(tex, blend, key);
        const Vec2 corners[] = {{box.Left(), box.Top()}, {box.Right(), box.Top()}, box.Max(), box.Min()};
        for (int i = 0; i < 4; ++i) v[i] = Vertex{corners[i], {}, {tag, 0}};
    }
    std::vector<float> Order() {
        std::vector<float> tags;
        auto idx = list.Indices();
        for (size_t i = 0; i < idx.size(); i += 6) tags.push_back(list.Vertices()[idx[i]].uv.x);
        return tags;
    }
};

TEST(DrawList, SortsByLayerThenOrderThenSubmission) {
    Fixture f;
    f.Quad(kTexA, BlendMode::Alpha, {1, 0}, 1);
    f.Quad(kTexA, BlendMode::Alpha, {0, 5}, 2);
    f.Quad(kTexA, BlendMode::Alpha, {0, -3}, 3);
    f.Quad(kTexA, BlendMode::Alpha, {0, 5}, 4);
    f.list.Finish();
    EXPECT_EQ(f.Order(), (std::vector<float>{3, 2, 4, 1}));
    EXPECT_EQ(f.list.Batches().size(), 1u);
}

TEST(DrawList, BreaksBatchesOnTextureBlendAndClip) {
    Fixture f;
    f.Quad(kTexA, BlendMode::Alpha, {}, 1);
    f.Quad(kTexA, BlendMode::Alpha, {}, 2);
    f.Quad(kTexA, BlendMode::Additive, {}, 3);
    f.Quad(kTexB, BlendMode::Additive, {}, 4);
    f.list.PushClip({10, 10, 20, 20});
    f.Quad(kTexB, BlendMode::Additive, {}, 5);
    f.list.PopClip();
    f.Quad(kTexB, BlendMode::Additive, {}, 6);
    f.list.Finish();
    auto batches = f.list.Batches();
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_EQ(batches[0].indexCount, 12u);
    EXPECT_EQ(batches[1].blend, BlendMode::Additive);
    EXPECT_EQ(batches[2].texture, kTexB);
    EXPECT_NE(batches[3].clip, 0);
    EXPECT_EQ(batches[4].clip, 0);
}

TEST(DrawList, SortedInterleavingMergesRunsOfOneTexture) {
    Fixture f;
    // Submitted A B A B, but the keys put both A first.
    f.Quad(kTexA, BlendMode::Alpha, {0, 1}, 1);
    f.Quad(kTexB, BlendMode::Alpha, {0, 2}, 2);
    f.Quad(kTexA, BlendMode::Alpha, {0, 1}, 3);
    f.Quad(kTexB, BlendMode::Alpha, {0, 2}, 4);
    f.list.Finish();
    EXPECT_EQ(f.Order(), (std::vector<float>{1, 3, 2, 4}));
    EXPECT_EQ(f.list.Batches().size(), 2u);
}

// An item joins an earlier batch of its texture past others that it does not overlap on the
// target, so the picture is the same in fewer calls; past one it overlaps, it keeps its place.
TEST(DrawList, AnItemJoinsAnEarlierBatchOnlyPastWhatItDoesNotOverlap) {
    Fixture f;
    // A character's body and its number, then the next character's, apart on the target.
    f.Quad(kTexA, BlendMode::Alpha, {0, 1}, 1, {0, 0, 10, 10});
    f.Quad(kTexB, BlendMode::Alpha, {0, 2}, 2, {2, 2, 6, 6});
    f.Quad(kTexA, BlendMode::Alpha, {0, 3}, 3, {20, 0, 10, 10});
    f.Quad(kTexB, BlendMode::Alpha, {0, 4}, 4, {22, 2, 6, 6});
    // A third body under the second number: it must stay above that number.
    f.Quad(kTexA, BlendMode::Alpha, {0, 5}, 5, {24, 4, 10, 10});
    // An additive spark apart from everything joins nothing of another blend.
    f.Quad(kTexA, BlendMode::Additive, {0, 6}, 6, {60, 60, 5, 5});
    f.list.Finish();
    EXPECT_EQ(f.Order(), (std::vector<float>{1, 3, 2, 4, 5, 6}));
    ASSERT_EQ(f.list.Batches().size(), 4u);
    EXPECT_EQ(f.list.Batches()[0].indexCount, 12u);
    EXPECT_EQ(f.list.Batches()[1].texture, kTexB);
    EXPECT_EQ(f.list.Batches()[2].indexCount, 6u);

    // Within the box of a batch's items but on none of them: the item passes (a body of the
    // next snake between the numbers along the last one).
    Fixture between;
    between.Quad(kTexA, BlendMode::Alpha, {0, 1}, 1, {40, 40, 10, 10});
    between.Quad(kTexB, BlendMode::Alpha, {0, 2}, 2, {0, 0, 10, 10});
    between.Quad(kTexB, BlendMode::Alpha, {0, 3}, 3, {80, 80, 10, 10});
    between.Quad(kTexA, BlendMode::Alpha, {0, 4}, 4, {40, 40, 10, 10});
    between.list.Finish();
    EXPECT_EQ(between.Order(), (std::vector<float>{1, 4, 2, 3}));

    // Boxes that only touch count as overlapping.
    Fixture touching;
    touching.Quad(kTexA, BlendMode::Alpha, {0, 1}, 1, {0, 0, 10, 10});
    touching.Quad(kTexB, BlendMode::Alpha, {0, 2}, 2, {10, 0, 10, 10});
    touching.Quad(kTexA, BlendMode::Alpha, {0, 3}, 3, {20, 0, 10, 10});
    touching.list.Finish();
    EXPECT_EQ(touching.Order(), (std::vector<float>{1, 2, 3}));
}

// A mesh's box reaches every one of its vertices, two at a time and a last one alone: a quad that
// touches its box on any side stays behind it, and one just past that side joins the earlier batch
// of its texture. Meshes of one to five vertices, each vertex in turn the one that reaches farthest
// out, one way in each case; the others lie apart in x and y.
TEST(DrawList, AMeshsBoxReachesEachOfItsVertices) {
    const Vec2 farOut[] = {{70, 23}, {23, 70}, {5, 27}, {27, 5}};
    for (uint32_t count = 1; count <= 5; ++count) {
        for (uint32_t far = 0; far < count; ++far) {
            for (Vec2 out : farOut) {
                SCOPED_TRACE(::testing::Message() << count << " vertices, the farthest " << far);
                testing::ExpectLaterQuadsKeptBehindWhereItsVerticesReach([&](DrawList& list) {
                    DrawList::MeshSpan mesh = list.AddMesh(kTexB, BlendMode::Alpha, {}, count, 3);
                    for (uint32_t i = 0; i < count; ++i)
                        mesh.vertices[i] =
                            Vertex{i == far ? out : Vec2{21 + 2.f * i, 29 - 1.5f * i}, {}, {2, 0}};
                    for (int i = 0; i < 3; ++i)
                        mesh.indices[i] = mesh.baseVertex + std::min<int>(i, count - 1);
                });
            }
        }
    }
}

// The device is handed each batch's own vertices only, with indices counted from the first of them:
// they must name the same triangles as the whole list does.
TEST(DrawList, EachBatchCarriesItsOwnVerticesAndIndicesFromThem) {
    Fixture f;
    f.Quad(kTexA, BlendMode::Alpha, {0, 0}, 1);
    f.Quad(kTexB, BlendMode::Alpha, {0, 1}, 2);
    f.Quad(kTexA, BlendMode::Alpha, {0, 0}, 3);  // sorts beside the first
    f.Quad(kTexB, BlendMode::Alpha, {0, 1}, 4);
    f.list.Finish();
    auto batches = f.list.Batches();
    ASSERT_EQ(batches.size(), 2u);
    std::vector<float> drawn;
    std::vector<int32_t> indices;
    for (const DrawList::Batch& batch : batches) {
        auto vertices = f.list.BatchVertices(batch);
        f.list.BatchIndices(batch, indices);
        ASSERT_EQ(indices.size(), batch.indexCount);
        for (int32_t index : indices) {
            ASSERT_GE(index, 0);
            ASSERT_LT(static_cast<size_t>(index), vertices.size());
        }
        for (size_t i = 0; i < indices.size(); i += 6) drawn.push_back(vertices[indices[i]].uv.x);
    }
    EXPECT_EQ(drawn, (std::vector<float>{1, 3, 2, 4}));
    EXPECT_EQ(batches[0].firstVertex, 0u);
    EXPECT_EQ(batches[0].vertexCount, 12u);  // quads 1 and 3, and 2 between them
    EXPECT_EQ(batches[1].firstVertex, 4u);
}

TEST(DrawList, SortGroupDrawsAsOneUnitAtItsKey) {
    Fixture f;
    f.Quad(kTexA, BlendMode::Alpha, {0, 10}, 1);  // above the group
    f.list.PushSortGroup({0, 5});
    f.Quad(kTexA, BlendMode::Alpha, {0, 100}, 2);  // high inside, still under 1
    f.Quad(kTexA, BlendMode::Alpha, {0, -100}, 3);
    f.list.PopSortGroup();
    f.Quad(kTexA, BlendMode::Alpha, {0, 0}, 4);  // below the group
    f.list.Finish();
    EXPECT_EQ(f.Order(), (std::vector<float>{4, 3, 2, 1}));
}

TEST(DrawList, PartsOfOneNamedGroupSortTogether) {
    Fixture f;
    f.list.PushSortGroup({0, 5}, 42);
    f.Quad(kTexA, BlendMode::Alpha, {0, 2}, 1);
    f.list.PopSortGroup();
    f.Quad(kTexA, BlendMode::Alpha, {0, 5}, 2);  // same key as the group, after its first part
    f.list.PushSortGroup({0, 5}, 42);
    f.Quad(kTexA, BlendMode::Alpha, {0, 1}, 3);
    f.list.PopSortGroup();
    f.list.Finish();
    EXPECT_EQ(f.Order(), (std::vector<float>{3, 1, 2}));
}

// A crowd's frame, too long for a comparison sort: plain items on several layers and orders, sort
// groups and the parts of named groups, each in the order the rules above give, which a model of
// them works out: by key, then place (a group's, taken when it is first seen), then the key inside
// the group, then submission. Without named groups every item comes in the order of its place.
TEST(DrawList, ACrowdSortsAsAFewItemsDo) {
    for (const bool named : {true, false}) {
        Fixture f;
        std::mt19937 random(5);
        std::uniform_int_distribution<int> order(-3000, 3000), layer(-1, 2), pick(0, named ? 9 : 7),
            parts(1, 4);
        using Place = std::tuple<uint32_t, uint32_t, uint32_t, float>;  // key, place, inner key, tag
        std::vector<Place> model;
        std::map<uint32_t, uint32_t> namedPlace;
        uint32_t sequence = 0;
        float tag = 0;
        auto key = [&] { return SortKey{int16_t(layer(random)), int16_t(order(random))}; };
        while (model.size() < 900) {
            const int kind = pick(random);
            if (kind < 7) {
                // Some at a named group's key, which its later parts still sort before.
                SortKey k = kind == 6 ? SortKey{0, int16_t(parts(random) % 3 * 100 + 800)} : key();
                f.Quad(kTexA, BlendMode::Alpha, k, tag);
                model.emplace_back(k.Packed(), sequence++, 0, tag++);
                continue;
            }
            // An anonymous group, or a part of one of two named ones (at keys of their own, 800 and 900).
            const uint32_t id = kind == 7 ? 0 : uint32_t(kind);
            const SortKey groupKey = id ? SortKey{0, int16_t(id * 100)} : key();
            uint32_t place;
            if (id && namedPlace.contains(id)) {
                place = namedPlace[id];
            } else {
                place = sequence++;
                if (id) namedPlace[id] = place;
            }
            f.list.PushSortGroup(groupKey, id);
            for (int i = parts(random); i > 0; --i) {
                SortKey k = key();
                f.Quad(kTexA, BlendMode::Alpha, k, tag);
                model.emplace_back(groupKey.Packed(), place, k.Packed(), tag++);
                ++sequence;
            }
            f.list.PopSortGroup();
        }
        f.list.Finish();
        std::sort(model.begin(), model.end());
        std::vector<float> expected;
        for (const Place& p : model) expected.push_back(std::get<3>(p));
        EXPECT_EQ(f.Order(), expected) << (named ? "with" : "without") << " named groups";
    }
}

// A list is begun again every frame and keeps its buffers: a frame with fewer items than the one
// before hands over its own indices only, the same as a list that never drew the larger frame.
TEST(DrawList, AFrameAfterALargerOneHasOnlyItsOwnIndices) {
    auto frame = [](DrawList& list, int quads) {
        list.Begin({}, {0, 0, 100, 100}, {0, 0, 100, 100});
        for (int q = 0; q < quads; ++q) {
            Vertex* v = list.AddQuad(q % 3 ? kTexA : kTexB, BlendMode::Alpha, {0, int16_t(-q)});
            for (int i = 0; i < 4; ++i) v[i] = Vertex{{float(q), float(i)}, {}, {}};
        }
        list.Finish();
    };
    DrawList reused, fresh;
    frame(reused, 5000);
    reused.Begin({}, {0, 0, 100, 100}, {0, 0, 100, 100});
    EXPECT_TRUE(reused.Indices().empty()) << "begun again";
    frame(reused, 7);
    frame(fresh, 7);
    EXPECT_TRUE(std::ranges::equal(reused.Indices(), fresh.Indices()));
    EXPECT_EQ(reused.Batches().size(), fresh.Batches().size());
}

TEST(DrawList, ClipNarrowsCullingAndTargetPixels) {
    DrawList list;
    // Two pixels per unit, y flipped: unit (0,0) is pixel (0,200).
    Affine view{2, 0, 0, -2, 0, 200};
    list.Begin(view, {0, 0, 100, 100}, {0, 0, 200, 200});
    EXPECT_TRUE(list.IsVisible({90, 90, 5, 5}));
    list.PushClip({10, 10, 20, 30});
    EXPECT_FALSE(list.IsVisible({90, 90, 5, 5}));
    EXPECT_TRUE(list.IsVisible({25, 35, 1, 1}));
    EXPECT_EQ(list.Clips().back(), (PixelRect{20, 120, 40, 60}));
    list.PopClip();
    EXPECT_TRUE(list.IsVisible({90, 90, 5, 5}));
    EXPECT_FLOAT_EQ(list.PixelsPerUnit(), 2);
}

TEST(DrawList, PlacedMeshIsTransformedTintedAndGuarded) {
    DrawList list;
    list.Begin({}, {0, 0, 100, 100}, {0, 0, 100, 100});
    // A fill, an outline and the fill again: each vertex takes the tint of its own colour.
    std::vector<Vertex> mesh{{{0, 0}, {}, {}}, {{1, 0}, {0, 0, 255, 255}, {}}, {{0, 1}, {}, {}}};
    std::vector<uint32_t> indices{0, 1, 7};  // 7 is out of range
    list.AddMesh(kTexA, BlendMode::Alpha, {}, Affine::Trs({10, 20}, 0, {2, 2}), mesh, indices,
                 Color{1, 0, 0, 0.5f});
    list.Finish();
    EXPECT_EQ(list.Vertices()[1].position, (Vec2{12, 20}));
    EXPECT_EQ(list.Vertices()[0].color, (Rgba8{255, 0, 0, 128}));
    EXPECT_EQ(list.Vertices()[1].color, (Rgba8{0, 0, 0, 128}));
    EXPECT_EQ(list.Vertices()[2].color, (Rgba8{255, 0, 0, 128}));
    EXPECT_EQ(list.Indices()[2], 0);
}

// Quads go in as a mesh with each quad's two triangles would: several written into one span,
// placed, tinted and moved on the sheet, give the same vertices and indices.
TEST(DrawList, QuadsWrittenWithoutIndicesAreTheMeshWithThem) {
    std::vector<Vertex> first, second;
    for (int q = 0; q < 3; ++q)
        for (Vec2 corner : {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}})
            first.push_back({corner + Vec2{float(q), 0}, Rgba8{uint8_t(40 * q), 0, 255, 255}, corner});
    for (Vec2 corner : {Vec2{5, 6}, Vec2{7, 6}, Vec2{7, 5}, Vec2{5, 5}})
        second.push_back({corner, {}, corner});
    std::vector<uint32_t> quadIndices;
    for (uint32_t base = 0; base < 12; base += 4)
        for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) quadIndices.push_back(base + corner);
    const Affine toWorld = Affine::Trs({10, 20}, 0.3f, {2, 3});
    const UvPlacement onSheet{0.5f, 0, 0.5f, 1};
    const Color tint{1, 0.5f, 0.25f, 0.75f};

    auto write = [&](DrawList& list, bool quads) {
        list.Begin(Affine{1, 0, 0, -1, 0, 100}, {0, 0, 100, 100}, {0, 0, 100, 100});
        // Something before, so that the mesh starts further on.
        std::fill_n(list.AddQuad(kTexB, BlendMode::Alpha, {}), 4, Vertex{});
        DrawList::MeshSpan into = list.AddMesh(kTexA, BlendMode::Alpha, {}, 16, 24);
        if (quads) {
            list.WriteQuads(into, toWorld, first, tint, onSheet);
            list.WriteQuads(into, toWorld, second, tint, onSheet);
        } else {
            list.WriteMesh(into, toWorld, first, quadIndices, tint, onSheet);
            list.WriteMesh(into, toWorld, second, std::span(quadIndices).first(6), tint, onSheet);
        }
        list.Finish();
    };
    DrawList indexed, quads;
    write(indexed, false);
    write(quads, true);
    ASSERT_EQ(quads.Vertices().size(), indexed.Vertices().size());
    for (size_t v = 0; v < indexed.Vertices().size(); ++v) {
        EXPECT_EQ(quads.Vertices()[v].position, indexed.Vertices()[v].position) << "vertex " << v;
        EXPECT_EQ(quads.Vertices()[v].color, indexed.Vertices()[v].color) << "vertex " << v;
        EXPECT_EQ(quads.Vertices()[v].uv, indexed.Vertices()[v].uv) << "vertex " << v;
    }
    EXPECT_TRUE(std::ranges::equal(quads.Indices(), indexed.Indices()));
}

// The meshes that their writers box as they write them: a placed mesh copied in, quads written in
// two parts into one span, and a line. Each side of the box is reached by another vertex, the last
// of an odd count among them, as a text's outline and fill or a line's two edges reach theirs.
TEST(DrawList, MeshesBoxedAsTheyAreWrittenKeepLaterQuadsBehindThemWhereTheirVerticesReach) {
    const TextureId mesh{2, 1};
    const Vertex fan[] = {
        {{0, 0}, {}, {}}, {{-3, 1}, {}, {}}, {{0, 4}, {}, {}}, {{2, 1}, {}, {}}, {{1, -2}, {}, {}}};
    const uint32_t fanIndices[] = {0, 1, 2, 0, 2, 3, 0, 3, 4};
    const Vertex quads[] = {{{0, 0}, {}, {}},  {{1, 0}, {}, {}},  {{1, -1}, {}, {}}, {{0, -1}, {}, {}},
                            {{2, 3}, {}, {}},  {{3, 3}, {}, {}},  {{3, 2}, {}, {}},  {{2, 2}, {}, {}},
                            {{-4, 1}, {}, {}}, {{-3, 1}, {}, {}}, {{-3, 0}, {}, {}}, {{-4, 0}, {}, {}}};
    const Vec2 line[] = {{-2, 0}, {0, 3}, {2, -1}, {3, 2}};
    struct Writer {
        const char* name;
        std::function<void(DrawList&)> write;
    };
    const Writer writers[] = {
        {"a placed mesh",
         [&](DrawList& list) { list.AddMesh(mesh, BlendMode::Alpha, {}, Affine{}, fan, fanIndices); }},
        {"quads in two parts",
         [&](DrawList& list) {
             DrawList::MeshSpan into = list.AddMesh(mesh, BlendMode::Alpha, {}, 12, 18);
             PixelBoxTaker box;
             into.box = &box;
             list.WriteQuads(into, {}, std::span(quads).first(4));
             list.WriteQuads(into, {}, std::span(quads).subspan(4));
             list.KeepMeshBox(box.Box());
         }},
        {"a line",
         [&](DrawList& list) {
             LineStyle style;
             style.width = 0.5f;
             style.region.texture = mesh;
             Polyline::Write(list, line, {}, style);
         }},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        testing::ExpectLaterQuadsKeptBehindWhereItsVerticesReach(writer.write);
    }
}

}  // namespace
}  // namespace engine
