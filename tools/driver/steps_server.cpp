// Steps that act on the local server inside the launch, as an operator would: stop it and start
// it again, set one of its development controls, move its clock, change a balance table, revoke
// the signed-in player's tokens, ban them or send them a mail.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/time/time_manager.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/records/json.h"
#include "engine/values/enum_names.h"
#include "events/schedule/event_type.h"
#include "localserver/families/balance_tables.h"
#include "localserver/families/crew_texts.h"
#include "localserver/families/event_schedule_table.h"
#include "localserver/families/guild_bots.h"
#include "localserver/families/mail_box.h"
#include "localserver/families/win_lists.h"
#include "localserver/local_accounts.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"
#include "localserver/local_faults.h"
#include "localserver/local_server.h"
#include "player/currency/currency_type.h"
#include "player/save/save_kinds.h"
#include "server/auth_token_helper.h"
#include "server/server_manager.h"

namespace driver {

engine::DateTime ServerNow(cb::local::LocalDatabase& db) {
    int64_t offset = 0;
    db.Transaction([&] {
        offset = cb::local::LocalControls::GetInt(db, cb::local::LocalControls::kClockOffsetSeconds);
    });
    return engine::DateTime::SystemUtcNow() + engine::TimeSpan::FromSeconds(static_cast<double>(offset));
}

cb::local::LocalServer& RunningServer(Driver& driver) {
    cb::local::LocalServer* server = driver.Host().LocalServer();
    if (!server) throw StepFailed("the local server is not running");
    return *server;
}

std::string SignedInPlayer() {
    std::string gamerId = cb::ServerManager::CurrentGamerIdOrEmpty();
    if (gamerId.empty()) gamerId = cb::AuthTokenHelper::GetGamerID();
    if (gamerId.empty()) throw StepFailed("no player is signed in");
    return gamerId;
}

namespace {

constexpr int kOperatorMailDays = 30;

// The rewards of an operator's mail: CURRENCY COUNT pairs, by the currencies' member names.
std::string MailItems(const StepArgs& args) {
    if (args.size() < 3 || args.size() % 2 == 0) throw StepFailed("usage: server mail CURRENCY COUNT ...");
    engine::Json items = engine::Json::MakeArray();
    for (size_t i = 1; i < args.size(); i += 2) {
        if (!engine::ParseEnum<cb::ECurrencyType>(args[i]))
            throw StepFailed(fmt::format("{} is no currency", args[i]));
        engine::Json item = engine::Json::MakeObject();
        item["item_id"] = args[i];
        item["item_count"] = static_cast<int64_t>(ParseNumber(args[i + 1]));
        items.Push(std::move(item));
    }
    return items.Dump();
}

void SendOperatorMail(Driver& driver, const StepArgs& args) {
    std::string items = MailItems(args);
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    engine::DateTime now = engine::DateTime::SystemUtcNow();
    db.Transaction([&] {
        const auto player = SignedInPlayer();
        const cb::local::CrewText& text =
            cb::local::CrewTextIn(cb::local::GiftMailTexts(), cb::local::LocalAccounts::Language(db, player));
        cb::local::SendMail(db, player, text.title, text.content, items, cb::local::IsoText(now),
                            cb::local::IsoText(now + engine::TimeSpan::FromDays(kOperatorMailDays)));
    });
}

// What `server remember` saw of the signed-in player's stored documents.
std::map<std::string, std::string>& RememberedDocuments() {
    static std::map<std::string, std::string> documents;
    return documents;
}

std::map<std::string, std::string> StoredDocuments(Driver& driver) {
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    std::map<std::string, std::string> documents;
    db.Transaction([&] {
        auto read = db.Prepare("SELECT key, data FROM documents WHERE gamer_id = ?");
        read.Bind(1, SignedInPlayer());
        while (read.Step()) documents[read.Text(0)] = read.Text(1);
    });
    return documents;
}

// A wallet (or any record) whose numbers are words: JSON that no record reads.
constexpr const char* kDamagedDocument = R"({"gold":"damaged","gem":"damaged"})";

// Overwrites one stored document of the signed-in player, as a broken upload or disk would; the
// remembered documents take the damage too.
void DamageDocument(Driver& driver, const StepArgs& args) {
    if (args.size() != 2) throw StepFailed("usage: server damage KEY");
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    db.Transaction([&] {
        db.Prepare("UPDATE documents SET data = ? WHERE gamer_id = ? AND key = ?")
            .Bind(1, kDamagedDocument)
            .Bind(2, SignedInPlayer())
            .Bind(3, args[1])
            .Run();
    });
    if (!StoredDocuments(driver).contains(args[1])) throw StepFailed(fmt::format("no {} is stored", args[1]));
    RememberedDocuments()[args[1]] = kDamagedDocument;
}

// `unchanged`: the stored documents are exactly the remembered ones; `kept`: each remembered one
// is still stored as it was, beside any that were added since, except the `replaceable` ones,
// which may be stored anew (a damaged document that the load read as none and its feature saved
// afresh); whether those decode is `whole`'s question.
void ExpectUnchanged(Driver& driver, bool addedAllowed, const std::set<std::string>& replaceable = {}) {
    std::map<std::string, std::string> now = StoredDocuments(driver);
    if (now == RememberedDocuments()) return;
    for (const auto& [key, text] : RememberedDocuments())
        if (!now.contains(key) || (now[key] != text && !replaceable.contains(key)))
            throw StepFailed(fmt::format("the stored {} changed", key));
    if (!addedAllowed) throw StepFailed("documents were added");
}

// Every stored document, of every account, still decodes as the record of its kind: nothing half
// written, nothing that a load would have to drop. Holds also before anyone has signed in.
void ExpectWhole(Driver& driver) {
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    std::vector<std::pair<std::string, std::string>> documents;
    db.Transaction([&] {
        auto read = db.Prepare("SELECT key, data FROM documents");
        while (read.Step()) documents.emplace_back(read.Text(0), read.Text(1));
    });
    for (const auto& [key, text] : documents) {
        std::optional<cb::ESaveDataType> kind = cb::GetDataTypeFromSaveKey(key);
        if (!kind) continue;
        engine::Json document;
        try {
            document = engine::Json::Parse(text);
        } catch (const engine::JsonError&) {
            throw StepFailed(fmt::format("the stored {} is no JSON", key));
        }
        if (!cb::DeserializeDataByType(*kind, document))
            throw StepFailed(fmt::format("the stored {} does not decode", key));
    }
}

// server table NAME KEY=ID FIELD VALUE: the operator changes one field of one row of a balance
// table (the row whose KEY is ID); the table gets a new hash, as an edit on a real server would.
void EditBalanceTable(Driver& driver, const StepArgs& args) {
    if (args.size() != 5 || args[2].find('=') == std::string::npos)
        throw StepFailed("usage: server table NAME KEY=ID FIELD VALUE");
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    const engine::DateTime now = ServerNow(db);
    std::optional<std::string> text = cb::local::BalanceTableText(db, args[1], now);
    if (!text) throw StepFailed(fmt::format("the local server has no table {}", args[1]));
    const std::string key = args[2].substr(0, args[2].find('='));
    const auto id = static_cast<int64_t>(ParseNumber(args[2].substr(key.size() + 1)));
    engine::Json table = engine::Json::Parse(*text);
    engine::Json* rows = table.IsArray() ? &table : table.Find("datas");
    if (!rows || !rows->IsArray()) throw StepFailed(fmt::format("{} holds no list of rows", args[1]));
    engine::Json* row = nullptr;
    for (engine::Json& candidate : rows->AsArray())
        if (const engine::Json* value = candidate.Find(key); value && value->IsInt() && value->AsInt() == id)
            row = &candidate;
    if (!row) throw StepFailed(fmt::format("{} has no row with {} {}", args[1], key, id));
    engine::Json value;
    try {
        value = engine::Json::Parse(args[4]);
    } catch (const std::exception&) {
        value = engine::Json(args[4]);  // a bare word is a text
    }
    (*row)[args[3]] = std::move(value);
    db.Transaction([&] { cb::local::ReplaceBalanceTable(db, args[1], table.Dump(1), now); });
}

// server week-ends-in SECONDS: moves the server's clock so that the week (and with it the day)
// ends that many seconds from now, at the next Monday 00:00 UTC.
void EndWeekIn(Driver& driver, const StepArgs& args) {
    if (args.size() != 2) throw StepFailed("usage: server week-ends-in SECONDS");
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    const engine::DateTime now = engine::DateTime::SystemUtcNow();
    const engine::DateTime monday = cb::TimeManager::GetStartOfNextWeekUtc(now);
    const auto offset =
        static_cast<int64_t>(std::llround((monday - now).TotalSeconds() - ParseNumber(args[1])));
    db.Transaction(
        [&] { cb::local::LocalControls::SetInt(db, cb::local::LocalControls::kClockOffsetSeconds, offset); });
}

// server event-week EVENT: when the server's week does not run that live event (an EEventType
// name), its clock moves on to the first week that does, a minute past Monday 00:00 UTC. For any
// other event than BurgerPyramid that week is also one without BurgerPyramid: the hub opens on it,
// and its season's rules popup would stand over the tabs the script means to tap.
void MoveToEventWeek(Driver& driver, const StepArgs& args) {
    if (args.size() != 2) throw StepFailed("usage: server event-week EVENT");
    std::optional<cb::EEventType> type = engine::ParseEnum<cb::EEventType>(args[1]);
    if (!type) throw StepFailed(fmt::format("{} is no live event", args[1]));
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    const engine::DateTime now = ServerNow(db);
    const auto runs = [](cb::EEventType event, int64_t weekStart) {
        const auto first = cb::local::FirstEventWeekStart(static_cast<int32_t>(event),
                                                          engine::DateTime::FromUnixSeconds(weekStart));
        return first && *first == weekStart;
    };
    constexpr int kWeeksLooked = 16;
    std::optional<int64_t> start = cb::local::FirstEventWeekStart(static_cast<int32_t>(*type), now);
    if (!start) throw StepFailed(fmt::format("the local server's calendar never runs {}", args[1]));
    const int64_t thisWeek =
        cb::local::kEventWeekEpoch + cb::local::EventWeekOf(now) * cb::local::kSecondsPerWeek;
    const auto fits = [&](int64_t weekStart) {
        return runs(*type, weekStart) &&
               (*type == cb::EEventType::BurgerPyramid || !runs(cb::EEventType::BurgerPyramid, weekStart));
    };
    int64_t week = std::max(*start, thisWeek);
    for (int looked = 1; !fits(week); ++looked, week += cb::local::kSecondsPerWeek)
        if (looked == kWeeksLooked)
            throw StepFailed(fmt::format("{} has no week of its own in the next {}", args[1], kWeeksLooked));
    constexpr int64_t kPastMonday = 60;
    if (week <= now.ToUnixSeconds()) return;
    const int64_t move = week + kPastMonday - now.ToUnixSeconds();
    db.Transaction([&] {
        const int64_t offset =
            cb::local::LocalControls::GetInt(db, cb::local::LocalControls::kClockOffsetSeconds);
        cb::local::LocalControls::SetInt(db, cb::local::LocalControls::kClockOffsetSeconds, offset + move);
    });
}

// server wins LIST ITEM COUNT AGE-MINUTES [TIMES]: rival players' wins in an event's list of its
// running season ("luckyminion"), the item as given, a number or an unknown name included.
void AddWins(Driver& driver, const StepArgs& args) {
    if (args.size() != 5 && args.size() != 6)
        throw StepFailed("usage: server wins LIST ITEM COUNT AGE-MINUTES [TIMES]");
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    const engine::DateTime now = ServerNow(db);
    const int times = args.size() == 6 ? static_cast<int>(ParseNumber(args[5])) : 1;
    std::optional<std::string> error;
    db.Transaction([&] {
        error = cb::local::AddRivalWins(db, args[1], args[2], static_cast<int64_t>(ParseNumber(args[3])),
                                        ParseNumber(args[4]), times, now);
    });
    if (error) throw StepFailed(*error);
}

// server weekday DAY HH:MM: moves the server's clock to the first such moment of the week (UTC)
// a day or more after the system's clock, so that a script meets the day it needs whatever day it
// is played on, always as far from the last moment it was played.
void MoveToWeekday(Driver& driver, const StepArgs& args) {
    static constexpr std::string_view kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
    std::optional<engine::DayOfWeek> day;
    for (size_t i = 0; args.size() == 3 && i < std::size(kDays); ++i)
        if (args[1] == kDays[i]) day = static_cast<engine::DayOfWeek>(i);
    const size_t colon = args.size() == 3 ? args[2].find(':') : std::string::npos;
    if (!day || colon == std::string::npos) throw StepFailed("usage: server weekday Friday 10:00");
    const double hours = ParseNumber(args[2].substr(0, colon));
    const double minutes = ParseNumber(args[2].substr(colon + 1));
    const engine::DateTime now = engine::DateTime::SystemUtcNow();
    engine::DateTime target = now.Date().AddHours(hours).AddMinutes(minutes);
    constexpr int kDaysPerWeek = 7;
    target = target.AddDays((static_cast<int>(*day) - static_cast<int>(now.WeekDay()) + kDaysPerWeek) %
                            kDaysPerWeek);
    if (target < now.AddDays(1)) target = target.AddDays(kDaysPerWeek);
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    const auto offset = static_cast<int64_t>(std::llround((target - now).TotalSeconds()));
    db.Transaction(
        [&] { cb::local::LocalControls::SetInt(db, cb::local::LocalControls::kClockOffsetSeconds, offset); });
}

// "+5h", "-30m", "+2d", "90s": a signed span in seconds.
int64_t ParseSpan(const std::string& word) {
    static const std::map<char, int64_t> kUnitSeconds{{'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}};
    auto unit = word.empty() ? kUnitSeconds.end() : kUnitSeconds.find(word.back());
    if (unit == kUnitSeconds.end()) throw StepFailed(fmt::format("{} is no span like +5h, -30m, +2d", word));
    return static_cast<int64_t>(ParseNumber(word.substr(0, word.size() - 1))) * unit->second;
}

// server clock SPAN: the server's clock moves on (or back) by the span, on top of earlier moves.
void MoveClock(Driver& driver, const std::string& span) {
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    db.Transaction([&] {
        int64_t offset = cb::local::LocalControls::GetInt(db, cb::local::LocalControls::kClockOffsetSeconds);
        cb::local::LocalControls::SetInt(db, cb::local::LocalControls::kClockOffsetSeconds,
                                         offset + ParseSpan(span));
    });
}

// server delay MS: every reply waits that long.
void DelayReplies(Driver& driver, const std::string& ms) {
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    auto value = static_cast<int64_t>(ParseNumber(ms));
    db.Transaction(
        [&] { cb::local::LocalControls::SetInt(db, cb::local::LocalControls::kReplyDelayMs, value); });
}

// server fault PATH refuse|cut|rubbish|fail [TIMES] | server fault PATH delay MS [TIMES] | server fault off:
// the next TIMES requests to PATH (default: every one) meet the fault.
void ArmFault(Driver& driver, const StepArgs& args) {
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    if (args.size() == 2 && args[1] == "off")
        return db.Transaction([&] { cb::local::LocalFaults::ClearAll(db); });
    std::optional<cb::local::FaultKind> kind =
        args.size() >= 3 ? cb::local::LocalFaults::ParseKind(args[2]) : std::nullopt;
    const bool delay = kind == cb::local::FaultKind::Delay;
    const size_t fixed = delay ? 4 : 3;
    if (!kind || !args[1].starts_with('/') || args.size() < fixed || args.size() > fixed + 1)
        throw StepFailed(
            "usage: server fault PATH refuse|cut|rubbish|fail [TIMES] | server fault PATH delay MS [TIMES] | "
            "server fault off");
    const auto ms = delay ? static_cast<int64_t>(ParseNumber(args[3])) : 0;
    const auto times = args.size() > fixed ? static_cast<int64_t>(ParseNumber(args[fixed]))
                                           : cb::local::LocalFaults::kEveryTime;
    db.Transaction([&] { cb::local::LocalFaults::Arm(db, args[1], *kind, times, ms); });
}

// The server's clock moved so that its gift season ends in SECONDS (of the system's clock).
void EndGiftSeasonIn(Driver& driver, const std::string& seconds) {
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    const engine::DateTime now = engine::DateTime::SystemUtcNow();
    const engine::DateTime end = cb::local::guild::GiftSeasonEndUtc(ServerNow(db));
    const auto offset = static_cast<int64_t>(std::llround((end - now).TotalSeconds() - ParseNumber(seconds)));
    db.Transaction(
        [&] { cb::local::LocalControls::SetInt(db, cb::local::LocalControls::kClockOffsetSeconds, offset); });
}

void ExpectGuildProgress(Driver& driver, const StepArgs& args) {
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    const int condition = static_cast<int>(ParseNumber(args[2]));
    const auto atLeast = static_cast<int64_t>(ParseNumber(args[3]));
    const engine::DateTime now = ServerNow(db);
    int64_t held = 0;
    db.Transaction([&] { held = cb::local::guild::QuestProgressOf(db, SignedInPlayer(), condition, now); });
    if (held < atLeast)
        throw StepFailed(
            fmt::format("the server holds {} of guild quest condition {}, not {}", held, condition, atLeast));
}

// The guild life of the signed-in player, as "/dev/guild" steers it: server guild join NAME | kick |
// botApply | botChat | botGift | tick. The server's clock, moved or not, is the bots' clock.
// `server guild progress CONDITION AT-LEAST` checks what the server holds of a guild quest today;
// `server guild season-ends-in SECONDS` moves the server's clock to the end of its gift season.
void GuildAction(Driver& driver, const StepArgs& args) {
    if (args.size() == 4 && args[1] == "progress") return ExpectGuildProgress(driver, args);
    if (args.size() == 3 && args[1] == "season-ends-in") return EndGiftSeasonIn(driver, args[2]);
    if (args.size() < 2 || args.size() > 3)
        throw StepFailed("usage: server guild join NAME|kick|botApply|botChat|botGift|tick");
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    const engine::DateTime now = ServerNow(db);
    std::optional<std::string> error;
    db.Transaction([&] {
        error = cb::local::guild::DevGuildAction(db, SignedInPlayer(), args[1],
                                                 args.size() == 3 ? args[2] : "", now, 0);
    });
    if (error) throw StepFailed(*error);
}

// server requests PATH remember | server requests PATH +N: the requests the game has sent to PATH
// (below "/v1"), remembered, then N more of them since (+0: none went out there).
void CountRequests(Driver& driver, const StepArgs& args) {
    if (args.size() != 3 || (args[2] != "remember" && !args[2].starts_with("+")))
        throw StepFailed("usage: server requests PATH remember|+N");
    static std::map<std::string, int> remembered;
    const int count = RunningServer(driver).RequestCount(args[1]);
    if (args[2] == "remember") {
        remembered[args[1]] = count;
        return;
    }
    const auto before = remembered.find(args[1]);
    if (before == remembered.end()) throw StepFailed(fmt::format("no count of {} is remembered", args[1]));
    const int expected = static_cast<int>(ParseNumber(args[2].substr(1)));
    if (count - before->second != expected)
        throw StepFailed(
            fmt::format("{} more requests went to {}, not {}", count - before->second, args[1], expected));
}

// server stop|off | server start|on | server set CONTROL VALUE | server clock SPAN | server delay MS |
// server revoke | server ban | server mail CURRENCY COUNT ... | server remember | server damage KEY |
// server unchanged | server kept [REPLACED-KEY ...] | server whole | server table NAME KEY=ID FIELD VALUE |
// server week-ends-in SECONDS | server event-week EVENT | server weekday DAY HH:MM | server fault ... |
// server wins LIST ITEM COUNT AGE-MINUTES [TIMES] | server requests PATH remember|+N
void Server(Driver& driver, const StepArgs& args) {
    const std::string action = args[0] == "off" ? "stop" : args[0] == "on" ? "start" : args[0];
    if (action == "clock" && args.size() == 2) return MoveClock(driver, args[1]);
    if (action == "delay" && args.size() == 2) return DelayReplies(driver, args[1]);
    if (action == "mail") return SendOperatorMail(driver, args);
    if (action == "damage") return DamageDocument(driver, args);
    if (action == "fault") return ArmFault(driver, args);
    if (action == "guild") return GuildAction(driver, args);
    if (action == "table") return EditBalanceTable(driver, args);
    if (action == "requests") return CountRequests(driver, args);
    if (action == "week-ends-in") return EndWeekIn(driver, args);
    if (action == "event-week") return MoveToEventWeek(driver, args);
    if (action == "wins") return AddWins(driver, args);
    if (action == "weekday") return MoveToWeekday(driver, args);
    if (action == "remember" && args.size() == 1) {
        RememberedDocuments() = StoredDocuments(driver);
        return;
    }
    if (action == "unchanged" && args.size() == 1) return ExpectUnchanged(driver, false);
    if (action == "kept") return ExpectUnchanged(driver, true, {args.begin() + 1, args.end()});
    if (action == "whole" && args.size() == 1) return ExpectWhole(driver);
    const size_t words = action == "set" ? 3 : 1;
    if (args.size() != words)
        throw StepFailed(
            "usage: server stop|off|start|on|revoke|ban | server set CONTROL VALUE | server clock SPAN | "
            "server delay MS | server mail ...");
    if (action == "stop") {
        driver.Host().StopLocalServer();
    } else if (action == "start") {
        std::string error;
        if (!driver.Host().RestartLocalServer(&error)) throw StepFailed(error);
    } else if (action == "set") {
        if (!cb::local::LocalControls::IsKnown(args[1]))
            throw StepFailed(fmt::format("no control {}", args[1]));
        cb::local::LocalDatabase& db = RunningServer(driver).Database();
        auto value = static_cast<int64_t>(ParseNumber(args[2]));
        db.Transaction([&] { cb::local::LocalControls::SetInt(db, args[1], value); });
    } else if (action == "revoke") {
        cb::local::LocalDatabase& db = RunningServer(driver).Database();
        db.Transaction([&] { cb::local::LocalAccounts::RevokeTokens(db, SignedInPlayer()); });
    } else if (action == "ban") {
        cb::local::LocalDatabase& db = RunningServer(driver).Database();
        db.Transaction([&] {
            db.Prepare("UPDATE accounts SET banned = 1 WHERE gamer_id = ?").Bind(1, SignedInPlayer()).Run();
        });
    } else {
        throw StepFailed(fmt::format("unknown server action {}", action));
    }
}

const StepRegistration kServer(
    "server",
    "server stop|off|start|on|revoke|ban | server set CONTROL VALUE | server clock +5h|-30m|+2d | "
    "server delay MS | server mail CURRENCY COUNT ... | server remember|unchanged|whole | "
    "server kept [REPLACED-KEY ...] | server damage KEY "
    "| "
    "server table NAME KEY=ID FIELD VALUE | server week-ends-in SECONDS | server event-week EVENT | "
    "server weekday DAY HH:MM | server wins LIST ITEM COUNT AGE-MINUTES [TIMES] | server fault PATH "
    "refuse|cut|rubbish|fail|delay MS [TIMES] | server fault off | "
    "server guild join NAME|kick|botApply|botChat|botGift|tick | server guild progress CONDITION AT-LEAST | "
    "server guild season-ends-in SECONDS | server requests PATH remember|+N (to PATH since remembered)",
    1, SIZE_MAX, &Server);

}  // namespace

}  // namespace driver
