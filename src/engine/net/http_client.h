// HTTP requests that never block a frame: Send queues a transfer, Poll advances every transfer and
// hands finished replies to their handlers. Every live client is polled in the frame's network
// phase. TLS is always verified; plain HTTP goes only to this machine's loopback addresses.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/tasks/task.h"

namespace engine {

enum class HttpMethod { Get, Post };

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Post;
    std::string url;
    HttpHeaders headers;  // sent in this order
    std::string body;
    std::chrono::milliseconds connectTimeout{10'000};
    // Time allowed for the exchange once the connection stands (connecting is not counted).
    std::chrono::milliseconds requestTimeout{15'000};
    std::size_t maxResponseBytes = 10 * 1024 * 1024;
};

// Why a request got no HTTP reply. An HTTP error status (404, 500) is a reply, not a transport error.
enum class HttpError {
    None,
    InvalidAddress,    // not an http:// or https:// URL
    InvalidHeader,     // a header name or value holds a line break
    RefusedPlainHttp,  // http:// to a host other than loopback
    CouldNotConnect,   // name not found, connection refused
    ConnectTimeout,
    Timeout,     // connected, but the reply did not come within the request time-out
    TooLarge,    // the reply body passed maxResponseBytes
    TlsFailure,  // handshake failed or the certificate did not verify
    Transport,   // any other failure of the transfer
};

std::string_view HttpErrorName(HttpError error);

struct HttpResponse {
    int status = 0;  // 0 without a reply
    HttpHeaders headers;
    std::string body;
    HttpError error = HttpError::None;
    std::string errorMessage;  // one readable sentence when error is not None

    bool Replied() const { return error == HttpError::None; }
    bool Succeeded() const { return Replied() && status >= 200 && status < 300; }
    // First header of that name, compared without regard to case; empty when absent.
    std::string_view Header(std::string_view name) const;
};

class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Handler = std::function<void(HttpResponse)>;

    static constexpr int kDefaultMaxConnections = 6;

    HttpClient();
    ~HttpClient();  // drops transfers in flight without calling their handlers
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the transfer at once. The handler runs later, from Poll, never from inside Send:
    // also a refused address reaches its handler only at the next Poll.
    RequestId Send(HttpRequest request, Handler handler);
    // The same as a task that completes with the reply. Destroying the client cancels it.
    Task<HttpResponse> SendAsync(HttpRequest request);
    // Stops a transfer; its handler never runs. Unknown or finished ids are ignored.
    void Cancel(RequestId id);

    // Advances transfers and runs the handlers of finished ones, in the order they were sent. The
    // frame's network phase calls it; call it yourself only without a frame loop.
    void Poll();

    // For the driver, process-wide: every Poll then waits until each request in flight has its
    // reply, so that one seed and one script give the same run whatever the machine's speed.
    static void SetWaitForReplies(bool wait);
    static bool WaitsForReplies();

    // Transfers beyond this many open connections wait their turn.
    void SetMaxConnections(int count);

    std::size_t InFlight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
