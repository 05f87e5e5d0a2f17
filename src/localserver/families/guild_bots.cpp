// The guilds' other players: fourteen bot guilds of ninety bots, made beside the first account like
// the rivals of the rankings, who chat, donate, send gifts, hit the raid boss, answer join requests
// and ask to join the guilds a human leads. They act when a request arrives, by the server clock and
// the server's seed, each deed once at its own minute of the day. "/dev/guild" (development switch
// only) and the driver's `server guild` step make them act at once.
#include "localserver/families/guild_bots.h"

#include <fmt/format.h>

#include <array>

#include "localserver/families/guild_store.h"
#include "localserver/local_accounts.h"
#include "localserver/local_database.h"

namespace cb::local::guild {

// Fills a store with bot guilds and their members, then lets those bots act as server time passes.
// RunBots seeds the world if needed, lets one pass through per server minute and hands over to
// Act, which walks the live guilds and runs ActInGuild on each. A deed's minute comes from a hash
// of seed, deed name and day, so no schedule is held in memory; guild_bot_deeds remembers which
// marked deeds are done for the day. Seeding has to come before acting, and DevGuildAction keeps
// that order too, using forced turns that skip both minute and mark.
void BotDonate(LocalDatabase& db, const std::string& gamerId, engine::DateTime now, uint64_t seed);
void BotRaidClear(LocalDatabase& db, const std::string& gamerId, int guildIdx, int64_t damage,
                  engine::DateTime now);
void StoreBotLineUp(LocalDatabase& db, const std::string& gamerId, int64_t power,
                    const engine::Json& minions);

namespace {

// The key (deed, day) allows one mark per deed and day. guild_bot_runs can hold a single row, as
// id must be 1, and the upsert in RunBots relies on that key.
const SchemaRegistration kBotTables(R"(
CREATE TABLE IF NOT EXISTS guild_bot_deeds (
    deed TEXT NOT NULL,
    day TEXT NOT NULL,
    PRIMARY KEY (deed, day));
CREATE TABLE IF NOT EXISTS guild_bot_runs (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    minute INTEGER NOT NULL);
)");

// One row of the seed table. The members count includes the leader and the sub-leader, and level
// also decides the seeded contribution and currency.
struct BotGuild {
    const char* name;
    const char* joinType;
    int level;
    int members;
    int icon;
    const char* notice;
};

// "Ironclad" takes anyone at once and has room, "Nightwatch" answers requests, "Full House" is full.
constexpr BotGuild kBotGuilds[] = {
    {"Ironclad", "FREE", 5, 8, 1, "Donate daily and hit the boss twice."},
    {"Nightwatch", "APPROVAL", 4, 6, 2, "Ask and the watch lets you in."},
    {"FullHouse", "FREE", 1, 20, 3, "No seats left, sorry."},
    {"Emberfall", "FREE", 3, 5, 4, ""},
    {"Coilguard", "APPROVAL", 6, 5, 5, ""},
    {"Rustwing", "FREE", 2, 4, 6, ""},
    {"Bulwark", "FREE", 4, 5, 7, ""},
    {"Sunforge", "APPROVAL", 2, 4, 8, ""},
    {"Hollow", "FREE", 1, 3, 1, ""},
    {"Vanguard7", "FREE", 3, 5, 2, ""},
    {"Stormkeep", "APPROVAL", 5, 6, 3, ""},
    {"Ashen", "FREE", 2, 5, 4, ""},
    {"Tidebreak", "FREE", 1, 7, 5, ""},
    {"Greyline", "FREE", 3, 7, 6, ""},
};
// The display name differs from the stored one where a blank is wanted.
constexpr std::pair<std::string_view, std::string_view> kShownNames[] = {{"FullHouse", "Full House"}};

constexpr const char* kFirstSyllables[] = {"Ka", "Ro", "Mi",  "Ta", "Vel", "Dor",
                                           "Sa", "Ny", "Bri", "Ze", "Lo",  "Quin"};
constexpr const char* kLastSyllables[] = {"rin", "dax", "mo", "lia", "ven", "tor", "ssa", "bel", "kin", "ro"};

constexpr std::string_view kBotChatLines[] = {
    "Boss down to half, keep going!",  "Donated, see you tomorrow.",
    "Anyone need minions? Rent mine.", "gg everyone",
    "Who is up for the raid?",         "New stage cleared, the snakes are faster now.",
    "Remember the free donation.",     "Shop refreshed, grab the gems."};

// Each line of the day has its own deed name, such as "chat:3:0" and "chat:3:1", and so its own
// minute and its own mark.
constexpr int kChatLinesPerDay = 3;
constexpr int64_t kBotsAboutAtOnce = 2;
constexpr int kRequestsPerDay = 2;
constexpr double kApprovalDelayMinutes = 10;

// Scrambles 64 bits by steps that can each be undone, so two different inputs never give the same
// output. Zero stays zero, which is why Roll adds a constant to the seed before the first mix. The
// multiplications wrap, as unsigned arithmetic may.
uint64_t Mix(uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdull;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ull;
    return value ^ (value >> 33);
}

// The same seed, text and day give the same number after a restart too, so a deed's minute need
// not be stored. Changing the mixing or a deed's name moves its minute.
uint64_t Roll(uint64_t seed, std::string_view what, int64_t day) {
    uint64_t hash = Mix(seed + 0x9E3779B97F4A7C15ull);
    // Without the cast, a byte above 127 would be sign-extended where char is signed, and the roll
    // would differ between platforms.
    for (char c : what) hash = Mix(hash ^ static_cast<unsigned char>(c));
    return Mix(hash ^ static_cast<uint64_t>(day));
}

// Two digits keep text order equal to number order for bots 01 to 90, which the queries sorting by
// gamer_id depend on.
std::string BotId(int n) { return fmt::format("guildbot-{:02}", n); }

// Bot 1 takes first syllable 7 and last syllable 3, "Nylia"; bot 13 takes 7 again but last
// syllable (39 + 1) % 10 = 0, "Nyrin". The n / 12 term makes the pairs repeat after 120 bots
// instead of 60, so ninety bots get ninety different pairs.
std::string BotName(int n) {
    return fmt::format("{}{}", kFirstSyllables[(n * 7) % std::size(kFirstSyllables)],
                       kLastSyllables[(n * 3 + n / 12) % std::size(kLastSyllables)]);
}

std::string ShownName(std::string_view name) {
    for (auto [stored, shown] : kShownNames)
        if (stored == name) return std::string(shown);
    return std::string(name);
}

// A level's threshold below and the one it must not reach, for a guild that is to stand at it.
int64_t ContributionFor(LocalDatabase& db, int level) {
    // For level 5 this finds the requiredExp of the level 4 row and adds 100, just past the
    // threshold. With no row one level below, the sum starts from 0 and the guild gets 100.
    int64_t below = 0;
    for (const engine::Json& row : TableRows(db, "ClanLevelData"))
        if (row["clanLevel"].AsInt() == level - 1) below = row["requiredExp"].AsInt();
    return below + 100;
}

// Builds two minions from the bot's number alone. Bot 1 gets ids 2201 and 2301, both with enhance
// level 2, rank 1 and attack 435, and rarities 1 and 2. Neighbouring places in the id list are
// used, so the two always differ.
engine::Json BotLineUp(int n) {
    engine::Json minions = engine::Json::MakeArray();
    constexpr int kMinionIds[] = {2101, 2201, 2301, 2401, 2501};
    for (int i = 0; i < 2; ++i) {
        engine::Json one = engine::Json::MakeObject();
        one["minion_id"] = kMinionIds[(n + i) % std::size(kMinionIds)];
        one["enhance_level"] = 1 + n % 10;
        one["minion_rank"] = n % 3;
        one["minion_rarity"] = (n + i) % 3;
        one["minion_atk"] = 400 + 35 * n;
        minions.Push(std::move(one));
    }
    return minions;
}

// The guild whose chat has days behind it: more lines than a first page and an older page hold.
constexpr std::string_view kTalkativeGuild = "Ironclad";
// 360 lines at 15 minutes apart reach 5400 minutes back, which is 90 hours or three and three
// quarter days.
constexpr int kSeededChatLines = 360;
constexpr double kSeededChatSpacingMinutes = 15;

void SeedChatHistory(LocalDatabase& db, int guildIdx, int firstBot, int members, engine::DateTime now) {
    for (int i = 0; i < kSeededChatLines; ++i) {
        ChatLine line;
        line.sender = BotId(firstBot + i % members);
        // A step of 3 through eight texts shares no factor with 8, so all eight are used before
        // one comes round again.
        line.message = std::string(kBotChatLines[(i * 3) % std::size(kBotChatLines)]);
        StoreChatLine(db, guildIdx, line,
                      now.AddMinutes(-(kSeededChatLines - i) * kSeededChatSpacingMinutes));
    }
}

void SeedWorld(LocalDatabase& db, engine::DateTime now) {
    // A single bot guild in the table counts as a seeded world, so the function can be called
    // before every use. An edit to kBotGuilds does not reach a store that is already seeded.
    auto seeded = db.Prepare("SELECT 1 FROM guilds WHERE bot = 1");
    if (seeded.Step()) return;
    // Counts bots across all guilds, not per guild: the first guild takes bots 1 to 8, the second
    // 9 to 14, and so on.
    int bot = 0;
    int guildIdx = kFirstGuildIdx;
    for (const BotGuild& guild : kBotGuilds) {
        // The guild row is written before its members, so the leader is named ahead of time. It is
        // the bot that the member loop creates at m = 0, and the two must stay in step.
        const std::string leader = BotId(bot + 1);
        std::string key = guild.name;
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string shown = ShownName(guild.name);
        std::string shownKey = shown;
        for (char& c : shownKey) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The shown name and its lower-case form are what the table holds, so later queries have
        // to compare with "Full House", not with the spelling in kBotGuilds.
        db.Prepare(
              "INSERT INTO guilds (guild_idx, name, name_key, notice, icon, join_type, leader_gamer_id, "
              "level, "
              "total_contribution, currency, created_at, bot) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")
            .Bind(1, guildIdx)
            .Bind(2, shown)
            .Bind(3, shownKey)
            .Bind(4, guild.notice)
            .Bind(5, guild.icon)
            .Bind(6, guild.joinType)
            .Bind(7, leader)
            .Bind(8, guild.level)
            .Bind(9, ContributionFor(db, guild.level))
            .Bind(10, 500 * guild.level)
            .Bind(11, IsoText(now.AddDays(-30)))
            .Run();
        for (int m = 0; m < guild.members; ++m) {
            const int n = ++bot;
            // An account that already exists under the id is kept as it is. The rival flag set
            // here is what IsBot, MembersOf and Drifters recognise a bot by.
            db.Prepare(
                  "INSERT OR IGNORE INTO accounts (gamer_id, nick_name, country, created_at, rival) VALUES "
                  "(?, ?, 'US', "
                  "?, 1)")
                .Bind(1, BotId(n))
                .Bind(2, BotName(n))
                .Bind(3, IsoText(now.AddDays(-30)))
                .Run();
            // The values are level, border, icon and combat power in that order. Levels fall
            // between 10 and 49, and power between 3000 and 12900.
            Profile profile{10 + (n * 7) % 40, n % 4, n % 7, 3000 + 450 * static_cast<int64_t>(n % 23)};
            // Some of every guild were about a minute ago; the others hours or days back.
            const engine::DateTime active = m % 3 == 0 ? now.AddMinutes(-1) : now.AddHours(-(n % 50) - 1);
            // The first member becomes leader and the second sub-leader, so a seeded guild needs
            // at least one member for its leader to exist.
            AddMember(db, guildIdx, BotId(n),
                      m == 0   ? kLeader
                      : m == 1 ? kSubLeader
                               : kMember,
                      profile, active);
            // Adding n ticks gives every bot a join time of its own, which fixes the order in
            // which MembersOf lists them.
            db.Prepare("UPDATE guild_members SET total_contribution = ?, joined_at = ? WHERE gamer_id = ?")
                .Bind(1, 40 * (n % 17) + 20)
                .Bind(2, now.AddDays(-20).Ticks() + n)
                .Bind(3, BotId(n))
                .Run();
            StoreBotLineUp(db, BotId(n), 800 + 70 * n, BotLineUp(n));
        }
        // The counter already stands at the guild's last bot here. For the first guild that is 8 -
        // 8 + 1 = 1, its first bot.
        if (std::string_view(guild.name) == kTalkativeGuild)
            SeedChatHistory(db, guildIdx, bot - guild.members + 1, guild.members, now);
        ++guildIdx;
    }
}

// Seeds as soon as an account is created. The time arrives as text and is marked as UTC once
// parsed; text that does not parse falls back to the system clock.
const AccountCreatedRegistration kBotWorld([](LocalDatabase& db, const std::string&, const std::string& now) {
    auto parsed = engine::DateTime::ParseIso(now);
    SeedWorld(db, parsed ? parsed->WithKind(engine::DateTimeKind::Utc) : engine::DateTime::SystemUtcNow());
});

// Once a day per deed: true the first time a deed is asked for on the day.
bool FirstToday(LocalDatabase& db, const std::string& deed, const std::string& day) {
    // The mark is written by the asking itself, before the deed is carried out. Callers therefore
    // ask Due first: the other way round, a deed not yet due would use up its day.
    auto done = db.Prepare("SELECT 1 FROM guild_bot_deeds WHERE deed = ? AND day = ?");
    done.Bind(1, deed).Bind(2, day);
    if (done.Step()) return false;
    db.Prepare("INSERT INTO guild_bot_deeds (deed, day) VALUES (?, ?)").Bind(1, deed).Bind(2, day).Run();
    return true;
}

// The minute of the day at which a deed falls due.
bool Due(uint64_t seed, std::string_view deed, engine::DateTime now, bool force) {
    // A forced deed is due at any time, and its callers leave FirstToday out as well, so it does
    // not spend the day's ordinary deed.
    if (force) return true;
    const int64_t day = now.Ticks() / engine::TimeSpan::kTicksPerDay;
    // One of the 1440 minutes of the day, drawn anew for each day. A result of 605 means the deed
    // is due from 10:05.
    const int64_t minute = static_cast<int64_t>(Roll(seed, deed, day) % (24 * 60));
    // Stays true from that minute until midnight, so a deed is still caught up if the next request
    // comes hours later. That is also why a deed meant to happen once needs FirstToday.
    return (now - now.Date()).Ticks() >= minute * engine::TimeSpan::kTicksPerMinute;
}

std::vector<std::string> MembersOf(LocalDatabase& db, int guildIdx, bool botsOnly) {
    // With botsOnly false the second half of the condition holds for every row, so humans are
    // listed too. The fixed order matters, because callers pick a bot by its index.
    auto read = db.Prepare(
        "SELECT m.gamer_id FROM guild_members m JOIN accounts a ON a.gamer_id = m.gamer_id WHERE m.guild_idx "
        "= ? "
        "AND (a.rival = 1 OR ? = 0) ORDER BY m.joined_at, m.gamer_id");
    read.Bind(1, guildIdx).Bind(2, botsOnly ? 1 : 0);
    std::vector<std::string> members;
    while (read.Step()) members.push_back(read.Text(0));
    return members;
}

std::vector<int> Guilds(LocalDatabase& db) {
    // The indices are collected before anyone acts, so the deeds do not change the guild rows
    // under a running read.
    auto read = db.Prepare("SELECT guild_idx FROM guilds WHERE disbanded = 0 ORDER BY guild_idx");
    std::vector<int> guilds;
    while (read.Step()) guilds.push_back(static_cast<int>(read.Int(0)));
    return guilds;
}

bool IsBot(LocalDatabase& db, std::string_view gamerId) {
    // An id without an account counts as human, since no row means false.
    auto read = db.Prepare("SELECT rival FROM accounts WHERE gamer_id = ?");
    read.Bind(1, gamerId);
    return read.Step() && read.Int(0) == 1;
}

void BotChat(LocalDatabase& db, int guildIdx, const std::string& sender, uint64_t roll,
             engine::DateTime now) {
    ChatLine line;
    line.sender = sender;
    line.message = std::string(kBotChatLines[roll % std::size(kBotChatLines)]);
    StoreChatLine(db, guildIdx, line, now);
}

// A bot-led guild asking for approval lets each applicant in ten minutes after his request.
void AnswerRequests(LocalDatabase& db, int guildIdx, const std::string& leader, engine::DateTime now,
                    bool force) {
    auto read = db.Prepare(
        "SELECT gamer_id, level, profile_border, profile_icon, combat_power FROM guild_join_requests "
        "WHERE guild_idx = ? AND (created_at <= ? OR ? = 1) ORDER BY created_at, gamer_id");
    // A request filed at 12:00 is answered from 12:10 on; a forced turn answers every waiting one
    // at once, oldest first.
    read.Bind(1, guildIdx).Bind(2, now.AddMinutes(-kApprovalDelayMinutes).Ticks()).Bind(3, force ? 1 : 0);
    std::vector<std::pair<std::string, Profile>> due;
    while (read.Step())
        due.push_back({read.Text(0), Profile{static_cast<int>(read.Int(1)), static_cast<int>(read.Int(2)),
                                             static_cast<int>(read.Int(3)), read.Int(4)}});
    for (const auto& [applicant, profile] : due) {
        // Both are asked again for each applicant, because the one before may have taken the last
        // seat, and an applicant may have joined a guild since asking.
        if (MembershipOf(db, applicant) || MemberCount(db, guildIdx) >= MaxMemberCount(db, guildIdx))
            continue;
        AddMember(db, guildIdx, applicant, kMember, profile, now);
        SystemLine(db, guildIdx, "guild_sys_joined", leader, applicant, now);
    }
}

// Bots without a guild of their own, who ask to join the guilds that humans lead.
std::vector<std::string> Drifters(LocalDatabase& db) {
    auto read = db.Prepare(
        "SELECT a.gamer_id FROM accounts a WHERE a.rival = 1 AND a.gamer_id LIKE 'guildbot-%' AND "
        "NOT EXISTS (SELECT 1 FROM guild_members m WHERE m.gamer_id = a.gamer_id) ORDER BY a.gamer_id");
    std::vector<std::string> bots;
    while (read.Step()) bots.push_back(read.Text(0));
    return bots;
}

// A bot taken out of a full bot guild to join a human's guild, so the seeded guilds keep their shape
// elsewhere: the last member of the largest bot guild that is not the full one.
std::optional<std::string> Volunteer(LocalDatabase& db, const std::string& exclude) {
    // Bots that already stand outside a guild are used up first, so a bot guild loses a member
    // only when no other drifter is left.
    auto drifters = Drifters(db);
    for (const std::string& bot : drifters)
        if (bot != exclude) return bot;
    // Takes the highest id among plain members of bot guilds, leaving out three guilds by name.
    // Leaders and sub-leaders stay, so no guild loses its head this way, and bots who already
    // joined a human's guild are not moved again.
    auto read = db.Prepare(
        "SELECT m.gamer_id FROM guild_members m JOIN guilds g ON g.guild_idx = m.guild_idx WHERE g.bot = 1 "
        "AND "
        "g.name <> 'Full House' AND g.name <> 'Ironclad' AND g.name <> 'Nightwatch' AND m.rank = 'MEMBER' "
        "AND "
        "m.gamer_id <> ? ORDER BY m.gamer_id DESC LIMIT 1");
    read.Bind(1, exclude);
    if (!read.Step()) return std::nullopt;
    return read.Text(0);
}

void FileRequest(LocalDatabase& db, int guildIdx, const std::string& bot, engine::DateTime now) {
    // A request that clashes with a stored one is dropped and the older one stands. The time is
    // kept in ticks, the unit AnswerRequests compares it in.
    db.Prepare(
          "INSERT OR IGNORE INTO guild_join_requests (guild_idx, gamer_id, message, level, combat_power, "
          "created_at) "
          "VALUES (?, ?, 'Hi! Active daily.', 20, 5000, ?)")
        .Bind(1, guildIdx)
        .Bind(2, bot)
        .Bind(3, now.Ticks())
        .Run();
}

// What one pass may do. The defaults are the ordinary pass; DevGuildAction fills the fields by
// position, so their order must not change.
struct Turn {
    bool force = false;
    bool chat = true;
    bool gift = true;
    bool apply = true;
};

void ActInGuild(LocalDatabase& db, int guildIdx, engine::DateTime now, uint64_t seed, const Turn& turn) {
    const std::string day = DayKey(now);
    const int64_t dayNumber = now.Ticks() / engine::TimeSpan::kTicksPerDay;
    auto leaderRead = db.Prepare("SELECT leader_gamer_id, join_type FROM guilds WHERE guild_idx = ?");
    leaderRead.Bind(1, guildIdx);
    if (!leaderRead.Step()) return;
    const std::string leader = leaderRead.Text(0), joinType = leaderRead.Text(1);
    // Read before applicants are let in, so a bot who joins during this pass does not chat or give
    // in it.
    const std::vector<std::string> bots = MembersOf(db, guildIdx, true);
    const std::string tag = fmt::format("{}", guildIdx);
    if (IsBot(db, leader) && joinType == "APPROVAL") AnswerRequests(db, guildIdx, leader, now, turn.force);
    if (!IsBot(db, leader) && turn.apply) {
        // Humans who lead a guild meet applicants: two requests a day to an approval guild, one join
        // a day to an open one.
        const int deeds = joinType == "APPROVAL" ? kRequestsPerDay : 1;
        // An applicant stays without a guild until answered: the day's next request is another's.
        std::string applied;
        for (int n = 0; n < deeds; ++n) {
            const std::string deed = fmt::format("apply:{}:{}", tag, n);
            // The mark is asked for last and only in an ordinary pass. A deed that is not due
            // moves on to the next number, which may have an earlier minute.
            if (!Due(seed, deed, now, turn.force) || (!turn.force && !FirstToday(db, deed, day))) continue;
            auto bot = Volunteer(db, applied);
            if (!bot) break;
            applied = *bot;
            // A volunteer may still sit in a bot guild and has to leave it first, for an open
            // guild and for a mere request alike.
            if (auto from = MembershipOf(db, *bot)) RemoveMember(db, from->guildIdx, *bot, now);
            if (joinType == "APPROVAL") {
                FileRequest(db, guildIdx, *bot, now);
            } else if (MemberCount(db, guildIdx) < MaxMemberCount(db, guildIdx)) {
                AddMember(db, guildIdx, *bot, kMember, Profile{20, 0, 1, 5000}, now);
                SystemLine(db, guildIdx, "guild_sys_joined", *bot, *bot, now);
            }
        }
    }
    // Placed after the applicants, so a human's guild without a single bot can still receive its
    // first one.
    if (bots.empty()) return;
    for (int n = 0; n < kChatLinesPerDay && turn.chat; ++n) {
        const std::string deed = fmt::format("chat:{}:{}", tag, n);
        if (!Due(seed, deed, now, turn.force) || (!turn.force && !FirstToday(db, deed, day))) continue;
        const uint64_t roll = Roll(seed, deed, dayNumber);
        // The remainder picks the speaker and the bits above the lowest eight pick the text, so
        // the two choices are not taken from the same end of the number.
        BotChat(db, guildIdx, bots[roll % bots.size()], roll >> 8, now);
        // A forced turn says one line rather than the day's three.
        if (turn.force) break;
    }
    const std::string giftDeed = "gift:" + tag;
    // The grade comes out as 0, 1 or 2. SendGiftBox takes nothing from a wallet, so bots need
    // none.
    if (turn.gift && Due(seed, giftDeed, now, turn.force) && (turn.force || FirstToday(db, giftDeed, day))) {
        const uint64_t roll = Roll(seed, giftDeed, dayNumber);
        SendGiftBox(db, guildIdx, bots[roll % bots.size()], static_cast<int64_t>((roll >> 8) % 3), now);
    }
    // Presence, donations, raids and quests belong to ordinary passes; a forced turn leaves them
    // untouched.
    if (turn.force) return;
    // Two bots of every guild are about at any time, taking turns minute by minute.
    const int64_t minute = now.Ticks() / engine::TimeSpan::kTicksPerMinute;
    // With five bots at minute 12 the places are 2 and 3, a minute later 3 and 4. In a guild with
    // one bot both turns fall to that bot.
    for (int64_t n = 0; n < kBotsAboutAtOnce; ++n)
        db.Prepare("UPDATE guild_members SET last_active_at = ? WHERE gamer_id = ?")
            .Bind(1, now.Ticks())
            .Bind(2, bots[static_cast<size_t>((minute + n) % static_cast<int64_t>(bots.size()))])
            .Run();
    for (const std::string& bot : bots) {
        // No day mark is kept here, unlike for raids: once due, BotDonate is called again in later
        // passes of the same day.
        if (Due(seed, "donate:" + bot, now, false)) BotDonate(db, bot, now, seed);
        const std::string raid = "raid:" + bot;
        // Damage lies between 50,000 and 449,999. It uses the same roll that set the minute, so
        // both are fixed by seed, bot and day.
        if (Due(seed, raid, now, false) && FirstToday(db, raid, day))
            BotRaidClear(db, bot, guildIdx,
                         50000 + static_cast<int64_t>(Roll(seed, raid, dayNumber) % 400000), now);
    }
    // Adds 20 for each bot to the guild's progress of the day, so five bots bring 100. The upsert
    // adds to what others have already earned instead of replacing it.
    const std::string quests = "quests:" + tag;
    if (Due(seed, quests, now, false) && FirstToday(db, quests, day))
        db.Prepare(
              "INSERT INTO guild_days (guild_idx, day, progress_exp) VALUES (?, ?, ?) "
              "ON CONFLICT(guild_idx, day) DO UPDATE SET progress_exp = progress_exp + excluded.progress_exp")
            .Bind(1, guildIdx)
            .Bind(2, day)
            .Bind(3, 20 * static_cast<int64_t>(bots.size()))
            .Run();
}

// A bot's deed that runs the bots again is a no-op; the flag is the thread's own, since requests of
// other threads may run beside this one.
bool& Acting() {
    thread_local bool acting = false;
    return acting;
}

void Act(LocalDatabase& db, engine::DateTime now, uint64_t seed, const Turn& turn, std::optional<int> only) {
    // A nested call returns at once without an error.
    if (Acting()) return;
    Acting() = true;
    try {
        for (int guildIdx : Guilds(db))
            if (!only || *only == guildIdx) ActInGuild(db, guildIdx, now, seed, turn);
    } catch (...) {
        Acting() = false;
        throw;
    }
    Acting() = false;
}

}  // namespace

void RunBots(LocalDatabase& db, engine::DateTime now, uint64_t seed) {
    // A store that was filled without the first account's sign-up (an imported player) gets its
    // guilds with the first guild request.
    SeedWorld(db, now);
    // Once a minute of server time is enough: every deed is due at a whole minute.
    const int64_t minute = now.Ticks() / engine::TimeSpan::kTicksPerMinute;
    auto last = db.Prepare("SELECT minute FROM guild_bot_runs WHERE id = 1");
    // Compares for equality, so a server clock that is moved back still lets the bots act.
    if (last.Step() && last.Int(0) == minute) return;
    // Stored before the bots act, so another call within the same minute already stops at the
    // check above.
    db.Prepare(
          "INSERT INTO guild_bot_runs (id, minute) VALUES (1, ?) ON CONFLICT(id) DO UPDATE SET minute = "
          "excluded.minute")
        .Bind(1, minute)
        .Run();
    Act(db, now, seed, Turn{}, std::nullopt);
}

namespace {

// The player's level as his saved profile holds it, for a member placed without a request of his own.
int StoredLevel(LocalDatabase& db, const std::string& gamerId) {
    // Falls back to level 1 whenever the profile gives nothing usable: no document, text that is
    // not JSON, or a level that is missing, not an integer or not positive.
    auto read = db.Prepare("SELECT data FROM documents WHERE gamer_id = ? AND key = 'player'");
    read.Bind(1, gamerId);
    if (!read.Step()) return 1;
    try {
        const engine::Json player = engine::Json::Parse(read.Text(0));
        const engine::Json* level = player.IsObject() ? player.Find("level") : nullptr;
        return level && level->IsInt() && level->AsInt() > 0 ? static_cast<int>(level->AsInt()) : 1;
    } catch (const engine::JsonError&) {
        return 1;
    }
}

}  // namespace

std::optional<std::string> DevGuildAction(LocalDatabase& db, const std::string& gamerId,
                                          std::string_view action, std::string_view guildName,
                                          engine::DateTime now, uint64_t seed) {
    if (gamerId.empty()) return "no player is signed in";
    SeedWorld(db, now);
    const auto membership = MembershipOf(db, gamerId);
    if (action == "join") {
        // Names are matched by the stored lower-case key, so "IRONCLAD" is found, and "full house"
        // has to be given with its blank.
        auto read = db.Prepare("SELECT guild_idx FROM guilds WHERE disbanded = 0 AND name_key = lower(?)");
        read.Bind(1, guildName);
        if (!read.Step()) return fmt::format("no guild {}", guildName);
        const int guildIdx = static_cast<int>(read.Int(0));
        // The old guild is left only after the new one has been found, so a wrong name changes
        // nothing. Neither join type nor free seats are asked about here.
        if (membership) RemoveMember(db, membership->guildIdx, gamerId, now);
        AddMember(db, guildIdx, gamerId, kMember, Profile{StoredLevel(db, gamerId)}, now);
        SystemLine(db, guildIdx, "guild_sys_joined", gamerId, gamerId, now);
        return std::nullopt;
    }
    if (action == "tick") {
        // Goes straight to Act, past the once-a-minute check of RunBots, but deeds still wait for
        // their minute and their day mark.
        Act(db, now, seed, Turn{}, std::nullopt);
        return std::nullopt;
    }
    // The actions below need a guild of the player's own; the two above work without one.
    if (!membership) return "the player is in no guild";
    const int guildIdx = membership->guildIdx;
    if (action == "kick") {
        auto leader = db.Prepare("SELECT leader_gamer_id FROM guilds WHERE guild_idx = ?");
        leader.Bind(1, guildIdx).Step();
        // Needed twice: to refuse when the player is the leader himself, and to name who did it in
        // the system line.
        const std::string by = leader.Text(0);
        if (by == gamerId) return "the player leads his guild";
        RemoveMember(db, guildIdx, gamerId, now);
        SystemLine(db, guildIdx, "guild_sys_kicked", by, gamerId, now);
        return std::nullopt;
    }
    // Act returns nothing, so the comma expression hands back the empty answer that means done.
    // Only the player's own guild acts, with applicants alone switched on.
    if (action == "botApply")
        return Act(db, now, seed, Turn{true, false, false, true}, guildIdx), std::nullopt;
    if (action == "botChat")
        return Act(db, now, seed, Turn{true, true, false, false}, guildIdx), std::nullopt;
    if (action == "botGift")
        return Act(db, now, seed, Turn{true, false, true, false}, guildIdx), std::nullopt;
    return fmt::format("unknown guild action {}", action);
}

namespace {

EndpointResult DevGuild(EndpointContext& context) {
    // Asked before anything is read from the body or changed in the store.
    if (!context.developmentSwitch)
        return EndpointResult::Refuse("development controls are switched off", 403);
    auto error = DevGuildAction(context.db, TextOf(context.body, "gamerId"), TextOf(context.body, "action"),
                                TextOf(context.body, "name"), context.now, context.idSeed);
    if (error) return EndpointResult::Refuse(*error);
    return EndpointResult::Data(engine::Json::MakeObject());
}

const EndpointRegistration kDevGuild({"/dev/guild", Access::Open, &DevGuild});

}  // namespace
}  // namespace cb::local::guild
