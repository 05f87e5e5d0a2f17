/*
 * Keeps one table from C++ type to loader, and registers the text loader in it. Modules add their
 * loaders through Register or RegisterJson, which end in Add; Find hands them out by type.
 * ReadReporting is the bridge for loaders that throw: it reads the file, runs the callback and
 * turns an exception into a logged fault.
 */
#include "engine/assets/asset_types.h"

#include <unordered_map>

#include "engine/assets/content_fault.h"
#include "engine/device/atomic_file.h"
#include "engine/log/log.h"
#include "engine/records/json.h"

namespace engine {

namespace {

// A local static is built on first use. Registration runs during static initialisation, whose
// order between .cpp files is not fixed, so a plain global might not exist yet when a module adds
// its kind.
std::unordered_map<std::type_index, AssetLoader>& Registry() {
    static std::unordered_map<std::type_index, AssetLoader> loaders;
    return loaders;
}

// Tables, templates and scripts all start as text.
const bool kTextRegistered = [] {
    AssetTypes::Register<TextAsset>("text", {".json", ".xml", ".txt", ".csv"},
                                    [](const AssetSource& source) -> std::shared_ptr<TextAsset> {
                                        std::optional<std::string> text = source.ReadAll();
                                        if (!text) return nullptr;
                                        return std::make_shared<TextAsset>(TextAsset{std::move(*text)});
                                    });
    return true;
}();

}  // namespace

std::optional<std::string> AssetSource::ReadAll() const {
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) Log::Error("{}: could not be read", displayName);
    return text;
}

void AssetTypes::ReadReporting(const AssetSource& source,
                               const std::function<void(const std::string&)>& read) {
    std::optional<std::string> text = source.ReadAll();
    // ReadAll has logged the failure already, and `read` is not called.
    if (!text) return;
    try {
        read(*text);
    } catch (const JsonError& e) {
        LogContentFaults({{std::string(source.displayName), e.Line(), e.what()}});
    } catch (const std::exception& e) {
        LogContentFaults({{std::string(source.displayName), 0, e.what()}});
    }
}

void AssetTypes::Add(std::type_index type, AssetLoader loader) {
    // A second registration for a type replaces the first.
    Registry().insert_or_assign(type, std::move(loader));
}

const AssetLoader* AssetTypes::Find(std::type_index type) {
    auto found = Registry().find(type);
    // The pointer stays good while other types are added, as unordered_map does not move its
    // elements.
    return found == Registry().end() ? nullptr : &found->second;
}

}  // namespace engine
