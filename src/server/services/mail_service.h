// The player's mailbox (list, read, receive one or several, unread check) and the operator's
// notices and alerts, which share one path and differ by "type": "alert".
#pragma once
#include <string>
#include <vector>

#include "server/base_server_service.h"
#include "server/services/mail_records.h"

namespace cb {

class MailService : public BaseServerService {
public:
    engine::Task<ServerReply<MailListResponse>> GetMailListAsync();
    engine::Task<ServerReply<MailData>> ReadMailAsync(std::string mailUuid);
    // A receipt with a request id is answered again with the same items when it is asked again
    // (its reply lost): see PendingGrants.
    engine::Task<ServerReply<MailReceiveResponse>> ReceiveMailAsync(std::string mailUuid,
                                                                    std::string requestId = {});
    engine::Task<ServerReply<MailReceiveResponse>> ReceiveAllMailAsync(std::vector<std::string> mailUuidList,
                                                                       std::string requestId = {});
    engine::Task<ServerReply<HasUnreadMailResponse>> HasUnreadMailAsync();
};

class NoticeService : public BaseServerService {
public:
    engine::Task<ServerReply<NoticeListResponse>> GetNoticeListAsync();
    // Silent: with no network it fails at once and asks nothing.
    engine::Task<ServerReply<AlertListResponse>> GetAlertListAsync();
};

}  // namespace cb
