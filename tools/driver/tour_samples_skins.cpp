// Tour samples of the skin and bunker screens: skins from the skin tables, each opened by the
// token that names it, as the reward and box screens open them, or by its row, as the skin
// panels open their rank-up.
#include <optional>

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
#include "player/currency/currency_type.h"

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

// The unit or bunker skin that its skin panel shows first.
template <class Manager>
auto FirstPickedSkin() {
    auto skins = cb::Managers::Find<Manager>();
    decltype(skins->GetPickedSkinsFromGroups()) picked;
    if (skins) picked = skins->GetPickedSkinsFromGroups();
    return picked.empty() ? nullptr : picked.front();
}

// A skin's detail opens by the token that names it, its rank-up by its row.
template <class Row>
cb::UIParams TokenOf(const Row* row) {
    return row ? cb::UIParams{row->costType1} : cb::UIParams{};
}

template <class Row>
cb::UIParams RowOf(const Row* row) {
    return row ? cb::UIParams{row} : cb::UIParams{};
}

// The bunker screen opens the popup only for a skill the bunker has learned: the first such. A
// locked skill's row shows a toast instead.
std::optional<cb::UIParams> BunkerSkill() {
    auto skills = cb::Managers::Find<cb::BunkerSkillManager>();
    for (cb::EBunkerSkillType skill : engine::EnumValues<cb::EBunkerSkillType>())
        if (skills && skills->IsSkillUnlocked(skill)) return cb::UIParams{skill};
    return std::nullopt;
}

// The bunker skin panel fills its skill panel in right after showing it.
void FillSkillPanel(cb::UIBase& screen) {
    if (auto* panel = dynamic_cast<cb::BunkerSkinSkillEquipPanelUI*>(&screen)) panel->ShowPanel();
}

const TourSampleRegistration kHeroSkin("HeroSkinDetailPopup", [] { return SkinToken(cb::ESkinType::Hero); });
const TourSampleRegistration kWeaponSkin("WeaponSkinDetailPopup",
                                         [] { return SkinToken(cb::ESkinType::Weapon); });
const TourSampleRegistration kUnitSkin("UnitSkinDetailPopup",
                                       [] { return TokenOf(FirstPickedSkin<cb::UnitSkinManager>()); });
const TourSampleRegistration kUnitSkinRankUp("UnitSkinRankUpPopupUI",
                                             [] { return RowOf(FirstPickedSkin<cb::UnitSkinManager>()); });
const TourSampleRegistration kBunkerSkin("BunkerSkinDetailPopup",
                                         [] { return TokenOf(FirstPickedSkin<cb::BunkerSkinManager>()); });
const TourSampleRegistration kBunkerSkinRankUp("BunkerSkinRankUpPopupUI", [] {
    return RowOf(FirstPickedSkin<cb::BunkerSkinManager>());
});
// A unit skin box as a reward cell opens it: its currency and the amount given.
const TourSampleRegistration kSkinBox("SkinBoxDetailPopupUI", [] {
    return cb::UIParams{cb::ECurrencyType::skinbox_unit_1, int32_t{1}};
});
const TourSampleRegistration kBunkerSkill("BunkerSkillUpgradePopup", &BunkerSkill);
const TourSampleRegistration kBunkerSkillPanel(
    "BunkerSkinSkillEquipPanelUI", [] { return cb::UIParams{}; }, &FillSkillPanel);

}  // namespace

}  // namespace driver
