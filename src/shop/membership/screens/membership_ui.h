// The membership screen: the VVIP and VIP pages side by side in a horizontal scroll, a tab for
// each, arrows between them, and a header per tier with the time left, the always-active note and
// the regular price beside a discount. The game pauses while it is open.
#pragma once
#include <array>
#include <string>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class ScrollView;
class Tween;
class UiText;
}  // namespace engine

namespace cb {

class MembershipItemUI;
class MembershipManager;

enum class EMembershipTab { VVIP = 0, VIP = 1 };

// State of one screen instance. It survives closing, so Opened resets the parts that must start
// fresh.
struct MembershipModel {
    // The four ids are looked up again at each opening, and are empty when the manager or the row
    // is missing.
    std::string VvipTimeLimitedProductId;
    std::string VvipPermanentProductId;
    std::string VipTimeLimitedProductId;
    std::string VipPermanentProductId;
    EMembershipTab CurrentTab = EMembershipTab::VVIP;
    // True from the start of a slide until OnSnapEnded or Closed; SnapTo refuses new slides
    // meanwhile.
    bool IsSnapping = false;
    float LastNormalizedX = 0;
    // Set only when Opened itself stopped the time scale, so Closed knows whether the pause is its
    // own to lift.
    bool ShouldRestoreTimeScale = false;
    float PreviousTimeScale = 1;
};

class MembershipUI : public UIBase {
public:
    // Length of a page slide in seconds of unscaled time.
    float _snapDuration = 0.25f;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _nextButton;
    engine::Ref<engine::Button> _prevButton;
    engine::Ref<engine::Button> _vvipTabButton;
    engine::Ref<engine::Button> _vipTabButton;
    engine::Ref<engine::Node> _vvipTabSelected;
    engine::Ref<engine::Node> _vipTabSelected;
    engine::Ref<engine::UiText> _vvipTabText;
    engine::Ref<engine::UiText> _vipTabText;
    // Shown only while the tier's time-limited membership is running and the server clock is
    // synced.
    engine::Ref<engine::UiText> _vvipRemainText;
    engine::Ref<engine::UiText> _vipRemainText;
    engine::Ref<engine::UiText> _vvipAlwaysActiveText;
    engine::Ref<engine::UiText> _vipAlwaysActiveText;
    // Price of the permanent VVIP offer, shown beside a running time-limited membership and hidden
    // once the permanent one is active.
    engine::Ref<engine::UiText> _vvipOriginPriceText;
    engine::Ref<engine::Node> _vvipOriginPriceContainer;
    engine::Ref<engine::UiText> _vipOriginPriceText;
    engine::Ref<engine::Node> _vipOriginPriceContainer;
    // Regular price of the time-limited VVIP offer. Both this text and its container may be left
    // unbound.
    engine::Ref<engine::UiText> _vvipTimeLimitedOriginPriceText;
    engine::Ref<engine::Node> _vvipTimeLimitedOriginPriceContainer;
    engine::Ref<engine::ScrollView> _scrollView;
    // Its size is the measure for both pages and is compared with _syncedSize every frame.
    engine::Ref<engine::RectTransform> _screenSize;
    engine::Ref<engine::RectTransform> _pageVvip;
    engine::Ref<engine::RectTransform> _pageVip;
    engine::Ref<MembershipItemUI> _vvipCard;
    engine::Ref<MembershipItemUI> _vipCard;
    // These take their size from _pageVvip, and only through SyncRectSize.
    engine::Ref<engine::RectTransform> _RECT_VVIP, _RECT_VIP;
    // Names every public data member above; keep the list in step when adding or removing one.
    FIELDS(_snapDuration, _closeButton, _nextButton, _prevButton, _vvipTabButton, _vipTabButton,
           _vvipTabSelected, _vipTabSelected, _vvipTabText, _vipTabText, _vvipRemainText, _vipRemainText,
           _vvipAlwaysActiveText, _vipAlwaysActiveText, _vvipOriginPriceText, _vvipOriginPriceContainer,
           _vipOriginPriceText, _vipOriginPriceContainer, _vvipTimeLimitedOriginPriceText,
           _vvipTimeLimitedOriginPriceContainer, _scrollView, _screenSize, _pageVvip, _pageVip, _vvipCard,
           _vipCard, _RECT_VVIP, _RECT_VIP)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    // Resizes both pages and the content, and moves the content back to its start.
    void SyncToScreenSize();
    void SyncRectSize();

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void Update() override;
    void SetUpCards();
    engine::Task<> ProcessPendingPurchasesAsync();
    engine::Task<> ResyncSavedRecordAsync();
    void RefreshAll();
    void UpdateTabVisuals();
    void UpdateRemainTimeDisplay();
    // Shared by both tiers, which differ only in the row indexes and widgets passed in. Call it
    // only with a membership manager and a synced server clock present.
    void UpdateTierHeader(int32_t timeLimitedIndex, int32_t permanentIndex,
                          const engine::Ref<engine::UiText>& remain,
                          const engine::Ref<engine::UiText>& always,
                          const engine::Ref<engine::UiText>& originPrice,
                          const engine::Ref<engine::Node>& originContainer);
    void UpdateOriginPriceVisibility();
    void SnapTo(float target);
    // Runs both when a slide completes and when Closed cuts one short.
    void OnSnapEnded(bool completed);
    void OnCloseButtonClicked();
    void OnNextButtonClicked();
    void OnPrevButtonClicked();
    void OnTabVVIPClicked();
    void OnTabVIPClicked();
    void OnMembershipStatusChanged();
    // A claimed reward redraws the same as a change of membership.
    void OnMembershipRewardClaimed() { OnMembershipStatusChanged(); }
    void OnIAPInitializedForOriginPrice();

    MembershipModel _model;
    // Fetched at each opening and possibly null, so methods check it before use.
    engine::Ref<MembershipManager> _membership;
    // The latest slide, kept so that a new slide, closing or destruction can kill it.
    engine::Ref<engine::Tween> _snapTween;
    // Screen size last applied to the pages; it changes only when SyncToScreenSize had all its
    // parts.
    engine::Vec2 _syncedSize;
};

}  // namespace cb
