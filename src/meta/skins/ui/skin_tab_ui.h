// The hero skin and weapon skin tabs of the hero upgrade screen: one cell per skin, the selected
// skin's name, picture, rank stars and bonus lines, and the actions on it (unlock, equip or
// unequip, rank up). The two tabs are near-twins; each keeps its differences in its own class.
// Every rule lives in the skin manager: the tab redraws from its answers and events.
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
class Animator;
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CostUIComponent;
class CurrencyManager;
class RedDotComponent;
class SimpleTooltip;
class SkinDataSO;
class SkinManager;
class SkinRankUpPopupBase;

// One cell of a skin list: frames, picture, rank stars, and the selected, equipped and lock marks.
class SkinIconUI : public engine::Component {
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

    void Initialize(const SkinDataSO* row, int32_t index, std::function<void(int32_t)> onClick);
    void Initialize(const SkinDataSO* row);
    void UpdateState(const SkinDataSO* row, bool selected, bool owned, bool equipped);
    void UpdateRankStars(bool owned);
    const SkinDataSO* SkinData() const { return _skinData; }

protected:
    // The weapon cell keeps its picture's colour and draws an item frame instead of the rank frame.
    virtual bool IsWeaponCell() const { return false; }

private:
    void Awake() override;
    void OnIconClicked();
    void DrawFrames();

    const SkinDataSO* _skinData = nullptr;  // table rows keep their address
    int32_t _skinIndex = 0;
    std::function<void(int32_t)> _onClickCallback;
    engine::Ref<SkinManager> _skinManager;
    engine::Ref<RedDotComponent> _redDot;
};

class HeroSkinIconUI : public SkinIconUI {};
class WeaponSkinIconUI : public SkinIconUI {
protected:
    bool IsWeaponCell() const override { return true; }
};

class SkinTabUI : public engine::Component {
public:
    engine::Ref<engine::UiText> _skinNameText;
    engine::Ref<engine::Node> _rankStarsContainer;
    engine::Ref<engine::UiText> _firstBonusText, _firstBonusValue, _secondBonusText, _secondBonusValue;
    engine::Ref<engine::UiImage> _skinImage, _skinImageBG;
    engine::Ref<engine::Button> _prevButton, _nextButton, _equipButton, _unlockButton, _rankUpButton,
        _statButton;
    engine::Ref<engine::Node> _unlockButtonBox, _rankupButtonBox, _limitBreakButtonBox;
    engine::Ref<CostUIComponent> _unlockCostComponent;
    engine::Ref<engine::Node> _skinIconContainer, _skinIconTemplate;
    std::string _equipButtonSprite, _unequipButtonSprite, _starFilledSprite, _starEmptySprite;
    engine::Ref<SkinRankUpPopupBase> _rankUpPopup;
    // The hero tab's own: its preview, paired weapon, skill unit and skill buttons.
    engine::Ref<engine::Animator> _heroAnim;
    engine::Ref<engine::UiImage> _weaponSKinImage, _heroSkillImage;
    engine::Ref<engine::Node> _skillBox;
    engine::Ref<engine::Button> _skillEquipButton, _tooltipButton, _toggleWeaponPreviewButton;
    engine::Ref<SimpleTooltip> _toolTipUI;
    FIELDS(_skinNameText, _rankStarsContainer, _firstBonusText, _firstBonusValue, _secondBonusText,
           _secondBonusValue, _skinImage, _skinImageBG, _prevButton, _nextButton, _equipButton, _unlockButton,
           _rankUpButton, _statButton, _unlockButtonBox, _rankupButtonBox, _limitBreakButtonBox,
           _unlockCostComponent, _skinIconContainer, _skinIconTemplate, _equipButtonSprite,
           _unequipButtonSprite, _starFilledSprite, _starEmptySprite, _rankUpPopup, _heroAnim,
           _weaponSKinImage, _heroSkillImage, _skillBox, _skillEquipButton, _tooltipButton,
           _toggleWeaponPreviewButton, _toolTipUI)

    // Called by the hero upgrade screen whenever the tab becomes current, and on its refreshes.
    void RefreshUI();
    void SelectSkin(int32_t index);
    void SelectSkinByID(int32_t skinID);
    void NavigateSkin(int32_t direction);
    void OnSkinIconClicked(int32_t index) { SelectSkin(index); }
    engine::Task<> EquipCurrentSkinAsync();
    engine::Task<> UnlockCurrentSkinAsync();
    void ShowRankUpPopup();

