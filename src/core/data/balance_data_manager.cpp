/*
 * Keeps server tables in three places that have to agree: enciphered files, version hashes in the
 * settings, and plain JSON in memory. A synchronisation fetches the server's hashes, deletes what
 * is gone or outdated, downloads the replacements, and records each hash after its file is
 * written. LoadBalanceData answers from memory first and otherwise deciphers the file and
 * remembers the result. PreWarmBalanceSync may start the synchronisation ahead of time;
 * InitializeAsync then waits for that task instead of starting a second one. A separate list of
 * table names in the settings tells the clean-up steps which tables may be stored.
 */
#include "core/data/balance_data_manager.h"

#include "core/data/balance_records.h"
#include "core/data/balance_source.h"
#include "core/data/payload_key.h"
#include "core/data/sv_crypt.h"
#include "core/text/localization_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/records/json.h"
#include "engine/records/record_json.h"

namespace cb {
namespace {

// The stored list of tables, as the settings entry writes it: {"tables":["name1","name2"]}.
struct SavedTablesWrapper {
    // The member's name is the key in the stored text; renaming it would make lists already saved
    // read as none.
    std::vector<std::string> tables;
    FIELDS(tables)
};

const ManagerRegistration<BalanceDataManager> kRow("BalanceDataManager");

// Saving, reading and deleting a hash all build the key here, so they cannot drift apart: "units"
// becomes "balance_units".
std::string HashKey(std::string_view tableName) {
    return std::string(BalanceDataManager::BALANCE_HASH_PREFIX) + std::string(tableName);
}

void FlushSettings() {
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings()) settings->Flush();
}

}  // namespace

std::string BalanceDataManager::EncryptKey() { return PayloadKey(); }

bool BalanceDataManager::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length of 4 keeps the NUL and the colon in the searched set; a plain literal
    // would end at the NUL. "units" passes, "a/b" and "c:x" do not.
    return name.find_first_of(std::string_view("/\\\0:", 4)) == std::string_view::npos;
}

// The first registered source answers; the pointer is borrowed, and null means there is no server
// to ask.
IBalanceSource* BalanceDataManager::FindSource() const {
    Managers* root = Managers::Instance();
    if (!root) return nullptr;
    auto sources = root->GetManagers<IBalanceSource>();
    return sources.empty() ? nullptr : sources.front();
}

void BalanceDataManager::EnsureSaveFolderPath() {
    if (!_saveFolderPath.empty()) return;
    engine::Device* device = engine::Device::Current();
    // The path stays empty without a device, so a later call tries again.
    if (!device) return;
    _saveFolderPath = device->Folder().File(kFolderName);
    std::error_code error;
    std::filesystem::create_directories(_saveFolderPath, error);
}

// Gives nothing until EnsureSaveFolderPath has set the folder, and nothing for a name that is not
// a plain file name.
std::optional<std::filesystem::path> BalanceDataManager::TableFile(std::string_view tableName) const {
    if (_saveFolderPath.empty() || !IsPlainFileName(tableName)) return std::nullopt;
    return _saveFolderPath / std::string(tableName);
}

engine::Task<> BalanceDataManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    EnsureSaveFolderPath();
    if (!FindSource()) {
        // Without a server the stored tables still load; the manager stays uninitialised.
        co_return;
    }
    if (_preWarmedSyncTask.IsValid()) {
        // Taken out of the member before the wait, so that the member is already empty while this
        // one runs.
        engine::Task<bool> pending = std::exchange(_preWarmedSyncTask, {});
        co_await pending;
    } else {
        // The result is not looked at: after a failed synchronisation the start-up goes on with
        // whatever is stored.
        co_await SyncBalanceDataAsync();
    }
    // Has to follow the synchronisation, or the texts would come from the table version it is
    // about to replace.
    LoadLocalizationFromBalanceData();
    LocalizationManager::SubscribeToLocaleChanged();
    co_await BaseManager::InitializeAsync();
}

// Empties the memory only; files, hashes and the list stay for the next start.
void BalanceDataManager::Cleanup() {
    if (!IsInitialized()) return;
    _cachedBalanceData.clear();
    _preWarmedSyncTask = {};
    LocalizationManager::UnsubscribeFromLocaleChanged();
    BaseManager::Cleanup();
}

