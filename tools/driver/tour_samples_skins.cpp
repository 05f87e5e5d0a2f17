// Tour samples of the skin and bunker screens: skins from the skin tables, each opened by the
// token that names it, as the reward and box screens open them, or by its row, as the skin
// panels open their rank-up.
#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/screens/bunker_skin_skill_equip_panel_ui.h"
#include "core/data/shared_enums.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "driver/tour_samples.h"
#include "engine/values/enum_names.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/skins/unit_skin_records.h"

namespace driver {

namespace {

// The skin token of the first skin of a kind that has one.
cb::UIParams SkinToken(cb::ESkinType type) {
    auto skins = cb::Managers::Find<cb::SkinManager>();
    if (!skins) return {};
    for (const cb::SkinDataSO* row : skins->GetAllSkinsData(type))
        if (row && row->RankUpCurrencyType() != cb::ECurrencyType::None)
            return cb::UIParams{row->RankUpCurrencyType()};
    return {};
}

// The unit skin that the unit skin panel shows first.
const cb::UnitSkinDataSO* FirstUnitSkin() {
    auto skins = cb::Managers::Find<cb::UnitSkinManager>();
    if (!skins) return nullptr;
    const std::vector<const cb::UnitSkinDataSO*> picked = skins->GetPickedSkinsFromGroups();
    return picked.empty() ? nullptr : picked.front();
}

const cb::BunkerSkinDataSO* FirstBunkerSkin() {
    auto skins = cb::Managers::Find<cb::BunkerSkinManager>();
    if (!skins) return nullptr;
    const std::vector<const cb::BunkerSkinDataSO*> picked = skins->GetPickedSkinsFromGroups();
    return picked.empty() ? nullptr : picked.front();
}

cb::UIParams UnitSkinToken() {
    const cb::UnitSkinDataSO* row = FirstUnitSkin();
    return row ? cb::UIParams{row->costType1} : cb::UIParams{};
}

cb::UIParams UnitSkinRow() {
    const cb::UnitSkinDataSO* row = FirstUnitSkin();
    return row ? cb::UIParams{row} : cb::UIParams{};
}

cb::UIParams BunkerSkinToken() {
    const cb::BunkerSkinDataSO* row = FirstBunkerSkin();
    return row ? cb::UIParams{row->costType1} : cb::UIParams{};
}

cb::UIParams BunkerSkinRow() {
    const cb::BunkerSkinDataSO* row = FirstBunkerSkin();
    return row ? cb::UIParams{row} : cb::UIParams{};
}

// The bunker screen opens the popup for a skill the bunker has unlocked: the first such.
cb::UIParams BunkerSkill() {
    auto skills = cb::Managers::Find<cb::BunkerSkillManager>();
    for (cb::EBunkerSkillType skill : engine::EnumValues<cb::EBunkerSkillType>())
        if (skills && skills->IsSkillUnlocked(skill)) return cb::UIParams{skill};
    return cb::UIParams{cb::EBunkerSkillType::BunkerTrap};
}

// The bunker skin panel fills its skill panel in right after showing it.
void FillSkillPanel(cb::UIBase& screen) {
    if (auto* panel = dynamic_cast<cb::BunkerSkinSkillEquipPanelUI*>(&screen)) panel->ShowPanel();
}

const TourSampleRegistration kHeroSkin("HeroSkinDetailPopup", [] { return SkinToken(cb::ESkinType::Hero); });
const TourSampleRegistration kWeaponSkin("WeaponSkinDetailPopup",
                                         [] { return SkinToken(cb::ESkinType::Weapon); });
const TourSampleRegistration kUnitSkin("UnitSkinDetailPopup", &UnitSkinToken);
const TourSampleRegistration kUnitSkinRankUp("UnitSkinRankUpPopupUI", &UnitSkinRow);
const TourSampleRegistration kBunkerSkin("BunkerSkinDetailPopup", &BunkerSkinToken);
const TourSampleRegistration kBunkerSkinRankUp("BunkerSkinRankUpPopupUI", &BunkerSkinRow);
const TourSampleRegistration kBunkerSkill("BunkerSkillUpgradePopup", &BunkerSkill);
const TourSampleRegistration kBunkerSkillPanel(
    "BunkerSkinSkillEquipPanelUI", [] { return cb::UIParams{}; }, &FillSkillPanel);

}  // namespace

}  // namespace driver
