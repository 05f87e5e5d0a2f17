// The hero's screen: the current and next rank, the promotion bar and the three options of the
// current rank with their prices, and the steps the player buys; two more tabs hold the hero skin
// and weapon skin panels. A promotion slides the old rank out and the new one in.
#pragma once
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
class RectTransform;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class HeroSkinUI;
class HeroUpgradeManager;
struct HeroUpgradeDataSO;
class RedDotComponent;
class SkinManager;
class TopCurrencyBoxComponent;
class WeaponSkinUI;
struct CurrencyChangedEventData;
struct HeroRankPromotionEventData;
struct HeroUpgradeEventData;
struct TutorialUIActivationEvent;
// Declared with its underlying type, so _currentTutorialStep can be held by value here without the
// full definition. The type has to match the real definition, or a source that sees both will not
// compile.
enum class ETutorialStep : int32_t;

// The values are written out because the private tab methods pass a tab as a plain int32_t, while
// SwitchToTab and _currentTabIndex use the enum. Index 2 therefore means WeaponSkin, and
// renumbering or reordering the entries changes which tab an index stands for.
CB_ENUM(EHeroUITab, int32_t, HeroUpgrade = 0, HeroSkin = 1, WeaponSkin = 2)

class HeroUpgradeUI : public UIBase {
public:
    static constexpr std::string_view HERO_SKIN_VFX_TOKEN = "VFX_UI_Marine_Skin";
    // A compile-time count only. The option lists below are vectors that start empty, and nothing
    // in their declarations ties their length to this number.
    static constexpr int32_t kOptionCount = 3;

    engine::Ref<engine::Button> _closeButton, _cardInfoButton, _statInfoButton;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    std::vector<engine::Ref<engine::Button>> _tabButtons;
    std::vector<engine::Ref<RedDotComponent>> _tabRedDots;
    std::vector<engine::Ref<engine::UiImage>> _tabButtonImages;
    std::vector<engine::Ref<engine::UiText>> _tabButtonTexts;
    // Tab tints come in active and inactive pairs for text, button and inner image. Each inactive
    // default lowers the first three channels equally and keeps the fourth at 1, so a tab that is
    // not chosen looks darker and not more transparent. They are listed in FIELDS, so these values
    // are just the starting ones.
    engine::Color _tabActiveTextColor{1, 1, 1, 1};
    engine::Color _tabInactiveTextColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color _activeTabButtonColor{1, 1, 1, 1};
    engine::Color _inactiveTabButtonColor{0.6f, 0.6f, 0.6f, 1};
    engine::Color _activeTabInnerImageColor{1, 1, 1, 1};
    engine::Color _inactiveTabInnerImageColor{0.7f, 0.7f, 0.7f, 1};
    engine::Ref<engine::Node> _mainPanel, _heroUpgradePanel, _heroSkinPanel, _weaponSkinPanel;
    engine::Ref<HeroSkinUI> _heroSkinUI;
    engine::Ref<WeaponSkinUI> _weaponSkinUI;
    engine::Ref<engine::UiImage> _currentRankIcon, _currentRankFrame, _nextRankIcon;
    engine::Ref<engine::UiText> _currentRankNameText, _nextRankNameText;
    engine::Ref<engine::Slider> _promotionProgressSlider;
    engine::Ref<engine::UiText> _currentUpgradeCountText, _nextRequiredUpgradeCountText;
    engine::Ref<engine::Animator> _heroSkinAnim;
    engine::Ref<engine::UiImage> _heroSkinWeapon;
    // From here on, the vectors hold one kind of widget each and are matched by option index: the
    // name, costs and effect of option 1 sit at index 1 of their own vectors. Their lengths are
    // independent, so an index that is valid in one says nothing about another.
    std::vector<engine::Ref<engine::Button>> _upgradeOptionButtons;
    std::vector<engine::Ref<engine::UiImage>> _upgradeOptionBackgrounds, _upgradeOptionIcons;
    std::vector<engine::Ref<engine::UiText>> _upgradeOptionNames, _upgradeOptionValues,
        _upgradeOptionGoldCosts, _upgradeOptionKitCosts, _upgradeOptionCounts;
    std::vector<engine::Ref<engine::Node>> _upgradeBottomBox, _enhanceEffectGO, _upgradeOptionEffects;
    std::string _normalSprite, _maxUpgradeSprite;
    engine::Ref<engine::Node> _heroUpgradeEffect;
    // Lists the public widget, colour and sprite members and leaves out the private run-time
    // state. A new member of that kind has to be added both above and here.
    FIELDS(_closeButton, _cardInfoButton, _statInfoButton, _topCurrencyBox, _tabButtons, _tabRedDots,
           _tabButtonImages, _tabButtonTexts, _tabActiveTextColor, _tabInactiveTextColor,
           _activeTabButtonColor, _inactiveTabButtonColor, _activeTabInnerImageColor,
           _inactiveTabInnerImageColor, _mainPanel, _heroUpgradePanel, _heroSkinPanel, _weaponSkinPanel,
           _heroSkinUI, _weaponSkinUI, _currentRankIcon, _currentRankFrame, _nextRankIcon,
           _currentRankNameText, _nextRankNameText, _promotionProgressSlider, _currentUpgradeCountText,
           _nextRequiredUpgradeCountText, _heroSkinAnim, _heroSkinWeapon, _upgradeOptionButtons,
           _upgradeOptionBackgrounds, _upgradeOptionIcons, _upgradeOptionNames, _upgradeOptionValues,
           _upgradeOptionGoldCosts, _upgradeOptionKitCosts, _upgradeOptionCounts, _upgradeBottomBox,
           _enhanceEffectGO, _upgradeOptionEffects, _normalSprite, _maxUpgradeSprite, _heroUpgradeEffect)

