// The upgrade screens on their own templates: the detail panel gives its feedback only for a step
// that happened, and the hero's card list hides the tab bar only while it is still open.
#include <gtest/gtest.h>

#include "battle/cards/card_manager.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "meta/upgrades/ui/unit_card_info_ui.h"
#include "meta/upgrades/ui/unit_upgrade_detail_panel.h"
#include "meta/upgrades/ui/unit_upgrade_detail_popup_ui.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/popups/toast_ui.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

// A host whose upgrade request answers as told, as the manager would after a failed spend.
class ScriptedParent : public engine::Component, public IUnitDetailParent {
public:
    bool answer = false;
    int requests = 0;
    void HideUnitDetail() override {}
    engine::Task<bool> OnUpgradeRequestedAsync(EUnitType) override {
        ++requests;
        co_return answer;
    }
};

class UpgradeScreensTest : public UITest {
protected:
    UpgradeScreensTest() {
        static bool added = false;
        if (!added) {
            added = true;
            engine::TemplateErrors errors;
            const auto templates = *engine::Assets::FindRoot() / "templates";
            for (const char* folder : {"upgrades", "cards", "lobby", "skins"})
                engine::TemplateLibrary::Main().AddFolder(templates / folder, errors);
            for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        }
        units_ = engine::Ref<UnitUpgradeManager>(
            Managers::Instance()->CreateManager<UnitUpgradeManager>(331, false));
        engine::Task<> init = units_->InitializeAsync();
        EXPECT_GE(FramesUntil([&] { return init.IsDone(); }), 0);
        auto wallet = Managers::Find<CurrencyManager>();
        wallet->SetCurrency(ECurrencyType::Gold, 1'000'000);
        wallet->SetCurrency(ECurrencyType::TurretKit, 1'000);
    }

    engine::Ref<UnitUpgradeManager> units_;
};

TEST_F(UpgradeScreensTest, TheDetailPanelCelebratesOnlyAStepThatHappened) {
    auto* popup = ui_->Show<UnitUpgradeDetailPopupUI>({EUnitType::Turret});
    ASSERT_NE(popup, nullptr);
    Frames(2);
    UnitUpgradeDetailPanel* panel = popup->GetUpgradePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->_unitUpgradeEffect);
    auto& parent = *engine::Node::Create("host")->AddComponent<ScriptedParent>();
    panel->Initialize(&parent);
    panel->Show(EUnitType::Turret, units_->GetUpgradeData(EUnitType::Turret, 1),
                units_->GetUpgradeData(EUnitType::Turret, 2));
    ASSERT_TRUE(units_->CanUpgradeUnit(EUnitType::Turret));
    Frames(2);

    for (bool answer : {false, true}) {
        parent.answer = answer;
        panel->_unitUpgradeEffect->SetActive(false);
        panel->UpgradeButton()->onClick.Emit();
        Frames(3);
        EXPECT_EQ(ui_->IsOpened<ToastUI>() != nullptr, answer) << "answer " << answer;
        EXPECT_EQ(panel->_unitUpgradeEffect->ActiveSelf(), answer) << "answer " << answer;
        EXPECT_TRUE(panel->UpgradeButton()->interactable) << "the button comes back either way";
    }
    EXPECT_EQ(parent.requests, 2);
}

class HeroCardListTest : public UpgradeScreensTest {
protected:
    HeroCardListTest() {
        // With the cards listed, the list waits for its scroll before the bar steps aside.
        engine::Task<> cards =
            Managers::Instance()->CreateManager<CardManager>(324, false)->InitializeAsync();
        EXPECT_GE(FramesUntil([&] { return cards.IsDone(); }), 0);
        engine::Scenes::Register("LobbyScene", [](engine::Scene&) {});
        auto load = engine::Scenes::Load("LobbyScene");
        Frames(2);
        bar_ = engine::Ref<BottomTabHUD>(ui_->Show<BottomTabHUD>());
        Frames(4);
    }
    bool BarShown() const {
        for (engine::Node* part : bar_->GetNode()->Children())
            if (!part->ActiveSelf()) return false;
        return true;
    }
    engine::Ref<BottomTabHUD> bar_;
};

TEST_F(HeroCardListTest, TheBarStepsAsideWhileTheHerosListIsOpenAndComesBackAfter) {
    ASSERT_TRUE(bar_);
    ui_->Show<UnitCardInfoUI>({EUnitType::Marine});
    Frames(6);
    EXPECT_FALSE(BarShown());
    ui_->Hide<UnitCardInfoUI>();
    Frames(3);
    EXPECT_TRUE(BarShown());

    // Closed before its list had scrolled into place: the late step must not hide the bar again.
    ui_->Show<UnitCardInfoUI>({EUnitType::Marine});
    Frames(1);
    ui_->Hide<UnitCardInfoUI>();
    Frames(8);
    EXPECT_EQ(ui_->IsOpened<UnitCardInfoUI>(), nullptr);
    EXPECT_TRUE(BarShown());
}

}  // namespace
}  // namespace cb::testing
