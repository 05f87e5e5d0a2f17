// The skin tab of the bunker screen: one icon per bunker skin, and the selected skin with its
// picture, name, rank stars, health bonus, skill and price; unlock, equip or unequip, rank-up, and
// the way to the skin-skill slots. Every rule lives in the skin manager; the tab redraws from its
// answers and events.
#pragma once
#include <functional>
#include <string>
#include <vector>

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

class BunkerSkinManager;
class CostUIComponent;
class CurrencyManager;
class RedDotComponent;
class SimpleTooltip;
struct BunkerSkinDataSO;

// One icon of the skin list: rarity frame, picture, rank stars, and the selected, equipped and
// lock marks.
class BunkerSkinIconUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> _skinIconImage, _skinRarityBGImage;
    engine::Ref<engine::Button> _iconButton;
    // _unlockedOverlay is shown while the skin is locked; the other two overlays follow the state
    // they are named after.
    engine::Ref<engine::Node> _selectedOverlay, _equippedOverlay, _unlockedOverlay, _rankStarsContainer;
    std::string _starFilledSprite, _starEmptySprite;
    engine::Color _unlockedColor{1, 1, 1, 1};
    // Half brightness at full opacity, multiplied into nothing else here: UpdateState hands it to
    // the picture and the stars of a locked skin.
    engine::Color _lockedColor{0.5f, 0.5f, 0.5f, 1};
    FIELDS(_skinIconImage, _skinRarityBGImage, _iconButton, _selectedOverlay, _equippedOverlay,
           _unlockedOverlay, _rankStarsContainer, _starFilledSprite, _starEmptySprite, _unlockedColor,
           _lockedColor)

    void Initialize(const BunkerSkinDataSO* row, int32_t index, std::function<void(int32_t)> onClick);
    // Expects Initialize to have run, which finds the manager that supplies the rank.
    void UpdateState(const BunkerSkinDataSO* row, bool selected, bool unlocked, bool equipped);
    const BunkerSkinDataSO* SkinData() const { return _skinData; }

private:
    void Awake() override;
    void OnClicked();
    void DrawRarityFrame();

    const BunkerSkinDataSO* _skinData = nullptr;  // table rows keep their address
    // Position in the panel's _bunkerSkins, handed to the click callback; it goes stale if that
    // list is reordered without a new Initialize.
    int32_t _skinIndex = 0;
    std::function<void(int32_t)> _onClickCallback;
    engine::Ref<BunkerSkinManager> _bunkerSkinManager;
    // Set in Awake and not listed in FIELDS.
    engine::Ref<RedDotComponent> _redDotComponent;
};

// Needs Initialize for the close callback and Open for its content. Open may be called again at
// any time and reads the rows anew, while button handlers are connected once in Awake.
class BunkerSkinDetailPanel : public engine::Component {
public:
    // Badge node of the button to the skill slots, bound in Open; the icons use nodes of their
    // own, ending in their skinId.
    static constexpr std::string_view kSkillEquipBadge = "Lobby.Headquarter.BunkerSkin.SkillEquip";

    engine::Ref<engine::UiImage> _skinIconImage;
    engine::Ref<engine::UiText> _skinNameText;
    engine::Ref<engine::Node> _rankStarsContainer;
    engine::Ref<engine::UiText> _maxHpBonusDesc, _maxHpBonusValue;
    engine::Ref<engine::Button> _prevButton, _nextButton, _equipButton, _unlockButton, _rankUpButton;
    // Shown for an unlocked skin that still has a higher rank; _unlockButtonBox is its counterpart
    // for a locked skin.
    engine::Ref<engine::Node> _rankupButtonBox;
    engine::Ref<engine::Button> _closeButton, _skillEquipButton;
    // The pair for the one equip button, chosen by whether the selected skin is equipped.
    std::string _equipButtonSprite, _unequipButtonSprite;
    engine::Ref<SimpleTooltip> _toolTipUI;
    engine::Ref<engine::Button> _tooltipButton;
    engine::Ref<engine::UiImage> _skillImage;
    engine::Ref<engine::Node> _unlockButtonBox;
    engine::Ref<CostUIComponent> _unlockCostComponent;
    // Parent of the icons and the node they are made from, both used by RebuildIcons.
    engine::Ref<engine::Node> _skinIconContainer, _skinIconTemplate;
    std::string _starFilledSprite, _starEmptySprite;
    FIELDS(_skinIconImage, _skinNameText, _rankStarsContainer, _maxHpBonusDesc, _maxHpBonusValue, _prevButton,
           _nextButton, _equipButton, _unlockButton, _rankUpButton, _rankupButtonBox, _closeButton,
           _skillEquipButton, _equipButtonSprite, _unequipButtonSprite, _toolTipUI, _tooltipButton,
           _skillImage, _unlockButtonBox, _unlockCostComponent, _skinIconContainer, _skinIconTemplate,
           _starFilledSprite, _starEmptySprite)

    void Initialize(std::function<void()> onClose);
    // Does nothing beyond looking up managers if the skin manager cannot be found.
    void Open();
    void SelectSkin(int32_t index);
    void NavigateSkin(int32_t step);
    void SelectSkinByID(int32_t id);
    void UpdateSkinUI();
    void UpdateSkinIcons();

    int32_t CurrentSkinIndex() const { return _currentSkinIndex; }
    // Null until the first successful selection.
    const BunkerSkinDataSO* CurrentSkinData() const { return _currentSkinData; }

private:
    void Awake() override;
    void OnDestroy() override;
    void LookUpManagers();
    void RebuildIcons();
    void UpdateButtonStates();
    engine::Task<> UnlockSkinAsync();
    engine::Task<> EquipSkinAsync();
    void ShowRankUpPopup();
    void ShowSkillEquipPanel();
    void OnTooltipUIButtonClicked();
    void Close();
    void OnSkinUnlocked(int32_t id);
    // The rank is not used; the id alone tells whether the selected skin was raised.
    void OnSkinRankUp(int32_t id, int32_t rank);
    void OnSkinEquipped(int32_t id);
    void OnSkinUnequipped();

    engine::Ref<BunkerSkinManager> _bunkerSkinManager;
    engine::Ref<CurrencyManager> _currencyManager;
    // Borrowed table rows in display order. Entry i belongs to icon i of _skinIconUIs, and
    // _currentSkinIndex counts in this list.
    std::vector<const BunkerSkinDataSO*> _bunkerSkins;
    std::vector<const BunkerSkinDataSO*> _cachedAllSkins;
    // Entries can be null, so UpdateSkinIcons tests each before use.
    std::vector<engine::Ref<BunkerSkinIconUI>> _skinIconUIs;
    int32_t _currentSkinIndex = 0;
    // Set together with _currentSkinIndex in SelectSkin; changing one alone would let the arrows
    // and the details disagree.
    const BunkerSkinDataSO* _currentSkinData = nullptr;
    std::function<void()> _onCloseCallback;
    // Stays true after the first successful Open; connecting again would run each handler twice
    // per event.
    bool _isSubscribed = false;
};

}  // namespace cb
