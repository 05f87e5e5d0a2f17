/*
 * Keeps templates by name, either as markup text or only as a file path, and turns them into nodes
 * in stages. Adding checks the markup, the first Find parses it into elements, Expanded resolves
 * those into a tree of C++ tags, and Instantiate hands that tree to a TemplateBuilder. Parsed
 * elements and finished expansions are cached in mutable members that const methods fill without a
 * lock, so calls on one library must not overlap. Loading a template or theme drops the cached
 * expansions, while parsed elements stay until Clear.
 */
#include "engine/templates/template_library.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/device/atomic_file.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/tag_registry.h"
#include "engine/templates/template_builder.h"
#include "engine/templates/template_expansion.h"

namespace engine {

namespace {
constexpr std::string_view kMarkupExtension = ".xml";

// Sorted because a directory walk comes in no fixed order, and the order decides which of two
// files with one name is kept. With the error code nothing is thrown here for a folder that cannot
// be opened: the list is just empty, and an error midway ends the walk with the files found so
// far.
std::vector<std::filesystem::path> MarkupFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == kMarkupExtension) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

TemplateLibrary::TemplateLibrary() : tags_(&TagRegistry::Get()) {}

TemplateLibrary& TemplateLibrary::Main() {
    static TemplateLibrary library;
    return library;
}

void TemplateLibrary::AddFolder(const std::filesystem::path& folder, TemplateErrors& errors) {
    if (!std::filesystem::is_directory(folder)) {
        errors.push_back({{folder.string(), 0}, "no such template folder"});
        return;
    }
    for (const auto& file : MarkupFiles(folder)) AddFile(file, errors);
}

// The name is the file's stem alone, so "shop/Row.xml" and "lobby/Row.xml" both become "Row" and
// the second is refused.
void TemplateLibrary::AddFile(const std::filesystem::path& file, TemplateErrors& errors) {
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        errors.push_back({{file.string(), 0}, "cannot read the template file"});
        return;
    }
    Add(file.stem().string(), *text, file.string(), Keep::File, errors);
}

void TemplateLibrary::AddMarkup(const std::string& name, std::string_view text, const std::string& file,
                                TemplateErrors& errors) {
    Add(name, text, file, Keep::Text, errors);
}

// The first template of a name wins: a later one is reported at its own file and never checked or
// stored. Markup that fails its check is not stored either, so Find returns null for it and the
// name stays free.
void TemplateLibrary::Add(const std::string& name, std::string_view text, const std::string& file, Keep keep,
                          TemplateErrors& errors) {
    auto existing = templates_.find(name);
    if (existing != templates_.end()) {
        errors.push_back(
            {{file, 1}, fmt::format("a template named '{}' is already in {}", name, existing->second.file)});
        return;
    }
    // Checked now, so that a broken file is reported at the start; its elements are made when the
    // template is first used, from the file read again: most of the game's hundreds of templates
    // are never opened in a run, and their elements took several times the markup's memory.
    if (CheckTemplateMarkup(text, file, errors))
        templates_[name] = Entry{keep == Keep::Text ? std::string(text) : std::string(), file, nullptr};
    // Forgetting clears the expansions but not the list of names to keep, so those are kept again
    // after their next expansion without a fault.
    ForgetExpansions();
}

void TemplateLibrary::LoadContent(const std::filesystem::path& assetsRoot, TemplateErrors& errors) {
    LoadTheme(assetsRoot / "theme", errors);
    AddFolder(assetsRoot / "templates", errors);
}

void TemplateLibrary::LoadTheme(const std::filesystem::path& folder, TemplateErrors& errors) {
    for (const auto& file : MarkupFiles(folder)) {
        std::optional<std::string> text = ReadWholeFile(file);
        if (!text) {
            errors.push_back({{file.string(), 0}, "cannot read the theme file"});
            continue;
        }
        theme_.Load(*text, file.string(), errors);
    }
    // Only once every file is in, since a style may extend one from a file later in path order.
    theme_.Finish(errors);
    ForgetExpansions();
}

// Finish runs at each call, so a base style must be in this text or loaded before it.
void TemplateLibrary::LoadThemeMarkup(std::string_view text, const std::string& file,
                                      TemplateErrors& errors) {
    theme_.Load(text, file, errors);
    theme_.Finish(errors);
    ForgetExpansions();
}

