// The item detail popup and the rewards popup on the game's templates, the real wallet rows and
// the drop tables.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip.h"
#include "meta/chips/ui/chip_claim_popup_ui.h"
#include "meta/chips/ui/chip_description_popup.h"
#include "meta/chips/ui/chip_info_display.h"
#include "meta/equipment/drop_data_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/animation/coin_fly_effect.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/detail/acquisition_path_display_component.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/popups/detail/item_drop_rate_slot.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"
#include "ui_fixture.h"

namespace cb {
namespace {

using C = ECurrencyType;

// Opens the two reward popups through the UI manager of the fixture and reads back their public
// fields, with no picture drawn. The detail tests go through Detail, which closes a popup left
// open by an earlier look before it shows the next. The reward tests take the popup that Show
// returns and call its methods on it directly. Drop tables, wallet amounts and chips are set
// inside the test that needs them, before the popup that reads them opens.
class RewardPopupsTest : public testing::UITest {
protected:
    // Each look is a fresh opening of the one kept instance.
    ItemDetailPopupUI* Detail(UIParams params) {
        // A test may look several times in a row, so a popup still open is hidden first, and two
        // frames pass before it is shown again with the new parameters.
        if (ui_->IsOpened<ItemDetailPopupUI>()) {
            ui_->Hide<ItemDetailPopupUI>();
            Frames(2);
        }
        ui_->Show<ItemDetailPopupUI>(std::move(params));
        Frames(2);
        // Asked for again after the frames, so the caller gets the popup that is open by then, or
        // null when none is.
        return ui_->IsOpened<ItemDetailPopupUI>();
    }
    // Follows the popup's pointer at once, so it suits only parameters that do open the popup.
    std::string Quantity(UIParams params) { return Detail(std::move(params))->_itemQuantityText->text; }
    RewardClaimPopupUI* Rewards() { return ui_->Show<RewardClaimPopupUI>(); }
};

TEST_F(RewardPopupsTest, TheQuantityLineShowsTheAmountGivenOrTheHeldAmountAgainstAPrice) {
    // The held amount differs from the amounts passed below, so a line that took the wrong one of
    // the two would show it: 9000 may appear only where no amount is given.
    Managers::Find<CurrencyManager>()->SetCurrency(C::Gold, 9000);
    const std::string owned = UIText::Get("ui_quantity") + ": ", needed = UIText::Get("ui_required") + ": ";
    EXPECT_EQ(Quantity({C::Gold, 500}), owned + "500") << "the amount given, not the owned gold";
    EXPECT_EQ(Quantity({C::Gold}), owned + "9000");
    // With a price the line reads amount/price: 120 of 300 falls short and is red, while 300 of
    // 300 just meets it and is green.
    EXPECT_EQ(Quantity({C::Gold, 120, 300}), needed + "<color=#FF0000>120</color>/300");
    EXPECT_EQ(Quantity({C::Gold, 300, 300}), needed + "<color=#00FF00>300</color>/300");
    // A negative amount is shown as 0, not as -5, and still counts as short of the price.
    EXPECT_EQ(Quantity({C::Gold, -5, 300}), needed + "<color=#FF0000>0</color>/300");
    EXPECT_EQ(Quantity({C::Gold, 120, 0}), owned + "120") << "no price below 1";
}

TEST_F(RewardPopupsTest, ABoxShowsItsPositiveRaritiesPackedWithOneRowHeightPerFour) {
    auto drops = Managers::Find<DropDataManager>();
    // The weights add up to 100, so 60 reads as 60.00%. Common and uncommon are not in the row and
    // take no slot: rare stands at index 0, epic at 1 and legendary at 2.
    drops->LoadChipTable(R"({"datas": [{"id": "RandomChip0_1", "rareWeight": 60, "epicWeight": 30,
                                        "legendaryWeight": 10}]})");
    ItemDetailPopupUI* popup = Detail({C::RandomChip0_1, 1});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ShownDropRateSlots(), 3);
    EXPECT_EQ(popup->_itemDropRateSlotList[0]->_dropRateText->text, "60.00%");
    EXPECT_EQ(popup->_itemDropRateSlotList[2]->_dropRateText->text, "10.00%");
    EXPECT_FALSE(popup->_itemDropRateSlotList[0]->_tierBox->ActiveSelf()) << "chips have no tier";
    // Three slots fit in one row of four, so the content grows by a single row height over its
    // default.
    EXPECT_FLOAT_EQ(popup->_contentRectTransform->spec.sizeDelta.y,
                    popup->_defaultHeight + popup->_dropRateHeight);

    // Five equal weights fill five slots, one more than a row holds, so two row heights are
    // expected below. The table gives a tier here, which the slots must show, unlike those of the
    // chips.
    drops->LoadEquipmentTable(R"({"datas": [{"id": "RandomEquipment1_1", "tier": 2, "commonWeight": 1,
        "uncommonWeight": 1, "rareWeight": 1, "epicWeight": 1, "legendaryWeight": 1}]})");
    popup = Detail({C::RandomEquipment1_1, 1});
    EXPECT_EQ(popup->ShownDropRateSlots(), 5);
    EXPECT_EQ(popup->_itemDropRateSlotList[4]->_tierText->text, UIText::Format("equipment_tier", {"2"}));
    EXPECT_FLOAT_EQ(popup->_contentRectTransform->spec.sizeDelta.y,
                    popup->_defaultHeight + 2 * popup->_dropRateHeight);

    // Gold comes right after the box of five slots in the same kept instance, so slots or height
    // left over from that look would show up here.
    popup = Detail({C::Gold, 1});
    EXPECT_EQ(popup->ShownDropRateSlots(), 0) << "every opening starts without drop rates";
    EXPECT_FLOAT_EQ(popup->_contentRectTransform->spec.sizeDelta.y, popup->_defaultHeight);
}

