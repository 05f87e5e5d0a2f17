// The small cells and labels that many screens share hold every text the game puts in them, in
// every language, at no less than the least size of type and with words whole: a label that cannot
// hold its text at that size needs more room or more lines, never smaller type or a cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/text/text_utility.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/text/font_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "meta/chips/chip_effect_type.h"
#include "support/text_layout_of.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

constexpr float kLeastTypeSize = 38;
// The highest tier an item reaches, and the widest attack a slot shows: an item's own and its
// enhancement level's together, four digits and a tenth.
constexpr int kHighestTier = 10;
constexpr const char* kWidestAttack = "1456.6";
// The amounts a cell shows: a held stack of the plentiful account's on a full-size cell, and the
// largest reward amount of the tables on the smallest cell that shows a reward's amount.
constexpr const char* kHeldAmount = "50000000";
constexpr const char* kRewardAmount = "10500";

using Texts = std::function<std::vector<std::string>(const engine::StringTable&, std::string_view language)>;

std::string Text(const engine::StringTable& texts, std::string_view key, std::string_view language) {
    const std::string* text = texts.Find(key, language);
    return text ? *text : std::string(key);
}

// The texts of every key that starts with `prefix`, their placeholders filled by `fill`.
Texts Keyed(std::string prefix, std::function<void(std::string&)> fill = nullptr) {
    return [prefix, fill](const engine::StringTable& texts, std::string_view language) {
        std::vector<std::string> found;
        for (const std::string& key : texts.Keys())
            if (key.starts_with(prefix)) {
                found.push_back(Text(texts, key, language));
                if (fill) fill(found.back());
            }
        return found;
    };
}

// Every chip's effect as a socket shows it: its text with the chip's own values, written as the
// chip's text writes them (a percentage whole, other values with up to two decimals).
Texts ChipEffects() {
    return [](const engine::StringTable& texts, std::string_view language) {
        std::set<std::string> effects;
        const std::filesystem::path tables = engine::Assets::Current()->Root() / "tables" / "chips";
        for (const auto& folder : std::filesystem::directory_iterator(tables)) {
            if (!folder.is_directory() || !folder.path().filename().string().starts_with("ChipEffects"))
                continue;
            for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
                const nlohmann::json row = nlohmann::json::parse(std::ifstream(file.path()));
                std::string text = Text(texts, row.at("description").get<std::string>(), language);
                const auto type = static_cast<EChipEffectType>(row.at("effectType").get<int32_t>());
                TextUtility::ReplaceAll(
                    text, "{{value}}",
                    engine::FormatValue(row.at("effectValue").get<float>(),
                                        TextUtility::IsPercentageEffect(type) ? "F0" : "0.##"));
                TextUtility::ReplaceAll(text, "{{subvalue}}",
                                        engine::FormatValue(row.at("subEffectValue").get<float>(), "0.##"));
                effects.insert(std::move(text));
            }
        }
        return std::vector<std::string>(effects.begin(), effects.end());
    };
}

Texts Tiers() {
    return [](const engine::StringTable& texts, std::string_view language) {
        std::vector<std::string> tiers;
        for (int tier = 1; tier <= kHighestTier; ++tier) {
            tiers.push_back(Text(texts, "equipment_tier", language));
            TextUtility::ReplaceAll(tiers.back(), "{0}", std::to_string(tier));
        }
        return tiers;
    };
}

Texts Keys(std::vector<std::string> keys) {
    return [keys](const engine::StringTable& texts, std::string_view language) {
        std::vector<std::string> found;
        for (const std::string& key : keys) found.push_back(Text(texts, key, language));
        return found;
    };
}

// Every unit's name as the duel screens' unit tiles show it: the name of its member.
Texts UnitTypeNames() {
    return [](const engine::StringTable&, std::string_view) {
        std::vector<std::string> names;
        for (EUnitType unit : engine::EnumValues<EUnitType>()) names.emplace_back(engine::EnumName(unit));
        return names;
    };
}

Texts Literal(std::string text) {
    return [text](const engine::StringTable&, std::string_view) { return std::vector<std::string>{text}; };
}

struct Case {
    std::string templateName;
    std::string label;      // the names down to the label, each found among the descendants
    engine::Vec2 cellSize;  // the size a screen gives the cell; zero keeps the template's own
    Texts texts;
    // A label in a badge sized by its text (as wide as its tier): the badge stays inside the node of
    // this name (the cell itself when it is the root's); nothing is checked where none is given.
    std::string within = {};
};

