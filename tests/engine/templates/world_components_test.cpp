// Enemies, shots and effects are templates too: every world component can be named in markup and
// takes its fields from it before it wakes.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/animator.h"
#include "engine/app/frame_fixture.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/polygon_collider.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/text/text_label.h"
#include "engine/text/world_text.h"
#include "support/scratch_folder.h"
#include "support/test_file.h"

namespace engine {
namespace {

// These tests turn a markup string into a live node tree and check that each component's fields,
// and whatever it derives from them, match the attributes. Build() registers the string as a
// template and instantiates it, so each test starts from a finished node and reads its components
// through GetComponent() and Find(). Problems with the markup itself land in errors_, while those
// a component meets later come out through TakeErrors(). A derived fixture adds asset files on
// disk for the components that name their content by path.
class WorldTemplates : public testing::FrameTest {
protected:
    Node* Build(const std::string& markup) {
        // Emptying the library first lets one test call Build() several times under the same name
        // "Case". errors_ is not emptied, so an error from an earlier Build() fails the later ones
        // too.
        library_.Clear();
        library_.AddMarkup("Case", markup, "Case.xml", errors_);
        Node* node = library_.Instantiate("Case", nullptr, errors_);
        // The streamed part runs only when the expectation fails, so front() is never called on an
        // empty list. The failure does not stop the test, and the node may be null, which is why
        // callers assert on it before using it.
        EXPECT_TRUE(errors_.empty()) << errors_.front().ToString();
        return node;
    }

    TemplateLibrary library_;
    TemplateErrors errors_;
};

TEST_F(WorldTemplates, EveryWorldComponentIsKnownByName) {
    for (const char* name : {"SpriteRenderer", "ParticleEmitter", "LineRenderer", "TrailRenderer", "Camera",
                             "SortingGroup", "CircleCollider", "BoxCollider", "PolygonCollider",
                             "PhysicsBody", "AudioSource", "Animator", "TextLabel", "WorldText"})
        EXPECT_NE(ComponentRegistry::Get().Find(name), nullptr) << name;
}

// Four components share one element, and each picks its own attributes out of the common list:
// radius, trigger and offset go to the collider, for instance, while type and velocity go to the
// body.
TEST_F(WorldTemplates, AnEnemyTakesItsSpriteBodyAndTriggerFromMarkup) {
    Node* enemy = Build(R"(<Object pos="100, 200"
    component="SpriteRenderer CircleCollider PhysicsBody Animator"
    sprite="Sprites/Enemies/snake_head" order="3" color="#ff0000" flipX="true"
    radius="40" trigger="true" offset="0, 10"
    type="Kinematic" velocity="0, -120" speed="1.5"/>)");
    ASSERT_NE(enemy, nullptr);
    auto* sprite = enemy->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, "Sprites/Enemies/snake_head");
    EXPECT_EQ(sprite->order, 3);
    EXPECT_EQ(sprite->color, *Color::Parse("#ff0000"));
    EXPECT_TRUE(sprite->flipX);
    EXPECT_FLOAT_EQ(enemy->GetComponent<Animator>()->speed, 1.5f);

    auto* collider = enemy->GetComponent<CircleCollider>();
    EXPECT_FLOAT_EQ(collider->Radius(), 40);
    EXPECT_TRUE(collider->IsTrigger());
    // The world shape was made from the markup's radius and offset when the node woke.
    Rect bounds = collider->Bounds();
    // The centre is pos plus offset, (100, 200) + (0, 10) = (100, 210). With radius 40 the right
    // edge is 100 + 40 = 140 and the top 210 + 40 = 250, y pointing up. Without the offset the top
    // would be 240.
    EXPECT_NEAR(bounds.Right(), 140, 1e-3f);
    EXPECT_NEAR(bounds.Top(), 250, 1e-3f);

    auto* body = enemy->GetComponent<PhysicsBody>();
    EXPECT_EQ(body->Type(), BodyType::Kinematic);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(body->Velocity(), (Vec2{0, -120}));
}

TEST_F(WorldTemplates, ShotsAndEffectsAreTemplatesToo) {
    Node* shot =
        Build(R"(<Object component="BoxCollider TrailRenderer" size="20, 60" sprite="Sprites/Fx/trail">
  <Object name="Hull" pos="0, 100" component="PolygonCollider" points="[[0, 0], [30, 0], [0, 30]]"/>
  <Object name="Sparks" component="ParticleEmitter" playOnAwake="false" sortingLayer="Effects"/>
  <Object name="Beam" component="LineRenderer" useWorldSpace="true"/>
  <Object name="Label" component="WorldText" text="Crit!" size="48"/>
  <Object name="Sound" component="AudioSource"/>
</Object>)");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetComponent<BoxCollider>()->Size(), (Vec2{20, 60}));
    // The root has no pos, so its box is centred on the origin and the top is half the height: 60
    // / 2 = 30.
    EXPECT_NEAR(shot->GetComponent<BoxCollider>()->Bounds().Top(), 30, 1e-3f);
    EXPECT_EQ(shot->GetComponent<TrailRenderer>()->sprite, "Sprites/Fx/trail");
    auto* hull = shot->Find("Hull")->GetComponent<PolygonCollider>();
    EXPECT_EQ(hull->Points().size(), 3u);
    EXPECT_NEAR(hull->Bounds().Right(), 30, 1e-3f) << "the hull of the markup's points, not the default box";
    // The hull's highest point is y = 30 and its node sits at y = 100, giving 130.
    EXPECT_NEAR(hull->Bounds().Top(), 130, 1e-3f) << "at the part's own offset";
    auto* sparks = shot->Find("Sparks")->GetComponent<ParticleEmitter>();
    EXPECT_FALSE(sparks->playOnAwake);
    EXPECT_EQ(sparks->sortingLayer, "Effects");
    EXPECT_TRUE(shot->Find("Beam")->GetComponent<LineRenderer>()->useWorldSpace);
    EXPECT_EQ(shot->Find("Label")->GetComponent<WorldText>()->text, "Crit!");
    EXPECT_NE(shot->Find("Sound")->GetComponent<AudioSource>(), nullptr);
}

// Bad shape values do not stop the node from being built. A negative radius ends up as a circle of
// no width, and points without area are reported as an error.
TEST_F(WorldTemplates, ShapesFromMarkupAreCleanedLikeThoseFromCode) {
    Node* node = Build(R"(<Object component="CircleCollider" radius="-5"/>)");
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->GetComponent<CircleCollider>()->Bounds().w, 0, 1e-3f);

