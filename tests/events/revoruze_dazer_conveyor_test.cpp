// The RevoruzeDazer conveyor built from its layout: the track measured from the boxes' places, the
// first fill along the chain of rows, an advance that wraps the leaving box to the hidden top, a
// chain that ends, a new band laid over the upper positions, and a box's cells and price label.
#include <gtest/gtest.h>

#include <map>

#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "events/revoruze_dazer/revoruze_dazer_conveyor_controller.h"
#include "events/revoruze_dazer/revoruze_dazer_slot_item_ui.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/item_display_component.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using P = EConveyorSeqPos;

class RevoruzeDazerConveyorTest : public UITest {
protected:
    RevoruzeDazerConveyorTest() {
        LoadTemplateFoldersOnce({"events/revoruze_dazer"});
        screen = engine::TemplateLibrary::Main().Instantiate("RevoruzeDazerEventUI",
                                                             ui_->LayerCanvas(eUIPosition::Popup));
        conveyor = screen ? screen->GetComponentInChildren<RevoruzeDazerConveyorController>(true) : nullptr;
    }
    void RunUntilDone(const engine::Task<>& task) {
        for (int i = 0; i < 600 && !task.IsDone(); ++i) Frames(1);
        ASSERT_TRUE(task.IsDone());
    }
    ~RevoruzeDazerConveyorTest() override {
        if (screen) screen->DestroyImmediate();
    }
    // Rows first..last in a chain; the last has no next row.
    void Chain(int32_t first, int32_t last) {
        for (int32_t i = first; i <= last; ++i) {
            RevoruzeDazerTableDataData row;
            row.index = i;
            row.currencyType = {C::Gold, C::Gem};
            row.amount = {100 * i, 0};
            row.isFree = i % 2 == 0;
            row.LinkPID = row.isFree ? "" : "cb_revoruze_" + std::to_string(i);
            rows[i] = row;
            next[i] = i < last ? i + 1 : -1;
        }
    }
    void Start(int32_t startRow) {
        conveyor->Initialize([this](int32_t i) { return rows.contains(i) ? &rows.at(i) : nullptr; },
                             [this](int32_t i) { return next.contains(i) ? next.at(i) : -1; }, startRow);
    }
    std::vector<int32_t> Shown() const {
        std::vector<int32_t> out;
        for (P pos : {P::BottomDummy, P::BottomAction, P::CornerBottom, P::CornerTop, P::TopMid, P::TopLeft,
                      P::TopMaskOut})
            out.push_back(conveyor->GetSheetIdxAtPos(pos));
        return out;
    }

    engine::Node* screen = nullptr;
    RevoruzeDazerConveyorController* conveyor = nullptr;
    std::map<int32_t, RevoruzeDazerTableDataData> rows;
    std::map<int32_t, int32_t> next;
};

TEST_F(RevoruzeDazerConveyorTest, TheChainFillsTheTrackAndAnAdvanceWrapsTheLeavingBox) {
    ASSERT_NE(conveyor, nullptr);
    Chain(10, 30);
    Start(10);
    ASSERT_TRUE(conveyor->IsMeasured()) << "four boxes above and three below";
    EXPECT_EQ(Shown(), (std::vector<int32_t>{-1, 10, 11, 12, 13, 14, 15}));
    RunUntilDone(conveyor->AdvanceAsync(true));
    EXPECT_EQ(Shown(), (std::vector<int32_t>{10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(conveyor->GetNextActionSheetIdx(), 11);
}

TEST_F(RevoruzeDazerConveyorTest, AnEndedChainLeavesEmptyBoxesAndANewBandTakesTheUpperPositions) {
    ASSERT_NE(conveyor, nullptr);
    Chain(10, 12);
    Start(10);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{-1, 10, 11, 12, -1, -1, -1}));
    Chain(50, 60);
    conveyor->OverrideNewSequenceFromPos(P::TopMid, 50);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{-1, 10, 11, 12, 50, 51, 52}));
    conveyor->RebindOffscreenContainers(57);
    EXPECT_EQ(conveyor->GetSheetIdxAtPos(P::TopMaskOut), 57);
}

// A pair of amount 0 hides its cell; without the store a paid box shows its product id.
TEST_F(RevoruzeDazerConveyorTest, ABoxHidesAnEmptyPairAndNamesItsProductWithoutAStore) {
    ASSERT_NE(conveyor, nullptr);
    Chain(10, 30);
    Start(11);
    auto* box = conveyor->_slots[0].Get();
    box->Bind(&rows.at(11), false);
    ASSERT_GE(box->_itemDisplaysNormal.size(), 2u);
    EXPECT_TRUE(box->_itemDisplaysNormal[0]->GetNode()->ActiveSelf());
    EXPECT_FALSE(box->_itemDisplaysNormal[1]->GetNode()->ActiveSelf());
    ASSERT_TRUE(box->_paidLabel && box->_paidAmountText);
    EXPECT_TRUE(box->_paidLabel->ActiveSelf());
    EXPECT_EQ(box->_paidAmountText->text, "cb_revoruze_11");
    box->SetClaimed(true);
    EXPECT_FALSE(box->_paidLabel->ActiveSelf());
}

}  // namespace
}  // namespace cb::testing
