/*
 * Builds the JSON bodies of the mailbox and notice calls and sends them through the inherited
 * SendAsync. The calls that take mail ids are coroutines with two gates before sending: NotReady
 * first, then a test for an empty id or list. Either gate ends the call with a reply and no
 * request. The other calls have no input to test and return SendAsync's task directly. No mail is
 * kept between calls, so callers work from the replies.
 */
#include "server/services/mail_service.h"

#include "server/request_api.h"

namespace cb {
namespace {

constexpr const char* kMailUuidRequired = "Mail UUID is required";
constexpr const char* kMailUuidListRequired = "Mail UUID list is required";

engine::Json MailBody(const std::string& mailUuid) {
    engine::Json body = engine::Json::MakeObject();
    body["mail_uuid"] = mailUuid;
    return body;
}

}  // namespace

engine::Task<ServerReply<MailListResponse>> MailService::GetMailListAsync() {
    return SendAsync<MailListResponse>("/post/find", engine::Json::MakeObject());
}

// The id is taken by value so that the coroutine's frame owns a copy; a reference could dangle
// once the caller's string is gone.
engine::Task<ServerReply<MailData>> MailService::ReadMailAsync(std::string mailUuid) {
    // Comes before the argument test, so a service that is not ready answers with that refusal
    // even when the id is also empty.
    if (auto refused = NotReady<MailData>()) co_return refused;
    if (mailUuid.empty()) {
        LogError("the mail id is empty");
        co_return ErrorReply<MailData>(kMailUuidRequired);
    }
    co_return co_await SendAsync<MailData>("/post/read", MailBody(mailUuid));
}

engine::Task<ServerReply<MailReceiveResponse>> MailService::ReceiveMailAsync(std::string mailUuid,
                                                                             std::string requestId) {
    if (auto refused = NotReady<MailReceiveResponse>()) co_return refused;
    if (mailUuid.empty()) {
        LogError("the mail id is empty");
        co_return ErrorReply<MailReceiveResponse>(kMailUuidRequired);
    }
    engine::Json body = MailBody(mailUuid);
    // Must be done before the body is moved into SendAsync below.
    WithRequestId(body, requestId);
    co_return co_await SendAsync<MailReceiveResponse>("/post/receive", std::move(body));
}

engine::Task<ServerReply<MailReceiveResponse>> MailService::ReceiveAllMailAsync(
    std::vector<std::string> mailUuidList, std::string requestId) {
    if (auto refused = NotReady<MailReceiveResponse>()) co_return refused;
    // Only the list as a whole is tested; its entries go out in the caller's order, duplicates
    // included.
    if (mailUuidList.empty()) {
        LogError("the list of mail ids is empty");
        co_return ErrorReply<MailReceiveResponse>(kMailUuidListRequired);
    }
    engine::Json ids = engine::Json::MakeArray();
    for (const std::string& id : mailUuidList) ids.Push(id);
    engine::Json body = engine::Json::MakeObject();
    body["mail_uuid_list"] = std::move(ids);
    WithRequestId(body, requestId);
    co_return co_await SendAsync<MailReceiveResponse>("/post/receiveAll", std::move(body));
}

engine::Task<ServerReply<HasUnreadMailResponse>> MailService::HasUnreadMailAsync() {
    return SendAsync<HasUnreadMailResponse>("/post/hasUnreadMail", engine::Json::MakeObject());
}

engine::Task<ServerReply<NoticeListResponse>> NoticeService::GetNoticeListAsync() {
    return SendAsync<NoticeListResponse>("/notice/list", engine::Json::MakeObject());
}

engine::Task<ServerReply<AlertListResponse>> NoticeService::GetAlertListAsync() {
    engine::Json body = engine::Json::MakeObject();
    // Without this member the request would equal that of GetNoticeListAsync.
    body["type"] = "alert";
    return SendAsync<AlertListResponse>("/notice/list", std::move(body), {.silentMode = true});
}

}  // namespace cb
