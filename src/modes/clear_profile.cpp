/*
 * Takes a snapshot of the player's look and attack from four managers, asked independently of each
 * other, so later changes do not reach a profile already made.
 */
#include "modes/clear_profile.h"

#include "battle/damage/damage_calculation_manager.h"
#include "core/managers/managers.h"
#include "meta/skins/skin_manager.h"
#include "player/profile/player_data_manager.h"
#include "shop/membership/membership_manager.h"

namespace cb {

ClearProfile ClearProfile::Current() {
    ClearProfile profile;
    if (auto player = Managers::Find<PlayerDataManager>()) {
        profile.profile_border = player->EquippedFrameIndex;
        profile.profile_icon = player->EquippedIconIndex;
    }
    if (auto membership = Managers::Find<MembershipManager>())
        profile.applied_pass_type = membership->GetAppliedPassType();
    if (auto skins = Managers::Find<SkinManager>()) {
        profile.equip_weapon = std::to_string(skins->EquippedWeaponSkinID());
        profile.equip_body = std::to_string(skins->EquippedHeroSkinID());
    }
    // The cast to a whole number cuts off a fraction, if the attack has one: 1250.9 would be
    // carried as 1250.
    if (auto damage = Managers::Find<DamageCalculationManager>())
        profile.atk = static_cast<int64_t>(damage->BaseAttackPower());
    return profile;
}

}  // namespace cb
