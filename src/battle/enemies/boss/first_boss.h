// A walking boss that announces itself with two summoned groups (enemies 11001 and 11002, one at a
// time with random gaps) before it is registered and fights; it walks and strikes the bunker with
// the standard walker parts.
#pragma once
#include "battle/enemies/boss/base_boss_controller.h"

namespace cb {

class FirstBoss : public BaseBossController {
public:
    static constexpr engine::Vec2 kStation{0, 6};
    static constexpr int32_t kFirstMinionId = 11001;
    static constexpr int32_t kSecondMinionId = 11002;
    static constexpr const char* kDieEffect = "VFX_Void_Boss_Die";

    engine::Vec2 GetDesiredSpawnPosition() override { return kStation; }
    engine::Task<> PlayEnterAnimationAsync(engine::Vec2 targetPosition) override;
    engine::Task<> OnBossDefeatedAsync() override;
    engine::Task<> ExecuteSpawnSpecialLogicAsync();
    engine::Task<> SpawnMinionGroup(int32_t enemyId, int32_t count, float maxInterval,
                                    engine::CancelToken token);
};

}  // namespace cb
