// The one place through which the game loads its packed assets by path: sprites, tables, texts,
// clips, animations. It tries the "-SD" variant of a path first when asked, remembers every asset
// it found under the key it was asked for, and hands the same object to every later request of
// the same type. A missing asset is not an error: the load gives nothing.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/assets/game_assets.h"
#include "core/assets/sprite.h"
#include "core/managers/base_manager.h"
#include "core/managers/change_version.h"
#include "engine/assets/assets.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"

namespace engine {
class Assets;
class SpriteManifest;
struct AudioClip;
class AnimationClip;
class AudioMixer;
struct AnimatorControllerData;
}  // namespace engine

namespace cb {

class ResourceManager : public BaseManager {
public:
    static constexpr std::string_view CATALOG_BASE_PATH = "Assets/Resources_moved/";
    static constexpr std::string_view kStandardDefinitionSuffix = "-SD";

    void Cleanup() override;

    template <class T>
    std::shared_ptr<T> LoadResource(std::string_view path, bool trySD = true) {
        if (auto cached = GetCachedResource<T>(path)) return cached;
        std::shared_ptr<void> found;
        if (trySD) found = Find<T>(std::string(path) + std::string(kStandardDefinitionSuffix));
        if (!found) found = Find<T>(path);
        if (found) Store(std::string(path), typeid(T), found);
        return std::static_pointer_cast<T>(found);
    }
    // Never tries the "-SD" variant.
    template <class T>
    engine::Task<std::shared_ptr<T>> LoadResourceAsync(std::string path, bool logErrorIfMissing = false) {
        return engine::Task<std::shared_ptr<T>>::FromResult(LoadResource<T>(path, false));
    }
    template <class T>
    engine::Task<std::vector<std::shared_ptr<T>>> LoadMultipleResourcesAsync(std::vector<std::string> paths) {
        std::vector<std::shared_ptr<T>> out;
        for (const std::string& path : paths) out.push_back(LoadResource<T>(path, true));
        return engine::Task<std::vector<std::shared_ptr<T>>>::FromResult(std::move(out));
    }
    // Every asset of type T under a folder, stored under folder + "/" + name.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAllResourcesInFolder(std::string_view folderPath) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& [path, asset] : FindAll<T>(folderPath)) {
            Store(path, typeid(T), asset);
            out.push_back(std::static_pointer_cast<T>(asset));
        }
        return out;
    }
    // The same, answered from the cache when the folder was loaded before and its entries stand.
    template <class T>
    engine::Task<std::vector<std::shared_ptr<T>>> LoadAllAsync(std::string folderPath) {
        return engine::Task<std::vector<std::shared_ptr<T>>>::FromResult(LoadAllCached<T>(folderPath));
    }
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAllCached(std::string_view folderPath) {
        const std::string folderKey = std::string(typeid(T).name()) + "|" + std::string(folderPath);
        if (auto known = _loadedFolders.find(folderKey); known != _loadedFolders.end()) {
            std::vector<std::shared_ptr<T>> out;
            for (const std::string& path : known->second)
                if (auto cached = GetCachedResource<T>(path)) out.push_back(cached);
            if (!out.empty() && out.size() == known->second.size()) return out;
            _loadedFolders.erase(known);
        }
        std::vector<std::string> names;
        std::vector<std::shared_ptr<T>> out;
        for (auto& [path, asset] : FindAll<T>(folderPath)) {
            Store(path, typeid(T), asset);
            names.push_back(path);
            out.push_back(std::static_pointer_cast<T>(asset));
        }
        if (!out.empty()) _loadedFolders[folderKey] = std::move(names);
        return out;
    }
    template <class T>
    std::shared_ptr<T> GetCachedResource(std::string_view path) const {
        auto found = _resourceCache.find(path);
        if (found == _resourceCache.end() || found->second.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(found->second.asset);
    }
    // "Assets/Resources_moved/" + path + the extension of the asset type, as the cache keys name it.
    static std::string BuildCatalogPath(std::string_view path, std::string_view extension);
    template <class T>
    static std::string BuildCatalogPath(std::string_view path) {
        return BuildCatalogPath(path, GetCatalogExtension<T>());
    }
    // The file extension the catalogue gives assets of type T.
    template <class T>
    static std::string_view GetCatalogExtension() {
        if constexpr (std::is_same_v<T, Sprite>)
            return ".png";
        else if constexpr (std::is_same_v<T, engine::AudioClip>)
            return ".wav";
        else if constexpr (std::is_same_v<T, engine::AnimationClip>)
            return ".anim";
        else if constexpr (std::is_same_v<T, engine::AudioMixer>)
            return ".mixer";
        else if constexpr (std::is_same_v<T, engine::AnimatorControllerData>)
            return ".controller";
        else
            return ".asset";
    }

    // The catalogue: assets by their full key. The game keeps one store, so a key leads to the
    // packed asset of its path; the variant rules of the catalogue stay (".PNG" after ".png", and
    // ".mp3" before ".wav" for clips).
    template <class T>
    engine::Task<std::shared_ptr<T>> LoadCatalogAssetAsync(std::string path) {
        const std::string key = BuildCatalogPath<T>(path);
        if (auto cached = GetCachedResource<T>(key)) return FromResult(cached);
        std::shared_ptr<T> found;
        if constexpr (std::is_same_v<T, engine::AudioClip>)
            found = TryLoadCatalogAssetInternal<T>(WithExtension(key, ".wav", ".mp3"));
        if (!found) found = TryLoadCatalogAssetInternal<T>(key);
        if (!found && std::is_same_v<T, Sprite>)
            found = TryLoadCatalogAssetInternal<T>(WithExtension(key, ".png", ".PNG"));
        if (found) Store(key, typeid(T), found);
        return FromResult(found);
    }
    template <class T>
    engine::Task<std::shared_ptr<T>> LoadSingleCatalogAssetAsync(std::string key) {
        if (auto cached = GetCachedResource<T>(key)) return FromResult(cached);
        std::shared_ptr<T> found = TryLoadCatalogAssetInternal<T>(key);
        if (found) Store(key, typeid(T), found);
        return FromResult(found);
    }
    // Every asset of type T whose key lies in the folder, in key order.
    template <class T>
    engine::Task<std::vector<std::shared_ptr<T>>> LoadAllCatalogAssetsAsync(std::string folderPath) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& [path, asset] : FindAll<T>(folderPath)) {
            std::string key = BuildCatalogPath<T>(path);
            if (auto cached = GetCachedResource<T>(key)) {
                out.push_back(cached);
                continue;
            }
            Store(key, typeid(T), asset);
            out.push_back(std::static_pointer_cast<T>(asset));
        }
        return engine::Task<std::vector<std::shared_ptr<T>>>::FromResult(std::move(out));
    }

    void ClearCache();
    size_t CachedCount() const { return _resourceCache.size(); }
    // Moves whenever this service's cache drops or replaces an asset, and a service made anew
    // starts with a value that no other had: what was read from its cached assets stands while
    // the service lives and this stands.
    uint64_t CacheVersion() const { return _cacheVersion.Value(); }

    // Where content paths of the tables lead in the assets folder: "JsonFiles/BalanceData" is
    // registered by its owner as "tables/core/balance_data".
    static void RegisterAlias(std::string gamePath, std::string assetPath);
    static std::string ResolvePath(std::string_view gamePath);

