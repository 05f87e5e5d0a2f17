// The event hub over the real calendar and profile, with pages made from small test templates: which
// events get a page and a tab, which page it opens on, and what a second opening finds again.
#include <gtest/gtest.h>

#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "events/lucky_capsule/lucky_capsule_event_panel.h"
#include "events/lucky_roll/lucky_roll_event_panel.h"
#include "events/schedule/event_main_ui.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/schedule/event_tab_button.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using E = EEventType;
constexpr int64_t kNow = 1800000000;

EventScheduleSO Row(int32_t index, E type, int32_t unlockLevel = 3) {
    EventScheduleSO row;
    row.index = index;
    row.eventType = type;
    row.seasonNumber = 1;
    row.unlockLevel = unlockLevel;
    row.unlockStage = 3;
    row.startTimestamp = kNow - 100;
    row.endTimestamp = kNow + 100;
    return row;
}

class EventMainUITest : public PlayerTest {
protected:
    EventMainUITest() {
        server->newAccount = true;
        StartUp();
        profile->CurrentLevel = 3;
        profile->AddStageClearRecord(2003, 100, false);
        clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(kNow));
        calendar = engine::Ref<EventScheduleManager>(root->CreateManager<EventScheduleManager>(356, false));
        RunUntilDone(calendar->InitializeAsync());
        engine::TemplateErrors errors;
        auto& library = engine::TemplateLibrary::Main();
        // Bare pages: the hub's choices need none of their parts, which the pages leave optional.
        for (const char* page : {"LuckyRollEventPanel", "LuckyRoll2EventPanel", "LuckyCapsuleEventPanel"})
            if (!library.Has(std::string("Test") + page))
                library.AddMarkup(std::string("Test") + page,
                                  std::string("<Node component=\"") + page + "\"/>", "test", errors);
        EXPECT_TRUE(errors.empty());
        engine::Node* node = engine::Node::Create("EventMainUI");
        engine::Node* pages = node->AddChild("Pages");
        hub = node->AddComponent<EventMainUI>();
        hub->_panelRoot = engine::Ref<engine::Node>(pages);
        hub->UsePageTemplate(E::LuckyRoll, {"TestLuckyRollEventPanel"});
        hub->UsePageTemplate(E::LuckyRoll2, {"TestLuckyRoll2EventPanel"});
        hub->UsePageTemplate(E::LuckyCapsule, {"TestLuckyCapsuleEventPanel"});
        hub->UsePageTemplate(E::Zozavuzu, {});
        for (E type : {E::LuckyRoll, E::LuckyRoll2, E::LuckyCapsule, E::CurtainCall}) {
            engine::Node* tabNode = node->AddChild(engine::EnumName(type));
            auto* tab = tabNode->AddComponent<EventTabButton>();
            tab->_eventType = type;
            tab->_button = engine::Ref<engine::Button>(tabNode->AddComponent<engine::Button>());
            hub->_tabButtons.emplace_back(tab);
        }
        Frames(1);
    }
    void Open(UIParams params = {}) {
        static_cast<UIBase*>(hub)->Opened(params);
        for (int i = 0; i < 30 && !hub->IsBuilt(); ++i) Frames(1);
        ASSERT_TRUE(hub->IsBuilt());
    }
    std::vector<E> Hosted() const {
        std::vector<E> types;
        for (IEventPanel* panel : hub->ActivePanels()) types.push_back(panel->EventType());
        return types;
    }
    bool TabShown(E type) const {
        for (const auto& tab : hub->_tabButtons)
            if (tab->EventType() == type) return tab->Button()->GetNode()->ActiveSelf();
        return false;
    }

    engine::Ref<EventScheduleManager> calendar;
    EventMainUI* hub = nullptr;
};

// The edition met first in the calendar keeps the one LuckyRoll page; a locked event and one
// without a template get none; the highest priority is shown unless another is asked for.
TEST_F(EventMainUITest, OnePagePerRunningUnlockedEventAndTheHighestPriorityFirst) {
    calendar->UseRowsForTest({Row(1, E::LuckyCapsule), Row(2, E::LuckyRoll2), Row(3, E::LuckyRoll),
                              Row(4, E::CurtainCall, 99), Row(5, E::Zozavuzu)});
    calendar->OnTimeTicked(0);
    Open();
    EXPECT_EQ(Hosted(), (std::vector<E>{E::LuckyCapsule, E::LuckyRoll2}));
    ASSERT_NE(hub->CurrentPanel(), nullptr);
    EXPECT_EQ(hub->CurrentPanel()->EventType(), E::LuckyRoll2) << "70 before 60";
    EXPECT_TRUE(TabShown(E::LuckyRoll2));
    EXPECT_TRUE(TabShown(E::LuckyCapsule));
    EXPECT_FALSE(TabShown(E::LuckyRoll));
    EXPECT_FALSE(TabShown(E::CurtainCall));
    IEventPanel* shown = hub->CurrentPanel();
    EXPECT_EQ(typeid(*shown), typeid(LuckyRoll2EventPanel));

    static_cast<UIBase*>(hub)->Closed({});
    EXPECT_EQ(hub->CurrentPanel(), nullptr);
    for (IEventPanel* panel : hub->ActivePanels())
        EXPECT_FALSE(dynamic_cast<EventPanelBase*>(panel)->GetNode()->ActiveSelf()) << "every page hidden";

    // The next opening finds the pages it made and asks for the capsule.
    calendar->UseRowsForTest({Row(1, E::LuckyCapsule), Row(3, E::LuckyRoll)});
    calendar->OnTimeTicked(0);
    Open({E::LuckyCapsule});
    EXPECT_EQ(Hosted(), (std::vector<E>{E::LuckyCapsule, E::LuckyRoll}));
    EXPECT_EQ(hub->CurrentPanel()->EventType(), E::LuckyCapsule);
    IEventPanel* edition = hub->ActivePanels()[1];
    EXPECT_EQ(typeid(*edition), typeid(LuckyRollEventPanel)) << "not the second edition's page";
    EXPECT_EQ(hub->_panelRoot->Children().size(), 3u) << "one page of each class, made once";
}

}  // namespace
}  // namespace cb::testing