// Three paths stand against two route types: the first two pair up by index, and route_Patrol,
// which has no type beside it, gets no row.
TEST_F(RewardPopupsTest, RoutesFollowTheShorterOfTheTwoListsAndGoButtonsOnlyForRealRoutes) {
    CurrencyDataSO row;
    row.currencyType = C::Gold;
    row.currencyName = "currency_name_Gold";
    row.acquisitionPaths = {"route_Shop", "route_Default", "route_Patrol"};
    row.acquisitionRouteTypes = {EAcquisitionRouteType::Shop, EAcquisitionRouteType::Default};
    // The cast makes the parameter a pointer to const; plain &row would have another type. The
    // popup is given the address of a local, so row has to outlive the look.
    ItemDetailPopupUI* popup = Detail({static_cast<const CurrencyDataSO*>(&row), 1});
    std::vector<AcquisitionPathDisplayComponent*> rows;
    // A node marked for destruction can still be listed among its parent's children, so it is
    // skipped; counted in, it would spoil the number of rows.
    for (engine::Node* child : popup->_acquisitionPathScrollContent->Children())
        if (!child->IsDestroyPending())
            rows.push_back(child->GetComponent<AcquisitionPathDisplayComponent>());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->_pathText->text, UIText::Get("route_Shop"));
    EXPECT_TRUE(rows[0]->_pathButton->GetNode()->ActiveSelf());
    EXPECT_FALSE(rows[1]->_pathButton->GetNode()->ActiveSelf()) << "a text-only row has no Go";
}

