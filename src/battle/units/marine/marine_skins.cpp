// The hero's weapon and hero skins: bullet looks, the drawn weapon and the animation set, taken
// from the equipped skins and given back to the template's own when a skin comes off.
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/marine/marine_projectile_controller.h"
#include "core/assets/game_assets.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/skin_modes.h"

namespace cb {

namespace {

// Null covers an empty path, a prefab that does not load and a prefab without a bullet component
// alike. The caller reads it as "no bullet from this skin" and leaves its template untouched.
MarineProjectileController* BulletAt(const std::string& path) {
    if (path.empty()) return nullptr;
    engine::Node* node = PrefabLibrary::Load(path);
    return node ? node->GetComponent<MarineProjectileController>() : nullptr;
}

}  // namespace

void MarineController::ApplySkins() {
    // Leaving here also skips the subscription below, so a skin equipped later does not reach this
    // hero through the signal.
    if (skin_modes::SkinsSuppressed()) return;
    auto skins = Managers::Find<SkinManager>();
    if (!skins) return;
    // The sprite has to be saved before ApplyWeaponSkin runs, since that call may overwrite it and
    // the saved path is what an unequipped weapon goes back to.
    if (_weaponSpriteRenderer) _defaultWeaponSprite = _weaponSpriteRenderer->sprite;
    // The template's own set, which comes back when the hero skin comes off.
    if (engine::Assets* assets = GameAssets(); assets && _animator && !_animator->controllerPath.empty())
        _defaultAnimationSet = assets->TryLoad<engine::AnimatorControllerData>(_animator->controllerPath);
    // The flag keeps a repeated call from connecting twice, which would apply the skins again for
    // each equip.
    if (!_skinsSubscribed) {
        _skinsSubscribed = true;
        skins->OnSkinEquipped.Connect(this, &MarineController::HandleSkinEquipped);
    }
    ApplyWeaponSkin();
    ApplyHeroSkin();
}

void MarineController::ApplyWeaponSkin() {
    auto skins = Managers::Find<SkinManager>();
    if (!skins) return;
    _currentWeaponSkin = skins->GetEquippedWeaponSkinData();
    // No weapon skin means a full reset: both bullet templates, the drawn sprite and both muzzle
    // types return to the defaults together.
    if (!_currentWeaponSkin) {
        _normalProjectileTemplate = _defaultNormalProjectile;
        _stimpackProjectileTemplate = _defaultStimpackProjectile;
        if (_weaponSpriteRenderer) _weaponSpriteRenderer->sprite = _defaultWeaponSprite;
        _currentNormalMuzzleType = EMuzzleEffectType::Basic;
        _currentStimpackMuzzleType = EMuzzleEffectType::BasicStimpack;
        return;
    }
    // From here each part is replaced on its own, and only if the skin supplies it. A skin with a
    // normal bullet but no stimpack bullet changes the first template and leaves the second as it
    // was.
    if (auto* normal = BulletAt(_currentWeaponSkin->NormalProjectilePath()))
        _normalProjectileTemplate = engine::Ref<MarineProjectileController>(normal);
    if (auto* stimpack = BulletAt(_currentWeaponSkin->StimpackProjectilePath()))
        _stimpackProjectileTemplate = engine::Ref<MarineProjectileController>(stimpack);
    if (_currentWeaponSkin->WeaponSprite() && _weaponSpriteRenderer && _currentWeaponSkin->SkinIconIngame())
        _weaponSpriteRenderer->sprite = _currentWeaponSkin->SkinIconIngame()->path;
    // None means the skin names no muzzle effect, so it is not copied over the current type.
    if (_currentWeaponSkin->NormalMuzzleType() != EMuzzleEffectType::None)
        _currentNormalMuzzleType = _currentWeaponSkin->NormalMuzzleType();
    if (_currentWeaponSkin->StimpackMuzzleType() != EMuzzleEffectType::None)
        _currentStimpackMuzzleType = _currentWeaponSkin->StimpackMuzzleType();
}

void MarineController::ApplyHeroSkin() {
    auto skins = Managers::Find<SkinManager>();
    if (!skins || !_animator) return;
    _currentHeroSkin = skins->GetEquippedHeroSkinData();
    engine::Assets* assets = GameAssets();
    if (!assets) return;
    // With no hero skin equipped the saved default set is chosen, so this one path serves both
    // putting a skin on and taking it off.
    std::shared_ptr<const engine::AnimatorControllerData> set =
        _currentHeroSkin ? _currentHeroSkin->HeroAnimatorController() : _defaultAnimationSet;
    if (!set) return;  // a skin without a set of its own keeps the look the hero has
    try {
        _animator->SetController(set, *assets);
    } catch (const std::exception&) {
        // A set that cannot play leaves the hero's current look.
    }
}

// The handler ignores the id and reads the equipped skin back from the manager, so the manager
// must have recorded the change before it signals. Any type other than Weapon refreshes the hero
// skin.
void MarineController::HandleSkinEquipped(int32_t, ESkinType type) {
    if (type == ESkinType::Weapon)
        ApplyWeaponSkin();
    else
        ApplyHeroSkin();
}

// Without a skin manager the answer is false.
bool MarineController::ShouldApplySkillEffects() const {
    auto skins = Managers::Find<SkinManager>();
    return skins && skins->HasEquippedSkillsForUnit(EUnitType::Marine);
}

}  // namespace cb
