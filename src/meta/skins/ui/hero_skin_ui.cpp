#include "core/assets/resource_utility.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "core/managers/unbuilt.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/ui/skin_tab_ui.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/text/simple_tooltip.h"
#include "ui/widgets/ui_hero_skin_display.h"

namespace cb {

REGISTER_COMPONENT(HeroSkinUI, "_rankStarsContainer", "_skinImageBG", "_prevButton", "_nextButton",
                   "_statButton", "_limitBreakButtonBox", "_unlockCostComponent", "_equipButtonSprite",
                   "_unequipButtonSprite", "_heroAnim", "_weaponSKinImage", "_heroSkillImage", "_skillBox",
                   "_skillEquipButton", "_tooltipButton", "_toggleWeaponPreviewButton", "_toolTipUI");
REGISTER_COMPONENT(WeaponSkinUI, "_rankStarsContainer", "_skinImageBG", "_prevButton", "_nextButton",
                   "_statButton", "_limitBreakButtonBox", "_unlockCostComponent", "_equipButtonSprite",
                   "_unequipButtonSprite", "_secondBonusText", "_secondBonusValue", "_heroAnim",
                   "_weaponSKinImage", "_heroSkillImage", "_skillBox", "_skillEquipButton", "_tooltipButton",
                   "_toggleWeaponPreviewButton", "_toolTipUI");

namespace {
constexpr int32_t kFirstUnlockSeen = 1, kSkillPopupSeen = 2;

void SplitInto(std::string_view key, float value, engine::UiText* label, engine::UiText* text,
               std::span<const engine::FormatArg> args = {}) {
    TextUtility::SplitAndAssignFormattedText(LocalizationManager::GetLocalizedText(key), value, label, text,
                                             args);
}

// The badge of the skill equip button waits for the first look at the skill slots.
void MarkSkillEquipBadge(int32_t from, int32_t to) {
    try {
        engine::Device* device = engine::Device::Current();
        if (!device) return;
        engine::KeyValueStore& settings = device->Settings();
        if (settings.GetInt(HeroSkinUI::kFirstUnlockKey, 0) != from) return;
        settings.SetInt(HeroSkinUI::kFirstUnlockKey, to);
        settings.Flush();
    } catch (const std::exception&) {
        // The badge is a convenience; the screen goes on without it.
    }
}
}  // namespace

// ---------------------------------------------------------------- hero skins

ESkinType HeroSkinUI::Type() const { return ESkinType::Hero; }

void HeroSkinUI::Awake() {
    SkinTabUI::Awake();
    if (!_heroAnim)
        if (auto* display = GetNode()->GetComponentInChildren<UIHeroSkinDisplay>(true))
            _heroAnim = display->_animator;
    if (_skillEquipButton) _skillEquipButton->OnClick(this, &HeroSkinUI::ShowSkillEquipPanel);
    if (_tooltipButton) _tooltipButton->OnClick(this, &HeroSkinUI::OnTooltipUIButtonClicked);
    if (_toggleWeaponPreviewButton)
        _toggleWeaponPreviewButton->OnClick(this, &HeroSkinUI::ToggleWeaponPreview);
}

void HeroSkinUI::DrawOwnDetails(const SkinDataSO& row) {
    if (_skinImage && row.SkinSprites()[0]) _skinImage->SetSprite(row.SkinSprites()[0]->path);
    const bool allUnits = row.TargetUnitType() == kAllUnits;
    if (_skillBox) _skillBox->SetActive(!allUnits);
    if (!allUnits && _heroSkillImage)
        _heroSkillImage->SetSprite(ResourceUtility::GetUnitIconPath(row.TargetUnitType()));
    if (_heroAnim && row.SkinAnimationClip()) {
        if (auto* display = _heroAnim->GetNode()->GetComponentInParent<UIHeroSkinDisplay>())
            display->ApplyHeroSkin(row.SkinAnimationClip());
        else
            _heroAnim->Play(row.SkinAnimationClip()->Name(), 0);
    }
    SplitInto("critical_damage_format", row.GetCriticalDamageBonus(row.SkinRank()), _firstBonusText.Get(),
              _firstBonusValue.Get());
    if (allUnits) {
        SplitInto("all_unit_final_damage_format", row.GetUnitFinalDamageBonus(row.SkinRank()),
                  _secondBonusText.Get(), _secondBonusValue.Get());
    } else {
        const std::string unitName = TextUtility::GetUnitName(row.TargetUnitType());  // outlives its view
        const engine::FormatArg unit[] = {engine::FormatArg(unitName)};
        SplitInto("unit_final_damage_format", row.GetUnitFinalDamageBonus(row.SkinRank()),
                  _secondBonusText.Get(), _secondBonusValue.Get(), unit);
    }
}

void HeroSkinUI::DrawOwnControls(const SkinDataSO&, bool) {
    if (_skillEquipButton && _skinManager)
        _skillEquipButton->GetNode()->SetActive(!_skinManager->GetUnlockedSkills().empty());
}

void HeroSkinUI::OnSelected() {
    _showSetWeaponPreview = false;
    UpdateWeaponImage();
}

// A hero skin's paired weapon skin is the weapon row 1000 ids above it.
void HeroSkinUI::UpdateWeaponImage() {
    if (!_skinManager) return;
    _pairedWeaponSkinForCurrentHero = nullptr;
    if (_currentSkinData)
        if (const SkinDataSO* paired =
                _skinManager->GetSkinData(_currentSkinData->SkinID() + kPairedWeaponOffset);
            paired && paired->IsWeaponSkin())
            _pairedWeaponSkinForCurrentHero = paired;
    const SkinDataSO* equipped = _skinManager->GetEquippedWeaponSkinData();
    if (_toggleWeaponPreviewButton) {
        const bool any = _pairedWeaponSkinForCurrentHero || equipped;
        _toggleWeaponPreviewButton->GetNode()->SetActive(any);
        _toggleWeaponPreviewButton->interactable = any;
    }
    const SkinDataSO* first = _showSetWeaponPreview ? _pairedWeaponSkinForCurrentHero : equipped;
    std::optional<Sprite> sprite = first ? first->WeaponSprite() : std::nullopt;
    if (!sprite && _pairedWeaponSkinForCurrentHero) sprite = _pairedWeaponSkinForCurrentHero->WeaponSprite();
    if (!sprite && equipped) sprite = equipped->WeaponSprite();
    if (!_weaponSKinImage) return;
    if (sprite) _weaponSKinImage->SetSprite(sprite->path);
    _weaponSKinImage->SetEnabled(sprite.has_value());
}

void HeroSkinUI::ToggleWeaponPreview() {
    _showSetWeaponPreview = !_showSetWeaponPreview;
    UpdateWeaponImage();
}

void HeroSkinUI::ResetSkinVfx() {
    if (_heroAnim)
        if (auto* display = _heroAnim->GetNode()->GetComponentInParent<UIHeroSkinDisplay>()) {
            display->ResetSkinVfx();
            return;
        }
    std::function<void(engine::Node*)> hide = [&](engine::Node* node) {
        if (node->Name().find(HERO_SKIN_VFX_TOKEN) != std::string::npos) node->SetActive(false);
        for (engine::Node* child : node->Children()) hide(child);
    };
    hide(_heroAnim ? _heroAnim->GetNode() : GetNode());
}

void HeroSkinUI::OnTooltipUIButtonClicked() {
    const SkinSkillDataSO* skill = _currentSkinData ? _currentSkinData->SkinSkill() : nullptr;
    if (!skill || !_toolTipUI) return;
    _toolTipUI->Initialize(LocalizationManager::GetLocalizedTextFormat(
        skill->SkillDescription(), TextUtility::GetUnitName(skill->TargetUnitType()),
        skill->GetEffectValue()));
    _toolTipUI->Show().Forget();
}

void HeroSkinUI::ShowSkillEquipPanel() {
    if (!_currentSkinData) return;
    MarkSkillEquipBadge(kFirstUnlockSeen, kSkillPopupSeen);
    UNBUILT("skin skill equip popup");
}

void HeroSkinUI::OnUnlockedOwnType(int32_t) { MarkSkillEquipBadge(0, kFirstUnlockSeen); }

void HeroSkinUI::OnEquippedOwnType() {
    _showSetWeaponPreview = false;
    UpdateWeaponImage();
}

// ---------------------------------------------------------------- weapon skins

ESkinType WeaponSkinUI::Type() const { return ESkinType::Weapon; }

void WeaponSkinUI::DrawOwnDetails(const SkinDataSO& row) {
    if (_skinImage && row.SkinIcon()) _skinImage->SetSprite(row.SkinIcon()->path);
    if (_skinImageBG)
        _skinImageBG->SetSprite("Sprites/UI/ItemFrame/UI_frame_item_" + engine::EnumName(row.SkinRarity()));
    SplitInto("hero_final_damage_format", row.GetWeaponFinalDamageBonus(row.SkinRank()),
              _firstBonusText.Get(), _firstBonusValue.Get());
}

}  // namespace cb
