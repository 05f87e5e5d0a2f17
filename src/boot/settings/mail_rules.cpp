/*
 * Works out from a mail's expiry text how long it has left, measured against a time the caller
 * passes in.
 */
#include "boot/settings/mail_rules.h"

#include <algorithm>

namespace cb {

MailExpiry MailRules::ExpiryOf(const std::string& expiredTime, engine::DateTime nowUtc) {
    MailExpiry out;
    auto expires = NoticeRules::ParseDate(expiredTime);
    if (!expires) return out;  // no expiry, normal colour
    double secondsLeft = (*expires - nowUtc).TotalSeconds();
    if (secondsLeft <= 0) {
        out.kind = MailExpiry::Kind::Expired;
        out.urgent = true;
        return out;
    }
    out.kind = MailExpiry::Kind::DaysLeft;
    // Rounds up: 36 hours left gives 2 days, and one minute left gives 1.
    out.days = std::max(1, static_cast<int32_t>(std::ceil((*expires - nowUtc).TotalDays())));
    out.urgent = out.days <= kUrgentDays;
    return out;
}

int32_t MailRules::ExpiredDays(const std::string& expiredTime, engine::DateTime nowUtc) {
    auto expires = NoticeRules::ParseDate(expiredTime);
    if (!expires) return 0;
    // Rounds down, unlike ExpiryOf: 36 hours left gives 1, and a past expiry gives 0.
    return std::max(0, static_cast<int32_t>((*expires - nowUtc).TotalDays()));
}

}  // namespace cb
