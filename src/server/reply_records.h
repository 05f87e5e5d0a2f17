// Every record that a reply is read into, registered as a service first reads it: the reply fuzzer
// reaches each one through this list, so a new record is fuzzed without a line of its own.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "engine/records/record_json.h"
#include "server/server_response.h"

namespace cb {

// Reads an envelope into the record and writes it back out; none when it does not fit.
using ReplyRecordReader = std::optional<engine::Json> (*)(const engine::Json& envelope);

// The readers by the record's name ("cb::GuildGetMyResponse", "std::vector<cb::Item>").
std::map<std::string, ReplyRecordReader, std::less<>>& ReplyRecordReaders();

namespace detail {

template <typename T>
constexpr std::string_view RecordName() {
    std::string_view name = __PRETTY_FUNCTION__;
    name.remove_prefix(name.find("T = ") + 4);
    return name.substr(0, name.find_first_of(";]"));
}

template <typename T>
std::optional<engine::Json> ReadAndWrite(const engine::Json& envelope) {
    try {
        return engine::ToJson(engine::FromJson<ServerResponse<T>>(envelope));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <typename T>
struct ReplyRecordRegistration {
    static inline const bool kRegistered =
        ReplyRecordReaders().emplace(std::string(RecordName<T>()), &ReadAndWrite<T>).second;
};

}  // namespace detail

// Named where a reply is read into T, which registers T.
template <typename T>
void RegisterReplyRecord() {
    (void)detail::ReplyRecordRegistration<T>::kRegistered;
}

}  // namespace cb
