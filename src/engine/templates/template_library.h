// Every template of the game by name (a file's name without its extension), with the theme and the
// texts they use. Expanding a template resolves what makes markup short: templates used as tags
// (included, or extended when they are the root), their <Param> values and <Slot/> children,
// styles, `$theme` values and `@text` keys. What is left is a tree of C++ tags for the builder.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/templates/template_element.h"
#include "engine/templates/theme.h"

namespace engine {

class Node;
class TagRegistry;

class TemplateLibrary {
public:
    // The text of a key in the current language, or nothing when the key is unknown.
    using TextLookup = std::function<std::optional<std::string>(std::string_view key)>;

    TemplateLibrary();
    // The library the game's screens load from.
    static TemplateLibrary& Main();

    // Adds every .xml file below the folder, in path order. Two files with one name are an error.
    void AddFolder(const std::filesystem::path& folder, TemplateErrors& errors);
    void AddFile(const std::filesystem::path& file, TemplateErrors& errors);
    void AddMarkup(const std::string& name, std::string_view text, const std::string& file,
                   TemplateErrors& errors);
    // The game's content: the theme in `assetsRoot`/theme and every template below
    // `assetsRoot`/templates.
    void LoadContent(const std::filesystem::path& assetsRoot, TemplateErrors& errors);
    // Theme files (every .xml below the folder); the styles are usable once all are in.
    void LoadTheme(const std::filesystem::path& folder, TemplateErrors& errors);
    void LoadThemeMarkup(std::string_view text, const std::string& file, TemplateErrors& errors);
    const Theme& GetTheme() const { return theme_; }

    // Without a lookup, `@key` stands for the key itself and is not checked.
    void SetTextLookup(TextLookup lookup) {
        texts_ = std::move(lookup);
        ForgetExpansions();
    }
    // The C++ tags known to the expansion; the process-wide registry unless set (tests use their own).
    void SetTags(const TagRegistry* tags) {
        tags_ = tags;
        ForgetExpansions();
    }
    // What the text lookup answers has changed (another language): templates expand anew.
    void ForgetExpansions() const {
        recentExpansions_.clear();
        for (auto& [name, expansion] : keptExpansions_) expansion.reset();
    }
    // The template's expansion is kept for the library's life once made, whatever is expanded after
    // it: for a screen built again after many others, as the lobby is at each return from a battle.
    void KeepExpansionOf(std::string_view name) { keptExpansions_.try_emplace(std::string(name)); }
    const TagRegistry& Tags() const { return *tags_; }

    bool Has(std::string_view name) const { return templates_.contains(name); }
    const TemplateElement* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    // Drops every template (not the theme); for reloading content.
    void Clear() {
        templates_.clear();
        ForgetExpansions();
    }

    // The template resolved down to C++ tags, or nothing when it has errors (added to `errors`).
    std::optional<TemplateElement> Expand(std::string_view name, TemplateErrors& errors) const;
    // The same, kept among the last few expanded without a fault and handed out from there while
    // it is among them; null when it has errors.
    std::shared_ptr<const TemplateElement> Expanded(std::string_view name, TemplateErrors& errors) const;
    // Expands and builds the template under `parent` (a scene root when null). Null when it has
    // errors, which go to `errors`.
    Node* Instantiate(std::string_view name, Node* parent, TemplateErrors& errors) const;
    // The same, with each error logged as "file:line: message".
    Node* Instantiate(std::string_view name, Node* parent = nullptr) const;
    // Builds every template once, asleep, and throws the trees away: what the content check runs,
    // so that a broken or unbound template fails before anyone opens its screen.
    void CheckAll(TemplateErrors& errors) const;

private:
    struct Entry {
        std::string markup;  // until its elements are made; empty for one read from its file
        std::string file;
        std::unique_ptr<TemplateElement> root;  // made at the first Find
    };
    // What an entry keeps until its first use: its text, or only its file's name.
    enum class Keep { Text, File };
    void Add(const std::string& name, std::string_view text, const std::string& file, Keep keep,
             TemplateErrors& errors);
    friend class TemplateExpansion;

    mutable std::map<std::string, Entry, std::less<>> templates_;
    Theme theme_;
    TextLookup texts_;
    const TagRegistry* tags_;
    // The last templates expanded without a fault, newest first. A screen that makes a row for each
    // item of a long list instantiates one template again and again, and expanding it each time
    // took a third of the screen's opening.
    static constexpr size_t kRecentExpansions = 8;
    mutable std::vector<std::pair<std::string, std::shared_ptr<const TemplateElement>>> recentExpansions_;
    // The templates asked to be kept, each with its expansion once made without a fault.
    mutable std::map<std::string, std::shared_ptr<const TemplateElement>, std::less<>> keptExpansions_;
};

}  // namespace engine
