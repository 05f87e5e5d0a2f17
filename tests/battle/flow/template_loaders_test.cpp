// The fixtures' template loaders share one process: the whole set, the theme and folders nested in
// one another are each asked for by some fixture, in any order, and no file is added twice (the
// library refuses a second template or style of one name, and every later test failed on it).
#include <gtest/gtest.h>

#include "engine/templates/template_library.h"
#include "support/game_templates.h"

namespace cb::testing {
namespace {

TEST(TemplateLoaders, AnyOrderOfLoadersAddsEveryFileOnce) {
    LoadTemplateFoldersOnce({"modes/guild/raid"}, /*withTheme=*/true);
    LoadTemplateFoldersOnce({"modes/guild"});
    LoadGameTemplatesOnce();
    LoadTemplateFoldersOnce({"ui", "vanguard"}, /*withTheme=*/true);
    LoadGameTemplatesOnce();
    EXPECT_TRUE(engine::TemplateLibrary::Main().Has("GuildRaidLobbyUI"));
    EXPECT_TRUE(engine::TemplateLibrary::Main().Has("VanguardUnitSetupPopup"));
}

}  // namespace
}  // namespace cb::testing
