// The one queue every game-server request passes through. As a rule a request is admitted only
// when the queue is empty, so the server sees the player's requests one at a time; a request that
// gets no reply is tried again after a growing pause, and when its attempts are used up the
// player is asked to retry or quit (a silent request just ends).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/json.h"
#include "engine/tasks/task.h"

namespace engine {
class HttpClient;
}

namespace cb {

struct AttemptResult;

struct ApiCall {
    std::string url;
    engine::Json body;  // null is sent as an empty object plus the base field
    int maxRetriesCount = 3;
    bool skipQueueWait = false;
    bool silentMode = false;
};

// Why a request ended without a reply; the re-login acts on some of these only.
enum class NoReplyReason {
    None,          // it has a reply
    NoNetwork,     // silent and offline: never entered the queue
    EntryRemoved,  // refused token, or the queue was emptied by a clean-up or a login
    SilentGiveUp,  // silent, attempts used up
    NoPopup,       // attempts used up and no time-out popup could be shown
    PlayerExited,  // the player chose Exit: the game is quitting
    ServerStop,    // ban or expired login: the stop popup took the reply
};

struct QueueResult {
    std::optional<engine::Json> reply;
    NoReplyReason reason = NoReplyReason::None;
    // The token was refused on an attempt after one whose reply was lost: for a request that ends
    // its own login (the withdrawal), that lost reply was its success.
    bool refusedAfterLostReply = false;
};

class RequestQueue {
public:
    struct Entry {
        int sequence = 0;
        engine::Json body;
        std::string url;
    };

    // Resets the process-wide state; runs once at start-up, before the first request.
    static void Init();
    // Ends the queue with the game, its client and connections too; the next start-up makes it anew.
    static void Drop();
    static bool Exists() { return state_ != nullptr; }

    // One request from entry to its end, with its retries and its time-out popup.
    static engine::Task<QueueResult> RequestApiInternalAsync(ApiCall call);

    static void RemoveRequestFromQueue(int sequence);
    // Empties the queue (clean-up, a login giving up, a successful re-login).
    static void Clear();
    static bool ProcessingNetworkPacket();
    // Entries in the queue: the one being sent, those that skipped the wait, any in a pause or
    // popup; 0 before start-up made the queue.
    static int PendingRequestCount();
    static int LastSequence();

private:
    struct State;
    static engine::Task<QueueResult> RunAttempts(ApiCall call, int sequence);
    struct SentAttempt;
    static engine::Task<SentAttempt> SendAttemptAsync(int sequence, std::string key, bool skipEncryption);
    static std::optional<QueueResult> Settle(AttemptResult& attempt, int sequence);
    static bool HasEntry(int sequence);

    // Never destroyed at exit: the HTTP client inside must not outlive the engine's own statics.
    static inline State* state_ = nullptr;
};

struct RequestQueue::State {
    State();
    ~State();
    int _packetSeq = 1;
    bool _processingNetworkPacket = false;
    std::vector<Entry> _httpRequests;
    std::unique_ptr<engine::HttpClient> http;
};

}  // namespace cb
