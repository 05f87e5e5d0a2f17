// The lobby's entries to the seasonal modes and live events, their badges and the debug buttons, on
// the real main screen. The modes and events are later features: where their managers are missing
// or answer as if nothing ran, the buttons stay hidden and a press explains itself.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/return_event/return_event_manager.h"
#include "events/revoruze_dazer/revoruze_dazer_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "lobby/lobby_screen_fixture.h"
#include "player/currency/currency_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/coming_soon.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_ui.h"

namespace cb {
namespace {

class LobbyEntryButtonsTest : public LobbyScreenTest {
protected:
    void ClearToasts() {
        ToastManager::ClearAllToasts();
        Frames(2);
    }
    static bool Shown(const engine::Ref<engine::Button>& button) { return button->GetNode()->ActiveSelf(); }
};

TEST_F(LobbyEntryButtonsTest, ModesAndEventsThatDoNotRunStayHidden) {
    Managers::Instance()->CreateManager<ReturnEventManager>(363, false);
    Managers::Instance()->CreateManager<HalfAnniversaryManager>(363, false);
    Managers::Instance()->CreateManager<RevoruzeDazerManager>(363, false);
    LobbyMainUI* screen = OpenLobby();
    ASSERT_NE(screen, nullptr);
    Frames(2);  // the half anniversary's server refresh has answered
    for (const engine::Ref<engine::Button>* button :
         {&screen->_arkLobbyButton, &screen->_vanguardLobbyButton, &screen->_revoruzeDazerLobbyButton,
          &screen->_returnEventButton, &screen->_halfAnniversaryButton})
        EXPECT_FALSE(Shown(*button)) << (*button)->GetNode()->Name();
    // The returning player's badge is the screen's own, and off while the event does not run.
    ASSERT_TRUE(screen->_returnEventRedDot);
    EXPECT_FALSE(screen->_returnEventRedDot->IsActive());
    EXPECT_TRUE(Shown(screen->_eventButton)) << "the hub's entry belongs to the layout";
}

// Without their track the upcoming contents still show their entry.
TEST_F(LobbyEntryButtonsTest, WithoutItsTrackTheComingUpButtonShowsWithItsLabel) {
    LobbyMainUI* screen = OpenLobby();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Shown(screen->_contentsContinueButton));
    auto* label = screen->_contentsContinueButton->GetNode()->GetComponentInChildren<engine::UiText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, UIText::Get("ContentsContinuePopupTitle"));
}

TEST_F(LobbyEntryButtonsTest, EachEntryBadgeFollowsItsNode) {
    LobbyMainUI* screen = OpenLobby();
    ASSERT_NE(screen, nullptr);
    struct Case {
        const engine::Ref<RedDotComponent>& widget;
        const char* node;
    };
    for (const Case& c : {Case{screen->_arkLobbyButtonRedDot, "Lobby.Ark.Entry"},
                          Case{screen->_vanguardLobbyButtonRedDot, "Lobby.Vanguard"},
                          Case{screen->_revoruzeDazerLobbyButtonRedDot, "Lobby.Event.RevoruzeDazer.Claim"},
                          Case{screen->_halfAnniversaryRedDot, "Lobby.HalfAnniversary"},
                          Case{screen->_newbieTrainingRedDot, "Lobby.NewbieTraining"},
                          Case{screen->_relicGachaRedDot, "Lobby.Relic"}}) {
        ASSERT_TRUE(c.widget) << c.node;
        EXPECT_EQ(c.widget->NodeID(), c.node);
    }
}

// A press on an entry that cannot open says why, and opens nothing.
TEST_F(LobbyEntryButtonsTest, APressThatCannotEnterSaysWhy) {
    LobbyMainUI* screen = OpenLobby();
    ASSERT_NE(screen, nullptr);
    struct Case {
        void (*press)(LobbyMainUI&);
        std::string toast;
    };
    for (const Case& c :
         {Case{&LobbyMainUITestAccess::PressArk, UIText::Get("ark_entry_unavailable")},
          Case{&LobbyMainUITestAccess::PressVanguard, UIText::Format("unlock_level_format", {"25"})},
          Case{&LobbyMainUITestAccess::PressHalfAnniversary, UIText::Get("toast_event_closed")},
          // Without the calendar the hub is still to come, and its entry says so.
          Case{&LobbyMainUITestAccess::PressEventHub, UIText::Get(ComingSoon::kTextKey)}}) {
        c.press(*screen);
        Frames(2);
        EXPECT_EQ(ToastText(), c.toast);
        ClearToasts();
    }
    Managers::Instance()->CreateManager<EventScheduleManager>(363, false);
    LobbyMainUITestAccess::PressEventHub(*screen);
    Frames(2);
    EXPECT_EQ(ToastText(), UIText::Get("toast_event_closed")) << "no hub event runs";
    EXPECT_FALSE(Shown(screen->_halfAnniversaryButton));
}

TEST_F(LobbyEntryButtonsTest, TheDebugKitButtonGrantsOneKitAndTheBasics) {
    auto wallet = Managers::Find<CurrencyManager>();
    ASSERT_TRUE(wallet);
    LobbyMainUI* screen = ui_->Show<LobbyMainUI>();
    ASSERT_NE(screen, nullptr);
    // A debug layout's button, bound before the screen's set-up.
    auto* node = engine::Node::Create("TestAddKit");
    node->SetParent(screen->GetNode());
    screen->_testAddKitButton = engine::Ref(node->AddComponent<engine::Button>());
    EXPECT_GE(FramesUntil([&] { return screen->IsInitialized(); }), 0);
    const std::vector<ECurrencyType> kits = {
        ECurrencyType::ArchonKit,  ECurrencyType::CarrierKit,  ECurrencyType::DragoonKit,
        ECurrencyType::DrFrostKit, ECurrencyType::MarauderKit, ECurrencyType::TemplerKit,
        ECurrencyType::TurretKit,  ECurrencyType::VesselKit,   ECurrencyType::MarineKit};
    std::map<ECurrencyType, int32_t> before;
    for (ECurrencyType type : kits) before[type] = wallet->GetCurrency(type);
    for (ECurrencyType type : {ECurrencyType::Gold, ECurrencyType::Stamina, ECurrencyType::Gem})
        before[type] = wallet->GetCurrency(type);
    screen->_testAddKitButton->onClick.Emit();
    auto gained = [&](ECurrencyType type) { return wallet->GetCurrency(type) - before[type]; };
    EXPECT_EQ(gained(ECurrencyType::Gold), 5000);
    EXPECT_EQ(gained(ECurrencyType::Stamina), 100);
    EXPECT_EQ(gained(ECurrencyType::Gem), 100);
    int32_t kitsGained = 0;
    for (ECurrencyType kit : kits) kitsGained += gained(kit);
    EXPECT_EQ(kitsGained, 100) << "one kit, a hundred of it";
}

}  // namespace
}  // namespace cb
