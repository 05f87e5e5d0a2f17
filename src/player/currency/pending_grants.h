// Grants the server makes once (a mail's items, a coupon) that the stored wallet may not hold yet.
// The server acts, the client applies the reply, and only its next upload puts the items into the
// stored wallet: a game killed in between, or a reply lost on the way, would leave the grant on
// neither side. So before it asks, the client writes the request down on the device under an id of
// its own and sends that id along; the server answers a request it has seen with the same items.
// The wallet keeps the ids of the grants it holds and uploads them with its amounts. The next
// launch forgets every request that the stored wallet holds and asks again for the others. A
// feature's own grants (the guild's gift claims) are written down the same way, and
// the feature says how one is asked again and what its reply brings.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/json.h"
#include "engine/tasks/task.h"
#include "server/server_response.h"

namespace cb {

class PendingGrants {
public:
    // The device's settings key of the written-down requests.
    static constexpr std::string_view kStoreKey = "PendingGrants";
    static constexpr std::string_view kReceiveMail = "/post/receive";
    static constexpr std::string_view kReceiveAllMail = "/post/receiveAll";
    static constexpr std::string_view kUseCoupon = "/coupon/useCoupon";

    struct Request {
        std::string requestId;
        std::string gamerId;
        std::string path;        // one of the three above, or a feature's
        engine::Json arguments;  // "mail_uuid", "mail_uuid_list" or "coupon_number", or a feature's
    };
    // Sends a feature's written-down request again under its own id: the items its reply brings,
    // none when the server turned it down, and nothing at all when no answer came.
    using Asker = std::function<engine::Task<std::optional<std::vector<RewardItem>>>(Request)>;
    // The feature whose path it is asks it again; until it says how, a request waits.
    static void AskAgainWith(std::string_view path, Asker asker);

    // Write the request down, on disk before it is sent, and give its id to send with it.
    static std::string BeginReceiveMail(const std::string& mailUuid);
    static std::string BeginReceiveAllMail(const std::vector<std::string>& mailUuidList);
    static std::string BeginUseCoupon(const std::string& couponNumber);
    static std::string BeginFeatureGrant(std::string_view path, engine::Json arguments);
    // A reply's items reach the wallet under the request's id; a reply that brought none settles
    // the request.
    static void Apply(const std::vector<RewardItem>& items, const std::string& requestId);
    // The server granted nothing (it refused, or there was nothing left): nothing to ask again.
    static void Forget(const std::string& requestId);
    // Whether the server answered the request itself, granting or turning it down, so that the
    // reply settles it. No reply, the server failing on its side (a code of 500 or more) and an
    // envelope the client made without an answer (refused before it was sent, or broken on the
    // way: it has neither a code nor the server's time) say nothing of a grant the server may
    // already have made: the request waits for the next launch.
    template <typename T>
    static bool Answered(const ServerReply<T>& reply) {
        if (!reply) return false;
        if (!reply->hasError) return true;
        if (reply->code >= kServerFailureCode) return false;
        return reply->code != 0 || !reply->utcTimeString.empty() || reply->utcTime > 0;
    }
    // What a reply settles: the items granted, none when the server turned the request down or had
    // nothing left to give, and nothing at all when it was not answered.
    template <typename T>
    static std::optional<std::vector<RewardItem>> Settlement(const ServerReply<T>& reply) {
        if (!Answered(reply)) return std::nullopt;
        if (reply->hasError || !reply->data) return std::vector<RewardItem>{};
        return reply->data->changedItems;
    }
    static constexpr int32_t kServerFailureCode = 500;
    // The written-down requests of every account on this device.
    static std::vector<Request> All();

    // At launch, once the stored wallet is applied: forgets what it holds, asks again for the rest
    // under their own ids and applies what comes back. A request whose answer does not arrive waits
    // for the next launch.
    static engine::Task<> SettleAsync();

private:
    static std::string Begin(std::string_view path, engine::Json arguments);
    static void Store(const std::vector<Request>& requests);
    static engine::Task<> AskAgainAsync(Request request);
};

}  // namespace cb
