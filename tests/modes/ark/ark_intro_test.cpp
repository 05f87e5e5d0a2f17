// The Ark intro's milestone total: one cell a currency in the order each first comes, the refining
// currency and the season token left out; and the ban rows' note that nothing is banned.
#include <gtest/gtest.h>

#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "modes/ark/ark_tables.h"
#include "modes/ark/ui/info/ark_info_popups.h"
#include "modes/ark/ui/lobby/ark_intro_panel.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

TEST(ArkIntroRules, MilestonesSumByCurrencyInFirstOrderWithoutRefiningAndToken) {
    const ArkStageRewardDataSO rows[] = {{1, 5, C::ArkGem, 10},    {2, 10, C::RefineCurrency, 50},
                                         {3, 20, C::ArkGold, 300}, {4, 30, C::ArkCurrency, 7},
                                         {5, 40, C::ArkGem, 15},   {6, 50, C::ArkEpicGachaKey, 1}};
    std::vector<const ArkStageRewardDataSO*> milestones;
    for (const ArkStageRewardDataSO& row : rows) milestones.push_back(&row);
    milestones.push_back(nullptr);
    const std::vector<std::pair<C, int32_t>> expected = {
        {C::ArkGem, 25}, {C::ArkGold, 300}, {C::ArkEpicGachaKey, 1}};
    EXPECT_EQ(ArkIntroPanel::SumMilestoneRewards(milestones), expected);
    EXPECT_TRUE(ArkIntroPanel::SumMilestoneRewards({}).empty());
}

class ArkBanRowTest : public engine::testing::FrameTest {
protected:
    engine::Node* row = engine::Node::Create("Row");
    engine::Node* note = engine::Node::Create("None");
    ArkBanRowTest() {
        for (const char* name : {"Cell1", "Cell2"}) {
            engine::Node* cell = engine::Node::Create(name);
            cell->AddComponent<ArkBanSlot>();
            cell->SetParent(row, false);
        }
    }
    bool CellShown(int index) const { return row->Children()[index]->ActiveSelf(); }
};

// The note stands where no cell is left: with no bans, and with bans that name no unit, whose
// cells hide themselves.
TEST_F(ArkBanRowTest, TheNoteShowsExactlyWhenNoCellIsLeft) {
    const struct {
        std::vector<std::string> units;
        bool noteShown;
    } cases[] = {{{}, true}, {{"NoSuchUnit"}, true}, {{"Thor"}, false}, {{"NoSuchUnit", "Carrier"}, false}};
    for (const auto& c : cases) {
        FillBanRow(row, note, c.units);
        EXPECT_EQ(note->ActiveSelf(), c.noteShown) << ::testing::PrintToString(c.units);
        EXPECT_NE(CellShown(0) || CellShown(1), c.noteShown) << ::testing::PrintToString(c.units);
    }
}

}  // namespace
}  // namespace cb::testing
