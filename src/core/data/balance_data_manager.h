// The server-delivered balance tables, kept on the device one enciphered file per table (folder
// "BalanceData" of the data folder) with their hashes in the settings. At start-up it deletes what
// the server no longer lists, downloads what changed, and then answers every feature's request for
// a table by name with its plain JSON, or nothing (the feature then uses its packed copy).
#pragma once
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"

namespace cb {

class IBalanceSource;
struct BalanceHashData;

class BalanceDataManager : public BaseManager {
public:
    static constexpr int kIvSize = 16;
    static constexpr std::string_view kFolderName = "BalanceData";
    static constexpr std::string_view BALANCE_HASH_PREFIX = "balance_";
    static constexpr std::string_view SAVED_TABLES_KEY = "balance_saved_tables";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Starts the synchronisation early; the initialisation then waits for this one.
    void PreWarmBalanceSync();
    // One synchronisation; true when it completed (also when nothing changed).
    engine::Task<bool> SyncBalanceDataAsync();

    std::optional<std::string> LoadBalanceData(std::string_view tableName);
    std::string GetBalanceHash(std::string_view tableName) const;
    void ClearAllBalanceData();

    // The password of the stored tables (the payload cipher's, a setting of the build).
    static std::string EncryptKey();
    // Table names come from the server: only plain file names are used as files.
    static bool IsPlainFileName(std::string_view name);

private:
    IBalanceSource* FindSource() const;
    void EnsureSaveFolderPath();
    std::optional<std::filesystem::path> TableFile(std::string_view tableName) const;
    bool SaveBalanceDataLocal(const std::string& tableName, const std::string& json);
    void SaveBalanceHash(const std::string& tableName, const std::string& hash, bool deferSave);
    void RemoveObsoleteLocalData(const std::vector<BalanceHashData>& serverHashes);
    void RemoveLocalBalanceData(const std::string& tableName);
    std::set<std::string> GetSavedTablesList() const;
    void AddToSavedTablesList(const std::string& tableName);
    void UpdateSavedTablesList(const std::set<std::string>& names);
    void LoadLocalizationFromBalanceData();

    std::unordered_map<std::string, std::string> _cachedBalanceData;
    std::filesystem::path _saveFolderPath;
    engine::Task<bool> _preWarmedSyncTask;
};

}  // namespace cb
