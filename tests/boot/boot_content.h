// The game's real templates and texts, loaded the way the game loads them, for tests that build
// boot screens.
#pragma once
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/templates/template_library.h"

namespace cb::testing {

// Loads the theme, every template and the English texts into `library`; false when the assets
// cannot be found.
inline bool LoadBootContent(engine::TemplateLibrary& library, engine::StringTable& texts) {
    auto root = engine::Assets::FindRoot();
    if (!root) return false;
    engine::Assets assets(*root);
    texts.LoadFolder(assets, "text");
    library.SetTextLookup([&texts](std::string_view key) -> std::optional<std::string> {
        if (const std::string* t = texts.Find(key, "en")) return *t;
        return std::nullopt;
    });
    engine::TemplateErrors errors;
    library.LoadContent(*root, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    return true;
}

}  // namespace cb::testing
