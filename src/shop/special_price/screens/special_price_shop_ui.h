// The special-price shop as a full screen: the theme's title and pictures, the bundles on sale now,
// the time left, and the season's track of point rewards with its final reward; a guide popup
// tells how points are earned. Nothing in the game opens it; it opens by its name.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "shop/special_price/screens/special_price_shop_screen.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RewardItemComponent;
class TimeManager;

// One step of the points track: its reward cell, above or below in turn, its threshold and its
// bar from the step before.
class SpecialPriceShopProgressComponent : public engine::Component {
public:
    // Shared by all steps, since both constants belong to the class and not to one bar.
    static constexpr float kBarSeconds = 0.5f;
    static constexpr float kBarTolerance = 0.01f;

    // The members from here to _secondPointText are listed in FIELDS; the row, the manager and the
    // created cells below are run-time state and are left out of it.
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Node> _firstRewardContainer;
    engine::Ref<engine::Node> _secondRewardContainer;
    std::string _rewardCellTemplate = "PassRewardCell";
    engine::Ref<engine::UiText> _firstPointText;
    engine::Ref<engine::UiText> _secondPointText;
    FIELDS(progressSlider, _firstRewardContainer, _secondRewardContainer, _rewardCellTemplate,
           _firstPointText, _secondPointText)

    void Setup(const std::vector<SpecialPriceShopRewardDataData>& rewardDataList, int32_t prevTargetPoints,
               SpecialPriceShopManager* manager, bool isFinal, bool isFirst, bool placeBottom);
    // Takes the total of points, not the points just gained; TargetValue takes the same total, so
    // both can be called again with an unchanged number.
    void UpdateProgress(int32_t totalPoints);
    void RefreshStatus();
    // Const, so asking where the bar should stand changes nothing in the step.
    float TargetValue(int32_t totalPoints) const;

private:
    void OnDestroy() override;
    // The container and the list to fill are passed in, so the same code serves the first
    // container and the second.
    void CreateRewardItems(int32_t trackIndex, engine::Node* container,
                           std::vector<engine::Ref<RewardItemComponent>>& itemList,
                           const SpecialPriceShopRewardDataData& data);
    engine::Task<> OnItemClickedAsync(int32_t trackIndex);
    // Static: it works from the row alone and needs no step that is already set up.
    static void ShowItemDetail(const SpecialPriceShopRewardDataData& data);

    // Optional because 0 is the default index of a row; an unset step can thus be told from a step
    // whose reward has index 0.
    std::optional<SpecialPriceShopRewardDataData> _rewardData;
    // Starts empty, so code that can run before the step is set up has to test it.
    engine::Ref<SpecialPriceShopManager> _manager;
    // The threshold of the step before. Together with the row's own requiredPoints it bounds this
    // step's stretch of the track: 10 here and 30 in the row make a stretch of 20 points.
    int32_t _prevTargetPoints = 0;
    bool _isFinal = false;
    std::vector<engine::Ref<RewardItemComponent>> _rewardItems;
};

class SpecialPriceShopUI : public SpecialPriceShopScreen {
public:
    // One main picture and a list of smaller ones, held as strings. There is one set for each of
    // the themes Minion, Key and Relic, as there is one node group for each, so a further theme
    // needs both.
    struct ThemeImageSet {
        std::string mainSprite;
        std::vector<std::string> subSprites;
        FIELDS(mainSprite, subSprites)
    };

    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Node> _minionThemeGroup, _keyThemeGroup, _relicThemeGroup;
    engine::Ref<engine::UiImage> _mainImage;
    std::vector<engine::Ref<engine::UiImage>> _subImages;
    ThemeImageSet _minionImageSet, _keyImageSet, _relicImageSet;
    engine::Ref<engine::Node> _contentParent;
    std::string _itemTemplate = "SpecialPriceShopItemUI";
    engine::Ref<engine::UiText> _timerText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _tutorialButton;
    engine::Ref<engine::Node> _progressRoot;
    engine::Ref<engine::Node> _progressContainer;
    std::string _progressTemplate = "SpecialPriceShopProgressItem";
    engine::Ref<RewardItemComponent> _finalRewardItem;
    engine::Ref<engine::Slider> _finalConnectorSlider;
    engine::Ref<engine::Node> _finalGlow;
    engine::Ref<engine::UiText> _finalRequiredText;
    FIELDS(_titleText, _minionThemeGroup, _keyThemeGroup, _relicThemeGroup, _mainImage, _subImages,
           _minionImageSet, _keyImageSet, _relicImageSet, _contentParent, _itemTemplate, _timerText,
           _closeButton, _tutorialButton, _progressRoot, _progressContainer, _progressTemplate,
           _finalRewardItem, _finalConnectorSlider, _finalGlow, _finalRequiredText)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void ClosePopup() override;
    void CreateProgressItems();
    void ClearProgressItems();
    void OnProgressChanged();
    // Hands out the live list, not a copy. Don't keep iterators into it across CreateProgressItems
    // or ClearProgressItems.
    const std::vector<engine::Ref<SpecialPriceShopProgressComponent>>& ProgressItems() const {
        return _progressItems;
    }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Initialize();
    void ApplyTheme();
    void FitItemList(bool track);
    // Depends on the theme alone. It returns a bare pointer, so the text must outlive the call, as
    // a string literal does.
    static const char* GetTitleKey(ESpecialPriceTheme theme);
    void UnregisterEvents();
    engine::UiText* TimerText() const override { return _timerText.Get(); }
    std::string FailureFallback() const override { return {}; }
    void SetupFinalReward(const SpecialPriceShopRewardDataData& data, int32_t prevPoints);
    void UpdateFinalReward(int32_t points);
    engine::Task<> ClaimProgressAsync(int32_t index);
    void ResetProgressScrollToStart();
    void OnTutorialButtonClicked();

    // Holds the track's steps; the final reward has its own cell, slider and glow, and its row is
    // kept apart in _finalReward.
    std::vector<engine::Ref<SpecialPriceShopProgressComponent>> _progressItems;
    std::optional<SpecialPriceShopRewardDataData> _finalReward;
    // Plays the part for the final reward that _prevTargetPoints plays for a step: the threshold
    // from which its connector starts.
    int32_t _finalPrevPoints = 0;
    // The list of bundles as the template places it, below the track.
    struct ListPlacement {
        engine::Vec2 size;
        engine::Vec2 position;
    };
    // Empty until a placement has been noted, so that a size or position of zero is not mistaken
    // for the template's own.
    std::optional<ListPlacement> _listPlacement;
};

// Derives from UIBase and not from the shop's screen; its own members are a text and a close
// button, with no shop data among them.
class SpecialPriceShopGuidePopup : public UIBase {
public:
    engine::Ref<engine::UiText> _messageText;
    engine::Ref<engine::Button> _closeButton;
    FIELDS(_messageText, _closeButton)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnCloseButtonClicked();

private:
    void OnCreate() override;
};

}  // namespace cb
