/*
 * Turns the worn chips into sorted text lines and shows them in a panel sized to fit. BuildLines
 * gathers the chips and BuildLinesFor merges, sorts and formats them; both are static, so they
 * work without an open popup. OnCreate keeps the result in _lines, makes a row for each line and
 * calls FitPanelToLines last, because that step measures the finished rows.
 */
#include "meta/chips/ui/chip_all_stat_popup_ui.h"

#include <algorithm>

#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/chips/chip_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/chip_effect_desc_slot.h"

namespace cb {

REGISTER_SCREEN(ChipAllStatPopupUI, "_emptyText");

namespace {
// Keeps the effects missing from the priority list behind the listed ones, whose priorities run
// from 0 to 15.
constexpr int32_t kUnlistedPriority = 1000;
// The list's height without a line: room for the note that no chip is worn.
constexpr float kEmptyListHeight = 300;
}  // namespace

// An effect's position here is its priority, so moving an entry reorders the popup.
const std::vector<EChipEffectType> ChipAllStatPopupUI::HighPriorityEffectOrder = {
    EChipEffectType::AttackPowerFlat,           EChipEffectType::AttackPowerPercent,
    EChipEffectType::AttackPowerPerPlayerLevel, EChipEffectType::CriticalRatePercent,
    EChipEffectType::CriticalDamagePercent,     EChipEffectType::CriticalMaxHealthDamage,
    EChipEffectType::ProcCriticalDamage,        EChipEffectType::FullHealthCriticalDamage,
    EChipEffectType::AllDamagePercent,          EChipEffectType::AllDamagePercentWithCardBonus,
    EChipEffectType::AllDamageRandomRange,      EChipEffectType::HumanRaceDamagePercent,
    EChipEffectType::AlienRaceDamagePercent,    EChipEffectType::AncientRaceDamagePercent,
    EChipEffectType::MachineRaceDamagePercent,  EChipEffectType::NatureRaceDamagePercent};

// A lower number stands higher in the list. CriticalRatePercent is found at position 3 and returns
// 3; an unlisted effect whose enum value is 40 returns 1040, so unlisted effects follow in enum
// order.
int32_t ChipAllStatPopupUI::GetEffectPriority(EChipEffectType type) {
    auto found = std::find(HighPriorityEffectOrder.begin(), HighPriorityEffectOrder.end(), type);
    if (found != HighPriorityEffectOrder.end())
        return static_cast<int32_t>(found - HighPriorityEffectOrder.begin());
    return static_cast<int32_t>(type) + kUnlistedPriority;
}

std::vector<std::string> ChipAllStatPopupUI::BuildLines() {
    auto chips = Managers::Find<ChipManager>();
    if (!chips) return {};
    std::vector<const Chip*> worn;
    // The raw pointers are borrowed from the manager's slots and used only until this call
    // returns; the lines made from them are plain strings.
    for (const auto& [type, slots] : chips->EquippedChips())
        for (const auto& [index, chip] : slots)
            if (chip) worn.push_back(chip.get());
    return BuildLinesFor(worn);
}

// Effects the summing rules add up make one line each; the others a line per chip; both by
// priority, equal priorities in the order they first came.
std::vector<std::string> ChipAllStatPopupUI::BuildLinesFor(const std::vector<const Chip*>& chips) {
    std::vector<std::string> lines;
    auto effects = Managers::Find<ChipEffectManager>();
    std::vector<ChipEffectAggregate> aggregates;
    std::vector<const Chip*> individual;
    for (const Chip* chip : chips) {
        if (!chip) continue;
        const EChipEffectType kind = chip->effectType;
        // One line shows both values, so both have to be summable: a kind that adds up only one of
        // them stays a line per chip. Without the effect manager every kind is summed.
        if (!effects || (effects->ShouldSumValue(kind) && effects->ShouldSumSubValue(kind))) {
            auto found = std::find_if(aggregates.begin(), aggregates.end(),
                                      [&](const ChipEffectAggregate& a) { return a.effectType == kind; });
            // The first chip of a kind supplies the description for the whole line, and the totals
            // start at 0: chips of 5 and 7 make one line of 12. The iterator is taken anew from
            // insert, which may move the vector's storage.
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
    engine::StableSort(individual, [](const Chip* a, const Chip* b) {
        return GetEffectPriority(a->effectType) < GetEffectPriority(b->effectType);
    });
    // Priority orders lines only within each group. A single chip's AttackPowerFlat line still
    // stands below a summed NatureRaceDamagePercent line.
    for (const ChipEffectAggregate& line : aggregates)
        lines.push_back(TextUtility::GetFormattedEffectText(line.descriptionKey, line.effectType,
                                                            line.totalEffectValue, line.totalSubEffectValue));
    for (const Chip* chip : individual) lines.push_back(chip->GetFormattedEffectText());
    return lines;
}

// The list is built once: screens are made anew for each opening, so it shows the current chips.
void ChipAllStatPopupUI::OnCreate() {
    UIBase::OnCreate();
    for (engine::Button* button : {_backgroundButton.Get(), _closeButton.Get()})
        if (button) button->OnClick(this, &ChipAllStatPopupUI::ClosePopup);
    _lines = BuildLines();
    // Done before the check of the content parent, so the note is right even when there is nowhere
    // to put rows.
    if (_emptyText) _emptyText->GetNode()->SetActive(_lines.empty());
    if (!_statContentParent) return;
    for (const std::string& line : _lines) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_lineTemplate, _statContentParent.Get());
        if (auto* row = node ? node->GetComponent<ChipEffectDescSlot>() : nullptr) row->InitOnlyDesc(line);
    }
    FitPanelToLines();
}

// The panel is as tall as its lines, up to the template's height, past which they scroll: a few
// worn chips left most of a tall panel empty under the title.
void ChipAllStatPopupUI::FitPanelToLines() {
    engine::Node* panelNode = _statsView ? _statsView->GetNode()->Parent() : nullptr;
    auto* panel = panelNode ? panelNode->GetComponent<engine::RectTransform>() : nullptr;
    auto* view = _statsView ? _statsView->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
    if (!panel || !view || !_statsView->content) return;
    // The view is taken to stretch over the panel's height, where sizeDelta.y is minus the space
    // left to everything else: -220 means 220 for the title and margins.
    const float tallest = panel->spec.sizeDelta.y, besidesTheList = -view->spec.sizeDelta.y;
    // The rows were only just created; without this rebuild the content's size would not count
    // them yet.
    engine::UiLayout::RebuildNow(panelNode);
    const float list = _lines.empty() ? kEmptyListHeight : _statsView->content->Size().y;
    // Axis 1 is the vertical one. With a tallest of 1200 and 220 besides the list, 400 of lines
    // give a panel of 620, 1500 give 1200 and scroll, and no lines give 520.
    panel->SetSizeWithCurrentAnchors(1, std::min(tallest, besidesTheList + list));
}

void ChipAllStatPopupUI::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