private:
    template <class T>
    static engine::Task<std::shared_ptr<T>> FromResult(std::shared_ptr<T> asset) {
        return engine::Task<std::shared_ptr<T>>::FromResult(std::move(asset));
    }
    static std::string WithExtension(const std::string& key, std::string_view from, std::string_view to) {
        if (!key.ends_with(from)) return key;
        return key.substr(0, key.size() - from.size()) + std::string(to);
    }
    // The path of a catalogue key in the one store: the base and the extension taken off.
    static std::optional<std::string> CatalogKeyPath(std::string_view key);
    // A failed catalogue load gives nothing.
    template <class T>
    std::shared_ptr<T> TryLoadCatalogAssetInternal(const std::string& key) {
        try {
            return LoadCatalogAsset<T>(key);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    template <class T>
    std::shared_ptr<T> LoadCatalogAsset(const std::string& key) {
        std::optional<std::string> path = CatalogKeyPath(key);
        return path ? std::static_pointer_cast<T>(Find<T>(*path)) : nullptr;
    }

    struct Entry {
        std::type_index type;
        std::shared_ptr<void> asset;
    };

    template <class T>
    std::shared_ptr<void> Find(std::string_view path) {
        if constexpr (std::is_same_v<T, Sprite>) {
            if (!HasSprite(path)) return nullptr;
            return std::make_shared<Sprite>(Sprite{std::string(path)});
        } else {
            engine::Assets* assets = GameAssets();
            std::string resolved = ResolvePath(path);
            if (!assets || !engine::Assets::IsSafePath(resolved)) return nullptr;
            return assets->TryLoad<T>(resolved);
        }
    }
    template <class T>
    std::vector<std::pair<std::string, std::shared_ptr<void>>> FindAll(std::string_view folder) {
        std::vector<std::pair<std::string, std::shared_ptr<void>>> out;
        if constexpr (std::is_same_v<T, Sprite>) {
            for (const std::string& path : SpritesIn(folder))
                out.emplace_back(path, std::make_shared<Sprite>(Sprite{path}));
        } else {
            engine::Assets* assets = GameAssets();
            std::string resolved = ResolvePath(folder);
            if (!assets || !engine::Assets::IsSafePath(resolved)) return out;
            for (auto& item : assets->LoadFolder<T>(resolved)) {
                if (!item.asset) continue;
                std::string name = item.path.substr(item.path.rfind('/') + 1);
                out.emplace_back(std::string(folder) + "/" + name, std::move(item.asset));
            }
        }
        return out;
    }
    bool HasSprite(std::string_view path);
    std::vector<std::string> SpritesIn(std::string_view folder);
    void Store(std::string path, const std::type_info& type, std::shared_ptr<void> asset);
    void CacheChanged();
    const engine::SpriteManifest* Manifest();

    // Searched with the caller's view: combat looks rows up on every hit.
    std::unordered_map<std::string, Entry, engine::StringHash, std::equal_to<>> _resourceCache;
    std::unordered_map<std::string, std::vector<std::string>> _loadedFolders;
    std::shared_ptr<const engine::SpriteManifest> _manifest;
    ChangeVersion _cacheVersion;
};

}  // namespace cb
