// The title screen drawn for real, offscreen, at the moment it waits for the tap.
// CB_BOOT_PICTURE=path saves the frame for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "boot/title/title_view.h"
#include "boot_content.h"
#include "engine/app/frame_fixture.h"
#include "engine/assets/string_table.h"
#include "engine/render/image.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "support/screen_camera.h"

namespace cb {
namespace {

using TitlePicture = engine::testing::FrameTest;

TEST_F(TitlePicture, WaitingForTheTap) {
    testing::ScreenCamera camera;
    ASSERT_TRUE(camera.Started());

    engine::StringTable texts;
    engine::TemplateLibrary library;
    ASSERT_TRUE(testing::LoadBootContent(library, texts));
    engine::TemplateErrors errors;
    engine::Node* screen = library.Instantiate("TitleScene", nullptr, errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_NE(screen, nullptr);
    Frames(1);

    auto* view = screen->GetComponent<TitleView>();
    view->SetInitialAlpha();
    view->PlayEntryAnimation().Forget();
    view->StartFakeLoadingProgressAsync().Forget();
    view->UpdateLoadingMessage("Syncing your progress...");
    Frames(150);
    view->ShowSplashImage();
    view->UpdateTapToContinueVisibility(true);
    Frames(32);

    engine::Image frame = camera.Picture();
    if (const char* path = std::getenv("CB_BOOT_PICTURE")) frame.SavePng(path);
    // The bar's fill is still running: its tween ends with the screen, and so does its waiter.
    screen->Destroy();
    Frames(2);

    // The prompt's yellow and the bar's energy blue reach the screen.
    EXPECT_GT(testing::CountNear(frame, "#ffc233"), 500);
    EXPECT_GT(testing::CountNear(frame, "#3fd0ff"), 200);
}

}  // namespace
}  // namespace cb