class LeastTypeTest : public UITest {
protected:
    LeastTypeTest() {
        LoadTemplateFoldersOnce({"battle", "cards", "chips", "enemies", "equipment", "minions", "quests",
                                 "patrol", "relics", "skins", "vanguard"});
        EXPECT_TRUE(texts_.LoadFolder(*engine::Assets::Current(), "text").empty());
    }
    ~LeastTypeTest() override { engine::FontLibrary::Shared().SetLanguage("en"); }

    // Every text of the case that its label cannot hold at the least size with words whole and each
    // signed number beside the words it counts ("Bruiser damage / +10%" left it alone), or that
    // grows a label sized by its text (a badge as wide as its tier) past the cell's edge.
    std::vector<std::string> Overflowing(const Case& c, std::string_view language) {
        engine::TemplateErrors errors;
        engine::Node* root = engine::TemplateLibrary::Main().Instantiate(
            c.templateName, ui_->LayerCanvas(eUIPosition::UI), errors);
        if (!root) return {c.templateName + " is not built"};
        if (c.cellSize.x > 0) root->GetComponent<engine::RectTransform>()->SetSizeDelta(c.cellSize);
        engine::Node* node = root;
        for (std::string_view rest = c.label; node && !rest.empty();) {
            const size_t slash = rest.find('/');
            node = node->FindDescendant(rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
        auto* label = node ? node->GetComponent<engine::UiText>() : nullptr;
        std::vector<std::string> overflowing;
        if (!label) overflowing.push_back(c.templateName + " has no label " + c.label);
        for (engine::Node* up = node; label && up != root; up = up->Parent()) up->SetActive(true);
        root->SetActive(true);
        engine::UiLayout::RebuildNow(root);
        engine::Node* bound = c.within.empty()           ? nullptr
                              : c.within == root->Name() ? root
                                                         : root->FindDescendant(c.within);
        if (!c.within.empty() && !bound) overflowing.push_back(c.templateName + " has no node " + c.within);
        for (const std::string& text : label ? c.texts(texts_, language) : std::vector<std::string>{}) {
            label->SetText(text);
            engine::UiLayout::RebuildNow(root);
            const engine::TextLayout layout = LayoutIn(*label, text);
            bool inside = true;
            if (bound) {
                const engine::Rect box =
                    label->GetNode()->Parent()->GetComponent<engine::RectTransform>()->WorldRect();
                const engine::Rect cell = bound->GetComponent<engine::RectTransform>()->WorldRect();
                inside = box.Left() >= cell.Left() && box.Right() <= cell.Right() &&
                         box.Bottom() >= cell.Bottom() && box.Top() <= cell.Top();
            }
            if (!layout.fits || layout.size < kLeastTypeSize || BreaksInsideAWord(layout) ||
                !ValueLeftAlone(layout).empty() || !inside)
                overflowing.push_back(text);
        }
        root->DestroyImmediate();
        return overflowing;
    }

    engine::StringTable texts_;
};

TEST_F(LeastTypeTest, EveryCellHoldsItsTextsAtTheLeastSizeOfTypeInEveryLanguage) {
    auto attack = [](const engine::StringTable& texts, std::string_view language) {
        return std::vector<std::string>{Text(texts, "ui_attack", language) + " + " + kWidestAttack};
    };
    const std::vector<Case> cases = {
        {"SingleChainCardDetailPanel", "Description", {}, Keyed("card_desc_")},
        {"CombineCardDetailPanel", "ResultDescription", {}, Keyed("card_desc_")},
        {"UnitCardItem", "Description", {}, Keyed("card_desc_")},
        // A chip's own popup and the items' detail popups give the sockets different sizes.
        {"ChipDetailPopup", "Socket0/Effect", {}, ChipEffects()},
        {"EquipmentDetailPopup", "Socket0/Effect", {}, ChipEffects()},
        {"RankingEquipmentDetailPopup", "Socket0/Effect", {}, ChipEffects()},
        // The pause screen's row of walkers, the stage popup's row and the single snake's tile.
        {"EnemyDisplayCell", "Name", {}, Keyed("enemy_name_")},
        {"StageEnemyCell", "Name", {}, Keyed("enemy_name_")},
        {"EnemyDisplayCell", "Name", {300, 380}, Keyed("enemy_name_")},
        {"EquipmentInventoryItem", "Tier", {}, Tiers(), "EquipmentInventoryItem"},
        {"EquipmentDismantleItem", "Tier", {}, Tiers(), "EquipmentDismantleItem"},
        {"EquipmentSlot", "Tier", {}, Tiers(), "Cell"},
        {"EquipmentSlot", "Attack", {}, attack},
        {"RankingEquipmentSlot", "Tier", {}, Tiers()},
        {"RankingEquipmentSlot", "Attack", {}, attack},
        {"MinionSkillBox",
         "Grade",
         {},
         Keys({"equipment_rarity_uncommon", "equipment_rarity_rare", "equipment_rarity_epic", "grade_5",
               "grade_6"})},
        {"ItemCell", "Count", {}, Literal(kHeldAmount)},
        // A duel unit's tile keeps its name inside its outline; a duel unit's socket, as the unit
        // detail gives it room, holds why no chip goes there (a hero's four said it past their edges).
        {"VanguardUnitIconSlot", "Name", {}, UnitTypeNames()},
        {"VanguardChipSlotDisplay",
         "Empty/Label",
         {280, 340},
         Keys({"vanguard_chip_unequippable", "vanguard_socket_empty"})},
        {"ContentsContinueCard", "Reward/Count", {}, Literal(kRewardAmount)},
    };
    for (const Case& c : cases)
        for (std::string_view language : engine::kTextLanguages) {
            engine::FontLibrary::Shared().SetLanguage(language);
            for (const std::string& text : Overflowing(c, language))
                ADD_FAILURE() << c.templateName << " " << c.cellSize.x << "x" << c.cellSize.y << " "
                              << c.label << " in " << language << ": " << text;
        }
}

// A hint of a few lines leaves no fragment alone on its last line: each wrapped line is at least a
// third as wide as the widest (the Japanese refinement hint left "ます。" alone, the duel's empty
// enemy list "yet.").
TEST_F(LeastTypeTest, AHintsLastLineIsMoreThanAFragmentInEveryLanguage) {
    constexpr float kLeastShareOfTheWidest = 1.0f / 3;
    struct Hint {
        std::string templateName, label, key;
    };
    const std::vector<Hint> hints = {{"ChipRefinementPopup", "Hint", "chip_refine_desc"},
                                     {"PatrolUI", "Description", "patrol_description"},
                                     {"VanguardInfoPopup Variant", "Message", "vanguard_info_no_enemy"}};
    for (const Hint& hint : hints)
        for (std::string_view language : engine::kTextLanguages) {
            engine::FontLibrary::Shared().SetLanguage(language);
            engine::TemplateErrors errors;
            engine::Node* root = engine::TemplateLibrary::Main().Instantiate(
                hint.templateName, ui_->LayerCanvas(eUIPosition::UI), errors);
            ASSERT_TRUE(root) << hint.templateName;
            engine::Node* node = root->FindDescendant(hint.label);
            ASSERT_TRUE(node) << hint.templateName << " has no " << hint.label;
            for (engine::Node* up = node; up != root; up = up->Parent()) up->SetActive(true);
            root->SetActive(true);
            engine::UiLayout::RebuildNow(root);
            const std::string text = Text(texts_, hint.key, language);
            const engine::TextLayout layout = LayoutIn(*node->GetComponent<engine::UiText>(), text);
            float widest = 0;
            for (const engine::TextLine& line : layout.lines) widest = std::max(widest, line.width);
            for (const engine::TextLine& line : layout.lines)
                EXPECT_GE(line.width, widest * kLeastShareOfTheWidest)
                    << hint.templateName << " " << hint.label << " in " << language << ": " << text;
            root->DestroyImmediate();
        }
}

// Each paragraph of the relic description ends on more than a fragment in Chinese and Japanese,
// which wrap between any two characters: the Chinese first paragraph left 單位。 alone once its
// colon took its full width.
TEST_F(LeastTypeTest, EachParagraphOfTheRelicDescriptionEndsOnMoreThanAFragment) {
    constexpr float kLeastShareOfTheWidest = 1.0f / 3;
    for (std::string_view language : {"zh-TW", "ja"}) {
        engine::FontLibrary::Shared().SetLanguage(language);
        engine::TemplateErrors errors;
        engine::Node* root = engine::TemplateLibrary::Main().Instantiate(
            "RelicDescriptionPopup", ui_->LayerCanvas(eUIPosition::UI), errors);
        ASSERT_TRUE(root);
        engine::Node* node = root->FindDescendant("Body");
        ASSERT_TRUE(node);
        root->SetActive(true);
        engine::UiLayout::RebuildNow(root);
        const std::string text = Text(texts_, "relic_description_body", language);
        for (size_t start = 0; start < text.size();) {
            const size_t end = std::min(text.find('\n', start), text.size());
            const std::string paragraph = text.substr(start, end - start);
            start = end + 1;
            if (paragraph.empty()) continue;
            const engine::TextLayout layout = LayoutIn(*node->GetComponent<engine::UiText>(), paragraph);
            float widest = 0;
            for (const engine::TextLine& line : layout.lines) widest = std::max(widest, line.width);
            for (const engine::TextLine& line : layout.lines)
                EXPECT_GE(line.width, widest * kLeastShareOfTheWidest) << language << ": " << paragraph;
        }
        root->DestroyImmediate();
    }
}

// A unit skin's skill in the skin skill list keeps its damage with its word, with every unit's name
// in every language: the Chinese one left "+5%" alone under "火箭塔 開場即上陣；火箭塔 傷害". The
// Chinese skill of a unit on the field from the start reads on one line, as it did before its
// semicolon took its full width ("火箭塔開場即上陣；火箭塔 / 傷害+5%").
TEST_F(LeastTypeTest, AUnitSkinSkillKeepsItsDamageWithItsWordInEveryLanguage) {
    constexpr engine::Vec2 kRowSize = {1180, 270};  // as the list lays its rows out
    for (std::string_view language : engine::kTextLanguages) {
        engine::FontLibrary::Shared().SetLanguage(language);
        engine::TemplateErrors errors;
        engine::Node* row = engine::TemplateLibrary::Main().Instantiate(
            "UnitSkinSkillRow", ui_->LayerCanvas(eUIPosition::UI), errors);
        ASSERT_TRUE(row);
        row->GetComponent<engine::RectTransform>()->SetSizeDelta(kRowSize);
        row->SetActive(true);
        engine::UiLayout::RebuildNow(row);
        auto* effect = row->FindDescendant("Effect")->GetComponent<engine::UiText>();
        for (const std::string& unit : Keyed("unit_name_")(texts_, language))
            for (const char* key : {"unit_skin_skill_spawn", "unit_skin_skill_card"}) {
                std::string text = Text(texts_, key, language);
                TextUtility::ReplaceAll(text, "{0}", unit);
                TextUtility::ReplaceAll(text, "{{value}}", "5");
                TextUtility::ReplaceAll(text, "{{cardname}}", Text(texts_, "card_name_201112", language));
                const engine::TextLayout layout = LayoutIn(*effect, text);
                EXPECT_EQ(ValueLeftAlone(layout), "") << language << ": " << text;
                if (language == "zh-TW" && std::string_view(key) == "unit_skin_skill_spawn")
                    EXPECT_EQ(layout.lines.size(), 1u) << text;
            }
        row->DestroyImmediate();
    }
}

// A row of the chip stat popup, and of the lists of possible effects, draws its effect below the
// row's shine and above its shadow, at no less than the least size of type: a long effect ran two
// lines over both.
TEST_F(LeastTypeTest, AChipEffectRowHoldsEveryEffectClearOfItsRowsShineAndShadow) {
    // The row's picture: its shine ends 28 below its top, its shadow starts 16 above its foot.
    constexpr float kShineEnd = 28, kShadowStart = 16;
    for (const char* rowTemplate : {"ChipStatLine", "ChipEffectDescSlot Variant"})
        for (std::string_view language : engine::kTextLanguages) {
            engine::FontLibrary::Shared().SetLanguage(language);
            engine::TemplateErrors errors;
            engine::Node* row = engine::TemplateLibrary::Main().Instantiate(
                rowTemplate, ui_->LayerCanvas(eUIPosition::UI), errors);
            ASSERT_TRUE(row) << rowTemplate;
            auto* label = row->FindDescendant("Description")->GetComponent<engine::UiText>();
            auto* box = label->GetNode()->GetComponent<engine::RectTransform>();
            for (const std::string& text : ChipEffects()(texts_, language)) {
                label->SetText(text);
                engine::UiLayout::RebuildNow(row);
                const engine::Rect cell = row->GetComponent<engine::RectTransform>()->WorldRect();
                const float scale = box->WorldRect().h / box->LocalRect().h;
                const engine::TextLayout layout = LayoutIn(*label, text);
                const float bottom =
                    box->WorldRect().Bottom() + (layout.bounds.Bottom() - box->LocalRect().Bottom()) * scale;
                const float top = bottom + layout.bounds.h * scale;
                EXPECT_TRUE(layout.size >= kLeastTypeSize && !BreaksInsideAWord(layout) &&
                            top <= cell.Top() - kShineEnd * scale &&
                            bottom >= cell.Bottom() + kShadowStart * scale)
                    << rowTemplate << " in " << language << ": " << text << " at " << layout.size << " spans "
                    << (cell.Top() - top) / scale << " to " << (bottom - cell.Bottom()) / scale
                    << " in from the row's top and foot";
            }
            row->DestroyImmediate();
        }
}

}  // namespace
}  // namespace cb::testing
