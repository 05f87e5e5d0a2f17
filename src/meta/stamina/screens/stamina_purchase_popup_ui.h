// The stamina popup: the advert offer, the gem offer, the supply bundles with a claim button each
// and a claim-all button, and a tooltip that explains stamina. Opened from the header's stamina
// button, from a stage start without enough stamina, and by the wallet when stamina is short.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "meta/stamina/stamina_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class RewardedAdManager;
class SimpleTooltip;
class StaminaManager;
class SupplyStaminaBundleComponent;
struct CurrencyChangedEventData;

// Holds the view references, the cached managers and offers, and the state shared by the advert
// flow and the countdown. Closing hides it through the UI manager, and asynchronous work must hold
// it by engine::Ref and test that before use.
class StaminaPurchasePopupUI : public UIBase {
public:
    static constexpr float kShowSeconds = 0.3f;
    // In milliseconds, while kShowSeconds is in seconds. Matches the total length of the button
    // press animation in the source file.
    static constexpr int kGemPurchaseDelayMs = 250;
    static constexpr int kCountdownTickMs = 1000;
    // Message numbers handed to ToastManager::ShowToast, not texts. This one also answers an
    // advert purchase refused as AdNotAvailable.
    static constexpr int kNoPurchaseLeftToast = 11;
    static constexpr int kTooFewGemsToast = 12;

    // The code tests these view references before using them, so a missing text or button drops
    // only its own part of the screen.
    engine::Ref<engine::Node> _popupPanel;
    engine::Ref<engine::Button> _backgroundCloseButton, _closeButton;
    engine::Ref<engine::Node> _adPurchasePanel;
    engine::Ref<engine::Button> _adPurchaseButton;
    engine::Ref<engine::UiText> _adStaminaTitleText, _adStaminaAmountText, _adRemainingCountText;
    engine::Ref<engine::Node> _gemPurchasePanel;
    engine::Ref<engine::Button> _gemPurchaseButton;
    engine::Ref<engine::UiText> _gemStaminaTitleText, _gemStaminaAmountText, _gemCostText,
        _gemRemainingCountText;
    engine::Ref<engine::Node> _supplyStaminaPanel;
    engine::Ref<engine::UiText> _supplyStaminaTitleText;
    engine::Ref<engine::Node> _supplyStaminaContainer;
    // Names the template that MakeBundleCell instantiates under _supplyStaminaContainer for each
    // cell.
    std::string _supplyStaminaBundlePrefab;
    engine::Ref<engine::Button> _claimAllSupplyStaminaButton;
    engine::Ref<engine::UiText> _claimAllButtonText;
    engine::Ref<SimpleTooltip> _tooltip;
    engine::Ref<engine::Button> _tooltipButton;
    // Text colour of the claim-all label while there is no bundle to claim; otherwise the label is
    // white.
    engine::Color _dimmedColor{0.7f, 0.7f, 0.7f, 1};
    FIELDS(_popupPanel, _backgroundCloseButton, _closeButton, _adPurchasePanel, _adPurchaseButton,
           _adStaminaTitleText, _adStaminaAmountText, _adRemainingCountText, _gemPurchasePanel,
           _gemPurchaseButton, _gemStaminaTitleText, _gemStaminaAmountText, _gemCostText,
           _gemRemainingCountText, _supplyStaminaPanel, _supplyStaminaTitleText, _supplyStaminaContainer,
           _supplyStaminaBundlePrefab, _claimAllSupplyStaminaButton, _claimAllButtonText, _tooltip,
           _tooltipButton, _dimmedColor)

    // Both refresh and play the opening; the required amount is not shown.
    void ShowForPurchase();
    void ShowForInsufficientStamina(int32_t requiredStamina);
    // Redraws the three panels and rebuilds the bundle cells, so cell pointers taken before a call
    // must not be used after it.
    void RefreshUI();
    void OnCloseClicked();
    void OnAdPurchaseClicked();
    void OnGemPurchaseClicked();
    // Takes the index the manager gave for the bundle, which is not the cell's position in
    // _supplyStaminaBundleComponents.
    void OnSupplyStaminaBundleClicked(int32_t bundleIndex);
    void OnClaimAllSupplyStaminaClicked();
    void OnClickTooltipButton();
    void HandleCurrencyChanged(const CurrencyChangedEventData& payload);
    // Public because the gem purchase coroutine that calls it is a free function in the source
    // file.
    void OnGemPurchaseSucceeded(int32_t stamina);
    // The shared rewards popup for stamina already granted; it refreshes the popup when closed.
    static void ShowRewardPopupFor(engine::Ref<StaminaPurchasePopupUI> popup, int32_t stamina,
                                   std::string_view titleKey, std::string_view descriptionKey);

private:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    void PlayShowAnimation();
    void PlayPressAnimation(engine::Button* button);
    void UpdateAdPanel();
    void UpdateGemPanel();
    void UpdateSupplyPanel();
    SupplyStaminaBundleComponent* MakeBundleCell();
    void ShowClaimAllButton(bool claimable);
    void DestroyBundleCells();
    void UpdateCountdowns();
    engine::Task<> CountdownLoopAsync();
    std::string RemainingCountText(int32_t remaining) const;

    // Empty until Start has looked them up, and still empty afterwards if a manager does not
    // exist.
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<StaminaManager> _staminaManager;
    engine::Ref<RewardedAdManager> _adManager;
    std::vector<StaminaPurchaseDataSO> _purchaseOptions;
    // No value means no row of that type was found; the matching panel is then hidden and its
    // click handler returns at once.
    std::optional<StaminaPurchaseDataSO> _adPurchaseData, _gemPurchaseData;
    engine::Ref<engine::Sequence> _showSequence;
    // True from the moment an advert is requested until one of its two callbacks clears it.
    bool _isProcessingAdPurchase = false;
    // Position 0 is the bundle in progress; the finished ones follow in the order the manager
    // lists them.
    std::vector<engine::Ref<SupplyStaminaBundleComponent>> _supplyStaminaBundleComponents;
    bool _isSupplyStaminaTimerRunning = false;
};

}  // namespace cb