void BalanceDataManager::PreWarmBalanceSync() {
    // A task stays here, finished or not, until InitializeAsync takes it or Cleanup drops it, so
    // repeated calls start nothing new.
    if (_preWarmedSyncTask.IsValid()) return;
    EnsureSaveFolderPath();
    if (!FindSource()) return;
    _preWarmedSyncTask = SyncBalanceDataAsync();
}

engine::Task<bool> BalanceDataManager::SyncBalanceDataAsync() {
    EnsureSaveFolderPath();
    IBalanceSource* source = FindSource();
    if (!source) co_return false;
    try {
        auto hashes = co_await source->GetBalanceHashAsync();
        // A failed reply must stop here: read as an empty list, it would make the next step delete
        // the stored tables. An empty list that does arrive is taken at its word and does just
        // that.
        if (!hashes || hashes->hasError || !hashes->data) co_return false;
        std::vector<BalanceHashData> serverHashes = *hashes->data;
        RemoveObsoleteLocalData(serverHashes);

        std::vector<std::string> outdated = source->GetUpdateRequiredTables(serverHashes);
        if (outdated.empty()) co_return true;
        // The old versions go before the download. If that then fails, LoadBalanceData gives
        // nothing for these tables and their hashes are gone too.
        for (const std::string& name : outdated) RemoveLocalBalanceData(name);
        FlushSettings();

        auto delivered = co_await source->GetBalanceDataAsync(outdated);
        if (!delivered || delivered->hasError || !delivered->data) co_return false;

        std::set<std::string> saved;
        for (const BalanceData& row : *delivered->data) {
            // An incomplete row is skipped without failing the others, so true does not promise
            // that every requested table was stored.
            if (row.balance_name.empty() || row.jsonData.empty() || row.hash.empty()) continue;
            // The hash is the promise that the file holds this version: only after a good write.
            if (!SaveBalanceDataLocal(row.balance_name, row.jsonData)) continue;
            // Deferred: the flush and the list entry follow once for the whole batch.
            SaveBalanceHash(row.balance_name, row.hash, true);
            saved.insert(row.balance_name);
        }
        if (!saved.empty()) {
            // Merged, not replaced, because tables that were up to date are not in this delivery:
            // a list of a and b with b and c saved becomes a, b and c.
            std::set<std::string> list = GetSavedTablesList();
            list.insert(saved.begin(), saved.end());
            UpdateSavedTablesList(list);
            FlushSettings();
        }
        co_return true;
    } catch (const std::exception& error) {
        // A throwing request or a throwing step ends as an ordinary failure; deletions already
        // made are not undone.
        engine::Log::Warn("balance tables: synchronisation failed: {}", error.what());
        co_return false;
    }
}

void BalanceDataManager::RemoveObsoleteLocalData(const std::vector<BalanceHashData>& serverHashes) {
    std::set<std::string> serverNames;
    for (const BalanceHashData& entry : serverHashes) serverNames.insert(entry.tableName);
    bool removed = false;
    for (const std::string& name : GetSavedTablesList()) {
        if (serverNames.contains(name)) continue;
        RemoveLocalBalanceData(name);
        removed = true;
    }
    if (!removed) return;
    // The list becomes the server's names, including tables not downloaded yet. Stored a and b
    // against server b and c deletes a and leaves b and c, so a name in the list does not prove
    // that a file exists.
    UpdateSavedTablesList(serverNames);
    FlushSettings();
}

// Clears file, hash and memory together, so that none outlives the others. The list of names and
// the flush are left to the caller.
void BalanceDataManager::RemoveLocalBalanceData(const std::string& tableName) {
    if (auto file = TableFile(tableName)) {
        std::error_code error;
        std::filesystem::remove(*file, error);
    }
    // Runs even when the name gave no file path, so a stale hash is still dropped.
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings())
        settings->DeleteKey(HashKey(tableName));
    _cachedBalanceData.erase(tableName);
}

bool BalanceDataManager::SaveBalanceDataLocal(const std::string& tableName, const std::string& json) {
    if (tableName.empty() || json.empty()) return false;
    auto file = TableFile(tableName);
    engine::Device* device = engine::Device::Current();
    if (!file || !device) return false;
    std::string envelope = SVCrypt::AESEncrypt256(json, EncryptKey(), kIvSize);
    // An empty envelope counts as a failed encryption; nothing is written, and the caller then
    // stores no hash.
    if (envelope.empty()) return false;
    if (!device->Folder().WriteFile(std::string(kFolderName) + "/" + tableName, envelope)) {
        engine::Log::Warn("balance table {} could not be written", tableName);
        return false;
    }
    // Remembered only after the write, so a failed save does not leave a version in memory that
    // the file lacks.
    _cachedBalanceData[tableName] = json;
    return true;
}

