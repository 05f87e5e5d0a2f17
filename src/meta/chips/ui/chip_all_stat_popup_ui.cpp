#include "meta/chips/ui/chip_all_stat_popup_ui.h"

#include <algorithm>

#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/chips/chip_manager.h"
#include "shop/gacha/chip_effect_desc_slot.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(ChipAllStatPopupUI, "_emptyText");

namespace {
constexpr int32_t kUnlistedPriority = 1000;
}  // namespace

const std::vector<EChipEffectType> ChipAllStatPopupUI::HighPriorityEffectOrder = {
    EChipEffectType::AttackPowerFlat,           EChipEffectType::AttackPowerPercent,
    EChipEffectType::AttackPowerPerPlayerLevel, EChipEffectType::CriticalRatePercent,
    EChipEffectType::CriticalDamagePercent,     EChipEffectType::CriticalMaxHealthDamage,
    EChipEffectType::ProcCriticalDamage,        EChipEffectType::FullHealthCriticalDamage,
    EChipEffectType::AllDamagePercent,          EChipEffectType::AllDamagePercentWithCardBonus,
    EChipEffectType::AllDamageRandomRange,      EChipEffectType::HumanRaceDamagePercent,
    EChipEffectType::AlienRaceDamagePercent,    EChipEffectType::AncientRaceDamagePercent,
    EChipEffectType::MachineRaceDamagePercent,  EChipEffectType::NatureRaceDamagePercent};

int32_t ChipAllStatPopupUI::GetEffectPriority(EChipEffectType type) {
    auto found = std::find(HighPriorityEffectOrder.begin(), HighPriorityEffectOrder.end(), type);
    if (found != HighPriorityEffectOrder.end())
        return static_cast<int32_t>(found - HighPriorityEffectOrder.begin());
    return static_cast<int32_t>(type) + kUnlistedPriority;
}

std::vector<std::string> ChipAllStatPopupUI::BuildLines() {
    std::vector<std::string> lines;
    auto chips = Managers::Find<ChipManager>();
    if (!chips) return lines;
    auto effects = Managers::Find<ChipEffectManager>();
    std::vector<ChipEffectAggregate> aggregates;
    std::vector<ChipPtr> individual;
    for (const auto& [type, slots] : chips->EquippedChips())
        for (const auto& [index, chip] : slots) {
            if (!chip) continue;
            const EChipEffectType kind = chip->effectType;
            if (!effects || (effects->ShouldSumValue(kind) && effects->ShouldSumSubValue(kind))) {
                auto found = std::find_if(aggregates.begin(), aggregates.end(),
                                          [&](const ChipEffectAggregate& a) { return a.effectType == kind; });
                if (found == aggregates.end())
                    found = aggregates.insert(aggregates.end(), {kind, chip->description, 0, 0});
                found->totalEffectValue += chip->effectValue;
                found->totalSubEffectValue += chip->subEffectValue;
            } else {
                individual.push_back(chip);
            }
        }
    engine::StableSort(aggregates, [](const ChipEffectAggregate& a, const ChipEffectAggregate& b) {
        return GetEffectPriority(a.effectType) < GetEffectPriority(b.effectType);
    });
    engine::StableSort(individual, [](const ChipPtr& a, const ChipPtr& b) {
        return GetEffectPriority(a->effectType) < GetEffectPriority(b->effectType);
    });
    for (const ChipEffectAggregate& line : aggregates)
        lines.push_back(TextUtility::GetFormattedEffectText(line.descriptionKey, line.effectType,
                                                            line.totalEffectValue, line.totalSubEffectValue));
    for (const ChipPtr& chip : individual) lines.push_back(chip->GetFormattedEffectText());
    return lines;
}

// The list is built once: screens are made anew for each opening, so it shows the current chips.
void ChipAllStatPopupUI::OnCreate() {
    UIBase::OnCreate();
    for (engine::Button* button : {_backgroundButton.Get(), _closeButton.Get()})
        if (button) button->OnClick(this, &ChipAllStatPopupUI::ClosePopup);
    _lines = BuildLines();
    if (_emptyText) _emptyText->GetNode()->SetActive(_lines.empty());
    if (!_statContentParent) return;
    for (const std::string& line : _lines) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_lineTemplate, _statContentParent.Get());
        if (auto* row = node ? node->GetComponent<ChipEffectDescSlot>() : nullptr) row->InitOnlyDesc(line);
    }
}

void ChipAllStatPopupUI::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
