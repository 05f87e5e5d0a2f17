// The game's own templates for tests that build its screens and objects, loaded into the main
// library once per test program. Every loader of this page keeps one record of the theme and of
// each file added, so fixtures that ask for the whole set, a folder, or a folder inside another,
// never add a file twice when their tests share a process. An error in them fails the test that
// loads them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/templates/template_library.h"

namespace cb::testing {

namespace game_templates {

struct Loaded {
    bool theme = false;
    std::set<std::filesystem::path> files;
    std::set<std::filesystem::path> folders;  // walked already: a second ask costs nothing
};

inline Loaded& State() {
    static Loaded loaded;
    return loaded;
}

inline void LoadTheme(const std::filesystem::path& assetsRoot, engine::TemplateErrors& errors) {
    if (std::exchange(State().theme, true)) return;
    engine::TemplateLibrary::Main().LoadTheme(assetsRoot / "theme", errors);
}

// The markup files below `folder` that no loader added yet, in the library's own order.
inline void AddNewFiles(const std::filesystem::path& folder, engine::TemplateErrors& errors) {
    if (!State().folders.insert(folder).second) return;
    if (!std::filesystem::is_directory(folder)) {
        errors.push_back({{folder.string(), 0}, "no such template folder"});
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        if (State().files.insert(std::filesystem::weakly_canonical(file)).second)
            engine::TemplateLibrary::Main().AddFile(file, errors);
}

}  // namespace game_templates

// All of them: the theme and every folder of templates.
inline void LoadGameTemplatesOnce() {
    engine::TemplateErrors errors;
    auto root = engine::Assets::FindRoot();
    ASSERT_TRUE(root.has_value());
    game_templates::LoadTheme(*root, errors);
    game_templates::AddNewFiles(*root / "templates", errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
}

// The named folders of assets/templates, after the theme when `withTheme`.
inline void LoadTemplateFoldersOnce(std::initializer_list<std::string_view> folders, bool withTheme = false) {
    engine::TemplateErrors errors;
    auto root = engine::Assets::FindRoot();
    ASSERT_TRUE(root.has_value());
    if (withTheme) game_templates::LoadTheme(*root, errors);
    for (std::string_view folder : folders) game_templates::AddNewFiles(*root / "templates" / folder, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
}

}  // namespace cb::testing
