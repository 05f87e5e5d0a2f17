// The records of the player's mailbox and of the operator's notices and alerts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "server/server_response.h"

namespace cb {

// One mail, as it comes in the list, in the reply to a read and in a receipt. There is no
// JSON_NAMES list, so the members keep the wire's mixed spelling, and renaming one changes its
// key.
struct MailData {
    std::string _id;
    std::string gamerId;
    // The id that MailService sends to read or receive a mail; _id is not used for that.
    std::string mail_uuid;
    std::string post_title;
    std::string post_content;
    std::vector<RewardItem> reward_items;
    std::string start_time;
    std::string expired_time;
    bool received = false;
    bool can_ad_double_reward = false;
    bool is_read = false;
    std::string received_time;
    bool from_iap = false;
    std::string iap_gpa_order_id;
    int32_t can_receive_start_level = 0;
    int32_t can_receive_end_level = 0;
    int32_t force_order = 0;
    std::string createdAt;
    std::string updatedAt;
    int32_t __v = 0;
    FIELDS(_id, gamerId, mail_uuid, post_title, post_content, reward_items, start_time, expired_time,
           received, can_ad_double_reward, is_read, received_time, from_iap, iap_gpa_order_id,
           can_receive_start_level, can_receive_end_level, force_order, createdAt, updatedAt, __v)
};

struct MailListResponse {
    // A missing list stays distinct from an empty one, so test it before walking it.
    std::optional<std::vector<MailData>> userMailData;
    FIELDS(userMailData)
};

// The items of a receipt: the caller hands `changedItems` to the wallet.
struct MailReceiveResponse {
    // Not optional, unlike the list response: here no mails and no list look the same.
    std::vector<MailData> userMailData;
    std::vector<RewardItem> changedItems;
    FIELDS(userMailData, changedItems)
};

struct HasUnreadMailResponse {
    bool hasUnreadMail = false;
    FIELDS(hasUnreadMail)
};

// What a notice's button does: "OPEN_URL|address" or "CUSTOM_ACTION|route".
CB_ENUM(ENoticeActionType, int32_t, OPEN_URL = 0, CUSTOM_ACTION = 1);
// In "OPEN_URL|address" the part before the mark is the enumerator's name, not its number 0, so
// renaming an enumerator breaks the match with such texts.
inline constexpr char kNoticeActionSeparator = '|';

struct NoticeData {
    std::string _id;
    std::string email;
    std::string notice_type;
    std::string start_date;
    std::string end_date;
    std::string country;
    std::string title;
    std::string content;
    std::string url_link;
    std::string url_text;
    std::string click_action;
    std::string register_kr_time;
    std::string createdAt;
    std::string updatedAt;
    int32_t __v = 0;
    FIELDS(_id, email, notice_type, start_date, end_date, country, title, content, url_link, url_text,
           click_action, register_kr_time, createdAt, updatedAt, __v)
};

struct NoticeListResponse {
    std::vector<NoticeData> notices;
    FIELDS(notices)
};

struct AlertListResponse {
    // Alerts come from the same path as notices but under a key of their own, hence a separate
    // record around the same NoticeData.
    std::vector<NoticeData> alerts;
    FIELDS(alerts)
};

}  // namespace cb
