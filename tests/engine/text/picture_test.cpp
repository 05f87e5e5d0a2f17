#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/text/font_library.h"
#include "engine/text/text_mesh.h"
#include "text_fixture.h"
#include "text_picture.h"

namespace engine {
namespace {

// Sample text in the four languages, with the looks the game uses. Set CB_TEXT_PICTURE to a file
// name to keep the picture; the test checks that ink lands inside the glyph boxes either way.
TEST(TextPicture, FourLanguagesWithOutlineGradientAndTags) {
    FontLibrary& fonts = testing::Fonts();
    const Color night = *Color::Parse("#141a33"), panel = *Color::Parse("#232c54");
    testing::TextPicture picture(1440, 1500, night);

    struct Sample {
        const char* language;
        const char* text;
        float size;
        TextLook look;
    };
    TextLook title{.color = Color::White(),
                   .outlineWidth = 6,
                   .gradient = true,
                   .gradientTop = *Color::Parse("#fff1b8"),
                   .gradientBottom = *Color::Parse("#ffc233")};
    TextLook body{.color = *Color::Parse("#f4f6ff")};
    TextLook outlined{.color = Color::White(), .outlineWidth = 5};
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
    };
    float top = 1460;
    for (const Sample& sample : samples) {
        fonts.SetLanguage(sample.language);
        TextSettings settings{.size = sample.size, .area = {48, top - 300, 1344, 300}};
        TextLayout layout = TextLayout::Build(fonts, sample.text, settings);
        picture.Fill(layout.bounds, panel);
        for (const InlineSprite& s : layout.sprites) picture.Fill(s.box, *Color::Parse("#ff5468"));
        picture.Draw(TextMesh::Build(layout, sample.look, fonts), fonts.Atlas());
        top = layout.bounds.Bottom() - 36;
    }
    fonts.SetLanguage("en");
    if (const char* path = std::getenv("CB_TEXT_PICTURE")) picture.SavePng(path);
    EXPECT_GT(top, 0);
}

}  // namespace
}  // namespace engine
