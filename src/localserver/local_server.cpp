/*
 * Turns HTTP requests into envelopes by running endpoint handlers over the database. Route, called
 * on the door's worker threads, counts a POST, takes any fault armed for its path and passes it to
 * Answer. Answer reads the controls, decodes the body and lets Handle check the caller and run the
 * handler in one transaction; Spoil or Delivered then shapes the reply for the door. Several
 * requests may be in here at once, so the shared counts and the set of writing paths sit behind
 * mutexes.
 */
#include "localserver/local_server.h"

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "core/data/sv_crypt.h"
#include "core/data/wire_forms.h"
#include "engine/device/system_locale.h"
#include "engine/log/log.h"
#include "localserver/checked_values.h"
#include "localserver/local_accounts.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"
#include "localserver/local_faults.h"
#include "localserver/server_door.h"
#include "localserver/sign_in_page.h"

namespace cb::local {
namespace {

constexpr std::string_view kPathPrefix = "/v1";
constexpr int kBannedCode = 101;
constexpr int kSessionExpiredCode = 9997;
constexpr int kMalformedCode = 400;
constexpr int kUnknownCode = 404;
constexpr int kInternalCode = 500;
constexpr int kUnavailableStatus = 503;
constexpr int kNotFoundStatus = 404;

// The country of new accounts from the system's locale, read as the game reads its language
// ("ko_KR.UTF-8" gives "KR"); a locale without a territory ("C") names none.
std::string SystemCountry() {
    const std::string_view locale = engine::SystemLocale();
    const size_t underscore = locale.find('_');
    // Both letters must be there: in "ko_KR" the underscore is at 2, and 2 + 3 fits the length of
    // 5, while "ko_K" falls through to "US".
    if (underscore != std::string_view::npos && underscore + 3 <= locale.size())
        return std::string(locale.substr(underscore + 1, 2));
    return "US";
}

// The prefix is matched to the letter: a header starting "bearer " gives an empty token, as a
// missing one does.
std::string BearerToken(std::string_view header) {
    constexpr std::string_view kBearer = "Bearer ";
    return header.starts_with(kBearer) ? std::string(header.substr(kBearer.size())) : std::string();
}

// The paths whose requests have written: the next request of one goes straight to the writes
// rather than first attempting to read alone.
class WritingPaths {
public:
    bool Writes(std::string_view path) const {
        std::lock_guard lock(mutex_);
        return paths_.contains(path);
    }
    void Wrote(std::string_view path) {
        std::lock_guard lock(mutex_);
        paths_.emplace(path);
    }

private:
    mutable std::mutex mutex_;
    // Grows by known endpoints, since Answer turns unknown paths away before Handle. The
    // transparent std::less<> lets a string_view be looked up without building a string.
    std::set<std::string, std::less<>> paths_;
};

}  // namespace

struct LocalServer::Impl {
    std::unique_ptr<ServerDoor> door;
    WritingPaths writing;
    mutable std::mutex countsMutex;
    std::map<std::string, int, std::less<>> countsByPath;
};

// options_ is declared first and so built first. The database file is therefore read from the
// member, because the parameter has already been moved from.
LocalServer::LocalServer(LocalServerOptions options)
    : options_(std::move(options)),
      db_(std::make_unique<LocalDatabase>(options_.databaseFile)),
      impl_(std::make_unique<Impl>()) {
    if (options_.country.empty()) options_.country = SystemCountry();
    // This runs at each construction, also over a database file that already has its tables, so a
    // schema must tolerate that, as the faults table does with IF NOT EXISTS.
    db_->Transaction([&] {
        for (const std::string& schema : LocalEndpoints::Schemas()) db_->Execute(schema);
    });
}

// The door's threads must be joined before the members go, because Route uses db_ and impl_.
LocalServer::~LocalServer() { Stop(); }

namespace {

// The code of an accepted request, as the game server sends it.
constexpr int kSuccessCode = 200;

engine::Json Envelope(std::string_view path, engine::DateTime now, const EndpointResult& result) {
    engine::Json envelope = engine::Json::MakeObject();
    envelope["code"] = result.refusal ? result.refusal->code : kSuccessCode;
    envelope["message"] = result.refusal ? result.refusal->message : std::string("ok");
    envelope["localizeKey"] = result.refusal ? result.refusal->localizeKey : std::string();
    envelope["originalUrl"] = path;
    envelope["utcTimeString"] = IsoText(now);
    // Ticks are first taken from the Unix epoch and then turned into seconds.
    envelope["utcTime"] =
        (now.Ticks() - engine::DateTime::kUnixEpochTicks) / engine::TimeSpan::kTicksPerSecond;
    envelope["exitSignal"] = false;
    envelope["hasError"] = result.refusal.has_value();
    envelope["data"] = result.data;
    return envelope;
}

// The reply delay and the server's clock, as a developer set them.
struct Controls {
    int64_t delayMs = 0;
    engine::DateTime now;
};
// The clock is read once per request, so the handler and the envelope agree on the time. An offset
// of 3600 puts both an hour ahead.
Controls ReadControls(LocalDatabase& db) {
    Controls controls{0, engine::DateTime::SystemUtcNow()};
    db.ReadingTransaction([&] {
        controls.delayMs = LocalControls::GetInt(db, LocalControls::kReplyDelayMs);
        controls.now = controls.now + engine::TimeSpan::FromSeconds(static_cast<double>(
                                          LocalControls::GetInt(db, LocalControls::kClockOffsetSeconds)));
    });
    return controls;
}

// The request's fields: none for an empty body, nothing at all when the body is no JSON object.
std::optional<engine::Json> ReadRequest(const std::string& body, bool plain, const std::string& key) {
    // An empty body is settled before decryption, since an endpoint without fields may be called
    // with none.
    if (body.empty()) return engine::Json::MakeObject();
    std::string text = plain ? body : SVCrypt::AESDecrypt256(body, key, SVCrypt::kIvSize);
    engine::Json parsed;
    try {
        parsed = engine::Json::Parse(text);
    } catch (const engine::JsonError&) {
        return std::nullopt;
    }
    // Valid JSON such as [1] or 7 is turned away too, so the code after this can rely on an
    // object.
    if (!parsed.IsObject()) return std::nullopt;
    return parsed;
}

// Who calls, as the endpoint needs to know, and the endpoint's answer: checked and run in one
// transaction, which a refusal rolls back.
enum class Caller { Accepted, BadToken, Banned, Expired };
// `result` is filled when `caller` is Accepted. An endpoint that needs no account leaves `caller`
// at that default and `gamerId` empty.
struct Handled {
    Caller caller = Caller::Accepted;
    std::string gamerId;
    EndpointResult result;
};

// Whether the account the token names may call, its id given back once it is found: not a banned
// one, nor any while the server holds every session expired.
Caller CheckCaller(LocalDatabase& db, std::string_view authorization, std::string& gamerId) {
    auto account = LocalAccounts::FindByToken(db, BearerToken(authorization));
    if (!account) return Caller::BadToken;
    // Set before the checks below because the reply to a banned caller carries the id. The ban is
    // tested first, so a banned player hears of it even while sessions are held expired.
    gamerId = account->gamerId;
    if (account->banned) return Caller::Banned;
    if (LocalControls::GetInt(db, LocalControls::kSessionExpired) != 0) return Caller::Expired;
    return Caller::Accepted;
}

// `handled` lives outside the transaction, so what the work recorded about the caller outlasts a
// rollback.
Handled Handle(LocalDatabase& db, WritingPaths& writing, const LocalServerOptions& options,
               const Endpoint& endpoint, const engine::Json& request, std::string_view authorization,
               engine::DateTime now, const std::string& path) {
    Handled handled;
    try {
        auto work = [&] {
            if (endpoint.access == Access::Account) {
                handled.caller = CheckCaller(db, authorization, handled.gamerId);
                if (handled.caller != Caller::Accepted) return;
            }
            EndpointContext context{.db = db,
                                    .body = request,
                                    .gamerId = handled.gamerId,
                                    .now = now,
                                    .systemCountry = options.country,
                                    .developmentSwitch = options.developmentSwitch,
                                    .idSeed = options.idSeed};
            handled.result = endpoint.handler(context);
            // A refusal changes nothing.
            if (handled.result.refusal) throw handled.result;
        };
        if (writing.Writes(path))
            db.Transaction(work);
        else if (db.ReadingTransaction(work))
            writing.Wrote(path);
    } catch (const EndpointResult& refused) {
        handled.result = refused;
    } catch (const std::exception& failure) {
        // The details go to the log, while the client is told just "server error".
        engine::Log::Error("local server {}: {}", path, failure.what());
        handled.result = EndpointResult::Refuse("server error", kInternalCode);
    }
    return handled;
}

}  // namespace

LocalReply LocalServer::Answer(std::string_view fullPath, std::string_view authorization,
                               const std::string& body) {
    // No door has measured this body, so its size is checked here. This way in neither counts the
    // request nor looks for an armed fault; Route does both.
    return Answer(fullPath, authorization, body, body.size() > kMaxBodyBytes);
}

LocalReply LocalServer::Answer(std::string_view fullPath, std::string_view authorization,
                               const std::string& body, bool tooLarge, bool failed) {
    // On a path shorter than the prefix substr stops at the end, so "/v" just fails to match.
    // "/v1/a" leaves "/a".
    if (fullPath.substr(0, kPathPrefix.size()) != kPathPrefix) return {404, {}};
    std::string path(fullPath.substr(kPathPrefix.size()));
    const Endpoint* endpoint = LocalEndpoints::Find(path);
    // The form comes from the path, as the client picks it, whether or not it is built here.
    const bool plain = WireFormOf(path) == WireForm::Plain;
    const std::string& key = options_.encryptKey;

    const Controls controls = ReadControls(*db_);
    // The wait comes before the checks, so refusals are held back as well. It is outside any
    // transaction and keeps this worker busy, not the database. The envelope's time is from before
    // the wait.
    if (controls.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(controls.delayMs));
    // Refusals pass through here like successes, so they too have status 200 and the path's wire
    // form.
    auto answer = [&](const EndpointResult& result) {
        std::string text = Envelope(path, controls.now, result).Dump();
        if (!plain) text = SVCrypt::AESEncrypt256(text, key, SVCrypt::kIvSize);
        return LocalReply{200, std::move(text)};
    };
    // This must come before the body is read: the door drops a body that is too large and passes
    // an empty one, which ReadRequest would take for a request without fields.
    if (tooLarge) return answer(EndpointResult::Refuse("request too large", kMalformedCode));
    if (!endpoint) return answer(EndpointResult::Refuse("unknown endpoint " + path, kUnknownCode));
    // Placed before the handler can run, so an armed Fail changes no game data. An unknown path is
    // still answered as unknown.
    if (failed) return answer(EndpointResult::Refuse("server error", kInternalCode));
    const std::optional<engine::Json> request = ReadRequest(body, plain, key);
    if (!request) return answer(EndpointResult::Refuse("malformed request", kMalformedCode));
    if (auto unfit = CheckBody(*request, endpoint->textLimits))
        return answer(EndpointResult::Refuse(std::move(*unfit), kMalformedCode));

    const Handled handled =
        Handle(*db_, impl_->writing, options_, *endpoint, *request, authorization, controls.now, path);
    switch (handled.caller) {
        case Caller::BadToken:
            return {401, {}};
        case Caller::Banned: {
            engine::Json data = engine::Json::MakeObject();
            data["gamerId"] = handled.gamerId;
            // Built by hand because this refusal carries data, the gamer id, beside its code.
            return answer({std::move(data), Refusal{kBannedCode, "banned"}});
        }
        case Caller::Expired:
            return answer(EndpointResult::Refuse("login expired", kSessionExpiredCode));
        case Caller::Accepted:
            break;
    }
    return answer(handled.result);
}

std::optional<Fault> LocalServer::ArmedFault(std::string_view fullPath) {
    if (fullPath.substr(0, kPathPrefix.size()) != kPathPrefix) return std::nullopt;
    std::optional<Fault> fault;
    // The count is taken in its own transaction, finished before the request is handled, so a
    // fault is used up even if the request is then refused.
    db_->ReadingTransaction([&] { fault = LocalFaults::Take(*db_, fullPath.substr(kPathPrefix.size())); });
    return fault;
}

namespace {

// The reply as it goes out: the envelope as JSON, or the bare status.
DoorReply Delivered(LocalReply reply) {
    DoorReply delivered{.status = reply.status};
    if (reply.status == 200) {
        delivered.contentType = "application/json";
        delivered.body = std::move(reply.text);
    }
    return delivered;
}

// The reply of a request the server has acted on, spoilt as the armed fault says.
DoorReply Spoil(const Fault& fault, LocalReply reply) {
    switch (fault.kind) {
        case FaultKind::Cut: {
            DoorReply cut = Delivered(std::move(reply));
            // The door announces one byte more than the body, sends half and closes: of 100 bytes,
            // 101 are announced and 50 sent.
            cut.cutHalfway = true;
            return cut;
        }
        case FaultKind::Delay:
            std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
            break;
        case FaultKind::Rubbish:
            // The status is 200 although the page speaks of a 502, so the client has to notice
            // from the body. Even a 401 is replaced by it.
            return DoorReply{.status = 200, .contentType = "text/html", .body = LocalFaults::RubbishReply()};
        // Refuse was answered in Route before Answer ran, and the error of a Fail is already in
        // the envelope.
        case FaultKind::Refuse:
        case FaultKind::Fail:
            break;
    }
    return Delivered(std::move(reply));
}

}  // namespace

bool LocalServer::Start(std::string* error) {
    impl_->door = std::make_unique<ServerDoor>(options_.door,
                                               [this](const DoorRequest& request) { return Route(request); });
    if (!impl_->door->Start(options_.port, error)) {
        impl_->door.reset();
        port_ = 0;
        return false;
    }
    // Read back from the door, since with option 0 the system picks the port.
    port_ = impl_->door->Port();
    return true;
}

// The requests of the game (with any fault armed for them) and the web sign-in page.
DoorReply LocalServer::Route(const DoorRequest& request) {
    const HttpHead& head = request.head;
    if (head.method == "POST" && head.path.starts_with(std::string(kPathPrefix) + "/")) {
        ++requests_;
        {
            // The lock covers just the count; held further, it would make requests queue behind
            // one that sleeps.
            std::lock_guard lock(impl_->countsMutex);
            ++impl_->countsByPath[head.path.substr(kPathPrefix.size())];
        }
        std::optional<Fault> fault = ArmedFault(head.path);
        // Returns before Answer, so the reply delay from the controls does not apply, though the
        // request has been counted.
        if (fault && fault->kind == FaultKind::Refuse) return DoorReply{.status = kUnavailableStatus};
        const bool failed = fault && fault->kind == FaultKind::Fail;
        LocalReply reply =
            Answer(head.path, head.Header("Authorization"), request.body, request.bodyTooLarge, failed);
        return fault ? Spoil(*fault, std::move(reply)) : Delivered(std::move(reply));
    }
    // The web sign-in page, opened in the browser rather than called by the client.
    if (head.method == "GET" && head.path == SignInPage::kPath) {
        ++requests_;
        SignInPage page;
        db_->Transaction([&] {
            page = SignInPage::Answer(*db_, head.QueryValue("gamerId"), head.QueryValue("appleUser"));
        });
        DoorReply answered{
            .status = page.status, .contentType = "text/html; charset=utf-8", .body = page.html};
        if (!page.location.empty()) answered.headers.emplace_back("Location", page.location);
        return answered;
    }
    return DoorReply{.status = kNotFoundStatus};
}

// Waits for requests in progress, so it must not be called from a handler: a worker cannot join
// itself. A second call does nothing, because the door then has no thread to join.
void LocalServer::Stop() {
    if (impl_->door) impl_->door->Stop();
}

// `path` is given without "/v1". One not yet requested gives 0 and is not added to the map.
int LocalServer::RequestCount(std::string_view path) const {
    std::lock_guard lock(impl_->countsMutex);
    const auto found = impl_->countsByPath.find(path);
    return found == impl_->countsByPath.end() ? 0 : found->second;
}

bool LocalServer::IsRunning() const { return impl_->door && impl_->door->IsRunning(); }

// Meaningful once Start has succeeded; until then the port in it is 0.
std::string LocalServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(kPathPrefix);
}

}  // namespace cb::local
