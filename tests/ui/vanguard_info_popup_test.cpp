// The duel mode's information popup in its two templates: the one the mode's buttons open shows the
// tab it is asked for (the enemies when none), and the one set to its rules alone shows the rules,
// with no tab to switch, whatever tab it is asked for.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/ui_image.h"
#include "modes/vanguard/screens/vanguard_info_popup.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// The popup's every part with the rules-only flag set: the tabs are there to be hidden.
constexpr const char* kTabsSetToRulesOnly = "VanguardInfoPopupTabsRulesOnly";
// The enemies' panel starts active and the rules' panel inactive, the reverse of what the flag
// asks for. The popup has to switch both itself, so the test cannot pass on the template's
// starting state.
constexpr const char* kTabsSetToRulesOnlyMarkup = R"(
<Node component="VanguardInfoPopup" _rulesOnly="true">
  <Group ref="_backgroundGroup"><Button ref="_backgroundButton"/></Group>
  <Node name="Panel" ref="_popupContainer">
    <Text ref="_titleText"/>
    <Node name="Tabs">
      <Image ref="_tabIndicatorImage" name="Bar"/>
      <Button name="Enemies" ref="_enemiesTabButton"><Text ref="_enemiesTabText"/></Button>
      <Button name="Rules" ref="_rulesTabButton"><Text ref="_rulesTabText"/></Button>
      <Node name="EnemiesMark" ref="_enemiesIndicator"/>
      <Node name="RulesMark" ref="_rulesIndicator"/>
    </Node>
    <Node ref="_enemiesPanel" name="EnemiesPanel"><Node ref="_noEnemyOverlay" name="NoEnemy"/></Node>
    <Node ref="_rulesPanel" name="RulesPanel" active="false"/>
  </Node>
</Node>)";

class VanguardInfoPopupTest : public UITest {
protected:
    // The game's own templates come from the folder, and the test's extra one is added beside them
    // under a name of its own.
    VanguardInfoPopupTest() {
        LoadTemplateFoldersOnce({"vanguard"});
        AddScreen(kTabsSetToRulesOnly, kTabsSetToRulesOnlyMarkup);
    }

    // Without a tab the parameters stay empty, so the popup's own default is what gets tested. The
    // result may be null, which the callers check before using it.
    VanguardInfoPopup* Open(const char* templateName, std::optional<VanguardInfoTab> tab) {
        UIParams params;
        if (tab) params.Add(*tab);
        VanguardInfoPopup* popup = ui_->ShowWithPrefab<VanguardInfoPopup>(templateName, params);
        Frames(2);
        return popup;
    }

    // A missing node counts as not shown, so the same check serves a template that leaves the tabs
    // out. Looking at the whole hierarchy also covers a node that is active itself inside a hidden
    // parent, as NoEnemy is inside EnemiesPanel.
    static bool Shown(VanguardInfoPopup& popup, const char* name) {
        const engine::Node* node = popup.GetNode()->FindDescendant(name);
        return node && node->ActiveInHierarchy();
    }
};

TEST_F(VanguardInfoPopupTest, TheModesTemplateShowsTheTabAskedForWithTheEnemiesFirst) {
    struct Case {
        std::optional<VanguardInfoTab> asked;
        VanguardInfoTab shown;
        // The expected horizontal scale of the tab indicator: 1 under the enemies' tab and -1, a
        // mirrored image, under the rules' tab.
        float mirror;
    };
    // The enemies are asked for again after the rules, so the indicator is also seen unmirrored
    // after a round in which it was mirrored.
    for (const Case& c : std::vector<Case>{{std::nullopt, VanguardInfoTab::Enemies, 1},
                                           {VanguardInfoTab::Rules, VanguardInfoTab::Rules, -1},
                                           {VanguardInfoTab::Enemies, VanguardInfoTab::Enemies, 1}}) {
        SCOPED_TRACE(c.asked ? engine::EnumName(*c.asked) : "no tab");
        VanguardInfoPopup* popup = Open(VanguardInfoPopup::kTemplateName, c.asked);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->CurrentTab(), c.shown);
        const bool enemies = c.shown == VanguardInfoTab::Enemies;
        EXPECT_EQ(Shown(*popup, "EnemiesPanel"), enemies);
        // The overlay lies inside the enemies' panel, so it can only show together with it.
        EXPECT_EQ(Shown(*popup, "NoEnemy"), enemies) << "no source names the season's enemies";
        EXPECT_EQ(Shown(*popup, "RulesPanel"), !enemies);
        EXPECT_TRUE(Shown(*popup, "Enemies") && Shown(*popup, "Rules")) << "both tabs can be chosen";
        EXPECT_FLOAT_EQ(popup->_tabIndicatorImage->GetNode()->LocalScale().x, c.mirror);
        // Closes by type although the popup was opened by template name. The frames let it go
        // before the next case opens.
        ui_->Hide<VanguardInfoPopup>();
        Frames(3);
    }
}

TEST_F(VanguardInfoPopupTest, ARulesOnlyTemplateShowsTheRulesAloneWhateverTabIsAskedFor) {
    // Two templates with two requests each make four rounds, and all of them must end on the
    // rules. Asking for the enemies checks that the flag wins over the parameter.
    for (const char* templateName : {"VanguardInfoPopup", kTabsSetToRulesOnly})
        for (std::optional<VanguardInfoTab> asked :
             {std::optional<VanguardInfoTab>{}, std::optional{VanguardInfoTab::Enemies}}) {
            SCOPED_TRACE(std::string(templateName) +
                         (asked ? " asked for the enemies" : " asked for no tab"));
            VanguardInfoPopup* popup = Open(templateName, asked);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->CurrentTab(), VanguardInfoTab::Rules);
            EXPECT_TRUE(Shown(*popup, "RulesPanel"));
            // The two tab buttons, their marks, the enemies' panel and its overlay. In the test's
            // own template all six exist, so there the check proves that they were hidden and not
            // merely absent.
            for (const char* other :
                 {"Enemies", "Rules", "EnemiesMark", "RulesMark", "EnemiesPanel", "NoEnemy"})
                EXPECT_FALSE(Shown(*popup, other)) << other << " shows beside the rules";
            ui_->Hide<VanguardInfoPopup>();
            Frames(3);
        }
}

}  // namespace
}  // namespace cb::testing