// The library owns the returned tree, and the pointer holds until Clear, because Add never
// replaces an entry.
const TemplateElement* TemplateLibrary::Find(std::string_view name) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) return nullptr;
    Entry& entry = it->second;
    if (!entry.root) {
        std::optional<std::string> read;
        // Empty markup marks an entry kept by file name, and only then is the disk read. A failed
        // read caches nothing, so the next Find tries again.
        if (entry.markup.empty() && !(read = ReadWholeFile(entry.file))) {
            Log::Error("{}: the template file can no longer be read", entry.file);
            return nullptr;
        }
        // Checked when it was added: only a file changed since can fail here.
        TemplateErrors errors;
        entry.root = ParseTemplateMarkup(read ? *read : entry.markup, entry.file, errors);
        for (const TemplateError& e : errors) Log::Error("{}", e.ToString());
        // Swapping with a temporary gives the buffer back, where clear() could keep its capacity.
        std::string().swap(entry.markup);
    }
    return entry.root.get();
}

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : templates_) names.push_back(name);
    return names;
}

// Caches nothing. A returned tree may still come with errors, so a caller that needs a faultless
// one must look at both.
std::optional<TemplateElement> TemplateLibrary::Expand(std::string_view name, TemplateErrors& errors) const {
    TemplateElement out;
    TemplateExpansion expansion(*this, errors);
    if (!expansion.Run(std::string(name), out)) return std::nullopt;
    return out;
}

// Looks first among the kept names, where a null means asked for but not made yet, then among the
// recent ones, and expands only when both miss. The shared pointer lets a caller go on using a
// tree after the cache has dropped it.
std::shared_ptr<const TemplateElement> TemplateLibrary::Expanded(std::string_view name,
                                                                 TemplateErrors& errors) const {
    auto kept = keptExpansions_.find(name);
    if (kept != keptExpansions_.end() && kept->second) return kept->second;
    auto recent = std::find_if(recentExpansions_.begin(), recentExpansions_.end(),
                               [&](const auto& entry) { return entry.first == name; });
    if (recent != recentExpansions_.end()) {
        // Moves the hit to the front and keeps the order of the rest: with A, B, C, a hit on C
        // gives C, A, B. After this `recent` no longer points at the hit, so front() is used.
        std::rotate(recentExpansions_.begin(), recent, recent + 1);
        // The name may have been expanded before KeepExpansionOf was called for it; the kept slot
        // then takes over the tree already made.
        if (kept != keptExpansions_.end()) kept->second = recentExpansions_.front().second;
        return recentExpansions_.front().second;
    }
    // A list of its own, because `errors` may already hold faults of other templates, which would
    // make this one look faulty.
    TemplateErrors found;
    std::optional<TemplateElement> root = Expand(name, found);
    const bool clean = found.empty();
    errors.insert(errors.end(), found.begin(), found.end());
    if (!root) return nullptr;
    auto expanded = std::make_shared<const TemplateElement>(std::move(*root));
    // One with faults is expanded again each time, so that each use reports them as before.
    if (clean && kept != keptExpansions_.end()) {
        // Kept names don't enter the recent list, so they take none of its places.
        kept->second = expanded;
    } else if (clean) {
        // Newest goes first, so when a ninth arrives the one at the back, unused for longest,
        // falls out.
        recentExpansions_.emplace(recentExpansions_.begin(), std::string(name), expanded);
        if (recentExpansions_.size() > kRecentExpansions) recentExpansions_.pop_back();
    }
    return expanded;
}

Node* TemplateLibrary::Instantiate(std::string_view name, Node* parent, TemplateErrors& errors) const {
    // Held until Build returns, so the tree outlives its cache entry whatever is expanded
    // meanwhile.
    std::shared_ptr<const TemplateElement> root = Expanded(name, errors);
    if (!root) return nullptr;
    TemplateBuilder builder(*this, errors);
    return builder.Build(*root, parent);
}

// Errors are logged whether or not a node comes back, since a template with faults can still yield
// a tree.
Node* TemplateLibrary::Instantiate(std::string_view name, Node* parent) const {
    TemplateErrors errors;
    Node* node = Instantiate(name, parent, errors);
    for (const TemplateError& e : errors) Log::Error("{}", e.ToString());
    return node;
}

void TemplateLibrary::CheckAll(TemplateErrors& errors) const {
    // Under an inactive holder nothing wakes, so no screen's code runs.
    Node* holder = Node::Create("Template check");
    holder->SetActive(false);
    // Instantiating fills in entries of the map being walked but adds or removes none, so the loop
    // stays valid. The parsed elements remain in memory afterwards.
    for (const auto& [name, entry] : templates_) Instantiate(name, holder, errors);
    holder->DestroyImmediate();
}

Node* TemplateRef::Instantiate(Node* parent) const { return Instantiate(parent, TemplateLibrary::Main()); }

Node* TemplateRef::Instantiate(Node* parent, const TemplateLibrary& library) const {
    // Caught here so that the log says the field was never filled, rather than that a template
    // with an empty name failed.
    if (name.empty()) {
        Log::Error("a template field was used before a template was named for it");
        return nullptr;
    }
    return library.Instantiate(name, parent);
}

}  // namespace engine
