// The badge tree on its own: links, propagation, events and the configuration's checks.
#include <gtest/gtest.h>

#include "core/data/shared_enums.h"
#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/equipment/equipment_badges.h"
#include "ui/badges/red_dot_config_data.h"

namespace cb {
namespace {

// Gives each test a fresh tree and a log of its state changes in the order they were announced.
// Built from null, the tree still holds its essential nodes: some tests below light ids they never
// create.
class RedDotTreeTest : public engine::testing::FrameTest {
protected:
    void SetUp() override {
        dots = engine::Node::Create("Badges")->AddComponent<RedDotManager>();
        dots->BuildTreeForTest(nullptr);
        // Connected after the build, so the log starts empty whatever the build announces.
        dots->OnRedDotStateChanged.Connect(
            dots, [this](const std::string& id, bool on) { events.push_back(id + (on ? " on" : " off")); });
    }

    RedDotManager* dots = nullptr;
    std::vector<std::string> events;
};

// Both leaves share the parent Lobby.Quest, which stays lit while at least one of them is.
TEST_F(RedDotTreeTest, ALeafLightsItsAncestorsFirstAndASiblingKeepsThemLit) {
    dots->CreateNodeHierarchy("Lobby.Quest.Daily");
    dots->CreateNodeHierarchy("Lobby.Quest.Guide");
    dots->SetRedDotActive("Lobby.Quest.Daily", true);
    // The announcements run from the nearest ancestor up to the root, and the leaf comes last, so
    // a listener hearing the leaf finds its ancestors already announced.
    EXPECT_EQ(events, (std::vector<std::string>{"Lobby.Quest on", "Lobby on", "Lobby.Quest.Daily on"}));
    dots->SetRedDotActive("Lobby.Quest.Guide", true);
    events.clear();
    dots->SetRedDotActive("Lobby.Quest.Daily", false);
    // Guide still holds Lobby.Quest and Lobby lit, so their state does not change and only the
    // leaf is announced.
    EXPECT_EQ(events, (std::vector<std::string>{"Lobby.Quest.Daily off"}));
    EXPECT_TRUE(dots->IsRedDotActive("Lobby.Quest"));
}

TEST_F(RedDotTreeTest, AnInnerNodeSetDirectlyHoldsUntilAChildChanges) {
    dots->SetRedDotActive("Lobby.TreasureBox", true);
    EXPECT_TRUE(dots->IsRedDotActive("Lobby.TreasureBox"));
    dots->SetRedDotActive("Lobby.TreasureBox.Normal", true);
    // A child's change works the parent out again from its children. With Normal off no child is
    // lit, so the light set directly on the parent is lost.
    dots->SetRedDotActive("Lobby.TreasureBox.Normal", false);
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.TreasureBox"));
}

// Setting an unknown id neither creates the node nor announces anything, so callers create the
// node first and then set it.
TEST_F(RedDotTreeTest, AMissingIdIsIgnoredUntilCreated) {
    dots->SetRedDotActive("Lobby.Nowhere", true);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.Nowhere"));
    dots->CreateNodeHierarchy("Lobby.Nowhere");
    dots->SetRedDotActive("Lobby.Nowhere", true);
    EXPECT_TRUE(dots->IsRedDotActive("Lobby.Nowhere"));
}

TEST_F(RedDotTreeTest, TheEssentialTableLinksItsExceptionsAndTheRelicUnderTheUnitTab) {
    struct Case {
        const char* leaf;
        std::vector<const char*> lit;
    };
    // The dotted id does not decide the parent: ChipSynthesis hangs under ChipTab, and the
    // Vanguard Pass under its Shop, though neither id names that node. Each list holds the
    // ancestors checked, not the whole chain; the Vanguard row, for one, says nothing of Lobby.
    for (const Case& c :
         {Case{"Lobby.Character.ChipSynthesis", {"Lobby.Character.ChipTab", "Lobby.Character", "Lobby"}},
          Case{"Lobby.Vanguard.Pass", {"Lobby.Vanguard.Shop", "Lobby.Vanguard"}},
          Case{"Lobby.Upgrade.Unit.Relic", {"Lobby.Upgrade.Unit", "Lobby.Upgrade", "Lobby"}},
          Case{"Lobby.Headquarter.BunkerUpgrade.Skill.DodgeChance",
               {"Lobby.Headquarter.BunkerUpgrade.Skill", "Lobby.Headquarter"}}}) {
        dots->SetRedDotActive(c.leaf, true);
        for (const char* ancestor : c.lit)
            EXPECT_TRUE(dots->IsRedDotActive(ancestor)) << c.leaf << " " << ancestor;
        // Switched off again so the next row starts dark; Lobby is an ancestor in more than one
        // row.
        dots->SetRedDotActive(c.leaf, false);
        for (const char* ancestor : c.lit)
            EXPECT_FALSE(dots->IsRedDotActive(ancestor)) << c.leaf << " " << ancestor;
    }
}

TEST_F(RedDotTreeTest, TheWorkshopSpellsTwoSlotsShortWhileThePromotionsSpellThemOut) {
    struct Case {
        EquipmentType slot;
        const char* workshop;
        const char* promotion;
    };
    // Shield is spelled alike in both families, while EnergyCore becomes Core and Boots becomes
    // Shoes in the workshop ids. Building both ids from the enum's name would miss those two
    // nodes.
    for (const Case& c : {Case{EquipmentType::Shield, "Lobby.Character.Workshop.Shield",
                               "Lobby.Character.Workshop.Promotion.Shield"},
                          Case{EquipmentType::EnergyCore, "Lobby.Character.Workshop.Core",
                               "Lobby.Character.Workshop.Promotion.EnergyCore"},
                          Case{EquipmentType::Boots, "Lobby.Character.Workshop.Shoes",
                               "Lobby.Character.Workshop.Promotion.Boots"}}) {
        auto* gear = FeatureBadges::In<EquipmentBadges>(dots);
        ASSERT_TRUE(gear);
        // A set on a missing id is dropped, so both nodes must exist before the badges are
        // switched.
        dots->CreateNodeHierarchy(c.workshop);
        dots->CreateNodeHierarchy(c.promotion);
        gear->SetWorkshopRedDot(c.slot, true);
        EXPECT_TRUE(dots->IsRedDotActive(c.workshop)) << c.workshop;
        // The promotion node lies beneath the workshop's, so this shows that the slot's own badge
        // does not spill over to it.
        EXPECT_FALSE(dots->IsRedDotActive(c.promotion)) << c.promotion;
        gear->SetPromotionRedDot(c.slot, true);
        EXPECT_TRUE(dots->IsRedDotActive(c.promotion)) << c.promotion;
        gear->SetWorkshopRedDot(c.slot, false);
        gear->SetPromotionRedDot(c.slot, false);
        // The shared parent goes dark only when both badges are out, which also leaves the next
        // row a dark start.
        EXPECT_FALSE(dots->IsRedDotActive("Lobby.Character.Workshop")) << c.workshop;
    }
}

TEST(RedDotConfigData, ValidationAndTheTreeTextStopOnLoops) {
    RedDotConfigData config;
    // The display name repeats the id, which is why each id appears twice in the tree text below.
    auto row = [](const char* id, const char* parent) {
        RedDotNodeData data;
        data._nodeID = id;
        data._displayName = id;
        data._parentNodeID = parent;
        return data;
    };
    EXPECT_TRUE(config.AddNode(row("Lobby", "")));
    EXPECT_TRUE(config.AddNode(row("Lobby.Shop", "Lobby")));
    // Refused as a repeated id; the next row is refused for its empty id. Neither leaves a trace,
    // as the structure and the text below show.
    EXPECT_FALSE(config.AddNode(row("Lobby.Shop", "Lobby")));
    EXPECT_FALSE(config.AddNode(row("", "Lobby")));
    EXPECT_TRUE(config.ValidateNodeStructure());
    // A header line, then one line per node, indented by two spaces for each level below the root.
    EXPECT_EQ(config.GetTreeStructureString(),
              "레드닷 트리 구조:\nLobby (Lobby) [OFF]\n  Lobby.Shop (Lobby.Shop) [OFF]\n");

    // A repeated id whose row names itself as parent: invalid, and printing it ends.
    config.Nodes().push_back(row("Lobby", "Lobby"));
    // AddNode refuses a repeated id, so the bad row was pushed straight into the list. For the
    // text it is enough that the call returns with something in it.
    EXPECT_FALSE(config.ValidateNodeStructure());
    EXPECT_FALSE(config.GetTreeStructureString().empty());

    // Removal succeeds although the id is repeated and Lobby.Shop still names it as parent; an id
    // that was never added gives false.
    EXPECT_TRUE(config.RemoveNode("Lobby"));
    EXPECT_FALSE(config.RemoveNode("Lobby.Nowhere"));
}

}  // namespace
}  // namespace cb
