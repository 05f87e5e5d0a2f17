// The game's own templates for tests that build its screens and objects, loaded into the main
// library once per test program. An error in them fails the test that loads them.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/assets.h"
#include "engine/templates/template_library.h"

namespace cb::testing {

// All of them: the theme and every folder of templates.
inline void LoadGameTemplatesOnce() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    engine::TemplateErrors errors;
    auto root = engine::Assets::FindRoot();
    ASSERT_TRUE(root.has_value());
    engine::TemplateLibrary::Main().LoadContent(*root, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
}

// The named folders of assets/templates, after the theme when `withTheme`.
inline void LoadTemplateFoldersOnce(std::initializer_list<std::string_view> folders, bool withTheme = false) {
    static bool themeLoaded = false;
    static std::set<std::string, std::less<>> loaded;
    engine::TemplateErrors errors;
    auto root = engine::Assets::FindRoot();
    ASSERT_TRUE(root.has_value());
    if (withTheme && !themeLoaded) {
        themeLoaded = true;
        engine::TemplateLibrary::Main().LoadTheme(*root / "theme", errors);
    }
    for (std::string_view folder : folders)
        if (loaded.emplace(folder).second)
            engine::TemplateLibrary::Main().AddFolder(*root / "templates" / folder, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
}

}  // namespace cb::testing
