/*
 * Draws what is particular to the hero and the weapon skin tabs. DrawOwnDetails fills the widgets
 * from a skin row, while the selection, equip and toggle handlers set _showSetWeaponPreview and
 * then call UpdateWeaponImage, so that flag and picture change together. FindPreviewAnimator,
 * DrawHeroSkinBonusLines and DrawWeaponPreview hold no state and take what they need as arguments;
 * HeroSkinDetailPopup draws with them too. A first-unlock mark, moved on an unlock and again when
 * the skill panel opens, triggers a new check of the equip badge.
 */
#include "core/assets/resource_utility.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/skins/skin_badges.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/ui/skin_rank_up_popups.h"
#include "meta/skins/ui/skin_skill_equip_popup.h"
#include "meta/skins/ui/skin_tab_ui.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/skin_panel_parts.h"
#include "ui/widgets/text/simple_tooltip.h"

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

// One localized format gives both the caption and the number, which go to two separate texts. The
// extra args are for formats that also name something, such as a unit.
void SplitInto(std::string_view key, float value, engine::UiText* label, engine::UiText* text,
               std::span<const engine::FormatArg> args = {}) {
    TextUtility::SplitAndAssignFormattedText(LocalizationManager::GetLocalizedText(key), value, label, text,
                                             args);
}

// The badge of the skill equip button waits for the first look at the skill slots.
void MarkSkillEquipBadge(int32_t from, int32_t to) {
    // The two callers form a chain: an unlock asks for kNoSkinYet to kFirstSkinUnlocked, opening
    // the skill panel for kFirstSkinUnlocked to kSkillSlotsSeen. When the mark does not advance,
    // the badge is left alone.
    if (!skin_panel::AdvanceFirstUnlockMark(std::string(HeroSkinUI::kFirstUnlockKey), from, to)) return;
    if (auto* badges = FeatureBadges::Find<SkinBadges>()) badges->CheckHeroSkinSkillEquipAvailability();
}
}  // namespace

// ---------------------------------------------------------------- hero skin parts

// The display finds its rig's animator only when it first plays, so the rig is looked up here.
engine::Animator* FindPreviewAnimator(engine::Node* root) {
    auto* display = root ? root->GetComponentInChildren<UIHeroSkinDisplay>(true) : nullptr;
    if (!display) return nullptr;
    // An animator the display already holds wins over a search below its node. The result is null
    // without a root, a display or an animator, so callers test it before playing anything.
    if (display->_animator) return display->_animator.Get();
    return display->GetNode()->GetComponentInChildren<engine::Animator>(true);
}

// Both bonuses are read at the row's own rank, not at the rank the player has reached, so the
// caller picks the rank by picking the row.
void DrawHeroSkinBonusLines(const SkinDataSO& row, engine::UiText* criticalLabel,
                            engine::UiText* criticalValue, engine::UiText* unitLabel,
                            engine::UiText* unitValue) {
    SplitInto("critical_damage_format", row.GetCriticalDamageBonus(row.SkinRank()), criticalLabel,
              criticalValue);
    // The format for all units names no unit, so this branch passes no argument and leaves before
    // a unit name is looked up.
    if (row.TargetUnitType() == kAllUnits) {
        SplitInto("all_unit_final_damage_format", row.GetUnitFinalDamageBonus(row.SkinRank()), unitLabel,
                  unitValue);
        return;
    }
    const std::string unitName = TextUtility::GetUnitName(row.TargetUnitType());  // outlives its view
    const engine::FormatArg unit[] = {engine::FormatArg(unitName)};
    SplitInto("unit_final_damage_format", row.GetUnitFinalDamageBonus(row.SkinRank()), unitLabel, unitValue,
              unit);
}

