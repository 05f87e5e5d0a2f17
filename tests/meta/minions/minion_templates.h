// Template folders below assets/templates, each added once per run however many fixtures ask for
// it (the theme and the "ui" folder come with the screen fixture).
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>

#include "engine/assets/assets.h"
#include "engine/templates/template_library.h"

namespace cb::testing {

inline void AddTemplateFolders(std::initializer_list<const char*> folders) {
    static std::set<std::string> added;
    engine::TemplateErrors errors;
    for (const char* folder : folders)
        if (added.insert(folder).second)
            engine::TemplateLibrary::Main().AddFolder(*engine::Assets::FindRoot() / "templates" / folder,
                                                      errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
}

}  // namespace cb::testing
