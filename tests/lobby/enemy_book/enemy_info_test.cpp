#include <gtest/gtest.h>

#include "battle/enemies/info/enemy_display_component.h"
#include "battle/enemies/info/enemy_tooltip.h"
#include "engine/scene/node.h"
#include "engine/text/font_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "lobby/enemy_book/book_templates.h"
#include "support/game_texts.h"
#include "support/text_layout_of.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class EnemyInfoTest : public UITest {
protected:
    EnemyInfoTest() { LoadEnemyTemplatesOnce(); }
    template <class T>
    T* Build(const char* templateName) {
        AddScreen("InfoCanvas", R"(<Canvas sortOrder="5"/>)");
        engine::Node* canvas = engine::TemplateLibrary::Main().Instantiate("InfoCanvas", nullptr);
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(templateName, canvas);
        EXPECT_NE(node, nullptr);
        Frames(1);
        return node ? node->GetComponent<T>() : nullptr;
    }
};

TEST_F(EnemyInfoTest, ACellWithoutARowOrEmptyTakesNoTaps) {
    auto* cell = Build<EnemyDisplayComponent>("EnemyDisplayCell");
    ASSERT_NE(cell, nullptr);
    int tapped = 0;
    cell->SetupAsync(999999, [&](int32_t id, engine::Vec2) { tapped = id; }).Forget();
    Frames(1);
    EXPECT_EQ(cell->GetEnemyData(), nullptr);
    cell->_enemyButton->onClick.Emit();
    EXPECT_EQ(tapped, 0);
    cell->SetEmpty();
    EXPECT_TRUE(cell->IsEmpty());
    EXPECT_EQ(cell->_enemyIcon->color.a, 0);
    EXPECT_EQ(cell->_enemyNameText->text, "");
}

TEST_F(EnemyInfoTest, NamesTakeTheirKindsColourAndFallBackToTheirKey) {
    auto* cell = Build<EnemyDisplayComponent>("EnemyDisplayCell");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->NameColor(EEnemyType::Boss), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(cell->NameColor(EEnemyType::Elite).g, 0.92156863f);
    EXPECT_EQ(cell->NameColor(EEnemyType::Snake), engine::Color::White());
    EXPECT_EQ(EnemyDisplayComponent::LocalizedOrKey("no_such_enemy_name"), "no_such_enemy_name");
}

TEST_F(EnemyInfoTest, TheTooltipStaysInsideTheCanvasAndClosesOnceWithItsCallback) {
    auto* tooltip = Build<EnemyTooltip>("EnemyTooltip");
    ASSERT_NE(tooltip, nullptr);
    for (engine::Vec2 corner : {engine::Vec2{0, 0}, engine::Vec2{1440, 3040}, engine::Vec2{1400, 10}}) {
        engine::Vec2 p = tooltip->ClampedPosition(corner);
        EXPECT_GE(p.x - 380, 20 - 1e-3f);
        EXPECT_LE(p.x + 380, 1440 - 20 + 1e-3f);
        EXPECT_GE(p.y - 180, 20 - 1e-3f);
        EXPECT_LE(p.y + 180, 3040 - 20 + 1e-3f);
    }
    // The panel fades in whole as it grows, and out as it shrinks.
    auto* group = tooltip->GetNode()->GetComponentInChildren<engine::UiGroup>(true);
    ASSERT_NE(group, nullptr);
    int closed = 0;
    tooltip->ShowText("Boss", "It shoots.", {720, 1500}, [&] { ++closed; });
    Seconds(0.4);
    EXPECT_TRUE(tooltip->IsVisible());
    EXPECT_FLOAT_EQ(group->alpha, 1);
    tooltip->ShowText("Other", "", {720, 1500}, [&] { closed += 10; });
    EXPECT_EQ(closed, 1);  // the first closed at once, with its own callback
    Seconds(0.4);
    tooltip->HideTooltip();
    Seconds(0.4);
    EXPECT_FALSE(tooltip->IsVisible());
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(closed, 11);
}