    const SkinDataSO* CurrentSkinData() const { return _currentSkinData; }
    int32_t CurrentSkinIndex() const { return _currentSkinIndex; }
    size_t CellCount() const { return _skinIconUIs.size(); }

protected:
    virtual ESkinType Type() const = 0;
    virtual int32_t EquippedId() const;
    // The tab's own part of the details: pictures, bonus lines, skill.
    virtual void DrawOwnDetails(const SkinDataSO& row) = 0;
    // The tab's own controls beyond the shared ones; whether the rank-up badge needs a next row.
    virtual void DrawOwnControls(const SkinDataSO&, bool) {}
    virtual bool RankUpBadgeNeedsNextRow() const { return false; }
    virtual void OnSelected() {}
    virtual void OnUnlockedOwnType(int32_t) {}
    virtual void OnEquippedOwnType() {}
    virtual void OnEquippedOtherType() {}
    virtual void OnStatButtonClicked();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LookUpManagers();
    void LoadList();
    void RebuildCells();
    void UpdateCells();
    void UpdateSkinUI();
    void UpdateControls();
    void UpdateStatButton();
    void DrawStars(int32_t maxRank, int32_t shown);

    engine::Ref<SkinManager> _skinManager;
    engine::Ref<CurrencyManager> _currencyManager;
    std::vector<const SkinDataSO*> _skins;
    std::vector<engine::Ref<SkinIconUI>> _skinIconUIs;
    int32_t _currentSkinIndex = 0;
    const SkinDataSO* _currentSkinData = nullptr;

private:
    void OnSkinUnlocked(int32_t skinID, ESkinType type);
    void OnSkinEquipped(int32_t skinID, ESkinType type);
    void OnSkinUnequipped(int32_t skinID, ESkinType type);
    void OnSkinRankUp(int32_t skinID, int32_t rank);
    bool _subscribed = false;
};

// The hero skin tab: a preview of the hero in the skin, the critical and unit bonus lines, the unit
// the skin's skill serves, and the paired weapon skin's preview.
class HeroSkinUI : public SkinTabUI {
public:
    static constexpr std::string_view HERO_SKIN_VFX_TOKEN = "VFX_UI_Marine_Skin";
    static constexpr std::string_view kFirstUnlockKey = "RedDot.FirstUnlock.HeroSkin";
    static constexpr std::string_view kSkillEquipBadge = "Lobby.Character.HeroUpgrade.HeroSkin.SkillEquip";
    static constexpr int32_t kPairedWeaponOffset = 1000;

    // Called by the hero upgrade screen whenever it switches tabs.
    void ResetSkinVfx();
    void ToggleWeaponPreview();
    void ShowSkillEquipPanel();
    void OnTooltipUIButtonClicked();

protected:
    ESkinType Type() const override;
    void DrawOwnDetails(const SkinDataSO& row) override;
    void DrawOwnControls(const SkinDataSO& row, bool owned) override;
    bool RankUpBadgeNeedsNextRow() const override { return true; }
    void OnSelected() override;
    void OnUnlockedOwnType(int32_t skinID) override;
    void OnEquippedOwnType() override;
    void OnEquippedOtherType() override { UpdateWeaponImage(); }
    void Awake() override;

private:
    void UpdateWeaponImage();
    bool _showSetWeaponPreview = false;
    const SkinDataSO* _pairedWeaponSkinForCurrentHero = nullptr;
};

// The animator of the hero preview below `root`: the rig of its hero skin display, or none.
engine::Animator* FindPreviewAnimator(engine::Node* root);

// The critical and unit lines of a hero skin row, each split into its label and its value.
void DrawHeroSkinBonusLines(const SkinDataSO& row, engine::UiText* criticalLabel,
                            engine::UiText* criticalValue, engine::UiText* unitLabel,
                            engine::UiText* unitValue);

// The weapon picture beside a hero skin: its paired weapon skin (the weapon row 1000 ids above it)
// while `showPaired`, else the worn weapon skin, falling back on the other; the toggle shows while
// either exists. Answers the paired weapon skin, or none.
const SkinDataSO* DrawWeaponPreview(const SkinManager& skins, const SkinDataSO* hero, bool showPaired,
                                    engine::Button* toggle, engine::UiImage* image);

// The weapon skin tab: the weapon's picture on its rarity's frame and the hero damage line.
class WeaponSkinUI : public SkinTabUI {
protected:
    ESkinType Type() const override;
    void DrawOwnDetails(const SkinDataSO& row) override;
};

}  // namespace cb
