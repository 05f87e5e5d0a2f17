// The guild family's shop, with purchase counts per player, item (or group) and cycle, and the
// minion rental between members.
#include <fmt/format.h>

#include <algorithm>

#include "localserver/families/content_limits.h"
#include "localserver/families/guild_store.h"
#include "localserver/families/stored_wallet.h"
#include "localserver/local_database.h"

namespace cb::local::guild {
namespace {

// The cycle is part of the key of guild_shop_counts, so nothing resets a count: a new cycle finds
// no row and starts at 0, while old rows stay. In guild_rentals the key holds one row per renter,
// day and lender, which backs up the duplicate test in ConfirmRental.
const SchemaRegistration kShopTables(R"(
CREATE TABLE IF NOT EXISTS guild_shop_counts (
    gamer_id TEXT NOT NULL,
    item_key TEXT NOT NULL,
    cycle_key TEXT NOT NULL,
    count INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (gamer_id, item_key, cycle_key));
CREATE TABLE IF NOT EXISTS guild_minions (
    gamer_id TEXT PRIMARY KEY,
    has_minion INTEGER NOT NULL,
    minion_combat_power INTEGER NOT NULL,
    minions TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS guild_rentals (
    gamer_id TEXT NOT NULL,
    day TEXT NOT NULL,
    lender_gamer_id TEXT NOT NULL,
    PRIMARY KEY (gamer_id, day, lender_gamer_id));
)");

// The largest quantity one purchase request may name; the shop's own limits are tested separately.
constexpr int kMaxQuantity = 100;
constexpr int kRentalLimit = 3;
constexpr int kMaxCandidates = 5;
constexpr int kMaxLineUp = 10;
constexpr int kMaxExcluded = 50;

// The values are those of the shopCycleType column, so they must not be renumbered.
enum class Cycle { Daily = 0, Weekly = 1, Monthly = 2, Seasonal = 3 };

// Names the period a purchase counts in. The leading letter keeps cycles apart whose dates
// coincide: on Monday 2024-05-06 the daily key is "d2024-05-06" and the weekly one "w2024-05-06".
// A changed format would make the current counts unreachable, and so start them again at 0.
std::string CycleKey(int64_t cycle, engine::DateTime now) {
    switch (static_cast<Cycle>(cycle)) {
        case Cycle::Weekly:
            return "w" + DayKey(WeekStart(now));
        // The week is named by its Monday, so Wednesday 2024-05-08 also gives "w2024-05-06".
        case Cycle::Monthly:
            return "m" + *now.Format("yyyy-MM");
        case Cycle::Seasonal:
            // Shop seasons are the 28-day gift seasons, so "s0" covers 1 to 28 January 2024.
            return fmt::format("s{}", GiftSeasonIndex(now));
        case Cycle::Daily:
        // An unknown cycle number counts as daily, as does a row without the column, which RowInt
        // reads as 0.
        default:
            return "d" + DayKey(now);
    }
}

// Counts are kept for the group of a grouped row, for the item otherwise.
std::string ItemKey(const engine::Json& row) {
    // The letters keep group 5 ("g5") and item 5 ("i5") from sharing a count.
    return RowInt(row, "groupId") > 0 ? fmt::format("g{}", RowInt(row, "groupId"))
                                      : fmt::format("i{}", RowInt(row, "itemID"));
}

// A player without a row for this key and cycle has bought nothing yet, hence 0.
int64_t CountOf(LocalDatabase& db, std::string_view gamerId, const std::string& itemKey,
                const std::string& cycleKey) {
    auto read = db.Prepare(
        "SELECT count FROM guild_shop_counts WHERE gamer_id = ? AND item_key = ? AND cycle_key = ?");
    read.Bind(1, gamerId).Bind(2, itemKey).Bind(3, cycleKey);
    return read.Step() ? read.Int(0) : 0;
}

// A guild that isn't found counts as level 1, the lowest level the table's default gives, just as
// in MaxMemberCount.
int GuildLevel(LocalDatabase& db, int guildIdx) {
    auto read = db.Prepare("SELECT level FROM guilds WHERE guild_idx = ?");
    read.Bind(1, guildIdx);
    return read.Step() ? static_cast<int>(read.Int(0)) : 1;
}

// The steps of a group before a row, whose limits come first.
int64_t LimitsBefore(const std::vector<engine::Json>& rows, const engine::Json& step) {
    // With steps limited to 1, 2 and 3 purchases, this gives 0, 1 and 3. It needs the whole table
    // in rows, since it finds the other steps of the group there; steps of equal order don't count
    // towards one another.
    int64_t before = 0;
    for (const engine::Json& row : rows)
        if (RowInt(row, "groupId") == RowInt(step, "groupId") && RowInt(row, "order") < RowInt(step, "order"))
            before += RowInt(row, "purchaseLimit");
    return before;
}

engine::Json CatalogItem(EndpointContext& context, const std::vector<engine::Json>& rows,
                         const engine::Json& row, int guildLevel) {
    // One count serves the whole group, and each step takes its share of it. With limits 1, 2 and
    // 3 and a count of 2, the first step shows clamp(2, 0, 1) = 1 bought, the second clamp(2 - 1,
    // 0, 2) = 1 and the third clamp(2 - 3, 0, 3) = 0.
    const int64_t count = CountOf(context.db, context.gamerId, ItemKey(row),
                                  CycleKey(RowInt(row, "shopCycleType"), context.now));
    const int64_t limit = RowInt(row, "purchaseLimit");
    const bool grouped = RowInt(row, "groupId") > 0;
    // A step of a group has bought what of the group's count falls within its own limit.
    const int64_t own = grouped ? std::clamp<int64_t>(count - LimitsBefore(rows, row), 0, limit) : count;
    engine::Json item = engine::Json::MakeObject();
    for (std::string_view key : {"itemID", "groupId", "order", "rewardCurrencyType", "rewardAmount",
                                 "costType", "costAmount", "purchaseLimit", "shopCycleType", "reqLevel"})
        item[key] = RowInt(row, key);
    item["purchased"] = own;
    item["groupPurchasedCount"] = grouped ? count : 0;
    // A limit below 1 means unlimited, and then 0 is sent here too, so a reader has to look at
    // purchaseLimit before taking 0 as sold out.
    item["purchaseRemaining"] = limit < 1 ? 0 : std::max<int64_t>(0, limit - own);
    // Just the guild's level is judged here. The player's own requirement goes out as the plain
    // reqLevel number, and BuyShopItem tests both.
    item["guildLevelLocked"] = RowInt(row, "reqClanLevel") > guildLevel;
    return item;
}

EndpointResult GetCatalog(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const int guildLevel = GuildLevel(context.db, member.member.guildIdx);
    // The table is read once and handed to every CatalogItem call, because a grouped row needs its
    // sibling steps.
    const auto rows = TableRows(context.db, "ClanShopData");
    engine::Json catalog = engine::Json::MakeArray();
    for (const engine::Json& row : rows) catalog.Push(CatalogItem(context, rows, row, guildLevel));
    engine::Json data = One("catalog", std::move(catalog));
    data["guild_level"] = guildLevel;
    return EndpointResult::Data(std::move(data));
}

// The row an "itemID" buys: the item itself, or for a group's id the group's first step whose own
// limit is left.
std::optional<engine::Json> RowToBuy(EndpointContext& context, const std::vector<engine::Json>& rows,
                                     int64_t itemId) {
    // Ungrouped items are tried first, so an ID that is both an ungrouped item and a group buys
    // the item.
    for (const engine::Json& row : rows)
        if (RowInt(row, "itemID") == itemId && RowInt(row, "groupId") <= 0) return row;
    std::vector<engine::Json> steps;
    for (const engine::Json& row : rows)
        if (RowInt(row, "groupId") == itemId ||
            (RowInt(row, "itemID") == itemId && RowInt(row, "groupId") > 0))
            steps.push_back(row);
    if (steps.empty()) return std::nullopt;
    // An ID can match a group and also an item inside another group. The first match decides, and
    // the rows of other groups are dropped, since counts and limits make sense within one group
    // only.
    const int64_t group = RowInt(steps.front(), "groupId");
    steps.erase(std::remove_if(steps.begin(), steps.end(),
                               [group](const engine::Json& r) { return RowInt(r, "groupId") != group; }),
                steps.end());
    // The table's row order is not relied on; the search below needs the steps in ascending order.
    std::sort(steps.begin(), steps.end(), [](const engine::Json& a, const engine::Json& b) {
        return RowInt(a, "order") < RowInt(b, "order");
    });
    // With limits 1, 2 and 3 and a count of 1, the first step is used up (1 < 0 + 1 fails) and the
    // second is returned (1 < 1 + 2). A step without a limit is never used up, so the search can't
    // get past it.
    for (const engine::Json& step : steps) {
        const int64_t count = CountOf(context.db, context.gamerId, ItemKey(step),
                                      CycleKey(RowInt(step, "shopCycleType"), context.now));
        if (count < LimitsBefore(rows, step) + RowInt(step, "purchaseLimit") ||
            RowInt(step, "purchaseLimit") < 1)
            return step;
    }
    // With every step used up the last one is returned rather than nothing, so that BuyShopItem
    // can answer with the shop limit instead of an invalid request.
    return steps.back();
}

EndpointResult BuyShopItem(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto itemId = WholeNumber(context.body, "itemID");
    // A missing quantity, or one that isn't a whole number, means 1.
    const int64_t quantity = IntOr(context.body, "quantity", 1);
    if (!itemId || quantity < 1 || quantity > kMaxQuantity) return Refuse(Error::InvalidRequest);
    const auto rows = TableRows(context.db, "ClanShopData");
    const auto row = RowToBuy(context, rows, *itemId);
    if (!row) return Refuse(Error::InvalidRequest);
    const bool grouped = RowInt(*row, "groupId") > 0;
    // A group sells one unit per request whatever the quantity, because the next unit may belong
    // to another step with its own price and reward.
    const int64_t bought = grouped ? 1 : quantity;
    if (RowInt(*row, "reqLevel") > member.member.level ||
        RowInt(*row, "reqClanLevel") > GuildLevel(context.db, member.member.guildIdx))
        return Refuse(Error::ShopLocked);
    // From here to the charge nothing is written, so each refusal leaves the count as it was.
    const std::string itemKey = ItemKey(*row);
    const std::string cycleKey = CycleKey(RowInt(*row, "shopCycleType"), context.now);
    const int64_t count = CountOf(context.db, context.gamerId, itemKey, cycleKey);
    const int64_t limit = RowInt(*row, "purchaseLimit");
    // The group's count runs on across its steps, so a step's limit has to be raised by those
    // before it: with limits 1, 2 and 3 the second step may take the count up to 1 + 2 = 3.
    const int64_t ownLimit = grouped ? LimitsBefore(rows, *row) + limit : limit;
    // A purchase that fits only in part is refused whole: with a limit of 5 and 3 bought, a
    // quantity of 3 gives 6 and buys nothing.
    if (limit >= 1 && count + bought > ownLimit) return Refuse(Error::ShopLimit);
    // The price comes from the stored wallet, which holds the guild coins the guild paid.
    std::optional<engine::Json> wallet = StoredWallet(context.db, context.gamerId);
    // The charge comes before the count is raised, so a player who can't pay uses up none of the
    // limit.
    if (!ChargeStoredCurrency(context, wallet, RowInt(*row, "costType"), RowInt(*row, "costAmount") * bought))
        return Refuse(Error::NotEnoughCurrency);
    // The first purchase of a cycle inserts the row, later ones add to it; excluded.count is the
    // amount bound here, not the stored one.
    context.db
        .Prepare(
            "INSERT INTO guild_shop_counts (gamer_id, item_key, cycle_key, count) VALUES (?, ?, ?, ?) "
            "ON CONFLICT(gamer_id, item_key, cycle_key) DO UPDATE SET count = count + excluded.count")
        .Bind(1, context.gamerId)
        .Bind(2, itemKey)
        .Bind(3, cycleKey)
        .Bind(4, bought)
        .Run();
    // One request is one step of quest progress, even when it buys several units.
    CountQuestCondition(context.db, context.gamerId, kConditionShop, 1, context.now);
    // count was read before the write, so this purchase is added by hand. With limits 1, 2 and 3
    // and an earlier count of 1, the second step reports 1 + 1 - 1 = 1 bought.
    const int64_t own = grouped ? count + bought - LimitsBefore(rows, *row) : count + bought;
    engine::Json data = engine::Json::MakeObject();
    data["itemID"] = RowInt(*row, "itemID");
    data["groupPurchasedCount"] = grouped ? count + bought : 0;
    data["costType"] = RowInt(*row, "costType");
    // The reply gives totals, not unit values: a costAmount of 50 and a quantity of 3 give 150.
    // The reward below is multiplied the same way.
    data["costAmount"] = RowInt(*row, "costAmount") * bought;
    data["rewardCurrencyType"] = RowInt(*row, "rewardCurrencyType");
    data["rewardAmount"] = RowInt(*row, "rewardAmount") * bought;
    data["purchaseLimit"] = limit;
    data["purchased"] = own;
    data["purchaseRemaining"] = limit < 1 ? 0 : std::max<int64_t>(0, limit - own);
    return EndpointResult::Data(std::move(data));
}

// ---- rental ----

std::optional<engine::Json> LineUpEntry(LocalDatabase& db, const engine::Json& entry) {
    // Builds a new object from the listed fields, so anything else a client sends in an entry is
    // not stored and never reaches other members.
    if (!entry.IsObject()) return std::nullopt;
    engine::Json kept = engine::Json::MakeObject();
    // The line-up's fields: 32-bit numbers, a level the upgrade table holds, and a 64-bit attack.
    const WholeField kEntryNumbers[] = {{"minion_id", kNonNegativeInt32},
                                        {"enhance_level", {0, MaxMinionLevel(db)}},
                                        {"minion_rank", kNonNegativeInt32},
                                        {"minion_rarity", kNonNegativeInt32},
                                        {"minion_atk", kStrength}};
    // A set result from ReadWholeFields means the entry was not accepted, and it is then dropped
    // as a whole.
    if (ReadWholeFields(entry, kEntryNumbers, kept)) return std::nullopt;
    return kept;
}

// Publishes the caller's line-up for other members to rent. All entries are checked before the
// write, so one bad entry refuses the request and leaves the former line-up in place.
EndpointResult SetMyMinionInfo(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const engine::Json* hasMinion = context.body.Find("has_minion");
    const auto power = WholeNumber(context.body, "minion_combat_power", kStrength);
    const engine::Json* minions = context.body.Find("minions_info");
    if (!hasMinion || !hasMinion->IsBool() || !power || *power < 0 || !minions || !minions->IsArray() ||
        minions->size() > kMaxLineUp)
        return Refuse(Error::InvalidRequest);
    engine::Json lineUp = engine::Json::MakeArray();
    for (const engine::Json& entry : minions->AsArray()) {
        auto kept = LineUpEntry(context.db, entry);
        if (!kept) return Refuse(Error::InvalidRequest);
        lineUp.Push(std::move(*kept));
    }
    // A player has one line-up, and publishing replaces it entirely. Sending has_minion as false
    // keeps the row but hides it from ListCandidates and ConfirmRental.
    context.db
        .Prepare(
            "INSERT INTO guild_minions (gamer_id, has_minion, minion_combat_power, minions) VALUES (?, ?, ?, "
            "?) "
            "ON CONFLICT(gamer_id) DO UPDATE SET has_minion = excluded.has_minion, minion_combat_power = "
            "excluded.minion_combat_power, minions = excluded.minions")
        .Bind(1, context.gamerId)
        .Bind(2, hasMinion->AsBool() ? 1 : 0)
        .Bind(3, *power)
        .Bind(4, lineUp.Dump())
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

// Gives the lenders in the order they were rented. The size of the list is also the number of
// rentals used that day.
std::vector<std::string> RentedToday(LocalDatabase& db, std::string_view gamerId, const std::string& day) {
    auto read =
        db.Prepare("SELECT lender_gamer_id FROM guild_rentals WHERE gamer_id = ? AND day = ? ORDER BY rowid");
    read.Bind(1, gamerId).Bind(2, day);
    std::vector<std::string> lenders;
    while (read.Step()) lenders.push_back(read.Text(0));
    return lenders;
}

EndpointResult ListCandidates(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    // The list is optional, and entries that aren't strings are skipped, while a list of more than
    // kMaxExcluded entries is refused.
    std::vector<std::string> excluded;
    if (const engine::Json* list = context.body.Find("exclude_gamer_ids")) {
        if (!list->IsArray() || list->size() > kMaxExcluded) return Refuse(Error::InvalidRequest);
        for (const engine::Json& id : list->AsArray())
            if (id.IsString()) excluded.push_back(id.AsString());
    }
    const std::string day = DayKey(context.now);
    const std::vector<std::string> rented = RentedToday(context.db, context.gamerId, day);
    // The joins leave out members without an account row or a published line-up. The strongest
    // come first, and the ID settles ties so that repeated calls give the same order.
    auto read = context.db.Prepare(
        "SELECT m.gamer_id, a.nick_name, m.level, m.profile_border, m.profile_icon, m.rank, m.combat_power, "
        "n.minion_combat_power, n.minions FROM guild_members m JOIN accounts a ON a.gamer_id = m.gamer_id "
        "JOIN guild_minions n ON n.gamer_id = m.gamer_id WHERE m.guild_idx = ? AND m.gamer_id <> ? AND "
        "n.has_minion = 1 ORDER BY n.minion_combat_power DESC, m.gamer_id");
    read.Bind(1, member.member.guildIdx).Bind(2, context.gamerId);
    std::vector<engine::Json> all, kept;
    while (read.Step()) {
        engine::Json candidate = engine::Json::MakeObject();
        candidate["gamerId"] = read.Text(0);
        candidate["nick_name"] = read.Text(1);
        candidate["level"] = read.Int(2);
        candidate["profile_border"] = read.Int(3);
        candidate["profile_icon"] = read.Int(4);
        candidate["rank"] = read.Text(5);
        candidate["combat_power"] = read.Int(6);
        candidate["minion_combat_power"] = read.Int(7);
        // Lenders already used today stay in the list and are merely marked; ConfirmRental is what
        // refuses them.
        candidate["already_rented"] = std::find(rented.begin(), rented.end(), read.Text(0)) != rented.end();
        candidate["minions_info"] = engine::Json::Parse(read.Text(8));
        const bool out = std::find(excluded.begin(), excluded.end(), read.Text(0)) != excluded.end();
        // kept takes a copy first, because the next line moves the candidate away.
        if (!out) kept.push_back(candidate);
        all.push_back(std::move(candidate));
    }
    // The excluded come back when nobody else would be left.
    const std::vector<engine::Json>& offered = kept.empty() ? all : kept;
    engine::Json candidates = engine::Json::MakeArray();
    // The result isn't filled up from the excluded: with seven lenders and six excluded, one is
    // offered, but with all seven excluded the five strongest are.
    for (size_t i = 0; i < offered.size() && i < kMaxCandidates; ++i) candidates.Push(offered[i]);
    engine::Json blocked = engine::Json::MakeArray();
    for (const std::string& lender : rented) blocked.Push(lender);
    engine::Json data = One("candidates", std::move(candidates));
    data["daily_key"] = day;
    data["rental_count"] = static_cast<int64_t>(rented.size());
    data["rental_limit"] = kRentalLimit;
    data["blocked_lender_gamer_ids"] = std::move(blocked);
    return EndpointResult::Data(std::move(data));
}

// Rents a guild mate's line-up for the current day, then credits the guild. All refusals come
// before the insert.
EndpointResult ConfirmRental(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const std::string lender = TextOf(context.body, "lender_gamer_id");
    // The lender has to be in the caller's guild now; a line-up row alone proves nothing, as this
    // code doesn't delete it when a player leaves.
    const auto lenderMembership = MembershipOf(context.db, lender);
    if (lender.empty() || lender == context.gamerId || !lenderMembership ||
        lenderMembership->guildIdx != member.member.guildIdx)
        return Refuse(Error::TargetNotMember);
    auto lineUp =
        context.db.Prepare("SELECT minions FROM guild_minions WHERE gamer_id = ? AND has_minion = 1");
    lineUp.Bind(1, lender);
    if (!lineUp.Step()) return Refuse(Error::TargetNotMember);
    const engine::Json minions = engine::Json::Parse(lineUp.Text(0));
    const std::string day = DayKey(context.now);
    const std::vector<std::string> rented = RentedToday(context.db, context.gamerId, day);
    // This test precedes the limit, so asking again for a lender already used gives the more
    // precise error even when all three rentals are spent.
    if (std::find(rented.begin(), rented.end(), lender) != rented.end())
        return Refuse(Error::RentalAlreadyRented);
    if (static_cast<int>(rented.size()) >= kRentalLimit) return Refuse(Error::RentalLimitExceeded);
    context.db.Prepare("INSERT INTO guild_rentals (gamer_id, day, lender_gamer_id) VALUES (?, ?, ?)")
        .Bind(1, context.gamerId)
        .Bind(2, day)
        .Bind(3, lender)
        .Run();
    // The empty gamer ID credits the guild's total but no member's own contribution.
    const bool leveledUp = AddContribution(context.db, member.member.guildIdx, "",
                                           ConstantsOf(context.db).baseContributionPerDonate, context.now);
    engine::Json data = One("leveledUp", leveledUp);
    // Built after AddContribution, so the reply shows the new total and, after a level-up, the new
    // level.
    data["guild"] = GuildDoc(context.db, member.member.guildIdx, context.gamerId);
    data["lender_minions_info"] = minions;
    return EndpointResult::Data(std::move(data));
}

GUILD_PATH("/guild/shop/getCatalog", GetCatalog);
GUILD_GRANT("/guild/shop/buyShopItem", BuyShopItem);
GUILD_PATH("/guild/rental/setMyMinionInfo", SetMyMinionInfo);
GUILD_PATH("/guild/rental/listCandidates", ListCandidates);
GUILD_GRANT("/guild/rental/confirm", ConfirmRental);

}  // namespace

// A bot's line-up, stored as a member would publish it.
void StoreBotLineUp(LocalDatabase& db, const std::string& gamerId, int64_t power,
                    const engine::Json& minions) {
    // An existing row wins, so calling this again for the same bot changes nothing. The line-up
    // isn't passed through LineUpEntry, so the caller must supply fields of the same shape.
    db.Prepare(
          "INSERT OR IGNORE INTO guild_minions (gamer_id, has_minion, minion_combat_power, minions) VALUES "
          "(?, 1, ?, ?)")
        .Bind(1, gamerId)
        .Bind(2, power)
        .Bind(3, minions.Dump())
        .Run();
}

}  // namespace cb::local::guild
