/*
 * Runs the membership screen from opening to closing: it stops game time, fills the cards and tier
 * headers, slides between the two pages and starts time again on close. Drawing happens at once
 * from the membership manager's records, then again when the saved record has loaded or a
 * membership event arrives. The scroll position and the selected tab are two views of one state,
 * kept together by the snap tween, whose end settles the tab from where the scroll landed.
 * Remaining times and the permanent offers' prices need a synced server clock; store prices also
 * need an initialised store.
 */
#include "shop/membership/screens/membership_ui.h"

#include <cmath>

#include "battle/flow/field/game_speed_constants.h"
#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/app/time.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "player/save/save_data_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_badges.h"
#include "shop/membership/membership_manager.h"
#include "shop/membership/screens/membership_item_ui.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(MembershipUI, "_RECT_VVIP", "_RECT_VIP");

namespace {

// Milliseconds of real time, since the game's time scale is normally zero while this screen is
// open.
constexpr int kPendingPassWaitMs = 300;
// Normalized scroll position from which the second page counts as current: 0.5 itself already
// means VIP, 0.49 still VVIP.
constexpr float kPageThreshold = 0.5f;
constexpr int kHorizontal = 0;

// A null widget is skipped, so callers can pass references that a layout leaves unbound.
template <class W>
void ShowWidget(const engine::Ref<W>& widget, bool visible) {
    if (!widget) return;
    // A Node is switched directly; any other widget type is switched through the node that carries
    // it.
    if constexpr (std::is_same_v<W, engine::Node>)
        widget->SetActive(visible);
    else
        widget->GetNode()->SetActive(visible);
}

void PlayClick() { AudioUtils::PlayButtonClick(1); }

// The active record of that row's product while it has not expired; null otherwise.
const ActiveMembershipData* RunningRecord(const MembershipManager& membership, const MembershipDataSO* row,
                                          engine::DateTime now) {
    // The first entry with the product's id decides: if it has lapsed, the result is null and
    // later entries are not looked at. An expiry equal to now counts as lapsed. The pointer leads
    // into ActiveMemberships, so use it at once and do not keep it.
    if (!row) return nullptr;
    for (const ActiveMembershipData& entry : membership.ActiveMemberships)
        if (entry.ProductId == row->productId)
            return entry.IsActive && entry.ExpirationTime > now ? &entry : nullptr;
    return nullptr;
}

// A product's store price in its text and container, while it is wanted and the store is up.
void ShowStorePrice(const engine::Ref<engine::UiText>& price, const engine::Ref<engine::Node>& container,
                    const std::string& productId, bool wanted) {
    auto store = Managers::Find<IAPManager>();
    // Text and container share this one condition, so a price never shows without its frame or the
    // reverse. The return below also guarantees that the store is non-null when the price is read.
    const bool shown = wanted && store && store->IsStoreInitialized();
    ShowWidget(price, shown);
    ShowWidget(container, shown);
    if (!shown) return;
    if (price) price->SetText(store->GetProductPrice(productId));
    // The container is laid out again after the text is set, because a new price can have a
    // different width.
    if (container) engine::UiLayout::RebuildNow(container.Get());
}

}  // namespace

// The five buttons and two tab captions are used here without a null check, so the layout must
// have bound them before this runs. The event subscriptions made here last until OnDestroy, not
// until Closed, so events also reach a hidden screen and the handlers must check for that.
void MembershipUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _closeButton->OnClick(this, &MembershipUI::OnCloseButtonClicked);
    _nextButton->OnClick(this, &MembershipUI::OnNextButtonClicked);
    _prevButton->OnClick(this, &MembershipUI::OnPrevButtonClicked);
    _vvipTabButton->OnClick(this, &MembershipUI::OnTabVVIPClicked);
    _vipTabButton->OnClick(this, &MembershipUI::OnTabVIPClicked);
    _vvipTabText->SetText(LocalizationManager::GetLocalizedText("vvip"));
    _vipTabText->SetText(LocalizationManager::GetLocalizedText("vip"));
    EventManager::Subscribe(GameEventType::MembershipActivated, this,
                            &MembershipUI::OnMembershipStatusChanged);
    EventManager::Subscribe(GameEventType::MembershipExpired, this, &MembershipUI::OnMembershipStatusChanged);
    EventManager::Subscribe(GameEventType::MembershipRewardClaimed, this,
                            &MembershipUI::OnMembershipRewardClaimed);
    EventManager::Subscribe(GameEventType::IAPInitialized, this,
                            &MembershipUI::OnIAPInitializedForOriginPrice);
}

