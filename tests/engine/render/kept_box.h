// A mesh whose writer boxes it as it writes stands at the list's finish where its vertices reach:
// a quad of another texture added after it and touching the box of its vertices on any side stays
// behind it (a batch more), one just past it joins the quad of its texture before the mesh. A kept
// box that left out a vertex at the edge lets the touching quad join too.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/render/draw_list.h"

namespace engine::testing {

// `write` adds the mesh to a begun list.
inline void ExpectLaterQuadsKeptBehindWhereItsVerticesReach(const std::function<void(DrawList&)>& write) {
    const TextureId quads{0xFFFF, 1};                        // a texture that no writer here draws with
    const Affine view = Affine::Trs({40, 60}, 0, {10, 10});  // the pixels lie well away from zero
    const auto begin = [&](DrawList& list) { list.Begin(view, {-100, -100, 200, 200}, {0, 0, 100, 100}); };
    const auto quad = [&](DrawList& list, Rect box) {
        Vertex* v = list.AddQuad(quads, BlendMode::Alpha, {});
        const Vec2 corners[] = {{box.Left(), box.Top()}, {box.Right(), box.Top()}, box.Max(), box.Min()};
        for (int i = 0; i < 4; ++i) v[i] = Vertex{corners[i], {}, {}};
    };
    DrawList alone;
    begin(alone);
    write(alone);
    ASSERT_FALSE(alone.Vertices().empty());
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vertex& v : alone.Vertices()) {
        x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
    }
    const float past = 0.01f, midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
    struct Case {
        const char* side;
        Rect touching, beyond;
    };
    const Case cases[] = {
        {"left", {x0 - 1, midY, 1, 1}, {x0 - 1 - past, midY, 1, 1}},
        {"right", {x1, midY, 1, 1}, {x1 + past, midY, 1, 1}},
        {"bottom", {midX, y0 - 1, 1, 1}, {midX, y0 - 1 - past, 1, 1}},
        {"top", {midX, y1, 1, 1}, {midX, y1 + past, 1, 1}},
    };
    const auto batches = [&](Rect last) {
        DrawList list;
        begin(list);
        quad(list, {x1 + 50, y1 + 50, 1, 1});
        write(list);
        quad(list, last);
        list.Finish();
        return list.Batches().size();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(batches(c.touching), batches(c.beyond) + 1) << "the touching quad joined the first";
    }
}

}  // namespace engine::testing
