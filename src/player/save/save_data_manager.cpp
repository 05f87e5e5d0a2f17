#include "player/save/save_data_manager.h"

#include "core/managers/manager_definition.h"
#include "engine/app/quit_work.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "player/save/progress_records.h"
#include "player/save/save_kinds.h"
#include "server/network_prompts.h"
#include "server/server_manager.h"

namespace cb {

namespace {

using engine::AnyRecord;
using engine::Json;
using engine::Task;

const ManagerRegistration<SaveDataManager> kRow("SaveDataManager");

constexpr double kAutoSaveErrorPauseSeconds = 2.0;
constexpr const char* kNoServerManager = "ServerManager 없음";
constexpr const char* kNoReply = "응답 없음";
// The document of a record whose text is longer is not kept between uploads: a large record that
// changes seldom (a late player's chip inventory, some 180 KB of text) would hold its whole
// document for nothing, where those a battle saves again and again (the progress record, some
// 24 KB) are far shorter.
constexpr size_t kLongestKeptText = 64 * 1024;

// The game's link: the live ServerManager, looked up on each use.
class ServerManagerLink : public SaveServerLink {
public:
    bool Exists() const override { return static_cast<bool>(Managers::Find<ServerManager>()); }
    bool IsLoggedIn() const override {
        auto server = Managers::Find<ServerManager>();
        return server && server->IsLoggedIn();
    }
    bool IsNewAccount() const override {
        auto server = Managers::Find<ServerManager>();
        return server && server->IsNewAccount();
    }
    std::string CurrentGamerId() const override { return ServerManager::CurrentGamerIdOrEmpty(); }
    Task<ServerReply<>> SaveAll(Json allData) override {
        return Managers::Find<ServerManager>()->SaveGameDataParallelAsync(std::move(allData));
    }
    Task<ServerReply<std::vector<GameDataItem>>> LoadAll() override {
        return Managers::Find<ServerManager>()->LoadAllGameDataAsync();
    }
    Task<> WaitForNetwork() override { return NetworkPrompts::InfinityWaitNetworkConnectFlow(); }
};

Task<> RealWaitAsync(double seconds) { co_await engine::RealDelay(seconds); }

}  // namespace

SaveDataManager::SaveDataManager() : _serverLink(std::make_shared<ServerManagerLink>()) {}
SaveDataManager::~SaveDataManager() = default;

void SaveDataManager::SetServerLink(std::shared_ptr<SaveServerLink> link) {
    _serverLink = link ? std::move(link) : std::make_shared<ServerManagerLink>();
}

SaveServerLink& SaveDataManager::Server() const { return *_serverLink; }

engine::CancelToken SaveDataManager::DisableToken() { return _disableSource.Token(); }

void SaveDataManager::OnDisable() {
    _disableSource.Cancel();
    _disableSource = engine::CancelSource();
}

Task<> SaveDataManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _isInitialized = true;
    engine::QuitWork::Add(this, [this] { return FlushBeforeQuitAsync(); });
    co_await LoadAllDataAsync();
}

void SaveDataManager::Cleanup() { BaseManager::Cleanup(); }

// ---- Saving ----

void SaveDataManager::StoreInCacheAndQueue(ESaveDataType kind, AnyRecord record) {
    _cachedData[kind] = record;
    _recordsVersion.Bump();
    _saveQueue[kind] = std::move(record);
}

Task<bool> SaveDataManager::SaveDataAsync(ESaveDataType kind, AnyRecord record) {
    _recordsVersion.Bump();
    if (!_isInitialized || !record) co_return false;
    StoreInCacheAndQueue(kind, std::move(record));
    co_return true;
}

Task<bool> SaveDataManager::SaveMultipleDataAsync(RecordMap records) {
    _recordsVersion.Bump();
    if (!_isInitialized || records.empty() || IsSavingBlocked) co_return false;
    for (auto& [kind, record] : records)
        if (record) StoreInCacheAndQueue(kind, record);
    co_return true;
}

SaveDataManager::UploadHold::UploadHold(SaveDataManager* saves) : _saves(saves) {
    if (saves) ++saves->_uploadHolds;
}

SaveDataManager::UploadHold::~UploadHold() {
    if (SaveDataManager* saves = _saves.Get()) --saves->_uploadHolds;
}

Task<> SaveDataManager::SaveImmediateAsync() {
    if (AreUploadsHeld()) co_await engine::Until([this] { return !AreUploadsHeld(); });
    // Never two flushes at once; the caller's change must be on its way when this returns, so a
    // running flush (which may have taken the queue before the change) is waited out first.
    while (IsFlushing()) {
        Task<> running = *_runningFlush;
        try {
            co_await running;
        } catch (const engine::TaskCanceled&) {
            throw;
        } catch (const std::exception&) {
        }
    }
    _runningFlush = FlushAsync();
    Task<> mine = *_runningFlush;
    co_await mine;
}

