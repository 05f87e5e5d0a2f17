// The badge manager as the bus drives it, with none of the later features present: the offers'
// announcements switch their badges, the checks of missing features switch theirs off or leave
// them, and leaving the guild ends the guild's badges.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "events/event_shop/event_shop_badges.h"
#include "events/lucky_minion/lucky_minion_badges.h"
#include "events/lucky_roll/lucky_roll_badges.h"
#include "events/revoruze_dazer/revoruze_dazer_badges.h"
#include "events/schedule/event_schedule_manager.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/passes/battle_pass_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/save/progress_records.h"
#include "server/services/vanguard_records.h"

namespace cb {
namespace {

class RedDotWiringTest : public engine::testing::FrameTest {
protected:
    void SetUp() override {
        dots = engine::Node::Create("Badges")->AddComponent<RedDotManager>();
        engine::Task<> start = dots->InitializeAsync();
        ASSERT_TRUE(start.IsDone());
        dots->BuildTreeForTest(nullptr);
    }
    void TearDown() override { dots->Cleanup(); }

    // Lights each node, creating it when the tree does not hold it.
    void Light(std::initializer_list<const char*> ids) {
        for (const char* id : ids) {
            if (!dots->HasNode(id)) dots->CreateNodeHierarchy(id);
            dots->SetRedDotActive(id, true);
        }
    }

