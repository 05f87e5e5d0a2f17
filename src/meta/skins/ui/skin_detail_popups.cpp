/*
 * Shows one hero or weapon skin in a popup, found through the currency token that ranks it up.
 * Opened reads the token from parameter 0 and an optional rank from parameter 1, stores the row
 * and its currency data, and then redraws. Both popups survive being hidden, so their fields carry
 * over to the next opening unless Opened replaces them. RowAtRank turns an asked rank into the row
 * that holds its values. The hero popup shares its bonus lines and weapon preview with the hero
 * skin tab.
 */
#include "meta/skins/ui/skin_detail_popups.h"

#include "core/assets/resource_utility.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/ui/skin_tab_ui.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/rarity_label_component.h"
#include "ui/widgets/skin_panel_parts.h"

namespace cb {

REGISTER_SCREEN(HeroSkinDetailPopup, "_skinNameText2", "_rarityLabel", "_skinRarityBackground", "_heroAnim",
                "_weaponSKinImage", "_toggleWeaponPreviewButton");
REGISTER_SCREEN(WeaponSkinDetailPopup, "_skinDescriptionText");

namespace {
constexpr std::string_view kHeroLevelFormat = "LV. {0}";

void SetText(engine::UiText* text, const std::string& value) {
    if (text) text->SetText(value);
}

// Null stands for a missing wallet as well as for an unknown type, so callers test it before use.
const CurrencyDataSO* CurrencyData(ECurrencyType type) {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet ? wallet->GetCurrencyData(type) : nullptr;
}

// The first row of a side, rarest first, that the token ranks up.
const SkinDataSO* RowOfToken(const SkinManager& skins, ESkinType type, ECurrencyType token) {
    for (const SkinDataSO* row : skins.GetAllSkinsData(type))
        if (row->RankUpCurrencyType() == token) return row;
    return nullptr;
}

// The row of the same skin at the asked rank, when one was asked and the shown row is another.
const SkinDataSO* RowAtRank(const SkinManager& skins, const SkinDataSO& shown, int32_t rank) {
    // Each rank of a skin is a row of its own, joined by the raw name. With rank 1 shown and 3
    // asked, the row with the same name and rank 3 is returned; if there is none, the shown row
    // is. A rank of 0 or less means that none was asked.
    if (rank <= 0 || rank == shown.SkinRank()) return &shown;
    for (const SkinDataSO* row : skins.GetAllSkinsData(shown.SkinType()))
        if (row->SkinRawName() == shown.SkinRawName() && row->SkinRank() == rank) return row;
    return &shown;
}
}  // namespace

// ---------------------------------------------------------------- hero

void HeroSkinDetailPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isDestroyOnHide = false;  // reward and shop screens open it again and again
    // An animator that is already assigned is kept, as in the hero skin tab.
    if (!_heroAnim) _heroAnim = engine::Ref<engine::Animator>(FindPreviewAnimator(GetNode()));
    if (_closeButton) _closeButton->OnClick(this, &HeroSkinDetailPopup::Close);
    if (_toggleWeaponPreviewButton)
        _toggleWeaponPreviewButton->OnClick(this, &HeroSkinDetailPopup::ToggleWeaponPreview);
}

void HeroSkinDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The popup object is reused, so a rank asked at an earlier opening must not leak into this
    // one.
    _overrideRank = 0;
    _skinManager = Managers::Find<SkinManager>();
    // Without a token the skin and currency of the last opening stay and are drawn again. A token
    // that no hero skin uses gives a null row, and both update methods then return at once.
    if (const ECurrencyType* token = params.Get<ECurrencyType>(0)) {
        _currentSkinData = _skinManager ? RowOfToken(*_skinManager, ESkinType::Hero, *token) : nullptr;
        _currencyData = CurrencyData(*token);
        if (_rarityLabel && _currencyData) _rarityLabel->Initialize(_currencyData->rarity);
    }
    if (const int32_t* rank = params.Get<int32_t>(1); rank && *rank > 0) _overrideRank = *rank;
    UpdateSkinContents();
    UpdateSkillContents();
}

void HeroSkinDetailPopup::UpdateSkinContents() {
    const SkinDataSO* row = _currentSkinData;
    if (!row) return;
    SetText(_skinNameText.Get(), row->SkinName());
    SetText(_skinNameText2.Get(), row->SkinName());
    if (_skillImage && row->TargetUnitType() != kAllUnits)
        _skillImage->SetSprite(ResourceUtility::GetUnitIconPath(row->TargetUnitType()));
    // The clip goes through the display when there is one above the animator, and otherwise plays
    // by name.
    if (_heroAnim && row->SkinAnimationClip()) {
        if (auto* display = _heroAnim->GetNode()->GetComponentInParent<UIHeroSkinDisplay>())
            display->ApplyHeroSkin(row->SkinAnimationClip());
        else
            _heroAnim->Play(row->SkinAnimationClip()->Name(), 0);
    }
    // The icon comes from the token's currency data, not from the skin row.
    if (_currencyData)
        skin_panel::ShowSprite(_skinIconImage.Get(), ResourceUtility::LoadSprite(_currencyData->iconPath));
    if (_skinRarityBackground)
        _skinRarityBackground->SetSprite("Sprites/UI/ItemFrame/UI_frame_item_" +
                                         engine::EnumName(row->SkinRarity()));
    // The bonus lines stay those of the shown row whatever rank was asked.
    DrawHeroSkinBonusLines(*row, _criticalDamageBonusDesc.Get(), _criticalDamageBonusValue.Get(),
                           _unitFinalDamageBonusDesc.Get(), _unitFinalDamageBonusValue.Get());
    // The preview starts on the worn weapon at each redraw of the skin; the flag has to change
    // before UpdateWeaponImage reads it.
    _showSetWeaponPreview = false;
    UpdateWeaponImage();
}

