// The mailbox's rules that do not depend on a screen: the list order, what counts as receivable,
// and how the time to expiry reads. The mail record is the server client's, so it is a parameter.
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/settings/notice_rules.h"
#include "engine/values/date_time.h"
#include "engine/values/stable_sort.h"

namespace cb {

struct MailExpiry {
    enum class Kind { DaysLeft, Expired, NoExpiry };
    Kind kind = Kind::NoExpiry;
    int32_t days = 0;     // for DaysLeft: rounded up, at least 1
    bool urgent = false;  // shown in the warning colour
};

namespace detail {
// The list may hold its mails by value or, shared with the detail popup, by pointer.
template <class Mail>
const Mail& MailOf(const Mail& mail) {
    return mail;
}
template <class Mail>
const Mail& MailOf(const std::shared_ptr<Mail>& mail) {
    return *mail;
}
}  // namespace detail

struct MailRules {
    // Three days or fewer left, or expired: the warning colour.
    static constexpr int32_t kUrgentDays = 3;

    static MailExpiry ExpiryOf(const std::string& expiredTime, engine::DateTime nowUtc);
    // Whole days left with the fraction dropped, at least 0; 0 for an unreadable date.
    static int32_t ExpiredDays(const std::string& expiredTime, engine::DateTime nowUtc);

    template <class Mail>
    static bool HasRewards(const Mail& mail) {
        return !mail.reward_items.empty();
    }
    template <class Mail>
    static bool IsReceivable(const Mail& mail) {
        return HasRewards(mail) && !mail.received;
    }
    // Unreceived before received, then unread before read, then newest first. A mail whose
    // creation date cannot be read goes after the readable ones of its group.
    template <class Mail>
    static void Sort(std::vector<Mail>& mails);
    template <class Mail>
    static std::vector<std::string> ReceivableIds(const std::vector<Mail>& mails);
};

template <class Mail>
void MailRules::Sort(std::vector<Mail>& mails) {
    engine::StableSort(mails, [](const Mail& left, const Mail& right) {
        const auto& a = detail::MailOf(left);
        const auto& b = detail::MailOf(right);
        if (a.received != b.received) return !a.received;
        if (a.is_read != b.is_read) return !a.is_read;
        auto da = NoticeRules::ParseDate(a.createdAt);
        auto db = NoticeRules::ParseDate(b.createdAt);
        if (!da || !db) return da.has_value() && !db.has_value();
        return *da > *db;
    });
}

template <class Mail>
std::vector<std::string> MailRules::ReceivableIds(const std::vector<Mail>& mails) {
    std::vector<std::string> ids;
    for (const Mail& entry : mails)
        if (const auto& mail = detail::MailOf(entry); IsReceivable(mail)) ids.push_back(mail.mail_uuid);
    return ids;
}

}  // namespace cb
