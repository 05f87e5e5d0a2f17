/*
 * Turns a cumulative-recharge provider into a ladder of slots, a gauge and a claim flow. Opened
 * takes the provider from its parameters, connects to its progress signal, builds one slot per
 * tier and then refreshes; later signals only refresh what stands. Slots are kept highest tier
 * first while the provider lists the lowest first, and the gauge and the focus search both count
 * on that reversal. State is asked of the provider each time and not cached. The gauge and the
 * scroll position come from laid-out rectangles, so both force a layout before they measure.
 */
#include "events/half_anniversary/half_anniversary_mileage_popup.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "core/assets/sprite.h"
#include "core/data/profile_catalogue.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/half_anniversary/half_anniversary_ui_utils.h"
#include "meta/quests/content_unlock_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(HalfAnniversaryMileagePopupUI, "_titleImage", "_balanceIcon", "_rewardScroll",
                "_gaugeFillImage");
REGISTER_COMPONENT(HalfAnniversaryMileageSlotComponent, "_giftBoxIcon", "_requiredCurrencyIcon",
                   "_rewardFrameImage", "_rewardFrameButton", "_rewardIconRoot", "_rewardIconImage",
                   "_rewardIconButton", "_gaugeNode", "_claimableHighlight", "_claimButton");
REGISTER_COMPONENT(CumulativeRechargeGaugeNode, "_reachedHighlight");

namespace {

// The tier's id fills the placeholder, so tier 3 has its red dot at
// "Lobby.HalfAnniversary.Cumulative.3".
constexpr const char* kTierNodeFormat = "Lobby.HalfAnniversary.Cumulative.{0}";

using FrameData = ProfileFrameRuntimeDataSO::FrameData;
using IconData = ProfileIconRuntimeDataSO::IconData;

// A currency without a sprite turns the image off, so it can't go on showing the icon of an
// earlier call.
void ShowIcon(engine::UiImage* image, ECurrencyType currency) {
    if (!image) return;
    const auto sprite = HalfAnniversaryUIUtils::LoadCurrencySprite(currency);
    if (sprite) image->SetSprite(sprite->path);
    image->SetEnabled(sprite.has_value());
}

}  // namespace

// ---------------------------------------------------------------- a tier's mark on the gauge

void CumulativeRechargeGaugeNode::Setup(ECurrencyType currencyType, int32_t amount, bool reached) {
    if (_itemDisplay) _itemDisplay->SetupItem(currencyType, amount);
    SetReached(reached);
}

void CumulativeRechargeGaugeNode::SetReached(bool reached) {
    if (_reachedHighlight) _reachedHighlight->SetActive(reached);
}

// Looked up on each call and may be null; UpdateGaugeFill checks it before measuring.
engine::RectTransform* CumulativeRechargeGaugeNode::Rect() const {
    return GetNode()->GetComponent<engine::RectTransform>();
}

// ---------------------------------------------------------------- a tier

void HalfAnniversaryMileageSlotComponent::Setup(const CumulativeRechargeTier& tier,
                                                ICumulativeRechargeProvider* provider) {
    // The tier is copied into the slot, while the provider is a borrowed pointer that has to
    // outlive it. Everything below reads these two, so they are set first.
    _tier = tier;
    _provider = provider;
    if (!_provider) return;
    // The mark starts unlit whatever the balance; the Refresh that ends Setup gives it its real
    // state.
    if (_gaugeNode) _gaugeNode->Setup(_provider->BalanceCurrency(), tier.RequiredAmount, false);
    if (_requiredAmountText) _requiredAmountText->SetText(engine::Compose("{0:N0}", tier.RequiredAmount));
    ShowIcon(_requiredCurrencyIcon.Get(), _provider->BalanceCurrency());
    if (_claimButton) {
        // Clearing first keeps a second Setup from leaving two handlers on the button. It drops
        // every listener, not only this slot's.
        _claimButton->onClick.Clear();
        _claimButton->OnClick(this, &HalfAnniversaryMileageSlotComponent::OnClaimClicked);
    }
    HalfAnniversaryUIUtils::InitializeRedDot(_giftBoxIcon ? _giftBoxIcon->GetNode() : GetNode(),
                                             engine::Compose(kTierNodeFormat, tier.Id));
    BuildRewards();
    BuildProfileRewards();
    Refresh();
}

