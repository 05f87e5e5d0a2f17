/*
 * Runs HTTP requests on curl's multi interface without blocking the frame, unless told to wait.
 * Send files a Transfer under a new id, checks the address, configures an easy handle and gives it
 * to the multi handle; a failure on the way only marks the transfer finished. In the Network phase
 * the live clients are polled: curl moves the data, its callbacks fill the Transfer, ended
 * transfers are completed or timed out, and then the handlers run in order of sending. Handlers
 * therefore run from Poll and not from inside Send, even for a request refused at once.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>

#include "engine/app/frame_phase.h"
#include "engine/log/log.h"
#include "engine/net/http_address.h"
#include "engine/tasks/completion_source.h"
#include "engine/values/invariant_text.h"
#include "engine/values/scratch_list.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// How long one wait for socket activity may last while the driver waits for replies; short, so
// that our own request time-outs are checked often.
constexpr int kWaitSliceMs = 10;

// Called by each client's constructor before it makes its multi handle; the flag keeps curl's
// global set-up to one run per process.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The size flag is tested first, because a body cut off by OnBody arrives here as a write error
// and would otherwise be reported as Transport. curl has one code for both kinds of time-out;
// whether the connection ever stood tells them apart.
HttpError MapCurlError(CURLcode code, bool connected, bool bodyTooLarge) {
    if (bodyTooLarge) return HttpError::TooLarge;
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpError::InvalidAddress;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return HttpError::CouldNotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return connected ? HttpError::Timeout : HttpError::ConnectTimeout;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::TooLarge;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_USE_SSL_FAILED:
            return HttpError::TlsFailure;
        default:
            return HttpError::Transport;
    }
}

std::atomic<bool> waitForReplies{false};

// Every client alive, polled once a frame. Main thread only, like the clients themselves. Never
// freed, so that a client a static service holds can still leave the list at exit.
std::vector<HttpClient*>& LiveClients() {
    static auto* clients = new std::vector<HttpClient*>;
    return *clients;
}

void PollLiveClients() {
    // A handler may make or destroy a client: walk a copy, in a list kept from frame to frame.
    ScratchList<HttpClient*> clients;
    clients->assign(LiveClients().begin(), LiveClients().end());
    // Each pointer is looked up again before use, as an earlier handler may have destroyed that
    // client. A client made during the walk is not in the copy and waits for the next poll.
    for (HttpClient* client : *clients)
        if (std::find(LiveClients().begin(), LiveClients().end(), client) != LiveClients().end())
            client->Poll();
}

const PhaseRegistration kNetworkReplies(Phase::Network, "http replies", PollLiveClients);

}  // namespace

std::string_view HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::InvalidAddress:
            return "invalid address";
        case HttpError::InvalidHeader:
            return "invalid header";
        case HttpError::RefusedPlainHttp:
            return "plain http refused";
        case HttpError::CouldNotConnect:
            return "could not connect";
        case HttpError::ConnectTimeout:
            return "connect time-out";
        case HttpError::Timeout:
            return "time-out";
        case HttpError::TooLarge:
            return "reply too large";
        case HttpError::TlsFailure:
            return "TLS failure";
        case HttpError::Transport:
            return "transport failure";
    }
    return "?";
}

// The first match wins when a name occurs more than once. An absent header and an empty one both
// give an empty view, and the view is good only as long as this response's headers are.
std::string_view HttpResponse::Header(std::string_view name) const {
    for (auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return {};
}

namespace {

// One request, from Send until its handler has run or it is cancelled. curl keeps raw pointers to
// the object, its error buffer, its header list and the request body, so it must stay at one
// address while easy is set; the map holds it by unique_ptr for that.
struct Transfer {
    HttpClient::RequestId id = 0;
    HttpRequest request;
    HttpClient::Handler handler;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::optional<Clock::time_point> connectedAt;
    bool bodyTooLarge = false;
    bool finished = false;

    // The handle goes first, as it still refers to the header list. A handle that was added to the
    // multi handle has to be taken out by Detach before this runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    // Discards what had already arrived, so that a failed reply never carries a partial body. The
    // easy handle is left alone: whoever calls this with one open must see that Detach follows.
    void Fail(HttpError error, std::string message) {
        response.status = 0;
        response.headers.clear();
        response.body.clear();
        response.error = error;
        response.errorMessage = std::move(message);
        finished = true;
    }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // A reply of exactly the limit passes: with a limit of 100 and 90 bytes stored, a chunk of 10
    // is kept and one of 11 ends the transfer. This also covers replies that do not announce their
    // length.
    if (transfer->response.body.size() + bytes > transfer->request.maxResponseBytes) {
        transfer->bodyTooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    // A status line opens a new reply (after "100 Continue"): only the last reply's headers count.
    if (line.starts_with("HTTP/")) {
        transfer->response.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        transfer->response.headers.emplace_back(std::string(TrimBlanks(line.substr(0, colon))),
                                                std::string(TrimBlanks(line.substr(colon + 1))));
    }
    // Any other count would make curl abort the transfer.
    return size * count;
}

// Runs once the connection stands (new or reused), just before the request goes out: from here
// on the request time-out counts.
int OnConnected(void* user, char*, char*, int, int) {
    static_cast<Transfer*>(user)->connectedAt = Clock::now();
    return CURL_PREREQFUNC_OK;
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    // Ids rise and are not used again, so a late Cancel finds nothing instead of hitting a newer
    // request.
    RequestId nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers;  // ordered by sending

    Impl() {
        InitCurlOnce();
        multi = curl_multi_init();
        curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, long(kDefaultMaxConnections));
    }

    // Easy handles must leave the multi handle before it is cleaned up. Handlers still waiting are
    // dropped without being called.
    ~Impl() {
        for (auto& [id, transfer] : transfers) Detach(*transfer);
        curl_multi_cleanup(multi);
    }

    // Takes the handle out of the multi handle and then frees it, in the order curl requires.
    // Clearing the pointer makes a second call harmless and keeps the Transfer's destructor from
    // freeing it again. The response stays for Poll to deliver.
    void Detach(Transfer& transfer) {
        if (!transfer.easy) return;
        curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }

    // The request's headers as curl sends them; a header that could smuggle another one in fails
    // the transfer.
    static bool SetHeaders(Transfer& t) {
        const HttpRequest& r = t.request;
        for (auto& [name, value] : r.headers) {
            if (name.empty() || HasLineBreak(name) || HasLineBreak(value)) {
                t.Fail(HttpError::InvalidHeader,
                       fmt::format("the header \"{}\" of a request to {} is empty or holds a line break",
                                   name, r.url));
                return false;
            }
            // "Name;" is how curl sends a header with an empty value.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            // curl copies the text, so the local line may go; the list itself is not copied and
            // has to last as long as the handle.
            t.headerList = curl_slist_append(t.headerList, line.c_str());
        }
        // Without this curl waits for "100 Continue" before sending a larger body.
        t.headerList = curl_slist_append(t.headerList, "Expect:");
        curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headerList);
        return true;
    }

    static void SetMethod(CURL* easy, const HttpRequest& r) {
        if (r.method == HttpMethod::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets a body hold zero bytes. curl does not copy the body either:
            // it reads from the request's own string, which must not change while the transfer
            // runs.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
    }

    bool Configure(Transfer& t, bool loopback) {
        CURL* easy = t.easy;
        const HttpRequest& r = t.request;
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        // Lets CollectFinished get from a finished easy handle back to its Transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect could lead a loopback request to a plain address elsewhere: follow none.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        if (loopback) curl_easy_setopt(easy, CURLOPT_PROXY, "");
        // Limits the connecting alone; EnforceRequestTimeouts measures what comes after. Zero
        // would select curl's own default, not an immediate failure.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(r.connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(r.maxResponseBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, OnConnected);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, &t);
        if (!SetHeaders(t)) return false;
        SetMethod(easy, r);
        return true;
    }

    // An HTTP status such as 404 is not an error here: curl reports success, and the status
    // reaches the handler with its headers and body. Detach comes last because the status is read
    // from the handle.
    void Complete(Transfer& t, CURLcode code) {
        HttpError error = MapCurlError(code, t.connectedAt.has_value(), t.bodyTooLarge);
        if (error == HttpError::None) {
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            t.response.status = int(status);
            t.finished = true;
        } else if (error == HttpError::TooLarge) {
            t.Fail(error, fmt::format("the reply from {} is larger than {} bytes", t.request.url,
                                      t.request.maxResponseBytes));
        } else {
            // curl does not fill the buffer for every failure; the general text for the code
            // serves when it is empty.
            std::string_view detail = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
            t.Fail(error, fmt::format("{} for {}: {}", HttpErrorName(error), t.request.url, detail));
        }
        Detach(t);
    }

    void CollectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // The result is passed by value, since Complete removes the handle and the message may
            // not be read after that.
            if (transfer) Complete(*transfer, message->data.result);
        }
    }

    // The limit covers the whole reply, so one still arriving is cut off too. With a limit of 5000
    // ms and a connection made at 2 s, the transfer fails at the first check after 7 s. Time spent
    // waiting for a connection does not count.
    void EnforceRequestTimeouts() {
        auto now = Clock::now();
        for (auto& [id, t] : transfers) {
            if (t->finished || !t->connectedAt || now - *t->connectedAt <= t->request.requestTimeout)
                continue;
            t->Fail(HttpError::Timeout, fmt::format("no reply from {} within {} ms", t->request.url,
                                                    t->request.requestTimeout.count()));
            Detach(*t);
        }
    }

    // Finished replies are collected before the time-outs are checked, so a reply that is already
    // complete is delivered even if its limit has passed by now.
    void Advance() {
        int running = 0;
        curl_multi_perform(multi, &running);
        CollectFinished();
        EnforceRequestTimeouts();
    }

    bool AnyRunning() const {
        return std::any_of(transfers.begin(), transfers.end(),
                           [](auto& entry) { return !entry.second->finished; });
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) { LiveClients().push_back(this); }

HttpClient::~HttpClient() { std::erase(LiveClients(), this); }

Task<HttpResponse> HttpClient::SendAsync(HttpRequest request) {
    // Shared with the handler: a client destroyed first drops the handler, and with it the source,
    // which cancels the task instead of leaving its waiter hanging.
    auto source = std::make_shared<CompletionSource<HttpResponse>>();
    Task<HttpResponse> task = source->GetTask();
    // A failed request completes the task as well, with the error set in the response.
    Send(std::move(request), [source](HttpResponse reply) { source->TrySetResult(std::move(reply)); });
    return task;
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Handler handler) {
    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    t.id = impl_->nextId++;
    t.request = std::move(request);
    t.handler = std::move(handler);
    // Filed before the checks, so a refused request also has an id and gets its handler called by
    // a later Poll. Only the pointer moves into the map; the reference t stays valid.
    impl_->transfers.emplace(t.id, std::move(transfer));

    HttpAddressCheck check = CheckHttpAddress(t.request.url);
    if (!check.Allowed()) {
        t.Fail(check.error, check.message);
        return t.id;
    }
    t.easy = curl_easy_init();
    if (!t.easy) {
        t.Fail(HttpError::Transport, fmt::format("could not start a request to {}", t.request.url));
        return t.id;
    }
    if (!impl_->Configure(t, check.loopback)) {
        impl_->Detach(t);
        return t.id;
    }
    if (curl_multi_add_handle(impl_->multi, t.easy) != CURLM_OK) {
        t.Fail(HttpError::Transport, fmt::format("could not queue a request to {}", t.request.url));
        impl_->Detach(t);
    }
    return t.id;
}

// The handler is dropped without being called. An id that is unknown or already delivered does
// nothing.
void HttpClient::Cancel(RequestId id) {
    auto found = impl_->transfers.find(id);
    if (found == impl_->transfers.end()) return;
    impl_->Detach(*found->second);
    impl_->transfers.erase(found);
}

void HttpClient::Poll() {
    impl_->Advance();
    // While waiting is on, this blocks until none of this client's transfers is running. Requests
    // that the handlers below send are left for the next Poll.
    while (waitForReplies && impl_->AnyRunning()) {
        curl_multi_poll(impl_->multi, nullptr, 0, kWaitSliceMs, nullptr);
        impl_->Advance();
    }

    std::vector<RequestId> ready;
    for (auto& [id, t] : impl_->transfers)
        if (t->finished) ready.push_back(id);
    // Handlers may send or cancel: take each transfer out before its handler runs.
    for (RequestId id : ready) {
        auto found = impl_->transfers.find(id);
        // Gone when a handler run earlier in this loop cancelled it; this is why ids are gathered
        // and not pointers.
        if (found == impl_->transfers.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        impl_->transfers.erase(found);
        if (!transfer->handler) continue;
        // One handler that throws a standard exception is logged, and the remaining replies still
        // go out. The transfer is a local by now, so its URL can still be read for the message.
        try {
            transfer->handler(std::move(transfer->response));
        } catch (const std::exception& e) {
            Log::Error("a reply handler for {} failed: {}", transfer->request.url, e.what());
        }
    }
}

// One setting for all clients, read anew on each turn of the loop in Poll.
void HttpClient::SetWaitForReplies(bool wait) { waitForReplies = wait; }
bool HttpClient::WaitsForReplies() { return waitForReplies; }

void HttpClient::SetMaxConnections(int count) {
    // At least 1, because curl takes 0 to mean no limit. Transfers beyond the limit wait inside
    // curl for a free connection.
    curl_multi_setopt(impl_->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, long(std::max(count, 1)));
}

// Includes finished transfers whose handlers have not been reached yet.
std::size_t HttpClient::InFlight() const { return impl_->transfers.size(); }

}  // namespace engine
