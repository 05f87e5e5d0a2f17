// The guild's endpoint operations against a local server whose paths record what they were sent:
// enumerations go out by name, optional keys only when given, lists whole, a missing raid track as
// null and wide numbers whole; replies read the line-up under the keys it travels with.
#include <set>

#include "recording_path.h"
#include "server/services/guild_records.h"
#include "server_fixture.h"

namespace cb::testing {
namespace {

using GuildEndpointsTest = ServerTest;

// Reduces a reply of whatever type to one bool, so that calls with different reply types fit the
// single std::function signature in BodyCase. The task is taken by value, which keeps it in this
// coroutine's frame while it is awaited. A missing reply gives false before hasError is read.
template <typename T>
engine::Task<bool> Sent(engine::Task<ServerReply<T>> task) {
    auto reply = co_await task;
    co_return reply && !reply->hasError;
}

// One row of the table: the path to record, the call that should reach it and the body expected
// there. The body is written without request_id, and the path doubles as the key looked up in the
// set of paths that must carry one.
struct BodyCase {
    const char* path;
    std::function<engine::Task<bool>(ServerManager&)> call;
    const char* body;
};

// Every row runs against a recorder that replaces the real endpoint, so only the sent body is
// judged and no guild has to exist on the server.
TEST_F(GuildEndpointsTest, BodiesNameTheirEnumsAndLeaveOutWhatIsNotGiven) {
    // The last two values are there for their width. 5,000,000,000 does not fit 32 bits, and
    // 9,223,372,036,854,775,807 is the largest signed 64-bit number: passing through a double
    // would round it up to ...808 and the body comparison would fail.
    GuildRaidClearRequest clear{1, 2, 3, 4, 5, 5'000'000'000LL, 9'223'372'036'854'775'807LL};
    const std::vector<GuildRentalMinionLoadoutEntry> minions{{2101, 7, 1, 2, 5'000'000'000LL}};
    // Some rows pin down edge cases. A join type of 5 is made by a cast and goes out as the text
    // "5". An empty candidate list leaves its key out, while an empty gift list is sent as [].
    // Repeated ids such as 3, 3, 1 stay repeated and in order.
    const BodyCase cases[] = {
        {"/guild/createGuild",
         [](ServerManager& m) {
             // The empty notice is still sent, as an empty string. The combat power of
             // 3,000,000,000 lies above the signed 32-bit limit of 2,147,483,647.
             return Sent(
                 m.CreateGuildAsync("Iron", "", 2, EGuildJoinType::APPROVAL, 12, 1, 3, 3'000'000'000LL));
         },
         R"({"guild_name":"Iron","guild_notice":"","guild_icon":2,"join_type":"APPROVAL","level":12,)"
         R"("profile_border":1,"profile_icon":3,"combat_power":3000000000})"},
        {"/guild/management/updateJoinType",
         [](ServerManager& m) { return Sent(m.UpdateGuildJoinTypeAsync(static_cast<EGuildJoinType>(5))); },
         R"({"join_type":"5"})"},
        {"/guild/management/setMemberRank",
         [](ServerManager& m) { return Sent(m.SetGuildMemberRankAsync("g1", EGuildMemberRank::SUB_LEADER)); },
         R"({"target_gamer_id":"g1","new_rank":"SUB_LEADER"})"},
        {"/guild/quickJoin", [](ServerManager& m) { return Sent(m.QuickJoinGuildAsync({}, 1, 0, 0, 0)); },
         R"({"level":1,"profile_border":0,"profile_icon":0,"combat_power":0})"},
        {"/guild/quickJoin",
         [](ServerManager& m) { return Sent(m.QuickJoinGuildAsync({3, 3, 1}, 1, 0, 0, 0)); },
         R"({"level":1,"profile_border":0,"profile_icon":0,"combat_power":0,"candidate_guild_idxes":[3,3,1]})"},
        {"/guild/getHistory", [](ServerManager& m) { return Sent(m.GetGuildHistoryAsync(0)); },
         R"({"limit":0})"},
        {"/guild/chat/getChatList",
         [](ServerManager& m) { return Sent(m.GetGuildChatListAsync(std::nullopt, "")); }, "{}"},
        {"/guild/chat/getChatList",
         [](ServerManager& m) { return Sent(m.GetGuildChatListAsync(200, "2027-01-03T04:00:00.1234567Z")); },
         R"({"limit":200,"before_created_at":"2027-01-03T04:00:00.1234567Z"})"},
        {"/guild/chat/claimGiftMulti", [](ServerManager& m) { return Sent(m.ClaimGuildGiftMultiAsync({})); },
         R"({"gift_idxs":[]})"},
        {"/guild/donation/donate",
         [](ServerManager& m) { return Sent(m.DonateGuildAsync(EGuildDonateType::AD)); },
         R"({"donate_type":"AD"})"},
        {"/guild/quest/incrementProgress",
         [](ServerManager& m) { return Sent(m.IncrementGuildQuestProgressAsync(2001)); },
         R"({"questCondition":2001,"amount":1})"},
        {"/guild/shop/buyShopItem", [](ServerManager& m) { return Sent(m.BuyGuildShopItemAsync(1003)); },
         R"({"itemID":1003,"quantity":1})"},
        {"/guild/rental/listCandidates",
         [](ServerManager& m) { return Sent(m.ListGuildRentalCandidatesAsync({"a", "b"}, false)); },
         R"({"exclude_gamer_ids":["a","b"]})"},
        {"/guild/rental/setMyMinionInfo",
         [=](ServerManager& m) { return Sent(m.SetMyGuildMinionInfoAsync(true, 5'000'000'000LL, minions)); },
         R"({"has_minion":true,"minion_combat_power":5000000000,"minions_info":[{"minion_id":2101,)"
         R"("enhance_level":7,"minion_rank":1,"minion_rarity":2,"minion_atk":5000000000}]})"},
        {"/guild/raid/clear", [=](ServerManager& m) { return Sent(m.ClearGuildRaidAsync(clear)); },
         R"({"profile_border":1,"profile_icon":2,"applied_pass_type":3,"equip_weapon":4,"equip_body":5,)"
         R"("atk":5000000000,"damage":9223372036854775807})"},
        {"/guild/raid/quest/claim-all",
         [](ServerManager& m) { return Sent(m.ClaimGuildRaidQuestsAsync(std::nullopt, {1, 1, 2})); },
         R"({"track":null,"quest_ids":[1,1,2]})"},
        {"/guild/raid/quest/claim",
         [](ServerManager& m) { return Sent(m.ClaimGuildRaidQuestAsync("member", 3)); },
         R"({"track":"member","quest_id":3})"},
    };
    // What grants, sells or joins once carries an id of its own as well, for a retry to be answered
    // alike.
    const std::set<std::string> once = {"/guild/chat/claimGiftMulti",  "/guild/donation/donate",
                                        "/guild/shop/buyShopItem",     "/guild/raid/clear",
                                        "/guild/raid/quest/claim-all", "/guild/raid/quest/claim",
                                        "/guild/createGuild",          "/guild/quickJoin"};
    // One launch serves all rows. It comes before the first recorder is registered, so the login's
    // own requests are neither recorded nor answered by one.
    ServerManager* manager = Launch();
    for (const BodyCase& c : cases) {
        // Lives for one round only: its destructor registers the previous endpoint again. Paths
        // that appear twice, such as quickJoin, therefore start each row with a count of zero and
        // no body left from the row before.
        RecordingPath recording(c.path);
        EXPECT_TRUE(Await(c.call(*manager))) << c.path;
        // Exactly one request, so a call that is sent again fails here even when its body is
        // right.
        EXPECT_EQ(recording.Count(), 1) << c.path;
        // The recorder has already removed deviceUniqId, which is why no expected body mentions
        // it.
        engine::Json sent = recording.Body();
        const bool named = sent.IsObject() && sent.Find("request_id");
        // Checks both directions: a listed path without an id fails, and so does an unlisted one
        // with an id. For getHistory, which is not in the set, finding a request_id is an error.
        EXPECT_EQ(named, once.contains(c.path)) << c.path;
        if (named) {
            // Only the length of the id is checked. It is then erased, because the fixed expected
            // text has no place for it.
            EXPECT_EQ(sent["request_id"].AsString().size(), 32u) << c.path;
            sent.AsObject().Erase("request_id");
        }
        // The expected text is parsed and written out again, so both sides come from the same
        // writer and spacing in the literals does not matter.
        EXPECT_EQ(sent.Dump(), engine::Json::Parse(c.body).Dump()) << c.path;
    }
}

// Each canned reply puts a misleading or missing value beside the right one, so reading the wrong
// key changes the result.
TEST_F(GuildEndpointsTest, RepliesReadTheLineUpUnderItsWireKeysAndKeepAbsenceApartFromZero) {
    ServerManager* manager = Launch();
    RecordingPath confirm("/guild/rental/confirm", engine::Json::Parse(R"({"leveledUp":true,
        "lender_minions":[{"minion_id":1}],
        "lender_minions_info":[{"minion_id":2201,"enhance_level":7,"level":99,"minion_atk":5000000000}]})"));
    auto rented = Await(manager->ConfirmGuildRentalAsync("lender"));
    ASSERT_TRUE(rented && rented->data);
    // Both lists in the reply hold one entry, so the size alone does not tell which was read; the
    // id does, being 2201 in lender_minions_info and 1 in lender_minions. The assertion stops the
    // test before an empty list is indexed.
    ASSERT_EQ(rented->data->lender_minions.size(), 1u);
    EXPECT_EQ(rented->data->lender_minions[0].minion_id, 2201);
    // The level comes from enhance_level, which is 7. The entry's own "level" of 99 must be
    // ignored.
    EXPECT_EQ(rented->data->lender_minions[0].level, 7);
    EXPECT_EQ(rented->data->lender_minions[0].attack, 5'000'000'000LL);

    // The reply has a rank of 0 and no guild index. The rank must read as a real 0, and the index
    // must stay empty instead of becoming 0.
    RecordingPath ranking("/guild/getGroupRanking", engine::Json::Parse(R"({"my_rank":0})"));
    auto ranks = Await(manager->GetGuildGroupRankingAsync());
    ASSERT_TRUE(ranks && ranks->data);
    EXPECT_EQ(ranks->data->my_rank, 0);
    EXPECT_FALSE(ranks->data->my_guild_idx.has_value());

    // This manager is never initialised, so its calls must end with a reply that carries a
    // message, not with a missing reply.
    ServerManager idle;
    EXPECT_EQ(Await(idle.EnterGuildRaidAsync())->message, "Server not initialized");
    EXPECT_EQ(Await(idle.DonateGuildAsync(EGuildDonateType::FREE))->message, "Server not initialized");
}

}  // namespace
}  // namespace cb::testing
