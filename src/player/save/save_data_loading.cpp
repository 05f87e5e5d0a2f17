// The one load of all saved documents after login, and the typed reads that features make of it.
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/tasks/worker.h"
#include "engine/values/invariant_text.h"
#include "player/currency/currency_save_data.h"
#include "player/profile/player_save_data.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"

#include "engine/values/composite_format.h"
#include "player/save/save_kinds.h"

namespace cb {

namespace {

using engine::AnyRecord;
using engine::Json;
using engine::Task;

constexpr int kLoginPollMs = 1000;
constexpr std::string_view kRequiredKeys[] = {"currency", "player", "progress"};

bool SatisfiesRequiredKey(std::string_view received, std::string_view required) {
    std::string lower = engine::AsciiLower(received);
    return lower == required || lower == std::string(required) + "_table";
}

bool IsRequiredKind(ESaveDataType kind) {
    return kind == ESaveDataType::Currency || kind == ESaveDataType::Player ||
           kind == ESaveDataType::Progress;
}

// A player who has never played may legitimately own nothing.
bool HasNeverPlayed(const AnyRecord& player, const AnyRecord& progress) {
    auto p = player.As<PlayerSaveDataType>();
    auto g = progress.As<ProgressSaveDataType>();
    return (!p || p->totalGamePlayCount < 1) && (!g || g->clearedStages.empty());
}

constexpr std::string_view kAllZeroWallet = "all-zero currency";

bool IsAllZeroWallet(const AnyRecord& record) {
    auto wallet = record.As<CurrencySaveDataType>();
    return wallet && wallet->gold == 0 && wallet->gem == 0 && wallet->stamina == 0;
}

// Whether every document a stored account must have came back.
bool HasRequiredKeys(const std::vector<std::string>& receivedKeys) {
    for (std::string_view required : kRequiredKeys) {
        bool found = false;
        for (const std::string& key : receivedKeys) found = found || SatisfiesRequiredKey(key, required);
        if (!found) return false;
    }
    return true;
}

// The documents of a full load, decoded, and what stands against them: why the wallet is refused
// (the last noted reason wins), and the first other document that could not be read. The feature
// of an unread document would start from its defaults and overwrite the stored progress at its
// next save, so that refusal is never waived.
struct LoadedDocuments {
    std::vector<std::string> receivedKeys;
    std::string walletReason;
    std::string unreadDocument;
    std::vector<std::pair<ESaveDataType, AnyRecord>> decoded;
};

LoadedDocuments DecodeDocuments(const std::vector<GameDataItem>& items, bool newAccount) {
    LoadedDocuments load;
    for (const GameDataItem& item : items) {
        load.receivedKeys.push_back(item.key);
        std::optional<ESaveDataType> kind = GetDataTypeFromSaveKey(item.key);
        if (!kind) continue;
        if (item.data.IsNull()) {
            // A required document that came back empty is as good as missing.
            if (!newAccount && IsRequiredKind(*kind) && load.unreadDocument.empty())
                load.unreadDocument = GetSaveKey(*kind) + " without data";
            continue;
        }
        AnyRecord record = DeserializeDataByType(*kind, item.data);
        if (!record) {
            if (newAccount) continue;
            if (*kind == ESaveDataType::Currency)
                load.walletReason = "currency deserialization failed";
            else if (load.unreadDocument.empty())
                load.unreadDocument = "undecodable " + GetSaveKey(*kind);
            continue;
        }
        load.decoded.emplace_back(*kind, std::move(record));
    }
    return load;
}

}  // namespace

Task<bool> SaveDataManager::WaitUntilLoggedInAsync() {
    while (!Server().IsLoggedIn()) co_await engine::RealDelayMs(kLoginPollMs);
    co_return true;
}

Task<bool> SaveDataManager::LoadAllDataAsync() {
    if (!_isInitialized) co_return false;
    if (IsDataLoaded) co_return true;
    if (_isLoadingAllData) {
        co_await engine::Until([this] { return !_isLoadingAllData; });
        co_return IsDataLoaded;
    }
    _isLoadingAllData = true;
    try {
        bool loaded = co_await LoadAllDataInternalAsync();
        _isLoadingAllData = false;
        co_return loaded;
    } catch (...) {
        _isLoadingAllData = false;
        throw;
    }
}

Task<bool> SaveDataManager::LoadAllDataInternalAsync() {
    if (!Server().Exists()) co_return false;
    if (Server().IsNewAccount()) co_return co_await LoadAllDataForNewAccountAsync();

    if (_allDataLoadedFromServer && !_cachedData.empty()) {
        IsDataLoaded = true;
        co_return true;
    }
    if (_loadAllDataLazy) {
        bool ok = co_await _loadAllDataLazy->Get();
        if (ok && !_cachedData.empty()) {
            IsDataLoaded = true;
            co_return true;
        }
    }
    for (int attempt = 1; attempt <= kExistingAccountLoadAttempts; ++attempt) {
        bool ok = false;
        try {
            ResetServerLoadState();
            ok = co_await LoadAllDataFromServerOnceAsync();
        } catch (const engine::TaskCanceled&) {
            throw;
        } catch (const std::exception& error) {
            engine::Log::Warn("[SaveDataManager] load attempt {} failed: {}", attempt, error.what());
        }
        if (ok && !_cachedData.empty()) {
            IsDataLoaded = true;
            co_return true;
        }
        if (attempt < kExistingAccountLoadAttempts) co_await Server().WaitForNetwork();
    }
    throw std::runtime_error(engine::Compose(
        "[SaveDataManager] 기존 유저 데이터 로드 {0}회 실패 - gamerId={1}, lastResponseCount={2}",
        kExistingAccountLoadAttempts, Server().CurrentGamerId(), _lastServerResponseDataCount));
}

Task<bool> SaveDataManager::LoadAllDataFromServerOnceAsync() {
    if (_allDataLoadedFromServer) co_return true;
    if (!_loadAllDataLazy) {
        _loadAllDataLazy = std::make_unique<engine::LazyTask<bool>>(
            [this] { return LoadAllDataFromServerOnceInternalAsync(); });
        ++_loadGeneration;
    }
    const int generation = _loadGeneration;
    Task<bool> shared = _loadAllDataLazy->Get();
    bool ok = co_await shared;
    // A failed load is forgotten, so the next demand asks the server again. Dropped here rather
    // than inside the load, which may finish while the lazy task is still starting it.
    if (!ok && generation == _loadGeneration) _loadAllDataLazy.reset();
    co_return ok;
}

void SaveDataManager::PreWarmServerDataLoad() {
    if (_allDataLoadedFromServer) return;
    LoadAllDataFromServerOnceAsync().Forget();
}

void SaveDataManager::ResetServerLoadState() {
    _loadAllDataLazy.reset();
    _allDataLoadedFromServer = false;
    _lastServerResponseDataCount = -1;
}

void SaveDataManager::InvalidateLoadedDataForRetry() {
    ResetServerLoadState();
    _cachedData.Clear();
    _recordsVersion.Bump();
    IsDataLoaded = false;
}

Task<bool> SaveDataManager::LoadAllDataFromServerOnceInternalAsync() {
    if (_allDataLoadedFromServer) co_return true;
    if (!Server().Exists()) co_return false;
    co_await WaitUntilLoggedInAsync();
    try {
        ServerReply<std::vector<GameDataItem>> reply = co_await Server().LoadAll();
        if (!reply || reply->hasError || !reply->data) co_return false;
        _lastServerResponseDataCount = static_cast<int>(reply->data->size());
        const bool newAccount = Server().IsNewAccount();

        // Decoding every document is the one part of the load that leaves the main loop. The job
        // owns the documents, so a load abandoned meanwhile leaves it nothing freed to read; what
        // it throws is thrown here, and fails this attempt like any other error.
        LoadedDocuments load = co_await engine::RunOnWorker(
            [items = std::move(*reply->data), newAccount] { return DecodeDocuments(items, newAccount); });
        for (auto& [kind, record] : load.decoded) {
            _cachedData[kind] = record;
            _recordsVersion.Bump();
            if (kind == ESaveDataType::Currency && !newAccount && IsAllZeroWallet(record))
                load.walletReason = kAllZeroWallet;
        }
        const bool walletAcceptable =
            load.walletReason.empty() ||
            (load.walletReason == kAllZeroWallet &&
             HasNeverPlayed(CachedRecord(ESaveDataType::Player), CachedRecord(ESaveDataType::Progress)));
        if (!walletAcceptable || !load.unreadDocument.empty()) {
            engine::Log::Warn("[SaveDataManager] load refused: {}",
                              load.unreadDocument.empty() ? load.walletReason : load.unreadDocument);
            _cachedData.Erase(ESaveDataType::Currency);
            _recordsVersion.Bump();
            co_return false;
        }
        if (!newAccount && !HasRequiredKeys(load.receivedKeys)) co_return false;
        _allDataLoadedFromServer = true;
        co_return true;
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("[SaveDataManager] load failed: {}", error.what());
        co_return false;
    }
}

Task<AnyRecord> SaveDataManager::LoadRecordAsync(ESaveDataType kind) {
    if (!_isInitialized) co_return AnyRecord();
    AnyRecord cached = CachedRecord(kind);
    // A document kept as it stood because its feature had not registered yet is decoded now.
    if (auto raw = cached.As<Json>(); raw && HasRegisteredRecord(kind)) {
        if (AnyRecord record = DeserializeDataByType(kind, *raw)) {
            _cachedData[kind] = record;
            _recordsVersion.Bump();
            cached = record;
        }
    }
    if (cached) co_return cached;
    co_return co_await LoadCloudRecordAsync(kind);
}

Task<AnyRecord> SaveDataManager::LoadCloudRecordAsync(ESaveDataType kind) {
    try {
        if (co_await LoadAllDataFromServerOnceAsync()) co_return CachedRecord(kind);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
    }
    co_return AnyRecord();
}

Task<AnyRecord> SaveDataManager::LoadDataByTypeAsync(ESaveDataType kind) {
    if (!IsTypedLoadKind(kind)) co_return AnyRecord();
    co_return co_await LoadRecordAsync(kind);
}

Task<SaveDataManager::RecordMap> SaveDataManager::LoadMultipleDataAsync(std::vector<ESaveDataType> kinds) {
    RecordMap result;
    if (!_isInitialized) co_return result;
    std::vector<Task<AnyRecord>> loads;
    for (ESaveDataType kind : kinds) loads.push_back(LoadDataByTypeAsync(kind));
    std::vector<AnyRecord> records = co_await engine::WhenAll(std::move(loads));
    for (size_t i = 0; i < kinds.size(); ++i)
        if (records[i]) result[kinds[i]] = records[i];
    co_return result;
}

Task<bool> SaveDataManager::HasDataAsync(ESaveDataType kind) {
    if (!_isInitialized) co_return false;
    if (CachedRecord(kind)) co_return true;
    co_return co_await HasCloudDataAsync(kind);
}

Task<bool> SaveDataManager::HasCloudDataAsync(ESaveDataType kind) {
    bool ok = co_await LoadAllDataFromServerOnceAsync();
    co_return ok&& static_cast<bool>(CachedRecord(kind));
}

}  // namespace cb
