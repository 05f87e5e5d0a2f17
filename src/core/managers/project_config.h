// The build's configuration asset and the data-asset singleton it loads through. A class names its
// asset with a SingletoneSOPath; Load reads that packed asset once. No game rule reads the
// configuration: it serves the build tools (database name, debug switches, output and delivery
// paths), which is why the probes that only make sense in the authoring tools answer fixed values.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/records/fields.h"

namespace cb {

// The asset path of a data-asset singleton, as the authoring tools write it.
struct SingletoneSOPath {
    std::string_view path;
    // The path under the packed resources: every "Assets/Resources/" and ".asset" removed.
    std::string RscPath() const;
    std::string FullPath() const { return std::string(path) + ".asset"; }
};

class SingletoneSOBase {
public:
    template <class T>
    static bool IsExist() {
        return true;
    }
    static bool IsExist(std::string_view /*path*/) { return false; }
    template <class T>
    static std::shared_ptr<T> Make() {
        return nullptr;
    }

protected:
    // The packed text of an asset path, empty when there is none.
    static std::string ReadAsset(const std::string& rscPath);
};

// T declares `static constexpr SingletoneSOPath kAssetPath` and FIELDS; Load reads the asset.
template <class T>
class SingletoneSO : public SingletoneSOBase {
public:
    static std::shared_ptr<T> Load();
    static bool IsExist() { return false; }
    static std::shared_ptr<T> Select() { return nullptr; }
};

class ProjectConfig : public SingletoneSO<ProjectConfig> {
public:
    static constexpr SingletoneSOPath kAssetPath{"Assets/Resources/Project Config"};
    static constexpr std::string_view debugTitle = "Debug Enabled";
    static constexpr std::string_view DEBUG_SYMBOL = "DEBUG_ENABLED";
    static constexpr std::string_view kDataSyncFolder = "Shell";
    static constexpr std::string_view kDataSyncScript = "datasync.sh";

    std::string dbname = "BellwickGames";
    bool debugEnabled = false;
    bool assetPackageLogEnabled = false;
    bool debugLocalizingIdEnabled = false;
    int32_t useDevAddServerDate = 0;
    std::string currentOutputPath;
    std::string currentCDN;
    std::string customBuildPathPrefix;
    FIELDS(dbname, debugEnabled, assetPackageLogEnabled, debugLocalizingIdEnabled, useDevAddServerDate,
           currentOutputPath, currentCDN, customBuildPathPrefix)

    // The asset, loaded once; the defaults when it is missing.
    static ProjectConfig& Instance();

    static void SetCurrentCDN(std::string cdn) { Instance().currentCDN = std::move(cdn); }
    // The stored prefix, or the app's version when it is empty or blank.
    static std::string BuildPathPrefix();
    static void SetBuildPathPrefix(std::string prefix) {
        Instance().customBuildPathPrefix = std::move(prefix);
    }

    // The build tools' notices when a switch changes: they only log it.
    static void OnDebugEnabledChanged();
    static void OnAssetPackageLogChanged();
    // Starts the project's data-sync script beside the project, when there is one; failures pass.
    static void DataSync(const std::string& projectFolder);

private:
    static inline std::shared_ptr<ProjectConfig> _inst;
};

}  // namespace cb
