// The newbie packages' screen, with a tab per offered package (up to five), and the same view as a
// panel that another screen embeds for the three first packages. Each shows one package: its name,
// description and picture by position, its three day cells, and its one button.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "shop/packages/screens/newbie_action_button.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class NewbiePackageItem;

// What the screen and the panel show of the package at a position.
struct NewbiePackageLook {
    engine::Ref<engine::UiText> title;
    engine::Ref<engine::UiText> description;
    engine::Ref<engine::UiImage> background;
    const std::vector<std::string>* backgroundSprites = nullptr;
    const std::vector<engine::Ref<engine::Node>>* images = nullptr;
    engine::Ref<NewbiePackageItem> item;

    // Names, pictures and descriptions follow the position, not the package's own number.
    void ShowPosition(size_t position) const;
    void ShowPackage(const std::string& productId) const;
};

class NewbiePackageUI : public UIBase {
public:
    static constexpr int32_t MaxPackageCount = 5;

    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _descriptionText;
    engine::Ref<engine::UiImage> _packageBackgroundImage;
    std::vector<std::string> _packageBackgroundSprites;
    std::vector<engine::Ref<engine::Node>> _packageImages;
    engine::Ref<engine::Button> _tab1Button, _tab2Button, _tab3Button, _tab4Button, _tab5Button;
    engine::Ref<engine::Node> _tab1Indicator, _tab2Indicator, _tab3Indicator, _tab4Indicator, _tab5Indicator;
    engine::Ref<NewbiePackageItem> _packageItem;
    engine::Ref<engine::Button> _actionButton;
    engine::Ref<engine::UiText> _actionButtonText;
    engine::Ref<engine::UiImage> _actionButtonImage;
    std::vector<engine::Ref<engine::UiText>> _indicatorButtonTexts;
    std::string _purchasableSprite = "Sprites/UI/Frame/button_primary";
    std::string _claimableSprite = "Sprites/UI/Frame/button_confirm";
    std::string _disabledSprite = "Sprites/UI/Frame/button_disabled";
    FIELDS(_closeButton, _titleText, _descriptionText, _packageBackgroundImage, _packageBackgroundSprites,
           _packageImages, _tab1Button, _tab2Button, _tab3Button, _tab4Button, _tab5Button, _tab1Indicator,
           _tab2Indicator, _tab3Indicator, _tab4Indicator, _tab5Indicator, _packageItem, _actionButton,
           _actionButtonText, _actionButtonImage, _indicatorButtonTexts, _purchasableSprite, _claimableSprite,
           _disabledSprite)

    void SelectTab(int32_t tabIndex);
    const std::vector<std::string>& ProductIds() const { return _productIds; }
    int32_t CurrentTabIndex() const { return _currentTabIndex; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void Update() override { _action.Update(); }
    void RefreshProductIds();
    void UpdateTabVisibility();
    int32_t GetFirstIncompleteTabIndex() const;
    void Redraw();
    void OnTabClicked(int32_t tabIndex);
    void OnActionButtonClicked();
    void OnCloseButtonClicked();
    void OnPackagePurchased(std::string productId);
    void OnRewardClaimed(std::string productId, int32_t day);
    NewbiePackageLook Look() const;

    std::vector<engine::Ref<engine::Button>> _tabButtons;
    std::vector<engine::Ref<engine::Node>> _tabIndicators;
    std::vector<std::string> _productIds;
    int32_t _currentTabIndex = 0;
    NewbieActionButton _action;
};

// The panel of the three fixed packages that the shop embeds.
class NewbiePackagePanel : public engine::Component {
public:
    static constexpr int32_t LAST_PACKAGEINDEX = 2;

    engine::Ref<engine::Node> _panel;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _descriptionText;
    engine::Ref<engine::UiImage> _packageBackgroundImage;
    std::vector<std::string> _packageBackgroundSprites;
    std::vector<engine::Ref<engine::Node>> _packageImages;
    engine::Ref<NewbiePackageItem> _packageItem;
    engine::Ref<engine::Button> _actionButton;
    engine::Ref<engine::UiText> _actionButtonText;
    engine::Ref<engine::UiImage> _actionButtonImage;
    std::string _purchasableSprite = "Sprites/UI/Frame/button_primary";
    std::string _claimableSprite = "Sprites/UI/Frame/button_confirm";
    std::string _disabledSprite = "Sprites/UI/Frame/button_disabled";
    FIELDS(_panel, _titleText, _descriptionText, _packageBackgroundImage, _packageBackgroundSprites,
           _packageImages, _packageItem, _actionButton, _actionButtonText, _actionButtonImage,
           _purchasableSprite, _claimableSprite, _disabledSprite)

    // The first of the three not bought, or bought with days left; the last when all are done.
    int32_t CheckNewbiePackagePurchased() const;
    void ShowPackage(int32_t packageIndex);
    int32_t CurrentPackageIndex() const { return _currentPackageIndex; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override { _action.Update(); }
    void OnActionButtonClicked();
    void OnPackagePurchased(std::string productId);
    void OnRewardClaimed(std::string productId, int32_t day);
    void HideIfCompleted();
    std::string CurrentProductId() const;

    int32_t _currentPackageIndex = 0;
    NewbieActionButton _action;
};

}  // namespace cb
