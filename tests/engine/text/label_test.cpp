/*
 * Checks that a text label does its costly work, laying out, meshing and rasterising, only when
 * something it depends on has changed, and that what it reuses equals what a new label would make.
 * Text, area, fit and language feed the layout; the layout, the look and the scale feed the mesh;
 * drawing puts the mesh in a draw list for the renderer. The first tests read the label's own
 * counters, and the later ones compare meshes, look up links and read pixels back. The font
 * library is shared by the whole process, so a test that switches its language sets it back to
 * "en" before it ends.
 */
#include "engine/text/text_label.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/platform/platform.h"
#include "engine/render/camera_view.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/ui/ui_sprites.h"

namespace engine {
namespace {

using TextLabelTest = testing::FrameTest;

TEST_F(TextLabelTest, LaysOutAgainOnlyWhenSomethingChanged) {
    Node* node = Node::Create("Title");
    TextLabel* label = node->AddComponent<TextLabel>();
    label->SetText("3. Glass Dunes");
    label->SetArea({-300, -50, 600, 100});
    label->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    label->Layout();
    label->Mesh(1);
    ASSERT_EQ(label->LayoutCount(), 1);

    // Same values again, and look changes: no new layout; the look rebuilds only the mesh.
    label->SetText("3. Glass Dunes");
    label->SetArea({-300, -50, 600, 100});
    label->SetColor(*Color::Parse("#ffc233"));
    label->SetOutline(5, *Color::Parse("#0b0e1f"));
    label->SetVisibleCharacters(4);
    label->Layout();
    label->Mesh(1);
    label->Mesh(1.02f);  // a scale this close reuses the mesh
    EXPECT_EQ(label->LayoutCount(), 1);
    // One mesh before the changes and one after them: colour, outline and visible characters
    // changed together cost a single rebuild, made at the next call of Mesh.
    EXPECT_EQ(label->MeshCount(), 2);

    label->SetText("4. Frost Fields");
    label->Layout();
    EXPECT_EQ(label->LayoutCount(), 2);
    label->SetFit(true, 38);
    label->Layout();
    EXPECT_EQ(label->LayoutCount(), 3);

    // A new language may change the faces, so every label lays out again.
    FontLibrary::Shared().SetLanguage("ja");
    label->Layout();
    EXPECT_EQ(label->LayoutCount(), 4);
    // The language lives in the shared library, so without this later tests would lay out with the
    // Japanese faces.
    FontLibrary::Shared().SetLanguage("en");
    node->DestroyImmediate();
}

// Compares two meshes exactly, without tolerance. The sizes are asserted before anything is
// indexed by them. A failed ASSERT leaves only this helper and the calling test goes on, so `what`
// has to name the case.
void ExpectSameMesh(const TextMesh& kept, const TextMesh& fresh, const std::string& what) {
    ASSERT_EQ(kept.batches.size(), fresh.batches.size()) << what;
    for (size_t b = 0; b < fresh.batches.size(); ++b) {
        const TextBatch& k = kept.batches[b];
        const TextBatch& f = fresh.batches[b];
        EXPECT_EQ(k.page, f.page) << what;
        EXPECT_EQ(k.outlines, f.outlines) << what;
        const std::span<const Vertex> kv = kept.VerticesOf(k), fv = fresh.VerticesOf(f);
        ASSERT_EQ(kv.size(), fv.size()) << what;
        for (size_t v = 0; v < fv.size(); ++v) {
            EXPECT_EQ(kv[v].position, fv[v].position) << what << ", vertex " << v;
            EXPECT_EQ(kv[v].color, fv[v].color) << what << ", vertex " << v;
            EXPECT_EQ(kv[v].uv, fv[v].uv) << what << ", vertex " << v;
        }
    }
    EXPECT_EQ(kept.sprites.size(), fresh.sprites.size()) << what;
    EXPECT_EQ(kept.spriteAlpha, fresh.spriteAlpha) << what;
}

// A label drawn, then changed, draws what a label made with the change from the start draws;
// new colours alone repaint the mesh it has instead of making it again.
TEST_F(TextLabelTest, AMeshKeptAcrossAChangeIsTheMeshMadeAfresh) {
    struct Case {
        const char* what;
        std::function<void(TextLabel&)> change;
        bool repainted;  // the mesh kept, only coloured again
    };
    const Color gold = *Color::Parse("#ffc233"), ink = *Color::Parse("#0b0e1f"), red{1, 0, 0, 1};
    // The lambdas hold the colours above by reference, so those must outlive this list. The label
    // starts with an outline 6 wide: a new colour at width 6 only repaints, while width 12 moves
    // vertices and needs a new mesh.
    const std::vector<Case> cases = {
        {"a new text", [](TextLabel& l) { l.SetText("<color=#44ddff>5.</color> Ember Reach"); }, false},
        {"refitted", [](TextLabel& l) { l.SetArea({-120, -60, 240, 120}), l.SetFit(true, 20); }, false},
        {"recoloured", [&](TextLabel& l) { l.SetColor(gold); }, true},
        {"faded", [](TextLabel& l) { l.SetAlpha(0.35f); }, true},
        {"a line gradient", [&](TextLabel& l) { l.SetGradient(gold, red); }, true},
        {"a corner gradient", [&](TextLabel& l) { l.SetCornerGradient(gold, red, ink, gold); }, true},
        {"a new outline colour", [&](TextLabel& l) { l.SetOutline(6, red); }, true},
        {"a wider outline", [&](TextLabel& l) { l.SetOutline(12, ink); }, false},
        {"typed out", [](TextLabel& l) { l.SetVisibleCharacters(5); }, false},
        {"re-languaged", [](TextLabel&) { FontLibrary::Shared().SetLanguage("zh-TW"); }, false},
    };
    // With null it makes the starting label; with a case it applies the change before the first
    // mesh, which gives the reference to compare with.
    auto made = [&](const Case* change) {
        TextLabel* label = Node::Create("Title")->AddComponent<TextLabel>();
        label->SetText("<color=#44ddff>3.</color> Glass Dunes\n<size=80%>直行 사막</size>");
        label->SetArea({-300, -100, 600, 200});
        label->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
        label->SetOutline(6, ink);
        label->SetColor(*Color::Parse("#f4f6ff"));
        label->SetGradient(Color::White(), gold);
        if (change) change->change(*label);
        return label;
    };
    constexpr float kScale = 1.5f;
    for (const Case& c : cases) {
        // Set on each round, because a case may leave another language behind and `drawn` has to
        // be meshed in Japanese before its change.
        FontLibrary::Shared().SetLanguage("ja");
        TextLabel* drawn = made(nullptr);
        drawn->Mesh(kScale);
        // Faded in: its first change of colours alone makes the mesh again, keeping its quads.
        drawn->SetAlpha(0.5f);
        drawn->Mesh(kScale);
        drawn->SetAlpha(1);
        drawn->Mesh(kScale);
        // The first Mesh makes one, the fade to 0.5 makes the second, and the return to 1 only
        // recolours. From 2 meshes and 1 recolouring, a repainting case must end at 2 and 2, any
        // other at 3 and 1.
        ASSERT_EQ(drawn->MeshCount(), 2);
        ASSERT_EQ(drawn->RecolourCount(), 1);
        c.change(*drawn);
        const TextMesh& kept = drawn->Mesh(kScale);
        // Made after the change to `drawn`, so in the last case both labels are in the new
        // language.
        TextLabel* fresh = made(&c);
        ExpectSameMesh(kept, fresh->Mesh(kScale), c.what);
        EXPECT_EQ(drawn->MeshCount(), c.repainted ? 2 : 3) << c.what;
        EXPECT_EQ(drawn->RecolourCount(), c.repainted ? 2 : 1) << c.what;
        drawn->GetNode()->DestroyImmediate();
        fresh->GetNode()->DestroyImmediate();
    }
    FontLibrary::Shared().SetLanguage("en");
}

// A label that keeps room for its longest text meshes every shorter or equal one in the buffer it
// took at its first mesh, with outlines or without, and the same as a label made for the text; a
// longer text still gets all of its quads.
TEST_F(TextLabelTest, ALabelKeepingRoomMeshesItsTextsInOneBuffer) {
    constexpr float kScale = 1.5f;
    auto made = [](std::string_view text, float outline) {
        TextLabel* label = Node::Create("Number")->AddComponent<TextLabel>();
        label->SetText(text);
        label->SetOutline(outline, *Color::Parse("#0b0e1f"));
        return label;
    };
    for (float outline : {0.f, 5.f}) {
        TextLabel* number = made("", outline);
        // Seven characters is the length of "1000.0K", the longest text in the loop. The room is
        // asked for before the first mesh, which is when the buffer is taken.
        number->KeepRoomFor(7);
        const Vertex* buffer = nullptr;
        // The shortest text comes first: a buffer sized for "5" alone would have to move when
        // "503" or "1000.0K" follows.
        for (std::string_view text : {"5", "503", "11.0K", "1000.0K", "9.8M"}) {
            number->SetText(text);
            const TextMesh& mesh = number->Mesh(kScale);
            if (!buffer) buffer = mesh.vertices.data();
            EXPECT_EQ(mesh.vertices.data(), buffer) << text << ", outline " << outline;
            TextLabel* fresh = made(text, outline);
            ExpectSameMesh(mesh, fresh->Mesh(kScale), std::string(text));
            fresh->GetNode()->DestroyImmediate();
        }
        number->SetText("123456789012.3B");
        // An outlined glyph has a second quad for its outline. The 15 characters give 15 * 1 * 4 =
        // 60 vertices plain and 15 * 2 * 4 = 120 outlined.
        const size_t quadsAGlyph = outline > 0 ? 2 : 1;
        EXPECT_EQ(number->Mesh(kScale).vertices.size(), 15 * quadsAGlyph * 4) << "longer than the room";
        number->GetNode()->DestroyImmediate();
    }
}

TEST_F(TextLabelTest, FindsLinksUnderAWorldPointThroughTheNodesTransform) {
    Node* node = Node::Create("Notice");
    // Moved and doubled in size, so the local point (10, 5) lies at (720, 1510) in the world, and
    // a lookup that skipped the transform would miss the link.
    node->SetLocal({700, 1500}, 0, {2, 2});
    TextLabel* label = node->AddComponent<TextLabel>();
    label->SetText("Read the <link=\"Shop\">shop</link> notes");
    const TextLayout& layout = label->Layout();
    ASSERT_EQ(layout.linkAreas.size(), 1u);
    Vec2 world = node->TransformPoint(layout.linkAreas[0].box.Center());
    ASSERT_NE(label->LinkAt(world), nullptr);
    EXPECT_EQ(*label->LinkAt(world), "Shop");
    EXPECT_EQ(label->LinkAt(layout.linkAreas[0].box.Center()), nullptr);  // the local point is elsewhere
    EXPECT_EQ(label->PreferredSize(), layout.bounds.Size());
    node->DestroyImmediate();
}

TEST_F(TextLabelTest, DrawsGlyphsAndInlineSpritesThroughTheRenderer) {
    auto platform = Platform::Start({.headless = true, .width = 400, .height = 200});
    ASSERT_TRUE(platform);
    Renderer& renderer = platform->GetRenderer();
    // Declared after the platform, so it is destroyed first, while the renderer it refers to still
    // exists.
    AtlasTextures pages(renderer, FontLibrary::Shared().Atlas());
    TextureId gem = renderer.CreateTexture(Image(4, 4, Color{1, 0, 0, 1}));
    // The lookup is global and holds `gem` by reference, so it is cleared before the test returns.
    // The tag's name arrives with its folder in front, and "Unknown" finds no sprite.
    UiSprites::SetLookup([&](std::string_view path, Vec2) -> std::optional<UiSprite> {
        if (path != "Sprites/Inline/Gem") return std::nullopt;
        return UiSprite{.region = {gem, 0, 0, 1, 1, 4, 4}, .size = {4, 4}};
    });

    Node* node = Node::Create("Cost");
    node->SetLocalPosition({20, 100});
    TextLabel* label = node->AddComponent<TextLabel>();
    label->SetText("<sprite name=Gem> 500 <sprite name=Unknown>");
    label->SetColor(Color{0, 1, 0, 1});
    label->SetSize(64);
    label->SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);

