// The purchase mileage track: the mileage held, a ladder of tiers (the highest at the top), each with
// what it needs, its rewards and maybe a profile frame and icon, and a gauge behind the tiers' nodes
// that rises with the balance from one node to the next. It knows the track only as a
// cumulative-recharge provider.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "events/half_anniversary/cumulative_recharge_provider.h"
#include "events/schedule/event_panel.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class ScrollView;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
struct Sprite;

// A tier's mark on the gauge: the mileage it needs, lit once reached.
class CumulativeRechargeGaugeNode : public engine::Component {
public:
    engine::Ref<ItemDisplayComponent> _itemDisplay;
    engine::Ref<engine::Node> _reachedHighlight;
    FIELDS(_itemDisplay, _reachedHighlight)

    void Setup(ECurrencyType currencyType, int32_t amount, bool reached);
    void SetReached(bool reached);
    engine::RectTransform* Rect() const;
};

class HalfAnniversaryMileageSlotComponent : public engine::Component {
public:
    engine::Ref<engine::UiImage> _giftBoxIcon;
    std::string _giftBoxActiveSprite, _giftBoxClaimedSprite;
    engine::Ref<engine::UiImage> _requiredCurrencyIcon;
    engine::Ref<engine::UiText> _requiredAmountText;
    engine::Ref<engine::Node> _rewardContainer;
    engine::TemplateRef _rewardItemTemplate;
    engine::Ref<engine::UiImage> _rewardFrameImage;
    engine::Ref<engine::Button> _rewardFrameButton;
    engine::Ref<engine::Node> _rewardIconRoot;
    engine::Ref<engine::UiImage> _rewardIconImage;
    engine::Ref<engine::Button> _rewardIconButton;
    engine::Ref<CumulativeRechargeGaugeNode> _gaugeNode;
    engine::Ref<engine::Node> _claimableHighlight;
    std::vector<engine::Ref<engine::Node>> _claimedDimObjects;
    engine::Ref<engine::Button> _claimButton;
    FIELDS(_giftBoxIcon, _giftBoxActiveSprite, _giftBoxClaimedSprite, _requiredCurrencyIcon,
           _requiredAmountText, _rewardContainer, _rewardItemTemplate, _rewardFrameImage, _rewardFrameButton,
           _rewardIconRoot, _rewardIconImage, _rewardIconButton, _gaugeNode, _claimableHighlight,
           _claimedDimObjects, _claimButton)

    void Setup(const CumulativeRechargeTier& tier, ICumulativeRechargeProvider* provider);
    void Refresh();
    CumulativeRechargeGaugeNode* GaugeNode() const { return _gaugeNode.Get(); }
    ECumulativeRewardState State() const;
    const std::optional<CumulativeRechargeTier>& Tier() const { return _tier; }

private:
    void OnDestroy() override;
    void BuildRewards();
    void BuildProfileRewards();
    template <class Entry>
    void BindDetailButton(engine::Button* button, const Entry* entry);
    engine::Task<> AssignSpriteAsync(engine::Ref<engine::UiImage> image, std::optional<Sprite> preloaded,
                                     std::string path);
    void OnClaimClicked();

    std::optional<CumulativeRechargeTier> _tier;
    ICumulativeRechargeProvider* _provider = nullptr;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardItems;
};

class HalfAnniversaryMileagePopupUI : public UIBase, public IEventRelatedUI {
public:
    static constexpr const char* KoreanCultureCode = "ko";
    static constexpr float HalfViewport = 0.5f;

    engine::Ref<engine::UiImage> _titleImage;
    std::string _titleSpriteKorean, _titleSpriteOther;
    engine::Ref<engine::UiText> _balanceText;
    engine::Ref<engine::UiImage> _balanceIcon;
    engine::Ref<engine::ScrollView> _rewardScroll;
    engine::Ref<engine::Node> _slotContainer;
    engine::TemplateRef _slotTemplate;
    engine::Ref<engine::UiImage> _gaugeFillImage;
    engine::Ref<engine::Button> _closeButton, _chargeButton;
    FIELDS(_titleImage, _titleSpriteKorean, _titleSpriteOther, _balanceText, _balanceIcon, _rewardScroll,
           _slotContainer, _slotTemplate, _gaugeFillImage, _closeButton, _chargeButton)

    // How high on the fill rectangle a node's centre sits, 0 at its bottom and 1 at its top.
    static float GetNodeFillRatio(const engine::Rect& fill, const engine::Rect& node);
    // The gauge's fill for a balance, from each tier's need and its node's height, lowest tier first;
    // a tier without a node is passed over.
    static float FillFor(int32_t balance, const std::vector<std::pair<int32_t, std::optional<float>>>& tiers);
    const std::vector<engine::Ref<HalfAnniversaryMileageSlotComponent>>& Slots() const { return _slots; }
    HalfAnniversaryMileageSlotComponent* FindFocusSlot() const;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void Unsubscribe();
    engine::Task<> ScrollAfterLayoutAsync();
    void ApplyLocalizedTitleSprite();
    void BuildSlots();
    void RefreshUI();
    void UpdateGaugeFill(int32_t balance);
    void ScrollToFocusSlot();
    void OnCloseClicked();
    void OnChargeClicked();

    ICumulativeRechargeProvider* _provider = nullptr;
    std::vector<engine::Ref<HalfAnniversaryMileageSlotComponent>> _slots;
};

}  // namespace cb
