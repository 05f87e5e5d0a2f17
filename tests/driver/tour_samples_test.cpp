// The tour opens each screen as a player could reach it: the samples it shows a screen with are
// what the screen's own openers would give it.
#include <gtest/gtest.h>

#include "driver/tour_samples.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_manager.h"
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

// The synthesis confirmation shows the syntheses its button would run: the chip service's own list,
// rebuilt, and none at all (the button only toasts) while nothing can be combined. Opened without
// the list, the popup once stood empty on an account that held chips to combine.
TEST_F(TourSamplesTest, TheSynthesisIsShownOnTheChipServicesOwnListOfSyntheses) {
    const driver::TourSample* sample = driver::FindTourSample("CompositionCheckPopup");
    ASSERT_TRUE(sample && sample->params);
    EXPECT_FALSE(sample->params()) << "nothing to combine";

    constexpr int32_t kRareHelmet = 52101;
    Give(kRareHelmet, 4);
    EXPECT_FALSE(sample->params()) << "four of a kind";
    Give(kRareHelmet, 1);
    std::optional<UIParams> params = sample->params();
    ASSERT_TRUE(params);
    auto* const* shown = params->Get<std::vector<SynthesizeDtos>*>(0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, &chips->GetCompositionAvailableChipsDTO());
    ASSERT_EQ((*shown)->size(), 1u);
    EXPECT_EQ((*shown)->front().SynthCount, 1);
}

// The gear tab's filter is a list at its button: the tour shows it over the equipment screen, and
// with no equipment screen open there is no button to open it at. Opened by name over the lobby,
// the list once stood at no button of anything.
TEST_F(TourSamplesTest, TheGearFilterIsShownOverTheEquipmentScreenItsButtonIsOn) {
    const driver::TourSample* sample = driver::FindTourSample("EquipmentTypeFilterPopupLiteUI");
    ASSERT_TRUE(sample && sample->params);
    EXPECT_EQ(sample->over, "EquipmentPopup");
    EXPECT_FALSE(sample->params()) << "no equipment screen open";
}

}  // namespace
}  // namespace cb::testing
