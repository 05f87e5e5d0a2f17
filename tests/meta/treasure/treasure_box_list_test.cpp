// The treasure box list screen on its own templates: what it tells the stage tabs, whose notice
// every screen with tabs hears, as it opens, and how its rows hold their texts and their selection.
#include <gtest/gtest.h>

#include <regex>

#include "engine/assets/string_table.h"
#include "engine/text/font_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/minions/minion_templates.h"
#include "meta/treasure/screens/treasure_box_list_ui.h"
#include "meta/treasure/stage_type_tap_component.h"
#include "support/text_layout_of.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

struct TabsHeard : engine::Component {
    std::vector<EStageType> types;
    void OnChanged(EStageType type) { types.push_back(type); }
};

class TreasureBoxListTest : public UITest {
protected:
    TreasureBoxListTest() { AddTemplateFolders({"treasure"}); }
};

// The lobby switches its ladder on every notice: a list opened for elite stages that first
// announced normal ones moved the lobby off its elite stage and back to the highest one.
TEST_F(TreasureBoxListTest, OpeningForEliteStagesAnnouncesOnlyElite) {
    auto* heard = engine::Node::Create("tabs heard")->AddComponent<TabsHeard>();
    StageTypeTapComponent::OnStageTypeChanged().Connect(heard, &TabsHeard::OnChanged);
    for (const UIParams& params : {UIParams{EStageType::Elite}, UIParams{EStageType::Elite, int32_t{3002}}}) {
        heard->types.clear();
        auto* list = ui_->Show<TreasureBoxListUI>(params);
        Frames(2);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->ShownStageType(), EStageType::Elite);
        EXPECT_EQ(heard->types, (std::vector<EStageType>{EStageType::Elite})) << params.Count();
        ui_->Hide(list);
        Frames(2);
    }
}

// Every stage's name shows at the size of the others in every language (the long ones were fitted
// down to two thirds of it beside their neighbours), every clear status fits its box at the least
// size of type or more (a clear with some health lost ran out of it in English and Korean) and clear
// of the first box, and the selected row, grown to 1.05, keeps clear of the list's sides (it reached
// past them).
TEST_F(TreasureBoxListTest, ARowHoldsEveryStageNameAtOneSizeAndItsSelectionInsideTheList) {
    constexpr float kLeastSize = 38, kLeastRoom = 12;
    auto* list = ui_->Show<TreasureBoxListUI>(UIParams{EStageType::Normal});
    Frames(2);
    ASSERT_TRUE(list && list->_content && list->_scrollView && list->_scrollView->viewport);
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(list->_rowPrefab, list->_content.Get());
    auto* row = node ? node->GetComponent<TreasureBoxStageItem>() : nullptr;
    ASSERT_TRUE(row && row->_stageNameText && row->_clearStatusText);
    engine::UiLayout::RebuildNow(list->GetNode());

    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    const std::regex stageName("stage_name_[0-9]+");
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string shownLanguage = fonts.Language();
    engine::UiText& name = *row->_stageNameText;
    engine::UiText& status = *row->_clearStatusText;
    // A status keeps the look's gap to the first box beside it (the Japanese perfect clear touched it).
    constexpr float kGap = 24;
    auto* statusBox = status.GetNode()->GetComponent<engine::RectTransform>();
    const float scale = statusBox->WorldRect().w / statusBox->LocalRect().w;
    engine::Node* firstBoxNode = node->FindDescendant("FirstClear");
    ASSERT_TRUE(firstBoxNode && firstBoxNode->FindDescendant("Box"));
    const engine::Rect firstBox =
        firstBoxNode->FindDescendant("Box")->GetComponent<engine::RectTransform>()->WorldRect();
    int names = 0;
    for (std::string_view language : engine::kTextLanguages) {
        fonts.SetLanguage(language);
        for (const std::string& key : texts.Keys()) {
            if (!std::regex_match(key, stageName)) continue;
            const std::string& text = *texts.Find(key, language);
            const engine::TextLayout layout = testing::LayoutIn(name, text);
            EXPECT_TRUE(layout.fits && layout.size == name.size && layout.lines.size() == 1)
                << key << " in " << language << ": " << text << " at " << layout.size;
            ++names;
        }
        for (const char* key : {"perfect_clear", "stage_clear_with_health", "stage_clear_completed"}) {
            std::string text = *texts.Find(key, language);
            if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, "100");
            const engine::TextLayout layout = testing::LayoutIn(status, text);
            EXPECT_TRUE(layout.fits && layout.size >= kLeastSize && !testing::BreaksInsideAWord(layout))
                << key << " in " << language << ": " << text << " at " << layout.size;
            const float right = statusBox->WorldRect().Left() +
                                (layout.bounds.Right() - statusBox->LocalRect().Left()) * scale;
            EXPECT_GE((firstBox.Left() - right) / scale, kGap)
                << key << " in " << language << ": " << text << " meets the first box";
        }
    }
    fonts.SetLanguage(shownLanguage);
    EXPECT_GT(names, 300);

    auto* rect = node->GetComponent<engine::RectTransform>();
    node->SetLocalScale(TreasureBoxStageItem::kSelectedScale);
    const engine::Rect grown = rect->WorldRect();
    const engine::Rect view = list->_scrollView->viewport->WorldRect();
    EXPECT_GE(grown.Left() - view.Left(), kLeastRoom);
    EXPECT_GE(view.Right() - grown.Right(), kLeastRoom);
}

// The locked elite tab's name keeps clear of its lock in every language, as on the lobby's tabs.
TEST_F(TreasureBoxListTest, TheLockedEliteTabsNameKeepsClearOfItsLock) {
    constexpr float kClear = 8;
    auto* list = ui_->Show<TreasureBoxListUI>(UIParams{EStageType::Normal});
    Frames(2);
    ASSERT_NE(list, nullptr);
    engine::Node* tab = list->GetNode()->FindDescendant("EliteTab");
    ASSERT_NE(tab, nullptr);
    engine::UiLayout::RebuildNow(tab);
    EXPECT_EQ(testing::TextsNearingMark(*tab, "Label", "Lock", "patrol_elite_title", kClear),
              std::vector<std::string>{});
}

}  // namespace
}  // namespace cb::testing
