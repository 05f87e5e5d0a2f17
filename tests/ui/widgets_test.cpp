// The item cell, the stars and the rarity label on markup of their own.
#include <gtest/gtest.h>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/kit/target_display_component.h"
#include "meta/chips/chip.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "player/tables/currency_tables.h"
#include "support/text_layout_of.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/rarity_label_component.h"
#include "ui/widgets/star_rating_component.h"
#include "ui_fixture.h"

namespace cb {
namespace {

class WidgetsTest : public testing::UITest {
protected:
    // The two templates are the smallest markup the tests need. Each `ref` carries the name of the
    // component field the tests read afterwards, so renaming a field means renaming it here too.
    WidgetsTest() {
        AddScreen("TestItemCell", R"(<Node component="ItemDisplayComponent">
            <Image ref="_itemRarityBackground"/>
            <Button ref="_itemButton"><Image ref="_itemIcon"/></Button>
            <Text ref="_itemCountText"/>
          </Node>)");
        // Five images share one ref, and the rank test walks them as the collection `_starImages`.
        // The sprites are called Y, G and R so that a row of stars can be compared as a short
        // string.
        AddScreen("TestStars",
                  R"(<Row component="StarRatingComponent" _yellowStar="Y" _grayStar="G" _redStar="R">
            <Image ref="_starImages"/><Image ref="_starImages"/><Image ref="_starImages"/>
            <Image ref="_starImages"/><Image ref="_starImages"/>
          </Row>)");
    }
};

// One cell is filled twice, then has its count hidden, its clicks counted and its node switched
// off and on. The steps share the cell's state, so their order matters.
TEST_F(WidgetsTest, AReusedCellForgetsThePreviousItemsPictures) {
    auto* cell = engine::TemplateLibrary::Main()
                     .Instantiate("TestItemCell", nullptr)
                     ->GetComponent<ItemDisplayComponent>();
    Frames(1);
    cell->SetupItem(ECurrencyType::Gold, 1200);
    EXPECT_FALSE(cell->_itemIcon->sprite.empty());
    EXPECT_FALSE(cell->_itemRarityBackground->sprite.empty());
    EXPECT_EQ(cell->_itemCountText->text, "1200") << "plain digits, no grouping";
    // The null third argument gives the item no row to take pictures from. Both sprites must then
    // become empty; leaving them alone would still show the gold ones set above.
    cell->SetupItem(ECurrencyType::ArkRareGachaKey, 5, nullptr);
    EXPECT_EQ(cell->_itemIcon->sprite, "") << "a row-less item kept the gold picture";
    EXPECT_EQ(cell->_itemRarityBackground->sprite, "");

    cell->SetShowCountText(false);
    // The amount changes while the count is hidden. An update that switched the text back on would
    // undo the setting made one line earlier.
    cell->UpdateAmount(5);
    EXPECT_FALSE(cell->_itemCountText->GetNode()->ActiveSelf());

    int clicks = 0;
    cell->OnItemClicked.Connect(cell, [&](ECurrencyType, int) { ++clicks; });
    // With the detail popup off, a click has only the signal to raise, so the counter is the one
    // thing to watch.
    cell->SetShowDetailPopup(false);
    cell->_itemButton->onClick.Emit();
    cell->SetInteractable(false);
    // The handler is called directly, not through the button, so the refusal has to come from the
    // cell itself. The count stays at the 1 left by the emitted click.
    cell->OnClicked();
    EXPECT_EQ(clicks, 1) << "a cell that is not interactable raises nothing";

    // An amount of 0 hides the whole cell, and an amount of 1 must bring the same cell back, so
    // hiding may not be final.
    SetupOrHide(cell, ECurrencyType::Gold, 0);
    EXPECT_FALSE(cell->GetNode()->ActiveSelf());
    SetupOrHide(cell, ECurrencyType::Gold, 1);
    EXPECT_TRUE(cell->GetNode()->ActiveSelf());
}

// A count is one line however long: the shared cell shrinks it to its width, never breaks its digits.
TEST_F(WidgetsTest, TheSharedCellShowsALargeCountOnOneLine) {
    engine::Node* canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* cell =
        engine::TemplateLibrary::Main().Instantiate("ItemCell", canvas)->GetComponent<ItemDisplayComponent>();
    ASSERT_NE(cell, nullptr);
    // Eight digits, far longer than the four of the cell test above, put the shrinking to work.
    cell->SetupItem(ECurrencyType::Gold, 50'000'000);
    Frames(1);
    // The layout is worked out from the text component as it stands after a frame, with the string
    // the cell itself wrote, so the number's formatting is part of what is measured.
    const engine::TextLayout layout = testing::LayoutIn(*cell->_itemCountText, cell->_itemCountText->text);
    EXPECT_EQ(layout.lines.size(), 1u) << "the digits broke onto a second line";
    EXPECT_TRUE(layout.fits) << "it runs past the cell at " << layout.size;
}

// A child destroyed at once leaves its parent's list; a walk over that list itself would step over
// every second child and read past its end.
TEST_F(WidgetsTest, DestroyingChildrenNowTakesEveryChosenChildAndKeepsTheRest) {
    engine::Node* parent = engine::Node::Create("Rows");
    // The child to keep comes first and is told apart by pointer, not by name. An index walk over
    // the live list would remove the first, third and fifth rows and leave the other two, so the
    // size below would be 3 and not 1.
    engine::Node* kept = parent->AddChild("Template");
    for (int i = 0; i < 5; ++i) parent->AddChild("Row");
    DestroyChildrenNow(parent, [&](engine::Node* child) { return child != kept; });
    ASSERT_EQ(parent->Children().size(), 1u);
    EXPECT_EQ(parent->Children().front(), kept);
    // The second pass accepts the child spared by the first, which shows that nothing but the
    // predicate protected it.
    DestroyChildrenNow(parent, [](engine::Node*) { return true; });
    EXPECT_TRUE(parent->Children().empty());
    // A null parent must be accepted and do nothing; the test passes this line simply by getting
    // past it.
    DestroyChildrenNow(nullptr, [](engine::Node*) { return true; });
    parent->DestroyImmediate();
}

TEST_F(WidgetsTest, StarsFollowTheRank) {
    auto* stars = engine::TemplateLibrary::Main()
                      .Instantiate("TestStars", nullptr)
                      ->GetComponent<StarRatingComponent>();
    // Turns the row into one string, left to right: the sprite's name for a star that is active
    // and "-" for one that is hidden.
    auto shown = [&] {
        std::string row;
        for (auto& star : stars->_starImages) row += star->GetNode()->ActiveSelf() ? star->sprite.str() : "-";
        return row;
    };
    // Ranks above 5 turn stars red from the left: rank 7 is 7 - 5 = 2 red stars followed by 3
    // yellow ones, and rank 10 is five red. Rank 0 still shows five gray stars and hides none.
    const std::pair<int, const char*> ranks[] = {{0, "GGGGG"}, {5, "YYYYY"}, {7, "RRYYY"}, {10, "RRRRR"}};
    for (auto [rank, expected] : ranks) {
        stars->SetRank(rank);
        EXPECT_EQ(shown(), expected) << "rank " << rank;
    }
    // The first number is how many are filled, the second how many are shown. 7 of 3 stops at
    // three yellow stars and hides the other two, and a maximum of -1 hides the whole row. The row
    // still holds the red stars of rank 10 when this starts, so old sprites must be replaced.
    const std::tuple<int, int, const char*> fills[] = {{3, 5, "YYYGG"}, {7, 3, "YYY--"}, {2, -1, "-----"}};
    for (auto [filled, max, expected] : fills) {
        stars->SetStars(filled, max);
        EXPECT_EQ(shown(), expected) << filled << " of " << max;
    }
}

TEST_F(WidgetsTest, RarityNamesOffTheScaleReadDefault) {
    // The cast makes a value with no rarity name of its own, which must give the fallback word and
    // not an empty string.
    EXPECT_EQ(RarityLabelComponent::GetRarityDisplayName(static_cast<EChipRarityType>(9)), "Default");
    // The expected words come from the text table by key, so rewording them there does not break
    // the test. What is checked is the mapping, Rare to grade_3 here and Legendary to grade_5
    // below.
    EXPECT_EQ(RarityLabelComponent::GetRarityDisplayNameByEquipment(EquipmentRarity::Rare),
              UIText::Get("grade_3"));
    AddScreen("TestRarityLabel", R"(<Node component="RarityLabelComponent"><Text ref="_chipRarityText"/>
          <Image ref="_chipRarityFrame"/></Node>)");
    auto* label = engine::TemplateLibrary::Main()
                      .Instantiate("TestRarityLabel", nullptr)
                      ->GetComponent<RarityLabelComponent>();
    Chip chip;
    chip.rarity = EChipRarityType::Legendary;
    label->Initialize(chip);
    EXPECT_EQ(label->_chipRarityText->text, UIText::Get("grade_5"));
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

class HeroDisplayTest : public testing::UITest {};

// Takes one display from its idle state to a skin and back, so that leftovers of the skin would
// show up in the last checks.
TEST_F(HeroDisplayTest, ASkinPlaysItsOwnStateAndLightsItsPartsAndNoSkinFallsBackToIdle) {
    engine::Node* root =
        engine::TemplateLibrary::Main().Instantiate("HeroSkinDisplay", ui_->LayerCanvas(eUIPosition::UI));
    auto* display = root->GetComponent<UIHeroSkinDisplay>();
    Frames(2);
    auto* animator = root->GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentState(), "UI_Marine_Idle");
    // The same string names the skin and the animator state expected after it.
    display->ApplyHeroSkin(std::string("UI_Marine_mythic_a"));
    Frames(2);
    EXPECT_EQ(animator->CurrentState(), "UI_Marine_mythic_a");
    EXPECT_TRUE(root->Find("Rig/Body/Trim_mythic")->ActiveSelf());
    EXPECT_TRUE(root->Find("Rig/Body/Emblem_fire")->ActiveSelf());
    EXPECT_FALSE(root->Find("Rig/Body/Trim_legendary")->ActiveSelf());
    // The skin's colours, not the plain hero's: its own coat covers the body.
    engine::Node* coat = root->Find("Rig/Body/Coat_mythic_a");
    // Stops the test here if the coat is missing, because the pointer is used below and again
    // after the skin is taken off.
    ASSERT_NE(coat, nullptr);
    EXPECT_TRUE(coat->ActiveSelf());
    EXPECT_FALSE(root->Find("Rig/Body/Coat_legendary_a")->ActiveSelf());
    // An empty clip pointer stands for no skin. The animator must return to idle, and the coat
    // found earlier must be switched off along with the aura.
    display->ApplyHeroSkin(std::shared_ptr<engine::AnimationClip>());
    Frames(2);
    EXPECT_EQ(animator->CurrentState(), "UI_Marine_Idle");
    EXPECT_FALSE(coat->ActiveSelf());
    EXPECT_FALSE(root->Find("Rig/VFX_UI_Marine_Skin_Aura")->ActiveSelf());

    // With no target there is nothing to cycle through, and the root must sit at its resting
    // scale, not at one left over from an animation.
    display->SetTargetSkin(ECurrencyType::None);
    EXPECT_FALSE(display->IsCycling());
    EXPECT_EQ(root->LocalScale(), display->RestingScale());
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

class TargetDisplayTest : public testing::UITest {
protected:
    // Builds the box under the UI layer's canvas and runs one frame before a test touches it.
    TargetDisplayComponent* Make() {
        auto* box = engine::TemplateLibrary::Main()
                        .Instantiate("TargetDisplay", ui_->LayerCanvas(eUIPosition::UI))
                        ->GetComponent<TargetDisplayComponent>();
        Frames(1);
        return box;
    }
};

TEST_F(TargetDisplayTest, EachKindOfPrizeFindsItsPresentation) {
    using T = ETargetItemType;
    // Near misses stand side by side: `marine_legendary_a` is a hero skin but
    // `rankup_marine_legendary` is a currency, and `RelicEpic_piece1001` is a relic while
    // `RelicEpic_1001` is a currency.
    const std::pair<ECurrencyType, T> cases[] = {{ECurrencyType::marine_legendary_a, T::HeroSkin},
                                                 {ECurrencyType::rankup_marine_legendary, T::Currency},
                                                 {ECurrencyType::weapon_legendary_a, T::Currency},
                                                 {ECurrencyType::turret_legendary_a, T::UnitSkin},
                                                 {ECurrencyType::skinbox_unit_1, T::Currency},
                                                 {ECurrencyType::RelicEpic_piece1001, T::Relic},
                                                 {ECurrencyType::RelicMythic_piece1011, T::Relic},
                                                 {ECurrencyType::RelicEpic_1001, T::Currency}};
    for (auto [type, kind] : cases)
        EXPECT_EQ(TargetDisplayComponent::DetectDisplayType(type).type, kind) << engine::EnumName(type);

    // The same box goes from a hero skin to a currency, so the root used first has to be switched
    // off when the second takes over.
    TargetDisplayComponent* box = Make();
    box->SetFixed(ECurrencyType::marine_legendary_a, 1);
    EXPECT_EQ(box->ActiveRoot(), box->_heroSkinRoot.Get());
    box->SetFixed(ECurrencyType::Gold, 300);
    EXPECT_EQ(box->ActiveRoot(), box->_currencyRoot.Get());
    EXPECT_EQ(box->_itemDisplay->GetAmount(), 300);
    EXPECT_FALSE(box->_heroSkinRoot->ActiveSelf());
}

TEST_F(TargetDisplayTest, ACycleGoesRoundTheCallersListAndEndsWhenTheListIsEmptied) {
    TargetDisplayComponent* box = Make();
    std::vector<ECurrencyType> targets = {ECurrencyType::Gold, ECurrencyType::Gem, ECurrencyType::Stamina};
    // The box is given the address of the list, so the vector must outlive the cycle and later
    // changes to it reach the box.
    box->StartCycle(&targets);
    std::vector<ECurrencyType> seen{box->CurrentType()};
    // Three steps over three targets make four entries with the first one, and the fourth shows
    // the wrap back to Gold.
    for (int step = 0; step < 3; ++step) {
        ECurrencyType before = box->CurrentType();
        // Waits for a change of type, so neighbours in the list must differ. The limit of 240 lets
        // a stuck cycle fail at the comparison below and not hang the test.
        FramesUntil([&] { return box->CurrentType() != before; }, 240);
        seen.push_back(box->CurrentType());
    }
    EXPECT_EQ(seen, (std::vector<ECurrencyType>{ECurrencyType::Gold, ECurrencyType::Gem,
                                                ECurrencyType::Stamina, ECurrencyType::Gold}));
    EXPECT_EQ(box->CurrentAmount(), 0);
    targets.clear();
    Seconds(4);  // without the guard this step divides by the empty list's length
    // With the list emptied, the box keeps the target it showed last.
    EXPECT_EQ(box->CurrentType(), ECurrencyType::Gold);
    box->SetFixed(ECurrencyType::Gem, 5);
    Seconds(0.5);
    // Fixing a target after a cycle must leave the shown root at full scale once half a second has
    // passed.
    EXPECT_EQ(box->ActiveRoot()->LocalScale(), (engine::Vec2{1, 1}));
}

}  // namespace
}  // namespace cb
