/*
 * Draws a minion's skill icons and runs their glow and unlock effects. MinionSkillBox matches its
 * icons to the skill rows by position and gives each present icon its skill and lock state; the
 * preview or unlock effect comes afterwards, because an icon's Initialize switches its effects
 * off. The icon then works on its own, down to the tooltip and the timer that ends the burst.
 */
#include "meta/minions/screens/minion_skill_box.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/tasks/timers.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/screens/minion_utility.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/text/input_dismiss_tooltip.h"

namespace cb {

REGISTER_COMPONENT(MinionSkillIcon, "_tooltip", "skillToolTipRoot", "BGImage", "skillGradeImage",
                   "skillGradeText");
REGISTER_COMPONENT(MinionSkillBox, "headerText", "_tooltip");

// ---------------------------------------------------------------- one icon

void MinionSkillIcon::Awake() {
    if (!iconBtn) return;
    // Keeps the tap handler connected once even if this runs again.
    iconBtn->onClick.DisconnectOwner(this);
    iconBtn->OnClick(this, &MinionSkillIcon::OnIconBtnClicked);
}

void MinionSkillIcon::OnDestroy() {
    if (iconBtn) iconBtn->onClick.DisconnectOwner(this);
}

// The enum value itself is the index into the effect lists, so their order must follow the
// rarities. An unknown rarity gives -1, which EffectAt turns into null.
int32_t MinionSkillIcon::GetEffectIndexByRarity(EMinionRarity rarity) {
    return IsKnownMinionRarity(rarity) ? static_cast<int32_t>(rarity) : -1;
}

void MinionSkillIcon::SwitchAll(std::vector<engine::Ref<engine::Node>>& effects, bool on) {
    for (auto& effect : effects)
        if (effect) effect->SetActive(on);
}

engine::Node* MinionSkillIcon::EffectAt(std::vector<engine::Ref<engine::Node>>& effects,
                                        EMinionRarity rarity) {
    const int32_t index = GetEffectIndexByRarity(rarity);
    // A list may be shorter than the set of rarities: with four entries, Mythic (4) has no effect
    // and yields null.
    if (index < 0 || static_cast<size_t>(index) >= effects.size()) return nullptr;
    return effects[static_cast<size_t>(index)].Get();
}

void MinionSkillIcon::Initialize(const MinionSkillDataSO* skillData, bool isUnlocked) {
    _skillData = skillData;
    _isUnlocked = isUnlocked;
    // A null skill leaves the pictures as they were, but SkillId now returns 0, which marks the
    // icon as empty.
    if (!skillData) return;
    if (skillIcon && !skillData->iconPath.empty())
        if (auto sprite = MinionUtility::GetMinionSkillIcon(skillData)) skillIcon->SetSprite(sprite->path);
    if (BGImage)
        if (auto frame = MinionUtility::GetMinionSkillFrameByRarity(skillData->skillRarity))
            BGImage->SetSprite(frame->path);
    if (skillGradeImage)
        skillGradeImage->SetSprite(MinionUtility::GetMinionLevelFrameSprtie(skillData->skillRarity));
    if (skillGradeText) skillGradeText->SetText(MinionUtility::GetLocalizedRarity(skillData->skillRarity));
    if (lockOverlay) lockOverlay->SetActive(!isUnlocked);
    // Both sets go off so that an icon used again for another skill does not keep an old glow or
    // burst.
    SwitchAll(unlockPreviewEffects, false);
    SwitchAll(unlockEffects, false);
}

// Relies on Initialize for the skill. The lock stays on, since the glow announces a skill that is
// not open yet.
void MinionSkillIcon::ShowPreviewEffect() {
    if (!_skillData) return;
    SwitchAll(unlockPreviewEffects, false);
    if (engine::Node* effect = EffectAt(unlockPreviewEffects, _skillData->skillRarity))
        effect->SetActive(true);
    if (lockOverlay) lockOverlay->SetActive(true);
}

void MinionSkillIcon::HidePreviewEffect() { SwitchAll(unlockPreviewEffects, false); }

void MinionSkillIcon::PlayUnlockAnimation() {
    if (!_isUnlocked) return;
    SwitchAll(unlockPreviewEffects, false);
    if (_skillData)
        if (engine::Node* effect = EffectAt(unlockEffects, _skillData->skillRarity)) {
            effect->SetActive(false);  // so that it starts over
            effect->SetActive(true);
            // Without this, a replay 0.6 s into a burst would be cut off by the first timer after
            // 0.4 s and not last its full second.
            _unlockTimer.Stop();
            _unlockTimer =
                engine::After(*this, kUnlockEffectSeconds, [effect = engine::Ref<engine::Node>(effect)] {
                    if (effect) effect->SetActive(false);
                });
        }
    // The lock goes even when the rarity has no effect node.
    if (lockOverlay) lockOverlay->SetActive(false);
}

void MinionSkillIcon::OnIconBtnClicked() {
    if (!_tooltip || !_skillData) return;
    const MinionSkillDataSO& s = *_skillData;
    const std::string text = LocalizationManager::GetLocalizedTextFormat(s.skllDesc, s.arg1, s.arg2, s.arg3,
                                                                         s.arg4, s.arg5, s.arg6, s.arg7);
    // The tooltip is anchored at the icon's own node when no root is set.
    _tooltip->Show(text, skillToolTipRoot ? skillToolTipRoot.Get() : GetNode());
}

// ---------------------------------------------------------------- the row

void MinionSkillBox::Awake() { _minionManager = Managers::Find<MinionManager>(); }

void MinionSkillBox::Initialize(int32_t minionId, EMinionRarity currentRarity,
                                std::optional<EMinionRarity> previewRarity) {
    if (headerText)
        headerText->SetText(
            TextUtility::ColorText(UIText::Get(_skillGradeKey), MinionUtility::headerColorTextCode));
    // Tries again in case Awake has not run yet or found no manager.
    if (!_minionManager) _minionManager = Managers::Find<MinionManager>();
    if (!_minionManager) return;
    const MinionDataSO* row = _minionManager->GetMinionData(minionId);
    if (!row) return;
    // Asks up to Mythic, the top rarity, so that skills still locked get an icon too.
    const auto skills = _minionManager->GetUnlockedSkillData(row->skillType, EMinionRarity::Mythic);
    // The icons stand for the rows one to one; a table that does not match leaves them as they were.
    if (skills.empty() || skills.size() != _skillIcons.size()) return;
    for (size_t i = 0; i < skills.size(); ++i) {
        MinionSkillIcon* icon = _skillIcons[i].Get();
        if (!icon) continue;
        // An icon's own tooltip wins; the shared one fills the gap.
        if (!icon->_tooltip) icon->_tooltip = _tooltip;
        // Compares positions in the rarity order: a minion at 2 opens the skills at 0, 1 and 2 and
        // leaves 3 and 4 locked.
        const bool unlocked =
            static_cast<int32_t>(currentRarity) >= static_cast<int32_t>(skills[i]->skillRarity);
        icon->Initialize(skills[i], unlocked);
        // A skill that is already open gets no glow, so passing the current rarity as the preview
        // shows none.
        if (previewRarity && *previewRarity == skills[i]->skillRarity && !unlocked) icon->ShowPreviewEffect();
    }
}

// Plays on the first match and stops. The id test is needed because an icon without a skill
// reports Uncommon and would match a request for that rarity.
void MinionSkillBox::PlayUnlockEffectForRarity(EMinionRarity rarity) {
    for (auto& icon : _skillIcons)
        if (icon && icon->SkillId() != 0 && icon->UnlockRarity() == rarity) {
            icon->PlayUnlockAnimation();
            return;
        }
}

}  // namespace cb
