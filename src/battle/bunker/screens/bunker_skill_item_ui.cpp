/*
 * Redraws one skill row from the skill manager's present state; the item itself remembers just the
 * skill, the callback and the manager. Initialize sets these three and draws, and later changes
 * show only when RefreshUI is called again. A press goes from the button to the callback with the
 * skill's type, and changes nothing here.
 */
#include "battle/bunker/screens/bunker_skill_item_ui.h"

#include "battle/bunker/progress/bunker_skill_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/invariant_text.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(BunkerSkillItemUI, "_upgradeButtonRedDot", "_lockedGroup", "_unlockedGroup");

// The upgrade popup builds its badge id with this too, so both badges follow the same node.
std::string BunkerSkillItemUI::BadgeNode(EBunkerSkillType skill) {
    return "Lobby.Headquarter.BunkerUpgrade.Skill." + engine::EnumName(skill);
}

void BunkerSkillItemUI::Awake() {
    if (_upgradeButton) _upgradeButton->OnClick(this, &BunkerSkillItemUI::OnPressed);
}

void BunkerSkillItemUI::Initialize(EBunkerSkillType skill, ClickCallback onClick) {
    _skillType = skill;
    _onClickCallback = std::move(onClick);
    _bunkerSkillManager = Managers::Find<BunkerSkillManager>();
    RefreshUI();
}

// A press before Initialize is ignored, as the callback is still empty.
void BunkerSkillItemUI::OnPressed() {
    if (_onClickCallback) _onClickCallback(_skillType);
}

void BunkerSkillItemUI::RefreshUI() {
    if (!_bunkerSkillManager) return;
    // Takes the assigned badge, else one found under the button, else adds one. The result is
    // kept, so the search is not repeated once it succeeds.
    if (!_upgradeButtonRedDot && _upgradeButton) {
        engine::Node* button = _upgradeButton->GetNode();
        RedDotComponent* dot = button->GetComponentInChildren<RedDotComponent>(true);
        _upgradeButtonRedDot = engine::Ref<RedDotComponent>(dot ? dot : RedDotComponent::GetOrAdd(button));
    }
    if (_upgradeButtonRedDot) _upgradeButtonRedDot->SetNodeID(BadgeNode(_skillType));
    const bool learned = _bunkerSkillManager->IsSkillUnlocked(_skillType);
    if (_lockedGroup) _lockedGroup->SetActive(!learned);
    if (_unlockedGroup) _unlockedGroup->SetActive(learned);
    const BunkerSkillSystemDataSO* row = _bunkerSkillManager->GetSkillSystemData(_skillType);
    auto setButton = [this](bool interactable, std::string_view key) {
        if (_upgradeButton) _upgradeButton->interactable = interactable;
        if (_upgradeButtonText) _upgradeButtonText->SetText(UIText::Get(key));
    };
    if (learned) {
        if (row && _skillLevelText)
            _skillLevelText->SetText("LV. " + std::to_string(_bunkerSkillManager->GetSkillLevel(_skillType)));
        if (row && _skillDescriptionText)
            _skillDescriptionText->SetText(
                UIText::Format(row->skillDescription,
                               {engine::ShortestText(_bunkerSkillManager->GetSkillEffectValue(_skillType))}));
        // No further requirement means the top level: the button goes dead and says so.
        const bool top = !_bunkerSkillManager->GetNextUpgradeRequirement(_skillType);
        setButton(!top, top ? "max_level" : "ui_enhance");
        return;
    }
    // A locked skill shows the table's unlock level here instead of its own level, and its
    // description uses the base value, since there is no learned level to show.
    if (row && _skillLevelText)
        _skillLevelText->SetText("Lv." + std::to_string(row->skillUnlockUpgradeLevel));
    if (row && _skillDescriptionText)
        _skillDescriptionText->SetText(
            UIText::Format(row->skillDescription, {engine::ShortestText(row->baseValue)}));
    setButton(false, "ui_locked");
}

}  // namespace cb
