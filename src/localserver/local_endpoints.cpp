/*
 * Holds the process's table of endpoints by path and its list of schema texts, both filled through
 * registration objects and read back by lookup. Neither has a lock, so registration must be over
 * before several threads read.
 */
#include "localserver/local_endpoints.h"

#include <map>

namespace cb::local {
namespace {

// The transparent comparison lets Find search with a string_view without building a string.
std::map<std::string, Endpoint, std::less<>>& Table() {
    static std::map<std::string, Endpoint, std::less<>> table;
    return table;
}

std::vector<std::string>& SchemaList() {
    static std::vector<std::string> schemas;
    return schemas;
}

// The file's name without its folder and extension.
std::string FileStem(std::string_view file) {
    // Without a slash, npos + 1 wraps to 0 and the whole name stays; "families/guild_chat.cpp"
    // gives "guild_chat".
    file = file.substr(file.find_last_of('/') + 1);
    return std::string(file.substr(0, file.find('.')));
}

}  // namespace

void LocalEndpoints::Register(Endpoint endpoint, std::source_location where) {
    if (endpoint.family.empty()) endpoint.family = FileStem(where.file_name());
    // Copied first, because the move below empties the endpoint; a path registered twice keeps the
    // later one.
    std::string path = endpoint.path;
    Table()[path] = std::move(endpoint);
}

const Endpoint* LocalEndpoints::Find(std::string_view path) {
    auto found = Table().find(path);
    return found == Table().end() ? nullptr : &found->second;
}

std::vector<std::string> LocalEndpoints::Paths(std::string_view family) {
    std::vector<std::string> paths;
    for (const auto& [path, endpoint] : Table())
        if (family.empty() || endpoint.family == family) paths.push_back(path);
    return paths;
}

void LocalEndpoints::RegisterSchema(std::string sql) { SchemaList().push_back(std::move(sql)); }

const std::vector<std::string>& LocalEndpoints::Schemas() { return SchemaList(); }

std::string TextOf(const engine::Json& body, std::string_view key) {
    const engine::Json* value = body.Find(key);
    // A missing member, a null and an empty text all read as empty.
    if (!value || value->IsNull()) return {};
    return value->IsString() ? value->AsString() : value->Dump();
}

std::string IsoText(engine::DateTime time) { return *time.Format("yyyy-MM-dd'T'HH:mm:ss.fff'Z'"); }

}  // namespace cb::local
