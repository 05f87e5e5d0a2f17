// The battle's bunker owner: the notices it sends name the bunker they are about, since the battle
// screen ignores a health notice without one, and giving up freezes the battle before it ends.
#include <gtest/gtest.h>

#include "battle/bunker/base_controller.h"
#include "battle/bunker/bunker_skill_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "flow_fixture.h"

namespace cb {
namespace {

using testing::FlowTest;

struct BunkerNotices : engine::Component {
    std::vector<engine::Ref<BaseController>> health;
    std::vector<engine::Ref<BaseController>> over;
    bool voluntary = false;
    float scaleAtGameOver = -1;
    void OnHealth(const BaseDamageEventData& d) { health.push_back(d.BaseController); }
    void OnOver(const GameOverEventData& d) {
        over.push_back(d.BaseController);
        voluntary = d.IsVoluntaryExit;
        scaleAtGameOver = engine::Time::Scale();
    }
};

class BunkerOwnerTest : public FlowTest {
protected:
    BunkerOwnerTest() {
        Managers::Instance()->CreateManager<BaseSystemManager>(200, true);
        Frames(3);
        notices = engine::Node::Create("Notices")->AddComponent<BunkerNotices>();
        EventManager::Subscribe<BaseDamageEventData>(GameEventType::BaseDamaged, notices,
                                                     &BunkerNotices::OnHealth);
        EventManager::Subscribe<GameOverEventData>(GameEventType::GameOver, notices, &BunkerNotices::OnOver);
    }
    ~BunkerOwnerTest() override {
        EventManager::Unsubscribe<BaseDamageEventData>(GameEventType::BaseDamaged, notices,
                                                       &BunkerNotices::OnHealth);
        EventManager::Unsubscribe<GameOverEventData>(GameEventType::GameOver, notices,
                                                     &BunkerNotices::OnOver);
    }
    BunkerNotices* notices = nullptr;
};

TEST_F(BunkerOwnerTest, ItsHealthNoticeAndTheGameOverNameTheBunker) {
    BaseSystemManager& owner = Get<BaseSystemManager>();
    BaseController* bunker = owner.CurrentBase();
    ASSERT_NE(bunker, nullptr);
    owner.NotifyCurrentBaseHealth();
    ASSERT_FALSE(notices->health.empty());
    EXPECT_EQ(notices->health.back().Get(), bunker);

    // Past the first stages no rescue keeps the bunker standing.
    Get<StageUnlockManager>().UnlockStage(BaseController::kTutorialSafeStageId);
    owner.ForceGameOver();
    ASSERT_EQ(notices->over.size(), 1u);
    EXPECT_EQ(notices->over.back().Get(), bunker);
    EXPECT_TRUE(notices->voluntary);
    EXPECT_FLOAT_EQ(notices->scaleAtGameOver, 0);
}

// The barrier wave's look is the template its shown copies come from: it stays off, also where the
// bunker's skills never start (here without their service, as in the Ark mode) and no wave comes.
TEST_F(BunkerOwnerTest, TheBarrierWavesLookShowsNothingWhereNoWaveComes) {
    BaseController* bunker = Get<BaseSystemManager>().CurrentBase();
    ASSERT_TRUE(bunker && bunker->SkillController());
    const engine::Ref<engine::Node> wave = bunker->SkillController()->_waveEffectInstance;
    ASSERT_TRUE(wave);
    EXPECT_FALSE(wave->ActiveInHierarchy());
}

}  // namespace
}  // namespace cb
