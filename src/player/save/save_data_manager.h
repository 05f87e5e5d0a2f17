// The single owner of the player's saved state while the game runs. Every feature keeps one record
// per saved kind and hands the whole record (shared, never copied) to SaveDataAsync after a change;
// the record sits in the cache and in the save queue, and becomes text only when a batch is
// uploaded: every 3 s of real time, when the app is paused or closed, and when a feature asks for an
// immediate flush. All documents are loaded once after login; a load that would replace real
// progress by an incomplete or empty reply is refused and tried again.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/object/ref.h"
#include "engine/records/any_record.h"
#include "engine/records/json.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/lazy_task.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "player/save/save_data_type.h"
#include "server/server_response.h"
#include "server/services/game_data_records.h"

namespace cb {

struct CurrencySaveDataType;
struct PlayerSaveDataType;

// What the save service needs of the server client. The game's is ServerManager; a test without a
// server gives a stand-in.
class SaveServerLink {
public:
    virtual ~SaveServerLink() = default;
    virtual bool Exists() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual bool IsNewAccount() const = 0;
    virtual std::string CurrentGamerId() const = 0;
    virtual engine::Task<ServerReply<>> SaveAll(engine::Json allData) = 0;
    virtual engine::Task<ServerReply<std::vector<GameDataItem>>> LoadAll() = 0;
    // Returns at once with a network; otherwise after the player's answer to the network popup.
    virtual engine::Task<> WaitForNetwork() = 0;
};

class SaveDataManager : public BaseManager {
public:
    using RecordMap = engine::OrderedMap<ESaveDataType, engine::AnyRecord>;

    struct SaveBatchResult {
        bool IsSuccess = false;
        int AttemptedCount = 0;
        std::string ErrorMessage;
    };

    // The longest a quit waits for its last upload, in real seconds.
    static constexpr double kQuitFlushLimitSeconds = 5.0;
    static constexpr double kAutoSaveIntervalSeconds = 3.0;
    static constexpr int kExistingAccountLoadAttempts = 10;

    SaveDataManager();
    ~SaveDataManager() override;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    bool IsDataLoaded = false;
    bool IsSavingBlocked = false;
    bool IsCloudSyncEnabled = false;
    engine::DateTime LastSaveTime = engine::DateTime::MinValue();

    // Saving. SaveDataAsync completes without suspending; callers that read, change and save a
    // shared record rely on that.
    engine::Task<bool> SaveDataAsync(ESaveDataType kind, engine::AnyRecord record);
    engine::Task<bool> SaveMultipleDataAsync(RecordMap records);
    // Uploads what is queued now. A flush already running is awaited first, so the caller's change
    // is on the server when this ends (unless the upload failed, when it stays queued).
    engine::Task<> SaveImmediateAsync();
    // While one lives, no upload starts: what one step queues through several saves (a grant's
    // goods, which their owner may ask to upload at once, and the record that says it was made)
    // goes up in one batch, which the server stores whole. Held across a step that does not wait.
    class UploadHold {
    public:
        explicit UploadHold(SaveDataManager* saves);
        ~UploadHold();
        UploadHold(const UploadHold&) = delete;
        UploadHold& operator=(const UploadHold&) = delete;

    private:
        engine::Ref<SaveDataManager> _saves;
    };
    bool AreUploadsHeld() const { return _uploadHolds > 0; }
    engine::Task<bool> SaveMultipleDataImmediateAsync(RecordMap records);
    engine::Task<bool> SaveCachedDataImmediateAsync();
    void BlockSaving() { IsSavingBlocked = true; }
    void UnblockSaving() { IsSavingBlocked = false; }
    void SetCloudSyncEnabled(bool enabled) { IsCloudSyncEnabled = enabled; }
    engine::Task<> StartAutoSaveFlow();
    // The last upload before the game closes: one flush, awaited for at most the quit limit, unless
    // saving is blocked or the login was changed or withdrawn (the stored state is not ours then).
    engine::Task<> FlushBeforeQuitAsync();
    // Account linking, switching and withdrawal call this, so nothing of the old login is uploaded.
    void MarkLoginReplaced() { _loginReplaced = true; }

    // Loading.
    engine::Task<bool> LoadAllDataAsync();
    // The cached record of the kind as T, loading all data first when it is not cached; the cache's
    // own object.
    template <typename T>
    engine::Task<std::shared_ptr<T>> LoadDataAsync(ESaveDataType kind);
    // The record of the kind as T once the server load has run, or null.
    template <typename T>
    engine::Task<std::shared_ptr<T>> LoadFromCloudAsync(ESaveDataType kind);
    engine::Task<engine::AnyRecord> LoadDataByTypeAsync(ESaveDataType kind);
    engine::Task<RecordMap> LoadMultipleDataAsync(std::vector<ESaveDataType> kinds);
    engine::Task<bool> HasDataAsync(ESaveDataType kind);
    engine::Task<bool> HasCloudDataAsync(ESaveDataType kind);
    engine::Task<bool> LoadAllDataFromServerOnceAsync();
    void PreWarmServerDataLoad();
    void ResetServerLoadState();
    void InvalidateLoadedDataForRetry();

    // A new account.
    engine::Task<bool> SaveNewAccountInitialDataAsync();
    void InitializeAllDefaultDataInMemory();
    engine::Task<> SaveEssentialInitialDataAsync();
    void InitializeDefaultDataInMemory();
    static CurrencySaveDataType GenerateDefaultCurrencyData();
    static PlayerSaveDataType GenerateDefaultPlayerData();