    std::optional<std::type_index> ParentUIType() const override;
    // Takes its parameters by value, so the coroutine keeps its own copy while it is suspended.
    // Closed is an ordinary call that ends before it returns and can take a reference.
    engine::Task<> OpenedAsync(UIParams params) override;
    void Closed(const UIParams& params) override;

    void RefreshAll();
    void SwitchToTab(EHeroUITab tab);
    // Returns a bare pointer that carries no ownership, so a caller that keeps it longer needs a
    // Ref of its own.
    engine::Node* GetFirstUpgradeOptionButtonTransform() const;
    engine::Node* GetCloseButtonTransform() const;
    EHeroUITab CurrentTab() const { return _currentTabIndex; }

private:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
    void WireButtons();
    void WireEvents(bool subscribe);
    void SetupTabs();
    void OnTabPressed(int32_t index);
    void ShowTab(int32_t index, bool playSound);
    void UpdatePanels(int32_t index);
    void RefreshRankInfo();
    void RefreshPromotionProgress();
    void RefreshOptions();
    void RefreshOption(int32_t option);
    void ShowOptionCosts(int32_t option, const HeroUpgradeDataSO& rank, bool maxed, engine::Node* costRow);
    void OnOptionPressed(int32_t option);
    void PlayPressEffect(engine::Button* button);
    engine::Task<> ReplayEffectsAsync(int32_t option);
    engine::Task<> PollForDataAsync(int32_t checks, int intervalMs, bool refreshWhenGivingUp);
    // The Task methods can suspend halfway, so the screen's state may differ when they resume from
    // what it was when they began.
    engine::Task<> PromotionAnimationAsync();
    void SetOptionsInteractable(bool interactable);
    void ApplyHeroSkin();
    void ClearPreviewSkinEffects();
    void OnSkinEquipped(int32_t skinId, ESkinType type);
    void OnClosePressed();
    void OnCardInfoPressed();
    void OnStatInfoPressed();
    void OnHeroUpgradeCompleted(const HeroUpgradeEventData& event);
    void OnHeroRankPromotion(const HeroRankPromotionEventData& event);
    void OnCurrencyChanged(const CurrencyChangedEventData& event);
    void OnTutorialActivation(const TutorialUIActivationEvent& event);
    void StopTweens();

    // CurrentTab reports this value, so before any switch it answers HeroUpgrade.
    EHeroUITab _currentTabIndex = EHeroUITab::HeroUpgrade;
    bool _isInitialized = false;
    bool _isPromoting = false;
    std::string _originalWeaponSkinSprite;
    bool _isTutorialActive = false;
    // Value-initialised to zero, whether or not the enum names a step with that number.
    ETutorialStep _currentTutorialStep{};
    engine::Ref<HeroUpgradeManager> _heroUpgradeManager;
    engine::Ref<SkinManager> _skinManager;
    // The opening's set-up runs once however often the base calls it.
    bool _opened = false;
};

}  // namespace cb
