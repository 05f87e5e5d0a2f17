/*
 * Checks that an animator samples clips, fires their events and walks its state machine. Clips and
 * the machine are written as JSON text, built in the fixture and bound to a small root and Body
 * tree. Tests then set parameters or call Play, move time either by whole frames or by a direct
 * Advance, and read back the node's pose, the state name and the recorded events. The last two
 * tests stand without the fixture: one covers refused data, the other loads the same kind of data
 * from a folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/animator.h"
#include "engine/app/frame_fixture.h"
#include "engine/assets/assets.h"
#include "engine/records/record_json.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "support/scratch_folder.h"
#include "support/test_file.h"

namespace engine {
namespace {

AnimationClipPtr ClipFrom(const char* json) {
    return AnimationClip::Build(ReadJsonText<AnimationClipData>(json));
}

// Height rises from 0 to 10 and falls back within one second, so a quarter second gives 5. The
// second event carries a text, which tells the two Steps apart once name and text are joined.
const char* kIdle = R"({"name": "Idle", "loop": true, "length": 1,
    "tracks": [{"path": "Body", "property": "position.y", "keys": [[0, 0], [0.5, 10], [1, 0]]}],
    "events": [{"time": 0.25, "name": "Step"}, {"time": 0.75, "name": "Step", "text": "right"}]})";
// This clip does not loop, so its state can run out. At 4 sprites a second each one lasts 0.25 s:
// Units/Thor first, then Units/Thor_swing.
const char* kAttack = R"({"name": "Attack", "length": 0.5,
    "tracks": [{"path": "Body", "property": "rotation", "keys": [[0, 0], [0.5, 90]]}],
    "flipbooks": [{"path": "Body", "fps": 4, "sprites": ["Units/Thor", "Units/Thor_swing"]}],
    "events": [{"time": 0.2, "name": "Hit"}, {"time": 0.5, "name": "End"}]})";

// An empty "from" matches whatever state is current. Stun reuses the idle clip at speed 0, which
// holds its time still. Attack returns to Idle on exit time alone, with no condition, where 1
// means one full length of the clip.
std::shared_ptr<AnimatorControllerData> Machine() {
    return std::make_shared<AnimatorControllerData>(ReadJsonText<AnimatorControllerData>(R"({
        "name": "Thor", "defaultState": "Idle",
        "parameters": [{"name": "Attack", "type": "Trigger"}, {"name": "Stunned", "type": "Bool"}],
        "states": [{"name": "Idle", "clip": "idle"}, {"name": "Attack", "clip": "attack"},
                   {"name": "Stun", "clip": "idle", "speed": 0}],
        "transitions": [
            {"from": "", "to": "Stun", "conditions": [{"parameter": "Stunned", "mode": "If"}]},
            {"from": "Stun", "to": "Idle", "conditions": [{"parameter": "Stunned", "mode": "IfNot"}]},
            {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
            {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1}]})"));
}

class AnimatorTest : public testing::FrameTest {
protected:
    // Members are initialised in the order they are declared, so root_ must stay above body_, and
    // both above the components added to them.
    Node* root_ = Node::Create("Thor");
    Node* body_ = root_->AddChild("Body");
    SpriteRenderer* sprite_ = body_->AddComponent<SpriteRenderer>();
    Animator* animator_ = root_->AddComponent<Animator>();
    std::vector<std::string> events_;

    AnimatorTest() {
        // The keys match each state's "clip" value, here lower case, and not the state's name.
        animator_->SetController(Machine(), {{"idle", ClipFrom(kIdle)}, {"attack", ClipFrom(kAttack)}});
        animator_->onEvent.Connect(root_,
                                   [this](const AnimationEvent& e) { events_.push_back(e.name + e.text); });
    }
};

TEST_F(AnimatorTest, SamplesTracksAndFlipbooksOfTheCurrentState) {
    Frames(16);  // about a quarter second
    EXPECT_EQ(animator_->CurrentState(), "Idle");
    EXPECT_NEAR(body_->LocalPosition().y, 5, 0.5f);
    // The second argument is a fraction of the clip: 0.6 of 0.5 s is 0.3 s. The rotation is then
    // 54 degrees, compared in radians, and the second sprite is showing. No frame runs in between,
    // so Play itself must apply the pose.
    animator_->Play("Attack", 0.6f);
    EXPECT_NEAR(body_->LocalRotation(), 0.6f * 3.14159f / 2, 1e-3f);
    EXPECT_EQ(sprite_->sprite, "Units/Thor_swing");
    EXPECT_FALSE(animator_->Play("Dance"));
    EXPECT_NEAR(animator_->ClipLength("Idle"), 1, 1e-6f);
}

// The layout puts a widget where its anchors say every frame, so a key moves its anchored position.
TEST_F(AnimatorTest, APositionKeyMovesAWidgetByItsAnchoredPosition) {
    auto* rect = body_->AddComponent<RectTransform>();
    rect->SetAnchoredPosition({7, 0});
    Frames(16);
    EXPECT_NEAR(rect->AnchoredPosition().y, 5, 0.5f);
    EXPECT_EQ(rect->AnchoredPosition().x, 7) << "the other axis stays";
}

TEST_F(AnimatorTest, EventsFireForEveryPassHoweverLargeTheStep) {
    // The Steps passed lie at 0.25, 0.75, 1.25, 1.75 and 2.25 s. Normalized time keeps counting
    // the loops, so it reads 2.5 and not 0.5.
    animator_->Advance(2.5f);  // two and a half loops at once, nothing drawn
    EXPECT_EQ(events_, (std::vector<std::string>{"Step", "Stepright", "Step", "Stepright", "Step"}));
    EXPECT_NEAR(animator_->NormalizedTime(), 2.5f, 1e-5f);
}

TEST_F(AnimatorTest, ATriggerPlaysOnceAndTheExitTimeLeadsBack) {
    animator_->SetTrigger("Attack");
    Frames(1);
    EXPECT_EQ(animator_->CurrentState(), "Attack");
    animator_->Advance(0.6f);  // past the end: both events, then back to Idle with 0.1 s to spare
    EXPECT_EQ(animator_->CurrentState(), "Idle");
    EXPECT_EQ(events_, (std::vector<std::string>{"Hit", "End"}));
    // Idle lasts one second, so 0.1 s left over is also 0.1 normalized. The tolerance leaves room
    // for the frame already spent in Attack. Idle's first Step at 0.25 is not reached, which keeps
    // the event list at two.
    EXPECT_NEAR(animator_->NormalizedTime(), 0.1f, 0.02f);
    Frames(2);
    EXPECT_EQ(animator_->CurrentState(), "Idle");  // the trigger was used up
}

TEST_F(AnimatorTest, AnyStateTransitionsAndBoolsHoldTheMachine) {
    animator_->SetBool("Stunned", true);
    Frames(1);
    EXPECT_EQ(animator_->CurrentState(), "Stun");
    animator_->SetTrigger("Attack");
    Frames(5);
    EXPECT_EQ(animator_->CurrentState(), "Stun");  // no way from Stun to Attack, and no looping on itself
    animator_->SetBool("Stunned", false);
    // Two transitions are needed, Stun to Idle and then Idle to Attack, and two frames leave room
    // for both.
    Frames(2);
    EXPECT_EQ(animator_->CurrentState(), "Attack");  // the trigger waited
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultStateAndDropsWaitingParameters) {
    animator_->SetBool("Stunned", true);
    animator_->SetTrigger("Attack");
    Frames(1);
    ASSERT_EQ(animator_->CurrentState(), "Stun");
    animator_->Rebind();
    EXPECT_EQ(animator_->CurrentState(), "Idle");
    EXPECT_FALSE(animator_->GetBool("Stunned"));
    EXPECT_NEAR(animator_->NormalizedTime(), 0, 1e-6f);
    // Either parameter, had it survived, would show here: Stunned would lead back to Stun, and
    // Attack would leave Idle.
    Frames(2);
    EXPECT_EQ(animator_->CurrentState(), "Idle");  // the waiting trigger went with the rebind
    EXPECT_FALSE(animator_->IsInTransition());
}

TEST_F(AnimatorTest, ASwappedSetPlaysOtherClipsOnTheSameMachine) {
    // The override is keyed "Idle", unlike the "idle" key given to SetController. Both scale keys
    // are 2, so the expected value holds at whatever time is sampled.
    animator_->SetClipOverrides({{"Idle", ClipFrom(R"({"name": "Idle", "loop": true, "length": 2,
        "tracks": [{"path": "Body", "property": "scale", "keys": [[0, 2], [2, 2]]}]})")}});
    Frames(2);
    EXPECT_EQ(body_->LocalScale(), (Vec2{2, 2}));
    EXPECT_NEAR(animator_->CurrentClipLength(), 2, 1e-6f);
}

TEST_F(AnimatorTest, AListenerMayDestroyTheAnimatedNode) {
    // The fixture's listener was connected first and records the event; this one then destroys the
    // node while the animator is still sending it.
    animator_->onEvent.Connect(root_, [this](const AnimationEvent&) { root_->Destroy(); });
    Frames(20);
    EXPECT_EQ(events_.size(), 1u);  // the second listener ended the walk: no more events
}

TEST(AnimatorSetup, AMachineThatNamesWhatItLacksIsRefused) {
    // The condition names a parameter that the machine does not declare. Setting the controller
    // must throw, rather than leave a transition that can never be judged.
    auto machine = std::make_shared<AnimatorControllerData>(ReadJsonText<AnimatorControllerData>(
        R"({"name": "Broken", "states": [{"name": "Idle"}],
            "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"parameter": "Nope"}]}]})"));
    Node* node = Node::Create("Broken");
    auto* animator = node->AddComponent<Animator>();
    EXPECT_THROW(animator->SetController(machine, {}), std::runtime_error);
    EXPECT_THROW(AnimationClip::Build(ReadJsonText<AnimationClipData>(
                     R"({"tracks": [{"property": "wobble", "keys": [[0, 1]]}]})")),
                 std::runtime_error);
    node->DestroyImmediate();
}

TEST(AnimatorSetup, ClipsAndMachinesLoadFromTheAssetsFolder) {
    namespace fs = std::filesystem;
    cb::testing::ScratchFolder folder{"animator"};
    fs::path root = folder.Path();
    fs::create_directories(root / "animation");
    cb::testing::WriteTestFile(root / "animation/idle.anim", kIdle);
    cb::testing::WriteTestFile(root / "animation/attack.anim", kAttack);
    // Clips are named by their path under the assets root, without the extension, and the
    // SetController overload that takes the assets finds them by it.
    cb::testing::WriteTestFile(root / "animation/thor.controller", R"({"name": "Thor", "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "animation/idle"}, {"name": "Attack", "clip": "animation/attack"}]})");
    Assets assets(root);
    auto machine = assets.Load<AnimatorControllerData>("animation/thor");
    ASSERT_TRUE(machine);
    // This node has no Body child although the clips' tracks name one; setting the controller
    // still works, and only state and length are checked.
    Node* node = Node::Create("Thor");
    auto* animator = node->AddComponent<Animator>();
    animator->SetController(machine, assets);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_NEAR(animator->ClipLength("Attack"), 0.5f, 1e-6f);
    node->DestroyImmediate();
}

}  // namespace
}  // namespace engine
