/*
 * Finds the assets folder, maps content paths to files and hands out loaded objects by type and
 * path. LoadErased is the centre: it asks the cache, then the weak entries of unkept assets, and
 * only then the loader registry, the path check and the disk. Folder loads list their paths with
 * PathsIn and send each through the same function, so they share its cache. Current() gives the
 * instance chosen by SetCurrent or a Scope, else one opened over the folder that FindRoot finds.
 */
#include "engine/assets/assets.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string JoinExtensions(const std::vector<std::string>& extensions) {
    std::string joined;
    for (const std::string& ext : extensions) joined += (joined.empty() ? "" : ", ") + ext;
    return joined;
}

// The comparison is exact, dot and case included: ".SVG" does not match a loader's ".svg".
bool HasExtension(const AssetLoader& loader, const fs::path& file) {
    std::string ext = file.extension().string();
    return std::find(loader.extensions.begin(), loader.extensions.end(), ext) != loader.extensions.end();
}

// Not owned: whoever sets it keeps the object alive, and ~Assets clears it if it still points
// there.
Assets* g_current = nullptr;

}  // namespace

Assets* Assets::Current() {
    if (g_current) return g_current;
    // Runs once, at the first call with nothing set. A search that finds no folder is remembered
    // as null too, so its error is logged once and later calls do not search again.
    static std::unique_ptr<Assets> found = [] {
        std::optional<fs::path> root = FindRoot();
        if (!root) Log::Error("no assets folder was found; set {} to the folder", kRootOverrideVariable);
        return root ? std::make_unique<Assets>(*root) : nullptr;
    }();
    return found.get();
}

void Assets::SetCurrent(Assets* assets) { g_current = assets; }

// The old pointer is saved before the new one is set, so scopes nest and must end in reverse
// order, as they do on the stack.
Assets::Scope::Scope(Assets& assets) : previous_(g_current) { g_current = &assets; }
Assets::Scope::~Scope() { g_current = previous_; }

fs::path Assets::ExecutableFolder() {
    // On Linux this link leads to the running program. Where it cannot be read, the working folder
    // stands in for it.
    std::error_code code;
    fs::path exe = fs::read_symlink("/proc/self/exe", code);
    return code ? fs::current_path() : exe.parent_path();
}

std::optional<fs::path> Assets::FindRoot(fs::path start) {
    // An override that is set decides alone: if it names no folder the search fails, with no
    // fall-back to walking up. An empty value counts as unset.
    if (const char* chosen = std::getenv(std::string(kRootOverrideVariable).c_str()); chosen && *chosen) {
        if (fs::is_directory(chosen)) return fs::path(chosen);
        Log::Error("{} names {}, which is not a folder", kRootOverrideVariable, chosen);
        return std::nullopt;
    }
    if (start.empty()) start = ExecutableFolder();
    std::error_code code;
    for (fs::path folder = fs::absolute(start, code); !folder.empty(); folder = folder.parent_path()) {
        if (fs::is_directory(folder / kFolderName, code) &&
            fs::is_regular_file(folder / "CMakeLists.txt", code))
            return folder / kFolderName;
        // The parent of a root path is that root again, so without this check the walk would never
        // end.
        if (folder == folder.root_path()) break;
    }
    return std::nullopt;
}

Assets::Assets(fs::path root) : root_(std::move(root)) {}

Assets::~Assets() {
    if (g_current == this) g_current = nullptr;
}

// Read as text, as a path's parts would be (a run of slashes parts two names; a slash at the end
// leaves an empty last part): every asset load asks, and building a path for it cost more than
// the rest of the look-up.
bool Assets::IsSafePath(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos ||
        path.find('\\') != std::string_view::npos)
        return false;
    if (path.front() == '/' || path.back() == '/') return false;  // absolute, or an empty last part
    // For "a//b" the parts are "a" (0 to 1) and "b" (3 to 4): the step skips the whole run of
    // slashes. After the last part nothing but the end is left, find_first_not_of gives npos and
    // the loop stops.
    for (size_t start = 0; start != std::string_view::npos; start = path.find_first_not_of('/', start)) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == "." || part == "..") return false;
        start = end;
    }
    return true;
}

// The files named here all lie under the root as it was given, so the names are taken apart as
// text: fs::relative resolves both paths on the disk, a system call for each part of each path,
// and a folder of tables took a tenth of the launch that way.
std::string Assets::DisplayName(const fs::path& file) const {
    fs::path relative = file.lexically_relative(root_);
    // An empty result means that no relative form exists, for example between an absolute and a
    // relative path; the full name is used then.
    return relative.empty() ? file.string() : relative.generic_string();
}

std::optional<fs::path> Assets::FileFor(std::type_index type, std::string_view path) const {
    const AssetLoader* loader = AssetTypes::Find(type);
    if (!loader || !IsSafePath(path)) return std::nullopt;
    std::error_code code;
    fs::path exact = root_ / path;
    // A path may also carry its extension: "tables/a.json" is taken as it stands if the type reads
    // ".json". Otherwise the extensions are tried in the loader's order, and the first file that
    // exists wins.
    if (HasExtension(*loader, exact) && fs::is_regular_file(exact, code)) return exact;
    for (const std::string& ext : loader->extensions) {
        fs::path candidate = root_ / (std::string(path) + ext);
        if (fs::is_regular_file(candidate, code)) return candidate;
    }
    return std::nullopt;
}