TEST_F(RewardPopupsTest, TokensGetNoCellAndElevenCellsUseTheLargeFrame) {
    RewardClaimPopupUI* popup = Rewards();
    RewardClaimPopupUI::Rewards rewards;
    rewards[C::Gold] = 500;
    rewards[C::RandomChip0_1] = 1;
    rewards[C::Gem] = 0;
    popup->ShowRewards(rewards, "t", "d", {});
    ASSERT_EQ(popup->CellCount(), 1u) << "the token and the zero get no cell";
    EXPECT_EQ(popup->CurrencyCells()[0]->GetAmount(), 500);

    // The types must all differ, since the amounts are keyed by type: a repeated one would write
    // to the same entry and leave fewer than eleven cells.
    const C many[] = {C::Gold,
                      C::Gem,
                      C::Stamina,
                      C::EXP,
                      C::RandomKit,
                      C::RareGachaKey,
                      C::EpicGachaKey,
                      C::RefineCurrency,
                      C::ReforgeCurrency,
                      C::GoldTicket,
                      C::ArkGold};
    // The two sets differ by one entry, ArkGold, so the change from the small height to the large
    // one is pinned between ten and eleven cells.
    RewardClaimPopupUI::Rewards ten, eleven;
    for (size_t i = 0; i < 11; ++i) {
        if (i < 10) ten[many[i]] = 1;
        eleven[many[i]] = 1;
    }
    popup->ShowRewards(ten, "t", "d", {});
    EXPECT_FLOAT_EQ(popup->_popupContainer->spec.sizeDelta.y, popup->_smallPopupHeight);
    // Shown on the popup that has just taken the small height, so the call must resize a popup
    // already open.
    popup->ShowRewards(eleven, "t", "d", {});
    EXPECT_EQ(popup->CellCount(), 11u);
    EXPECT_FLOAT_EQ(popup->_popupContainer->spec.sizeDelta.y, popup->_largePopupHeight);
}

// Kept outside the test because the event handler is a plain function, which can capture nothing.
// It outlives a test, so the test empties it before use.
std::vector<std::string> s_order;
void NoteClosed(const SimpleEventData&) { s_order.push_back("closed event"); }

TEST_F(RewardPopupsTest, ClosingByTheBackgroundRunsTheActionFirstAndAnnouncesOnce) {
    std::vector<std::string>& order = s_order;
    order.clear();
    // Subscribed before the popup opens, and removed at the end with the same function pointer, so
    // that later tests do not write to the list.
    EventManager::Subscribe<SimpleEventData>(GameEventType::RewardPopupClosed, &NoteClosed);
    RewardClaimPopupUI::Rewards rewards;
    rewards[C::Gold] = 10;
    // The action notes whether the popup is still open at the moment it runs, which is how the
    // order of action and closing is told apart.
    ui_->Show<RewardClaimPopupUI>(
        {rewards, std::string("title"), std::string("text"), UIAction([&] {
             order.push_back(ui_->IsOpened<RewardClaimPopupUI>() ? "action, open" : "action, closed");
         })});
    Frames(2);
    RewardClaimPopupUI* popup = ui_->IsOpened<RewardClaimPopupUI>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Title(), "title");
    popup->_backgroundButton->onClick.Emit();
    Frames(5);
    // The whole list is compared, so a second closing event or a second run of the action fails as
    // surely as a wrong order.
    EXPECT_EQ(order, (std::vector<std::string>{"action, open", "closed event"}));
    EXPECT_EQ(ui_->IsOpened<RewardClaimPopupUI>(), nullptr);
    EventManager::Unsubscribe<SimpleEventData>(GameEventType::RewardPopupClosed, &NoteClosed);
}

TEST_F(RewardPopupsTest, APurchaseShowsItsOwnTitleWhateverIsPassed) {
    RewardClaimPopupUI* popup = Rewards();
    popup->ShowPurchaseCompletionRewards({}, "ignored", "d", {});
    EXPECT_EQ(popup->Title(), UIText::Get("purchase_completed"));
    // Title() and the text on the label are checked apart, since one could be right while the
    // other still shows what was passed.
    EXPECT_EQ(popup->_titleText->text, UIText::Get("purchase_completed"));
}

TEST_F(RewardPopupsTest, CoinsLandTogetherAndTheirPoolServesTheNextFlight) {
    engine::Ref<engine::Node> layer(ui_->LayerCanvas(eUIPosition::Popup));
    engine::Ref<engine::Node> target(ui_->LayerCanvas(eUIPosition::HUD));
    engine::Task<> flight =
        CoinFlyEffect::PlayAsync(layer, "Sprites/Currency/Gold_Icon", {200, 300}, target, 5, 96);
    // The frame count is turned into seconds at 60 frames a second. The three parts add up to 0.83
    // s, about 50 frames, and the slack of 0.05 s is three frames either way.
    const int frames = FramesUntil([&] { return flight.IsDone(); });
    EXPECT_NEAR(frames / 60.0, 0.16 + 0.22 + 0.45, 0.05);
    auto* pool = layer->GetComponent<CoinFlyPool>();
    ASSERT_NE(pool, nullptr);
    // All five coins of the flight are back in the pool, which lives as a component on the layer
    // they flew over.
    EXPECT_EQ(pool->IdleCount(), 5u);
    engine::Task<> again =
        CoinFlyEffect::PlayAsync(layer, "Sprites/Currency/Gold_Icon", {0, 0}, target, 3, 96);
    // Checked before another frame runs: the call itself has taken three of the five idle coins,
    // which leaves two.
    EXPECT_EQ(pool->IdleCount(), 2u) << "the second flight reuses the idle coins";
    FramesUntil([&] { return again.IsDone(); });
    // A flight of no coins has nothing to wait for, so its task is done as soon as the call
    // returns.
    EXPECT_TRUE(
        CoinFlyEffect::PlayAsync(layer, "Sprites/Currency/Gold_Icon", {0, 0}, target, 0, 96).IsDone());
}

