// The relic gacha screen: the single and ten-draw buttons with their costs, the pity bar with its
// claim button, the draws left to the next guaranteed Legendary item, the featured items of the
// rotation with the time left, and the probability list and help.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class ItemDisplayComponent;
class RedDotComponent;
class RelicGachaService;
class RelicManager;
struct CurrencyChangedEventData;

class RelicGachaMainUI : public UIBase {
public:
    static constexpr const char* LOC_LEGENDARY_GUARANTEE_FORMAT = "relic_gacha_legendary_guarantee";
    static constexpr const char* LOC_RELIC_GACHA_DESC_TITLE = "relic_gacha_desc_title";
    static constexpr const char* LOC_RELIC_GACHA_DESC_CONTENT = "relic_gacha_desc_content";
    static constexpr const char* LOC_DRAW_BUTTON_FORMAT = "gacha_draw_count_format";
    static constexpr const char* IsPityReady = "isPityReady";

    engine::Ref<engine::Slider> _pitySlider;
    engine::Ref<engine::UiText> _pityProgressText;
    engine::Ref<engine::Animator> _pityRewardAnimator;
    engine::Ref<engine::Button> _pityClaimButton;
    engine::Ref<engine::Node> _pickupRoot, _pickupItemContainer;
    std::string _pickupItemPrefab = "ItemCell";
    engine::Ref<engine::UiText> _remainingTimeText;
    engine::Ref<engine::Button> _singleDrawButton, _tenDrawButton;
    engine::Ref<engine::UiText> _singleCostText, _tenCostText;
    engine::Ref<engine::UiImage> _singleCostIcon, _tenCostIcon;
    engine::Ref<engine::UiText> _singleDrawButtonText, _tenDrawButtonText;
    engine::Ref<RedDotComponent> _singleDrawRedDot, _tenDrawRedDot;
    engine::Ref<engine::UiText> _legendaryGuaranteeText;
    engine::Ref<engine::Button> _probabilityButton, _descriptionButton, _closeButton;
    FIELDS(_pitySlider, _pityProgressText, _pityRewardAnimator, _pityClaimButton, _pickupRoot,
           _pickupItemContainer, _pickupItemPrefab, _remainingTimeText, _singleDrawButton, _tenDrawButton,
           _singleCostText, _tenCostText, _singleCostIcon, _tenCostIcon, _singleDrawButtonText,
           _tenDrawButtonText, _singleDrawRedDot, _tenDrawRedDot, _legendaryGuaranteeText, _probabilityButton,
           _descriptionButton, _closeButton)

    // The taps, also for the driver and tests.
    void OnDrawButtonClicked(int32_t drawCount);
    void OnPityClaimButtonClicked();
    void OnProbabilityButtonClicked();
    void OnDescriptionButtonClicked();
    void OnCloseButtonClicked();

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void WireButtons();
    void BuildPickupItems();
    void DestroyPickupItems();
    void RefreshAll();
    void RefreshPity();
    void RefreshCosts();
    void RefreshGuarantee();
    void RefreshRotationTime();
    void StartCountdown();
    engine::Task<> CountdownAsync(engine::CancelToken token);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);

    RelicGachaService* Gacha() const;

    engine::Ref<RelicManager> _relicManager;  // owns the gacha; none when relics are not running
    engine::Ref<CurrencyManager> _currencyManager;
    std::map<int32_t, std::string> _currencyIcons;  // by currency value
    std::vector<engine::Ref<ItemDisplayComponent>> _pickupItemDisplays;
    engine::Fresh<engine::CancelSource> _timerCts;
};

}  // namespace cb
