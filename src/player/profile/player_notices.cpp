// Which server notices the player has opened: kept on the device only.
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {

constexpr const char* kReadNoticeIdsKey = "ReadNoticeIds";

}  // namespace

void PlayerDataManager::LoadReadNoticeIds() {
    _readNoticeIds.clear();
    engine::Device* device = engine::Device::Current();
    if (!device) return;
    std::string text = device->Settings().GetString(kReadNoticeIdsKey);
    size_t at = 0;
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        if (comma > at) _readNoticeIds.insert(text.substr(at, comma - at));
        at = comma + 1;
    }
}

void PlayerDataManager::MarkNoticeAsRead(std::string noticeId) {
    if (noticeId.empty() || !_readNoticeIds.insert(noticeId).second) return;
    SaveReadNoticeIds();
    CheckUnreadNoticesAsync().Forget();
}

void PlayerDataManager::SaveReadNoticeIds() const {
    engine::Device* device = engine::Device::Current();
    if (!device) return;
    std::string joined;
    for (const std::string& id : _readNoticeIds) joined += (joined.empty() ? "" : ",") + id;
    device->Settings().SetString(kReadNoticeIdsKey, joined);
    device->Settings().Flush();
}

engine::Task<> PlayerDataManager::CheckUnreadNoticesAsync() {
    // The notice list and the badge tree are not part of the game yet; the badge keeps its state.
    co_return;
}

}  // namespace cb
