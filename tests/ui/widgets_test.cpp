// The item cell, the stars and the rarity label on markup of their own.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/rarity_label_component.h"
#include "ui/widgets/star_rating_component.h"
#include "ui_fixture.h"

namespace cb {
namespace {

class WidgetsTest : public testing::UITest {
protected:
    WidgetsTest() {
        AddScreen("TestItemCell", R"(<Node component="ItemDisplayComponent">
            <Image ref="_itemRarityBackground"/>
            <Button ref="_itemButton"><Image ref="_itemIcon"/></Button>
            <Text ref="_itemCountText"/>
          </Node>)");
        AddScreen("TestStars",
                  R"(<Row component="StarRatingComponent" _yellowStar="Y" _grayStar="G" _redStar="R">
            <Image ref="_starImages"/><Image ref="_starImages"/><Image ref="_starImages"/>
            <Image ref="_starImages"/><Image ref="_starImages"/>
          </Row>)");
    }
};

TEST_F(WidgetsTest, AReusedCellForgetsThePreviousItemsPictures) {
    auto* cell = engine::TemplateLibrary::Main()
                     .Instantiate("TestItemCell", nullptr)
                     ->GetComponent<ItemDisplayComponent>();
    Frames(1);
    cell->SetupItem(ECurrencyType::Gold, 1200);
    EXPECT_FALSE(cell->_itemIcon->sprite.empty());
    EXPECT_FALSE(cell->_itemRarityBackground->sprite.empty());
    EXPECT_EQ(cell->_itemCountText->text, "1200") << "plain digits, no grouping";
    cell->SetupItem(ECurrencyType::ArkRareGachaKey, 5, nullptr);
    EXPECT_EQ(cell->_itemIcon->sprite, "") << "a row-less item kept the gold picture";
    EXPECT_EQ(cell->_itemRarityBackground->sprite, "");

    cell->SetShowCountText(false);
    cell->UpdateAmount(5);
    EXPECT_FALSE(cell->_itemCountText->GetNode()->ActiveSelf());

    int clicks = 0;
    cell->OnItemClicked.Connect(cell, [&](ECurrencyType, int) { ++clicks; });
    cell->SetShowDetailPopup(false);
    cell->_itemButton->onClick.Emit();
    cell->SetInteractable(false);
    cell->OnClicked();
    EXPECT_EQ(clicks, 1) << "a cell that is not interactable raises nothing";

    SetupOrHide(cell, ECurrencyType::Gold, 0);
    EXPECT_FALSE(cell->GetNode()->ActiveSelf());
    SetupOrHide(cell, ECurrencyType::Gold, 1);
    EXPECT_TRUE(cell->GetNode()->ActiveSelf());
}

TEST_F(WidgetsTest, StarsFollowTheRank) {
    auto* stars = engine::TemplateLibrary::Main()
                      .Instantiate("TestStars", nullptr)
                      ->GetComponent<StarRatingComponent>();
    auto shown = [&] {
        std::string row;
        for (auto& star : stars->_starImages) row += star->GetNode()->ActiveSelf() ? star->sprite : "-";
        return row;
    };
    const std::pair<int, const char*> ranks[] = {{0, "GGGGG"}, {5, "YYYYY"}, {7, "RRYYY"}, {10, "RRRRR"}};
    for (auto [rank, expected] : ranks) {
        stars->SetRank(rank);
        EXPECT_EQ(shown(), expected) << "rank " << rank;
    }
    const std::tuple<int, int, const char*> fills[] = {{3, 5, "YYYGG"}, {7, 3, "YYY--"}, {2, -1, "-----"}};
    for (auto [filled, max, expected] : fills) {
        stars->SetStars(filled, max);
        EXPECT_EQ(shown(), expected) << filled << " of " << max;
    }
}

TEST_F(WidgetsTest, RarityNamesOffTheScaleReadDefault) {
    EXPECT_EQ(RarityLabelComponent::GetRarityDisplayName(static_cast<EChipRarityType>(9)), "Default");
    EXPECT_EQ(RarityLabelComponent::GetRarityDisplayNameByEquipment(EquipmentRarity::Rare),
              UIText::Get("grade_3"));
}

}  // namespace
}  // namespace cb
