// Hides its enemy when it is hurt below its row's threshold (or from the start, for a threshold of
// 1), and changes its look while hidden. Hidden enemies are skipped by units that cannot see stealth
// and let the hero's and the turret's shots pass.
#pragma once
#include <optional>
#include <string_view>

#include "battle/enemies/components/i_enemy_component.h"
#include "core/data/shared_enums.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace cb {

// The look of a hidden enemy ("Materials/Stealth_Monster"): a tint laid over its sprite.
struct StealthMaterial {
    engine::Color color{0.55f, 0.75f, 1, 0.3f};
    FIELDS(color)
};

class EnemyStealthComponent : public engine::Component, public EnemyComponentFlags {
public:
    static constexpr std::string_view STEALTH_MATERIAL_PATH = "Materials/Stealth_Monster";

    engine::Task<> InitializeAsync(engine::Ref<BaseEnemyController> enemy, EnemyRow row) override;
    void UpdateComponent() override;
    void Cleanup() override;

    bool IsStealthed() const { return _isStealthed; }
    bool CanUseStealthAgain() const { return _canUseStealthAgain; }
    bool CanStealth() const { return _enemyData && _enemyData->canStealth; }
    float StealthHealthThreshold() const { return _enemyData ? _enemyData->stealthHealthThreshold : 0; }
    void DeactivateStealth();
    void ActivateStealth() { ForceActivateStealth(); }
    void ForceActivateStealth();
    void ForceDeactivateStealth();
    void AllowStealthAgain() { _canUseStealthAgain = true; }
    void SetStealthMaterial(StealthMaterial material);
    bool ShouldIgnoreProjectile(EUnitType attackerUnitType) const {
        return _isStealthed &&
               (attackerUnitType == EUnitType::Marine || attackerUnitType == EUnitType::Turret);
    }

    static std::optional<StealthMaterial> LoadStealthMaterial();

private:
    void ApplyLook(bool stealthed);

    engine::Ref<BaseEnemyController> _enemyController;
    EnemyRow _enemyData;
    bool _isStealthed = false;
    bool _canUseStealthAgain = true;
    std::optional<StealthMaterial> _stealthMaterial;
    std::optional<engine::Color> _originalMaterial;
};

}  // namespace cb
