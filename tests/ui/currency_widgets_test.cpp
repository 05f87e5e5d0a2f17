// The money widgets on the game's templates and the real wallet: the cost label's short form and
// price colours, the strip's choice of slots and its following of the wallet.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/text_colors.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui_text.h"
#include "player/currency/currency_manager.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/membership_name_component.h"
#include "ui/widgets/top_currency_box_component.h"
#include "ui_fixture.h"

namespace cb {
namespace {

using C = ECurrencyType;

// Money widgets are driven through a strip built from its template and the shared wallet, and the
// tests read back slot types, label text and icon states. The fixture makes the strip on the HUD
// layer and lets one frame pass; tests that need a lone cost label borrow the strip's first slot.
// Amounts are written to the wallet either before the strip is initialised or through Change,
// which also announces them. The membership test uses the same fixture but builds its own nickname
// node.
class CurrencyWidgetsTest : public testing::UITest {
protected:
    CurrencyWidgetsTest() {
        wallet_ = Managers::Find<CurrencyManager>();
        strip_ = engine::TemplateLibrary::Main()
                     .Instantiate("TopCurrencyBox", ui_->LayerCanvas(eUIPosition::HUD))
                     ->GetComponent<TopCurrencyBoxComponent>();
        Frames(1);
    }
    // Hidden slots are skipped and slot order is kept, so the result is the row of currencies as
    // displayed.
    std::vector<C> Shown() {
        std::vector<C> types;
        for (auto& slot : strip_->_slots)
            if (slot->GetNode()->ActiveSelf()) types.push_back(slot->Type());
        return types;
    }
    // The wallet is written before the event goes out, so a listener that looks up the amount
    // finds the new one. The test fills in only the type on the event.
    void Change(C type, int32_t amount) {
        wallet_->SetCurrency(type, amount);
        CurrencyChangedEventData data;
        data.CurrencyType = type;
        EventManager::Dispatch(GameEventType::CurrencyChanged, data);
    }