TEST_F(RewardPopupsTest, AQuestionShowsTheBalancesItNamesAndArkOnesFromTheArk) {
    ConfirmPopupUI::ShowConfirmPopup("buy?", "yes", "no", nullptr, nullptr, {C::Gem, C::Gold});
    Frames(2);
    ConfirmPopupUI* question = ui_->IsOpened<ConfirmPopupUI>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->_currencyBox->GetNode()->ActiveSelf());
    auto shown = question->_currencyBox->GetActiveTypes();
    // Compared in order too: the strip lists the balances as the question names them, Gem before
    // Gold.
    EXPECT_EQ(std::vector<C>(shown.begin(), shown.end()), (std::vector<C>{C::Gem, C::Gold}));
    EXPECT_FALSE(question->UsesArkCurrency());
    // Cancelled and given three frames to close, so that the next lookup finds the next question
    // and not this one.
    question->OnCancelClicked();
    Frames(3);

    ConfirmPopupUI::ShowConfirmPopup("spend?", "yes", "no", nullptr, nullptr, {C::ArkGold});
    Frames(2);
    EXPECT_TRUE(ui_->IsOpened<ConfirmPopupUI>()->UsesArkCurrency());
    ui_->IsOpened<ConfirmPopupUI>()->OnCancelClicked();
    Frames(3);

    // The list of currencies is left out here, and the strip's node must then be inactive, not
    // just empty.
    ConfirmPopupUI::ShowConfirmPopup("sure?", "yes", "", nullptr, nullptr);
    Frames(2);
    EXPECT_FALSE(ui_->IsOpened<ConfirmPopupUI>()->_currencyBox->GetNode()->ActiveSelf())
        << "no list, no strip";
}

