// The game's content: found in the assets folder by path (relative, without extension, such as
// "sprites/ui/button") or by folder, loaded once per type and kept in a cache. A path that leads
// nowhere, or to a file of another type, gives nothing and says so in the log.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/asset_types.h"

namespace engine {

template <class T>
struct FolderAsset {
    std::string path;  // "tables/cards/card_data"
    std::shared_ptr<T> asset;
};

class Assets {
public:
    static constexpr std::string_view kFolderName = "assets";
    static constexpr std::string_view kRootOverrideVariable = "COILBREAK_ASSETS";

    // The folder given by $COILBREAK_ASSETS, else the first "assets" folder beside a
    // CMakeLists.txt found walking up from `start` (by default the executable's folder).
    static std::optional<std::filesystem::path> FindRoot(std::filesystem::path start = {});
    static std::filesystem::path ExecutableFolder();

    explicit Assets(std::filesystem::path root);
    ~Assets();

    // The content the running game loaded, for components that name assets by path (an effect,
    // a clip, an animator in a template). The app sets it at launch and a test may set its own;
    // until then it is the assets folder FindRoot finds, opened once, or null when there is none.
    static Assets* Current();
    // Null goes back to the found folder. An Assets that is destroyed while current stops being it.
    static void SetCurrent(Assets* assets);
    // Makes `assets` current for a scope and puts back what was current before.
    class Scope {
    public:
        explicit Scope(Assets& assets);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Assets* previous_;
    };

    const std::filesystem::path& Root() const { return root_; }

    // Logs an error when nothing of type T stands at the path.
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, Missing::IsError));
    }
    // For assets that may be absent: silent when nothing stands at the path.
    template <class T>
    std::shared_ptr<T> TryLoad(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, Missing::IsQuiet));
    }
    // Loaded as Load does but not kept, for large content that its users hold only while they need
    // it (music): while one still holds it, it is handed out again; after that it is loaded anew.
    template <class T>
    std::shared_ptr<T> LoadUnkept(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, Missing::IsError, Keep::No));
    }
    // Only what is loaded already: in the cache, or loaded unkept and still held.
    template <class T>
    std::shared_ptr<T> Cached(std::string_view path) const {
        return std::static_pointer_cast<T>(CachedErased({std::type_index(typeid(T)), std::string(path)}));
    }
    // Every asset of type T in the folder and its subfolders, sorted by path.
    template <class T>
    std::vector<FolderAsset<T>> LoadFolder(std::string_view folder) {
        std::vector<FolderAsset<T>> result;
        for (auto& [path, asset] : LoadFolderErased(typeid(T), folder))
            result.push_back({std::move(path), std::static_pointer_cast<T>(std::move(asset))});
        return result;
    }

    // The file behind a path for a type's extensions, if there is one.
    std::optional<std::filesystem::path> FileFor(std::type_index type, std::string_view path) const;
    // Every asset path under a folder with a file of that type, sorted.
    std::vector<std::string> PathsIn(std::type_index type, std::string_view folder) const;
    // The file relative to the assets folder, as fault messages name it.
    std::string DisplayName(const std::filesystem::path& file) const;

    // Content paths come from tables, some of them delivered by the server: only plain relative
    // paths inside the assets folder are followed.
    static bool IsSafePath(std::string_view path);

    void ClearCache() {
        cache_.clear();
        unkept_.clear();
    }

private:
    enum class Missing { IsError, IsQuiet };
    enum class Keep { Yes, No };
    using Key = std::pair<std::type_index, std::string>;

    std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path, Missing missing,
                                     Keep keep = Keep::Yes);
    std::shared_ptr<void> CachedErased(const Key& key) const;
    std::shared_ptr<void> HeldUnkept(const Key& key) const;
    std::vector<std::pair<std::string, std::shared_ptr<void>>> LoadFolderErased(std::type_index type,
                                                                                std::string_view folder);
    std::shared_ptr<void> LoadFile(const AssetLoader& loader, std::string_view path,
                                   const std::filesystem::path& file);

    std::filesystem::path root_;
    // A failed load is kept as nothing, so a missing asset is reported once, not every frame.
    std::map<Key, std::shared_ptr<void>> cache_;
    // What was loaded unkept, for as long as someone holds it.
    std::map<Key, std::weak_ptr<void>> unkept_;
};

}  // namespace engine