void BalanceDataManager::SaveBalanceHash(const std::string& tableName, const std::string& hash,
                                         bool deferSave) {
    if (tableName.empty() || hash.empty()) return;
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return;
    settings->SetString(HashKey(tableName), hash);
    // With deferSave the caller owes both the flush and the entry in the saved list.
    if (deferSave) return;
    settings->Flush();
    AddToSavedTablesList(tableName);
}

// An empty text stands for no known version, also for an empty name or missing settings.
std::string BalanceDataManager::GetBalanceHash(std::string_view tableName) const {
    if (tableName.empty()) return {};
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    return settings ? settings->GetString(HashKey(tableName)) : std::string();
}

std::set<std::string> BalanceDataManager::GetSavedTablesList() const {
    std::set<std::string> names;
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return names;
    std::string text = settings->GetString(SAVED_TABLES_KEY);
    if (text.empty()) return names;
    try {
        for (std::string& name : engine::ReadJsonText<SavedTablesWrapper>(text).tables)
            names.insert(std::move(name));
    } catch (...) {
        names.clear();  // a list that does not read counts as none
    }
    return names;
}

void BalanceDataManager::AddToSavedTablesList(const std::string& tableName) {
    std::set<std::string> names = GetSavedTablesList();
    names.insert(tableName);
    UpdateSavedTablesList(names);
}

void BalanceDataManager::UpdateSavedTablesList(const std::set<std::string>& names) {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return;
    // The set hands over its names sorted and without duplicates, so equal lists give equal text.
    // The caller flushes.
    SavedTablesWrapper wrapper{std::vector<std::string>(names.begin(), names.end())};
    settings->SetString(SAVED_TABLES_KEY, engine::ToJson(wrapper).Dump());
}

std::optional<std::string> BalanceDataManager::LoadBalanceData(std::string_view tableName) {
    if (tableName.empty()) return std::nullopt;
    // Only found tables are remembered; a request for a missing one looks at the disk again each
    // time.
    if (auto cached = _cachedBalanceData.find(std::string(tableName)); cached != _cachedBalanceData.end())
        return cached->second;
    // A feature may ask before InitializeAsync has run, so the folder is set up here too.
    EnsureSaveFolderPath();
    auto file = TableFile(tableName);
    engine::Device* device = engine::Device::Current();
    if (!file || !device) return std::nullopt;
    std::error_code error;
    // The error-code form turns a failing check into "not there" instead of an exception.
    if (!std::filesystem::exists(*file, error)) return std::nullopt;
    std::optional<std::string> text =
        device->Folder().ReadFile(std::string(kFolderName) + "/" + std::string(tableName));
    if (!text || text->empty()) return std::nullopt;
    std::string json = SVCrypt::AESDecrypt256(*text, EncryptKey(), kIvSize);
    if (json.empty()) {
        // An unreadable file must not pass for the stored version: drop its hash so that the next
        // synchronisation downloads the table again.
        engine::Log::Warn("balance table {} could not be read; it will be downloaded again", tableName);
        if (engine::KeyValueStore* settings = engine::Device::CurrentSettings())
            settings->DeleteKey(HashKey(tableName));
        return std::nullopt;
    }
    _cachedBalanceData[std::string(tableName)] = json;
    return json;
}

void BalanceDataManager::ClearAllBalanceData() {
    _cachedBalanceData.clear();
    EnsureSaveFolderPath();
    if (!_saveFolderPath.empty()) {
        std::error_code error;
        std::filesystem::remove_all(_saveFolderPath, error);
        // Made again at once, because EnsureSaveFolderPath returns early when the path is already
        // known and would not restore the folder.
        std::filesystem::create_directories(_saveFolderPath, error);
    }
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings()) {
        // The hashes go first: their keys are found through the list that the next line deletes.
        for (const std::string& name : GetSavedTablesList()) settings->DeleteKey(HashKey(name));
        settings->DeleteKey(SAVED_TABLES_KEY);
        settings->Flush();
    }
}

void BalanceDataManager::LoadLocalizationFromBalanceData() {
    std::string text = LoadBalanceData(LocalizationManager::kServerTableName).value_or("");
    // Without a stored table the call is skipped, and the texts already loaded stay as they are.
    if (!text.empty()) LocalizationManager::LoadServerLocalizationData(text);
}

}  // namespace cb