    RedDotManager* dots = nullptr;
};

TEST_F(RedDotWiringTest, TheOffersAnnouncementsSwitchTheirBadges) {
    struct Case {
        GameEventType key;
        const char* node;
        bool on;
    };
    for (const Case& c :
         {Case{GameEventType::BattlePassRewardAvailable, "Lobby.BattlePass", true},
          Case{GameEventType::BattlePassRewardClaimed, "Lobby.BattlePass", false},
          Case{GameEventType::DailyGoldRewardAvailable, "Lobby.Ranking.DailyGoldReward", true},
          Case{GameEventType::DailyGoldRewardClaimed, "Lobby.Ranking.DailyGoldReward", false},
          Case{GameEventType::RankingLikeCompleted, "Lobby.Ranking", false},
          Case{GameEventType::FirstChargeRewardAvailable, "Lobby.FirstCharge", true},
          Case{GameEventType::NewbiePackageRewardAvailable, "Lobby.NewbiePackage", true},
          Case{GameEventType::DungeonChallengeAvailable, "Lobby.Dungeon", true},
          Case{GameEventType::FreeGoldAvailable, "Lobby.Shop.Free", true},
          Case{GameEventType::FreeGoldClaimed, "Lobby.Shop.Free", false}}) {
        if (!dots->HasNode(c.node)) dots->CreateNodeHierarchy(c.node);
        dots->SetRedDotActive(c.node, !c.on);
        EventManager::Dispatch(c.key);
        EXPECT_EQ(dots->IsRedDotActive(c.node), c.on) << c.node;
    }

    // A free reward lights the badge of its id; the first-purchase benefit waits for a purchase.
    dots->CreateNodeHierarchy("Lobby.Shop.Limited.DailyGem2");
    dots->CreateNodeHierarchy("Lobby.FirstBenefit");
    EventManager::Dispatch(GameEventType::FreeRewardAvailable,
                           FreeRewardEventData(EFreeRewardId::ShopTimeDailyFreeGem2));
    EventManager::Dispatch(GameEventType::FreeRewardAvailable,
                           FreeRewardEventData(EFreeRewardId::FirstPurchaseBenefit));
    EXPECT_TRUE(dots->IsRedDotActive("Lobby.Shop.Limited.DailyGem2"));
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.FirstBenefit"));
    EventManager::Dispatch(GameEventType::FreeRewardClaimed,
                           FreeRewardEventData(EFreeRewardId::ShopTimeDailyFreeGem2));
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.Shop.Limited.DailyGem2"));
}

// With every later feature missing, a check either finds nothing to offer and switches its badges
// off, or leaves them as they were; a currency change and a new day run theirs too.
TEST_F(RedDotWiringTest, WithoutTheirFeaturesTheChecksSwitchOffOnlyWhatTheySay) {
    const std::initializer_list<const char*> switchedOff = {"Lobby.SpecialPriceShop",
                                                            "Lobby.Vanguard.Shop.StandardGacha.Key",
                                                            "Lobby.Vanguard.Shop.Exchange",
                                                            "Lobby.Vanguard.Fortress",
                                                            "Lobby.Vanguard.Duel.Continue",
                                                            "Lobby.Vanguard.Entry",
                                                            "Lobby.Vanguard.AutoPatrol",
                                                            "Lobby.Ark.NormalUpgrade",
                                                            "Lobby.Ark.Shop.SpecialKey",
                                                            "Lobby.Ark.Patrol",
                                                            "Lobby.Ark.Entry",
                                                            "Lobby.Event.Dozedove",
                                                            "Lobby.Event.LuckyCapsule.Shop",
                                                            "Lobby.Dungeon.Lucky",
                                                            "Lobby.Guild.Hall.Manage.JoinRequest",
                                                            "Lobby.Shop.General.Gold",
                                                            "Lobby.Shop.TimeLimited.Weekly",
                                                            "Lobby.Shop"};
    // The raid badge goes out only through its own check, which the locked guild does not run.
    const std::initializer_list<const char*> kept = {"Lobby.BattlePass.Level", "Lobby.NewbiePackage",
                                                     "Lobby.Ranking",          "Lobby.Ark.Shop.ArkPass",
                                                     "Lobby.Vanguard.Pass",    "Lobby.Guild.Raid"};
    Light(switchedOff);
    Light(kept);
    dots->CheckInitialStates();
    for (const char* id : switchedOff) EXPECT_FALSE(dots->IsRedDotActive(id)) << id;
    for (const char* id : kept) EXPECT_TRUE(dots->IsRedDotActive(id)) << id;

    Light({"Lobby.Shop", "Lobby.Vanguard.Shop.SpecialPity", "Lobby.Vanguard.Duel"});
    EventManager::Dispatch(GameEventType::CurrencyChanged, CurrencyChangedEventData{});
    for (const char* id : {"Lobby.Shop", "Lobby.Vanguard.Shop.SpecialPity", "Lobby.Vanguard.Duel"})
        EXPECT_FALSE(dots->IsRedDotActive(id)) << id;

    Light({"Lobby.Event.Dozedove.FreeDraw", "Lobby.Event.LuckyCapsule.MultiPlay"});
    EventManager::Dispatch(GameEventType::DailyReset, TimeEventData());
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.Event.Dozedove.FreeDraw"));
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.Event.LuckyCapsule.MultiPlay"));
}

// Leaving ends every guild badge, the raid's included, so no refresh from before can light it.
TEST_F(RedDotWiringTest, LeavingTheGuildTurnsItsBadgesOffTheRaidsToo) {
    const std::initializer_list<const char*> guild = {
        "Lobby.Guild.Hall.Manage.JoinRequest",   "Lobby.Guild.Mission.Donation.Free",
        "Lobby.Guild.Supply.Discount",           "Lobby.Guild.Mission.QuestAggregate",
        "Lobby.Guild.Mission.ProgressAggregate", "Lobby.Guild.Mission.7",
        "Lobby.Guild.Mission.Progress_2",        "Lobby.Guild.Raid"};
    Light(guild);
    EventManager::Dispatch(GameEventType::GuildLeft, GuildLeftMessage{});
    for (const char* id : guild) EXPECT_FALSE(dots->IsRedDotActive(id)) << id;
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.Guild"));
}

// A live event's check makes its nodes once, keeps the labels of nodes the tree already has, and
// turns every node off while the event does not run.
TEST_F(RedDotWiringTest, AnEventThatDoesNotRunTurnsItsNodesOffAndKeepsThem) {
    auto* minion = FeatureBadges::In<LuckyMinionBadges>(dots);
    auto* roll = FeatureBadges::In<LuckyRollBadges>(dots);
    auto* conveyor = FeatureBadges::In<RevoruzeDazerBadges>(dots);
    ASSERT_TRUE(minion && roll && conveyor);
    minion->CheckAll();
    ASSERT_TRUE(dots->HasNode("Lobby.Event.LuckyMinion.MultiPlay"));
    Light({"Lobby.Event.LuckyMinion.MultiPlay", "Lobby.Event.LuckyRoll.Play",
           "Lobby.Event.RevoruzeDazer.Claim"});
    const size_t nodes = dots->GetAllNodes().size();
    minion->CheckAll();
    roll->CheckLuckyRoll();
    conveyor->CheckAll();
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.Event"));
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.Event.LuckyMinion"));
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.Event.LuckyRoll.Play"));
    EXPECT_EQ(dots->GetAllNodes().size(), nodes + 1) << "LuckyRoll adds only its missing MultiPlay";
    EXPECT_EQ((*dots->GetAllNodes().Find("Lobby.Event.LuckyMinion.MultiPlay"))->DisplayName,
              "럭키미니언 10회");
}

// The event shop's badges reach the shop button though the tree does not define "Lobby.Shop".
TEST_F(RedDotWiringTest, TheEventShopTabsHangUnderTheShop) {
    ASSERT_FALSE(dots->HasNode("Lobby.Shop"));
    EventShopBadges::EnsureEventShopNodes(*dots);
    const size_t nodes = dots->GetAllNodes().size();
    EventShopBadges::EnsureEventShopNodes(*dots);
    EXPECT_EQ(dots->GetAllNodes().size(), nodes);
    dots->SetRedDotActive("Lobby.Shop.Event.SkinPass", true);
    EXPECT_TRUE(dots->IsRedDotActive("Lobby.Shop.Event"));
    EXPECT_TRUE(dots->IsRedDotActive("Lobby.Shop"));
    EXPECT_TRUE(dots->IsRedDotActive("Lobby"));
}

TEST_F(RedDotWiringTest, AfterCleanupNoTriggerReachesTheManager) {
    dots->Cleanup();
    dots->BuildTreeForTest(nullptr);
    dots->CreateNodeHierarchy("Lobby.FirstCharge");
    dots->SetRedDotActive("Lobby.Guild.Raid", true);
    dots->SetRedDotActive("Lobby.Vanguard.Entry", true);
    EventManager::Dispatch(GameEventType::FirstChargeRewardAvailable);
    EventManager::Dispatch(GameEventType::GuildLeft, GuildLeftMessage{});
    EventManager::Dispatch(GameEventType::VanguardSeasonChanged);
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.FirstCharge"));
    EXPECT_TRUE(dots->IsRedDotActive("Lobby.Guild.Raid"));
    EXPECT_TRUE(dots->IsRedDotActive("Lobby.Vanguard.Entry"));
    EXPECT_EQ(BattlePassManager::OnLevelUp().ListenerCount(), 0u);
}

// The duel mode's entry badge and its battles read the season reply's own records, not copies of
// them: the pending settlement is the reply's, and a match takes the opponent's loadout as sent.
TEST(VanguardRecordsTest, TheDuelModeHoldsTheServersOwnRecords) {
    static_assert(std::is_same_v<decltype(std::declval<const VanguardManager&>().PendingSeasonSettlement()),
                                 const VanguardSettlementDto*>);
    VanguardOpponentDto opponent;
    opponent.loadout = VanguardLoadoutDto{{1, 9999}, {{3, "epic"}}, 2};
    VanguardActiveMatch match;
    match.opponentLoadout = opponent.loadout;
    ASSERT_TRUE(match.opponentLoadout);
    EXPECT_EQ(match.opponentLoadout->turretSlots, (std::vector<int32_t>{1, 9999}));
    EXPECT_EQ(match.opponentLoadout->ownedChipCount, 2);
}

// The notice that an event ended carries the calendar's own row.
TEST(EventScheduleRecordsTest, AnEndedEventsNoticeCarriesTheCalendarsRow) {
    EventScheduleSO row;
    row.eventType = EEventType::CurtainCall;
    const EventScheduleEndedEventData ended(&row);
    ASSERT_EQ(ended.Schedule, &row);
    EXPECT_EQ(ended.Schedule->eventType, EEventType::CurtainCall);
}

}  // namespace
}  // namespace cb