void HalfAnniversaryMileageSlotComponent::OnDestroy() {
    if (_claimButton) _claimButton->onClick.DisconnectOwner(this);
}

// Asks the provider on every call, so the answer follows the balance and the claims. A slot that
// was never set up reads as Locked and can't be claimed.
ECumulativeRewardState HalfAnniversaryMileageSlotComponent::State() const {
    return _provider && _tier ? _provider->GetState(*_tier) : ECumulativeRewardState::Locked;
}

// Needs _tier to be set, as Setup does before calling. Items of an earlier Setup are destroyed
// first, so rewards don't pile up in the container.
void HalfAnniversaryMileageSlotComponent::BuildRewards() {
    for (auto& item : _rewardItems)
        if (item) item->GetNode()->DestroyImmediate();
    _rewardItems.clear();
    if (!_rewardContainer || _rewardItemTemplate.Empty()) return;
    for (const CumulativeRewardEntry& reward : _tier->Rewards) {
        engine::Node* node = _rewardItemTemplate.Instantiate(_rewardContainer.Get());
        auto* item = node ? node->GetComponent<ItemDisplayComponent>() : nullptr;
        // An instance without the display component is of no use here and is removed, or it would
        // stay in the container as an empty cell.
        if (!item) {
            if (node) node->DestroyImmediate();
            continue;
        }
        item->SetupItem(reward.Type, reward.Amount);
        _rewardItems.emplace_back(item);
    }
}

// A tier may also give a profile frame and an icon; each shows only when the tier names one.
void HalfAnniversaryMileageSlotComponent::BuildProfileRewards() {
    // Without the unlock manager both catalogues are null: the frame and icon nodes are still
    // shown or hidden by the tier's ids, but they get no sprite and their buttons no action.
    auto unlocks = Managers::Find<ContentUnlockManager>();
    const ProfileFrameRuntimeDataSO* frames = unlocks ? unlocks->GetProfileFrameData() : nullptr;
    const ProfileIconRuntimeDataSO* icons = unlocks ? unlocks->GetProfileIconData() : nullptr;
    if (_rewardFrameImage) {
        _rewardFrameImage->GetNode()->SetActive(_tier->RewardFrameId > 0);
        const FrameData* frame =
            frames && _tier->RewardFrameId > 0 ? frames->GetFrameByIndex(_tier->RewardFrameId) : nullptr;
        if (frame) AssignSpriteAsync(_rewardFrameImage, frame->frameSprite, frame->framePath).Forget();
        // Called with a null entry too, which strips the button of the action it had for an
        // earlier tier.
        BindDetailButton(_rewardFrameButton.Get(), frame);
    }
    if (_rewardIconRoot) _rewardIconRoot->SetActive(_tier->RewardProfileId > 0);
    const IconData* icon =
        icons && _tier->RewardProfileId > 0 ? icons->GetIconByIndex(_tier->RewardProfileId) : nullptr;
    if (icon && _rewardIconImage)
        AssignSpriteAsync(_rewardIconImage, icon->iconSprite, icon->iconPath).Forget();
    BindDetailButton(_rewardIconButton.Get(), icon);
}

// A template because frames and icons are unrelated types; the same popup is opened for either,
// with the entry's typed pointer as its parameter. The handler keeps that raw pointer, so the
// catalogue entry must live as long as the connection.
template <class Entry>
void HalfAnniversaryMileageSlotComponent::BindDetailButton(engine::Button* button, const Entry* entry) {
    if (!button) return;
    button->onClick.Clear();
    if (!entry) return;
    button->onClick.Connect(this, [entry] {
        AudioUtils::PlayButtonClick(1);
        ScreenRegistry::ShowByName("FrameDescriptionPopupUI", UIParams{entry});
    });
}

// Takes its arguments by value, so the task owns what it works on and doesn't depend on the
// caller's variables. A preloaded sprite wins over the path; with neither, the image keeps what it
// shows.
engine::Task<> HalfAnniversaryMileageSlotComponent::AssignSpriteAsync(engine::Ref<engine::UiImage> image,
                                                                      std::optional<Sprite> preloaded,
                                                                      std::string path) {
    if (!image) co_return;
    if (!preloaded && !path.empty()) preloaded = ResourceUtility::LoadSprite(path);
    if (preloaded && image) image->SetSprite(preloaded->path);
}

