#include "boot/account/account_outcomes.h"

namespace cb {

LinkLookup AccountOutcomes::ReadLookup(const ServerReply<PlatformAccountData>& reply) {
    if (!reply || reply->hasError) return LinkLookup::Failed;
    if (reply->data && reply->data->hasData) return LinkLookup::HasProgress;
    return LinkLookup::NoProgress;
}

CouponOutcome CouponOutcome::Read(const ServerReply<CouponResponse>& reply) {
    CouponOutcome out;
    if (!reply) {
        out.textKey = kFailedKey;
    } else if (reply->hasError) {
        // The server client reports an unknown code with the key itself as its message; the
        // player reads the key's text, never the key.
        if (reply->message == kInvalidKey)
            out.textKey = kInvalidKey;
        else if (!reply->message.empty())
            out.message = reply->message;
        else
            out.textKey = kFailedKey;
    } else if (!reply->data) {
        out.textKey = kFailedKey;
    } else if (!reply->data->changedItems.empty()) {
        out.granted = true;
    } else {
        out.textKey = reply->data->success ? kFailedKey : kInvalidKey;
    }
    return out;
}

}  // namespace cb
