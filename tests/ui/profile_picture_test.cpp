// The shared profile picture, drawn for real: the frame lies over the picture, whose rim it hides, and
// the picture shows through the frame's hole, at a small and a large size alike. A frame drawn under
// the picture left it a bare square; a frame drawn over a picture with no hole in it, a blank tile.
// CB_UI_SHOTS=folder saves the picture for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/image.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "support/screen_camera.h"
#include "ui_fixture.h"

namespace cb {
namespace {

constexpr const char* kRed = "#ff0000";

class ProfilePictureTest : public testing::UITest {
protected:
    ProfilePictureTest() {
        AddScreen("ProfilePictureStage", R"(<Canvas sortOrder="5">
            <Image color="$night"/>
            <ProfilePicture name="Small" anchors="center" size="120 120" pos="-400 0"
                            border="Sprites/UI/Profile/frame_Rare"/>
            <ProfilePicture name="Large" anchors="center" size="520 520" pos="200 0"
                            border="Sprites/UI/Profile/frame_Legendary"/>
            <ProfilePicture name="Hidden" anchors="center" size="120 120" pos="-400 600" shown="false"/>
          </Canvas>)");
    }

    testing::ScreenCamera camera_;
};

bool Near(engine::Color a, engine::Color b) {
    constexpr float kSlack = 0.08f;
    return std::abs(a.r - b.r) < kSlack && std::abs(a.g - b.g) < kSlack && std::abs(a.b - b.b) < kSlack;
}

TEST_F(ProfilePictureTest, ThePictureShowsThroughTheFrameThatLiesOverIt) {
    ASSERT_TRUE(camera_.Started());
    engine::Node* stage = engine::TemplateLibrary::Main().Instantiate("ProfilePictureStage", nullptr);
    ASSERT_NE(stage, nullptr);
    const engine::Color red = *engine::Color::Parse(kRed);
    for (const char* name : {"Small", "Large"}) {
        engine::Node* picture = stage->Find(name);
        ASSERT_NE(picture, nullptr) << name;
        // A flat red square for the picture: it fills the picture's whole box, rim and all.
        auto* icon = picture->Find("Icon")->GetComponent<engine::UiImage>();
        icon->SetSprite("");
        icon->color = red;
        EXPECT_LT(icon->GetNode()->SiblingIndex(), picture->Find("Frame")->SiblingIndex())
            << name << ": the frame is drawn before the picture";
    }
    engine::UiLayout::RebuildNow(stage);
    Frames(2);
    const engine::Image frame = camera_.Shoot("profile_picture");

    // Canvas units to the picture's pixels: the canvas's centre is the picture's, y up on the canvas.
    const float pixelsPerUnit = static_cast<float>(frame.Width()) / 1440.f;
    auto at = [&](engine::Vec2 canvasPoint) {
        return frame.At(static_cast<int>(frame.Width() / 2 + canvasPoint.x * pixelsPerUnit),
                        static_cast<int>(frame.Height() / 2 - canvasPoint.y * pixelsPerUnit));
    };
    for (const char* name : {"Small", "Large"}) {
        const engine::Node* picture = stage->Find(name);
        const auto* rect = picture->GetComponent<engine::RectTransform>();
        const engine::Vec2 centre = rect->AnchoredPosition();
        const float side = rect->Size().x;
        EXPECT_TRUE(Near(at(centre), red)) << name << ": the picture does not show in the frame's hole";
        // The frame's band beside the hole, where the picture's rim lies under it.
        for (engine::Vec2 band : {engine::Vec2{-0.4f, 0}, engine::Vec2{0.4f, 0}, engine::Vec2{0, 0.42f}})
            EXPECT_FALSE(Near(at(centre + band * side), red))
                << name << ": the picture covers the frame at " << band.x << ", " << band.y;
    }
}

// A reward band hides the frame it does not give: the picture in it goes with it, and comes back with
// it, also when both started hidden. Hidden with its holder (a row put back in a pool, a closed
// screen), the frame leaves the picture as it was, also one the screen hid itself.
TEST_F(ProfilePictureTest, ThePictureShowsWhileItsFrameDoes) {
    engine::Node* stage = engine::TemplateLibrary::Main().Instantiate("ProfilePictureStage", nullptr);
    ASSERT_NE(stage, nullptr);
    engine::Node* holder = stage->Find("Small");
    engine::Node* icon = holder->Find("Icon");
    engine::Node* frame = holder->Find("Frame");
    frame->SetActive(false);
    EXPECT_FALSE(icon->ActiveSelf()) << "a picture without its frame";
    frame->SetActive(true);
    EXPECT_TRUE(icon->ActiveSelf());

    icon->SetActive(false);
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_FALSE(icon->ActiveSelf()) << "the holder's return showed a picture the screen had hidden";
    EXPECT_TRUE(frame->ActiveSelf());

    engine::Node* hidden = stage->Find("Hidden");
    hidden->Find("Frame")->SetActive(true);
    EXPECT_TRUE(hidden->Find("Icon")->ActiveSelf()) << "a frame shown at last came without its picture";
}

}  // namespace
}  // namespace cb
