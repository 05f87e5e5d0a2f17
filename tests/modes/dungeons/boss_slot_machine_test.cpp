// The lucky dungeon lobby's boss slot machine, built from its column template with the game's
// portraits: requests, landings on the centre line, a redirect while it lands, and the strip.
#include <gtest/gtest.h>

#include <cmath>

#include "core/assets/resource_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "modes/dungeons/lucky_dungeon_fixture.h"
#include "modes/lucky_dungeon/screens/boss_slot_machine_controller.h"
#include "modes/lucky_dungeon/screens/slot_column_controller.h"
#include "support/game_templates.h"

namespace cb::testing {
namespace {

// Five different bosses, enough for the strip test to keep two copies of each apart.
const std::vector<int32_t> kBosses = {13101, 13102, 13103, 13104, 13201};

// Instantiates a machine of three columns from markup and hands it to the tests before it has its
// bosses. A test calls Initialize, requests a boss, lets frames pass with Seconds and reads the
// result from the positions of the portraits, not from what the machine says it chose.
class BossSlotMachineTest : public LuckyDungeonTest {
protected:
    BossSlotMachineTest() {
        // The column template has to be in the library before the markup below, which uses it by
        // name, is instantiated.
        LoadTemplateFoldersOnce({"ui", "dungeons"}, true);
        RunUntilDone(root->CreateManager<ResourceManager>(100, false)->InitializeAsync());
        engine::TemplateLibrary& library = engine::TemplateLibrary::Main();
        // The library is shared by the whole process while the fixture is built anew for each
        // test, so the markup is added by the first test only.
        if (!library.Has("SlotMachineUnderTest")) {
            engine::TemplateErrors errors;
            library.AddMarkup("SlotMachineUnderTest", R"(<Canvas sortOrder="0">
                <Row name="Machine" component="BossSlotMachineController" size="1100 500" gap="30">
                  <LuckySlotColumn name="Left" ref="_leftSlot"/>
                  <LuckySlotColumn name="Center" ref="_centerSlot"/>
                  <LuckySlotColumn name="Right" ref="_rightSlot"/>
                </Row>
              </Canvas>)",
                              "SlotMachineUnderTest.xml", errors);
            // A constructor cannot use the ASSERT macros, which return from the function, so
            // template errors are recorded as failures and the set-up goes on.
            for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        }
        engine::Node* canvas = library.Instantiate("SlotMachineUnderTest", nullptr);
        machine = engine::Ref<BossSlotMachineController>(
            canvas->GetComponentInChildren<BossSlotMachineController>(true));
        Frames(2);
    }
    // Kept out of the constructor so that a test can make a request before the strip is built, and
    // can choose the bosses itself.
    void Initialize(std::vector<int32_t> bosses) {
        auto init = machine->InitializeAsync(std::move(bosses));
        RunUntilDone(init);
    }
    // The boss whose portrait rests on a column's centre line, 0 for none.
    static int32_t BossOnTheLine(const SlotColumnController& column) {
        for (const auto& image : column.SlotImages()) {
            const float y = image->GetNode()->GetComponent<engine::RectTransform>()->AnchoredPosition().y;
            // Half a unit of tolerance absorbs rounding. A column that stopped between two
            // portraits has none this close to 0, so it yields 0 and the comparison with the
            // expected boss fails.
            if (std::abs(y) < 0.5f) {
                const std::string& sprite = image->sprite.str();
                // The id is the number after the last marker in the sprite's name; stoi stops at
                // the first character that is no digit, so an ending after the number does no
                // harm.
                return std::stoi(sprite.substr(sprite.rfind("slut") + 4));
            }
        }
        return 0;
    }
    std::vector<int32_t> Landed() const {
        return {BossOnTheLine(*machine->_leftSlot), BossOnTheLine(*machine->_centerSlot),
                BossOnTheLine(*machine->_rightSlot)};
    }
    // Counts 60 frames to the second and drops a fraction of a frame: 2.5 seconds are 150 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60)); }