    engine::Ref<CurrencyManager> wallet_;
    TopCurrencyBoxComponent* strip_ = nullptr;
};

TEST_F(CurrencyWidgetsTest, TheLabelAbbreviatesOnlyFromTenThousand) {
    // The unit is chosen before rounding: 999999 is still under a million, so it becomes 999.999
    // thousand and rounds to 1000.0K, not 1.0M. Likewise 12345 gives 12.345 and shows 12.3K.
    const std::pair<int64_t, const char*> cases[] = {
        {9999, "9999"}, {10000, "10.0K"}, {12345, "12.3K"}, {999999, "1000.0K"}, {2500000, "2.5M"}};
    for (auto [amount, text] : cases) EXPECT_EQ(CostUIComponent::FormatShort(amount), text) << amount;
}

TEST_F(CurrencyWidgetsTest, APriceShowsTheHeldAmountRedWhenItFallsShort) {
    CostUIComponent* label = strip_->_slots[0].Get();
    // The price comes first and the held amount second. 499 of 500 is red, while an exact 500
    // already counts as enough and turns green.
    label->UpdateCost(500, 499);
    EXPECT_EQ(label->_costText->text, "<color=#FF0000>499</color> / 500");
    label->UpdateCost(500, 500);
    EXPECT_EQ(label->_costText->text, "<color=#00FF00>500</color> / 500");
}

TEST_F(CurrencyWidgetsTest, TheStripShowsTheFirstFourDistinctTypesAndFollowsTheWallet) {
    // Set without an event, so the 310 checked below has to be picked up by Initialize itself.
    wallet_->SetCurrency(C::Gem, 310);
    // The repeated Gem and Gold are dropped and first appearances keep their order, leaving Gem,
    // Gold, Stamina and EXP for slots 0 to 3.
    strip_->Initialize({C::Gem, C::Gold, C::Gem, C::Stamina, C::Gold, C::EXP});
    EXPECT_EQ(Shown(), (std::vector<C>{C::Gem, C::Gold, C::Stamina, C::EXP}));
    EXPECT_EQ(strip_->_slots[0]->_costText->text, "310");
    EXPECT_TRUE(strip_->_slots[0]->_plusIcon->ActiveSelf()) << "gems can be bought";
    EXPECT_FALSE(strip_->_slots[1]->_plusIcon->ActiveSelf());

    // A second Initialize replaces the whole set: the two spare slots are hidden and Gem moves
    // from slot 0 to slot 1, where the next check looks for it.
    strip_->Initialize({C::Gold, C::Gem});
    EXPECT_EQ(Shown(), (std::vector<C>{C::Gold, C::Gem}));
    Change(C::Gem, 12345);
    EXPECT_EQ(strip_->_slots[1]->_costText->text, "12.3K") << "the strip follows the wallet at once";
    // Stamina was on the strip before the second Initialize, so this also shows that the earlier
    // set is forgotten.
    Change(C::Stamina, 7);
    EXPECT_EQ(Shown(), (std::vector<C>{C::Gold, C::Gem})) << "a type not on the strip changes nothing";
}

TEST_F(CurrencyWidgetsTest, AScreensPricesAddTheirCurrenciesAfterTheStripsOwn) {
    strip_->_defaultCurrencyTypes = {C::LuckyRollCurrency, C::Gem};
    // Gem is already among the defaults, None is skipped and the second Gold is a duplicate, so
    // only one Gold is added after the strip's own two.
    strip_->ShowWithPrices({C::Gem, C::None, C::Gold, C::Gold});
    EXPECT_EQ(Shown(), (std::vector<C>{C::LuckyRollCurrency, C::Gem, C::Gold}));
    // The list is built from the defaults again, so Gold from the previous call drops out and
    // Stamina takes the third place.
    strip_->ShowWithPrices({C::Stamina});
    EXPECT_EQ(Shown(), (std::vector<C>{C::LuckyRollCurrency, C::Gem, C::Stamina}))
        << "the prices of an earlier opening do not stay";
}

TEST_F(CurrencyWidgetsTest, ASlotSetBeyondTheActiveTypesPadsWithNone) {
    strip_->Initialize({});
    // Slots count from 0. With no active types, setting slot 2 must first fill places 0 and 1 with
    // None so that Gold keeps its index.
    strip_->SetSlotCurrencyType(2, C::Gold);
    auto active = strip_->GetActiveTypes();
    EXPECT_EQ(std::vector<C>(active.begin(), active.end()), (std::vector<C>{C::None, C::None, C::Gold}));
    EXPECT_TRUE(strip_->_slots[2]->GetNode()->ActiveSelf());
}

TEST_F(CurrencyWidgetsTest, ALabelWithoutATypeIgnoresTaps) {
    CostUIComponent* label = strip_->_slots[0].Get();
    label->Initialize();
    int calls = 0;
    // Null currency data leaves the label without a type, so the tap must not reach the callback
    // even though one is given.
    label->InitializeCurrency(nullptr, 5, false, [&](C) { ++calls; });
    label->OnClick();
    EXPECT_EQ(calls, 0);
    label->InitializeCurrency(wallet_->GetCurrencyData(C::Gold), 5, false, [&](C) { ++calls; });
    label->OnClick();
    EXPECT_EQ(calls, 1) << "with a callback only the callback runs";
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

// The permanent top membership wears the shared rainbow, corner by corner, with its shine; the
// lesser memberships are two-tone and drop the rainbow's preset.
TEST_F(CurrencyWidgetsTest, ThePermanentMembershipWearsTheSharedRainbow) {
    // The shine is bound through the child's ref, so the test can see it switched on for the
    // rainbow and off for gold.
    AddScreen("TestNickname", R"(<Text text="Marlowe" literal="true" component="MembershipNameComponent">
            <Node ref="_shinyEffect"/>
          </Text>)");
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate("TestNickname", nullptr);
    auto* nickname = node->GetComponent<MembershipNameComponent>();
    Frames(1);
    nickname->SetMembership(MembershipNameComponent::kRainbow);
    // Fetched after SetMembership, since the assertion below relies on the nickname having asked
    // for the shared gradient.
    const VertexGradient* rainbow = TextUtility::RainbowGradient();
    ASSERT_TRUE(rainbow) << "the nickname asked for the rainbow";
    // Held by reference, so the checks after the change to gold see the label's current look
    // without fetching it again.
    const engine::TextLook& look = node->GetComponent<engine::UiText>()->Label()->Look();
    EXPECT_TRUE(look.gradient && look.cornerGradient) << "the rainbow was drawn as gold";
    EXPECT_EQ(look.gradientTop, rainbow->topLeft);
    EXPECT_EQ(look.gradientBottomRight, rainbow->bottomRight);
    EXPECT_TRUE(nickname->_shinyEffect->ActiveSelf());

    nickname->SetMembership(MembershipNameComponent::kGold);
    EXPECT_FALSE(look.cornerGradient);
    EXPECT_EQ(look.gradientTop, nickname->topColor);
    // The preset component stays on the node; only the preset it points to is cleared.
    EXPECT_FALSE(node->GetComponent<TextGradientPreset>()->preset) << "gold kept the rainbow's preset";
    EXPECT_FALSE(nickname->_shinyEffect->ActiveSelf());
}

}  // namespace
}  // namespace cb
