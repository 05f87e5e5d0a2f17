// The lobby's tab bar on its own template: locked tabs say why, an open tab animates in and opens
// its area's screen, and the bar follows the topmost screen that belongs to a tab.
#include <gtest/gtest.h>

#include <iterator>
#include <map>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/scene/scene.h"
#include "engine/text/font_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "lobby/screens/dungeon_select_ui.h"
#include "shop/screens/shop_main_ui.h"
#include "support/bare_scene.h"
#include "support/text_layout_of.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/tab_unlocks.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_ui.h"
#include "ui/widgets/simple_tab_ui_component.h"
#include "ui/widgets/toggle_menu_button.h"
#include "ui_fixture.h"

namespace cb {

namespace {

// Drives the lobby's tab bar by clicks, by popup notices and by calls from code, then reads back
// the selected tab, the open screens and the badges. The fixture loads the lobby scene and sets
// the unlock rules before it shows the bar, so the bar starts under known conditions: every tab
// but Dungeon is open, and the unlock level is 12. All tests work on that one bar through bar_,
// and the rules are cleared afterwards because they are static. The label test measures text
// instead of clicking.
class BottomTabTest : public testing::UITest {
protected:
    BottomTabTest() {
        // An empty shop screen is enough, since the tests only ask whether it is open.
        AddScreen("ShopMainUI", R"(<Node component="ShopMainUI"/>)");
        testing::LoadBareScene("LobbyScene");
        Frames(2);
        TabUnlocks::SetSource({[](EBottomTabType tab) { return tab != EBottomTabType::Dungeon; },
                               [](EBottomTabType) { return 12; }});
        bar_ = ui_->Show<BottomTabHUD>();
        // Gives the bar a few frames to open and settle on its starting tab before a test acts on
        // it.
        Frames(4);
    }
    ~BottomTabTest() override { TabUnlocks::SetSource({}); }