// Draws the weapon beside the hero: the one paired with the hero skin or the one the player wears.
// The result is the paired row even when the worn weapon is on the picture, and null when the hero
// has no pair.
const SkinDataSO* DrawWeaponPreview(const SkinManager& skins, const SkinDataSO* hero, bool showPaired,
                                    engine::Button* toggle, engine::UiImage* image) {
    const SkinDataSO* paired = nullptr;
    // The pair is found by ID alone, at a fixed offset from the hero skin's ID. The IsWeaponSkin
    // test keeps out a row of another type that happens to have that ID.
    if (hero)
        if (const SkinDataSO* row = skins.GetSkinData(hero->SkinID() + HeroSkinUI::kPairedWeaponOffset);
            row && row->IsWeaponSkin())
            paired = row;
    const SkinDataSO* worn = skins.GetEquippedWeaponSkinData();
    if (toggle) {
        // One weapon is enough to show the toggle. With only one of the two, both toggle positions
        // end on the same picture through the fallbacks below.
        toggle->GetNode()->SetActive(paired || worn);
        toggle->interactable = paired || worn;
    }
    // The asked weapon comes first, then the paired one, then the worn one. For example, with
    // showPaired true, no pair and a worn weapon that has a sprite, first is null, the paired step
    // is skipped and the worn sprite is drawn.
    const SkinDataSO* first = showPaired ? paired : worn;
    std::optional<Sprite> sprite = first ? first->WeaponSprite() : std::nullopt;
    if (!sprite && paired) sprite = paired->WeaponSprite();
    if (!sprite && worn) sprite = worn->WeaponSprite();
    if (image) {
        if (sprite) image->SetSprite(sprite->path);
        // Without a sprite the image is switched off, so a picture left from an earlier skin does
        // not stay in view.
        image->SetEnabled(sprite.has_value());
    }
    return paired;
}

// ---------------------------------------------------------------- hero skins

ESkinType HeroSkinUI::Type() const { return ESkinType::Hero; }

void HeroSkinUI::Awake() {
    SkinTabUI::Awake();
    // An animator that is already assigned is kept; the search only fills a gap.
    if (!_heroAnim) _heroAnim = engine::Ref<engine::Animator>(FindPreviewAnimator(GetNode()));
    if (_skillEquipButton) {
        _skillEquipButton->OnClick(this, &HeroSkinUI::ShowSkillEquipPanel);
        // The dot gets its node ID before the availability check below runs, so the badge already
        // has its place on the button by then.
        RedDotComponent::GetOrAdd(_skillEquipButton->GetNode())->SetNodeID(std::string(kSkillEquipBadge));
    }
    if (auto* badges = FeatureBadges::Find<SkinBadges>()) badges->CheckHeroSkinSkillEquipAvailability();
    if (_tooltipButton) _tooltipButton->OnClick(this, &HeroSkinUI::OnTooltipUIButtonClicked);
    if (_toggleWeaponPreviewButton)
        _toggleWeaponPreviewButton->OnClick(this, &HeroSkinUI::ToggleWeaponPreview);
}

void HeroSkinUI::DrawOwnDetails(const SkinDataSO& row) {
    // The first sprite is optional; without it the image keeps what it showed before.
    if (_skinImage && row.SkinSprites()[0]) _skinImage->SetSprite(row.SkinSprites()[0]->path);
    const bool allUnits = row.TargetUnitType() == kAllUnits;
    // A skin for all units has no unit icon to show, so the whole skill box is hidden and its
    // image is left as it was.
    if (_skillBox) _skillBox->SetActive(!allUnits);
    if (!allUnits && _heroSkillImage)
        _heroSkillImage->SetSprite(ResourceUtility::GetUnitIconPath(row.TargetUnitType()));
    // A clip goes through the display when the animator sits under one; otherwise the animator
    // plays the state that has the clip's name. A row without a clip leaves the running animation
    // alone.
    if (_heroAnim && row.SkinAnimationClip()) {
        if (auto* display = _heroAnim->GetNode()->GetComponentInParent<UIHeroSkinDisplay>())
            display->ApplyHeroSkin(row.SkinAnimationClip());
        else
            _heroAnim->Play(row.SkinAnimationClip()->Name(), 0);
    }
    // On the hero tab the first bonus pair holds critical damage and the second the unit damage.
    DrawHeroSkinBonusLines(row, _firstBonusText.Get(), _firstBonusValue.Get(), _secondBonusText.Get(),
                           _secondBonusValue.Get());
}

