// The shared screens drawn for real, offscreen, over the lobby's night backdrop: each must put its
// yellow, green or red where a player looks for it. CB_UI_SHOTS=folder saves each frame for a look.
#include <gtest/gtest.h>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/render/image.h"
#include "engine/ui/rect_transform.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "support/screen_camera.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/boss_notification_ui.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/popups/info/all_stat_popup.h"
#include "ui/popups/info/description_popup.h"
#include "ui/popups/info/gacha_probability.h"
#include "ui/popups/info/gacha_probability_list_popup.h"
#include "ui/popups/info/reward_preview_popup.h"
#include "ui/popups/info/rule_panel_popup.h"
#include "ui/popups/maintenance_notice_popup.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/top_currency_box_component.h"
#include "ui_fixture.h"

namespace cb {
namespace {

// Stands screens over a night backdrop, lets time run, and draws each to an image. The fixture's
// constructor builds the backdrop first, so that it is there in every test's pictures. A test then
// shows a screen, waits for its opening to play, shoots, and as a rule hides it so that it does
// not stand in the next picture. Where a screen has a telling colour, the pixels near it are held
// to a minimum count; the other pictures are drawn and nothing about them is checked.
class Shots : public testing::UITest {
protected:
    Shots() {
        // The layout is registered under its name first, since the Instantiate call below looks it
        // up by that name. It brings its own canvas, at sort order 0, and so is made with no
        // parent.
        AddScreen("ShotBackdrop", R"(<Canvas sortOrder="0">
            <Image color="$night"/>
            <Image sprite="Sprites/Lobby/sky" anchors="top" size="0 1400"/>
            <Image sprite="Sprites/Lobby/island" anchors="center" size="1200 1200"/>
          </Canvas>)");
        engine::TemplateLibrary::Main().Instantiate("ShotBackdrop", nullptr);
    }

    // Runs two more frames before drawing, so a change made just before the call has been through
    // an update. The image comes back for counting, and a caller that wants only the picture drops
    // it.
    engine::Image Shoot(const std::string& name) {
        Frames(2);
        return camera_.Shoot(name);
    }