    // Deleting and resetting.
    engine::Task<bool> DeleteDataAsync(ESaveDataType kind);
    engine::Task<> DeleteCloudDataAsync(ESaveDataType kind);
    engine::Task<bool> DeleteAllDataAsync();
    engine::Task<bool> ResetToDefaultAsync();

    // The gather of all game data and the two saves that use it. The places of the service's own
    // kinds in the gather; the owners of the others register theirs (save_handoff.h): membership 5,
    // progress 6, units 7, hero 8, equipment 9, chips and gacha 10, tutorial 12, quests 13 and 14,
    // shops 15 to 18, patrol 19, stamina 20, horde dungeon 21, bunker skills 23, battle passes 24,
    // lucky dungeon 25, the ark 26, the records taken whole 27.
    static constexpr int kGatherPlayerPlace = 3, kGatherCurrencyPlace = 4, kGatherRewardsPlace = 11,
                         kGatherSystemPlace = 22;
    engine::Task<RecordMap> CollectAllGameDataAsync();
    // Whether a gather runs now; the auto-save waits it out (it lasts at least a frame).
    bool IsGathering() const { return _gathersRunning > 0; }
    engine::Task<bool> SaveAllDataAsync();
    engine::Task<bool> SaveAllDataParallelAsync();

    // The cached record of a kind as it stands, without loading; empty when absent.
    engine::AnyRecord CachedRecord(ESaveDataType kind) const;
    // Moves whenever a cached record is replaced, dropped or handed to a save (records are changed
    // in place and then saved), so an answer read from cached records can be kept until then.
    uint64_t RecordsVersion() const { return _recordsVersion.Value(); }
    size_t QueuedCount() const { return _saveQueue.size(); }
    // An upload is on its way to the server.
    bool IsUploading() const { return _isSaving; }
    bool IsQueued(ESaveDataType kind) const { return _saveQueue.Contains(kind); }

    // Tests without a server replace the link; null restores ServerManager's.
    void SetServerLink(std::shared_ptr<SaveServerLink> link);

private:
    void OnApplicationPause(bool paused) override;
    void OnDisable() override;

    SaveServerLink& Server() const;
    void StoreInCacheAndQueue(ESaveDataType kind, engine::AnyRecord record);
    engine::Task<> FlushAsync();
    bool IsFlushing() const { return _runningFlush && !_runningFlush->IsDone(); }
    engine::Task<SaveBatchResult> SaveAllToCloudInternalAsync(RecordMap records);
    engine::Json UploadDocuments(const RecordMap& records);
    void RequeuePendingData(const RecordMap& pending);
    engine::Task<bool> LoadAllDataInternalAsync();
    engine::Task<bool> LoadAllDataForNewAccountAsync();
    engine::Task<bool> LoadAllDataFromServerOnceInternalAsync();
    engine::Task<bool> WaitUntilLoggedInAsync();
    engine::Task<engine::AnyRecord> LoadRecordAsync(ESaveDataType kind);
    engine::Task<engine::AnyRecord> LoadCloudRecordAsync(ESaveDataType kind);
    void MarkCurrencyDataAppliedForNewAccount();
    void CacheAndQueueStartingRecord(ESaveDataType kind, engine::AnyRecord record, bool queue);
    engine::CancelToken DisableToken();
    static engine::Task<engine::AnyRecord> GatherPlayerAsync(engine::DateTime reference);
    static engine::Task<engine::AnyRecord> GatherStagePlayTimesAsync(engine::DateTime reference);
    static engine::Task<engine::AnyRecord> GatherCurrencyAsync(engine::DateTime reference);
    engine::Task<engine::AnyRecord> GatherRewardsAsync();
    static engine::Task<engine::AnyRecord> GatherSystemAsync(engine::DateTime reference);

    RecordMap _cachedData;
    ChangeVersion _recordsVersion;
    RecordMap _saveQueue;
    RecordMap _backupQueue;
    // The document of each kind's last upload, which the next upload of that kind writes over in
    // place: its texts, lists and members are not made anew for every flush. A long record's is not
    // kept (kLongestKeptText).
    engine::OrderedMap<ESaveDataType, engine::Json> _writtenDocuments;
    bool _isSaving = false;
    int _uploadHolds = 0;
    int _gathersRunning = 0;
    std::optional<engine::Task<>> _runningFlush;
    bool _isInitialized = false;
    bool _loginReplaced = false;

    std::unique_ptr<engine::LazyTask<bool>> _loadAllDataLazy;
    int _loadGeneration = 0;
    bool _allDataLoadedFromServer = false;
    int _lastServerResponseDataCount = -1;
    bool _isLoadingAllData = false;
    bool _isNewAccountPendingSave = false;

    std::shared_ptr<SaveServerLink> _serverLink;
    engine::CancelSource _disableSource;
};

template <typename T>
engine::Task<std::shared_ptr<T>> SaveDataManager::LoadDataAsync(ESaveDataType kind) {
    engine::AnyRecord record = co_await LoadRecordAsync(kind);
    co_return record.template As<T>();
}

template <typename T>
engine::Task<std::shared_ptr<T>> SaveDataManager::LoadFromCloudAsync(ESaveDataType kind) {
    engine::AnyRecord record = co_await LoadCloudRecordAsync(kind);
    co_return record.template As<T>();
}

}  // namespace cb
