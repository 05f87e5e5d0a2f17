// The two popups that show one unit skin outside its unit's skin tab: the rank-up popup (the owned
// rank beside the next, the two ways to pay, the confirm button) and the read-only detail popup
// that reward, shop and skin-box screens open for a skin's token.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CostUIComponent;
class CurrencyManager;
class RarityLabelComponent;
class UnitSkinManager;
struct UnitSkinDataSO;

// Opened with the owned rank's row; closes itself after a rank-up.
class UnitSkinRankUpPopupUI : public UIBase {
public:
    engine::Ref<engine::UiImage> skinIcon, skinBGImage;
    engine::Ref<engine::UiText> _currentEffectValue1Text, _currentEffectValue2Text, _nextEffectValue1Text,
        _nextEffectValue2Text;
    std::vector<engine::Ref<engine::UiImage>> _currentRankImages, _nextRankImages;
    engine::Ref<CostUIComponent> skinCostComponent, materialCostComponent;
    engine::Ref<engine::Button> _confirmButton, _closeButton, _backgroundButton;
    engine::Ref<engine::UiImage> currentSkillIcon, nextSkillIcon;
    engine::Ref<engine::UiText> currentSkillLevelText, nextSkillLevelText;
    std::string starFilledSprite, starEmptySprite;
    FIELDS(skinIcon, skinBGImage, _currentEffectValue1Text, _currentEffectValue2Text, _nextEffectValue1Text,
           _nextEffectValue2Text, _currentRankImages, _nextRankImages, skinCostComponent,
           materialCostComponent, _confirmButton, _closeButton, _backgroundButton, currentSkillIcon,
           nextSkillIcon, currentSkillLevelText, nextSkillLevelText, starFilledSprite, starEmptySprite)

    void Opened(const UIParams& params) override;
    void UpdateDisplay();
    void UpdateCurrentSection(int32_t rank);
    void UpdateNextSection(int32_t rank, const UnitSkinDataSO& next);
    void UpdateSkillInfo();
    void UpdateCostButtons();
    void UpdateConfirmButtonState();
    void UpdateRankImages(const std::vector<engine::Ref<engine::UiImage>>& images, int32_t count);
    engine::Task<> RankUpSkinAsync();
    void Close();
    // Whether the chosen cost is one of the next rank's and the wallet covers it.
    bool CanAffordSelectedCost() const;
    static void SetText(engine::UiText* text, const std::string& value);
    // "+" when signed, then the value with that many decimals, then "%".
    static void SetPercent(engine::UiText* text, float value, int32_t decimals, bool withSign);
    const UnitSkinDataSO* CurrentSkinData() const { return _currentSkinData; }

private:
    void OnCreate() override;
    void Initialize();
    void DrawSection(const UnitSkinDataSO& row, int32_t rank, engine::UiText* critical, engine::UiText* race,
                     const std::vector<engine::Ref<engine::UiImage>>& stars);

    const UnitSkinDataSO* _currentSkinData = nullptr;
    ECurrencyType _selectedCostType = ECurrencyType::None;
    engine::Ref<UnitSkinManager> _unitSkinManager;
    engine::Ref<CurrencyManager> _currencyManager;
};

// Opened with [skin token] or [skin token, rank]: the skin whose first or second cost is that token.
class UnitSkinDetailPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _skinNameText, _skinNameText2;
    engine::Ref<engine::UiText> _criticalDamageBonusDesc, _criticalDamageBonusValue, _raceTypeDamageBonusDesc,
        _raceTypeDamageBonusValue;
    engine::Ref<RarityLabelComponent> _rarityLabel;
    engine::Ref<engine::UiImage> _skinIconImage, _skinRarityBackground, _skinMainImage, _skillImage;
    engine::Ref<engine::UiText> _skillLevelText, _skillDescriptionText;
    engine::Ref<engine::Button> _closeButton;
    FIELDS(_skinNameText, _skinNameText2, _criticalDamageBonusDesc, _criticalDamageBonusValue,
           _raceTypeDamageBonusDesc, _raceTypeDamageBonusValue, _rarityLabel, _skinIconImage,
           _skinRarityBackground, _skinMainImage, _skillImage, _skillLevelText, _skillDescriptionText,
           _closeButton)

    void Opened(const UIParams& params) override;
    void TrySelectSkinByCurrency(ECurrencyType currency);
    void OnCloseButtonClicked();
    const UnitSkinDataSO* CurrentSkinData() const { return _currentSkinData; }

private:
    void OnCreate() override;
    void UpdateSkinUI();
    void UpdateDamageBonus();
    void UpdateSkillUI();
    // The row at the asked rank when one was asked and it differs from the shown row's.
    const UnitSkinDataSO* RowAtShownRank() const;

    const UnitSkinDataSO* _currentSkinData = nullptr;
    ECurrencyType _openedCurrencyType = ECurrencyType::None;
    int32_t _overrideRank = 0;
    engine::Ref<UnitSkinManager> _unitSkinManager;
    engine::Ref<CurrencyManager> _currencyManager;
};

}  // namespace cb
