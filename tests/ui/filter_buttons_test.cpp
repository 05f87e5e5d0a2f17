// A filter row on the game's templates: value toggles report to their owner and clear the
// all-button; the all-button clears every value.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/toggle.h"
#include "ui/widgets/filter/filter_buttons.h"
#include "ui_fixture.h"

namespace cb {
namespace {

// Runs an all-button and three value buttons, built from real templates, against each other and
// records what the value buttons report. SetUp wires both directions: a value button holds the
// all-button so it can switch it off, and the all-button holds the values so it can clear them.
// The reports land in reports_ in the order they are made, so a test that wants only the later
// ones empties it first.
class FilterButtonsTest : public testing::UITest {
protected:
    FilterButtonsTest() {
        AddScreen("TestRarityFilter", R"(<FilterValueButton kind="EquipmentRarityFilterButton"/>)");
        AddScreen("TestUnitFilter", R"(<FilterValueButton kind="UnitFilterButton"/>)");
    }
    // Instantiates the template on the UI layer and runs one frame before looking up T on its
    // root. Each template error fails the test by itself; the result is null when nothing was
    // built or the root has no T.
    template <class T>
    T* Make(const std::string& tmpl) {
        engine::TemplateErrors errors;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(tmpl, ui_->LayerCanvas(eUIPosition::UI), errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        Frames(1);
        return node ? node->GetComponent<T>() : nullptr;
    }
    void SetUp() override {
        // The all-button comes first because each value's Initialize takes it; its own Initialize
        // waits until values_ is full.
        all_ = Make<EquipmentFilterAllButton>("FilterAllToggle");
        for (EquipmentType type : {EquipmentType::Shield, EquipmentType::Helmet, EquipmentType::Armor}) {
            auto* button = Make<EquipmentFilterButton>("FilterValueButton");
            button->Initialize(
                type, "", "slot", [this](EquipmentType t, bool on) { reports_.push_back({t, on}); }, all_);
            values_.push_back(button);
        }
        all_->Initialize("", {values_.begin(), values_.end()});
    }

    EquipmentFilterAllButton* all_ = nullptr;
    std::vector<FilterButtonBase<EquipmentType>*> values_;
    std::vector<std::pair<EquipmentType, bool>> reports_;
};

TEST_F(FilterButtonsTest, AValueOnClearsTheAllButtonAndTheAllButtonClearsEveryValue) {
    EXPECT_EQ(all_->_label->text, "All");
    ASSERT_TRUE(all_->_toggle->isOn);
    values_[0]->_toggle->SetIsOn(true);
    // Exactly one report: the all-button going off must not run its clearing, which would add
    // {Shield, false}.
    EXPECT_EQ(reports_, (std::vector<std::pair<EquipmentType, bool>>{{EquipmentType::Shield, true}}));
    EXPECT_FALSE(all_->_toggle->isOn) << "without clearing any value";
    EXPECT_TRUE(values_[0]->_checkOverlay->GetNode()->ActiveSelf());

    values_[1]->_toggle->SetIsOn(true);
    reports_.clear();
    all_->_toggle->SetIsOn(true);
    // Armor was never on and reports too: the all-button clears with an invoked change for each
    // value, in the order of values_.
    EXPECT_EQ(reports_, (std::vector<std::pair<EquipmentType, bool>>{{EquipmentType::Shield, false},
                                                                     {EquipmentType::Helmet, false},
                                                                     {EquipmentType::Armor, false}}));
    EXPECT_FALSE(values_[0]->_checkOverlay->GetNode()->ActiveSelf());
}

TEST_F(FilterButtonsTest, AQuietStateChangeReportsNothingAndAnInvokedOneReportsEvenUnchanged) {
    values_[2]->SetToggleState(true, false);
    EXPECT_TRUE(reports_.empty());
    EXPECT_TRUE(values_[2]->_checkOverlay->GetNode()->ActiveSelf());
    EXPECT_TRUE(all_->_toggle->isOn) << "nothing reported, so the all-button stays";
    // The toggle is on already, so this report comes from the call and not from a change of state.
    values_[2]->SetToggleState(true, true);
    EXPECT_EQ(reports_, (std::vector<std::pair<EquipmentType, bool>>{{EquipmentType::Armor, true}}));
    EXPECT_FALSE(all_->_toggle->isOn);
}

TEST_F(FilterButtonsTest, RarityTintsItsIconAndUnitsHideTheirLabel) {
    auto* rarity = Make<EquipmentRarityFilterButton>("TestRarityFilter");
    ASSERT_NE(rarity, nullptr);
    rarity->Initialize(EquipmentRarity::Legendary, "Sprites/UI/Icons/Damage", "Legendary", {}, nullptr);
    EXPECT_EQ(rarity->_iconImage->color, (engine::Color{1, 1, 0.2f, 1}));
    // A rarity of 9 gets plain white, where Legendary gets a yellow tint.
    EXPECT_EQ(EquipmentRarityFilterButton::SetColorByRarity(static_cast<EquipmentRarity>(9)),
              engine::Color::White());
    auto* unit = Make<UnitFilterButton>("TestUnitFilter");
    ASSERT_NE(unit, nullptr);
    unit->Initialize(EUnitType::Turret, "Sprites/Units/Turret", "Turret", {}, nullptr);
    EXPECT_FALSE(unit->_label->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace cb
