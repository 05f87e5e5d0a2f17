#include "meta/equipment/ui/atk_overview_popup.h"

#include "battle/damage/damage_calculation_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/values/composite_format.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/ui/equipment_screens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/info/stat_rows.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(AtkOverviewPopup, "_backgroundButton");

namespace {

constexpr const char* kAllUnitsKey = "equipment_stat_all";

std::string Bonus(float value) { return engine::Compose("+{0:F0}", value); }

}  // namespace

// The lines are built once, here: the popup is destroyed when hidden, so each opening is fresh.
void AtkOverviewPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _damageCalculationManager = Managers::Find<DamageCalculationManager>();
    _equipmentManager = Managers::Find<EquipmentManager>();
    for (auto& button : {_backgroundButton, _closeButton}) {
        if (!button) continue;
        button->onClick.DisconnectOwner(this);
        button->OnClick(this, &AtkOverviewPopup::ClosePanel);
    }
    // The base is the hero power of the hero tab and the profile, under its name and as they round
    // it: "Attack +1115.92" beside "Hero power 1116" read as two strengths. The lines of the units
    // and races are whole, as the gear sheets write the item lines they add up.
    if (SimpleStatItem* base = AddLine(LocalizationManager::GetLocalizedText("equipment_hero_power"),
                                       "+" + std::to_string(EquipmentScreens::RoundedHeroPower())))
        base->GetNode()->SetName("HeroPower");
    if (!_equipmentManager) return;
    for (EUnitType unit : engine::EnumValues<EUnitType>())
        if (const float bonus = _equipmentManager->GetUnitSpecificAttackBonus(unit); bonus > 0)
            _statItems.emplace_back(AddLine(TextUtility::GetSpecificATKTypeName(unit), Bonus(bonus)));
    // No race is every unit's: its line is the bonus to all units, which the gear sheets name so.
    for (EUnitRaceType race : engine::EnumValues<EUnitRaceType>())
        if (const float bonus = _equipmentManager->GetUnitSpecificAttackBonus(race); bonus > 0)
            _statItems.emplace_back(AddLine(race == EUnitRaceType::None
                                                ? LocalizationManager::GetLocalizedText(kAllUnitsKey)
                                                : TextUtility::GetSpecificATKTypeName(race),
                                            Bonus(bonus)));
}

SimpleStatItem* AtkOverviewPopup::AddLine(const std::string& name, const std::string& value) {
    if (!_statContentParent || !_statItemTemplate) return nullptr;
    engine::Node* node = _statItemTemplate->Clone(_statContentParent.Get());
    node->SetActive(true);
    auto* line = node->GetComponent<SimpleStatItem>();
    if (line) line->Initialize(name, value);
    return line;
}

void AtkOverviewPopup::DestroyLines() { DestroyAll(_statItems); }

void AtkOverviewPopup::Closed(const UIParams& params) {
    DestroyLines();
    UIBase::Closed(params);
}

void AtkOverviewPopup::OnDestroy() {
    for (auto& button : {_backgroundButton, _closeButton})
        if (button) button->onClick.DisconnectOwner(this);
    DestroyLines();
}

void AtkOverviewPopup::ClosePanel() {
    if (auto ui = UIManager::Find()) ui->Hide<AtkOverviewPopup>();
}

}  // namespace cb
