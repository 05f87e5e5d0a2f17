// The routes' screen chains on the real screen manager: a destination opens on top of the screens
// it lies on, and a closed or missing destination gives no screen.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "lobby/routes/acquisition_route_manager.h"
#include "meta/passes/battle_pass_tab.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/ui_fixture.h"

namespace cb {

// A list screen and a mode screen that lies on it, as the horde screen lies on the dungeon list.
class RouteListProbeUI : public UIBase {};
class RouteProbeUI : public UIBase {
public:
    std::optional<std::type_index> ParentUIType() const override { return typeid(RouteListProbeUI); }
};
REGISTER_SCREEN(RouteListProbeUI);
REGISTER_SCREEN(RouteProbeUI);
// The pass screen, under the name the routes know it by.
class PassProbeUI : public UIBase {};
REGISTER_COMPONENT(PassProbeUI);
const detail::ScreenRegistration<PassProbeUI> kPassProbe("AllBattlePassUI");

namespace {

class AcquisitionRoutesTest : public testing::UITest {
protected:
    AcquisitionRoutesTest() {
        AddScreen("RouteListProbeUI", R"(<Node component="RouteListProbeUI"/>)");
        AddScreen("RouteProbeUI", R"(<Node component="RouteProbeUI"/>)");
        routes = engine::Node::Create("Routes")->AddComponent<AcquisitionRouteManager>();
    }
    AcquisitionRouteManager* routes = nullptr;
};

TEST_F(AcquisitionRoutesTest, ADestinationOpensOnTheScreensItLiesOn) {
    const std::vector<std::type_index> chain = routes->BuildUIHierarchy(typeid(RouteProbeUI));
    EXPECT_EQ(chain, (std::vector<std::type_index>{typeid(RouteProbeUI), typeid(RouteListProbeUI)}));
    auto opening = routes->NavigateToUIWithHierarchy(typeid(RouteProbeUI), false, {});
    Frames(30);
    EXPECT_TRUE(opening.IsDone());
    EXPECT_NE(ui_->IsOpened<RouteListProbeUI>(), nullptr);
    EXPECT_NE(ui_->IsOpened<RouteProbeUI>(), nullptr);
}

TEST_F(AcquisitionRoutesTest, ClosedOrMissingDestinationsGiveNoScreen) {
    // No content gate and no pass history: every gated route is closed.
    for (EAcquisitionRouteType route :
         {EAcquisitionRouteType::Swarm, EAcquisitionRouteType::Patrol, EAcquisitionRouteType::LevelPass,
          EAcquisitionRouteType::Clan, EAcquisitionRouteType::Normal})
        EXPECT_FALSE(routes->GetTargetUIType(route).type) << engine::EnumName(route);
    // The stamina popup is open to all.
    EXPECT_TRUE(routes->GetTargetUIType(EAcquisitionRouteType::Stamina).type);
    EXPECT_TRUE(routes->GetTargetUIType(EAcquisitionRouteType::Stamina).justPopup);
}

TEST_F(AcquisitionRoutesTest, ThePassRoutesOpenTheirOwnTab) {
    for (auto [route, tab] : {std::pair{EAcquisitionRouteType::LevelPass, EBattlePassTab::Level},
                              std::pair{EAcquisitionRouteType::MinionPass, EBattlePassTab::Minion}}) {
        const UIParams arguments = AcquisitionRouteManager::ArgumentsFor(typeid(PassProbeUI), route);
        ASSERT_EQ(arguments.Count(), 1u) << engine::EnumName(route);
        const auto* shown = arguments.Get<EBattlePassTab>(0);
        ASSERT_NE(shown, nullptr) << engine::EnumName(route);
        EXPECT_EQ(*shown, tab) << engine::EnumName(route);
    }
}

}  // namespace
}  // namespace cb