Task<> SaveDataManager::FlushAsync() {
    // After a switch or a withdrawal the cached records are another login's: upload none.
    if (_loginReplaced) co_return;
    _isSaving = true;
    RecordMap pending;
    if (!_saveQueue.empty()) {
        std::swap(pending, _saveQueue);
        std::swap(_saveQueue, _backupQueue);  // the empty backup becomes the live queue
    }
    try {
        if (!pending.empty()) {
            SaveBatchResult result = co_await SaveAllToCloudInternalAsync(pending);
            if (!result.IsSuccess) {
                engine::Log::Warn("[SaveDataManager] upload failed, kept for the next flush: {}",
                                  result.ErrorMessage);
                RequeuePendingData(pending);
            }
        }
    } catch (...) {
        RequeuePendingData(pending);
        _isSaving = false;
        throw;
    }
    _isSaving = false;
}

Task<SaveDataManager::SaveBatchResult> SaveDataManager::SaveAllToCloudInternalAsync(RecordMap records) {
    SaveBatchResult result;
    result.AttemptedCount = static_cast<int>(records.size());
    if (records.empty()) {
        result.IsSuccess = true;
        co_return result;
    }
    if (!Server().Exists()) {
        result.ErrorMessage = kNoServerManager;
        co_return result;
    }
    co_await WaitUntilLoggedInAsync();
    try {
        Json allData = UploadDocuments(records);
        result.AttemptedCount = static_cast<int>(allData.AsArray().size());
        ServerReply<> reply = co_await Server().SaveAll(std::move(allData));
        if (!reply) {
            result.ErrorMessage = kNoReply;
            co_return result;
        }
        if (reply->hasError) {
            result.ErrorMessage = reply->message.empty() ? kNoReply : reply->message;
            co_return result;
        }
        LastSaveTime = RecordNow();
        result.IsSuccess = true;
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        result.ErrorMessage = error.what();
    }
    co_return result;
}

// Each record as text under its key, written from its state now over the document of its last
// upload; a text too long to keep starts its next upload afresh.
Json SaveDataManager::UploadDocuments(const RecordMap& records) {
    Json allData = Json::MakeArray();
    for (const auto& [kind, record] : records) {
        Json item = Json::MakeObject();
        Json& room = _writtenDocuments[kind];
        std::string text = record.Dump(room);
        if (text.size() > kLongestKeptText) room = Json();
        item[GetSaveKey(kind)] = std::move(text);
        allData.Push(std::move(item));
    }
    return allData;
}

void SaveDataManager::RequeuePendingData(const RecordMap& pending) {
    for (const auto& [kind, record] : pending)
        if (!_saveQueue.Contains(kind)) _saveQueue[kind] = record;
}

Task<bool> SaveDataManager::SaveMultipleDataImmediateAsync(RecordMap records) {
    if (!_isInitialized || records.empty() || IsSavingBlocked) co_return false;
    try {
        for (auto& [kind, record] : records) _cachedData[kind] = record;
        _recordsVersion.Bump();
        SaveBatchResult result = co_await SaveAllToCloudInternalAsync(std::move(records));
        co_return result.IsSuccess;
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
        co_return false;
    }
}

Task<bool> SaveDataManager::SaveCachedDataImmediateAsync() {
    return SaveMultipleDataImmediateAsync(_cachedData);
}

Task<> SaveDataManager::StartAutoSaveFlow() {
    engine::CancelToken token = DisableToken();
    co_await engine::Until([this] { return _isInitialized; }, token);
    while (!token.IsCancelled()) {
        bool failed = false;
        try {
            co_await engine::Until([this] { return IsDataLoaded; }, token);
            co_await engine::RealDelay(kAutoSaveIntervalSeconds, token);
            // Not while a gather of all records runs: a record queued just before it (the tutorial's
            // at a block's end) would go up alone, and a game ended during that upload would come
            // back with the block done and what the player did in it undone. A running flush is
            // waited out here too, so the flush starts in the step that found no gather.
            co_await engine::Until([this] { return !IsSavingBlocked && !IsGathering() && !IsFlushing(); },
                                   token);
            co_await SaveImmediateAsync();
        } catch (const engine::TaskCanceled&) {
            co_return;
        } catch (const std::exception& error) {
            engine::Log::Warn("[SaveDataManager] auto-save cycle failed: {}", error.what());
            failed = true;
        }
        try {
            if (failed) co_await engine::RealDelay(kAutoSaveErrorPauseSeconds, token);
            co_await engine::NextFrame(token);
        } catch (const engine::TaskCanceled&) {
            co_return;
        }
    }
}

void SaveDataManager::OnApplicationPause(bool paused) {
    if (!paused || !_isInitialized || !IsDataLoaded || IsSavingBlocked) return;
    SaveImmediateAsync().Forget();
}

Task<> SaveDataManager::FlushBeforeQuitAsync() {
    if (!_isInitialized || !IsDataLoaded || IsSavingBlocked || _loginReplaced) co_return;
    Task<> flush = SaveImmediateAsync();
    std::vector<Task<>> either;
    either.push_back(std::move(flush));
    either.push_back(RealWaitAsync(kQuitFlushLimitSeconds));
    co_await engine::WhenAny(std::move(either));
}

// ---- Cache lookups ----

AnyRecord SaveDataManager::CachedRecord(ESaveDataType kind) const {
    return _cachedData.GetOr(kind, AnyRecord());
}

}  // namespace cb
