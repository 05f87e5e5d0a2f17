// Template folders below assets/templates, each added once per run however many fixtures ask for
// it (the theme and the "ui" folder come with the screen fixture).
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "support/game_templates.h"

namespace cb::testing {

inline void AddTemplateFolders(std::initializer_list<const char*> folders) {
    for (const char* folder : folders) LoadTemplateFoldersOnce({folder});
}

}  // namespace cb::testing