    // The three points lie on one line, so they enclose nothing even though their count is enough
    // for a triangle.
    Node* flat = Build(R"(<Object component="PolygonCollider" points="[[0, 0], [1, 1], [2, 2]]"/>)");
    ASSERT_NE(flat, nullptr);
    // The complaint arrives here and not in errors_, which Build() has just expected to be empty.
    auto errors = TakeErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("polygon collider needs 3 to"), std::string::npos) << errors[0];
}

// Content in templates names its effects, clips and state machines by path; they come from the
// Assets that the game (here: the test) made current.
class WorldTemplateAssets : public WorldTemplates {
protected:
    // The members are initialised before this body runs, so assets_ is created over a folder
    // without these files. The tests therefore rely on files being looked up when they are asked
    // for.
    WorldTemplateAssets() {
        Write("effects/spark.json", R"({"sprite": "", "rate": 5, "order": 7})");
        Write("audio/blip.synth", "sound\nlength 0.2\nvoice sine freq 440 gain 0.3 dur 0.2\n");
        Write("animation/idle.anim", R"({"name": "Idle", "loop": true, "length": 1,
            "tracks": [{"property": "position.y", "keys": [[0, 0], [1, 10]]}]})");
        Write(
            "animation/head.controller",
            R"({"name": "Head", "defaultState": "Idle", "states": [{"name": "Idle", "clip": "animation/idle"}]})");
    }

    void Write(const std::string& path, const std::string& text) {
        // The parent folders must exist before the file is written; folders already there are no
        // error.
        std::filesystem::create_directories((root_ / path).parent_path());
        cb::testing::WriteTestFile(root_ / path, text);
    }

    cb::testing::ScratchFolder folder_{
        "world-templates"};  // its own, as other runs of these tests may be going at the same time
    std::filesystem::path root_ = folder_.Path();
    // Declaration order matters from folder_ down to audio_: each member is built from those above
    // it, and destruction runs in reverse, so scope_ ends while assets_ still exists.
    Assets assets_{root_};
    Assets::Scope scope_{assets_};
    AudioSystem audio_;
};

// Paths in the markup carry no extension: "effects/spark" finds spark.json and "audio/blip" finds
// blip.synth. The controller names its clip the same way.
TEST_F(WorldTemplateAssets, EffectsClipsAndAnimatorsLoadByPathWhenTheObjectWakes) {
    Node* node = Build(R"(<Object>
  <Object name="Sparks" component="ParticleEmitter" effect="effects/spark"/>
  <Object name="Sorted" component="ParticleEmitter" effect="effects/spark" order="2"/>
  <Object name="Sound" component="AudioSource" clip="audio/blip" playOnAwake="true"/>
  <Object name="Head" component="Animator" controller="animation/head"/>
</Object>)");
    ASSERT_NE(node, nullptr);
    auto* sparks = node->Find("Sparks")->GetComponent<ParticleEmitter>();
    EXPECT_FLOAT_EQ(sparks->Effect().rate, 5);
    EXPECT_EQ(sparks->order, 7) << "the effect's own order";
    // Both emitters load the same effect, whose order is 7. Only this one sets order in markup,
    // and loading the effect on waking must not overwrite that 2.
    EXPECT_EQ(node->Find("Sorted")->GetComponent<ParticleEmitter>()->order, 2) << "the markup's order wins";
    auto* sound = node->Find("Sound")->GetComponent<AudioSource>();
    EXPECT_NE(sound->Clip(), nullptr);
    // Checked before any frame has run: the default state is already current once the node is
    // built.
    EXPECT_EQ(node->Find("Head")->GetComponent<Animator>()->CurrentState(), "Idle");
    Frames(2);
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_TRUE(sound->IsPlaying());

    // A copy of the live object has them too, without loading again.
    Node* copy = node->Clone();
    EXPECT_EQ(copy->Find("Sparks")->GetComponent<ParticleEmitter>()->order, 7);
    EXPECT_EQ(copy->Find("Head")->GetComponent<Animator>()->CurrentState(), "Idle");
}

TEST_F(WorldTemplateAssets, APathThatLeadsNowhereIsAnError) {
    Node* node = Build(
        R"(<Object component="ParticleEmitter Animator" effect="effects/none" controller="animation/none"/>)");
    ASSERT_NE(node, nullptr);
    auto errors = TakeErrors();
    // One error for each bad path, in the order the components are listed. The count is asserted
    // so that the indexing below stays in range.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("effects/none"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("animation/none"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace engine