    BottomTabHUD* bar_ = nullptr;
};

// The screen and the selection change within the click itself; only the animation takes time and
// must be over after a second.
TEST_F(BottomTabTest, AnOpenTabAnimatesInOpensItsScreenAndClosingItMovesTheSelectionBack) {
    ASSERT_NE(bar_, nullptr);
    EXPECT_EQ(bar_->GetCurrentTab(), EBottomTabType::Lobby);
    bar_->OnTabClicked(EBottomTabType::Shop);
    EXPECT_TRUE(bar_->IsAnimating(EBottomTabType::Shop));
    EXPECT_NE(ui_->IsOpened<ShopMainUI>(), nullptr);
    EXPECT_EQ(bar_->GetCurrentTab(), EBottomTabType::Shop);
    Seconds(1);
    EXPECT_FALSE(bar_->IsAnimating(EBottomTabType::Shop));

    ui_->Hide<ShopMainUI>();
    // The bar falls back once the shop has gone, which takes a few frames and not the Hide call
    // alone.
    Frames(3);
    EXPECT_EQ(bar_->GetCurrentTab(), EBottomTabType::Lobby) << "no tab-owning screen left";
}

// A locked tab changes neither the selection nor the open screens. The 12 in the toast is the
// level handed out by the fixture's unlock source.
TEST_F(BottomTabTest, ALockedTabShowsItsToast) {
    bar_->OnTabClicked(EBottomTabType::Dungeon);
    Frames(3);
    ToastUI* toast = ui_->IsOpened<ToastUI>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->_messageText->text, UIText::Format("unlock_level_format", {"12"}));
    EXPECT_EQ(ui_->IsOpened<DungeonSelectUI>(), nullptr);
    EXPECT_EQ(bar_->GetCurrentTab(), EBottomTabType::Lobby);
}

// A click between the two popup notices is ignored. Afterwards SetBottomTab selects the shop tab
// without opening its screen, unlike OnTabClicked, which does both.
TEST_F(BottomTabTest, TheLevelUpPopupSilencesTheBar) {
    bar_->OnLevelUpPopupOpened();
    bar_->OnTabClicked(EBottomTabType::Shop);
    EXPECT_EQ(ui_->IsOpened<ShopMainUI>(), nullptr);
    bar_->OnLevelUpPopupClosed();
    bar_->SetBottomTab(EBottomTabType::Shop);
    EXPECT_EQ(bar_->GetCurrentTab(), EBottomTabType::Shop);
    EXPECT_EQ(ui_->IsOpened<ShopMainUI>(), nullptr) << "selecting from code opens nothing";
}

TEST_F(BottomTabTest, TheHeroDungeonAndGuildTabsFollowTheirBadgeNodes) {
    std::map<EBottomTabType, std::string> nodes;
    for (const auto& tab : bar_->_bottomTabs) {
        auto* dot = tab->button->GetNode()->GetComponent<RedDotComponent>();
        // A tab without a badge is recorded as an empty id, so the shop's lack of one can be
        // checked like the others.
        nodes[tab->tabType] = dot ? dot->NodeID() : "";
    }
    EXPECT_EQ(nodes[EBottomTabType::HeroUpgrade], "Lobby.Character");
    EXPECT_EQ(nodes[EBottomTabType::Dungeon], "Lobby.Dungeon");
    EXPECT_EQ(nodes[EBottomTabType::Guild], "Lobby.Guild");
    EXPECT_EQ(nodes[EBottomTabType::Shop], "") << "the other tabs carry no badge";
}

TEST_F(BottomTabTest, TabWidgetsColourTheChosenTabAndCallTheirOwner) {
    engine::Node* node = ui_->LayerCanvas(eUIPosition::UI)->AddChild("Tabs");
    auto* menu = node->AddChild("Menu")->AddComponent<ToggleMenuButton>();
    auto* image = menu->GetNode()->AddComponent<engine::UiImage>();
    // The button tints only the images in this list, so the image has to be entered before
    // SetSelect.
    menu->_imageList.emplace_back(image);
    menu->SetSelect(false);
    EXPECT_EQ(image->color, (engine::Color{0.4f, 0.4f, 0.4f, 1}));
    menu->SetSelect(true);
    EXPECT_EQ(image->color, engine::Color::White());

    engine::Node* tabNode = node->AddChild("Tab");
    // Inactive until the button and label are wired, so the component finds both when it is first
    // enabled.
    tabNode->SetActive(false);
    auto* button = tabNode->AddComponent<engine::Button>();
    auto* label = tabNode->AddChild("Label")->AddComponent<engine::UiText>();
    auto* tab = tabNode->AddComponent<SimpleTabUiComponent>();
    tab->_button = engine::Ref<engine::Button>(button);
    tab->_label = engine::Ref<engine::UiText>(label);
    tabNode->SetActive(true);
    int clicks = 0;
    tab->Setup("Event", [&] { ++clicks; });
    // Emitting the button's own signal shows that Setup connected the callback to the button and
    // did not merely store it.
    button->onClick.Emit();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(label->text, "Event");
    tab->SetSelected(false);
    EXPECT_EQ(label->color, (engine::Color{0.7f, 0.7f, 0.7f, 1}));
}

// With all seven tabs shown, each label, swelled as its selected tab shows it, stays inside its tab
// at no less than the least size of type in every language: the Japanese ダンジョン took 190 units
// at that size in a box of 173, and drawn larger still it ran past both sides of its tab.
TEST_F(BottomTabTest, EverySelectedLabelStaysInsideItsTabInEveryLanguage) {
    constexpr float kLeastTypeSize = 38;
    ASSERT_NE(bar_, nullptr);
    // Tabs and keys are paired by index below, so the count has to match before the loop starts.
    ASSERT_EQ(bar_->_bottomTabs.size(), 7u);
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    texts.LoadFolder(assets, "text");
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    // The labels' keys in the bar's order, as its template writes them.
    const char* const keys[] = {"tab_shop",    "tab_hero",  "tab_lobby",      "tab_units",
                                "tab_dungeon", "tab_guild", "tab_coming_soon"};
    for (size_t i = 0; i < std::size(keys); ++i) {
        const BottomTabButton* tab = bar_->_bottomTabs[i].Get();
        ASSERT_TRUE(tab->GetNode()->ActiveInHierarchy()) << tab->GetNode()->Name();
        engine::UiText& label = *tab->labelText;
        const float tabWidth = tab->GetNode()->GetComponent<engine::RectTransform>()->WorldRect().w;
        const auto* box = label.GetNode()->GetComponent<engine::RectTransform>();
        // The text is measured in the label's local units but the tab in world units. A box 200
        // wide locally and 100 in the world gives 0.5; text 150 wide with a multiplier of 1.2 is
        // then drawn 150 * 0.5 * 1.2 = 90 wide.
        const float toWorld = box->WorldRect().w / box->LocalRect().w;
        for (std::string_view language : engine::kTextLanguages) {
            // Set before the layout, because the text has to be measured with the fonts of its own
            // language.
            fonts.SetLanguage(language);
            const std::string* text = texts.Find(keys[i], language);
            ASSERT_TRUE(text) << keys[i];
            const engine::TextLayout layout = testing::LayoutIn(label, *text);
            const float drawn = layout.bounds.w * toWorld * tab->labelScaleMultiplier;
            // All three are needed: text can fit its box only by shrinking below the least size,
            // or fit at rest and still pass the tab's sides once swelled.
            EXPECT_TRUE(layout.fits && layout.size >= kLeastTypeSize && drawn <= tabWidth)
                << language << ": " << *text << " at " << layout.size << " is " << drawn
                << " wide in a tab of " << tabWidth;
        }
    }
    // The font library is shared, so the language is put back for later tests.
    fonts.SetLanguage("en");
}

}  // namespace
}  // namespace cb
