// The shared buttons on markup and the real wallet: the standard buttons' click, the dimming
// button's colours, the shop button's price and currency icon, the free-reward button without its service.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_play_data.h"
#include "shop/free_reward/free_reward_claim_button.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/widgets/base_button.h"
#include "ui/widgets/dim_button.h"
#include "ui/widgets/shop_button_component.h"
#include "ui_fixture.h"

namespace cb {
namespace {

// Each test puts a button on the UI layer or on a bare node, calls its handlers directly, and
// reads back what changed: label colours, cost text, sounds, listener counts or overlay state. The
// fixture registers small markup screens up front, and Make turns a named template into a
// component that has lived for one frame. The sound test hears requests through the event bus and
// two lists outside the fixture, so it subscribes before the first press and unsubscribes at the
// end.
class ButtonsTest : public testing::UITest {
protected:
    ButtonsTest() {
        // The label's alpha of 80 hex is 128/255, about 0.502, which is why the colour test
        // expects 0.5 within 0.01.
        AddScreen("TestDimButton", R"(<DimButton _isOn="true" sprite="Sprites/UI/Frame/button_secondary">
            <Text name="Label" text="on" literal="true" color="#ffffff80"/>
          </DimButton>)");
        AddScreen("TestBaseButton", R"(<BaseButton sprite="Sprites/UI/Frame/button_secondary"/>)");
        // The overlay starts inactive, so finding it active later proves that the failed claim
        // switched it on.
        AddScreen("TestFreeReward",
                  R"(<Button component="FreeRewardClaimButton" _rewardId="ShopDailyDailyFreeGem">
            <Node ref="_overlay" active="false"/>
          </Button>)");
    }
    // Template errors are added as non-fatal failures, so the test goes on after them. The result
    // is null when no node was made or the node holds no T, and the frame runs in either case.
    template <class T>
    T* Make(const std::string& name) {
        engine::TemplateErrors errors;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(name, ui_->LayerCanvas(eUIPosition::UI), errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        T* made = node ? node->template GetComponentInChildren<T>(true) : nullptr;
        Frames(1);
        return made;
    }
};

TEST_F(ButtonsTest, ADimButtonBrightensWhenOnFadesWhenOffAndGreysWhenDisabled) {
    auto* button = Make<DimButton>("TestDimButton");
    auto* label = button->GetNode()->Find("Label")->GetComponent<engine::UiText>();
    EXPECT_FLOAT_EQ(label->color.r, 1) << "on from the start, white at once";
    EXPECT_NEAR(label->color.a, 0.5f, 0.01) << "the text keeps its own alpha";
    engine::PointerEvent click;
    button->OnPointerClick(click);
    EXPECT_FALSE(button->IsOn());
    // The dimmed colour is read only after 0.2 seconds, whereas the bright one above had to be
    // there after Make's single frame.
    Seconds(0.2);
    EXPECT_NEAR(label->color.r, DimButton::NormalDimColor.r, 0.01);
    EXPECT_NEAR(label->color.a, 0.5f, 0.01);
    // Selection is set before disabling, so both states hold at once and the colour read below
    // shows which one wins.
    button->SetSelectedVisual(true, true);
    button->SetInteractable(false);
    Seconds(0.2);
    EXPECT_NEAR(label->color.r, DimButton::DisabledColor.r, 0.01) << "disabled wins over selected";
}

// The click requests a press sends, by the bus key they came under.
std::vector<std::string> gGameTimeSounds, gRealTimeSounds;
// Plain functions give Unsubscribe the same address that Subscribe was given. They can't capture
// anything, hence the lists outside the test.
void HeardOnGameTime(const AudioPlayData& request) { gGameTimeSounds.push_back(request.AudioPath); }
void HeardOnRealTime(const AudioPlayData& request) { gRealTimeSounds.push_back(request.AudioPath); }

TEST_F(ButtonsTest, TheStandardButtonsClickOncePerPressOnRealTime) {
    EventManager::Subscribe<AudioPlayData>(GameEventType::PlaySFX, &HeardOnGameTime);
    EventManager::Subscribe<AudioPlayData>(GameEventType::PlaySFXUnscaled, &HeardOnRealTime);
    for (const char* screen : {"TestBaseButton", "TestDimButton"}) {
        // Without clearing, the second screen would find the first one's two sounds in front of
        // its own.
        gGameTimeSounds.clear();
        gRealTimeSounds.clear();
        auto* button = Make<BaseButton>(screen);
        ASSERT_TRUE(button) << screen;
        engine::PointerEvent click;
        button->OnPointerClick(click);
        // Two presses must leave exactly two entries: a sound wired twice would leave four.
        button->OnPointerClick(click);
        EXPECT_EQ(gRealTimeSounds, (std::vector<std::string>{"ButtonClick", "ButtonClick"})) << screen;
        EXPECT_TRUE(gGameTimeSounds.empty()) << screen;
    }
    EventManager::Unsubscribe<AudioPlayData>(GameEventType::PlaySFX, &HeardOnGameTime);
    EventManager::Unsubscribe<AudioPlayData>(GameEventType::PlaySFXUnscaled, &HeardOnRealTime);
}

// A standard button that counts its click listeners once its own destruction has run.
class CountingButton : public BaseButton {
public:
    // Static, because the test reads it after the button itself is gone.
    static inline size_t listenersLeft = 0;

protected:
    void OnDestroy() override {
        // The base clean-up has to run first; counting before it would still include the click
        // sound's listener.
        BaseButton::OnDestroy();
        listenersLeft = onClick.ListenerCount();
    }
};

TEST_F(ButtonsTest, AStandardButtonStopsListeningForItsClickWhenDestroyed) {
    engine::Node* node = engine::Node::Create("Counting");
    auto* button = node->AddComponent<CountingButton>();
    ASSERT_EQ(button->onClick.ListenerCount(), 1u) << "its click sound";
    // Starting from 1 makes the test fail if OnDestroy never runs; the default 0 would pass
    // unnoticed.
    CountingButton::listenersLeft = 1;
    node->DestroyImmediate();
    EXPECT_EQ(CountingButton::listenersLeft, 0u);
}

TEST_F(ButtonsTest, AShopButtonShowsThePriceRedWhenShortAndExplainsItsCurrency) {
    auto wallet = Managers::Find<CurrencyManager>();
    auto* shop = Make<ShopButtonComponent>("ShopButton");
    int bought = 0;
    // One short of the price of 1000, so the cost is red; at exactly 1000 it turns white, as an
    // equal amount is enough.
    wallet->SetCurrency(ECurrencyType::Gold, 999);
    shop->Initialize("Buy", wallet->GetCurrencyData(ECurrencyType::Gold), 1000, [&] { ++bought; });
    EXPECT_EQ(shop->_costText->text, "<color=#FF0000>1.0K</color>");
    wallet->SetCurrency(ECurrencyType::Gold, 1000);
    // The test refreshes the cost text itself after writing the wallet.
    shop->UpdateCostDisplay();
    EXPECT_EQ(shop->_costText->text, "<color=#FFFFFF>1.0K</color>");
    shop->OnPurchaseClicked();
    EXPECT_EQ(bought, 1);

    wallet->SetCurrency(ECurrencyType::MarineKit, 7);
    // Only the icon's currency changes here, so the popup must show the 7 kits held and not the
    // gold or the price.
    shop->SetCurrencyIcon(wallet->GetCurrencyData(ECurrencyType::MarineKit));
    shop->OnCurrencyIconClicked();
    Frames(2);
    ItemDetailPopupUI* detail = ui_->IsOpened<ItemDetailPopupUI>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->_itemQuantityText->text, UIText::Get("ui_quantity") + ": 7");
}

TEST_F(ButtonsTest, AFreeRewardButtonWithoutItsServiceFailsAndCoversItself) {
    auto* claim = Make<FreeRewardClaimButton>("TestFreeReward");
    std::string failure;
    claim->OnClaimFailed.Connect(claim, [&](std::string message) { failure = message; });
    // No frame runs between this call and the checks, so the missing service has to be reported
    // before ClaimAsync first waits.
    claim->ClaimAsync().Forget();
    EXPECT_EQ(failure, "FreeRewardManager not found");
    EXPECT_TRUE(claim->_overlay->ActiveSelf());
    EXPECT_FALSE(claim->_button->interactable);
}

}  // namespace
}  // namespace cb