// Reads the state once and drives every visual from it, so highlight, dimming, mark and gift box
// can't disagree. It builds nothing and can run on each progress signal.
void HalfAnniversaryMileageSlotComponent::Refresh() {
    if (!_provider || !_tier) return;
    const ECumulativeRewardState state = State();
    if (_claimableHighlight) _claimableHighlight->SetActive(state == ECumulativeRewardState::Claimable);
    for (auto& dim : _claimedDimObjects)
        if (dim) dim->SetActive(state == ECumulativeRewardState::Claimed);
    // Claimed counts as reached as well, so the mark stays lit after the reward is taken.
    if (_gaugeNode) _gaugeNode->SetReached(state != ECumulativeRewardState::Locked);
    const std::string& box =
        state == ECumulativeRewardState::Claimed ? _giftBoxClaimedSprite : _giftBoxActiveSprite;
    if (_giftBoxIcon && !box.empty()) _giftBoxIcon->SetSprite(box);
}

// The frame and icon of a tier are the manager's to grant; the popup lists what reached the wallet.
void HalfAnniversaryMileageSlotComponent::OnClaimClicked() {
    // The button is not disabled for locked or claimed tiers, so the state is checked at the
    // click. This is also what turns away a second click after a successful claim.
    if (!_provider || !_tier || State() != ECumulativeRewardState::Claimable) return;
    CumulativeClaimResult result;
    // Claim does the paying and fills the result; on false no popup appears.
    if (!_provider->Claim(_tier->Id, result)) return;
    // Redraws this slot before the reward popup opens, even if no progress signal comes.
    Refresh();
    auto ui = UIManager::Find();
    if (auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr)
        popup->ShowAlreadyClaimedRewards(result.Obtained, result.GrantedChips, result.GrantedEquipments,
                                         UIText::Get("congratulations"),
                                         RewardClaimPopupUI::DefaultDescription(), nullptr);
}

// ---------------------------------------------------------------- the popup

void HalfAnniversaryMileagePopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &HalfAnniversaryMileagePopupUI::OnCloseClicked);
    if (_chargeButton) _chargeButton->OnClick(this, &HalfAnniversaryMileagePopupUI::OnChargeClicked);
}

// Both the provider and the buttons hold connections to this popup, and they are cut here so that
// none calls it once it is gone.
void HalfAnniversaryMileagePopupUI::OnDestroy() {
    Unsubscribe();
    for (auto* button : {_closeButton.Get(), _chargeButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
}

void HalfAnniversaryMileagePopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Must come before _provider is replaced, since Unsubscribe works on the old pointer; the
    // other way round, the former provider would keep its connection.
    Unsubscribe();
    ICumulativeRechargeProvider* const* given = params.Get<ICumulativeRechargeProvider*>(0);
    _provider = given ? *given : nullptr;
    if (!_provider) return;
    _provider->ProgressChanged().Connect(this, &HalfAnniversaryMileagePopupUI::RefreshUI);
    ApplyLocalizedTitleSprite();
    // Slots come before RefreshUI, which fills in their state and measures their marks for the
    // gauge.
    BuildSlots();
    RefreshUI();
    ScrollAfterLayoutAsync().Forget();
}

void HalfAnniversaryMileagePopupUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Unsubscribe();
}

// Leaves _provider set, so closing and then destroying the popup disconnects twice, and the
// provider has to be alive both times.
void HalfAnniversaryMileagePopupUI::Unsubscribe() {
    if (_provider) _provider->ProgressChanged().DisconnectOwner(this);
}

// One frame on, the slots stand where the layout puts them.
engine::Task<> HalfAnniversaryMileagePopupUI::ScrollAfterLayoutAsync() {
    // The popup may be destroyed during the wait. The reference is tested afterwards, and a wait
    // that did not complete ends the task before that.
    engine::Ref<HalfAnniversaryMileagePopupUI> self(this);
    if (!co_await engine::Quietly(engine::NextFrame())) co_return;
    if (self) ScrollToFocusSlot();
}

void HalfAnniversaryMileagePopupUI::ApplyLocalizedTitleSprite() {
    if (!_titleImage) return;
    std::string code = LocalizationManager::GetCurrentLanguageCultureCode();
    // Lower-casing lets "KO" match too; the whole code must equal "ko" to get the Korean title.
    // The unsigned char parameter matters because tolower is undefined for negative values.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string& sprite = code == KoreanCultureCode ? _titleSpriteKorean : _titleSpriteOther;
    if (!sprite.empty()) _titleImage->SetSprite(sprite);
}

