// A read-only popup that explains one bunker skin where it is reached from elsewhere (a skin box,
// another player's profile): chosen by the currency the skin is bought with, optionally at a rank.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BunkerSkinManager;
class CurrencyManager;
class RarityLabelComponent;
struct BunkerSkinDataSO;

class BunkerSkinDetailPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _skinNameText, _skinNameText2, _maxHpBonusDesc, _maxHpBonusValue;
    engine::Ref<RarityLabelComponent> _rarityLabel;
    engine::Ref<engine::UiImage> _skinIconImage, _skinRarityBackground, _skinMainImage, _skillImage;
    engine::Ref<engine::UiText> _skillLevelText, _skillDescriptionText;
    engine::Ref<engine::Button> _closeButton;
    FIELDS(_skinNameText, _skinNameText2, _maxHpBonusDesc, _maxHpBonusValue, _rarityLabel, _skinIconImage,
           _skinRarityBackground, _skinMainImage, _skillImage, _skillLevelText, _skillDescriptionText,
           _closeButton)

    void Opened(const UIParams& params) override;
    void TrySelectSkinByCurrency(ECurrencyType currency);
    void UpdateSkinUI();
    void UpdateSkillUI();
    const BunkerSkinDataSO* CurrentSkinData() const { return _currentSkinData; }

private:
    void OnCreate() override;
    void Close();
    const BunkerSkinDataSO* DisplayedRow() const;

    engine::Ref<BunkerSkinManager> _bunkerSkinManager;
    engine::Ref<CurrencyManager> _currencyManager;
    const BunkerSkinDataSO* _currentSkinData = nullptr;
    ECurrencyType _openedCurrencyType = ECurrencyType::None;
    int32_t _overrideRank = 0;
};

}  // namespace cb
