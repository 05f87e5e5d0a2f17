// The names that narrow tiles show keep each word on one line, in every language: every card's name
// in the Ark's card tile ("Hammerhe / ad", "ビームスプ / リッター" split there) and every unit's name
// in a cell of the duel lineup, where the unit's tile is stretched to the cell. A name of two words
// may part between them; a word wider than its line is split where the line ran out, which no
// player reads as the name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/text/text_utility.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/templates/template_library.h"
#include "engine/text/font_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "support/game_templates.h"
#include "support/text_layout_of.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class TileNamesTest : public UITest {
protected:
    TileNamesTest() {
        LoadTemplateFoldersOnce({"ark", "cards", "vanguard"});
        engine::Assets assets(*engine::Assets::FindRoot());
        texts_.LoadFolder(assets, "text");
    }

    // The texts of `keys`, in each language, that the label splits inside a word, as
    // "language: text".
    std::vector<std::string> SplitIn(engine::UiText& label, const std::vector<std::string>& keys) {
        engine::FontLibrary& fonts = engine::FontLibrary::Shared();
        const std::string shownLanguage = fonts.Language();
        std::vector<std::string> split;
        for (std::string_view language : engine::kTextLanguages) {
            fonts.SetLanguage(language);
            for (const std::string& key : keys) {
                const std::string* text = texts_.Find(key, language);
                if (!text) continue;
                for (const engine::TextLine& line : LayoutIn(label, *text).lines)
                    if (line.splitWord) {
                        split.push_back(std::string(language) + ": " + *text);
                        break;
                    }
            }
        }
        fonts.SetLanguage(shownLanguage);
        return split;
    }

    engine::StringTable texts_;
};

std::string All(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

TEST_F(TileNamesTest, EveryCardsNameStandsWholeInTheArkTile) {
    engine::Node* tile = InstantiateOnUi("ArkCardSlotUI");
    ASSERT_NE(tile, nullptr);
    engine::UiLayout::RebuildNow(tile);
    engine::Node* name = tile->FindDescendant("Name");
    ASSERT_NE(name, nullptr);
    std::vector<std::string> keys;
    for (const std::string& key : texts_.Keys())
        if (key.starts_with("card_name_")) keys.push_back(key);
    ASSERT_FALSE(keys.empty());
    const std::vector<std::string> split = SplitIn(*name->GetComponent<engine::UiText>(), keys);
    EXPECT_TRUE(split.empty()) << All(split);
    tile->DestroyImmediate();
}

TEST_F(TileNamesTest, EveryUnitsNameStandsWholeInALineupCell) {
    engine::Node* row = InstantiateOnUi("VanguardLineupRow");
    ASSERT_NE(row, nullptr);
    engine::Node* cell = row->FindDescendant("Cell1");
    ASSERT_NE(cell, nullptr);
    // As the lineup places a unit: its tile stretched over the cell.
    engine::Node* unit = engine::TemplateLibrary::Main().Instantiate("VanguardUnitIconSlot", cell);
    ASSERT_NE(unit, nullptr);
    auto* rect = unit->GetComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    engine::UiLayout::RebuildNow(row);
    std::vector<std::string> keys;
    const engine::EnumNames& units = engine::NamesOf<EUnitType>();
    for (size_t i = 0; i < units.Count(); ++i)
        if (auto key = TextUtility::UnitNameKey(static_cast<EUnitType>(units.ValueAt(i))))
            keys.push_back(*key);
    ASSERT_FALSE(keys.empty());
    const std::vector<std::string> split =
        SplitIn(*unit->FindChild("Name")->GetComponent<engine::UiText>(), keys);
    EXPECT_TRUE(split.empty()) << All(split);
    row->DestroyImmediate();
}

}  // namespace
}  // namespace cb::testing