// A skin for every unit has no skill to show. The skill is that of the asked rank's row.
void HeroSkinDetailPopup::UpdateSkillContents() {
    const SkinDataSO* row = _currentSkinData;
    if (!row) return;
    const bool hasSkill = row->TargetUnitType() != kAllUnits;
    // The parts have different types, and a braced list in a range loop needs a single one, hence
    // the casts to Component. Setting the state both ways brings the parts back after a skin that
    // had hidden them.
    for (engine::Component* part : {static_cast<engine::Component*>(_skillImage.Get()),
                                    static_cast<engine::Component*>(_skillLevelText.Get()),
                                    static_cast<engine::Component*>(_skillDescriptionText.Get())})
        if (part) part->GetNode()->SetActive(hasSkill);
    if (!hasSkill || !_skinManager) return;
    // With no rank asked this is the shown row itself.
    const SkinDataSO* described = RowAtRank(*_skinManager, *row, _overrideRank);
    if (const SkinSkillDataSO* skill = described->SkinSkill())
        SetText(_skillDescriptionText.Get(), skin_panel::SkillText(*skill));
    // An asked rank wins, then the player's own rank if the skin is unlocked, then 1. Asked 2
    // shows "LV. 2"; nothing asked and unlocked at rank 4 shows "LV. 4"; nothing asked and still
    // locked shows "LV. 1".
    int32_t level = _overrideRank;
    if (level < 1)
        level = _skinManager->IsSkinUnlocked(row->SkinID()) ? _skinManager->GetSkinRank(row->SkinID()) : 1;
    SetText(_skillLevelText.Get(), engine::Compose(kHeroLevelFormat, level));
}

void HeroSkinDetailPopup::UpdateWeaponImage() {
    if (!_skinManager) return;
    // The paired row is stored whichever weapon is on the picture, and null when the hero skin has
    // no pair.
    _pairedWeaponSkinForCurrentHero =
        DrawWeaponPreview(*_skinManager, _currentSkinData, _showSetWeaponPreview,
                          _toggleWeaponPreviewButton.Get(), _weaponSKinImage.Get());
}

void HeroSkinDetailPopup::ToggleWeaponPreview() {
    _showSetWeaponPreview = !_showSetWeaponPreview;
    UpdateWeaponImage();
}

void HeroSkinDetailPopup::Close() {
    // Hiding keeps the popup object and its fields, because isDestroyOnHide is off.
    if (auto ui = UIManager::Find()) ui->Hide<HeroSkinDetailPopup>();
}

// ---------------------------------------------------------------- weapon

void WeaponSkinDetailPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isDestroyOnHide = false;  // keeps its skin for an opening without a token
    if (_closeButton) _closeButton->OnClick(this, &WeaponSkinDetailPopup::Close);
}

// A token that no weapon skin uses shows the first listed weapon skin with the token's text.
void WeaponSkinDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _skinManager = Managers::Find<SkinManager>();
    // UpdateContents dereferences _skinManager without a test of its own, so this return must stay
    // ahead of it.
    if (!_skinManager) return;
    if (const ECurrencyType* token = params.Get<ECurrencyType>(0)) {
        _currentSkinData = RowOfToken(*_skinManager, ESkinType::Weapon, *token);
        _currencyData = CurrencyData(*token);
        // The rank is reset only together with a new token. An opening without one keeps the
        // earlier rank along with the skin, unlike in the hero popup.
        _overrideRank = 0;
    }
    // This has to follow the token branch, which would otherwise set the asked rank back to 0.
    if (const int32_t* rank = params.Get<int32_t>(1); rank && *rank > 0) _overrideRank = *rank;
    _weaponSkins = _skinManager->GetPickedSkinsFromGroups(ESkinType::Weapon);
    // This also covers a first opening without a token. With no weapon skins at all the row stays
    // null and UpdateContents draws nothing.
    if (!_currentSkinData && !_weaponSkins.empty()) _currentSkinData = _weaponSkins.front();
    UpdateContents();
}

// Unlike the hero popup, an asked rank changes the value shown.
void WeaponSkinDetailPopup::UpdateContents() {
    const SkinDataSO* row = _currentSkinData;
    if (!row) return;
    SetText(_skinNameText.Get(), row->SkinName());
    if (_currencyData)
        SetText(_skinDescriptionText.Get(),
                LocalizationManager::GetLocalizedText(_currencyData->description));
    if (_weaponImage) {
        skin_panel::ShowSprite(_weaponImage.Get(), row->SkinIcon());
        // A skin without an icon switches the image off, so the previous weapon does not stay in
        // view.
        _weaponImage->SetEnabled(row->SkinIcon().has_value());
    }
    // Only the damage value follows the asked rank; the name and icon come from the shown row.
    const SkinDataSO* valued = RowAtRank(*_skinManager, *row, _overrideRank);
    TextUtility::SplitAndAssignFormattedText(
        LocalizationManager::GetLocalizedText("hero_final_damage_format"),
        valued->GetWeaponFinalDamageBonus(valued->SkinRank()), _heroDamageBonusDesc.Get(),
        _heroDamageBonusValue.Get(), {});
}

void WeaponSkinDetailPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<WeaponSkinDetailPopup>();
}

}  // namespace cb
