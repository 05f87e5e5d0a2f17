// The mailbox (with a welcome mail for every new account), the operator's notices and coupons.
#include <fmt/format.h>

#include "localserver/families/crew_texts.h"
#include "localserver/families/mail_box.h"
#include "localserver/families/request_replies.h"
#include "localserver/local_accounts.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

// Times are kept as text and compared as text by the queries below, so every writer must use the
// one format that IsoText gives. The items columns hold JSON arrays as text. The key of
// coupon_uses allows one use of a code per account, and IF NOT EXISTS with OR IGNORE lets the
// script run again over a filled database without touching its rows.
const SchemaRegistration kMailTables(R"(
CREATE TABLE IF NOT EXISTS mail (
    id INTEGER PRIMARY KEY,
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    title TEXT NOT NULL,
    content TEXT NOT NULL,
    items TEXT NOT NULL,
    start_time TEXT NOT NULL,
    expired_time TEXT NOT NULL,
    is_read INTEGER NOT NULL DEFAULT 0,
    received INTEGER NOT NULL DEFAULT 0,
    received_time TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS notices (
    id INTEGER PRIMARY KEY,
    notice_type TEXT NOT NULL,
    title TEXT NOT NULL,
    content TEXT NOT NULL,
    start_date TEXT NOT NULL,
    end_date TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS coupons (code TEXT PRIMARY KEY, items TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS coupon_uses (
    code TEXT NOT NULL REFERENCES coupons(code),
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    PRIMARY KEY (code, gamer_id));
CREATE TABLE IF NOT EXISTS notice_texts (
    notice_id INTEGER NOT NULL REFERENCES notices(id) ON DELETE CASCADE,
    language TEXT NOT NULL,
    title TEXT NOT NULL,
    content TEXT NOT NULL,
    PRIMARY KEY (notice_id, language));
INSERT OR IGNORE INTO coupons (code, items) VALUES ('COILBREAK', '[{"item_id":"Gold","item_count":2000}]');
)");

// A text as an SQL literal.
std::string Quoted(std::string_view text) {
    // Doubles each single quote, so that it's becomes 'it''s'. The schema is handed over as
    // finished SQL text, with no placeholders to bind these values to.
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        if (c == '\'') quoted += c;
    }
    return quoted + "'";
}

// The standing notice's row.
constexpr int kStandingNoticeId = 1;

// The standing notice, written in English and given in the crew's other languages.
std::string StandingNoticeRows() {
    // The first entry of StandingNoticeTexts must be the English one: it fills the notices row,
    // which Notices falls back to when a player's language has no text. OR IGNORE keeps a row that
    // is already there, so an edited text does not reach a database that holds the old one.
    const CrewText& english = StandingNoticeTexts().front();
    std::string sql = fmt::format(
        "INSERT OR IGNORE INTO notices (id, notice_type, title, content, start_date, end_date) "
        "VALUES ({}, 'notice', {}, {}, {}, {});",
        kStandingNoticeId, Quoted(english.title), Quoted(english.content), Quoted(kStandingNoticeStart),
        Quoted(kStandingNoticeEnd));
    // The first entry is skipped because it already stands in the notices row; the others are
    // keyed by notice and language.
    for (const CrewText& text : StandingNoticeTexts().subspan(1))
        sql += fmt::format(
            "INSERT OR IGNORE INTO notice_texts (notice_id, language, title, content) "
            "VALUES ({}, {}, {}, {});",
            kStandingNoticeId, Quoted(text.language), Quoted(text.title), Quoted(text.content));
    return sql;
}

// Stands below kMailTables because objects of one source file are constructed from top to bottom,
// and these rows need the tables made there.
const SchemaRegistration kStandingNotice(StandingNoticeRows());

// A new player has a month to open the welcome mail, as with any mail the crew sends.
constexpr int kWelcomeMailDays = 30;

// The mail starts at the account's own creation time, so it is open at once, and its end is
// counted from that same moment: joined on 1 March, it expires on 31 March. A creation time that
// cannot be parsed throws, as no end could be worked out from it.
const AccountCreatedRegistration kWelcomeMail([](LocalDatabase& db, const std::string& gamerId,
                                                 const std::string& now) {
    auto created = engine::DateTime::ParseIso(now);
    if (!created) throw std::runtime_error("an account's creation time is not a date: " + now);
    const CrewText& text = CrewTextIn(WelcomeMailTexts(), LocalAccounts::Language(db, gamerId));
    SendMail(db, gamerId, text.title, text.content, kWelcomeMailItems, now,
             IsoText(*created + engine::TimeSpan::FromDays(kWelcomeMailDays)));
});

// Reads by position, so the row must come from a SELECT of kMailColumns in that order. The id goes
// out as text, the form MailId takes back. The table keeps no creation or update time, so the
// start time serves for both.
engine::Json MailRow(const std::string& gamerId, Statement& read) {
    engine::Json mail = engine::Json::MakeObject();
    std::string id = std::to_string(read.Int(0));
    mail["_id"] = id;
    mail["gamerId"] = gamerId;
    mail["mail_uuid"] = id;
    mail["post_title"] = read.Text(1);
    mail["post_content"] = read.Text(2);
    mail["reward_items"] = engine::Json::Parse(read.Text(3));
    mail["start_time"] = read.Text(4);
    mail["expired_time"] = read.Text(5);
    // The fields are not set in column order: received is column 7 and is_read is column 6.
    mail["received"] = read.Int(7) != 0;
    mail["can_ad_double_reward"] = false;
    mail["is_read"] = read.Int(6) != 0;
    mail["received_time"] = read.Text(8);
    mail["from_iap"] = false;
    mail["iap_gpa_order_id"] = "";
    mail["can_receive_start_level"] = 0;
    mail["can_receive_end_level"] = 0;
    mail["force_order"] = 0;
    mail["createdAt"] = read.Text(4);
    mail["updatedAt"] = read.Text(4);
    mail["__v"] = 0;
    return mail;
}

// A column added or moved here shifts the numbers MailRow reads by; adding at the end leaves the
// present ones valid.
constexpr const char* kMailColumns =
    "id, title, content, items, start_time, expired_time, is_read, received, received_time";

// A mail shows from its start time up to, but not including, its expiry. Received mails stay in
// the list until then, marked by their flag.
engine::Json MailList(LocalDatabase& db, const std::string& gamerId, const std::string& now) {
    engine::Json list = engine::Json::MakeArray();
    auto read = db.Prepare(fmt::format(
        "SELECT {} FROM mail WHERE gamer_id = ? AND start_time <= ? AND expired_time > ? ORDER BY id",
        kMailColumns));
    read.Bind(1, gamerId).Bind(2, now).Bind(3, now);
    while (read.Step()) list.Push(MailRow(gamerId, read));
    return list;
}

EndpointResult FindMail(EndpointContext& context) {
    engine::Json data = engine::Json::MakeObject();
    data["userMailData"] = MailList(context.db, context.gamerId, IsoText(context.now));
    return EndpointResult::Data(std::move(data));
}

// Takes an id as text or as a number: "12" and 12 both give 12. For "12a" stoll stops after two of
// three characters, so the length check turns it down. Text without digits or a number beyond
// int64 throws, and ends as nullopt too.
std::optional<int64_t> MailId(const engine::Json& value) {
    std::string text = value.IsString() ? value.AsString() : value.Dump();
    try {
        size_t used = 0;
        int64_t id = std::stoll(text, &used);
        if (used == text.size()) return id;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

EndpointResult ReadMail(EndpointContext& context) {
    auto id = MailId(context.body["mail_uuid"]);
    if (!id) return EndpointResult::Refuse("mail_uuid is required");
    // Marked before it is read back, so the reply already shows the mail as read. Both statements
    // also match the account, so another player's id changes nothing and ends in the 404.
    context.db.Prepare("UPDATE mail SET is_read = 1 WHERE id = ? AND gamer_id = ?")
        .Bind(1, *id)
        .Bind(2, context.gamerId)
        .Run();
    auto read =
        context.db.Prepare(fmt::format("SELECT {} FROM mail WHERE id = ? AND gamer_id = ?", kMailColumns));
    read.Bind(1, *id).Bind(2, context.gamerId);
    if (!read.Step()) return EndpointResult::Refuse("no such mail", 404);
    return EndpointResult::Data(MailRow(context.gamerId, read));
}

// Receives the items of the listed mails that are still waiting; each mail gives once.
EndpointResult ReceiveMails(EndpointContext& context, const std::vector<int64_t>& ids) {
    engine::Json granted = engine::Json::MakeArray();
    std::string now = IsoText(context.now);
    for (int64_t id : ids) {
        auto read = context.db.Prepare(
            "SELECT items FROM mail WHERE id = ? AND gamer_id = ? AND received = 0 AND expired_time > ?");
        read.Bind(1, id).Bind(2, context.gamerId).Bind(3, now);
        // An id that is unknown, another account's, expired or already received is passed over
        // without an error, so the rest of the list still goes through. With 4, 4 and 9 asked and
        // 9 expired, mail 4 gives its items once: its second turn finds received set.
        if (!read.Step()) continue;
        // Keep the parsed list alive for the loop: a range over a temporary's member dangles.
        engine::Json items = engine::Json::Parse(read.Text(0));
        for (const engine::Json& item : items.AsArray()) granted.Push(item);
        // Matches by id alone, which is enough because the SELECT above has already tied this mail
        // to the account.
        context.db.Prepare("UPDATE mail SET received = 1, is_read = 1, received_time = ? WHERE id = ?")
            .Bind(1, now)
            .Bind(2, id)
            .Run();
    }
    engine::Json data = engine::Json::MakeObject();
    // Read after the loop, so the mails just received carry their new flags in the reply.
    data["userMailData"] = MailList(context.db, context.gamerId, now);
    data["changedItems"] = std::move(granted);
    return EndpointResult::Data(std::move(data));
}

EndpointResult ReceiveMail(EndpointContext& context) {
    auto id = MailId(context.body["mail_uuid"]);
    if (!id) return EndpointResult::Refuse("mail_uuid is required");
    // A list of one id, so that single and bulk receipt share the same rules in ReceiveMails.
    return AnswerOnce(context, "/post/receive", [&] { return ReceiveMails(context, {*id}); });
}

EndpointResult ReceiveAllMail(EndpointContext& context) {
    const engine::Json& list = context.body["mail_uuid_list"];
    if (!list.IsArray() || list.empty()) return EndpointResult::Refuse("mail_uuid_list is required");
    std::vector<int64_t> ids;
    // The whole list is checked before any mail is received: with "3" and "x", the request is
    // refused and mail 3 keeps waiting.
    for (const engine::Json& value : list.AsArray()) {
        auto id = MailId(value);
        if (!id) return EndpointResult::Refuse("mail_uuid_list holds a bad id");
        ids.push_back(*id);
    }
    return AnswerOnce(context, "/post/receiveAll", [&] { return ReceiveMails(context, ids); });
}

EndpointResult UnreadMail(EndpointContext& context) {
    engine::Json data = engine::Json::MakeObject();
    data["hasUnreadMail"] = HasUnreadMail(context.db, context.gamerId);
    return EndpointResult::Data(std::move(data));
}

// A notice as the game reads it, from a row of id, type, title, content, start and end, posted
// at `posted`.
engine::Json NoticeRow(Statement& read, const std::string& posted, const std::string& country) {
    // Positions follow the SELECT in Notices. Only the three posting fields take `posted`;
    // start_date and end_date stay as the row has them.
    engine::Json notice = engine::Json::MakeObject();
    notice["_id"] = std::to_string(read.Int(0));
    notice["email"] = "";
    notice["notice_type"] = read.Text(1);
    notice["start_date"] = read.Text(4);
    notice["end_date"] = read.Text(5);
    notice["country"] = country;
    notice["title"] = read.Text(2);
    notice["content"] = read.Text(3);
    notice["url_link"] = "";
    notice["url_text"] = "";
    notice["click_action"] = "";
    notice["register_kr_time"] = posted;
    notice["createdAt"] = posted;
    notice["updatedAt"] = posted;
    notice["__v"] = 0;
    return notice;
}

EndpointResult Notices(EndpointContext& context) {
    // Any type but "alert" is answered as a notice. The flag picks both the rows searched and the
    // key of the reply, which must agree.
    bool alerts = TextOf(context.body, "type") == "alert";
    engine::Json list = engine::Json::MakeArray();
    std::string now = IsoText(context.now);
    // A notice comes in the language the player last signed in with when the crew wrote it in
    // that one, else as written.
    auto read = context.db.Prepare(
        "SELECT n.id, n.notice_type, COALESCE(t.title, n.title), COALESCE(t.content, n.content), "
        "n.start_date, n.end_date FROM notices n "
        "LEFT JOIN notice_texts t ON t.notice_id = n.id AND t.language = ? "
        "WHERE n.notice_type = ? AND n.start_date <= ? AND n.end_date > ? ORDER BY n.id");
    // The language is bound first because its placeholder stands in the join, ahead of those in
    // WHERE. Being tested in the join, it leaves a notice without a translation in the list, with
    // its own title and content. The key of notice_texts allows one text per language, so no
    // notice appears twice.
    read.Bind(1, LocalAccounts::Language(context.db, context.gamerId))
        .Bind(2, alerts ? "alert" : "notice")
        .Bind(3, now)
        .Bind(4, now);
    // The standing notice greets each player as the welcome mail does, posted the day they joined:
    // its row opens far back so that any clock shows it, and a date years before the first game
    // read as a stale notice.
    std::optional<AccountRow> account = LocalAccounts::Find(context.db, context.gamerId);
    while (read.Step()) {
        const bool standing = read.Int(0) == kStandingNoticeId;
        // Other notices, and the standing one when no account row is found, are dated by their
        // start_date.
        const std::string posted = standing && account ? account->createdAt : read.Text(4);
        list.Push(NoticeRow(read, posted, context.systemCountry));
    }
    engine::Json data = engine::Json::MakeObject();
    data[alerts ? "alerts" : "notices"] = std::move(list);
    return EndpointResult::Data(std::move(data));
}

EndpointResult RedeemCoupon(EndpointContext& context) {
    std::string code = TextOf(context.body, "coupon_number");
    auto read = context.db.Prepare("SELECT items FROM coupons WHERE code = ?");
    read.Bind(1, code);
    engine::Json data = engine::Json::MakeObject();
    data["changedItems"] = engine::Json::MakeArray();
    data["success"] = false;
    // An unknown code is a normal reply with success false and no items, while a code this account
    // has used is refused with 409.
    if (!read.Step()) return EndpointResult::Data(std::move(data));
    auto used = context.db.Prepare("SELECT 1 FROM coupon_uses WHERE code = ? AND gamer_id = ?");
    used.Bind(1, code).Bind(2, context.gamerId);
    if (used.Step()) return EndpointResult::Refuse("coupon_used", 409);
    // The use is recorded before the items go into the reply. `read` is not stepped again, so it
    // still stands on the coupon's row when its items are taken below.
    context.db.Prepare("INSERT INTO coupon_uses (code, gamer_id) VALUES (?, ?)")
        .Bind(1, code)
        .Bind(2, context.gamerId)
        .Run();
    data["changedItems"] = engine::Json::Parse(read.Text(0));
    data["success"] = true;
    return EndpointResult::Data(std::move(data));
}

EndpointResult UseCoupon(EndpointContext& context) {
    return AnswerOnce(context, "/coupon/useCoupon", [&] { return RedeemCoupon(context); });
}

// The registrations come after the handlers because each takes the address of one. The receive and
// coupon paths are also passed to AnswerOnce as text, so a renamed path has to change in both
// places.
const EndpointRegistration kFind({"/post/find", Access::Account, &FindMail});
const EndpointRegistration kRead({"/post/read", Access::Account, &ReadMail});
const EndpointRegistration kReceive({"/post/receive", Access::Account, &ReceiveMail});
const EndpointRegistration kReceiveAll({"/post/receiveAll", Access::Account, &ReceiveAllMail});
const EndpointRegistration kUnread({"/post/hasUnreadMail", Access::Account, &UnreadMail});
const EndpointRegistration kNotices({"/notice/list", Access::Account, &Notices});
const EndpointRegistration kCoupon({"/coupon/useCoupon", Access::Account, &UseCoupon});

}  // namespace

void SendMail(LocalDatabase& db, std::string_view gamerId, std::string_view title, std::string_view content,
              std::string_view items, std::string_view startTime, std::string_view expiredTime) {
    // The read and received flags and the received time are left to the table's defaults, so a new
    // mail starts unread and waiting. `items` must be the text of a JSON array: it is stored
    // unchecked here and parsed only when the mail is listed or received.
    db.Prepare(
          "INSERT INTO mail (gamer_id, title, content, items, start_time, expired_time) VALUES (?, ?, ?, ?, "
          "?, ?)")
        .Bind(1, gamerId)
        .Bind(2, title)
        .Bind(3, content)
        .Bind(4, items)
        .Bind(5, startTime)
        .Bind(6, expiredTime)
        .Run();
}

bool HasUnreadMail(LocalDatabase& db, std::string_view gamerId) {
    // A mail counts only while both flags are 0: ReadMail sets the first, ReceiveMails sets both,
    // so either one settles it. One row is enough for the answer, hence the limit.
    auto read = db.Prepare("SELECT 1 FROM mail WHERE gamer_id = ? AND is_read = 0 AND received = 0 LIMIT 1");
    read.Bind(1, gamerId);
    return read.Step();
}

}  // namespace cb::local