void HalfAnniversaryMileagePopupUI::BuildSlots() {
    // Old slots go at once rather than later, because RefreshUI measures the layout in the same
    // call and leftovers would push the new slots out of place. The second pass removes slot
    // children of the container that _slots did not hold.
    for (auto& slot : _slots)
        if (slot) slot->GetNode()->DestroyImmediate();
    _slots.clear();
    DestroyChildrenNow(_slotContainer.Get(), [](engine::Node* child) {
        return child->GetComponent<HalfAnniversaryMileageSlotComponent>() != nullptr;
    });
    if (!_slotContainer || _slotTemplate.Empty()) return;
    const std::vector<CumulativeRechargeTier>& tiers = _provider->Tiers();
    // Walks the tiers backwards so the highest is instantiated first. With three tiers, _slots[0]
    // is tier index 2 and _slots[2] is tier index 0.
    for (auto tier = tiers.rbegin(); tier != tiers.rend(); ++tier) {
        engine::Node* node = _slotTemplate.Instantiate(_slotContainer.Get());
        auto* slot = node ? node->GetComponent<HalfAnniversaryMileageSlotComponent>() : nullptr;
        if (!slot) {
            if (node) node->DestroyImmediate();
            continue;
        }
        node->SetName("Tier" + std::to_string(tier->Id));
        slot->Setup(*tier, _provider);
        _slots.emplace_back(slot);
    }
}

// Also the handler of the progress signal. The balance is read once, so the text and the gauge
// show the same number.
void HalfAnniversaryMileagePopupUI::RefreshUI() {
    if (!_provider) return;
    const int32_t balance = _provider->Balance();
    if (_balanceText) _balanceText->SetText(engine::Compose("{0:N0}", balance));
    ShowIcon(_balanceIcon.Get(), _provider->BalanceCurrency());
    for (auto& slot : _slots)
        if (slot) slot->Refresh();
    UpdateGaugeFill(balance);
}

// Both rectangles must be in the same space; UpdateGaugeFill passes world rectangles. With a fill
// whose bottom is at 100 and height is 400, a node centred at 300 gives (300 - 100) / 400 = 0.5.
// Nodes beyond either end are clamped.
float HalfAnniversaryMileagePopupUI::GetNodeFillRatio(const engine::Rect& fill, const engine::Rect& node) {
    if (fill.h <= 0) return 0;
    return std::clamp((node.Center().y - fill.Bottom()) / fill.h, 0.0f, 1.0f);
}

// Linear between consecutive nodes by the balance between their needs; it stops at the highest node.
float HalfAnniversaryMileagePopupUI::FillFor(
    int32_t balance, const std::vector<std::pair<int32_t, std::optional<float>>>& tiers) {
    // The first stretch runs from balance 0 at fill 0. With needs 100 at height 0.2 and 300 at
    // 0.6, a balance of 50 gives 0.1, 200 gives 0.2 + 0.4 * 0.5 = 0.4, and 500 stays at 0.6.
    int32_t prevAmount = 0;
    float prevFill = 0, fill = 0;
    for (const auto& [need, height] : tiers) {
        // prevAmount and prevFill are left alone, so the next stretch spans the gap from the last
        // tier that had a node.
        if (!height) continue;
        if (balance < need) {
            // Once a tier is passed, the balance is at least prevAmount, so a need above the
            // balance is above prevAmount too. The 1.0 branch therefore takes a negative balance
            // and a need of zero or less; it keeps the division from meeting zero.
            float t = need > prevAmount
                          ? static_cast<float>(balance - prevAmount) / static_cast<float>(need - prevAmount)
                          : 1.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            fill = prevFill + (*height - prevFill) * t;
            break;
        }
        prevAmount = need;
        prevFill = *height;
        fill = *height;
    }
    return std::clamp(fill, 0.0f, 1.0f);
}

