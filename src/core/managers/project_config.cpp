/*
 * Turns a packed JSON text into the one configuration object that the static functions share.
 * Instance starts the chain on its first call: Load strips the asset path, ReadAsset fetches the
 * text under it, and the JSON reader fills the record. A missing, empty or malformed text makes
 * Load give null, which Instance replaces with a default object.
 */
#include "core/managers/project_config.h"

#include <cstring>
#include <filesystem>

#include "core/assets/game_assets.h"
#include "core/assets/resource_manager.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/device/detached_program.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "server/wire_format.h"

namespace cb {
namespace {

constexpr std::string_view kResourcesPrefix = "Assets/Resources/";
constexpr std::string_view kAssetExtension = ".asset";

void EraseAll(std::string& text, std::string_view what) {
    // The search resumes where the erased text stood, so back-to-back copies go too; an empty
    // `what` would never end the loop.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

// The configuration asset is one of the core's tables.
const bool kConfigPath = [] {
    ResourceManager::RegisterAlias(ProjectConfig::kAssetPath.RscPath(), "tables/core/project_config");
    return true;
}();

}  // namespace

std::string SingletoneSOPath::RscPath() const {
    std::string rsc(path);
    EraseAll(rsc, kResourcesPrefix);
    EraseAll(rsc, kAssetExtension);
    return rsc;
}

std::string SingletoneSOBase::ReadAsset(const std::string& rscPath) {
    engine::Assets* assets = GameAssets();
    if (!assets) return {};
    auto text = assets->TryLoad<engine::TextAsset>(ResourceManager::ResolvePath(rscPath));
    return text ? text->text : std::string();
}

template <class T>
std::shared_ptr<T> SingletoneSO<T>::Load() {
    std::string text = ReadAsset(T::kAssetPath.RscPath());
    if (text.empty()) return nullptr;
    try {
        return std::make_shared<T>(engine::ReadJsonText<T>(text));
    } catch (const std::exception& error) {
        engine::Log::Warn("{}: {}", T::kAssetPath.path, error.what());
        return nullptr;
    }
}

// Load's body is in this file alone, so a further T that uses it needs a line like this to link.
template class SingletoneSO<ProjectConfig>;

ProjectConfig& ProjectConfig::Instance() {
    if (!_inst) _inst = Load();
    // The default object is stored like a loaded one, so a failed read is not tried again.
    if (!_inst) _inst = std::make_shared<ProjectConfig>();
    return *_inst;
}

std::string ProjectConfig::BuildPathPrefix() {
    const std::string& prefix = Instance().customBuildPathPrefix;
    const bool blank = prefix.find_first_not_of(" \t\r\n") == std::string::npos;
    return blank ? WireFormat::GetAppVersion() : prefix;
}

void ProjectConfig::OnDebugEnabledChanged() {
    engine::Log::Info("{}: {}", debugTitle, Instance().debugEnabled);
}

void ProjectConfig::OnAssetPackageLogChanged() {
    engine::Log::Info("asset package log: {}", Instance().assetPackageLogEnabled);
}

void ProjectConfig::DataSync(const std::string& projectFolder) {
    // /work/Game gives /work/Shell/datasync.sh; with a trailing slash parent_path drops just the
    // slash, which gives /work/Game/Shell/datasync.sh.
    std::filesystem::path script =
        std::filesystem::path(projectFolder).parent_path() / kDataSyncFolder / kDataSyncScript;
    // With an error_code the test does not throw, and a path that cannot be examined counts as
    // missing.
    std::error_code missing;
    if (!std::filesystem::exists(script, missing)) return;
    // A development action: the script is the project's own, run as it stands.
    if (int error = engine::StartDetached({"/bin/sh", script.string()}))
        engine::Log::Warn("the data sync could not start: {}", std::strerror(error));
}

}  // namespace cb