// A chip tapped among rewards opens in a panel that ends under what it shows, the row of its units
// or the well of its effect, with the hint to close at its foot: a chip of no unit in particular
// stood 480 of empty panel under its effect, and the hint outside the panel, over the lobby.
TEST_F(RewardPopupsTest, AChipsDescriptionEndsUnderWhatTheChipShows) {
    testing::LoadTemplateFoldersOnce({"chips"});
    auto rect = [](const engine::Node* node) {
        return node->GetComponent<engine::RectTransform>()->WorldRect();
    };
    // Filled by the pass for a unit and read by the pass without one, so the loop has to run true
    // first.
    float panelForUnits = 0;
    for (bool forAUnit : {true, false}) {
        SCOPED_TRACE(forAUnit);
        auto chip = std::make_shared<Chip>(
            1, EChipRarityType::Epic, EquipmentType::Armor,
            forAUnit ? std::vector<EUnitType>{EUnitType::Turret} : std::vector<EUnitType>{},
            EChipEffectType::AttackPowerFlat, 5, 0, "");
        auto* popup = dynamic_cast<ChipDescriptionPopup*>(
            ScreenRegistry::ShowByName("ChipDescriptionPopup", UIParams{chip}));
        ASSERT_NE(popup, nullptr);
        Seconds(0.6f);
        const engine::Node* units = popup->_chipInfoDisplayComponent->_unitCardBox.Get();
        ASSERT_EQ(units->ActiveSelf(), forAUnit);
        // The lowest part on show depends on the chip: the row of units when it has any, otherwise
        // the well of its effect. The hint and the panel's foot are measured from it.
        const engine::Node* last =
            forAUnit ? units : popup->GetNode()->FindDescendant(ChipDescriptionPopup::kEffectWell);
        const engine::Rect panel = rect(popup->_popupPanel.Get());
        const engine::Rect hint = rect(popup->GetNode()->FindDescendant("TapToClose"));
        // World rects have y at their lower edge and grow upwards. From the bottom up, the order
        // is the panel's edge, the hint, then the last part, whose lower edge may lie less than
        // 200 above the panel's.
        EXPECT_GE(hint.y, panel.y) << "the hint stands in the panel";
        EXPECT_LT(hint.Top(), rect(last).y) << "the hint stands under the last part shown";
        EXPECT_LT(rect(last).y - panel.y, 200) << "a band of empty panel under the last part";
        if (forAUnit)
            panelForUnits = panel.h;
        else
            EXPECT_LT(panel.h, panelForUnits - 100);
        // A tap anywhere closes it, as the hint says, on what the chip shows too: a unit's icon, a
        // button of no action of its own, kept the tap.
        std::vector<const engine::Node*> parts = {popup->GetNode()->FindDescendant("Effect")};
        if (forAUnit) parts.push_back(popup->_chipInfoDisplayComponent->_unitContainer->Children().at(0));
        // The raycast at the middle of a part must find the background button's node, so the part
        // itself takes no hit and the tap reaches the button that closes.
        for (const engine::Node* part : parts)
            EXPECT_EQ(engine::EventSystem::Get().Raycast(rect(part).Center()).node,
                      popup->_backgroundButton->GetNode())
                << part->Name() << " keeps the tap";
        // Closed and given half a second, so that the next pass measures a new opening with its
        // own chip.
        ui_->Hide(popup);
        Seconds(0.5f);
    }
}

// The chips that a synthesis made stand in a view as tall as their rows, over a panel as much
// shorter: three chips stood over two empty rows' height of panel.
TEST_F(RewardPopupsTest, TheChipsReceivedStandInAPanelAsTallAsTheirRows) {
    testing::LoadTemplateFoldersOnce({"chips"});
    auto rect = [](const engine::Node* node) {
        return node->GetComponent<engine::RectTransform>()->WorldRect();
    };
    // Set by the pass of three chips and compared against by the pass of fourteen, so the smaller
    // count has to come first.
    float panelOfThree = 0;
    for (int count : {3, 14}) {
        SCOPED_TRACE(count);
        std::vector<ChipPtr> chips;
        for (int i = 0; i < count; ++i)
            chips.push_back(std::make_shared<Chip>(1, EChipRarityType::Epic, EquipmentType::Armor,
                                                   std::vector<EUnitType>{}, EChipEffectType::AttackPowerFlat,
                                                   5, 0, ""));
        auto* popup =
            dynamic_cast<ChipClaimPopupUI*>(ScreenRegistry::ShowByName("ChipClaimPopupUI", UIParams{chips}));
        ASSERT_NE(popup, nullptr);
        Seconds(2);
        const engine::ScrollView& view = *popup->_cellsView;
        // The viewport is the part of the list that can be seen, the content the full height of
        // its rows. Equal heights mean no empty band; a taller content means the list scrolls.
        const float shown = view.viewport->Size().y, rows = view.content->Size().y;
        const engine::Rect panel = rect(popup->_popupContainer.Get());
        // The hint's top may reach at most 30 above the view's lower edge.
        EXPECT_LE(rect(popup->GetNode()->FindDescendant("TapToClose")).Top(), rect(view.GetNode()).y + 30)
            << "the hint stands under the cells";
        if (count == 3) {
            panelOfThree = panel.h;
            EXPECT_NEAR(shown, rows, 1) << "an empty band under the cells";
        } else {
            // Fourteen chips need more height than the view is given, yet the panel must still
            // have grown by over 300 from that of three.
            EXPECT_GT(rows, shown) << "the rows scroll";
            EXPECT_GT(panel.h, panelOfThree + 300);
        }
        ui_->Hide(popup);
        Seconds(0.5f);
    }
}

}  // namespace
}  // namespace cb
