// The kinds of asset the engine can load. Each module registers its kind once, from its own .cpp,
// with the file extensions it reads (in order of preference) and a function that makes the object.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// What a loader gets: the asset's path as the game names it, and the file behind it.
struct AssetSource {
    std::string_view path;  // "sprites/ui/button", relative to the assets folder, no extension
    const std::filesystem::path& file;
    std::string_view displayName;  // the file relative to the assets folder, for fault messages

    std::optional<std::string> ReadAll() const;
};

struct AssetLoader {
    std::string typeName;
    std::vector<std::string> extensions;  // ".svg", ".png"
    // Returns nothing when the file is broken, after logging the fault with file and line.
    std::function<std::shared_ptr<void>(const AssetSource&)> load;
};

class AssetTypes {
public:
    template <class T>
    static void Register(std::string typeName, std::vector<std::string> extensions,
                         std::function<std::shared_ptr<T>(const AssetSource&)> load) {
        Add(typeid(T),
            AssetLoader{std::move(typeName), std::move(extensions),
                        [load = std::move(load)](const AssetSource& source) -> std::shared_ptr<void> {
                            return load(source);
                        }});
    }

    // A kind read from a JSON file: `make` turns the file's text into the asset and throws on a
    // fault, which is logged with the file (and the line, for broken JSON); the asset is then none.
    template <class T, class Make>
    static void RegisterJson(std::string typeName, std::vector<std::string> extensions, Make make) {
        Register<T>(std::move(typeName), std::move(extensions),
                    [make = std::move(make)](const AssetSource& source) -> std::shared_ptr<T> {
                        std::shared_ptr<T> asset;
                        ReadReporting(source, [&](const std::string& text) { asset = make(text); });
                        return asset;
                    });
    }
    // Calls `read` with the source's text; what it throws is logged as a fault of the file.
    static void ReadReporting(const AssetSource& source, const std::function<void(const std::string&)>& read);

    static const AssetLoader* Find(std::type_index type);
    template <class T>
    static const AssetLoader* Find() {
        return Find(typeid(T));
    }

private:
    static void Add(std::type_index type, AssetLoader loader);
};

// A text file as it stands: what tables, templates and scripts are read from.
struct TextAsset {
    std::string text;
};

}  // namespace engine