void MembershipUI::OnNextButtonClicked() {
    PlayClick();
    // Unlike the tab buttons, the arrows leave CurrentTab alone; OnSnapEnded changes it once the
    // page has arrived.
    SnapTo(1);
}

void MembershipUI::OnPrevButtonClicked() {
    PlayClick();
    SnapTo(0);
}

void MembershipUI::OnTabVVIPClicked() {
    PlayClick();
    // The tab is set before the slide starts, so the highlight and arrows answer the click at
    // once. OnSnapEnded later sets it again from the real position.
    _model.CurrentTab = EMembershipTab::VVIP;
    UpdateTabVisuals();
    SnapTo(0);
}

void MembershipUI::OnTabVIPClicked() {
    PlayClick();
    _model.CurrentTab = EMembershipTab::VIP;
    UpdateTabVisuals();
    SnapTo(1);
}

void MembershipUI::OnDestroy() {
    // Each subscription from OnCreate has its counterpart here; a new one there needs a line here
    // too, or the event would still target a destroyed screen.
    EventManager::Unsubscribe(GameEventType::MembershipActivated, this,
                              &MembershipUI::OnMembershipStatusChanged);
    EventManager::Unsubscribe(GameEventType::MembershipExpired, this,
                              &MembershipUI::OnMembershipStatusChanged);
    EventManager::Unsubscribe(GameEventType::MembershipRewardClaimed, this,
                              &MembershipUI::OnMembershipRewardClaimed);
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this,
                              &MembershipUI::OnIAPInitializedForOriginPrice);
    // The tween's completion callback uses this object, so it must not outlive it.
    if (_snapTween) _snapTween->Kill();
}

// The membership manager is fetched first because the product ids, cards and headers all read from
// it. The two asynchronous steps are started without waiting, so the screen is drawn immediately
// from the records in memory and corrected later by RefreshAll.
void MembershipUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _membership = Managers::Find<MembershipManager>();
    auto productOf = [this](int32_t index) {
        // A missing manager or row gives an empty id, which UpdateOriginPriceVisibility tests
        // before asking for a price.
        const MembershipDataSO* row = _membership ? _membership->GetMembershipDataByIndex(index) : nullptr;
        return row ? row->productId : std::string();
    };
    _model.VvipTimeLimitedProductId = productOf(MembershipManager::INDEX_VVIP_TIME_LIMITED);
    _model.VvipPermanentProductId = productOf(MembershipManager::INDEX_VVIP_PERMANENT);
    _model.VipTimeLimitedProductId = productOf(MembershipManager::INDEX_VIP_TIME_LIMITED);
    _model.VipPermanentProductId = productOf(MembershipManager::INDEX_VIP_PERMANENT);
    ProcessPendingPurchasesAsync().Forget();
    // The game stands still behind the screen.
    if (engine::Time::Scale() > 0) {
        // This runs only when time is moving. If something else has already stopped the game, the
        // restore flag is not set and Closed leaves that pause in place.
        _model.PreviousTimeScale = engine::Time::Scale();
        engine::Time::SetScale(0);
        _model.ShouldRestoreTimeScale = true;
    }
    SetUpCards();
    if (auto* dots = FeatureBadges::Find<MembershipBadges>()) dots->CheckMembershipRewardAvailability();
    ResyncSavedRecordAsync().Forget();
    // Layout is settled before SyncToScreenSize measures the screen rectangle, and the scroll is
    // reset only after the content has its two-page width.
    engine::UiLayout::RebuildNow(GetNode());
    SyncToScreenSize();
    if (_scrollView) _scrollView->SetNormalizedPosition(kHorizontal, 0);
    _model.LastNormalizedX = 0;
    // Every opening starts on the VVIP page, whichever page was left last, matching the scroll
    // position of 0 set above.
    _model.CurrentTab = EMembershipTab::VVIP;
    UpdateTabVisuals();
    UpdateRemainTimeDisplay();
    UpdateOriginPriceVisibility();
}

