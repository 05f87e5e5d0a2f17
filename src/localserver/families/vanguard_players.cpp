/*
 * Builds the field of a duel season from two sources: standings stored in the database and bots
 * derived from a hash of the season id. VanguardRanking is where they meet: it reads the accounts,
 * which first seeds the second account's row, appends the bots and sorts both by one order. Bots
 * are not written to the database but worked out again on each call, so their traits must depend
 * only on the season, the ladder and the controls. The ban id feeds every loadout built here, and
 * VanguardOpponentJson turns a player of either kind into the same record.
 */
#include "localserver/families/vanguard_players.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>

#include "localserver/families/second_account.h"
#include "localserver/families/seeds.h"
#include "localserver/families/vanguard_chip_pool.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"

namespace cb::local {
namespace {

// Both readers of the bot count control pass this same default, so that an unset control yields
// the bots and the second account together.
constexpr int kDefaultBotCount = 24;
// Enough for a board whose last players rank past 500, where the game shows "500+".
constexpr int kMostBots = 2000;
constexpr int kUltimateBots = 4;
constexpr int kLowestBotChaos = 5;
constexpr int kHighestBotChaos = 60;
// A bot's name is picked by its roll modulo the list sizes, so adding, removing or reordering
// entries renames existing bots.
constexpr std::array<std::string_view, 12> kNameHeads = {"Vex",  "Rook", "Sable", "Tor", "Quill", "Nyx",
                                                         "Orin", "Pike", "Wren",  "Zed", "Cato",  "Ives"};
constexpr std::array<std::string_view, 8> kNameTails = {"blade", "fort", "coil", "ward",
                                                        "spark", "hold", "fang", "line"};

// A loadout of five to nine unbanned units, the other slots empty, with chips of the tier.
engine::Json BotLoadout(uint64_t roll, int banId, int tier) {
    // The test for ban id 0 must come first, since it keeps the index from becoming -1. A ban
    // leaves ten of the eleven units.
    std::vector<int> units;
    for (int unit : kVanguardBanUnits)
        if (banId == 0 || unit != kVanguardBanUnits[banId - 1]) units.push_back(unit);
    const size_t fielded = 5 + roll % 5;
    std::vector<int> lineup;
    engine::Json slots = engine::Json::MakeArray();
    for (size_t i = 0; i < kVanguardSlotCount; ++i) {
        // Stepping by 3 gives up to nine different units because 3 shares no factor with 10 or 11.
        // With ten units and a start of 0 the picks are 0, 3, 6, 9, 2, 5, 8, 1, 4. A list length
        // divisible by 3 would repeat units.
        const int unit = i < fielded ? units[(roll / 7 + i * 3) % units.size()] : kVanguardEmptySlot;
        if (unit != kVanguardEmptySlot) lineup.push_back(unit);
        slots.Push(unit);
    }
    engine::Json loadout = engine::Json::MakeObject();
    loadout["turret_slots"] = std::move(slots);
    // The chip pool compares unit types, so the ban id is translated here, with no value standing
    // for no ban.
    const std::optional<int> banned =
        banId == 0 ? std::nullopt : std::optional<int>(kVanguardBanUnits[banId - 1]);
    loadout["chips"] = VanguardSeededChips(roll, tier, lineup, banned);
    // Every equipped chip is owned, and a few more lie in the bag.
    loadout["owned_chip_count"] = static_cast<int64_t>(loadout["chips"].size() + (roll >> 20) % 30);
    return loadout;
}

// The ladder score at which the absolute-rank tier begins, provided that such tiers sort last.
// Thresholds of 100 and 200 below it give 300.
int TopOfLadder(const VanguardLadder& ladder) {
    int top = 0;
    for (const VanguardTierRow& row : ladder.Rows())
        if (!row.isAbsoluteRank) top += row.promoteThreshold;
    return top;
}

}  // namespace

// A negative control switches the ban off, 1 to 11 names the ban, and anything larger also means
// no ban. Only 0 leaves the choice to the season's hash, which yields 1 to 11.
int VanguardBanId(LocalDatabase& db, const std::string& seasonId) {
    const int64_t control = LocalControls::GetInt(db, LocalControls::kVanguardBanUnitId, 0);
    constexpr int64_t kBanCount = std::size(kVanguardBanUnits);
    if (control < 0) return 0;
    if (control > 0) return control <= kBanCount ? static_cast<int>(control) : 0;
    return static_cast<int>(1 + SeedHash(seasonId) % kBanCount);
}

std::vector<int> VanguardWeeklyTurretIds(const std::string& seasonId, int banId) {
    constexpr int kWeekly = 6;
    std::vector<int> ids;
    const int count = static_cast<int>(std::size(kVanguardBanUnits));
    const int first = static_cast<int>(SeedHash(seasonId + "|weekly") % count);
    // Walks the ids in a circle from the season's start and skips the banned one. With first 8 and
    // ban 10 the result is 9, 11, 1, 2, 3, 4. Eleven ids leave enough for six even after the skip.
    for (int step = 0; step < count && static_cast<int>(ids.size()) < kWeekly; ++step) {
        const int id = 1 + (first + step) % count;
        if (id != banId) ids.push_back(id);
    }
    return ids;
}

std::vector<VanguardPlayer> VanguardBots(LocalDatabase& db, const VanguardLadder& ladder,
                                         const std::string& seasonId) {
    std::vector<VanguardPlayer> bots;
    // Clamped as a 64-bit value before narrowing, so an oversized control cannot wrap into a wrong
    // count.
    const int count = static_cast<int>(std::clamp<int64_t>(
        LocalControls::GetInt(db, LocalControls::kVanguardBotCount, kDefaultBotCount), 0, kMostBots));
    if (ladder.IsEmpty()) return bots;
    const int banId = VanguardBanId(db, seasonId);
    const int top = TopOfLadder(ladder);
    const int spread = std::max(1, count - kUltimateBots);
    for (int k = 0; k < count; ++k) {
        VanguardPlayer bot;
        bot.bot = true;
        bot.gamerId = fmt::format("vanguard-bot-{:02d}", k);
        // One roll per season and bot drives all its traits, most of them from different bit
        // ranges so that they vary apart. Changing the text hashed here reshuffles every bot.
        const uint64_t roll = SeedHash(seasonId + "|" + bot.gamerId);
        bot.nickname = fmt::format("{}{}{}", kNameHeads[roll % kNameHeads.size()],
                                   kNameTails[(roll >> 8) % kNameTails.size()], 10 + (roll >> 12) % 90);
        // The first few stand in Ultimate with a handful of chaos medals; the rest spread evenly
        // from the bottom of the ladder to the top of Diamond.
        const int score =
            k < kUltimateBots
                ? top + VanguardLadder::kChaosPointsPerMedal *
                            (kLowestBotChaos +
                             static_cast<int>((roll >> 16) % (kHighestBotChaos - kLowestBotChaos + 1)))
                : std::min(top - 1,
                           (k - kUltimateBots) * top / spread + static_cast<int>((roll >> 16) % 150));
        bot.standing = ladder.FromLadderScore(score);
        bot.profileIcon = static_cast<int>((roll >> 28) % 9);
        bot.profileBorder = static_cast<int>((roll >> 32) % 4);
        // Attack follows the ladder score: a score of 1200 gives 600 to 799.
        bot.atk = 300 + score / 4 + static_cast<int>((roll >> 36) % 200);
        // The loadout needs the standing set above, since its tier decides the chip rarities.
        bot.loadout = BotLoadout(roll, banId, bot.standing.tier);
        bots.push_back(std::move(bot));
    }
    return bots;
}

namespace {

// The second account plays every season in Silver with a loadout of its own, so that a live
// player stands on the board and among the opponents. It is seeded with the bots: a world set to
// hold no bots gets no second player either.
void SeedSecondAccount(LocalDatabase& db, const std::string& seasonId) {
    if (LocalControls::GetInt(db, LocalControls::kVanguardBotCount, kDefaultBotCount) <= 0) return;
    constexpr int kTier = 201, kPoints = 120, kAtk = 880;
    const int banId = VanguardBanId(db, seasonId);
    engine::Json loadout = BotLoadout(SeedHash(seasonId + "|second"), banId, kTier);
    // Selecting from accounts inserts nothing when the second account does not exist, and OR
    // IGNORE drops a row that would break a uniqueness constraint instead of failing. The tier is
    // bound twice because it is also the highest tier reached.
    db.Prepare(
          "INSERT OR IGNORE INTO vanguard_standings (gamer_id, season_id, tier, points, highest_tier, "
          "profile_icon, "
          "profile_border, atk, loadout) SELECT gamer_id, ?, ?, ?, ?, 4, 2, ?, ? FROM accounts WHERE "
          "gamer_id = ?")
        .Bind(1, seasonId)
        .Bind(2, kTier)
        .Bind(3, kPoints)
        .Bind(4, kTier)
        .Bind(5, kAtk)
        .Bind(6, loadout.Dump())
        .Bind(7, kSecondAccountGamerId)
        .Run();
}

}  // namespace

std::vector<VanguardPlayer> VanguardAccounts(LocalDatabase& db, const std::string& seasonId) {
    // Seeding must precede the query, or the second account would be absent from the first read of
    // a season.
    SeedSecondAccount(db, seasonId);
    std::vector<VanguardPlayer> players;
    // Banned accounts are left out although they may have a standing. The rows come in no promised
    // order; VanguardRanking sorts them.
    auto read = db.Prepare(
        "SELECT s.gamer_id, a.nick_name, s.tier, s.points, s.profile_icon, s.profile_border, s.atk, "
        "s.loadout "
        "FROM vanguard_standings s JOIN accounts a ON a.gamer_id = s.gamer_id "
        "WHERE s.season_id = ? AND a.banned = 0");
    read.Bind(1, seasonId);
    while (read.Step()) {
        VanguardPlayer player;
        player.gamerId = read.Text(0);
        player.nickname = read.Text(1);
        player.standing = {static_cast<int>(read.Int(2)), static_cast<int>(read.Int(3))};
        player.profileIcon = static_cast<int>(read.Int(4));
        player.profileBorder = static_cast<int>(read.Int(5));
        player.atk = static_cast<int>(read.Int(6));
        if (!read.IsNull(7)) player.loadout = engine::Json::Parse(read.Text(7));
        players.push_back(std::move(player));
    }
    return players;
}

std::vector<VanguardPlayer> VanguardRanking(LocalDatabase& db, const VanguardLadder& ladder,
                                            const std::string& seasonId) {
    std::vector<VanguardPlayer> all = VanguardAccounts(db, seasonId);
    for (VanguardPlayer& bot : VanguardBots(db, ladder, seasonId)) all.push_back(std::move(bot));
    std::sort(all.begin(), all.end(), [&](const VanguardPlayer& a, const VanguardPlayer& b) {
        if (a.standing.tier != b.standing.tier) return a.standing.tier > b.standing.tier;
        // Medals stop at the cap, so two Ultimate players with 10050 and 12000 points tie here and
        // the ladder score below separates them.
        if (ladder.Chaos(a.standing) != ladder.Chaos(b.standing))
            return ladder.Chaos(a.standing) > ladder.Chaos(b.standing);
        if (ladder.LadderScore(a.standing) != ladder.LadderScore(b.standing))
            return ladder.LadderScore(a.standing) > ladder.LadderScore(b.standing);
        // The id settles full ties, so that equal players keep the same places from one call to
        // the next.
        return a.gamerId < b.gamerId;
    });
    return all;
}

engine::Json VanguardOpponentJson(const VanguardLadder& ladder, const VanguardPlayer& player) {
    engine::Json opponent = engine::Json::MakeObject();
    opponent["clone_type"] = player.bot ? "BOT" : "LIVE";
    opponent["display_nickname"] = player.nickname;
    opponent["profile_icon"] = player.profileIcon;
    opponent["profile_border"] = player.profileBorder;
    opponent["tier"] = player.standing.tier;
    opponent["score"] = ladder.LadderScore(player.standing);
    opponent["atk"] = player.atk;
    // A player without a stored loadout counts 0 chips and is sent with a null loadout.
    const engine::Json* chips = player.loadout.IsObject() ? player.loadout.Find("chips") : nullptr;
    opponent["chip_count"] = static_cast<int64_t>(chips && chips->IsArray() ? chips->size() : 0);
    opponent["loadout"] = player.loadout;
    return opponent;
}

}  // namespace cb::local