    DrawList list;
    // A half height of 100 on a 400 by 200 view makes one world unit one pixel, with the world's
    // origin at the bottom left corner.
    CameraView camera{.position = {200, 100}, .halfHeight = 100};
    camera.Begin(list, {0, 0, 400, 200});
    label->Draw(list, pages, {});
    list.Finish();
    renderer.Clear(Color::Black());
    renderer.Draw(list);
    Image frame = renderer.ReadPixels();

    const InlineSprite& box = label->Layout().sprites.at(0);
    Vec2 centre = node->TransformPoint(box.box.Center());
    // Image rows run down while world y runs up: y = 100 is row 99. The gem stays pure red
    // although the label is green.
    EXPECT_EQ(frame.At(int(centre.x), 199 - int(centre.y)), (Color{1, 0, 0, 1}));
    int green = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) green += frame.At(x, y).g > 0.9f && frame.At(x, y).r < 0.1f;
    EXPECT_GT(green, 300);  // the digits

    UiSprites::Clear();
    node->DestroyImmediate();
}

// A popup's panel is shrunk to nothing until its entrance scales it up: its labels draw nothing
// there, and rasterise nothing at the scale of one that a zero scale once fell back to.
TEST_F(TextLabelTest, ALabelShrunkToNothingDrawsNoGlyphUntilItHasASize) {
    auto platform = Platform::Start({.headless = true, .width = 400, .height = 200});
    ASSERT_TRUE(platform);
    AtlasTextures pages(platform->GetRenderer(), FontLibrary::Shared().Atlas());
    Node* node = Node::Create("Title");
    node->SetLocalScale(0);
    TextLabel* label = node->AddComponent<TextLabel>();
    label->SetText("Merge");
    label->SetSize(91);  // a size no other test rasterises
    label->SetOutline(6, Color::Black());
    CameraView camera{.position = {200, 100}, .halfHeight = 100};
    const GlyphAtlas& atlas = FontLibrary::Shared().Atlas();

    // Zero has to come first: once scale 1 has put the glyphs in the atlas, a wrong rasterising at
    // zero could find them there and leave the count unchanged.
    for (float scale : {0.f, 1.f}) {
        SCOPED_TRACE(scale);
        node->SetLocalScale(scale);
        const uint64_t rasterised = atlas.RasterCount();
        DrawList list;
        camera.Begin(list, {0, 0, 400, 200});
        label->Draw(list, pages, {});
        list.Finish();
        EXPECT_EQ(list.ItemCount() > 0, scale > 0);
        EXPECT_EQ(atlas.RasterCount() > rasterised, scale > 0);
    }
    node->DestroyImmediate();
}

}  // namespace
}  // namespace engine
