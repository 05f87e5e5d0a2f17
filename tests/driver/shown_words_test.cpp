#include "driver/shown_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/assets/string_table.h"
#include "engine/scene/node.h"
#include "engine/text/font_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"

namespace driver {
namespace {

constexpr std::string_view kTexts = R"([unit_name_1]
en: Rocket Tower
ko: 로켓 타워
ja: ロケットタワー
zh-TW: 火箭塔

[unit_name_11]
en: Gale
ko: 돌풍
ja: ゲイル
zh-TW: 疾風

[congratulations]
en: Congratulations!
ko: 축하합니다!
ja: おめでとうございます！
zh-TW: 恭喜！

[vs]
en: vs
ko: vs
ja: vs
zh-TW: vs
)";

engine::StringTable Texts() {
    engine::StringTable texts;
    std::vector<engine::ContentFault> faults;
    texts.Parse(kTexts, "test.txt", faults);
    EXPECT_TRUE(faults.empty());
    return texts;
}

// What each kind of text reads as on a screen of each language: the words left from another
// language or from the code are named, the words that the game keeps in Latin letters are not.
TEST(ShownWordsTest, NamesWordsOfAnotherScriptOrOfTheCode) {
    const engine::StringTable texts = Texts();
    const CodeNames names = CodeNamesOf(texts);
    struct Case {
        std::string_view text, language;
        bool fault;
    };
    const Case cases[] = {
        // Another language's script.
        {"다음 보상을 획득했습니다!", "en", true},
        {"보상 획득!", "ja", true},
        {"ランダム", "zh-TW", true},
        {"ランダム", "ko", true},
        {"STAGE 1", "ko", true},
        {"Round 1", "ja", true},
        {"Event shop reward", "zh-TW", true},
        {"남은 시간 6d", "ko", true},
        {"<color=#ffcc00>Best</color> 기록", "ko", true},
        // What the game writes in Latin letters everywhere, and markup that no player reads.
        {"보상 획득!", "ko", false},
        {"<color=#ffcc00>報酬</color>を獲得", "ja", false},
        {"Lv.10 달성", "ko", false},
        {"골드 x 800", "ko", false},
        {"골드 x800", "ko", false},
        {"1.5M 피해", "ko", false},
        {"3.4k/5k", "ja", false},
        {"2F", "zh-TW", false},
        {"5m", "ko", true},
        {"VIP 會員", "zh-TW", false},
        {"스테이지 III", "ko", false},
        {"ゲーム・スタート", "ja", false},
        {"Stage 1", "en", false},
        // Names of the code.
        {"AirMan", "en", true},
        {"Turret", "en", true},
        {"Siege Turret", "en", false},
        {"CurtainCall", "ko", true},
        {"RandomEpic x1", "en", true},
        {"lucky_special_12", "en", true},
        {"RelicEpic_1001", "en", true},
        {"stage_name_2001", "en", true},
        {"congratulations", "en", true},
        {"{0} purchased!", "en", true},
        {"{1:N0} 골드", "ko", true},
        {"vs", "en", false},
        {"Could not connect to the server.\n(SaveDataManager)", "en", false},
        {"서버에 연결할 수 없습니다.\n(SaveDataManager)", "ko", false},
        // A system's name elsewhere is the code's, not the start-up failure's.
        {"(SaveDataManager) 서버", "ko", true},
        {"ChipManager", "en", true},
        {"칩 Manager", "ko", true},
        {"Rocket Tower Lv.3", "en", false},
        {"Gale", "en", false},
        {"{} and {x} as written", "en", false},
    };
    for (const Case& c : cases) {
        const std::string fault =
            CodeNameOf(c.text, names, texts, c.language) + WrongScriptOf(c.text, c.language);
        EXPECT_EQ(!fault.empty(), c.fault) << c.text << " in " << c.language << ": " << fault;
    }
}

class StrayWordsShownTest : public engine::testing::FrameTest {
protected:
    void TearDown() override {
        engine::FontLibrary::Shared().SetLanguage("en");
        FrameTest::TearDown();
    }
    engine::UiText* Label(engine::Node* canvas, const std::string& name, const std::string& text) {
        engine::Node* node = engine::Node::Create(name);
        node->SetParent(canvas);
        node->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 100});
        auto* label = node->AddComponent<engine::UiText>();
        label->text = text;
        return label;
    }
};

// A planted screen with the words that the newer modes showed: the reward popup's Korean line on an
// English screen, a unit by its member name, a key, and a game text shown with its markup as written;
// beside them a name the player typed, a language's own name, and a hidden label, which are passed
// over. A game's sentence that holds a player's name is read without the name.
TEST_F(StrayWordsShownTest, NamesEachShownTextButThoseThePlayerTyped) {
    const engine::StringTable texts = Texts();
    engine::Node* canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    Label(canvas, "Description", "다음 보상을 획득했습니다!");
    Label(canvas, "Unit", "AirMan");
    Label(canvas, "Key", "congratulations");
    Label(canvas, "Title", "Congratulations!");
    Label(canvas, "Language", "한국어");
    Label(canvas, "Player", "")->ShowLiteralText("김철수");
    Label(canvas, "Joined", "")->ShowTextHolding("김철수 joined the guild.", {"김철수"});
    Label(canvas, "Unfilled", "")->ShowTextHolding("Ann joined {1}.", {"Ann"});
    Label(canvas, "Literal", "보상 획득!")->literal = true;
    Label(canvas, "Hidden", "STAGE 1")->GetNode()->SetActive(false);
    Frames(1);

    engine::FontLibrary::Shared().SetLanguage("en");
    const std::vector<std::string> english = FindStrayWordsShown(CodeNamesOf(texts), texts);
    std::string all;
    for (const std::string& line : english) all += line + "\n";
    ASSERT_EQ(english.size(), 5u) << all;
    EXPECT_TRUE(english[0].starts_with("Description holds Hangul in en")) << all;
    EXPECT_TRUE(english[1].starts_with("Unit names the unit AirMan by its code name, not \"Gale\"")) << all;
    EXPECT_TRUE(english[2].starts_with("Key shows a text key")) << all;
    EXPECT_TRUE(english[3].starts_with("Unfilled holds a place for a word")) << all;
    EXPECT_TRUE(english[4].starts_with("Literal holds Hangul in en")) << all;

    // On a Korean screen the Korean line is at home, and the English title is not.
    engine::FontLibrary::Shared().SetLanguage("ko");
    const std::vector<std::string> korean = FindStrayWordsShown(CodeNamesOf(texts), texts);
    all.clear();
    for (const std::string& line : korean) all += line + "\n";
    ASSERT_EQ(korean.size(), 5u) << all;
    EXPECT_TRUE(korean[0].starts_with("Unit ")) << all;
    EXPECT_TRUE(korean[1].starts_with("Key ")) << all;
    EXPECT_TRUE(korean[2].starts_with("Title holds the English \"Congratulations\" in ko")) << all;
    EXPECT_TRUE(korean[3].starts_with("Joined holds the English \"joined\" in ko")) << all;
    EXPECT_TRUE(korean[4].starts_with("Unfilled ")) << all;
}

}  // namespace
}  // namespace driver
