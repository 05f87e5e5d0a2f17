#include "core/time/server_time_request.h"

#include "core/managers/managers.h"
#include "engine/app/reset_registry.h"
#include "server/network_prompts.h"
#include "server/server_manager.h"

namespace cb {
namespace {

engine::Resettable<std::optional<ServerTimeRequest::Stand>> s_stand("server time stand-in");

engine::Task<std::optional<engine::DateTime>> FetchFromServer(engine::Ref<ServerManager> server) {
    ServerReply<> reply = co_await server->GetServerTimeDirectAsync();
    if (!reply) co_return std::nullopt;
    co_return ServerTimeRequest::TimeOfReply(reply->hasError, reply->utcTimeString, reply->utcTime);
}

}  // namespace

void ServerTimeRequest::StandInForTesting(std::optional<Stand> stand) { s_stand = std::move(stand); }

bool ServerTimeRequest::HasServer() { return s_stand->has_value() || Managers::Find<ServerManager>(); }

bool ServerTimeRequest::CanRequest() { return HasServer() && NetworkPrompts::HasConnectedNetwork(); }

std::optional<engine::DateTime> ServerTimeRequest::TimeOfReply(bool hasError,
                                                               const std::string& utcTimeString,
                                                               int64_t utcTime) {
    if (hasError) return std::nullopt;
    // A time read as Unspecified is only labelled UTC, so 10:00 stays 10:00; the other kinds are
    // converted to UTC.
    if (!utcTimeString.empty())
        if (auto parsed = engine::DateTime::ParseIso(utcTimeString))
            return parsed->Kind() == engine::DateTimeKind::Unspecified
                       ? parsed->WithKind(engine::DateTimeKind::Utc)
                       : parsed->ToUniversalTime();
    if (utcTime > 0) return engine::DateTime::FromUnixSeconds(utcTime);
    return std::nullopt;
}

engine::Task<std::optional<engine::DateTime>> ServerTimeRequest::FetchAsync() {
    if (s_stand->has_value())
        return engine::Task<std::optional<engine::DateTime>>::FromResult((*s_stand)->fetch());
    auto server = Managers::Find<ServerManager>();
    if (!server) return engine::Task<std::optional<engine::DateTime>>::FromResult(std::nullopt);
    return FetchFromServer(server);
}

engine::Task<bool> ServerTimeRequest::AskToRetryAsync() {
    if (s_stand->has_value()) return engine::Task<bool>::FromResult((*s_stand)->askToRetry());
    if (!NetworkPrompts::HasConnectedNetwork()) return NetworkPrompts::ShowNetworkErrorPopupAndWaitAsync();
    return NetworkPrompts::ShowNetworkTimeoutPopupAsync();
}

void ServerTimeRequest::ShowWaitingOverlay(bool show, const std::string& text) {
    // The server-waiting overlay belongs to the screen framework, which does not offer it yet.
}

}  // namespace cb