void MembershipUI::SetUpCards() {
    if (!_membership) return;
    using M = MembershipManager;
    // Each card receives its tier's time-limited row first and the permanent row second.
    if (_vvipCard)
        _vvipCard->Initialize(_membership->GetMembershipDataByIndex(M::INDEX_VVIP_TIME_LIMITED),
                              _membership->GetMembershipDataByIndex(M::INDEX_VVIP_PERMANENT));
    if (_vipCard)
        _vipCard->Initialize(_membership->GetMembershipDataByIndex(M::INDEX_VIP_TIME_LIMITED),
                             _membership->GetMembershipDataByIndex(M::INDEX_VIP_PERMANENT));
}

engine::Task<> MembershipUI::ProcessPendingPurchasesAsync() {
    auto store = Managers::Find<IAPManager>();
    // Pending purchases are passed on only when the store is ready; otherwise this opening skips
    // them.
    if (!store || !store->IsStoreInitialized()) co_return;
    store->ProcessPendingPurchases();
    co_await engine::RealDelayMs(kPendingPassWaitMs);
}

engine::Task<> MembershipUI::ResyncSavedRecordAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves || !_membership) co_return;
    auto record = co_await saves->LoadDataAsync<MembershipSaveDataType>(ESaveDataType::Membership);
    // The manager is checked again because the wait may have lasted many frames. Without a loaded
    // record the manager keeps what it has and nothing is redrawn.
    if (!record || !_membership) co_return;
    _membership->LoadFromSaveData(record.get());
    RefreshAll();
}

// The header pass runs before the price pass: the first may show a permanent offer's price, and
// the second hides it again if the manager reports that membership active.
void MembershipUI::RefreshAll() {
    if (_vvipCard) _vvipCard->UpdateUI();
    if (_vipCard) _vipCard->UpdateUI();
    UpdateRemainTimeDisplay();
    UpdateOriginPriceVisibility();
}

void MembershipUI::OnMembershipStatusChanged() {
    // A hidden screen ignores the event; Opened redraws everything anyway.
    if (!GetNode()->ActiveInHierarchy()) return;
    RefreshAll();
    if (auto* dots = FeatureBadges::Find<MembershipBadges>()) dots->CheckMembershipRewardAvailability();
}

void MembershipUI::OnIAPInitializedForOriginPrice() {
    if (GetNode()->ActiveInHierarchy()) UpdateOriginPriceVisibility();
}

void MembershipUI::UpdateTabVisuals() {
    // Highlights and arrows both derive from CurrentTab, so set that first and then call this.
    ShowWidget(_vvipTabSelected, _model.CurrentTab == EMembershipTab::VVIP);
    ShowWidget(_vipTabSelected, _model.CurrentTab == EMembershipTab::VIP);
    // Two pages: an arrow shows only where it leads, so none stands there doing nothing.
    if (_nextButton) _nextButton->GetNode()->SetActive(_model.CurrentTab == EMembershipTab::VVIP);
    if (_prevButton) _prevButton->GetNode()->SetActive(_model.CurrentTab == EMembershipTab::VIP);
}

