// DazuVazi: a gunner that does not walk beside the hero. It stands on the floor line and fires
// bursts of straight shots at the enemy nearest to the bunker (see DazuVaziProjectileSkill); in
// 360 mode it moves to a place of its own beside the hero.
#pragma once
#include <string>

#include "battle/minions/base_minion_controller.h"

namespace cb {

class MinionManager;

class Minion_DazuVazi_Controller : public BaseMinionController {
public:
    static constexpr float DEFAULT_RANGE = 8.5f;
    static constexpr float FLOOR_Y = -6.0f;
    static constexpr float SlotOffset360 = 1.5f;
    static constexpr float RepositionSpeed = 5.0f;
    static constexpr float kHeroDropY = 0.2f;

    engine::Ref<engine::Node> _firePoint;
    std::string _projectilePrefab;
    std::string _splitProjectilePrefab;  // the normal shot when unset
    MINION_CONTROLLER_FIELDS(_firePoint, _projectilePrefab, _splitProjectilePrefab)

    void OnReturnToPool() override;

protected:
    void OnInitialized() override;
    EMinionSkillType GetSkillType() const override;
    void ConfigureSkill(IMinionSkill* skill, MinionSkillContext* context) override;
    // Replaces the follow spring entirely: the minion keeps to its line or its 360-mode place.
    void UpdateMovement() override;
    engine::Node* FindTarget() override;
    void PerformAttack(engine::Node* target) override;

private:
    float Place360X() const;

    engine::Ref<StageManager> _cachedStageManagerPP;
    engine::Ref<MinionManager> _cachedMinionManagerPP;
};

}  // namespace cb
