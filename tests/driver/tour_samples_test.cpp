// The tour opens each screen as a player could reach it: the samples it shows a screen with are
// what the screen's own openers would give it.
#include <gtest/gtest.h>

#include "driver/tour_samples.h"
#include "meta/chips/chip.h"
#include "meta/chips/chips_fixture.h"
#include "meta/chips/ui/chip_detail_popup.h"

namespace cb::testing {
namespace {

using TourSamplesTest = ChipsTest;

// The chip detail offers a refinement only for a chip of a refinable rarity: the tour's refinement
// shows one, the player's best when it is one (an Epic chip showed a price of -1).
TEST_F(TourSamplesTest, TheRefinementIsShownOnAChipThatTheChipDetailWouldRefine) {
    const driver::TourSample* sample = driver::FindTourSample("ChipRefinementPopup");
    ASSERT_TRUE(sample && sample->params);
    auto refinedChip = [&]() -> ChipPtr {
        std::optional<UIParams> params = sample->params();
        const ChipPtr* chip = params ? params->Get<ChipPtr>(0) : nullptr;
        return chip ? *chip : nullptr;
    };
    ASSERT_TRUE(chips->ChipInventory().empty());
    ChipPtr made = refinedChip();
    ASSERT_TRUE(made);
    EXPECT_GE(static_cast<int32_t>(made->rarity), ChipDetailPopup::kRefinableRarity) << "an empty inventory";

    Give(51303);  // an attack chip below every refinable rarity
    made = refinedChip();
    ASSERT_TRUE(made);
    EXPECT_GE(static_cast<int32_t>(made->rarity), ChipDetailPopup::kRefinableRarity)
        << "only a chip below them held";
}

}  // namespace
}  // namespace cb::testing
