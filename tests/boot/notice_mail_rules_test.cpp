/*
 * Checks the rules behind the notice and mail lists, the targets of notice buttons and links, and
 * the merging of several level-ups into one. The rules work on the caller's own types, so small
 * structs with the needed field names are enough and no server data is used. The current time is
 * passed in as a fixed moment, which keeps ages and expiry days the same on every run.
 */
#include <gtest/gtest.h>

#include "boot/scenes/level_up_merge.h"
#include "boot/settings/mail_rules.h"
#include "boot/settings/notice_rules.h"

namespace cb {
namespace {

using engine::DateTime;

// A few places of the navigation service, enough to tell names, numbers and Default apart.
CB_ENUM(TestRoute, int32_t, Default = -1, Normal = 0, Elite = 1, Shop = 2);
using Target = NoticeTarget<TestRoute>;

// Noon leaves twelve hours on either side, so an offset in hours can be told apart from a change
// of calendar day.
const DateTime kNow = DateTime::Make(2026, 5, 10, 12, 0, 0);

// Notices and mails carry their dates as text, so the tests write them in this form and the rules
// have to read them back.
std::string Iso(DateTime d) { return d.ToIsoString(); }

TEST(NoticeRules, AgeTextAndNewMark) {
    struct Case {
        double hoursAgo;
        NoticeAge::Kind kind;
        int32_t days;
        bool isNew;
    };
    // Going back 36 hours from noon on 10 May gives midnight at the start of 9 May, which is still
    // yesterday. At 168 hours, seven days, the age turns into a date but the notice is still new,
    // and at 192 hours it no longer is. A negative age is a notice dated in the future, which
    // counts as today. The number of days is filled in only for DaysAgo.
    for (Case c : {Case{1, NoticeAge::Kind::Today, 0, true}, Case{-5, NoticeAge::Kind::Today, 0, true},
                   Case{36, NoticeAge::Kind::Yesterday, 0, true}, Case{72, NoticeAge::Kind::DaysAgo, 3, true},
                   Case{168, NoticeAge::Kind::Date, 0, true}, Case{192, NoticeAge::Kind::Date, 0, false}}) {
        DateTime created = kNow.AddHours(-c.hoursAgo);
        NoticeAge age = NoticeRules::AgeOf(created, kNow);
        EXPECT_EQ(age.kind, c.kind) << c.hoursAgo;
        EXPECT_EQ(age.days, c.days) << c.hoursAgo;
        EXPECT_EQ(NoticeRules::IsNew(created, kNow), c.isNew) << c.hoursAgo;
    }
    EXPECT_EQ(NoticeRules::AgeOf(DateTime::Make(2026, 5, 3, 12), kNow).date, "2026.05.03");
}

struct TestNotice {
    std::string _id;
    std::string createdAt;
};

TEST(NoticeRules, NewestFirstWithUnreadableDatesLast) {
    // The two unreadable dates, "someday" and an empty text, go last and keep the order they had
    // in the input.
    std::vector<TestNotice> notices{
        {"old", Iso(kNow.AddDays(-3))}, {"bad", "someday"}, {"new", Iso(kNow.AddHours(-1))}, {"bad2", ""}};
    NoticeRules::SortNewestFirst(notices);
    std::vector<std::string> ids;
    for (auto& n : notices) ids.push_back(n._id);
    EXPECT_EQ(ids, (std::vector<std::string>{"new", "old", "bad", "bad2"}));
}

TEST(NoticeTarget, ActionButtonAndWhatPressingItDoes) {
    struct Case {
        const char* action;
        bool shown;
        Target::Kind kind;
    };
    // Showing the button and acting on it are decided separately, so a shown button may do
    // nothing. OPEN_URL alone shows one, while CUSTOM_ACTION needs the bar and a place after it.
    // The prefix must match in case, and so must the place: "shop" shows a button that leads
    // nowhere, "Shop" navigates.
    for (Case c :
         {Case{"OPEN_URL", true, Target::Kind::Nothing},
          Case{"OPEN_URL|https://example.org/news", true, Target::Kind::OpenAddress},
          // Only web addresses leave the game.
          Case{"OPEN_URL|file:///etc/passwd", true, Target::Kind::Nothing},
          Case{"OPEN_URL|mailto:x@y", true, Target::Kind::Nothing},
          Case{"CUSTOM_ACTION|shop", true, Target::Kind::Nothing},
          Case{"CUSTOM_ACTION|Shop", true, Target::Kind::Navigate},
          Case{"custom_action|Shop", false, Target::Kind::Nothing},
          Case{"CUSTOM_ACTION", false, Target::Kind::Nothing}, Case{"  ", false, Target::Kind::Nothing}}) {
        EXPECT_EQ(Target::CanPlay(c.action), c.shown) << c.action;
        EXPECT_EQ(Target::ForClickAction(c.action).kind, c.kind) << c.action;
    }
    EXPECT_EQ(Target::ForClickAction("CUSTOM_ACTION|Shop").route, TestRoute::Shop);
}

TEST(NoticeTarget, LinksNavigateByExactPlaceOrOpenTrimmedWebAddresses) {
    struct Case {
        const char* id;
        Target::Kind kind;
    };
    // "Shop" and "2" are the name and the number of the same place. Default is a declared value
    // but means no destination, and 99 is not declared at all, so neither navigates.
    for (Case c : {Case{"Shop", Target::Kind::Navigate}, Case{"2", Target::Kind::Navigate},
                   Case{"Default", Target::Kind::Nothing}, Case{"shop", Target::Kind::Nothing},
                   Case{"99", Target::Kind::Nothing}, Case{"javascript:alert(1)", Target::Kind::Nothing}})
        EXPECT_EQ(Target::ForLink(c.id, TestRoute::Default).kind, c.kind) << c.id;
    // Spaces around the address are dropped and the scheme is recognised in capitals, but the
    // address itself keeps its spelling.
    Target web = Target::ForLink("  HTTPS://Example.org/a  ", TestRoute::Default);
    EXPECT_EQ(web.kind, Target::Kind::OpenAddress);
    EXPECT_EQ(web.address, "HTTPS://Example.org/a");
}

struct TestReward {
    std::string item_id;
    int32_t item_count = 0;
};
// The mail rules read these fields by name. The received and is_read flags are separate, because a
// mail can be read while its rewards are still waiting.
struct TestMail {
    std::string mail_uuid;
    bool received = false;
    bool is_read = false;
    std::string createdAt;
    std::vector<TestReward> reward_items;
};

TEST(MailRules, OrderIsUnreceivedThenUnreadThenNewestAndBadDatesDoNotEmptyTheList) {
    // The input is nearly the reverse of the expected order. The received mail goes last although
    // it is from today, and the unread mail from yesterday comes before the read one from today.
    // An unreadable date only lowers a mail within its own group, so "unread-bad-date" still
    // precedes "read-today".
    std::vector<TestMail> mails{
        {"received-today", true, true, Iso(kNow), {{"Gold", 5}}},
        {"read-today", false, true, Iso(kNow), {{"Gold", 5}}},
        {"unread-bad-date", false, false, "not a date", {}},
        {"unread-yesterday", false, false, Iso(kNow.AddDays(-1)), {{"Gem", 1}}},
    };
    MailRules::Sort(mails);
    std::vector<std::string> ids;
    for (auto& m : mails) ids.push_back(m.mail_uuid);
    EXPECT_EQ(ids, (std::vector<std::string>{"unread-yesterday", "unread-bad-date", "read-today",
                                             "received-today"}));
    // The ids follow the sorted order. The received mail is left out, and so is the one without
    // reward items.
    EXPECT_EQ(MailRules::ReceivableIds(mails), (std::vector<std::string>{"unread-yesterday", "read-today"}));
}

TEST(MailRules, ExpiryDaysRoundUpAndTurnRedAtThree) {
    struct Case {
        double daysLeft;
        MailExpiry::Kind kind;
        int32_t days;
        bool urgent;
    };
    // Part of a day counts as a whole one: 2.5 days show as 3 and are urgent, 3.5 show as 4 and
    // are not. 10.0 / 1440 of a day is ten minutes and still shows as 1, so a live mail never
    // reads 0 days. An expired mail has 0 days and is urgent too.
    for (Case c :
         {Case{2.5, MailExpiry::Kind::DaysLeft, 3, true}, Case{3.5, MailExpiry::Kind::DaysLeft, 4, false},
          Case{10.0 / 1440, MailExpiry::Kind::DaysLeft, 1, true},
          Case{-1, MailExpiry::Kind::Expired, 0, true}}) {
        MailExpiry e = MailRules::ExpiryOf(Iso(kNow.AddDays(c.daysLeft)), kNow);
        EXPECT_EQ(e.kind, c.kind) << c.daysLeft;
        EXPECT_EQ(e.days, c.days) << c.daysLeft;
        EXPECT_EQ(e.urgent, c.urgent) << c.daysLeft;
    }
    // A date that cannot be read means no expiry, not an expired mail.
    MailExpiry none = MailRules::ExpiryOf("?", kNow);
    EXPECT_EQ(none.kind, MailExpiry::Kind::NoExpiry);
    EXPECT_FALSE(none.urgent);
    // This count rounds down where ExpiryOf rounds up: 2.9 days give 2 here. A date already past
    // gives 0, not a negative number.
    EXPECT_EQ(MailRules::ExpiredDays(Iso(kNow.AddDays(2.9)), kNow), 2);
    EXPECT_EQ(MailRules::ExpiredDays(Iso(kNow.AddDays(-2)), kNow), 0);
}

enum class TestCurrency { Gold, Gem };
struct TestLevelUp {
    int32_t fromLevel, toLevel, rewardGold, rewardGem;
    // The arguments go by position: from level, to level, gold, gems.
    TestLevelUp(int32_t f, int32_t t, int32_t g, int32_t m)
        : fromLevel(f), toLevel(t), rewardGold(g), rewardGem(m) {}
    // A reward of zero gets no entry, so the map holds only currencies that were really granted.
    // That is why the single level-up below ends with one entry and not two.
    engine::OrderedMap<TestCurrency, int32_t> GetRewardsAsDictionary() const {
        engine::OrderedMap<TestCurrency, int32_t> out;
        if (rewardGold > 0) out[TestCurrency::Gold] = rewardGold;
        if (rewardGem > 0) out[TestCurrency::Gem] = rewardGem;
        return out;
    }
};

TEST(MergedLevelUp, SeveralLevelUpsShowAsOneWithSummedRewards) {
    // The merged record runs from the first fromLevel, 4, to the last toLevel, 7. The sums, 100 +
    // 200 + 300 = 600 gold and 10 gems, are only in the rewards map, and the record's own gold is
    // 0. Code that shows a merged level-up must therefore read the map.
    auto merged = MergedLevelUp<TestLevelUp>::From({{4, 5, 100, 0}, {5, 6, 200, 10}, {6, 7, 300, 0}});
    ASSERT_TRUE(merged.record);
    EXPECT_EQ(merged.record->fromLevel, 4);
    EXPECT_EQ(merged.record->toLevel, 7);
    EXPECT_EQ(merged.record->rewardGold, 0);
    EXPECT_EQ(merged.rewards[TestCurrency::Gold], 600);
    EXPECT_EQ(merged.rewards[TestCurrency::Gem], 10);
    EXPECT_EQ(merged.rewards.begin()->first, TestCurrency::Gold);

    // A single level-up keeps its own reward in the record, unlike a merged one.
    auto one = MergedLevelUp<TestLevelUp>::From({{2, 3, 50, 0}});
    EXPECT_EQ(one.record->rewardGold, 50);
    EXPECT_EQ(one.rewards.size(), 1u);
    // An empty list gives no record, so callers have to test it before using it.
    EXPECT_FALSE(MergedLevelUp<TestLevelUp>::From({}).record);
}

}  // namespace
}  // namespace cb
