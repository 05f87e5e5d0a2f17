// The services' screen templates, added once per run to the ones the screen fixture loads.
#pragma once
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/templates/template_library.h"

namespace cb::testing {

inline void LoadServicesTemplatesOnce() {
    static bool loaded = [] {
        engine::TemplateErrors errors;
        engine::TemplateLibrary::Main().AddFolder(*engine::Assets::FindRoot() / "templates" / "services",
                                                  errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        return true;
    }();
    (void)loaded;
}

}  // namespace cb::testing
