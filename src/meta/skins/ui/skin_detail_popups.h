// The read-only popups of one hero skin or weapon skin, opened by reward, shop, profile and
// skin-box screens for a skin's token: [token] or [token, rank]. They are kept between openings;
// the weapon popup shows its previous skin when opened without a token.
#pragma once
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RarityLabelComponent;
class SkinDataSO;
class SkinManager;
struct CurrencyDataSO;

// Both popups hold their skin rows as plain pointers, so closing or destroying a popup frees no
// row.
class HeroSkinDetailPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _skinNameText, _skinNameText2;
    engine::Ref<engine::UiText> _criticalDamageBonusDesc, _criticalDamageBonusValue,
        _unitFinalDamageBonusDesc, _unitFinalDamageBonusValue;
    engine::Ref<RarityLabelComponent> _rarityLabel;
    engine::Ref<engine::UiImage> _skinIconImage, _skinRarityBackground;
    engine::Ref<engine::Animator> _heroAnim;
    engine::Ref<engine::UiImage> _weaponSKinImage, _skillImage;
    engine::Ref<engine::UiText> _skillLevelText, _skillDescriptionText;
    engine::Ref<engine::Button> _toggleWeaponPreviewButton, _closeButton;
    // The list repeats the public references declared above under the same identifiers, so a part
    // that is added, renamed or removed has to change in both places.
    FIELDS(_skinNameText, _skinNameText2, _criticalDamageBonusDesc, _criticalDamageBonusValue,
           _unitFinalDamageBonusDesc, _unitFinalDamageBonusValue, _rarityLabel, _skinIconImage,
           _skinRarityBackground, _heroAnim, _weaponSKinImage, _skillImage, _skillLevelText,
           _skillDescriptionText, _toggleWeaponPreviewButton, _closeButton)

    void Opened(const UIParams& params) override;
    void ToggleWeaponPreview();
    // Null until an opening has set a skin. Because the popup is kept, the answer can also outlive
    // the opening that set it.
    const SkinDataSO* CurrentSkinData() const { return _currentSkinData; }

private:
    void OnCreate() override;
    void UpdateSkinContents();
    void UpdateSkillContents();
    void UpdateWeaponImage();
    void Close();

    // What the popup shows is held in members rather than passed to the Update methods, so these
    // must be set before the methods run.
    const SkinDataSO* _currentSkinData = nullptr;
    const CurrencyDataSO* _currencyData = nullptr;
    int32_t _overrideRank = 0;
    // Starts false, and like the other members it lives as long as the popup, not as long as one
    // opening.
    bool _showSetWeaponPreview = false;
    const SkinDataSO* _pairedWeaponSkinForCurrentHero = nullptr;
    engine::Ref<SkinManager> _skinManager;
};

class WeaponSkinDetailPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _skinNameText, _skinDescriptionText, _heroDamageBonusDesc,
        _heroDamageBonusValue;
    engine::Ref<engine::UiImage> _weaponImage;
    engine::Ref<engine::Button> _closeButton;
    // As in the hero popup, the list must match the references declared above.
    FIELDS(_skinNameText, _skinDescriptionText, _heroDamageBonusDesc, _heroDamageBonusValue, _weaponImage,
           _closeButton)

    void Opened(const UIParams& params) override;
    const SkinDataSO* CurrentSkinData() const { return _currentSkinData; }

private:
    void OnCreate() override;
    void UpdateContents();
    void Close();

    // This row carries over from one opening to the next, which is what an opening without a token
    // relies on.
    const SkinDataSO* _currentSkinData = nullptr;
    // Borrowed rows: clearing or refilling the vector destroys pointers, not skins.
    std::vector<const SkinDataSO*> _weaponSkins;
    const CurrencyDataSO* _currencyData = nullptr;
    int32_t _overrideRank = 0;
    engine::Ref<SkinManager> _skinManager;
};

}  // namespace cb
