// The rank-up panels of the hero and weapon skin tabs: the selected owned skin's rank beside the
// next one, the bonus values of both, the two alternative costs and the rank-up button. They live
// inside their tab (not screens of their own), grow in when shown and shrink away when closed; a
// rank-up that the manager accepts closes them, and the tab redraws from the manager's event.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CostUIComponent;
class CurrencyManager;
class SkinDataSO;
class SkinManager;

class SkinRankUpPopupBase : public engine::Component {
public:
    // The parts both panels have; each panel lists them with its own in its fields.
    engine::Ref<engine::Node> popupPanel;
    engine::Ref<engine::UiImage> skinIcon, skinBGImage;
    engine::Ref<engine::Button> closeButton, closeButton2, rankUpButton;
    engine::Ref<engine::Node> currentRankContainer, nextRankContainer;
    engine::Ref<engine::Node> skinCostContainer;
    engine::Ref<CostUIComponent> skinCostComponent;
    engine::Ref<engine::Node> _costType1SelectedMark, materialCostContainer;
    engine::Ref<CostUIComponent> materialCostComponent;
    engine::Ref<engine::Node> _costType2SelectedMark;
    std::string starFilledSprite, starEmptySprite;

    // Called by the tab after it activated the panel's object.
    void ShowPopup(const SkinDataSO* row);
    virtual void HidePopup();
    engine::Task<> RankUpSkinAsync();
    // Redraws the costs; the payment does not depend on the choice.
    void OnSelectCostType(int32_t costType);
    // Five characters, filled stars below the rank.
    static std::string GetRankStarsString(int32_t rank);

    const SkinDataSO* CurrentSkinData() const { return _currentSkinData; }
    int32_t CurrentRank() const { return _currentRank; }

protected:
    // Whether the popup draws for this owned row at its rank.
    virtual bool CanShow(const SkinDataSO& row, int32_t rank) const;
    virtual std::string BackgroundPath(const SkinDataSO& row) const = 0;
    virtual void DrawValues(const SkinDataSO& row) = 0;
    virtual void OnRankedUp() {}

    void Awake() override;
    void DrawContents();
    void DrawCosts();

    const SkinDataSO* _currentSkinData = nullptr;
    int32_t _currentRank = 0;
    int32_t _targetRank = 0;
    engine::Ref<SkinManager> _skinManager;
    engine::Ref<CurrencyManager> _currencyManager;

private:
    void LookUpManagers();
};

// The hero skin's panel also shows its skill at both levels, with a tooltip for each.
class HeroSkinRankUpPopup : public SkinRankUpPopupBase {
public:
    engine::Ref<engine::UiImage> currentSkillIcon, nextSkillIcon;
    engine::Ref<engine::UiText> currentSkillLevelText, nextSkillLevelText;
    engine::Ref<engine::Button> currentLevelTooltipButton, nextLevelTooltipButton;
    engine::Ref<engine::Node> currentLevelTooltipPanel, nextLevelTooltipPanel;
    engine::Ref<engine::UiText> currentLevelTooltipText, nextLevelTooltipText;
    engine::Ref<engine::Button> _curTooltipCloseButton, _nextTooltipCloseButton;
    engine::Ref<engine::UiText> currentCritDamageText, nextCritDamageText, currentUnitDamageText,
        nextUnitDamageText;
    FIELDS(popupPanel, skinIcon, skinBGImage, closeButton, closeButton2, rankUpButton, currentRankContainer,
           nextRankContainer, currentSkillIcon, nextSkillIcon, currentSkillLevelText, nextSkillLevelText,
           currentLevelTooltipButton, nextLevelTooltipButton, currentLevelTooltipPanel, nextLevelTooltipPanel,
           currentLevelTooltipText, nextLevelTooltipText, _curTooltipCloseButton, _nextTooltipCloseButton,
           currentCritDamageText, nextCritDamageText, currentUnitDamageText, nextUnitDamageText,
           skinCostContainer, skinCostComponent, _costType1SelectedMark, materialCostContainer,
           materialCostComponent, _costType2SelectedMark, starFilledSprite, starEmptySprite)

    void HidePopup() override;
    void CloseAllTooltips();
    void ToggleCurrentLevelTooltip();
    void ToggleNextLevelTooltip();

protected:
    std::string BackgroundPath(const SkinDataSO& row) const override;
    void DrawValues(const SkinDataSO& row) override;
    void OnRankedUp() override { CloseAllTooltips(); }
    void Awake() override;
};

// The weapon skin's panel: one hero damage value per rank, shown only when a next rank exists.
class WeaponSkinRankUpPopup : public SkinRankUpPopupBase {
public:
    engine::Ref<engine::UiText> currentDamageText, nextDamageText;
    FIELDS(popupPanel, skinIcon, skinBGImage, closeButton, closeButton2, rankUpButton, currentRankContainer,
           nextRankContainer, currentDamageText, nextDamageText, skinCostContainer, skinCostComponent,
           _costType1SelectedMark, materialCostContainer, materialCostComponent, _costType2SelectedMark,
           starFilledSprite, starEmptySprite)

protected:
    bool CanShow(const SkinDataSO& row, int32_t rank) const override;
    std::string BackgroundPath(const SkinDataSO& row) const override;
    void DrawValues(const SkinDataSO& row) override;
};

}  // namespace cb