    engine::Ref<BossSlotMachineController> machine;
};

TEST_F(BossSlotMachineTest, EveryColumnLandsTheRequestedBossOnItsCentreLine) {
    ASSERT_TRUE(machine);
    machine->PlaySlotMachineAsync(13102);
    EXPECT_FALSE(machine->IsPlaying());  // not built yet: ignored
    Initialize(kBosses);
    // 0 stands for no boss and starts nothing, even with the strip built.
    machine->PlaySlotMachineAsync(0);
    EXPECT_FALSE(machine->IsPlaying());
    machine->PlaySlotMachineAsync(13102);
    EXPECT_TRUE(machine->IsPlaying());
    EXPECT_TRUE(machine->_leftSlot->IsSpinning());
    Seconds(2.5f);
    EXPECT_FALSE(machine->IsPlaying());
    EXPECT_EQ(Landed(), std::vector<int32_t>(3, 13102));
    // The same boss once more spins again.
    machine->PlaySlotMachineAsync(13102);
    // Once the columns rest, a repeated boss is a new request; while they are still landing on it,
    // as in the next test, it is not.
    EXPECT_TRUE(machine->IsPlaying());
    Seconds(2.5f);
    EXPECT_EQ(Landed(), std::vector<int32_t>(3, 13102));
}

TEST_F(BossSlotMachineTest, ARequestWhileItLandsTurnsEveryColumnToTheNewBoss) {
    Initialize(kBosses);
    machine->PlaySlotMachineAsync(13101);
    Seconds(0.9f);  // the left column has landed, the centre one lands
    EXPECT_FALSE(machine->_leftSlot->IsSpinning());
    machine->PlaySlotMachineAsync(13101);  // where it already lands: nothing changes
    machine->PlaySlotMachineAsync(13201);
    Seconds(0.5f);
    // The left column had already stopped on 13101, so the redirect has to start it again along
    // with the two that were still moving.
    EXPECT_TRUE(machine->_leftSlot->IsSpinning());
    Seconds(3);
    EXPECT_FALSE(machine->IsPlaying());
    EXPECT_EQ(Landed(), std::vector<int32_t>(3, 13201));
}

TEST_F(BossSlotMachineTest, AnImmediateLandingAndTheDefaultBosses) {
    // An empty list makes the machine fall back to its own five bosses, and the landing below
    // picks one of those.
    Initialize({});
    EXPECT_EQ(machine->BossIDs(), (std::vector<int32_t>{11301, 12301, 13301, 14301, 15301}));
    // No Seconds call follows: the columns must be in place as soon as the task is done.
    auto landing = machine->SetBossImmediateAsync(14301);
    RunUntilDone(landing);
    EXPECT_EQ(Landed(), std::vector<int32_t>(3, 14301));
    // A boss the strip lacks leaves the columns where they stopped.
    machine->PlaySlotMachineAsync(99999);
    Seconds(2.5f);
    EXPECT_FALSE(machine->IsPlaying());
}

TEST(SlotColumnStrip, TheShuffleKeepsEqualBossesTwoApart) {
    std::vector<int32_t> strip;
    // Ten entries, each boss twice. Every round shuffles the result of the one before, so the rule
    // is checked from twenty different starting orders at most.
    for (int r = 0; r < 2; ++r) strip.insert(strip.end(), kBosses.begin(), kBosses.end());
    for (int round = 0; round < 20; ++round) {
        SlotColumnController::ShuffleWithSpacing(strip, 2);
        for (int i = 0; i < static_cast<int>(strip.size()); ++i)
            ASSERT_TRUE(SlotColumnController::IsValidPlacement(strip, i, strip[i], 2))
                << round << " at " << i;
    }
    // Eight equal entries can never be spaced. The shuffle still has to end and give back the same
    // eight values.
    std::vector<int32_t> alone(8, 7);
    SlotColumnController::ShuffleWithSpacing(alone, 2);
    EXPECT_EQ(alone, std::vector<int32_t>(8, 7));
}

}  // namespace
}  // namespace cb::testing