std::vector<std::string> Assets::PathsIn(std::type_index type, std::string_view folder) const {
    const AssetLoader* loader = AssetTypes::Find(type);
    if (!loader || (!folder.empty() && !IsSafePath(folder))) return {};
    // The set sorts the paths and merges files that differ only in extension: "a.json" and "a.txt"
    // give one "a" for a type that reads both.
    std::set<std::string> paths;
    std::error_code code;
    // The error_code forms do not throw: a folder that cannot be opened gives an empty list, and a
    // failed step ends the walk with the paths found so far.
    for (auto it = fs::recursive_directory_iterator(root_ / folder, code); !code && it != fs::end(it);
         it.increment(code)) {
        if (!it->is_regular_file(code) || !HasExtension(*loader, it->path())) continue;
        fs::path relative = it->path().lexically_relative(root_).replace_extension();
        paths.insert(relative.generic_string());
    }
    return {paths.begin(), paths.end()};
}

std::shared_ptr<void> Assets::LoadFile(const AssetLoader& loader, std::string_view path,
                                       const fs::path& file) {
    std::string display = DisplayName(file);
    // The source only refers to `path`, `file` and `display`, which live until the loader returns;
    // a loader that needs them longer must copy them.
    std::shared_ptr<void> asset = loader.load(AssetSource{path, file, display});
    if (!asset) Log::Error("{}: could not be loaded as {}", display, loader.typeName);
    return asset;
}

// Null means that nothing was loaded, whatever the reason. The type is part of the key, so one
// path can hold a separate object for each type it is loaded as.
std::shared_ptr<void> Assets::LoadErased(std::type_index type, std::string_view path, Missing missing,
                                         Keep keep) {
    Key key{type, std::string(path)};
    // The entry may be null: an earlier load failed and was logged, and it is not tried again
    // until ClearCache.
    if (auto found = cache_.find(key); found != cache_.end()) return found->second;
    if (std::shared_ptr<void> held = HeldUnkept(key)) return held;
    const AssetLoader* loader = AssetTypes::Find(type);
    if (!loader) {
        Log::Error("asset \"{}\" was asked for as a type that no loader is registered for", path);
        return nullptr;
    }
    if (!IsSafePath(path)) {
        Log::Error("asset path \"{}\" is not a plain path inside the assets folder", path);
        return nullptr;
    }
    if (std::optional<fs::path> file = FileFor(type, path)) {
        std::shared_ptr<void> asset = LoadFile(*loader, path, *file);
        if (keep == Keep::Yes) {
            // Any entry still here for this key has expired, or HeldUnkept would have returned it
            // above.
            unkept_.erase(key);
            cache_[key] = asset;
        } else if (asset) {
            // Sweeps out entries whose last holder is gone, so the map does not grow with each
            // piece of content ever played or shown. A failed unkept load is not recorded, and the
            // next request reads the file again.
            std::erase_if(unkept_, [](const auto& entry) { return entry.second.expired(); });
            unkept_[key] = asset;
        }
        return asset;
    }

    // Something else may stand there: a sprite asked for as a table is a fault even when optional.
    fs::path wanted = root_ / path;
    std::error_code code;
    std::vector<fs::path> others;
    // Looks for the same name with a different ending: for "ui/button" a "button.png" counts. If
    // the parent folder cannot be opened, the iterator starts at its end and nothing is found.
    for (auto& entry : fs::directory_iterator(wanted.parent_path(), code))
        if (entry.path().stem() == wanted.filename() && entry.is_regular_file(code))
            others.push_back(entry.path());
    // Directory order is unspecified; sorting makes the message name the same file each time.
    std::sort(others.begin(), others.end());
    if (!others.empty()) {
        Log::Error("asset \"{}\" is {}, which is not a {} ({})", path, DisplayName(others.front()),
                   loader->typeName, JoinExtensions(loader->extensions));
    } else if (missing == Missing::IsQuiet) {
        return nullptr;  // not kept: a later Load of the same path still reports it
    } else {
        Log::Error("missing asset \"{}\": no {} file ({}) under {}", path, loader->typeName,
                   JoinExtensions(loader->extensions), root_.string());
    }
    // Reached only after an error was logged, and kept for unkept loads as well, so repeated
    // requests stay silent.
    return cache_[key] = nullptr;
}

std::shared_ptr<void> Assets::CachedErased(const Key& key) const {
    if (auto found = cache_.find(key); found != cache_.end()) return found->second;
    return HeldUnkept(key);
}

std::shared_ptr<void> Assets::HeldUnkept(const Key& key) const {
    auto held = unkept_.find(key);
    // lock() gives null once the last holder has let go, which callers treat as not loaded.
    return held == unkept_.end() ? nullptr : held->second.lock();
}

std::vector<std::pair<std::string, std::shared_ptr<void>>> Assets::LoadFolderErased(std::type_index type,
                                                                                    std::string_view folder) {
    std::vector<std::pair<std::string, std::shared_ptr<void>>> loaded;
    for (std::string& path : PathsIn(type, folder)) {
        // Failures are logged in there and left out of the result, so one broken file does not
        // cost the rest of the folder. `path` is moved from only after this call has used it.
        std::shared_ptr<void> asset = LoadErased(type, path, Missing::IsError);
        if (asset) loaded.emplace_back(std::move(path), std::move(asset));
    }
    return loaded;
}

}  // namespace engine
