// The skin tab of a unit's detail popup: one cell per skin of the unit, and the selected skin's
// name, picture, stars and bonus lines with the actions on it (unlock, wear or take off, rank up,
// the skill slots). Every rule lives in the unit skin manager; the tab redraws from its answers and
// events.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/math/color.h"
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
class IUnitDetailParent;
class RedDotComponent;
class SimpleTooltip;
class UnitSkinManager;
struct UnitSkinDataSO;

class UnitSkinIconUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> _skinIconImage, _skinRarityBGImage, _skinRankBGImage;
    engine::Ref<engine::Button> _iconButton;
    engine::Ref<engine::Node> _selectedOverlay, _unlockedOverlay, _equippedOverlay, _rankStarsContainer;
    std::string _starFilledSprite, _starEmptySprite;
    engine::Color _unlockedColor{1, 1, 1, 1};
    engine::Color _lockedColor{0.5f, 0.5f, 0.5f, 1};
    FIELDS(_skinIconImage, _skinRarityBGImage, _skinRankBGImage, _iconButton, _selectedOverlay,
           _unlockedOverlay, _equippedOverlay, _rankStarsContainer, _starFilledSprite, _starEmptySprite,
           _unlockedColor, _lockedColor)

    void Initialize(const UnitSkinDataSO* row, int32_t index, std::function<void(int32_t)> onClick);
    void UpdateState(const UnitSkinDataSO* row, bool selected, bool owned, bool worn);
    void UpdateRankStars(bool owned);
    void UpdateRarityBackground();
    // The frame follows the skin's id: "mythic" or "transcend" in it, else legendary.
    static ESkinRarity ParseRarityFromUnitSkinId(const std::string& unitSkinId);
    const UnitSkinDataSO* SkinData() const { return _skinData; }

private:
    void Awake() override;
    void OnIconClicked();

    const UnitSkinDataSO* _skinData = nullptr;  // table rows keep their address
    int32_t _skinIndex = 0;
    std::function<void(int32_t)> _onClickCallback;
    engine::Ref<UnitSkinManager> _unitSkinManager;
    engine::Ref<RedDotComponent> _redDotComponent;
};

// The critical and race lines of a unit skin row, each split into its label and its value.
void DrawUnitSkinBonusLines(const UnitSkinDataSO& row, engine::UiText* criticalLabel,
                            engine::UiText* criticalValue, engine::UiText* raceLabel,
                            engine::UiText* raceValue);

class UnitSkinDetailPanel : public engine::Component {
public:
    engine::Ref<engine::UiText> _skinNameText;
    engine::Ref<engine::UiImage> _skinIconImage, _heroSkillImage;
    engine::Ref<engine::Node> _rankStarsContainer;
    engine::Ref<engine::UiText> _criticalDamageBonusDesc, _criticalDamageBonusValue, _raceTypeDamageBonusDesc,
        _raceTypeDamageBonusValue;
    engine::Ref<engine::Button> _prevButton, _nextButton, _equipButton, _unlockButton, _rankUpButton,
        _closeButton, _skillEquipButton, _unitStatButton, _tooltipButton;
    engine::Ref<engine::Node> _unlockButtonBox, _rankupButtonBox;
    engine::Ref<SimpleTooltip> _toolTipUI;
    std::string _equipButtonSprite, _unequipButtonSprite, _starFilledSprite, _starEmptySprite;
    engine::Ref<CostUIComponent> _unlockCostComponent;
    engine::Ref<engine::Node> _skinIconContainer, _skinIconTemplate;
    FIELDS(_skinNameText, _skinIconImage, _heroSkillImage, _rankStarsContainer, _criticalDamageBonusDesc,
           _criticalDamageBonusValue, _raceTypeDamageBonusDesc, _raceTypeDamageBonusValue, _prevButton,
           _nextButton, _equipButton, _unlockButton, _rankUpButton, _closeButton, _skillEquipButton,
           _unitStatButton, _tooltipButton, _unlockButtonBox, _rankupButtonBox, _toolTipUI,
           _equipButtonSprite, _unequipButtonSprite, _starFilledSprite, _starEmptySprite,
           _unlockCostComponent, _skinIconContainer, _skinIconTemplate)

    IUnitDetailParent* _parent = nullptr;
    void Initialize(IUnitDetailParent* parent) { _parent = parent; }
    // Called by the unit's detail popup each time its skin tab is shown.
    void Open(EUnitType unitType);
    void SelectSkin(int32_t index);
    void SelectSkinByID(int32_t id);
    void NavigateSkin(int32_t direction);
    void OnSkinIconClicked(int32_t index) { SelectSkin(index); }

    const UnitSkinDataSO* CurrentSkinData() const { return _currentSkinData; }
    size_t CellCount() const { return _skinIconUIs.size(); }

private:
    void Awake() override;
    void OnDestroy() override;
    void LookUpManagers();
    void RebuildCells();
    void UpdateSkinIcons();
    void UpdateSkinUI();
    void UpdateButtonStates();
    void UpdateStatButton();
    engine::Task<> EquipSkinAsync();
    engine::Task<> UnlockSkinAsync();
    void ShowRankUpPopup();
    void ShowSkillEquipPanel();
    void OnUnitStatButtonClicked();
    void OnTooltipUIButtonClicked();
    void Close();
    void OnSkinUnlocked(int32_t id);
    void OnSkinRankUp(int32_t id, int32_t rank);
    void OnSkinEquipped(int32_t id);
    void OnSkinUnequipped(EUnitType unit);

    EUnitType _targetUnitType = EUnitType::Marine;
    std::vector<const UnitSkinDataSO*> _unitSkins;
    std::vector<engine::Ref<UnitSkinIconUI>> _skinIconUIs;
    int32_t _currentSkinIndex = 0;
    const UnitSkinDataSO* _currentSkinData = nullptr;
    engine::Ref<UnitSkinManager> _unitSkinManager;
    engine::Ref<CurrencyManager> _currencyManager;
    bool _subscribed = false;
};

}  // namespace cb
