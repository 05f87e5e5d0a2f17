// The guild screens' shared routines: combat power as every screen writes it, the order of members, the guard
// against repeated taps, and how a search keyword picks its lookup.
#include <gtest/gtest.h>

#include "engine/tasks/completion_source.h"
#include "modes/guild/guild_tables.h"
#include "modes/guild/ui/guild_create_popup.h"
#include "modes/guild/ui/guild_search_component.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/currency/currency_type.h"
#include "server/services/guild_records.h"

namespace cb {
namespace {

TEST(GuildUtilsTest, CombatPowerChoosesItsSuffixOnTheExactValueAndDividesAsAFloat) {
    struct Case {
        int64_t value;
        const char* text;
    };
    // The suffix is picked from the whole number before any rounding, so 999,999 is still in the
    // thousands: 999.999 with one decimal prints as "1000.0K", not "1.0M". Below 10,000 the digits
    // are only grouped, and a negative value takes that path too. INT64_MAX is about 9223.37 times
    // 10^15, which gives "9223.4Q".
    for (const Case& c : {Case{-5, "-5"}, Case{9'999, "9,999"}, Case{10'000, "10.0K"}, Case{12'345, "12.3K"},
                          Case{999'999, "1000.0K"}, Case{1'000'000, "1.0M"}, Case{1'000'000'000, "1.0B"},
                          Case{2'500'000'000'000, "2.5T"}, Case{INT64_MAX, "9223.4Q"}})
        EXPECT_EQ(GuildUtils::FormatCombatPower(c.value), c.text) << c.value;
}

// A claim's share shows in the reward popup only when something was taken in a currency the game
// knows; otherwise the box's detail opens at once.
TEST(GuildUtilsTest, AClaimedShareShowsOnlyInAKnownCurrency) {
    struct Case {
        int32_t amount;
        int32_t rewardType;
        const char* key;
        ECurrencyType shown;
    };
    // The currency can be found by its number (1 is Gem with an empty key) or by its key, which
    // matches without regard to case when the number is unknown. An amount of 0 gives None even
    // though number 1 is a known currency.
    for (const Case& c :
         {Case{30, 1, "", ECurrencyType::Gem}, Case{30, 777777, "clancurrency", ECurrencyType::ClanCurrency},
          Case{30, 0, "", ECurrencyType::None}, Case{30, 777777, "NoSuchThing", ECurrencyType::None},
          Case{0, 1, "", ECurrencyType::None}}) {
        GuildClaimGiftResponse reply;
        reply.claimedAmount = c.amount;
        reply.rewardType = c.rewardType;
        reply.currencyKey = c.key;
        EXPECT_EQ(GuildUtils::ClaimedShareCurrency(&reply), c.shown)
            << c.amount << " " << c.rewardType << c.key;
    }
    // A null reply also means there is no share to show, so a caller may ask before it has an
    // answer.
    EXPECT_EQ(GuildUtils::ClaimedShareCurrency(nullptr), ECurrencyType::None);
}

TEST(GuildUtilsTest, MembersOrderActiveThenRankThenContribution) {
    // Fields not set here keep their defaults, so two members differ only in the three values the
    // order is about.
    auto member = [](bool active, EGuildMemberRank rank, int64_t contribution) {
        GuildMember m;
        m.IsActive = active;
        m.Rank = rank;
        m.TotalContribution = contribution;
        return m;
    };
    // Each pair makes the later criteria point the other way. This leader wins on rank and
    // contribution and still sorts behind an active member; the active sub-leader with 1 comes
    // before the member with 50.
    const GuildMember idleLeader = member(false, EGuildMemberRank::LEADER, 900);
    const GuildMember activeMember = member(true, EGuildMemberRank::MEMBER, 1);
    const GuildMember activeSub = member(true, EGuildMemberRank::SUB_LEADER, 1);
    const GuildMember richMember = member(true, EGuildMemberRank::MEMBER, 50);
    EXPECT_LT(GuildUtils::CompareMembers(activeMember, idleLeader), 0);
    EXPECT_LT(GuildUtils::CompareMembers(activeSub, richMember), 0);
    EXPECT_LT(GuildUtils::CompareMembers(richMember, activeMember), 0);
    // A member compared with itself must give 0, as a sort needs an order that never puts an
    // element before itself.
    EXPECT_EQ(GuildUtils::CompareMembers(activeMember, activeMember), 0);
}

TEST(GuildUtilsTest, AGuardedActionRunsOnceAtATimeAndReleasesItsKeyWhenItThrows) {
    // Only the address of this variable serves as the key; its value is never read.
    int key = 0;
    int runs = 0;
    // The gate keeps the action's task unfinished until the test completes it, which leaves the
    // guard held between the two taps.
    auto gate = std::make_shared<engine::CompletionSource<>>();
    auto action = [&runs, gate]() -> engine::Task<> {
        ++runs;
        return gate->GetTask();
    };
    GuildUtils::RunGuardedAsync(&key, action);
    // The repeated call is dropped, not queued. Had it waited for the key, the final count would
    // be 3 instead of 2.
    GuildUtils::RunGuardedAsync(&key, action);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(GuildUtils::IsGuardRunning(&key));
    // The failure completes the task, and the next line finds the key released with no frame run
    // in between.
    gate->TrySetException(std::make_exception_ptr(std::runtime_error("refused")));
    EXPECT_FALSE(GuildUtils::IsGuardRunning(&key));
    GuildUtils::RunGuardedAsync(&key, [&runs]() -> engine::Task<> {
        ++runs;
        return engine::Task<>::Completed();
    });
    EXPECT_EQ(runs, 2);
}

TEST(GuildSearchComponentTest, OnlyAWholeThirtyTwoBitNumberLooksAGuildUpByNumber) {
    EXPECT_EQ(GuildSearchComponent::ParseGuildNumber("1001"), 1001);
    EXPECT_EQ(GuildSearchComponent::ParseGuildNumber("+7"), 7);
    EXPECT_EQ(GuildSearchComponent::ParseGuildNumber("-3"), -3);
    // This is the largest value of int32_t; one more, on the next line, is refused rather than
    // wrapped or cut to the limit.
    EXPECT_EQ(GuildSearchComponent::ParseGuildNumber("2147483647"), 2147483647);
    EXPECT_EQ(GuildSearchComponent::ParseGuildNumber("2147483648"), std::nullopt);
    // Leading digits are not enough: the text must be used up to its end, and a sign needs at
    // least one digit after it.
    EXPECT_EQ(GuildSearchComponent::ParseGuildNumber("12ab"), std::nullopt);
    EXPECT_EQ(GuildSearchComponent::ParseGuildNumber("+"), std::nullopt);
    EXPECT_EQ(GuildSearchComponent::ParseGuildNumber(""), std::nullopt);
}

TEST(GuildCreatePopupTest, ANameIsCheckedForPresenceThenLengthInUtf16UnitsThenLettersAndDigits) {
    const int32_t shortest = ClanConstDataParser::GuildNameMinLen();
    const int32_t longest = ClanConstDataParser::GuildNameMaxLen();
    // With a minimum of 1, the name made of shortest - 1 letters would be empty and report
    // "guild_name_empty" instead of the length.
    ASSERT_GE(shortest, 2);
    struct Case {
        std::string name;
        const char* reason;
    };
    // The first failing check gives the reason. "Iron Hand" has 9 units, so under a maximum below
    // 9 its length is reported before its space. A trailing space counts as a character and is not
    // trimmed away. An empty reason means the name is accepted.
    for (const Case& c :
         {Case{"", "guild_name_empty"}, Case{std::string(shortest, 'a'), ""},
          Case{std::string(longest, '7'), ""}, Case{std::string(shortest - 1, 'a'), "guild_name_length"},
          Case{std::string(longest + 1, 'a'), "guild_name_length"},
          Case{"Iron Hand", longest >= 9 ? "guild_name_format" : "guild_name_length"},
          Case{"ab_c", "guild_name_format"}, Case{"ab ", "guild_name_format"},
          // Two Hangul syllables are two units, not six bytes: long enough, but not ASCII.
          Case{"\xea\xb8\xb8\xeb\x93\x9c", "guild_name_format"}})
        EXPECT_EQ(GuildCreatePopup::NameProblem(c.name), c.reason) << c.name;
}

}  // namespace
}  // namespace cb
