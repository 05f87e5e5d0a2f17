// The guild family's daily activities: donations, the daily buff, the group discount and the guild
// quests. Every count is kept per player (or guild) and server day.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "localserver/families/guild_bots.h"
#include "localserver/families/guild_store.h"
#include "localserver/families/seeds.h"
#include "localserver/families/stored_wallet.h"
#include "localserver/local_database.h"

namespace cb::local::guild {
namespace {

// Runs a guild member's day: donating, drawing a buff, sharing a group discount and claiming quest
// rewards. Handlers first pass RequireMember, then validate the request against balance-table rows
// and today's counts, and write only once the checks have passed. State lives in the database
// under a day key, so a new day starts at zero because no row exists for it yet, without a reset
// step. Claiming a quest feeds the guild's exp for the day, which in turn opens the progress
// tiers. The badge functions at the end reuse the same lookups as the handlers.
const SchemaRegistration kActivityTables(R"(
CREATE TABLE IF NOT EXISTS guild_donations (
    gamer_id TEXT NOT NULL,
    day TEXT NOT NULL,
    count INTEGER NOT NULL DEFAULT 0,
    ad_used INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (gamer_id, day));
CREATE TABLE IF NOT EXISTS guild_buffs (
    gamer_id TEXT NOT NULL,
    day TEXT NOT NULL,
    guild_idx INTEGER NOT NULL,
    reroll_count INTEGER NOT NULL DEFAULT 0,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (gamer_id, day));
CREATE TABLE IF NOT EXISTS guild_discounts (
    guild_idx INTEGER NOT NULL,
    day TEXT NOT NULL,
    gamer_id TEXT NOT NULL,
    discount_added INTEGER NOT NULL,
    purchased INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (guild_idx, day, gamer_id));
CREATE TABLE IF NOT EXISTS guild_quest_tiers (
    gamer_id TEXT NOT NULL,
    day TEXT NOT NULL,
    tier INTEGER NOT NULL,
    PRIMARY KEY (gamer_id, day, tier));
)");

// Effect name handed to LevelEffect in Donate; the result is read as a percentage added to the
// contribution.
constexpr std::string_view kContributionEffect = "ClanLevelEffect_CONTRIBUTION";
// Upper bound for one reported quest amount. It also keeps the cast to int in QuestIncrement
// lossless.
constexpr int kMaxIncrement = 1000000;
// Must not exceed the number of entries in kBuffKinds: BuffDoc draws until it has this many
// different ones and would otherwise loop forever.
constexpr int kBuffsPerDay = 2;

// The position of an entry in kBuffKinds matters as much as its content, since BuffDoc draws by
// index. Reordering, adding or removing entries changes the buffs players already have today.
struct BuffKind {
    const char* id;
    float value;
};
// What a member's day may bring: two of these, drawn anew by each reroll.
constexpr BuffKind kBuffKinds[] = {{"ATK", 5},  {"CRIT", 3}, {"GOLD", 10},
                                   {"EXP", 10}, {"HP", 5},   {"SPEED", 3}};

// A guild without a row counts as level 1, so the bonus lookup in Donate still gets a usable
// level.
int GuildLevel(LocalDatabase& db, int guildIdx) {
    auto read = db.Prepare("SELECT level FROM guilds WHERE guild_idx = ?");
    read.Bind(1, guildIdx);
    return read.Step() ? static_cast<int>(read.Int(0)) : 1;
}

// ---- donations ----

struct DonationDay {
    int count = 0;
    bool adUsed = false;
};

// A missing row means nothing was donated that day and gives the defaults, 0 and false. The read
// creates no row; the first donation does that in Donate.
DonationDay DonationsOf(LocalDatabase& db, std::string_view gamerId, const std::string& day) {
    auto read = db.Prepare("SELECT count, ad_used FROM guild_donations WHERE gamer_id = ? AND day = ?");
    read.Bind(1, gamerId).Bind(2, day);
    if (!read.Step()) return {};
    return {static_cast<int>(read.Int(0)), read.Int(1) != 0};
}

// Reports the stored count beside the limit that Donate enforces, so both take their figures from
// DonationsOf and ConstantsOf.
EndpointResult GetDailyDonation(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const DonationDay today = DonationsOf(context.db, context.gamerId, DayKey(context.now));
    engine::Json data = engine::Json::MakeObject();
    data["donation_count"] = today.count;
    data["max_donation"] = ConstantsOf(context.db).donationLimit;
    data["ad_used_today"] = today.adUsed;
    return EndpointResult::Data(std::move(data));
}

// Checks type, daily limit, order and gems in turn, and writes nothing of the donation until they
// have passed. BotDonate calls this too, so bots are bound by the same rules.
EndpointResult Donate(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const std::string type = TextOf(context.body, "donate_type");
    // Accepts both the numeric codes and the names: "1" becomes "AD", while "AD" passes through
    // unchanged. Other text also passes through here and is refused on the next line.
    const std::string kind = type == "0" ? "FREE" : type == "1" ? "AD" : type == "2" ? "GEM" : type;
    if (kind != "FREE" && kind != "AD" && kind != "GEM") return Refuse(Error::InvalidRequest);
    const std::string day = DayKey(context.now);
    const DonationDay today = DonationsOf(context.db, context.gamerId, day);
    if (today.count >= ConstantsOf(context.db).donationLimit) return Refuse(Error::DonationLimit);
    // The free donation opens the day; the advert and the gem ones follow it, the advert once.
    const bool first = today.count == 0;
    // The first comparison refuses two cases at once: FREE when something was already donated, and
    // AD or GEM while the count is still 0. So a day may run FREE, AD, GEM, GEM up to the limit,
    // but a second AD is refused.
    if ((kind == "FREE") != first || (kind == "AD" && today.adUsed)) return Refuse(Error::DonationType);
    int64_t currency = 0, currencyType = 0, contribution = 0;
    // Rewards depend on which donation of the day this is, not on its kind: with a count of 2, the
    // row with contributionID 3 applies. Without a matching row all three values stay 0 and the
    // donation still counts. With duplicate IDs the last row wins.
    for (const engine::Json& row : TableRows(context.db, "ClanContributionData"))
        if (RowInt(row, "contributionID") == today.count + 1) {
            currency = RowInt(row, "rewardAmount");
            currencyType = RowInt(row, "rewardType");
            contribution = RowInt(row, "rewardAmount2");
        }
    // The gems are the stored wallet's: one that holds too few pays nothing and donates nothing.
    std::optional<engine::Json> wallet = StoredWallet(context.db, context.gamerId);
    // The charge is the last check and comes before the first write, so a refusal leaves the
    // count, guild and coins untouched. The test of the kind short-circuits, so FREE and AD
    // donations never reach the charge.
    if (kind == "GEM" && !ChargeStoredGems(context, wallet, ConstantsOf(context.db).donationGemCost))
        return Refuse(Error::NotEnoughGems);
    const int guildIdx = member.member.guildIdx;
    // The level bonus raises only the contribution, not the currency, and fractions are dropped. A
    // contribution of 25 with an effect of 10 gives 25 * 1.10 = 27.5, stored as 27.
    const double bonus =
        LevelEffect(context.db, GuildLevel(context.db, guildIdx), kContributionEffect) / 100.0;
    contribution = static_cast<int64_t>(std::floor(static_cast<double>(contribution) * (1.0 + bonus)));
    // One statement covers the first and later donations of a day. MAX keeps the advert flag once
    // it is set: after an AD donation, a GEM one brings 0, and MAX(1, 0) stays 1, so the advert
    // cannot be used again that day.
    context.db
        .Prepare(
            "INSERT INTO guild_donations (gamer_id, day, count, ad_used) VALUES (?, ?, 1, ?) "
            "ON CONFLICT(gamer_id, day) DO UPDATE SET count = count + 1, ad_used = MAX(ad_used, "
            "excluded.ad_used)")
        .Bind(1, context.gamerId)
        .Bind(2, day)
        .Bind(3, kind == "AD" ? 1 : 0)
        .Run();
    // The same amount goes two ways: into the guild's own currency here, and to the donor through
    // GrantGuildCoins below.
    context.db.Prepare("UPDATE guilds SET currency = currency + ? WHERE guild_idx = ?")
        .Bind(1, currency)
        .Bind(2, guildIdx)
        .Run();
    const bool leveledUp = AddContribution(context.db, guildIdx, context.gamerId, contribution, context.now);
    GrantGuildCoins(context, currencyType, currency);
    CountQuestCondition(context.db, context.gamerId, kConditionDonation, 1, context.now);
    // Built after the writes above, so whatever it reads from the database already includes this
    // donation.
    engine::Json data = One("guild", GuildDoc(context.db, guildIdx, context.gamerId));
    data["contributionGained"] = contribution;
    data["currencyGained"] = currency;
    // The count was read before the upsert, hence the + 1.
    data["donationCount"] = today.count + 1;
    data["leveledUp"] = leveledUp;
    return EndpointResult::Data(std::move(data));
}

// ---- the daily buff ----

engine::Json BuffDoc(EndpointContext& context, int guildIdx, int rerolls, int64_t updatedAt) {
    const std::string day = DayKey(context.now);
    uint64_t state = SeedHash(context.gamerId + day, static_cast<uint64_t>(rerolls));
    std::vector<int> picks;
    while (static_cast<int>(picks.size()) < kBuffsPerDay) {
        // A linear congruential step; unsigned overflow wraps, which the generator relies on. The
        // index is taken from the high bits because the low bits of such a generator repeat in
        // short cycles.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const int pick = static_cast<int>((state >> 33) % std::size(kBuffKinds));
        // A repeated draw is thrown away and the loop goes on, so the buffs of one day differ.
        // Draws of 2, 2, 5 end as GOLD and SPEED.
        if (std::find(picks.begin(), picks.end(), pick) == picks.end()) picks.push_back(pick);
    }
    engine::Json buffs = engine::Json::MakeArray();
    for (int pick : picks) {
        engine::Json effect = engine::Json::MakeObject();
        effect["id"] = kBuffKinds[pick].id;
        effect["value"] = kBuffKinds[pick].value;
        buffs.Push(std::move(effect));
    }
    engine::Json doc = engine::Json::MakeObject();
    doc["gamerId"] = context.gamerId;
    doc["guild_idx"] = guildIdx;
    doc["daily_key"] = day;
    doc["reroll_count"] = rerolls;
    doc["updated_at"] = TickText(updatedAt);
    doc["buffs"] = std::move(buffs);
    return doc;
}

// Returns today's reroll count and last change time, creating the row on first use. INSERT OR
// IGNORE leaves an existing row alone, so calling this again neither resets the rerolls nor moves
// the time. The stored guild stays the one of the first call that day.
std::pair<int, int64_t> BuffDay(EndpointContext& context, int guildIdx) {
    const std::string day = DayKey(context.now);
    context.db
        .Prepare(
            "INSERT OR IGNORE INTO guild_buffs (gamer_id, day, guild_idx, reroll_count, updated_at) "
            "VALUES (?, ?, ?, 0, ?)")
        .Bind(1, context.gamerId)
        .Bind(2, day)
        .Bind(3, guildIdx)
        .Bind(4, context.now.Ticks())
        .Run();
    auto read =
        context.db.Prepare("SELECT reroll_count, updated_at FROM guild_buffs WHERE gamer_id = ? AND day = ?");
    // The result of Step is not tested because the insert above ensures that a row exists.
    read.Bind(1, context.gamerId).Bind(2, day).Step();
    return {static_cast<int>(read.Int(0)), read.Int(1)};
}

// Although it only reports, this writes the day's row on the first call, through BuffDay.
EndpointResult GetTodayBuff(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto [rerolls, updatedAt] = BuffDay(context, member.member.guildIdx);
    return EndpointResult::Data(One("buff", BuffDoc(context, member.member.guildIdx, rerolls, updatedAt)));
}

EndpointResult RerollBuff(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto [rerolls, updatedAt] = BuffDay(context, member.member.guildIdx);
    // The count read here is that of rerolls already used: with a limit of 3, counts 0, 1 and 2
    // pass and 3 is refused.
    if (rerolls >= ConstantsOf(context.db).rerollLimit) return Refuse(Error::InvalidRequest);
    context.db
        .Prepare("UPDATE guild_buffs SET reroll_count = ?, updated_at = ? WHERE gamer_id = ? AND day = ?")
        .Bind(1, rerolls + 1)
        .Bind(2, context.now.Ticks())
        .Bind(3, context.gamerId)
        .Bind(4, DayKey(context.now))
        .Run();
    // Passes the same count and time that were just written, so a later GetTodayBuff on this day
    // returns the same buffs.
    return EndpointResult::Data(
        One("buff", BuffDoc(context, member.member.guildIdx, rerolls + 1, context.now.Ticks())));
}

// ---- the group discount ----

std::optional<engine::Json> TodayProduct(EndpointContext& context) {
    const auto rows = TableRows(context.db, "ClanDiscountData");
    if (rows.empty()) return std::nullopt;
    // Whole days since the Unix epoch pick the row, so every guild has the same product on one day
    // and the table is walked in order. Day 19723 (2024-01-01) with 7 rows gives 19723 % 7 = 4,
    // the fifth row. Changing the number of rows moves today's product at once.
    const int64_t dayNumber =
        (context.now.Ticks() - engine::DateTime::kUnixEpochTicks) / engine::TimeSpan::kTicksPerDay;
    return rows[static_cast<size_t>(dayNumber % static_cast<int64_t>(rows.size()))];
}

// Multiplies before dividing so that integer division loses less than one gem, rounding in the
// buyer's favour. A price of 995 at 15 percent gives 995 * 85 / 100 = 845. The discount must lie
// between 0 and 100 for a sensible price.
int64_t AppliedPrice(int64_t price, int64_t discount) { return price * (100 - discount) / 100; }

// Computes the group's state for the day from the stored rows, and is the source for the checks in
// DiscountParticipate and DiscountPurchase as well as for the replies. Participants come in the
// order they joined; because of the inner join, a row without an account adds neither a name nor a
// discount.
engine::Json DiscountSummary(EndpointContext& context, int guildIdx, const engine::Json& product) {
    const std::string day = DayKey(context.now);
    auto read = context.db.Prepare(
        "SELECT d.gamer_id, a.nick_name, d.discount_added, d.purchased FROM guild_discounts d "
        "JOIN accounts a ON a.gamer_id = d.gamer_id WHERE d.guild_idx = ? AND d.day = ? ORDER BY d.rowid");
    read.Bind(1, guildIdx).Bind(2, day);
    engine::Json participants = engine::Json::MakeArray();
    int64_t total = 0;
    bool participated = false, purchased = false;
    while (read.Step()) {
        engine::Json one = engine::Json::MakeObject();
        one["gamerId"] = read.Text(0);
        one["nick_name"] = read.Text(1);
        one["discount_added"] = read.Int(2);
        total = SaturatingAdd(total, read.Int(2));
        if (read.Text(0) == context.gamerId) {
            participated = true;
            purchased = read.Int(3) != 0;
        }
        participants.Push(std::move(one));
    }
    // Capped after the sum, so the list still shows what each participant added. The cap is the
    // product's, read afresh on each call.
    total = std::min<int64_t>(total, RowInt(product, "maxDiscountRate"));
    // A player takes part and buys once a day, whatever guild he is in by then.
    if (!participated) {
        auto elsewhere =
            context.db.Prepare("SELECT MAX(purchased) FROM guild_discounts WHERE day = ? AND gamer_id = ?");
        elsewhere.Bind(1, day).Bind(2, context.gamerId);
        // An aggregate without GROUP BY yields one row even when nothing matches, with NULL in it.
        // The null test therefore tells "took part in no guild" from "took part but did not buy",
        // which is 0.
        if (elsewhere.Step() && !elsewhere.IsNull(0)) {
            participated = true;
            purchased = elsewhere.Int(0) != 0;
        }
    }
    engine::Json productDoc = engine::Json::MakeObject();
    productDoc["index"] = RowInt(product, "index");
    productDoc["targetGemPrice"] = RowInt(product, "targetGemPrice");
    engine::Json summary = engine::Json::MakeObject();
    summary["product"] = std::move(productDoc);
    summary["total_discount"] = total;
    summary["applied_price"] = AppliedPrice(RowInt(product, "targetGemPrice"), total);
    summary["participants"] = std::move(participants);
    summary["participated_today"] = participated;
    summary["purchased_today"] = purchased;
    summary["daily_key"] = day;
    return summary;
}

EndpointResult DiscountToday(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto product = TodayProduct(context);
    if (!product) return Refuse(Error::DiscountState);
    return EndpointResult::Data(DiscountSummary(context, member.member.guildIdx, *product));
}

// The participation test comes from the summary, which also looks at other guilds. The primary key
// includes the guild and would not stop a second entry made after changing guilds.
EndpointResult DiscountParticipate(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto product = TodayProduct(context);
    if (!product) return Refuse(Error::DiscountState);
    const int guildIdx = member.member.guildIdx;
    engine::Json before = DiscountSummary(context, guildIdx, *product);
    if (before["participated_today"].AsBool()) return Refuse(Error::DiscountState);
    const int64_t maxRate = RowInt(*product, "maxDiscountRate");
    // At least 1, because the next line divides by it.
    const int64_t target = std::max<int64_t>(1, RowInt(*product, "target"));
    // An equal share of the maximum per expected participant, but not below the product's minimum.
    // With a maximum of 50, a target of 20 and a minimum of 5, the share is 50 / 20 = 2, so the
    // step is 5.
    const int64_t step = std::max(RowInt(*product, "minDiscountRate"), maxRate / target);
    // The last step is cut to what is left: at 48 of 50 with a step of 5, only 2 is added. Once
    // the maximum is reached it is 0, yet the row is still inserted, which lets the player buy and
    // collect the touch reward.
    const int64_t added = std::clamp<int64_t>(maxRate - before["total_discount"].AsInt(), 0, step);
    context.db
        .Prepare("INSERT INTO guild_discounts (guild_idx, day, gamer_id, discount_added) VALUES (?, ?, ?, ?)")
        .Bind(1, guildIdx)
        .Bind(2, DayKey(context.now))
        .Bind(3, context.gamerId)
        .Bind(4, added)
        .Run();
    GrantGuildCoins(context, RowInt(*product, "touchRewardType"), RowInt(*product, "touchRewardAmount"));
    engine::Json data = engine::Json::MakeObject();
    data["touchRewardType"] = RowInt(*product, "touchRewardType");
    data["touchRewardAmount"] = RowInt(*product, "touchRewardAmount");
    // Computed again, since the earlier summary lacks the row just inserted.
    data["summary"] = DiscountSummary(context, guildIdx, *product);
    return EndpointResult::Data(std::move(data));
}

// Requires having taken part today and not having bought yet. The price is the one at this moment;
// discounts added by later participants do not change what was paid.
EndpointResult DiscountPurchase(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto product = TodayProduct(context);
    if (!product) return Refuse(Error::DiscountState);
    const int guildIdx = member.member.guildIdx;
    engine::Json before = DiscountSummary(context, guildIdx, *product);
    if (!before["participated_today"].AsBool() || before["purchased_today"].AsBool())
        return Refuse(Error::DiscountState);
    std::optional<engine::Json> wallet = StoredWallet(context.db, context.gamerId);
    if (!ChargeStoredGems(context, wallet, before["applied_price"].AsInt()))
        return Refuse(Error::NotEnoughGems);
    // No guild in the condition: the player's row may belong to a guild he has since left, and the
    // mark must reach it there for DiscountSummary to find.
    context.db.Prepare("UPDATE guild_discounts SET purchased = 1 WHERE day = ? AND gamer_id = ?")
        .Bind(1, DayKey(context.now))
        .Bind(2, context.gamerId)
        .Run();
    engine::Json data = engine::Json::MakeObject();
    // Taken from the summary made before the charge, so it equals the gems actually taken. The
    // rewards below are only copied into the reply; this handler does not credit them itself.
    data["applied_price"] = before["applied_price"];
    data["rewardTypes"] = (*product)["rewardTypes"];
    data["rewardCounts"] = (*product)["rewardCounts"];
    data["summary"] = DiscountSummary(context, guildIdx, *product);
    return EndpointResult::Data(std::move(data));
}

// ---- quests ----

// A quest row pays two rewards.
void GrantRowCoins(EndpointContext& context, const engine::Json& row) {
    GrantGuildCoins(context, RowInt(row, "rewardType"), RowInt(row, "rewardAmount"));
    GrantGuildCoins(context, RowInt(row, "rewardType2"), RowInt(row, "rewardAmount2"));
}

struct QuestState {
    int progress = 0;
    bool claimed = false;
};

// A missing row means no progress and nothing claimed, so a quest needs no entry until something
// is counted for it.
QuestState QuestOf(LocalDatabase& db, std::string_view gamerId, const std::string& day, int64_t questId) {
    auto read = db.Prepare(
        "SELECT progress, claimed FROM guild_quests WHERE gamer_id = ? AND day = ? AND quest_id = ?");
    read.Bind(1, gamerId).Bind(2, day).Bind(3, questId);
    if (!read.Step()) return {};
    return {static_cast<int>(read.Int(0)), read.Int(1) != 0};
}

// Only an explicit boolean false switches a row off; a missing field or one of another type leaves
// it active.
bool IsActive(const engine::Json& row) {
    const engine::Json* active = row.Find("isActive");
    return !active || !active->IsBool() || active->AsBool();
}

// The exp is the guild's, shared by its members, and grows when any of them claims a quest in
// QuestClaimMission. No row yet means 0.
int64_t ProgressExp(LocalDatabase& db, int guildIdx, const std::string& day) {
    auto read = db.Prepare("SELECT progress_exp FROM guild_days WHERE guild_idx = ? AND day = ?");
    read.Bind(1, guildIdx).Bind(2, day);
    return read.Step() ? read.Int(0) : 0;
}

// The row's existence is the claim. It is kept per player and day without the guild, so changing
// guilds does not open a tier again.
bool TierClaimed(LocalDatabase& db, std::string_view gamerId, const std::string& day, int64_t tier) {
    auto read = db.Prepare("SELECT 1 FROM guild_quest_tiers WHERE gamer_id = ? AND day = ? AND tier = ?");
    read.Bind(1, gamerId).Bind(2, day).Bind(3, tier);
    return read.Step();
}

EndpointResult QuestStatus(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const std::string day = DayKey(context.now);
    engine::Json quests = engine::Json::MakeArray();
    for (const engine::Json& row : TableRows(context.db, "ClanQuestData")) {
        if (!IsActive(row)) continue;
        const QuestState state = QuestOf(context.db, context.gamerId, day, RowInt(row, "questID"));
        engine::Json item = engine::Json::MakeObject();
        item["questID"] = RowInt(row, "questID");
        item["progress"] = state.progress;
        item["completed"] = state.progress >= RowInt(row, "targetValue");
        item["claimed"] = state.claimed;
        quests.Push(std::move(item));
    }
    const int64_t exp = ProgressExp(context.db, member.member.guildIdx, day);
    engine::Json stages = engine::Json::MakeArray();
    for (const engine::Json& row : TableRows(context.db, "ClanQuestProgressData")) {
        const bool claimed = TierClaimed(context.db, context.gamerId, day, RowInt(row, "index"));
        engine::Json stage = engine::Json::MakeObject();
        stage["index"] = RowInt(row, "index");
        stage["claimed"] = claimed;
        // Combines the guild's exp with the player's own claim. With 20 exp and tiers at 10 and
        // 30, the first is claimable until this player takes it and the second is not.
        stage["claimable"] = !claimed && exp >= RowInt(row, "requiredTickets");
        stages.Push(std::move(stage));
    }
    engine::Json data = engine::Json::MakeObject();
    data["daily_key"] = day;
    data["progress_exp"] = exp;
    data["quests"] = std::move(quests);
    data["progress_stages"] = std::move(stages);
    return EndpointResult::Data(std::move(data));
}

// Counts progress reported by the client. Conditions the server counts itself are answered with an
// empty list rather than a refusal, and nothing is added for them.
EndpointResult QuestIncrement(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto condition = WholeNumber(context.body, "questCondition", kInt32);
    const auto amount = WholeNumber(context.body, "amount");
    if (!condition || !amount || *amount < 1 || *amount > kMaxIncrement) return Refuse(Error::InvalidRequest);
    // The chat, donation and shop conditions the server counts from its own handlers only.
    const bool ownCount =
        *condition == kConditionChat || *condition == kConditionDonation || *condition == kConditionShop;
    if (!ownCount)
        CountQuestCondition(context.db, context.gamerId, static_cast<int>(*condition),
                            static_cast<int>(*amount), context.now);
    const std::string day = DayKey(context.now);
    engine::Json updated = engine::Json::MakeArray();
    for (const engine::Json& row : TableRows(context.db, "ClanQuestData")) {
        if (!IsActive(row) || RowInt(row, "questCondition") != *condition || ownCount) continue;
        // Read after the count above, so the reply carries the stored progress and not a sum
        // worked out here.
        const QuestState state = QuestOf(context.db, context.gamerId, day, RowInt(row, "questID"));
        engine::Json item = engine::Json::MakeObject();
        item["questID"] = RowInt(row, "questID");
        item["progress"] = state.progress;
        item["completed"] = state.progress >= RowInt(row, "targetValue");
        updated.Push(std::move(item));
    }
    engine::Json data = One("updated", std::move(updated));
    data["daily_key"] = day;
    return EndpointResult::Data(std::move(data));
}

// Pays one finished quest once per day. An unknown or inactive quest falls out of the loop and
// gets the same refusal as an unfinished or already claimed one.
EndpointResult QuestClaimMission(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto questId = WholeNumber(context.body, "questID");
    if (!questId) return Refuse(Error::InvalidRequest);
    const std::string day = DayKey(context.now);
    for (const engine::Json& row : TableRows(context.db, "ClanQuestData")) {
        if (RowInt(row, "questID") != *questId || !IsActive(row)) continue;
        const QuestState state = QuestOf(context.db, context.gamerId, day, *questId);
        if (state.claimed || state.progress < RowInt(row, "targetValue")) return Refuse(Error::QuestState);
        context.db
            .Prepare("UPDATE guild_quests SET claimed = 1 WHERE gamer_id = ? AND day = ? AND quest_id = ?")
            .Bind(1, context.gamerId)
            .Bind(2, day)
            .Bind(3, *questId)
            .Run();
        const int guildIdx = member.member.guildIdx;
        // This one value is used twice: added to the guild's exp of the day, which opens tiers,
        // and passed to AddContribution for the member.
        const int64_t exp = RowInt(row, "contributionExp");
        // Adds to the day's total instead of replacing it, as several members claim on the same
        // day: 40 stored and 15 claimed makes 55.
        context.db
            .Prepare(
                "INSERT INTO guild_days (guild_idx, day, progress_exp) VALUES (?, ?, ?) "
                "ON CONFLICT(guild_idx, day) DO UPDATE SET progress_exp = progress_exp + "
                "excluded.progress_exp")
            .Bind(1, guildIdx)
            .Bind(2, day)
            .Bind(3, exp)
            .Run();
        const bool leveledUp = AddContribution(context.db, guildIdx, context.gamerId, exp, context.now);
        GrantRowCoins(context, row);
        // Read back after the upsert, so the reply includes this claim.
        engine::Json data = One("progressExp", ProgressExp(context.db, guildIdx, day));
        data["leveledUp"] = leveledUp;
        data["guild"] = GuildDoc(context.db, guildIdx, context.gamerId);
        return EndpointResult::Data(std::move(data));
    }
    return Refuse(Error::QuestState);
}

// Pays one progress tier to this player. Reaching the threshold does not spend exp, so each member
// can claim the same tier, and one total can open several tiers.
EndpointResult QuestClaimProgress(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto index = WholeNumber(context.body, "index");
    if (!index) return Refuse(Error::InvalidRequest);
    const std::string day = DayKey(context.now);
    const int guildIdx = member.member.guildIdx;
    const int64_t exp = ProgressExp(context.db, guildIdx, day);
    for (const engine::Json& row : TableRows(context.db, "ClanQuestProgressData")) {
        if (RowInt(row, "index") != *index) continue;
        if (exp < RowInt(row, "requiredTickets") || TierClaimed(context.db, context.gamerId, day, *index))
            return Refuse(Error::QuestState);
        context.db.Prepare("INSERT INTO guild_quest_tiers (gamer_id, day, tier) VALUES (?, ?, ?)")
            .Bind(1, context.gamerId)
            .Bind(2, day)
            .Bind(3, *index)
            .Run();
        GrantRowCoins(context, row);
        // The value read at the start still holds, because claiming a tier adds no exp. For the
        // same reason no contribution is made and leveledUp is false.
        engine::Json data = One("progressExp", exp);
        data["leveledUp"] = false;
        data["guild"] = GuildDoc(context.db, guildIdx, context.gamerId);
        return EndpointResult::Data(std::move(data));
    }
    return Refuse(Error::QuestState);
}

// Handlers that use up a limited chance of the day (donation, reroll, participation, purchase,
// claim) are registered with GUILD_GRANT; the queries and the quest counter use GUILD_PATH. A new
// handler should be sorted the same way.
GUILD_PATH("/guild/donation/getDailyDonation", GetDailyDonation);
GUILD_GRANT("/guild/donation/donate", Donate);
GUILD_PATH("/guild/buff/getTodayBuff", GetTodayBuff);
GUILD_GRANT("/guild/buff/rerollBuff", RerollBuff);
GUILD_PATH("/guild/discount/today", DiscountToday);
GUILD_GRANT("/guild/discount/participate", DiscountParticipate);
GUILD_GRANT("/guild/discount/purchase", DiscountPurchase);
GUILD_PATH("/guild/quest/status", QuestStatus);
GUILD_PATH("/guild/quest/incrementProgress", QuestIncrement);
GUILD_GRANT("/guild/quest/claimMission", QuestClaimMission);
GUILD_GRANT("/guild/quest/claimProgress", QuestClaimProgress);

}  // namespace

// Lit only while the free donation is open; remaining advert or gem donations do not light it.
bool DonationBadge(EndpointContext& context) {
    return DonationsOf(context.db, context.gamerId, DayKey(context.now)).count == 0;
}

// Off when the table has no product, and also when the player took part today in another guild,
// since the summary counts that.
bool DiscountBadge(EndpointContext& context, int guildIdx) {
    const auto product = TodayProduct(context);
    return product && !DiscountSummary(context, guildIdx, *product)["participated_today"].AsBool();
}

// Uses the same conditions as QuestClaimMission, so a lit badge means there is a claim it would
// accept.
bool QuestMissionBadge(EndpointContext& context) {
    const std::string day = DayKey(context.now);
    for (const engine::Json& row : TableRows(context.db, "ClanQuestData")) {
        if (!IsActive(row)) continue;
        const QuestState state = QuestOf(context.db, context.gamerId, day, RowInt(row, "questID"));
        if (!state.claimed && state.progress >= RowInt(row, "targetValue")) return true;
    }
    return false;
}

// Mirrors the test in QuestClaimProgress. The exp comparison comes first, so the claim lookup runs
// only for tiers already reached.
bool QuestProgressBadge(EndpointContext& context, int guildIdx) {
    const std::string day = DayKey(context.now);
    const int64_t exp = ProgressExp(context.db, guildIdx, day);
    for (const engine::Json& row : TableRows(context.db, "ClanQuestProgressData"))
        if (exp >= RowInt(row, "requiredTickets") &&
            !TierClaimed(context.db, context.gamerId, day, RowInt(row, "index")))
            return true;
    return false;
}

// Several quests may share a condition; the highest progress among them is returned, or 0 when
// none matches. Inactive rows are included here, unlike in the handlers.
int64_t QuestProgressOf(LocalDatabase& db, const std::string& gamerId, int condition, engine::DateTime now) {
    int64_t progress = 0;
    for (const engine::Json& row : TableRows(db, "ClanQuestData"))
        if (RowInt(row, "questCondition") == condition)
            progress = std::max<int64_t>(progress,
                                         QuestOf(db, gamerId, DayKey(now), RowInt(row, "questID")).progress);
    return progress;
}

// A bot's donation of the day, when it has none yet: the free one, through the same rules.
void BotDonate(LocalDatabase& db, const std::string& gamerId, engine::DateTime now, uint64_t seed) {
    engine::Json body = engine::Json::MakeObject();
    body["donate_type"] = "FREE";
    EndpointContext context{db, body, gamerId, now, "US", false, seed};
    // The count is tested first because a second FREE donation would be refused. Donate's result
    // is dropped, so a bot that is refused, for instance for lacking a guild, simply goes without.
    if (DonationsOf(db, gamerId, DayKey(now)).count == 0) Donate(context);
}

}  // namespace cb::local::guild