// The button depends on whether the player has any unlocked skill at all, not on the row being
// drawn, so both parameters are ignored.
void HeroSkinUI::DrawOwnControls(const SkinDataSO&, bool) {
    if (_skillEquipButton && _skinManager)
        _skillEquipButton->GetNode()->SetActive(!_skinManager->GetUnlockedSkills().empty());
}

void HeroSkinUI::OnSelected() {
    // Each selection starts from the worn weapon. The flag must be reset before the redraw, which
    // reads it.
    _showSetWeaponPreview = false;
    UpdateWeaponImage();
}

void HeroSkinUI::UpdateWeaponImage() {
    if (!_skinManager) return;
    // The paired row is stored on every redraw, so it follows _currentSkinData. With no current
    // skin it becomes null and only the worn weapon can appear.
    _pairedWeaponSkinForCurrentHero =
        DrawWeaponPreview(*_skinManager, _currentSkinData, _showSetWeaponPreview,
                          _toggleWeaponPreviewButton.Get(), _weaponSKinImage.Get());
}

void HeroSkinUI::ToggleWeaponPreview() {
    _showSetWeaponPreview = !_showSetWeaponPreview;
    UpdateWeaponImage();
}

void HeroSkinUI::ResetSkinVfx() {
    // A display above the animator does its own reset. The search by name below is for rigs
    // without one.
    if (_heroAnim)
        if (auto* display = _heroAnim->GetNode()->GetComponentInParent<UIHeroSkinDisplay>()) {
            display->ResetSkinVfx();
            return;
        }
    // The lambda calls itself, so it needs a named std::function. Capturing by reference holds
    // because it is used only within this call.
    std::function<void(engine::Node*)> hide = [&](engine::Node* node) {
        if (node->Name().find(HERO_SKIN_VFX_TOKEN) != std::string::npos) node->SetActive(false);
        // The walk goes on below a node that was just hidden, so nested effect nodes are switched
        // off themselves and do not reappear when their parent is shown again.
        for (engine::Node* child : node->Children()) hide(child);
    };
    // Without an animator the search covers everything under the tab's own node.
    hide(_heroAnim ? _heroAnim->GetNode() : GetNode());
}

void HeroSkinUI::OnTooltipUIButtonClicked() {
    const SkinSkillDataSO* skill = _currentSkinData ? _currentSkinData->SkinSkill() : nullptr;
    if (!skill || !_toolTipUI) return;
    // The text is set before the tooltip is shown, and the task of Show is not awaited.
    _toolTipUI->Initialize(skin_panel::SkillText(*skill));
    _toolTipUI->Show().Forget();
}

void HeroSkinUI::ShowSkillEquipPanel() {
    if (!_currentSkinData) return;
    // The mark is moved before the popup is requested. With no skin selected the method has
    // already returned, so the mark stays where it was.
    MarkSkillEquipBadge(skin_panel::kFirstSkinUnlocked, skin_panel::kSkillSlotsSeen);
    if (auto ui = UIManager::Find()) ui->Show<SkillEquipPopup>();
}

void HeroSkinUI::OnUnlockedOwnType(int32_t) {
    MarkSkillEquipBadge(skin_panel::kNoSkinYet, skin_panel::kFirstSkinUnlocked);
}

void HeroSkinUI::OnEquippedOwnType() {
    // Equipping a hero skin puts the preview back on the worn weapon, as a new selection does.
    _showSetWeaponPreview = false;
    UpdateWeaponImage();
}

// ---------------------------------------------------------------- weapon skins

ESkinType WeaponSkinUI::Type() const { return ESkinType::Weapon; }

void WeaponSkinUI::DrawOwnDetails(const SkinDataSO& row) {
    if (_skinImage && row.SkinIcon()) _skinImage->SetSprite(row.SkinIcon()->path);
    // The frame's path ends in the enumerator's name, so renaming a rarity value also changes
    // which sprite is asked for.
    if (_skinImageBG)
        _skinImageBG->SetSprite("Sprites/UI/ItemFrame/UI_frame_item_" + engine::EnumName(row.SkinRarity()));
    // Only the first bonus pair is written here, again at the row's own rank.
    SplitInto("hero_final_damage_format", row.GetWeaponFinalDamageBonus(row.SkinRank()),
              _firstBonusText.Get(), _firstBonusValue.Get());
}

}  // namespace cb
