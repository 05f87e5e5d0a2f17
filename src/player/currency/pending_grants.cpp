/*
 * Keeps the requests as one JSON list under a single settings key; each change reads the whole
 * list, edits it and writes it back. A Begin method adds an entry and returns its id before the
 * caller sends anything. The reply then goes to Apply, which credits the wallet under that id, or
 * to Forget, which removes the entry. A credited entry stays until SettleAsync finds its id among
 * the wallet's grant ids. SettleAsync sends the account's other entries again one by one, trying
 * the registered askers before the built-in paths.
 */
#include "player/currency/pending_grants.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <random>

#include "core/managers/managers.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "player/currency/currency_manager.h"
#include "server/request_ids.h"
#include "server/server_manager.h"
#include "server/services/game_data_records.h"
#include "server/services/mail_records.h"

namespace cb {

namespace {

// These keys are the format on the device: FromJson must read the same ones, and renaming one
// would strand the requests already written down.
engine::Json ToJson(const PendingGrants::Request& request) {
    engine::Json json = engine::Json::MakeObject();
    json["requestId"] = request.requestId;
    json["gamerId"] = request.gamerId;
    json["path"] = request.path;
    json["arguments"] = request.arguments;
    return json;
}

// An entry whose id, account or path is not a string gives nothing, and All() passes over that
// entry alone. The arguments are taken unchecked; the built-in paths check them when they send.
std::optional<PendingGrants::Request> FromJson(const engine::Json& json) {
    const engine::Json& id = json["requestId"];
    const engine::Json& gamer = json["gamerId"];
    const engine::Json& path = json["path"];
    if (!id.IsString() || !gamer.IsString() || !path.IsString()) return std::nullopt;
    return PendingGrants::Request{id.AsString(), gamer.AsString(), path.AsString(), json["arguments"]};
}

// Values that are not strings are left out: ["a", 5, "b"] gives "a" and "b", and anything but an
// array gives an empty list.
std::vector<std::string> TextsOf(const engine::Json& list) {
    std::vector<std::string> texts;
    if (list.IsArray())
        for (const engine::Json& value : list.AsArray())
            if (value.IsString()) texts.push_back(value.AsString());
    return texts;
}

std::string TextOf(const engine::Json& value) { return value.IsString() ? value.AsString() : std::string(); }

// A static inside the function is built on first use, so a feature can register its asker even
// during static initialisation.
std::map<std::string, PendingGrants::Asker, std::less<>>& Askers() {
    static std::map<std::string, PendingGrants::Asker, std::less<>> askers;
    return askers;
}

// The written-down request sent again under its own id.
engine::Task<std::optional<std::vector<RewardItem>>> SendAgainAsync(engine::Ref<ServerManager> server,
                                                                    PendingGrants::Request request) {
    if (auto asker = Askers().find(request.path); asker != Askers().end()) {
        // Copied into this coroutine's frame, because AskAgainWith may replace the map's entry
        // while the reply is awaited, and the running asker may still need its captures.
        PendingGrants::Asker ask = asker->second;
        co_return co_await ask(request);
    }
    const engine::Json& arguments = request.arguments;
    if (request.path == PendingGrants::kReceiveMail)
        co_return PendingGrants::Settlement(
            co_await server->ReceiveMailAsync(TextOf(arguments["mail_uuid"]), request.requestId));
    if (request.path == PendingGrants::kReceiveAllMail)
        co_return PendingGrants::Settlement(
            co_await server->ReceiveAllMailAsync(TextsOf(arguments["mail_uuid_list"]), request.requestId));
    if (request.path == PendingGrants::kUseCoupon)
        co_return PendingGrants::Settlement(
            co_await server->UseCouponAsync(TextOf(arguments["coupon_number"]), request.requestId));
    // A feature's path that no feature asks again for this run: it waits for a run that does.
    co_return std::nullopt;
}

}  // namespace

std::vector<PendingGrants::Request> PendingGrants::All() {
    std::vector<Request> requests;
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return requests;
    const std::string text = settings->GetString(kStoreKey);
    if (text.empty()) return requests;
    try {
        engine::Json list = engine::Json::Parse(text);
        if (list.IsArray())
            for (const engine::Json& each : list.AsArray())
                if (auto request = FromJson(each)) requests.push_back(std::move(*request));
    } catch (const engine::JsonError& error) {
        engine::Log::Warn("the pending grants could not be read: {}", error.what());
    }
    return requests;
}

// Replaces the whole list, so callers start from All(); anything else would drop the requests of
// other accounts too.
void PendingGrants::Store(const std::vector<Request>& requests) {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    if (!store) return;
    engine::KeyValueStore& settings = *store;
    if (requests.empty()) {
        settings.DeleteKey(kStoreKey);
    } else {
        engine::Json list = engine::Json::MakeArray();
        for (const Request& request : requests) list.Push(ToJson(request));
        settings.SetString(kStoreKey, list.Dump());
    }
    // Now, not at the end of the frame: the request goes out next, and a kill may follow it.
    settings.Flush();
}

std::string PendingGrants::Begin(std::string_view path, engine::Json arguments) {
    // The account is written down with the request so that SettleAsync asks again only while the
    // same account is signed in.
    Request request{NewRequestId(), ServerManager::CurrentGamerIdOrEmpty(), std::string(path),
                    std::move(arguments)};
    std::vector<Request> requests = All();
    requests.push_back(request);
    Store(requests);
    return request.requestId;
}

std::string PendingGrants::BeginReceiveMail(const std::string& mailUuid) {
    engine::Json arguments = engine::Json::MakeObject();
    arguments["mail_uuid"] = mailUuid;
    return Begin(kReceiveMail, std::move(arguments));
}

std::string PendingGrants::BeginReceiveAllMail(const std::vector<std::string>& mailUuidList) {
    engine::Json arguments = engine::Json::MakeObject();
    // Refers to the array inside `arguments`, so the pushes fill it in place; it must not be used
    // once `arguments` has been moved.
    engine::Json& list = arguments["mail_uuid_list"] = engine::Json::MakeArray();
    for (const std::string& id : mailUuidList) list.Push(id);
    return Begin(kReceiveAllMail, std::move(arguments));
}

std::string PendingGrants::BeginUseCoupon(const std::string& couponNumber) {
    engine::Json arguments = engine::Json::MakeObject();
    arguments["coupon_number"] = couponNumber;
    return Begin(kUseCoupon, std::move(arguments));
}

std::string PendingGrants::BeginFeatureGrant(std::string_view path, engine::Json arguments) {
    return Begin(path, std::move(arguments));
}

// A second call for a path replaces the first asker. Register before SettleAsync reaches the path,
// or its requests wait for another launch.
void PendingGrants::AskAgainWith(std::string_view path, Asker asker) {
    Askers().insert_or_assign(std::string(path), std::move(asker));
}

void PendingGrants::Apply(const std::vector<RewardItem>& items, const std::string& requestId) {
    if (items.empty()) {
        Forget(requestId);
        return;
    }
    // No wallet to take the grant (the game is closing): it stays written down for the next launch.
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return;
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;
    // The request is not forgotten here: the wallet's next save can still be lost, and the
    // written-down entry covers that gap.
    wallet->ApplyChangedItemRewards(items, chips, equipment, requestId);
}

void PendingGrants::Forget(const std::string& requestId) {
    if (requestId.empty()) return;
    std::vector<Request> requests = All();
    const auto gone = std::remove_if(requests.begin(), requests.end(),
                                     [&](const Request& request) { return request.requestId == requestId; });
    // An unknown id changes nothing, which spares the write and the flush.
    if (gone == requests.end()) return;
    requests.erase(gone, requests.end());
    Store(requests);
}

// Sorts the list into three groups. For account A with r1 (A, held by the wallet), r2 (A, not
// held) and r3 (account B), r1 is dropped, r2 and r3 are kept, and only r2 is asked again.
engine::Task<> PendingGrants::SettleAsync() {
    auto wallet = Managers::Find<CurrencyManager>();
    const std::string gamerId = ServerManager::CurrentGamerIdOrEmpty();
    if (!wallet || gamerId.empty()) co_return;
    // Used only before the first co_await: the grants applied further down add ids to the wallet.
    const std::vector<std::string>& held = wallet->GrantIds();
    auto isHeld = [&](const Request& request) {
        return std::find(held.begin(), held.end(), request.requestId) != held.end();
    };
    std::vector<Request> kept;
    std::vector<Request> askAgain;
    for (Request& request : All()) {
        if (request.gamerId != gamerId) {
            kept.push_back(std::move(request));
        } else if (!isHeld(request)) {
            // The copy must come before the move, which leaves `request` emptied.
            askAgain.push_back(request);
            kept.push_back(std::move(request));
        }
    }
    // Written before anything is sent: a kill during the asking leaves the open requests on the
    // device, and Forget inside AskAgainAsync works on this new list.
    Store(kept);
    for (Request& request : askAgain) co_await AskAgainAsync(std::move(request));
}

engine::Task<> PendingGrants::AskAgainAsync(Request request) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    std::optional<std::vector<RewardItem>> items = co_await SendAgainAsync(server, request);
    // No answer, or no wallet left to take one (the game is closing): the request stays written
    // down for the next launch.
    auto wallet = Managers::Find<CurrencyManager>();
    if (!items || !wallet) co_return;
    // An empty list is an answer and settles the request, unlike the missing value above, which
    // keeps it.
    if (items->empty()) {
        engine::Log::Info("a pending grant brought nothing: {} {}", request.path, request.requestId);
        Forget(request.requestId);
        co_return;
    }
    engine::Log::Info("a pending grant reached the wallet: {} {}", request.path, request.requestId);
    // The id goes into the wallet with the items; the request is forgotten at the launch that finds
    // it in the stored wallet.
    Apply(*items, request.requestId);
}

}  // namespace cb
