// A few requests in a row to one family of the local server, from two accounts and from nobody.
// A store takes some 50 ms to make, so one serves a run of inputs before a new one takes over: a
// finding names the request that failed, which may need what earlier inputs stored. CB_FUZZ_FAMILY names the
// family (its file under src/localserver/families/; CB_FUZZ_FAMILY=list prints them); without it every path
// is in reach. Each request is answered with an envelope, or 401 when it names no account, and never with the
// server's own failure: a body may be refused, but no body, and nothing the other account stored, may make a
// handler fail.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "core/data/sv_crypt.h"
#include "core/data/wire_forms.h"
#include "engine/records/json.h"
#include "fuzz/fuzz_input.h"
#include "localserver/families/stored_wallet.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"
#include "localserver/local_server.h"

namespace {

constexpr const char* kKey = "T3stKey-16chars!";
constexpr int kMaxRequests = 8;
constexpr int kServerFailure = 500;
constexpr int kInputsPerStore = 2000;

std::string Sealed(const std::string& path, const std::string& text) {
    return cb::WireFormOf(path) == cb::WireForm::Plain
               ? text
               : cb::SVCrypt::AESEncrypt256(text, kKey, cb::SVCrypt::kIvSize);
}

std::string Opened(const std::string& path, const std::string& text) {
    return cb::WireFormOf(path) == cb::WireForm::Plain
               ? text
               : cb::SVCrypt::AESDecrypt256(text, kKey, cb::SVCrypt::kIvSize);
}

std::vector<std::string>& FamilyPaths() {
    static std::vector<std::string> paths;
    return paths;
}

// The store and its two players, each holding a stored wallet, and one guild that both are in, so
// that the guild's paths reach past their membership checks.
struct World {
    cb::local::LocalServer server{cb::local::LocalServerOptions{
        .encryptKey = kKey, .developmentSwitch = true, .country = "KR", .idSeed = 7}};
    std::string tokens[2];

    engine::Json Call(int who, const std::string& path, const std::string& body) {
        auto reply = server.Answer("/v1" + path, who < 2 ? "Bearer " + tokens[who] : "", Sealed(path, body));
        return engine::Json::Parse(Opened(path, reply.text));
    }

    World() {
        for (int i = 0; i < 2; ++i) {
            const std::string login =
                R"({"platform_type":"GUEST","platform_data":"fuzz-)" + std::to_string(i) + "\"}";
            const engine::Json user = Call(2, "/account/createAccountOrLogin", login)["data"]["userData"];
            tokens[i] = user["access_token"].AsString();
            const std::string wallet =
                R"({"gold":5000,"gem":5000,"additionalCurrencies":[{"currencyType":1,)"
                R"("amount":5000},{"currencyType":2,"amount":5000},{"currencyType":1303,"amount":3}]})";
            engine::Json save = engine::Json::MakeObject();
            save["key"] = "currency";
            save["data"] = wallet;
            Call(i, "/gameData/save", save.Dump());
            // The guild coins are the server's to pay: set as an operator sets them.
            cb::local::LocalDatabase& db = server.Database();
            db.Transaction([&] {
                cb::local::SetStoredCurrency(db, user["gamerId"].AsString(), cb::local::kGuildCoins, 5000,
                                             engine::DateTime::SystemUtcNow());
            });
        }
        const engine::Json founded =
            Call(0, "/guild/createGuild", R"({"guild_name":"Fuzz","guild_icon":1,"join_type":"FREE"})");
        const engine::Json* guild = founded["data"].IsObject() ? founded["data"].Find("guild") : nullptr;
        if (!guild) return;
        Call(1, "/guild/joinGuild", R"({"guild_idx":)" + (*guild)["guild_idx"].Dump() + "}");
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* family = std::getenv("CB_FUZZ_FAMILY");
    if (family && std::string_view(family) == "list") {
        std::set<std::string> families;
        for (const std::string& path : cb::local::LocalEndpoints::Paths())
            families.insert(cb::local::LocalEndpoints::Find(path)->family);
        for (const std::string& name : families) std::printf("%s\n", name.c_str());
        std::exit(0);
    }
    FamilyPaths() = cb::local::LocalEndpoints::Paths(family ? family : "");
    if (FamilyPaths().empty()) {
        std::fprintf(stderr, "no family named %s\n", family);
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string>& paths = FamilyPaths();
    cb::fuzz::FuzzInput input(data, size);
    static std::unique_ptr<World> kept;
    static int served = 0;
    if (!kept || ++served % kInputsPerStore == 0) kept = std::make_unique<World>();
    World& world = *kept;
    for (int i = 0; i < kMaxRequests && !input.Rest().empty(); ++i) {
        const uint8_t who = input.Byte() % 3;  // the first account, the second, or nobody
        const std::string& path = paths[input.Byte() % paths.size()];
        const std::string body(input.Line());
        const std::string authorization = who < 2 ? "Bearer " + world.tokens[who] : std::string();
        const cb::local::LocalReply reply =
            world.server.Answer("/v1" + path, authorization, Sealed(path, body));
        if (reply.status == 401) continue;  // nobody, or an account withdrawn or banned meanwhile
        if (reply.status != 200) std::abort();
        const engine::Json envelope = engine::Json::Parse(Opened(path, reply.text));
        if (envelope["code"].AsInt() == kServerFailure) {
            std::fprintf(stderr, "%s failed for account %d on %s\n", path.c_str(), who, body.c_str());
            std::abort();
        }
    }
    return 0;
}