    testing::ScreenCamera camera_;
};

// Nothing here hides the tab bar, so it is still up while the popups after it are shot.
TEST_F(Shots, TheSharedScreens) {
    ui_->Show<BottomTabHUD>();
    Seconds(0.5);
    // A floor, not an exact figure: smoothed edges and small layout changes shift the count, while
    // a bar that is not drawn leaves it near nothing.
    EXPECT_GT(testing::CountNear(Shoot("bottom_tab_hud"), "#34407a"), 500);

    // The last two arguments are null because no button is pressed here; the popup is only looked
    // at.
    ConfirmPopupUI::ShowConfirmPopup(UIText::Get("battle_exit_confirm"), UIText::Get("battle_exit"),
                                     UIText::Get("battle_continue"), nullptr, nullptr);
    Seconds(0.5);
    EXPECT_GT(testing::CountNear(Shoot("confirm_popup"), "#ffc233"), 1000) << "the yellow confirm button";
    ConfirmPopupUI::HideConfirmPopup();

    // Both times are in UTC, as their Z says, and span four and a half hours. This form is closed
    // with the same HideConfirmPopup as the one above.
    ConfirmPopupUI::ShowMaintenancePopup("", "2026-03-01T02:00:00Z", "2026-03-01T06:30:00Z");
    Seconds(0.5);
    Shoot("maintenance_notice_system");
    ConfirmPopupUI::HideConfirmPopup();

    ui_->Show<MaintenanceNoticePopup>({EDungeonScheduleState::RankingAggregating});
    Seconds(0.5);
    Shoot("maintenance_notice_popup");
    ui_->Hide<MaintenanceNoticePopup>();

    ui_->Show<BossNotificationUI>();
    Seconds(0.3);
    EXPECT_GT(testing::CountNear(Shoot("boss_banner"), "#ff5468"), 1000) << "the danger stripe";

    ToastManager::ShowToast(UIText::Get("toast_not_enough_gems"), "Sprites/UI/Icons/Action/Info", 2,
                            ToastType::Warning);
    Seconds(0.3);
    Shoot("toast");

    ServerLoadingPopupUI::Show(UIText::Get("server_loading_default"));
    Seconds(0.3);
    Shoot("server_loading");
    ServerLoadingPopupUI::Hide();
    // Time for the loading popup to leave before the fixture is torn down.
    Seconds(0.5);
}

TEST_F(Shots, MoneyRewardsAndDetails) {
    auto wallet = Managers::Find<CurrencyManager>();
    // The amounts are set before the strip is initialised below, and have two, three and five
    // digits, so one picture shows how its boxes hold short and long numbers.
    wallet->SetCurrency(ECurrencyType::Stamina, 24);
    wallet->SetCurrency(ECurrencyType::Gem, 310);
    wallet->SetCurrency(ECurrencyType::Gold, 12345);
    auto* strip = engine::TemplateLibrary::Main()
                      .Instantiate("TopCurrencyBox", ui_->LayerCanvas(eUIPosition::HUD))
                      ->GetComponent<TopCurrencyBoxComponent>();
    strip->Initialize({ECurrencyType::Stamina, ECurrencyType::Gem, ECurrencyType::Gold});

    RewardClaimPopupUI::Rewards rewards;
    const std::pair<ECurrencyType, int> granted[] = {{ECurrencyType::Gold, 500},
                                                     {ECurrencyType::Gem, 30},
                                                     {ECurrencyType::RandomKit, 3},
                                                     {ECurrencyType::RareGachaKey, 1},
                                                     {ECurrencyType::EXP, 120},
                                                     {ECurrencyType::RandomChip0_1, 2},
                                                     {ECurrencyType::RandomEquipment1_2, 1}};
    for (auto [type, amount] : granted) rewards[type] = amount;
    // Seven kinds went in and this takes one out, so the popup is handed six: the picture should
    // show no RandomChip0_1.
    rewards.Erase(ECurrencyType::RandomChip0_1);
    ui_->Show<RewardClaimPopupUI>({rewards, UIText::Get("congratulations"), UIText::Get("rewards_received")});
    // Short on purpose: this picture catches the popup while it is still growing. The 1.5 seconds
    // that follow let it settle before its gold is counted.
    Seconds(0.25);
    Shoot("rewards_popup_growing");
    Seconds(1.5);
    EXPECT_GT(testing::CountNear(Shoot("rewards_popup"), "#ffc233"), 500) << "the gold banner";
    ui_->Hide<RewardClaimPopupUI>();
    // Without this pause the closing popup could still be in the next picture.
    Seconds(0.3);

    ui_->Show<ItemDetailPopupUI>({ECurrencyType::RandomEquipment1_2, 1});
    Seconds(0.6);
    Shoot("item_detail_box");
    ui_->Hide<ItemDetailPopupUI>();
    Seconds(0.3);
    // The same popup with a third value, to picture the form that shows a price beside the plain
    // one above.
    ui_->Show<ItemDetailPopupUI>({ECurrencyType::Gold, 120, 300});
    Seconds(0.6);
    Shoot("item_detail_price");
    ui_->Hide<ItemDetailPopupUI>();
    Seconds(0.3);
}

TEST_F(Shots, HeroSkins) {
    const char* skins[] = {"UI_Marine_Idle", "UI_Marine_legendary_a", "UI_Marine_mythic_a",
                           "UI_Marine_transcend_e"};
    for (int i = 0; i < 4; ++i) {
        engine::Node* hero =
            engine::TemplateLibrary::Main().Instantiate("HeroSkinDisplay", ui_->LayerCanvas(eUIPosition::UI));
        // Lays the four out two by two around the centre: i % 2 gives x of -320 or 320, and the
        // whole-number i / 2 gives y of 350 or -350. The last, i = 3, lands at (320, -350).
        hero->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {static_cast<float>(i % 2) * 640 - 320, static_cast<float>(i / 2) * -700 + 350});
        // The new display gets one frame of its own before a skin is put on it.
        Frames(1);
        hero->GetComponent<UIHeroSkinDisplay>()->ApplyHeroSkin(std::string(skins[i]));
    }
    Seconds(0.7);
    Shoot("hero_skins");
}

// Fixed odds for the list popup, adding up to 100 (50 + 30 + 15 + 5). Clicks do nothing and no
// detail is offered, so the popup has only the list to draw.
struct ShotOdds : IGachaProbabilityDataSource {
    std::vector<GachaProbabilitySlotData> GetProbabilityItems() override {
        return {{"Common chip", 50}, {"Rare chip", 30}, {"Epic chip", 15, true}, {"Legendary chip", 5}};
    }
    std::string GetListTitle() override { return UIText::Get("reward_preview_title"); }
    void OnClickItem(int) override {}
    bool ShouldShowDetail() const override { return false; }
};

TEST_F(Shots, InformationPopups) {
    ui_->Show<DescriptionPopup>({UIText::Get("rule_challenge_title"), UIText::Get("rule_challenge_score")});
    Seconds(0.5);
    Shoot("description_popup");
    ui_->Hide<DescriptionPopup>();
    ui_->Show<RulePanelPopup2>();
    Seconds(0.5);
    Shoot("rule_panel_2");
    ui_->Hide<RulePanelPopup2>();
    ShotOdds odds;
    // The pointer is handed over as the interface type, not as ShotOdds. The popup is hidden below
    // while odds is still alive, since odds lasts until the end of the test body.
    ui_->Show<GachaProbabilityListPopup>({static_cast<IGachaProbabilityDataSource*>(&odds)});
    Seconds(0.5);
    Shoot("probability_list");
    ui_->Hide<GachaProbabilityListPopup>();
    ui_->Show<AllStatPopup>(
        {AllStatPopup::Stats{{"Damage", "+40%"}, {"Attack speed", "1.25"}, {"Range", "900"}}});
    Seconds(0.5);
    Shoot("all_stats");
    ui_->Hide<AllStatPopup>();
    Seconds(0.4);
    // Made straight from its template, not through Show, so the test holds the component and calls
    // ShowPreview itself, with the HUD canvas as the node to stand by.
    auto* preview = engine::TemplateLibrary::Main()
                        .Instantiate("RewardPreviewPopup", ui_->LayerCanvas(eUIPosition::Popup))
                        ->GetComponent<RewardPreviewPopup>();
    RewardPreviewPopup::Rewards rewards;
    rewards[ECurrencyType::Gold] = 800;
    rewards[ECurrencyType::Gem] = 20;
    rewards[ECurrencyType::RandomKit] = 2;
    preview->ShowPreview(rewards, ui_->LayerCanvas(eUIPosition::HUD), {});
    Seconds(1.2);
    Shoot("reward_preview");
}

}  // namespace
}  // namespace cb
