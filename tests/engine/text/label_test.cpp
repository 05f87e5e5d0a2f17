#include "engine/text/text_label.h"

#include <gtest/gtest.h>

#include "engine/app/frame_fixture.h"
#include "engine/platform/platform.h"
#include "engine/render/camera_view.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_sprites.h"

namespace engine {
namespace {

using TextLabelTest = testing::FrameTest;

TEST_F(TextLabelTest, LaysOutAgainOnlyWhenSomethingChanged) {
    Node* node = Node::Create("Title");
    TextLabel* label = node->AddComponent<TextLabel>();
    label->text = "3. Glass Dunes";
    label->settings.area = {-300, -50, 600, 100};
    label->Layout();
    label->Mesh(1);
    ASSERT_EQ(label->LayoutCount(), 1);

    // The same values again, and look changes: no new layout; the look rebuilds only the mesh.
    label->text = "3. Glass Dunes";
    label->color = *Color::Parse("#ffc233");
    label->look.outlineWidth = 12;
    label->look.visibleCharacters = 4;
    label->Layout();
    label->Mesh(1);
    label->Mesh(1.02f);  // a scale this close reuses the mesh
    EXPECT_EQ(label->LayoutCount(), 1);
    EXPECT_EQ(label->MeshCount(), 2);

    label->SetText("4. Frost Fields");
    label->Layout();
    EXPECT_EQ(label->LayoutCount(), 2);
    label->settings.fit = true;
    label->Layout();
    EXPECT_EQ(label->LayoutCount(), 3);

    // A new language may change the faces, so every label lays out again.
    FontLibrary::Shared().SetLanguage("ja");
    label->Layout();
    EXPECT_EQ(label->LayoutCount(), 4);
    FontLibrary::Shared().SetLanguage("en");
    node->DestroyImmediate();
}

TEST_F(TextLabelTest, FillsItsRectangleAndTellsLayoutsItsSize) {
    Node* node = Node::Create("Body");
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({500, 300});
    rect->Apply();
    TextLabel* label = node->AddComponent<TextLabel>();
    label->text = "Blizzards last forty percent longer and freeze the snake";
    label->settings.horizontal = HorizontalAlign::Center;

    const TextLayout& layout = label->Layout();
    EXPECT_EQ(layout.bounds.Top(), rect->LocalRect().Top());
    EXPECT_GT(layout.lines.size(), 1u);
    float oneLine = label->MeasureLayout(0).preferred;
    float wrapped = label->MeasureLayout(1).preferred;
    EXPECT_GT(oneLine, 500);
    EXPECT_NEAR(wrapped, layout.bounds.h, 0.01f);
    // Asking every frame lays out nothing new.
    int before = label->LayoutCount();
    for (int i = 0; i < 3; ++i) label->MeasureLayout(0), label->MeasureLayout(1), label->Layout();
    EXPECT_EQ(label->LayoutCount(), before);

    // A text field shows what was typed as it stands.
    static_cast<TextDisplay*>(label)->ShowLiteralText("<b>Bob</b>");
    EXPECT_EQ(label->Layout().glyphs.size(), 10u);
    node->DestroyImmediate();
}

TEST_F(TextLabelTest, FindsLinksUnderAWorldPointThroughTheNodesTransform) {
    Node* node = Node::Create("Notice");
    node->SetLocal({700, 1500}, 0, {2, 2});
    TextLabel* label = node->AddComponent<TextLabel>();
    label->text = "Read the <link=\"Shop\">shop</link> notes";
    const TextLayout& layout = label->Layout();
    ASSERT_EQ(layout.linkAreas.size(), 1u);
    Vec2 world = node->TransformPoint(layout.linkAreas[0].box.Center());
    ASSERT_NE(label->LinkAt(world), nullptr);
    EXPECT_EQ(*label->LinkAt(world), "Shop");
    EXPECT_EQ(label->LinkAt(layout.linkAreas[0].box.Center()), nullptr);  // the local point is elsewhere
    node->DestroyImmediate();
}

TEST_F(TextLabelTest, MarkupSetsTheFieldsThatTheThemeNames) {
    TemplateLibrary library;
    TemplateErrors errors;
    library.AddMarkup(
        "Case",
        "<Text text=\"Choose an upgrade\" fontSize=\"88\" color=\"#ffc233\" outline=\"#0b0e1f\" "
        "outlineWidth=\"16\" align=\"Center\" valign=\"Middle\" fit=\"true\" minSize=\"40\"/>",
        "Case.xml", errors);
    Node* root = library.Instantiate("Case", nullptr, errors);
    ASSERT_NE(root, nullptr) << (errors.empty() ? "" : errors.front().ToString());
    auto* label = root->GetComponent<TextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Choose an upgrade");
    EXPECT_EQ(label->settings.size, 88);
    EXPECT_EQ(label->settings.horizontal, HorizontalAlign::Center);
    EXPECT_EQ(label->settings.vertical, VerticalAlign::Middle);
    EXPECT_TRUE(label->settings.fit);
    EXPECT_EQ(label->settings.minSize, 40);
    EXPECT_EQ(label->look.outlineWidth, 16);
    EXPECT_EQ(label->color, Color::Parse("#ffc233"));
    EXPECT_FALSE(label->raycastTarget);
    root->DestroyImmediate();
}

TEST_F(TextLabelTest, DrawsGlyphsAndInlineSpritesThroughTheRenderer) {
    auto platform = Platform::Start({.headless = true, .width = 400, .height = 200});
    ASSERT_TRUE(platform);
    Renderer& renderer = platform->GetRenderer();
    AtlasTextures::UseRenderer(&renderer);
    TextureId gem = renderer.CreateTexture(Image(4, 4, Color{1, 0, 0, 1}));
    UiSprites::SetLookup([&](std::string_view path) -> std::optional<UiSprite> {
        if (path != "Sprites/Inline/Gem") return std::nullopt;
        return UiSprite{{gem, 0, 0, 1, 1, 4, 4}, {}, {4, 4}};
    });

    Node* node = Node::Create("Cost");
    node->SetLocalPosition({20, 100});
    TextLabel* label = node->AddComponent<TextLabel>();
    label->text = "<sprite name=Gem> 500 <sprite name=Unknown>";
    label->color = Color{0, 1, 0, 1};
    label->settings.size = 64;
    label->settings.vertical = VerticalAlign::Middle;

    DrawList list;
    CameraView camera{.position = {200, 100}, .halfHeight = 100};
    camera.Begin(list, {0, 0, 400, 200});
    UiDrawContext context{list, 1, {}};
    label->Draw(context);
    list.Finish();
    renderer.Clear(Color::Black());
    renderer.Draw(list);
    Image frame = renderer.ReadPixels();

    Vec2 centre = node->TransformPoint(label->Layout().sprites.at(0).box.Center());
    EXPECT_EQ(frame.At(int(centre.x), 199 - int(centre.y)), (Color{1, 0, 0, 1}));
    int green = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) green += frame.At(x, y).g > 0.9f && frame.At(x, y).r < 0.1f;
    EXPECT_GT(green, 300);  // the digits

    UiSprites::SetLookup(nullptr);
    AtlasTextures::UseRenderer(nullptr);
    node->DestroyImmediate();
}

}  // namespace
}  // namespace engine
