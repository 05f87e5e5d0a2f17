// Real frames over every folder of the game's templates and its texts in all four languages, for
// the checks that walk every screen as it would be drawn in each; a test that sets a language
// leaves English behind it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/text/font_library.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"

namespace cb::testing {

class EveryTemplateTest : public UITest {
protected:
    EveryTemplateTest() {
        // Every folder of templates beside the shared one that the fixture loads.
        for (const auto& folder :
             std::filesystem::directory_iterator(*engine::Assets::FindRoot() / "templates"))
            if (folder.is_directory()) LoadTemplateFoldersOnce({folder.path().filename().string()});
        EXPECT_TRUE(texts_.LoadFolder(*engine::Assets::Current(), "text").empty());
    }
    ~EveryTemplateTest() override { engine::FontLibrary::Shared().SetLanguage("en"); }

    engine::StringTable texts_;
};

}  // namespace cb::testing