// The tooltip and the book tell what an enemy does beneath its name: in every language the
// description is more than the name again, and it fits the tooltip.
TEST_F(EnemyInfoTest, EveryEnemysDescriptionTellsWhatItDoesAndFitsTheTooltip) {
    auto* tooltip = Build<EnemyTooltip>("EnemyTooltip");
    ASSERT_NE(tooltip, nullptr);
    ASSERT_TRUE(tooltip->_enemyDescriptionText);
    const engine::StringTable texts = GameTexts();
    int enemies = 0;
    for (const std::string& key : texts.Keys()) {
        if (!key.starts_with("enemy_name_")) continue;
        ++enemies;
        const std::string descriptionKey = "enemy_desc_" + key.substr(std::string_view("enemy_name_").size());
        for (std::string_view language : engine::kTextLanguages) {
            const std::string* name = texts.Find(key, language);
            const std::string* description = texts.Find(descriptionKey, language);
            ASSERT_TRUE(name && description) << descriptionKey << " " << language;
            EXPECT_NE(*description, *name) << descriptionKey << " " << language;
            EXPECT_TRUE(LayoutIn(*tooltip->_enemyDescriptionText, *description).fits)
                << descriptionKey << " " << language << ": " << *description;
        }
    }
    EXPECT_GT(enemies, 30);
}

// Every enemy's name, in every language, in a stage's enemy tile: it fits, and where it takes two
// lines it parts between its words. Chinese and Japanese show no word, so a name parts only after の
// or ・, at either end of a run of katakana, or where the text writes a break; inside a word such as
// 吐き手 the text holds word joiners.
TEST_F(EnemyInfoTest, EveryEnemysNamePartsOnlyBetweenItsWords) {
    // The tile at each size the screens give it: the pause screen's rows, the stage's list, the
    // single enemy; each is tall enough for a name on two lines.
    std::vector<engine::UiText*> labels;
    for (engine::Vec2 size : {engine::Vec2{300, 340}, engine::Vec2{228, 340}, engine::Vec2{300, 380}}) {
        auto* cell = Build<EnemyDisplayComponent>("EnemyDisplayCell");
        ASSERT_TRUE(cell && cell->_enemyNameText);
        cell->GetNode()->GetComponent<engine::RectTransform>()->SetSizeDelta(size);
        labels.push_back(cell->_enemyNameText.Get());
    }
    Frames(1);
    auto partsBetweenWords = [](const engine::TextLayout& layout) {
        const std::vector<bool> writtenBreakBefore = WrittenBreaks(layout);
        for (size_t i = 1; i < layout.glyphs.size(); ++i) {
            const engine::PlacedGlyph &before = layout.glyphs[i - 1], &after = layout.glyphs[i];
            if (after.line == before.line || writtenBreakBefore[after.character]) continue;
            const bool runEdge = IsKatakana(before.codepoint) != IsKatakana(after.codepoint);
            if (!runEdge && before.codepoint != U'\u306E' && before.codepoint != U'\u30FB') return false;
        }
        return true;
    };
    const engine::StringTable texts = GameTexts();
    int names = 0;
    for (const std::string& key : texts.Keys()) {
        if (!key.starts_with("enemy_name_")) continue;
        ++names;
        for (std::string_view language : engine::kTextLanguages) {
            const std::string* name = texts.Find(key, language);
            ASSERT_TRUE(name) << key << " " << language;
            engine::FontLibrary::Shared().SetLanguage(std::string(language));
            const bool wordless = language == "ja" || language == "zh-TW";
            for (engine::UiText* label : labels) {
                const engine::TextLayout layout = LayoutIn(*label, *name);
                EXPECT_TRUE(layout.fits) << key << " " << language << ": " << *name;
                EXPECT_TRUE(wordless ? partsBetweenWords(layout) : !BreaksInsideAWord(layout))
                    << key << " " << language << ": " << *name;
            }
        }
    }
    engine::FontLibrary::Shared().SetLanguage("en");
    EXPECT_GT(names, 30);
}

}  // namespace
}  // namespace cb::testing