void MembershipUI::UpdateRemainTimeDisplay() {
    if (!_membership) return;
    auto clock = Managers::Find<ServerTimeManager>();
    // Without a synced server clock an expiry cannot be judged, so the remaining times and the
    // permanent offers' prices are hidden rather than computed from an unreliable time.
    if (!clock || !clock->IsServerTimeSynced()) {
        for (const auto& text : {_vvipRemainText, _vipRemainText, _vvipOriginPriceText, _vipOriginPriceText})
            ShowWidget(text, false);
        ShowWidget(_vvipOriginPriceContainer, false);
        ShowWidget(_vipOriginPriceContainer, false);
        return;
    }
    UpdateTierHeader(MembershipManager::INDEX_VVIP_TIME_LIMITED, MembershipManager::INDEX_VVIP_PERMANENT,
                     _vvipRemainText, _vvipAlwaysActiveText, _vvipOriginPriceText, _vvipOriginPriceContainer);
    UpdateTierHeader(MembershipManager::INDEX_VIP_TIME_LIMITED, MembershipManager::INDEX_VIP_PERMANENT,
                     _vipRemainText, _vipAlwaysActiveText, _vipOriginPriceText, _vipOriginPriceContainer);
}

void MembershipUI::UpdateTierHeader(int32_t timeLimitedIndex, int32_t permanentIndex,
                                    const engine::Ref<engine::UiText>& remain,
                                    const engine::Ref<engine::UiText>& always,
                                    const engine::Ref<engine::UiText>& originPrice,
                                    const engine::Ref<engine::Node>& originContainer) {
    // Neither the clock nor _membership is checked here; UpdateRemainTimeDisplay has done so and
    // must stay the way in.
    const engine::DateTime now = Managers::Find<ServerTimeManager>()->NowUnscaled();
    const MembershipDataSO* timeLimited = _membership->GetMembershipDataByIndex(timeLimitedIndex);
    const MembershipDataSO* permanent = _membership->GetMembershipDataByIndex(permanentIndex);
    const ActiveMembershipData* timeLimitedRecord = RunningRecord(*_membership, timeLimited, now);
    ShowWidget(remain, timeLimitedRecord != nullptr);
    if (timeLimitedRecord && remain)
        remain->SetText(LocalizationManager::GetLocalizedTextFormat(
            "membership_remaining_days",
            std::max(0, static_cast<int>(std::ceil((timeLimitedRecord->ExpirationTime - now).TotalDays())))));
    const bool permanentRunning = RunningRecord(*_membership, permanent, now) != nullptr;
    ShowWidget(always, permanentRunning);
    // A running permanent membership takes precedence: its note is shown and its price disappears,
    // even if a time-limited one is running as well.
    if (permanentRunning) {
        if (always) always->SetText(LocalizationManager::GetLocalizedText("lkey_always_active"));
        ShowWidget(originPrice, false);
        ShowWidget(originContainer, false);
        return;
    }
    // The permanent one's price stands beside a running time-limited one.
    if (originPrice && permanent)
        ShowStorePrice(originPrice, originContainer, permanent->productId, timeLimitedRecord != nullptr);
}

void MembershipUI::UpdateOriginPriceVisibility() {
    if (!_membership) return;
    // This part only hides. Showing the permanent offer's price is left to UpdateTierHeader.
    if (_membership->IsMembershipActive(_model.VvipPermanentProductId)) {
        ShowWidget(_vvipOriginPriceText, false);
        ShowWidget(_vvipOriginPriceContainer, false);
    }
    if (_membership->IsMembershipActive(_model.VipPermanentProductId)) {
        ShowWidget(_vipOriginPriceText, false);
        ShowWidget(_vipOriginPriceContainer, false);
    }
    // A layout with neither of these widgets is finished here; with just one of them,
    // ShowStorePrice copes with the other being null.
    if (!_vvipTimeLimitedOriginPriceText && !_vvipTimeLimitedOriginPriceContainer) return;
    const bool current = _membership->IsMembershipActive(_model.VvipTimeLimitedProductId);
    // The regular VVIP time-limited price is wanted only while that membership is not active,
    // IsArkAdRemovalActive holds and the product id is known. Once the membership becomes active,
    // the next refresh hides it.
    ShowStorePrice(
        _vvipTimeLimitedOriginPriceText, _vvipTimeLimitedOriginPriceContainer,
        _model.VvipTimeLimitedProductId,
        !current && _membership->IsArkAdRemovalActive() && !_model.VvipTimeLimitedProductId.empty());
}

void MembershipUI::Update() {
    // The pages follow the screen's size, which a window may change while the screen is open.
    if (_screenSize && _screenSize->Size() != _syncedSize) SyncToScreenSize();
}

