// Sample text in the four languages drawn through the real renderer without a display. Set
// CB_TEXT_PICTURE to a file name to keep the picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/platform.h"
#include "engine/render/camera_view.h"
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/pixel_count.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_mesh.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/text/text_mesh.h"
#include "text_fixture.h"

namespace engine {
namespace {

// The camera below is centred on this size with half of its height, so one world unit covers one
// pixel and (0, 0) is the lower left corner.
constexpr int kWidth = 1440, kHeight = 1400;

struct Sample {
    const char* language;
    const char* text;
    float size;
    TextLook look;
};

// The zero pivot puts the transform's position at the box's minimum corner, so the panel covers
// the box exactly.
void FillBox(DrawList& list, const Rect& box, Color color) {
    SpriteDraw panel;
    panel.transform = Affine::Trs(box.Min(), 0, {1, 1});
    panel.size = box.Size();
    panel.pivot = {0, 0};
    panel.tint = color;
    SpriteMesh::Write(list, panel);
}

TEST(TextPicture, FourLanguagesWithOutlineGradientAndTags) {
    auto platform = Platform::Start({.headless = true, .width = kWidth, .height = kHeight});
    ASSERT_TRUE(platform);
    Renderer& renderer = platform->GetRenderer();
    FontLibrary& fonts = testing::Fonts();
    AtlasTextures pages(renderer, fonts.Atlas());
    // The same value as in the tags of the second and fourth samples, which is what the count at
    // the end looks for.
    const Color green = *Color::Parse("#4cd964");

    TextLook title{.color = Color::White(),
                   .outlineWidth = 16,
                   .gradient = true,
                   .gradientTop = *Color::Parse("#fff1b8"),
                   .gradientBottom = *Color::Parse("#ffc233")};
    TextLook body{.color = *Color::Parse("#f4f6ff")};
    TextLook outlined{.color = Color::White(), .outlineWidth = 12};
    const Sample samples[] = {
        {"en", "Choose an upgrade", 88, title},
        {"en",
         "Blizzards last <color=#4cd964>+40% longer</color> and <b>freeze</b> the "
         "<link=\"snake\">snake</link>.",
         48, body},
        {"ko", "업그레이드를 선택하세요", 64, outlined},
        {"ko", "눈보라 지속 시간 <color=#4cd964>+40%</color> 증가. 뱀의 머리가 벙커에 닿으면 패배합니다.", 48,
         body},
        {"ja", "アップグレードを選んでください。「吹雪」は<color=#3fd0ff>40%</color>長く続きます。", 48,
         body},
        {"zh-TW", "選擇升級：暴風雪持續時間延長<color=#ffc233>40%</color>，蛇頭抵達碉堡即失敗。", 48, body},
        {"en", "Mixed 混合 text: 1,362 <sprite name=\"gem\"> 한국어 ✓ \U0001F40D", 48, body},
        {"en", "Twin Salvo fires one more missile at the nearest snake", 64, outlined},
    };

    DrawList list;
    CameraView camera{.position = {kWidth / 2.f, kHeight / 2.f}, .halfHeight = kHeight / 2.f};
    camera.Begin(list, {0, 0, kWidth, kHeight});
    float top = kHeight - 40;
    for (const Sample& sample : samples) {
        // The language has to be set before the layout is built, because the layout takes its
        // glyphs from this library.
        fonts.SetLanguage(sample.language);
        // The area hangs down from top and leaves 48 units free on both sides: 48 + 1344 + 48 =
        // 1440. The first one spans y from 1220 to 1360.
        TextSettings settings{.size = sample.size, .area = {48, top - 140, 1344, 140}, .fit = true};
        TextLayout layout = TextLayout::Build(fonts, sample.text, settings);
        // Panel and sprite boxes go into the list ahead of the text, so the glyphs are drawn over
        // them.
        FillBox(list, layout.bounds, *Color::Parse("#232c54"));
        for (const InlineSprite& s : layout.sprites) FillBox(list, s.box, *Color::Parse("#ff5468"));
        pages.Draw(list, TextMesh::Build(layout, sample.look, fonts), {}, {0, 1});
        // Steps down from the measured bounds, not from the 140-unit area: bounds ending at 1260
        // put the next top at 1224.
        top = layout.bounds.Bottom() - 36;
    }
    // The library is a static shared with the other text tests, so a language left set here would
    // carry over into them.
    fonts.SetLanguage("en");
    list.Finish();
    renderer.Clear(*Color::Parse("#141a33"));
    renderer.Draw(list);
    // Reads back what Clear and then Draw left, so it has to follow both.
    Image frame = renderer.ReadPixels();
    if (const char* path = std::getenv("CB_TEXT_PICTURE")) frame.SavePng(path);

    // Top already lies 36 below the last panel, so this holds only if that panel ends above y =
    // 36.
    EXPECT_GT(top, 0) << "the samples ran off the picture";
    // The colour tags reach the screen: two green spans of 48-unit glyphs.
    EXPECT_GT(testing::CountNear(frame, green), 2000);
}

}  // namespace
}  // namespace engine
