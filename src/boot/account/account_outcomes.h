// How the account and coupon screens read the server's replies. A lookup that fails is not "no
// account": linking then would attach the login without ever comparing the two accounts.
#pragma once
#include <optional>
#include <string>

#include "server/server_response.h"
#include "server/services/account_records.h"
#include "server/services/game_data_records.h"

namespace cb {

enum class LinkLookup { Failed, HasProgress, NoProgress };

struct AccountOutcomes {
    static LinkLookup ReadLookup(const ServerReply<PlatformAccountData>& reply);
};

// What a coupon redemption ends in: items to grant, or a text to toast.
struct CouponOutcome {
    bool granted = false;
    std::string textKey;  // a localization key, when set
    std::string message;  // a server message shown as it stands, when set

    static constexpr std::string_view kInvalidKey = "coupon_invalid";
    static constexpr std::string_view kFailedKey = "coupon_use_failed";

    static CouponOutcome Read(const ServerReply<CouponResponse>& reply);
};

}  // namespace cb
