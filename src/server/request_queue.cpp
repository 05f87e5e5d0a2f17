#include "server/request_queue.h"

#include <algorithm>

#include "engine/app/reset_registry.h"
#include "engine/app/startup.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/tasks/waits.h"
#include "server/network_prompts.h"
#include "server/server_dialogs.h"
#include "server/server_settings.h"
#include "server/server_stops.h"
#include "server/wire_format.h"

namespace cb {
namespace {

// Failed attempts since the last reset give the pause in seconds before the next one; the count
// wraps back to 0 at this many.
constexpr int kPauseCycle = 5;

const engine::StartupRegistration kInit("server request queue", [] {
    RequestQueue::Init();
    ServerStops::ResetGuards();
});
// The game's end (a quit, a relaunch, a test's end) takes the queue with it, and so its client's
// idle connections: a local server stopped next would otherwise wait a second for each to time out.
const engine::ResetRegistration kDrop("server request queue", [] { RequestQueue::Drop(); });

}  // namespace

RequestQueue::State::State() : http(std::make_unique<engine::HttpClient>()) {}
RequestQueue::State::~State() = default;

void RequestQueue::Init() {
    delete state_;
    state_ = new State();
}

void RequestQueue::Drop() {
    delete state_;
    state_ = nullptr;
}

bool RequestQueue::ProcessingNetworkPacket() { return state_ && state_->_processingNetworkPacket; }
int RequestQueue::PendingRequestCount() {
    return state_ ? static_cast<int>(state_->_httpRequests.size()) : 0;
}
int RequestQueue::LastSequence() { return state_ ? state_->_packetSeq : 0; }

bool RequestQueue::HasEntry(int sequence) {
    return state_ && std::any_of(state_->_httpRequests.begin(), state_->_httpRequests.end(),
                                 [&](const Entry& e) { return e.sequence == sequence; });
}

void RequestQueue::RemoveRequestFromQueue(int sequence) {
    if (!state_) return;
    auto& entries = state_->_httpRequests;
    auto found =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.sequence == sequence; });
    if (found != entries.end()) entries.erase(found);
    if (entries.empty()) state_->_processingNetworkPacket = false;
}

void RequestQueue::Clear() {
    if (!state_) return;
    state_->_httpRequests.clear();
    state_->_processingNetworkPacket = false;
}

engine::Task<QueueResult> RequestQueue::RequestApiInternalAsync(ApiCall call) {
    if (!NetworkPrompts::HasConnectedNetwork()) {
        if (call.silentMode) co_return QueueResult{std::nullopt, NoReplyReason::NoNetwork};
        co_await NetworkPrompts::InfinityWaitNetworkConnectFlow();
    }
    co_await engine::EndOfFrame();
    if (!call.skipQueueWait) {
        while (state_ && !state_->_httpRequests.empty()) co_await engine::EndOfFrame();
    }
    if (!state_) throw std::logic_error("the request queue is used before start-up made it");
    // Admission: numbering and entering happen in one step, so no other request slips in between.
    int sequence = ++state_->_packetSeq;
    state_->_processingNetworkPacket = true;
    if (call.body.IsNull()) call.body = engine::Json::MakeObject();
    WireFormat::AddBaseField(call.body);
    state_->_httpRequests.push_back({sequence, call.body, call.url});
    try {
        co_return co_await RunAttempts(std::move(call), sequence);
    } catch (...) {
        RemoveRequestFromQueue(sequence);
        throw;
    }
}

// What an attempt settles: a reply, a stop, or the end of a request whose entry is gone (refused,
// or the queue emptied), whatever the requests beside it are doing; nothing when it may be tried
// again.
std::optional<QueueResult> RequestQueue::Settle(AttemptResult& attempt, int sequence) {
    switch (attempt.outcome) {
        case AttemptOutcome::Reply:
            RemoveRequestFromQueue(sequence);
            return QueueResult{std::move(attempt.reply), NoReplyReason::None};
        case AttemptOutcome::Stopped:
            // The stop popup has the player's attention: trying again would only stack popups.
            RemoveRequestFromQueue(sequence);
            return QueueResult{std::nullopt, NoReplyReason::ServerStop};
        case AttemptOutcome::Refused:
            RemoveRequestFromQueue(sequence);
            break;
        case AttemptOutcome::NoReply:
            break;
    }
    if (HasEntry(sequence)) return std::nullopt;
    if (state_ && state_->_httpRequests.empty()) state_->_processingNetworkPacket = false;
    return QueueResult{std::nullopt, NoReplyReason::EntryRemoved};
}

// What one attempt came to, and whether it went to the server at all.
struct RequestQueue::SentAttempt {
    AttemptResult attempt;
    bool sent = false;
};

// The entry sent once, and its reply read; refused unsent when the queue no longer holds it.
engine::Task<RequestQueue::SentAttempt> RequestQueue::SendAttemptAsync(int sequence, std::string key,
                                                                       bool skipEncryption) {
    SentAttempt result;
    if (!HasEntry(sequence)) {
        if (state_) state_->_processingNetworkPacket = !state_->_httpRequests.empty();
        result.attempt.outcome = AttemptOutcome::Refused;
        co_return result;
    }
    state_->_processingNetworkPacket = true;
    Entry entry = *std::find_if(state_->_httpRequests.begin(), state_->_httpRequests.end(),
                                [&](const Entry& e) { return e.sequence == sequence; });
    engine::HttpRequest request = WireFormat::BuildRequest(entry.url, entry.body, key);
    engine::HttpResponse response = co_await state_->http->SendAsync(std::move(request));
    result.attempt = WireFormat::ReadReply(response, entry.url, skipEncryption, key);
    result.sent = true;
    co_return result;
}

engine::Task<QueueResult> RequestQueue::RunAttempts(ApiCall call, int sequence) {
    const bool skipEncryption = WireFormat::ShouldSkipEncryption(call.url);
    const std::string key = skipEncryption ? std::string() : ServerSettings::Current().encryptKey;
    int currentRetriesCount = 1;
    int reqFailedCount = 0;
    bool lostReply = false;
    while (true) {
        auto [attempt, sent] = co_await SendAttemptAsync(sequence, key, skipEncryption);
        // Sent and refused: the token itself was turned down, not the queue emptied.
        const bool refused = sent && attempt.outcome == AttemptOutcome::Refused;
        if (std::optional<QueueResult> settled = Settle(attempt, sequence)) {
            settled->refusedAfterLostReply = refused && lostReply;
            co_return std::move(*settled);
        }
        lostReply = lostReply || (sent && attempt.outcome == AttemptOutcome::NoReply);
        if (currentRetriesCount >= call.maxRetriesCount) {
            if (call.silentMode) {
                RemoveRequestFromQueue(sequence);
                co_return QueueResult{std::nullopt, NoReplyReason::SilentGiveUp};
            }
            const bool canAsk = ServerDialogs::Current().CanShowPopups();
            bool retry = co_await NetworkPrompts::ShowNetworkTimeoutPopupAsync();
            if (retry) {
                currentRetriesCount = 1;
                reqFailedCount = 0;
                continue;
            }
            RemoveRequestFromQueue(sequence);
            co_return QueueResult{std::nullopt,
                                  canAsk ? NoReplyReason::PlayerExited : NoReplyReason::NoPopup};
        }
        ++currentRetriesCount;
        if (++reqFailedCount >= kPauseCycle) reqFailedCount = 0;
        co_await engine::RealDelay(reqFailedCount);
    }
}

}  // namespace cb