void HalfAnniversaryMileagePopupUI::UpdateGaugeFill(int32_t balance) {
    if (!_gaugeFillImage || _slots.empty()) return;
    // The marks stand where the slots were laid out; a popup just built has laid out nothing yet.
    engine::UiLayout::RebuildNow(GetNode());
    auto* fillRect = _gaugeFillImage->GetNode()->GetComponent<engine::RectTransform>();
    if (!fillRect) return;
    const engine::Rect fill = fillRect->WorldRect();
    // GetNodeFillRatio would answer 0 for every node on a flat rectangle; leaving here keeps the
    // gauge as it was.
    if (fill.h <= 0) return;
    const std::vector<CumulativeRechargeTier>& tiers = _provider->Tiers();
    std::vector<std::pair<int32_t, std::optional<float>>> heights;
    for (size_t i = 0; i < tiers.size() && i < _slots.size(); ++i) {
        // Pairs tiers, lowest first, with slots, highest first: of three slots, tier 0 takes
        // _slots[2]. This relies on BuildSlots having made one slot per tier.
        const auto& slot = _slots[_slots.size() - 1 - i];
        CumulativeRechargeGaugeNode* node = slot ? slot->GaugeNode() : nullptr;
        std::optional<float> height;
        if (node && node->Rect()) height = GetNodeFillRatio(fill, node->Rect()->WorldRect());
        heights.emplace_back(tiers[i].RequiredAmount, height);
    }
    _gaugeFillImage->fillAmount = FillFor(balance, heights);
}

// The lowest claimable tier, else the lowest locked one; none once every tier is claimed.
HalfAnniversaryMileageSlotComponent* HalfAnniversaryMileagePopupUI::FindFocusSlot() const {
    // Reverse iteration starts at the lowest tier. A claimable one ends the search at once, while
    // the first locked one is only remembered, as a claimable tier may still follow.
    HalfAnniversaryMileageSlotComponent* lowestLocked = nullptr;
    for (auto slot = _slots.rbegin(); slot != _slots.rend(); ++slot) {
        if (!*slot) continue;
        const ECumulativeRewardState state = (*slot)->State();
        if (state == ECumulativeRewardState::Claimable) return slot->Get();
        if (state == ECumulativeRewardState::Locked && !lowestLocked) lowestLocked = slot->Get();
    }
    return lowestLocked;
}

void HalfAnniversaryMileagePopupUI::ScrollToFocusSlot() {
    if (!_rewardScroll || _slots.empty() || !_rewardScroll->content) return;
    // A scroll view without a viewport of its own is measured by its own rectangle.
    auto* viewport = _rewardScroll->viewport
                         ? _rewardScroll->viewport.Get()
                         : _rewardScroll->GetNode()->GetComponent<engine::RectTransform>();
    HalfAnniversaryMileageSlotComponent* focus = FindFocusSlot();
    auto* focusRect = focus ? focus->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
    if (!viewport || !focusRect) return;
    engine::UiLayout::RebuildNow(GetNode());
    const engine::Rect content = _rewardScroll->content->WorldRect();
    const engine::Rect view = viewport->WorldRect();
    const float scrollable = content.h - view.h;
    // Content that fits the view has nowhere to scroll, and the division below would be by zero or
    // a negative number.
    if (scrollable <= 0) return;
    const float centre = focusRect->WorldRect().Center().y;
    // Distance from the content's top to the slot's centre, less half a view so the slot lands in
    // the middle, as a share of the scrollable height. With content 1000 high from 0, a view of
    // 400 and a centre at 700, it is (1000 - 700 - 200) / 600, about 0.17. A centre at 950 gives
    // -0.25, clamped to the top.
    const float fromTop = (content.h + content.Bottom() - centre - view.h * HalfViewport) / scrollable;
    // Ends any movement under way, which would otherwise carry the list off the position set next.
    _rewardScroll->StopMovement();
    // The normalized position counts from the bottom, 1 being the top, hence the inversion: 0.17
    // from the top becomes 0.83.
    _rewardScroll->SetNormalizedPosition(1, 1 - std::clamp(fromTop, 0.0f, 1.0f));
}

void HalfAnniversaryMileagePopupUI::OnCloseClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<HalfAnniversaryMileagePopupUI>();
}

// This popup is not hidden here, so while it stays open a changed balance reaches it through the
// progress signal.
void HalfAnniversaryMileagePopupUI::OnChargeClicked() {
    AudioUtils::PlayButtonClick(1);
    ScreenRegistry::ShowByName("GemShopPopup");
}

}  // namespace cb
