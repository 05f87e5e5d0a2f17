// The endpoints of the local server. Each family registers its paths from its own file:
//
//     const EndpointRegistration kSave({"/gameData/save", Access::Account, &Save});
//
// A handler sees the request's JSON body, the signed-in account (for account paths) and the
// store, inside the request's transaction; it answers the envelope's data or a refusal. Whether a
// path travels plain or ciphered is no family's choice: the path says (core/data/wire_forms.h).
#pragma once
#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/json.h"
#include "engine/values/date_time.h"
#include "localserver/checked_values.h"

namespace cb::local {

class LocalDatabase;

enum class Access { Open, Account };

// What the families refuse with; the codes 101, 601 and 9997 belong to the stops.
struct Refusal {
    int code = 400;
    std::string message;
    std::string localizeKey;  // the text key a client shows for it; empty for most families
};

struct EndpointContext {
    LocalDatabase& db;
    const engine::Json& body;
    std::string gamerId;   // the signed-in account on account paths
    engine::DateTime now;  // the server's clock, which a developer may move
    std::string systemCountry;
    bool developmentSwitch = false;
    uint64_t idSeed = 0;  // LocalServerOptions::idSeed
};

// Data for the envelope, or a refusal (the envelope then has hasError set).
struct EndpointResult {
    engine::Json data;
    std::optional<Refusal> refusal;

    static EndpointResult Data(engine::Json data) { return {std::move(data), std::nullopt}; }
    static EndpointResult Refuse(std::string message, int code = 400) {
        return {engine::Json(), Refusal{code, std::move(message)}};
    }
    static EndpointResult Refuse(int code, std::string message, std::string localizeKey) {
        return {engine::Json(), Refusal{code, std::move(message), std::move(localizeKey)}};
    }
};

using EndpointHandler = std::function<EndpointResult(EndpointContext&)>;

struct Endpoint {
    std::string path;  // below "/v1"
    Access access = Access::Account;
    EndpointHandler handler;
    // Members whose texts may be longer, or must be shorter, than `kMaxTextBytes`: the server
    // refuses a body past them before the handler sees it (checked_values.h).
    std::vector<TextLimit> textLimits = {};
    // The family that registered the path: its file's name under families/ ("guild_chat").
    std::string family = {};
};

class LocalEndpoints {
public:
    // `where` names the family, unless the endpoint names one.
    static void Register(Endpoint endpoint, std::source_location where = std::source_location::current());
    static const Endpoint* Find(std::string_view path);
    // Every registered path, in order; with a family, only that family's.
    static std::vector<std::string> Paths(std::string_view family = {});
    // Tables the families create when a store opens.
    static void RegisterSchema(std::string sql);
    static const std::vector<std::string>& Schemas();
};

struct EndpointRegistration {
    explicit EndpointRegistration(Endpoint endpoint,
                                  std::source_location where = std::source_location::current()) {
        LocalEndpoints::Register(std::move(endpoint), where);
    }
};

struct SchemaRegistration {
    explicit SchemaRegistration(std::string sql) { LocalEndpoints::RegisterSchema(std::move(sql)); }
};

// Reads a text member of a body; numbers are taken as their text.
std::string TextOf(const engine::Json& body, std::string_view key);
// An ISO text of a date in UTC, ending in Z.
std::string IsoText(engine::DateTime time);

}  // namespace cb::local
