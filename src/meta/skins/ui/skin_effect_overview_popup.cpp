/*
 * Lists the bonuses of owned skins as lines cloned from a template. An opening stores its source
 * filter, then the refresh asks the skin managers for sums and passes them through the Build
 * methods to the Add methods, which pick a text key. All lines end in AddFormattedItem, which
 * records them in _statItems. That list is what a refresh, a closing and the destruction of the
 * popup use to remove the old lines, so a line must be recorded there to be cleaned up.
 */
#include "meta/skins/ui/skin_effect_overview_popup.h"

#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/info/stat_rows.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(SkinEffectOverviewPopup, "_backgroundButton");

void SkinEffectOverviewPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _skinManager = Managers::Find<SkinManager>();
    _unitSkinManager = Managers::Find<UnitSkinManager>();
    for (auto& button : {_backgroundButton, _closeButton}) {
        if (!button) continue;
        // Emptying the event first leaves ClosePanel as the sole handler, so one press closes the
        // popup once. It also drops handlers that others attached earlier.
        button->onClick.Clear();
        button->OnClick(this, &SkinEffectOverviewPopup::ClosePanel);
    }
}

void SkinEffectOverviewPopup::OnDestroy() {
    // Removes the handlers owned by this popup, so a button that outlives it cannot call into a
    // destroyed object.
    for (auto& button : {_backgroundButton, _closeButton})
        if (button) button->onClick.DisconnectOwner(this);
    ClearStatItems();
}

void SkinEffectOverviewPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const ESkinEffectSource* source = params.Get<ESkinEffectSource>(0);
    // The value is copied into the member, so later refreshes do not need the parameters. An
    // opening without a source resets the filter, otherwise the previous opening's choice would
    // stay in force.
    _filterSource = source ? std::optional<ESkinEffectSource>(*source) : std::nullopt;
    RefreshStatInfo();
}

void SkinEffectOverviewPopup::Closed(const UIParams& params) {
    ClearStatItems();
    UIBase::Closed(params);
}

void SkinEffectOverviewPopup::ClosePanel() {
    if (auto ui = UIManager::Find()) ui->Hide<SkinEffectOverviewPopup>();
}

void SkinEffectOverviewPopup::ClearStatItems() { DestroyAll(_statItems); }

void SkinEffectOverviewPopup::RefreshStatInfo() {
    // This test comes before the clearing, so without a parent or template the current lines are
    // left alone.
    if (!_statContentParent || !_statItemTemplate) return;
    ClearStatItems();
    // A manager that was not found in OnCreate gets another chance at each refresh.
    if (!_skinManager) _skinManager = Managers::Find<SkinManager>();
    if (!_unitSkinManager) _unitSkinManager = Managers::Find<UnitSkinManager>();
    try {
        // No filter means hero and weapon skins together; unit skins are listed only when asked
        // for. A throw in the hero part also skips the weapon part, as both share one try block.
        if (!_filterSource) {
            BuildHeroSection();
            BuildWeaponSection();
        } else if (*_filterSource == ESkinEffectSource::Hero) {
            BuildHeroSection();
        } else if (*_filterSource == ESkinEffectSource::Weapon) {
            BuildWeaponSection();
        } else if (*_filterSource == ESkinEffectSource::Unit) {
            BuildUnitSection();
        }
    } catch (const std::exception&) {
        // The lines built so far stay; a section that cannot be read shows nothing more.
    }
}

void SkinEffectOverviewPopup::BuildHeroSection() {
    if (!_skinManager) return;
    const auto sums = _skinManager->GetHeroSkinBonusSumsFromTopUnlockedGroups(ESkinGroupKey::RawName);
    float critical = 0;
    // Critical damage is not tied to a unit, so the sums of all keys merge into one line: 10, 5
    // and 0 give a single line of 15.
    for (const auto& [unit, sum] : sums) critical += sum.criticalDamageBonusSum;
    if (critical > 0) AddCritItem(critical);
    for (const auto& [unit, sum] : sums) {
        if (sum.unitFinalDamageBonusSum <= 0) continue;
        // kAllUnits is a key of its own in the sums and takes a text without a unit name.
        if (unit == kAllUnits)
            AddAllUnitFinalItem(sum.unitFinalDamageBonusSum);
        else
            AddUnitFinalItem(unit, sum.unitFinalDamageBonusSum);
    }
}

void SkinEffectOverviewPopup::BuildWeaponSection() {
    if (!_skinManager) return;
    const float hero =
        _skinManager->GetTotalWeaponFinalDamageBonusFromTopUnlockedGroups(ESkinGroupKey::RawName);
    if (hero > 0) AddHeroFinalItem(hero);
}

void SkinEffectOverviewPopup::BuildUnitSection() {
    if (!_unitSkinManager) return;
    const auto [critical, races] = _unitSkinManager->GetUnitSkinBonusSumsFromTopUnlockedGroups();
    if (critical > 0) AddCritItem(critical);
    for (const auto& [race, value] : races)
        if (value > 0) AddRaceTypeItem(race, value);
}

void SkinEffectOverviewPopup::AddCritItem(float value) { AddFormattedItem("critical_damage_format", value); }

void SkinEffectOverviewPopup::AddAllUnitFinalItem(float value) {
    AddFormattedItem("all_unit_final_damage_format", value);
}

void SkinEffectOverviewPopup::AddHeroFinalItem(float value) {
    AddFormattedItem("hero_final_damage_format", value);
}

// The arguments only view their texts, so the texts must outlive them.
void SkinEffectOverviewPopup::AddUnitFinalItem(EUnitType unit, float value) {
    const std::string unitName = TextUtility::GetUnitName(unit);
    // The array must be a named local as well, because the span passed on points into it until the
    // call returns.
    const engine::FormatArg name[] = {engine::FormatArg(unitName)};
    AddFormattedItem("unit_final_damage_format", value, name);
}

void SkinEffectOverviewPopup::AddRaceTypeItem(ERaceDamageType race, float value) {
    const std::string raceName = TextUtility::GetRaceTypeName(race);
    const engine::FormatArg name[] = {engine::FormatArg(raceName)};
    AddFormattedItem("unitskin_effect", value, name);
}

void SkinEffectOverviewPopup::AddFormattedItem(std::string_view key, float value,
                                               std::span<const engine::FormatArg> args) {
    const auto [label, text] = TextUtility::BuildNameValueTextsFromKey(key, value, args);
    engine::Node* node = _statItemTemplate->Clone(_statContentParent.Get());
    // Switched on explicitly, so the line shows even when the template itself is kept inactive.
    node->SetActive(true);
    // The template must carry a SimpleStatItem: the component receives the texts, and through it
    // the line is recorded for ClearStatItems.
    if (auto* line = node->GetComponent<SimpleStatItem>()) {
        line->Initialize(label, text);
        _statItems.emplace_back(line);
    }
}

}  // namespace cb
