// Which server notices the player has opened: kept on the device only.
#include "core/managers/i_base_manager.h"
#include "core/managers/managers.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/tasks/waits.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "server/services/mail_records.h"
#include "ui/badges/red_dot_tree.h"

namespace cb {

namespace {

// The ids are stored under this key as one text joined by commas, so an id must not contain a
// comma itself.
constexpr const char* kReadNoticeIdsKey = "ReadNoticeIds";
constexpr const char* kNoticeRedDotId = "Setting.Notice";
// The badge tree may not hold the settings entry yet (it starts later than the player state).
constexpr int kRedDotRetryMs = 1000;

// Lights or clears the settings entry's notice badge, once the badge tree holds it.
engine::Task<> ShowNoticeRedDotAsync(bool hasUnread) {
    // The tree is looked up anew on each pass because it may go away during the wait. The loop
    // ends when there is no tree, or once the badge has been set.
    while (true) {
        auto* dots = Managers::FindAs<RedDotTree>();
        if (!dots) co_return;
        // An uninitialized tree counts the same as one without the entry: both lead to another
        // wait.
        const bool initialized = dynamic_cast<const IBaseManager&>(*dots).IsInitialized();
        if (initialized && dots->GetAllNodes().Contains(kNoticeRedDotId)) {
            dots->SetRedDotActive(kNoticeRedDotId, hasUnread);
            co_return;
        }
        co_await engine::DelayMs(kRedDotRetryMs);
    }
}

}  // namespace

void PlayerDataManager::LoadReadNoticeIds() {
    // Cleared before the store is looked up, so a load without a store leaves an empty set and not
    // the previous ids.
    _readNoticeIds.clear();
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return;
    std::string text = settings->GetString(kReadNoticeIdsKey);
    size_t at = 0;
    // Empty pieces are skipped: "a,,b" yields "a" and "b", and an empty text yields nothing. The
    // last piece has no comma, so the end of the text stands in for one, which moves the position
    // past the size and ends the loop.
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        if (comma > at) _readNoticeIds.insert(text.substr(at, comma - at));
        at = comma + 1;
    }
}

void PlayerDataManager::MarkNoticeAsRead(std::string noticeId) {
    // The insert reports whether the id was new. Opening the same notice again therefore costs
    // neither a write nor a request to the server.
    if (noticeId.empty() || !_readNoticeIds.insert(noticeId).second) return;
    SaveReadNoticeIds();
    CheckUnreadNoticesAsync().Forget();
}

void PlayerDataManager::SaveReadNoticeIds() const {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return;
    std::string joined;
    for (const std::string& id : _readNoticeIds) joined += (joined.empty() ? "" : ",") + id;
    settings->SetString(kReadNoticeIdsKey, joined);
    settings->Flush();
}

engine::Task<> PlayerDataManager::CheckUnreadNoticesAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    try {
        ServerReply<NoticeListResponse> reply = co_await server->GetNoticeListAsync();
        // Any other answer leaves the badge as it was.
        if (!reply || reply->hasError || !reply->data) co_return;
        // The set of read ids is consulted after the reply has come, so a notice opened during the
        // wait already counts as read.
        UpdateNoticeRedDot(HasUnreadNotice(*reply->data, _readNoticeIds));
    } catch (const engine::TaskCanceled&) {
        // Cancellation must reach whoever awaits the task. Other failures end here quietly and the
        // badge stays as it was.
        throw;
    } catch (const std::exception&) {
    }
}

bool PlayerDataManager::HasUnreadNotice(const NoticeListResponse& list,
                                        const std::set<std::string>& readIds) {
    for (const NoticeData& notice : list.notices)
        if (!readIds.contains(notice._id)) return true;
    return false;
}

void PlayerDataManager::UpdateNoticeRedDot(bool hasUnread) { ShowNoticeRedDotAsync(hasUnread).Forget(); }

}  // namespace cb