void MembershipUI::SyncToScreenSize() {
    engine::RectTransform* content = _scrollView ? _scrollView->content.Get() : nullptr;
    // Returning before _syncedSize is stored means Update tries again on later frames until all
    // the parts exist.
    if (!_screenSize || !_pageVvip || !_pageVip || !content) return;
    const engine::Vec2 size = _screenSize->Size();
    _syncedSize = size;
    _pageVvip->SetSizeDelta(size);
    _pageVip->SetSizeDelta(size);
    // The pages lie edge to edge. For a screen 1080 wide, VIP starts at x 1080 and the content is
    // 2160 wide, so scrolling from 0 to 1 moves exactly one page if the viewport has the screen's
    // width.
    _pageVip->SetAnchoredPosition({size.x, _pageVip->AnchoredPosition().y});
    content->SetSizeDelta({size.x * 2, content->spec.sizeDelta.y});
    content->SetAnchoredPosition({0, content->AnchoredPosition().y});
}

// The tier rectangles take the page's size, for layouts whose cards do not stretch with it.
void MembershipUI::SyncRectSize() {
    if (_pageVvip) {
        const engine::Vec2 size = _pageVvip->Size();
        for (auto* rect : {_RECT_VVIP.Get(), _RECT_VIP.Get()})
            if (rect) rect->SetSizeDelta(size);
    }
    SyncToScreenSize();
}

void MembershipUI::SnapTo(float target) {
    // A request during a running slide is dropped, not queued; the tab is then settled by
    // OnSnapEnded when that slide finishes.
    if (_model.IsSnapping || !_scrollView) return;
    _model.IsSnapping = true;
    _scrollView->StopMovement();
    if (_snapTween) _snapTween->Kill();
    engine::Ref<engine::ScrollView> scroll = _scrollView;
    // The start is read once and captured, so the tween's getter keeps returning the same value
    // while the scroll moves.
    const float from = scroll->NormalizedPosition().x;
    // The tween runs on unscaled time because Opened sets the time scale to zero; on scaled time
    // the page would not move.
    _snapTween = engine::Ref<engine::Tween>(engine::Tweens::To<float>(
                                                this, [from] { return from; },
                                                [scroll](const float& x) {
                                                    if (scroll) scroll->SetNormalizedPosition(kHorizontal, x);
                                                },
                                                target, _snapDuration)
                                                ->SetEase(engine::Ease::OutCubic)
                                                ->SetUnscaled()
                                                ->OnComplete(this, [this] { OnSnapEnded(true); }));
}

void MembershipUI::OnSnapEnded(bool completed) {
    _model.IsSnapping = false;
    const float x = _scrollView ? _scrollView->NormalizedPosition().x : 0;
    // The landed position decides, not the button pressed: 1 gives VIP and 0 gives VVIP, and a
    // slide cut short at 0.6 gives VIP.
    _model.CurrentTab = x >= kPageThreshold ? EMembershipTab::VIP : EMembershipTab::VVIP;
    UpdateTabVisuals();
    if (_scrollView) _scrollView->StopMovement();
    _model.LastNormalizedX = x;
}

void MembershipUI::OnCloseButtonClicked() {
    PlayClick();
    if (auto ui = UIManager::Find()) ui->Hide<MembershipUI>();
}

void MembershipUI::Closed(const UIParams& params) {
    // Closing in mid-slide stops the tween and settles the tab from the position reached, so
    // IsSnapping cannot stay set and block SnapTo at the next opening.
    if (_snapTween && _model.IsSnapping) {
        _snapTween->Kill();
        OnSnapEnded(false);
    }
    _model.IsSnapping = false;
    // Time is restarted only if Opened stopped it, and clearing the flag keeps a repeated close
    // from restarting it again.
    if (_model.ShouldRestoreTimeScale) {
        GameSpeedConstants::RestoreTimeScale();
        _model.ShouldRestoreTimeScale = false;
    }
    UIBase::Closed(params);
}

}  // namespace cb
