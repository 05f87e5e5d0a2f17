// Saved documents: stored as JSON text per account and key, handed back as objects. Also the
// day's horde buffs and other players' public profile snapshots.
#include <fmt/format.h>

#include "localserver/families/horde_tables.h"
#include "localserver/families/stored_wallet.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"
#include "localserver/server_door.h"

namespace cb::local {
namespace {

constexpr size_t kMaxKeyLength = 64;
// The only document of another player that anyone may read.
constexpr std::string_view kPublicProfileKey = "rankingprofile";
constexpr std::string_view kStoredEntranceField = "luckyDungeonEntrance";
constexpr std::string_view kServerEntranceField = "luckyEntrance";

const SchemaRegistration kDocuments(R"(
CREATE TABLE IF NOT EXISTS documents (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    key TEXT NOT NULL,
    data TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    PRIMARY KEY (gamer_id, key));
)");

bool IsValidKey(const std::string& key) {
    if (key.empty() || key.size() > kMaxKeyLength) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// A document arrives as JSON text and is stored as it came: every read parses it again, so writing
// it out anew would only cost a save the time. Anything that is not a JSON object is refused, and so
// is one holding a number past double range, which would load back as null.
std::optional<std::string> DocumentText(const engine::Json& value) {
    if (!value.IsString()) return std::nullopt;
    try {
        const engine::Json document = engine::Json::Parse(value.AsString());
        if (document.IsObject() && HoldsOnlyFiniteNumbers(document)) return value.AsString();
    } catch (const engine::JsonError&) {
    }
    return std::nullopt;
}

// The wallet as the game saves it, but holding what only the server pays and takes as the stored
// wallet holds it.
std::string WalletAsKept(EndpointContext& context, const std::string& text) {
    engine::Json saved = engine::Json::Parse(text);
    if (!KeepServerCurrencies(saved, StoredWallet(context.db, context.gamerId))) return text;
    return saved.Dump();
}

void Store(EndpointContext& context, const std::string& key, const std::string& document) {
    const std::string text = key == kWalletKey ? WalletAsKept(context, document) : document;
    context.db
        .Prepare(
            "INSERT INTO documents (gamer_id, key, data, updated_at) VALUES (?, ?, ?, ?) "
            "ON CONFLICT(gamer_id, key) DO UPDATE SET data = excluded.data, updated_at = excluded.updated_at")
        .Bind(1, context.gamerId)
        .Bind(2, key)
        .Bind(3, text)
        .Bind(4, IsoText(context.now))
        .Run();
}

std::optional<engine::Json> Load(LocalDatabase& db, std::string_view gamerId, std::string_view key) {
    auto read = db.Prepare("SELECT data FROM documents WHERE gamer_id = ? AND key = ?");
    read.Bind(1, gamerId).Bind(2, key);
    if (!read.Step()) return std::nullopt;
    return engine::Json::Parse(read.Text(0));
}

EndpointResult Save(EndpointContext& context) {
    std::string key = TextOf(context.body, "key");
    if (!IsValidKey(key)) return EndpointResult::Refuse("a save key is letters, digits and _");
    auto text = DocumentText(context.body["data"]);
    if (!text) return EndpointResult::Refuse("data must be a JSON object as text");
    Store(context, key, *text);
    return EndpointResult::Data(engine::Json::MakeObject());
}

EndpointResult SaveAll(EndpointContext& context) {
    const engine::Json& all = context.body["allData"];
    if (!all.IsArray() || all.empty()) return EndpointResult::Refuse("allData must be a list of documents");
    // Check every document before storing any, so a bad one changes nothing.
    std::vector<std::pair<std::string, std::string>> documents;
    for (const engine::Json& element : all.AsArray()) {
        if (!element.IsObject() || element.size() != 1)
            return EndpointResult::Refuse("each element holds one document");
        const auto& [key, value] = *element.AsObject().begin();
        auto text = DocumentText(value);
        if (!IsValidKey(key) || !text) return EndpointResult::Refuse("bad document " + key);
        documents.emplace_back(key, *text);
    }
    for (const auto& [key, text] : documents) Store(context, key, text);
    return EndpointResult::Data(engine::Json::MakeObject());
}

EndpointResult LoadAll(EndpointContext& context) {
    engine::Json items = engine::Json::MakeArray();
    auto read = context.db.Prepare("SELECT key, data FROM documents WHERE gamer_id = ? ORDER BY key");
    read.Bind(1, context.gamerId);
    while (read.Step()) {
        engine::Json item = engine::Json::MakeObject();
        item["key"] = read.Text(0);
        item["data"] = engine::Json::Parse(read.Text(1));
        items.Push(std::move(item));
    }
    return EndpointResult::Data(std::move(items));
}

// The document wrapped as `data` inside `data`.
engine::Json Wrapped(std::optional<engine::Json> document) {
    engine::Json data = engine::Json::MakeObject();
    data["data"] = document ? std::move(*document) : engine::Json::MakeObject();
    return data;
}

// The stored wallet in the shape of the server's own wallet, which names one field differently; the
// client's reload of the wallet would read that field as 0 otherwise.
std::optional<engine::Json> AsServerWallet(std::optional<engine::Json> wallet) {
    if (!wallet || !wallet->IsObject()) return wallet;
    if (const engine::Json* entrance = wallet->Find(kStoredEntranceField)) {
        engine::Json copy = *entrance;
        (*wallet)[kServerEntranceField] = std::move(copy);
    }
    return wallet;
}

EndpointResult LoadOne(EndpointContext& context) {
    std::string key = TextOf(context.body, "key");
    if (!IsValidKey(key)) return EndpointResult::Refuse("a save key is letters, digits and _");
    std::optional<engine::Json> document = Load(context.db, context.gamerId, key);
    if (key == kWalletKey) document = AsServerWallet(std::move(document));
    return EndpointResult::Data(Wrapped(std::move(document)));
}

EndpointResult OtherGamerData(EndpointContext& context) {
    if (TextOf(context.body, "key") != kPublicProfileKey)
        return EndpointResult::Refuse("only the ranking profile is public", 403);
    return EndpointResult::Data(
        Wrapped(Load(context.db, TextOf(context.body, "gamerId"), kPublicProfileKey)));
}

// Three different buffs of the buff table a day, the same for everyone on that day.
EndpointResult Refresh(EndpointContext& context) {
    engine::Json buffs = engine::Json::MakeArray();
    for (int32_t id : HordeBuffIdsOfDay(context.now)) buffs.Push(id);
    engine::Json data = engine::Json::MakeObject();
    data["dailyHordeBuff"] = std::move(buffs);
    return EndpointResult::Data(std::move(data));
}

// A document's text is as long as the body that brings it may be.
constexpr std::size_t kDocumentBytes = DoorLimits::kDefaultMaxBodyBytes;

const EndpointRegistration kSave({"/gameData/save", Access::Account, &Save, {{"data", kDocumentBytes}}});
const EndpointRegistration kSaveAll(
    {"/gameData/saveAll", Access::Account, &SaveAll, {{"allData", kDocumentBytes}}});
const EndpointRegistration kLoadAll({"/gameData/loadAll", Access::Account, &LoadAll});
const EndpointRegistration kLoad({"/gameData/load", Access::Account, &LoadOne});
const EndpointRegistration kOther({"/gameData/getOtherGamerData", Access::Account, &OtherGamerData});
const EndpointRegistration kRefresh({"/game/refresh", Access::Account, &Refresh});

}  // namespace
}  // namespace cb::local
