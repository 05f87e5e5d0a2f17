// The enemy templates, loaded once for every screen test of this folder.
#pragma once
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/templates/template_library.h"

namespace cb::testing {

inline void LoadEnemyTemplatesOnce() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    engine::TemplateErrors errors;
    engine::TemplateLibrary::Main().AddFolder(*engine::Assets::FindRoot() / "templates" / "enemies", errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
}

}  // namespace cb::testing
