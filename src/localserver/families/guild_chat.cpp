// The guild family's chat paths: the guild's chat lines page by page, the leader's direct
// messages, and the gift boxes that members send into the chat and claim shares of.
#include <fmt/format.h>

#include <algorithm>

#include "localserver/families/guild_store.h"
#include "localserver/families/stored_wallet.h"
#include "localserver/local_database.h"

namespace cb::local::guild {
namespace {

// Serves guild chat, leader messages and gift boxes. Each endpoint first has RequireMember settle
// who is asking and in which guild, then checks the body, writes, and answers with a document
// built from the stored rows. A gift goes from SendGift, which charges the sender, to SendGiftBox,
// which stores the box and its chat line; bots enter at SendGiftBox directly. Claims meet in
// ClaimOne, where the number of earlier claims picks the share from Shares. A box's status and
// remainder are not stored but worked out from its claim rows.
const SchemaRegistration kGiftTables(R"(
CREATE TABLE IF NOT EXISTS guild_gifts (
    gift_idx INTEGER PRIMARY KEY,
    guild_idx INTEGER NOT NULL,
    grade INTEGER NOT NULL,
    currency_type INTEGER NOT NULL,
    reward_type INTEGER NOT NULL,
    total_amount INTEGER NOT NULL,
    max_recipients INTEGER NOT NULL,
    sender_gamer_id TEXT NOT NULL,
    expires_at INTEGER NOT NULL,
    sent_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS guild_gift_claims (
    gift_idx INTEGER NOT NULL,
    gamer_id TEXT NOT NULL,
    amount INTEGER NOT NULL,
    day TEXT NOT NULL,
    PRIMARY KEY (gift_idx, gamer_id));
)");

constexpr int kDefaultPage = 50;
// Keeps a single request from reading an unbounded number of lines, whatever limit it asks for.
constexpr int kMaxPage = 200;
constexpr int kMaxClaimsPerRequest = 200;
constexpr int kGemCurrency = 2;  // the wallet's value of gems, which gifts pay out in

// Characters of a UTF-8 text: every byte that does not continue a sequence.
int CharacterCount(std::string_view text) {
    // The letter é is stored as the bytes C3 A9; A9 masked with C0 gives 80 and is skipped, so the
    // letter counts once.
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsBlank(std::string_view text) {
    // Empty text is blank too, since all_of holds for an empty range. Only these four characters
    // count, so other Unicode spaces pass as content.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// An empty answer means the message is accepted. Length is measured in characters, so the same
// limit allows the same number of letters in any script.
std::optional<EndpointResult> CheckMessage(const engine::Json& body, int maxLength) {
    if (!HasText(body, "message")) return Refuse(Error::ChatInvalid);
    const std::string message = TextOf(body, "message");
    if (IsBlank(message) || CharacterCount(message) > maxLength) return Refuse(Error::ChatInvalid);
    // The field may be left out, but if it is there it must be a whole number within range;
    // PassTypeOf relies on this when it narrows the value to int.
    if (body.Find("applied_pass_type") && !WholeNumber(body, "applied_pass_type", kInt32))
        return Refuse(Error::ChatInvalid);
    return std::nullopt;
}

// The sender's pass as the line shows it, checked above; 0 when absent.
int PassTypeOf(const engine::Json& body) {
    return static_cast<int>(WholeNumber(body, "applied_pass_type", kInt32).value_or(0));
}

EndpointResult SendChat(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    // The chat and direct message paths share this check but each brings its own length limit from
    // the constants.
    if (auto refused = CheckMessage(context.body, ConstantsOf(context.db).chatMaxLength)) return *refused;
    ChatLine line;
    line.sender = context.gamerId;
    line.message = TextOf(context.body, "message");
    line.appliedPassType = PassTypeOf(context.body);
    // The line is stored first and the answer is then built from its id, so the sender sees it in
    // the same form as a reader of the list.
    const int64_t id = StoreChatLine(context.db, member.member.guildIdx, line, context.now);
    // Counted only once the line is stored, so a refused message brings no quest progress. Direct
    // messages are not counted.
    CountQuestCondition(context.db, context.gamerId, kConditionChat, 1, context.now);
    return EndpointResult::Data(One("chat", ChatDoc(context.db, id, context.gamerId)));
}

int PageLimit(const engine::Json& body) {
    // No limit gives 50, a limit of 0 or below gives 1, and 1000 gives 200.
    return static_cast<int>(std::clamp<int64_t>(IntOr(body, "limit", kDefaultPage), 1, kMaxPage));
}

// The newest `limit` lines older than the cursor, returned oldest first.
EndpointResult GetChatList(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    // Without a cursor the bound is the latest possible time, which yields the newest page.
    int64_t before = engine::DateTime::kMaxTicks;
    if (const std::string cursor = TextOf(context.body, "before_created_at"); !cursor.empty()) {
        const auto ticks = TicksOfText(cursor);
        // A cursor that cannot be read is refused rather than ignored; otherwise the client would
        // get the newest page again while asking for an older one.
        if (!ticks) return Refuse(Error::InvalidRequest);
        before = *ticks;
    }
    // The comparison is strict, so a client can pass the time of its oldest line without getting
    // that line twice. Leader messages are kept out here, because this list goes to every member.
    auto read = context.db.Prepare(
        "SELECT id FROM guild_chats WHERE guild_idx = ? AND type <> 'LEADER_DM' AND sent_at < ? "
        "ORDER BY sent_at DESC LIMIT ?");
    read.Bind(1, member.member.guildIdx).Bind(2, before).Bind(3, PageLimit(context.body));
    std::vector<int64_t> ids;
    while (read.Step()) ids.push_back(read.Int(0));
    engine::Json chats = engine::Json::MakeArray();
    // The query has to sort newest first for LIMIT to keep the latest lines; walking backwards
    // restores reading order.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id)
        chats.Push(ChatDoc(context.db, *id, context.gamerId));
    return EndpointResult::Data(One("chats", std::move(chats)));
}

EndpointResult SendDm(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    // Only the leader may write these messages; any other rank gets the same refusal as an invalid
    // text.
    if (member.member.rank != kLeader) return Refuse(Error::ChatInvalid);
    const std::string target = TextOf(context.body, "target_gamer_id");
    const auto targetMembership = MembershipOf(context.db, target);
    // The target must sit in the sender's own guild. A player of another guild and one without a
    // guild get the same answer.
    if (target.empty() || !targetMembership || targetMembership->guildIdx != member.member.guildIdx)
        return Refuse(Error::TargetNotMember);
    if (auto refused = CheckMessage(context.body, ConstantsOf(context.db).dmMaxLength)) return *refused;
    ChatLine line;
    // This type keeps the line out of getChatList and makes it appear in getDmList.
    line.type = "LEADER_DM";
    line.sender = context.gamerId;
    line.target = target;
    line.message = TextOf(context.body, "message");
    line.appliedPassType = PassTypeOf(context.body);
    const int64_t id = StoreChatLine(context.db, member.member.guildIdx, line, context.now);
    return EndpointResult::Data(One("chat", ChatDoc(context.db, id, context.gamerId)));
}

EndpointResult GetDmList(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    // Lists only messages that the caller sent or received, within his present guild. There is no
    // cursor, so it reaches back no further than the newest page.
    auto read = context.db.Prepare(
        "SELECT id FROM guild_chats WHERE guild_idx = ? AND type = 'LEADER_DM' AND (target_gamer_id = ? OR "
        "sender_gamer_id = ?) ORDER BY sent_at DESC LIMIT ?");
    read.Bind(1, member.member.guildIdx)
        .Bind(2, context.gamerId)
        .Bind(3, context.gamerId)
        .Bind(4, PageLimit(context.body));
    std::vector<int64_t> ids;
    while (read.Step()) ids.push_back(read.Int(0));
    engine::Json dms = engine::Json::MakeArray();
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) dms.Push(ChatDoc(context.db, *id, context.gamerId));
    return EndpointResult::Data(One("dms", std::move(dms)));
}

// One row of guild_gifts. Both times are in ticks, and total counts units of the reward type,
// while the currency type names the box that was spent.
struct Gift {
    int64_t giftIdx = 0;
    int guildIdx = 0;
    int grade = 0;
    int currencyType = 0;
    int rewardType = 0;
    int64_t total = 0;
    int maxRecipients = 0;
    std::string sender;
    int64_t expiresAt = 0;
    int64_t sentAt = 0;
};

std::optional<Gift> FindGift(LocalDatabase& db, int64_t giftIdx) {
    auto read = db.Prepare(
        "SELECT gift_idx, guild_idx, grade, currency_type, reward_type, total_amount, max_recipients, "
        "sender_gamer_id, expires_at, sent_at FROM guild_gifts WHERE gift_idx = ?");
    read.Bind(1, giftIdx);
    if (!read.Step()) return std::nullopt;
    // Filled by position, so the columns of the query and the fields of Gift must keep the same
    // order.
    return Gift{read.Int(0),
                static_cast<int>(read.Int(1)),
                static_cast<int>(read.Int(2)),
                static_cast<int>(read.Int(3)),
                static_cast<int>(read.Int(4)),
                read.Int(5),
                static_cast<int>(read.Int(6)),
                read.Text(7),
                read.Int(8),
                read.Int(9)};
}

// The shares of a box, drawn from a generator seeded by its number: each claimer gets between half
// and one and a half of an even share, and the last one the remainder.
std::vector<int64_t> Shares(const Gift& gift) {
    // The result depends only on the box's number, total and recipients, so shares are not stored
    // and come out the same at each claim. A change to the formula would also change the open
    // shares of boxes already partly claimed.
    std::vector<int64_t> shares;
    // A box without recipients has no shares. ClaimOne does not reach the lookup for such a box,
    // as zero claims already meet its maximum.
    if (gift.maxRecipients <= 0) return shares;
    uint64_t state = static_cast<uint64_t>(gift.giftIdx) * 0x9E3779B97F4A7C15ull + 1;
    int64_t left = gift.total;
    for (int n = gift.maxRecipients; n > 1; --n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Worked out again from what is left at each step, so a large early share lowers the later
        // ones and a small one raises them.
        const int64_t even = std::max<int64_t>(1, left / n);
        // With 100 for four, the even share is 25 and the first one gets 12 to 37. If he gets 30,
        // the next even share is 70 / 3 = 23, giving 11 to 34. The upper bound leaves at least 1
        // for each claimer still to come, as long as the total covers one apiece. The high bits
        // are used because the low bits of such a generator repeat after short cycles.
        const int64_t share = std::clamp<int64_t>(even / 2 + static_cast<int64_t>((state >> 33) % (even + 1)),
                                                  1, std::max<int64_t>(1, left - (n - 1)));
        shares.push_back(share);
        left -= share;
    }
    // The remainder goes last, so for such a total the shares add up to it exactly.
    shares.push_back(std::max<int64_t>(0, left));
    return shares;
}

int ClaimCount(LocalDatabase& db, int64_t giftIdx, int64_t& claimedTotal) {
    // An aggregate without grouping returns one row even when there are no claims, so the step
    // needs no check.
    auto read = db.Prepare("SELECT COUNT(*), CAPPED_SUM(amount) FROM guild_gift_claims WHERE gift_idx = ?");
    read.Bind(1, giftIdx).Step();
    claimedTotal = read.Int(1);
    return static_cast<int>(read.Int(0));
}

// Reads the claims as they stand now. ClaimOne therefore inserts its row first, so that the answer
// already contains the new claim and the lowered remainder.
engine::Json GiftDoc(LocalDatabase& db, const Gift& gift, engine::DateTime now) {
    int64_t claimedTotal = 0;
    const int claimed = ClaimCount(db, gift.giftIdx, claimedTotal);
    engine::Json doc = engine::Json::MakeObject();
    doc["gift_idx"] = gift.giftIdx;
    doc["guild_idx"] = gift.guildIdx;
    doc["grade"] = gift.grade;
    doc["currency_type"] = gift.currencyType;
    doc["reward_type"] = gift.rewardType;
    doc["total_amount"] = gift.total;
    doc["remaining_amount"] = gift.total - claimedTotal;
    doc["max_recipients"] = gift.maxRecipients;
    doc["claimed_count"] = claimed;
    engine::Json claims = engine::Json::MakeArray();
    // Sorted by rowid, the order in which claims were inserted. A claimer without an account row
    // is missing from this list but still counted in claimed_count.
    auto read = db.Prepare(
        "SELECT c.gamer_id, a.nick_name, c.amount FROM guild_gift_claims c JOIN accounts a ON a.gamer_id = "
        "c.gamer_id WHERE c.gift_idx = ? ORDER BY c.rowid");
    read.Bind(1, gift.giftIdx);
    while (read.Step()) {
        engine::Json claim = engine::Json::MakeObject();
        claim["gamerId"] = read.Text(0);
        claim["nick_name"] = read.Text(1);
        claim["amount"] = read.Int(2);
        claims.Push(std::move(claim));
    }
    doc["claims"] = std::move(claims);
    doc["sender_gamer_id"] = gift.sender;
    doc["sender_nick_name"] = NickNameOf(db, gift.sender);
    // Being used up is tested before being out of time, so a fully claimed box stays DEPLETED
    // after its expiry.
    doc["status"] = claimed >= gift.maxRecipients   ? "DEPLETED"
                    : now.Ticks() >= gift.expiresAt ? "EXPIRED"
                                                    : "OPEN";
    doc["expires_at"] = TickText(gift.expiresAt);
    doc["sent_at"] = TickText(gift.sentAt);
    doc["createdAt"] = TickText(gift.sentAt);
    return doc;
}

// Looks the grade up in the game's table, and no row means the grade does not exist. The caller's
// full 64-bit value is compared, so a huge number cannot match by being cut down first.
std::optional<engine::Json> GiftRowOfGrade(LocalDatabase& db, int64_t grade) {
    for (const engine::Json& row : TableRows(db, "ClanGiftData"))
        if (const engine::Json* value = row.Find("grade"); value && value->IsInt() && value->AsInt() == grade)
            return row;
    return std::nullopt;
}

}  // namespace

// Sends a box of a grade from a member into his guild's chat; answers the box and its chat line.
std::optional<std::pair<engine::Json, engine::Json>> SendGiftBox(LocalDatabase& db, int guildIdx,
                                                                 const std::string& sender, int64_t grade,
                                                                 engine::DateTime now) {
    const auto row = GiftRowOfGrade(db, grade);
    // An unknown grade leaves before anything is written, so there is no box without a chat line
    // or the other way round.
    if (!row) return std::nullopt;
    Gift gift;
    gift.guildIdx = guildIdx;
    gift.grade = static_cast<int>(grade);
    gift.currencyType = static_cast<int>((*row)["currencyType"].AsInt());
    gift.rewardType = static_cast<int>((*row)["rewardType"].AsInt());
    gift.total = (*row)["amount"].AsInt();
    gift.maxRecipients = static_cast<int>((*row)["amountCount"].AsInt());
    gift.sender = sender;
    gift.sentAt = now.Ticks();
    // The lifetime is set in milliseconds and has to become ticks, as it is later compared with
    // now.Ticks(). The end is stored with the box, so a later change of the constant does not
    // touch it.
    gift.expiresAt = now.Ticks() + ConstantsOf(db).giftExpiresMs * engine::TimeSpan::kTicksPerMillisecond;
    db.Prepare(
          "INSERT INTO guild_gifts (guild_idx, grade, currency_type, reward_type, total_amount, "
          "max_recipients, "
          "sender_gamer_id, expires_at, sent_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, gift.guildIdx)
        .Bind(2, gift.grade)
        .Bind(3, gift.currencyType)
        .Bind(4, gift.rewardType)
        .Bind(5, gift.total)
        .Bind(6, gift.maxRecipients)
        .Bind(7, gift.sender)
        .Bind(8, gift.expiresAt)
        .Bind(9, gift.sentAt)
        .Run();
    // gift_idx is an alias of the rowid, so this is the new box's number. It must be read before
    // StoreChatLine, whose own insert would replace the value.
    auto id = db.Prepare("SELECT last_insert_rowid()");
    id.Step();
    gift.giftIdx = id.Int(0);
    ChatLine line;
    line.type = "GIFT";
    line.sender = sender;
    // Links the chat line to its box. The line has no text of its own.
    line.giftIdx = gift.giftIdx;
    line.currencyType = gift.currencyType;
    line.expiresAtTicks = gift.expiresAt;
    const int64_t chatId = StoreChatLine(db, guildIdx, line, now);
    return std::make_pair(GiftDoc(db, gift, now), ChatDoc(db, chatId, sender));
}

namespace {

EndpointResult SendGift(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto grade = WholeNumber(context.body, "grade");
    if (!grade) return Refuse(Error::InvalidRequest);
    const auto row = GiftRowOfGrade(context.db, *grade);
    // Checked before the wallet is charged, so asking for a grade that does not exist costs
    // nothing.
    if (!row) return Refuse(Error::InvalidRequest);
    // The box is the sender's own, one of the stored wallet's.
    std::optional<engine::Json> wallet = StoredWallet(context.db, context.gamerId);
    // The price is one unit of the grade's currency type, because boxes are held in the wallet
    // like a currency. The charge comes before the box is made, so a sender without one puts
    // nothing in the chat.
    if (!ChargeStoredCurrency(context, wallet, (*row)["currencyType"].AsInt(), 1))
        return Refuse(Error::GiftNoBox);
    auto sent = SendGiftBox(context.db, member.member.guildIdx, context.gamerId, *grade, context.now);
    if (!sent) return Refuse(Error::InvalidRequest);
    engine::Json data = One("gift", std::move(sent->first));
    data["chat"] = std::move(sent->second);
    return EndpointResult::Data(std::move(data));
}

// The outcome of one claim. When error is set, amount and rewardType stay 0; the gift is filled in
// only where the claimer had already claimed, the box was used up or it had expired.
struct Claimed {
    std::optional<Error> error;
    engine::Json gift;
    int64_t amount = 0;
    int rewardType = 0;
};

Claimed ClaimOne(EndpointContext& context, int guildIdx, int64_t giftIdx) {
    const auto gift = FindGift(context.db, giftIdx);
    // A box of another guild is reported as not found, so the answer does not tell that it exists.
    if (!gift || gift->guildIdx != guildIdx) return {Error::GiftNotFound};
    // Asked before the count, the expiry and the daily limit, so a second try always gets the same
    // answer. The table's key on gift and player backs this up.
    auto mine = context.db.Prepare("SELECT 1 FROM guild_gift_claims WHERE gift_idx = ? AND gamer_id = ?");
    mine.Bind(1, giftIdx).Bind(2, context.gamerId);
    if (mine.Step()) return {Error::GiftAlreadyClaimed, GiftDoc(context.db, *gift, context.now)};
    int64_t claimedTotal = 0;
    const int claims = ClaimCount(context.db, giftIdx, claimedTotal);
    // A box that others have emptied gives the same error as one the player has claimed himself;
    // the document sent along shows which it was.
    if (claims >= gift->maxRecipients)
        return {Error::GiftAlreadyClaimed, GiftDoc(context.db, *gift, context.now)};
    if (context.now.Ticks() >= gift->expiresAt)
        return {Error::GiftExpired, GiftDoc(context.db, *gift, context.now)};
    // Counts the player's claims under today's day key across all boxes, so the allowance starts
    // afresh with a new key rather than 24 hours after a claim.
    auto today = context.db.Prepare("SELECT COUNT(*) FROM guild_gift_claims WHERE gamer_id = ? AND day = ?");
    today.Bind(1, context.gamerId).Bind(2, DayKey(context.now)).Step();
    if (today.Int(0) >= ConstantsOf(context.db).giftDailyClaimLimit) return {Error::GiftDailyLimit};
    // The count of earlier claims serves as a zero-based index: after two claims the third claimer
    // gets entry 2. The check against maxRecipients above keeps it inside the list.
    const int64_t amount = Shares(*gift)[static_cast<size_t>(claims)];
    context.db.Prepare("INSERT INTO guild_gift_claims (gift_idx, gamer_id, amount, day) VALUES (?, ?, ?, ?)")
        .Bind(1, giftIdx)
        .Bind(2, context.gamerId)
        .Bind(3, amount)
        .Bind(4, DayKey(context.now))
        .Run();
    return {std::nullopt, GiftDoc(context.db, *gift, context.now), amount, gift->rewardType};
}

std::string CurrencyKey(int rewardType) {
    // Reward type 2 gives "Gem"; another type is written as its number, so 5 becomes "5".
    return rewardType == kGemCurrency ? "Gem" : fmt::format("{}", rewardType);
}

EndpointResult ClaimGift(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto giftIdx = WholeNumber(context.body, "gift_idx");
    if (!giftIdx) return Refuse(Error::InvalidRequest);
    Claimed claimed = ClaimOne(context, member.member.guildIdx, *giftIdx);
    // A single claim answers a failure with the error alone; the gift that ClaimOne may have
    // attached is dropped here and used only by the multiple claim.
    if (claimed.error) return Refuse(*claimed.error);
    engine::Json data = One("gift", std::move(claimed.gift));
    data["claimedAmount"] = claimed.amount;
    data["rewardType"] = claimed.rewardType;
    data["currencyKey"] = CurrencyKey(claimed.rewardType);
    return EndpointResult::Data(std::move(data));
}

EndpointResult ClaimGiftMulti(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const engine::Json* ids = context.body.Find("gift_idxs");
    // The cap bounds the work of one request, since each id costs several queries.
    if (!ids || !ids->IsArray() || ids->size() > kMaxClaimsPerRequest) return Refuse(Error::InvalidRequest);
    engine::Json results = engine::Json::MakeArray();
    for (const engine::Json& id : ids->AsArray()) {
        if (!id.IsInt()) return Refuse(Error::InvalidRequest);
        // Claims run one after another and each sees the rows of those before it. An id listed
        // twice succeeds at most once, and when the daily limit is near, the order of the list
        // decides which boxes are still paid.
        Claimed claimed = ClaimOne(context, member.member.guildIdx, id.AsInt());
        engine::Json result = engine::Json::MakeObject();
        result["gift_idx"] = id.AsInt();
        // A failed claim is reported in its own entry and does not stop the rest, so the client
        // has to look at each entry.
        result["success"] = !claimed.error.has_value();
        result["gift"] = std::move(claimed.gift);
        result["claimedAmount"] = claimed.amount;
        result["rewardType"] = claimed.rewardType;
        // Left blank on failure, because the reward type is then 0 and would otherwise be sent as
        // the key "0".
        result["currencyKey"] = claimed.error ? std::string() : CurrencyKey(claimed.rewardType);
        results.Push(std::move(result));
    }
    return EndpointResult::Data(One("results", std::move(results)));
}

EndpointResult GetGiftInfo(EndpointContext& context) {
    MemberContext member = RequireMember(context);
    if (member.refusal) return *member.refusal;
    const auto giftIdx = WholeNumber(context.body, "gift_idx");
    if (!giftIdx) return Refuse(Error::InvalidRequest);
    const auto gift = FindGift(context.db, *giftIdx);
    // Members can look only at boxes of their own guild, by the same rule as in ClaimOne. Nothing
    // is written, so an expired or emptied box can still be viewed.
    if (!gift || gift->guildIdx != member.member.guildIdx) return Refuse(Error::GiftNotFound);
    return EndpointResult::Data(One("gift", GiftDoc(context.db, *gift, context.now)));
}

// A line's characters are counted against the guild table above; its bytes, up to four a character,
// stop here.
constexpr TextLimit kLineBytes{"message", 4096};

// Paths that write rows are registered with GUILD_GRANT and those that only read with GUILD_PATH.
// The two that take free text also pass the byte limit.
GUILD_GRANT("/guild/chat/sendChat", SendChat, kLineBytes);
GUILD_PATH("/guild/chat/getChatList", GetChatList);
GUILD_GRANT("/guild/chat/sendDm", SendDm, kLineBytes);
GUILD_PATH("/guild/chat/getDmList", GetDmList);
GUILD_GRANT("/guild/chat/sendGift", SendGift);
GUILD_GRANT("/guild/chat/claimGift", ClaimGift);
GUILD_GRANT("/guild/chat/claimGiftMulti", ClaimGiftMulti);
GUILD_PATH("/guild/chat/getGiftInfo", GetGiftInfo);

}  // namespace
}  // namespace cb::local::guild
