/*
 * Resolves asset paths and keeps the books of the loader's cache. The header's templates look in
 * the cache first, then find the asset through the path and manifest helpers here, and hand the
 * result to Store. Aliases belong to the process and outlive any one service, while the cache, the
 * folder lists and the version belong to the instance.
 */
#include "core/assets/resource_manager.h"

#include <map>

#include "core/assets/game_assets.h"
#include "core/managers/change_version.h"
#include "engine/art/sprite_manifest.h"
#include "engine/assets/assets.h"

namespace cb {
namespace {

const ManagerRegistration<ResourceManager> kRow("ResourceManager");

std::map<std::string, std::string, std::less<>>& Aliases() {
    static std::map<std::string, std::string, std::less<>> aliases;
    return aliases;
}

}  // namespace

void ResourceManager::RegisterAlias(std::string gamePath, std::string assetPath) {
    Aliases()[std::move(gamePath)] = std::move(assetPath);
}

// An exact alias wins, then the nearest aliased folder above. With only "A" aliased to "x",
// "A/B/C" tries "A/B", then "A", and gives "x/B/C". A path without an alias comes back unchanged.
std::string ResourceManager::ResolvePath(std::string_view gamePath) {
    if (auto found = Aliases().find(gamePath); found != Aliases().end()) return found->second;
    // A folder's alias also leads the paths beneath it: "ScriptableObjects/EnemyData/1001".
    for (size_t cut = gamePath.rfind('/'); cut != std::string_view::npos && cut > 0;
         cut = gamePath.rfind('/', cut - 1))
        if (auto found = Aliases().find(gamePath.substr(0, cut)); found != Aliases().end())
            return found->second + std::string(gamePath.substr(cut));
    return std::string(gamePath);
}

std::string ResourceManager::BuildCatalogPath(std::string_view path, std::string_view extension) {
    return std::string(CATALOG_BASE_PATH) + std::string(path) + std::string(extension);
}

// "Assets/Resources_moved/UI/a.png" gives "UI/a". A dot before the last slash belongs to a folder
// name, so such a key has no extension and gives nothing.
std::optional<std::string> ResourceManager::CatalogKeyPath(std::string_view key) {
    if (!key.starts_with(CATALOG_BASE_PATH)) return std::nullopt;
    std::string_view path = key.substr(CATALOG_BASE_PATH.size());
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    return std::string(path.substr(0, dot));
}

// A null result is not remembered as final: the next call looks again for a handed-over manifest,
// then for assets to read.
const engine::SpriteManifest* ResourceManager::Manifest() {
    if (!_manifest) _manifest = GameSpriteManifest();
    if (!_manifest)
        if (engine::Assets* assets = GameAssets()) _manifest = engine::SpriteManifest::Load(assets->Root());
    return _manifest.get();
}

bool ResourceManager::HasSprite(std::string_view path) {
    const engine::SpriteManifest* manifest = Manifest();
    return manifest && manifest->Has(path);
}

std::vector<std::string> ResourceManager::SpritesIn(std::string_view folder) {
    const engine::SpriteManifest* manifest = Manifest();
    return manifest ? manifest->PathsDirectlyIn(folder) : std::vector<std::string>{};
}

void ResourceManager::Store(std::string path, const std::type_info& type, std::shared_ptr<void> asset) {
    // The asset is copied, not moved, because the lines below still need it when the key already
    // exists.
    auto [entry, added] = _resourceCache.try_emplace(std::move(path), Entry{std::type_index(type), asset});
    if (added) return;
    // Storing the same object under the same type again leaves the version alone, so answers kept
    // by callers stay valid.
    if (entry->second.asset != asset || entry->second.type != std::type_index(type)) CacheChanged();
    entry->second = Entry{std::type_index(type), std::move(asset)};
}

void ResourceManager::CacheChanged() { _cacheVersion.Bump(); }

void ResourceManager::ClearCache() {
    _resourceCache.clear();
    _loadedFolders.clear();
    CacheChanged();
}

void ResourceManager::Cleanup() {
    ClearCache();
    BaseManager::Cleanup();
}

}  // namespace cb
