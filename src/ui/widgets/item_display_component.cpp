/*
 * Fills an item cell from a currency type, an amount and the currency's data row, then answers its
 * clicks. SetupItem stores the three values first, and the refresh methods draw from those stored
 * values, so UpdateUI can redraw without new arguments. Clicks pass from the button through
 * OnClicked to the signals and, if wanted, to one of three detail popups. The doubled-reward badge
 * and the special box glow are switched separately from the icon and amount.
 */
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/special_box_effect.h"

#include "core/assets/resource_utility.h"
#include "core/features/lucky_special_boxes.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/tmp_text_change_extensions.h"

namespace cb {

REGISTER_COMPONENT(ItemDisplayComponent, "_itemButton", "_itemIcon", "_itemCountText", "_doubleRewardOverlay",
                   "_itemRarityBackground");

namespace {
constexpr std::string_view kItemDetailPopup = "ItemDetailPopupUI";
constexpr std::string_view kSkinBoxDetailPopup = "SkinBoxDetailPopupUI";
constexpr std::string_view kLuckyBoxDetailPopup = "LuckyDungeonSpecialBoxDetailPopupUI";

// The service is looked up on each call, and without it no type counts as a lucky box.
bool IsLuckySpecialBox(ECurrencyType type) {
    auto* dungeon = Managers::FindAs<LuckySpecialBoxes>();
    return dungeon && dungeon->IsLuckySpecialBox(type);
}
}  // namespace

void ItemDisplayComponent::Awake() {
    if (_itemButton) _itemButton->OnClick(this, &ItemDisplayComponent::OnClicked);
}

// The badge is switched off on each setup, so a reused cell doesn't carry it over to the next
// item; a caller that wants it must call SetDoubleRewardDisplay afterwards.
void ItemDisplayComponent::SetupItem(ECurrencyType currencyType, int amount,
                                     const CurrencyDataSO* currencyData) {
    _currencyType = currencyType;
    _amount = amount;
    // Only the pointer is kept, so the row must stay alive as long as the cell may refresh. Null
    // is allowed and clears the pictures.
    _currencyData = currencyData;
    RefreshIcon();
    RefreshAmount();
    SetDoubleRewardDisplay(false);
    // Without a template name the box lookup is skipped as well.
    if (!_specialBoxEffectPrefab.empty()) SetSpecialBoxEffect(IsLuckySpecialBox(currencyType));
}

void ItemDisplayComponent::SetupItem(ECurrencyType currencyType, int amount) {
    SetupItem(currencyType, amount, LoadCurrencyData(currencyType));
}

const CurrencyDataSO* ItemDisplayComponent::LoadCurrencyData(ECurrencyType type) {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet ? wallet->GetCurrencyData(type) : nullptr;
}

void ItemDisplayComponent::UpdateUI() {
    RefreshIcon();
    RefreshAmount();
}

// A reused cell must not keep the last item's pictures: without a row or an icon the icon and the
// frame are cleared.
void ItemDisplayComponent::RefreshIcon() {
    if (!_itemIcon) return;
    if (!_currencyData || _currencyData->iconPath.empty()) {
        _itemIcon->SetSprite("");
        if (_itemRarityBackground) _itemRarityBackground->SetSprite("");
        return;
    }
    if (auto sprite = ResourceUtility::LoadSprite(_currencyData->iconPath)) {
        _itemIcon->SetSprite(sprite->path);
        _itemIcon->color = engine::Color::White();
    }
    if (auto frame =
            ResourceUtility::LoadSprite(ResourceUtility::GetChipRarityFramePath(_currencyData->rarity)))
        if (_itemRarityBackground) {
            _itemRarityBackground->SetSprite(frame->path);
            _itemRarityBackground->color = engine::Color::White();
        }
}

void ItemDisplayComponent::RefreshAmount() {
    if (!_itemCountText) return;
    // The text's whole node is switched, and while the count is hidden its text is left stale;
    // SetShowCountText refreshes it when the count returns.
    _itemCountText->GetNode()->SetActive(_showCountText);
    if (_showCountText) _itemCountText->SetText(std::to_string(_amount));
}

void ItemDisplayComponent::UpdateAmount(int newAmount) {
    _amount = newAmount;
    RefreshAmount();
}

// Without animation or a text to animate this falls back to the plain update. Otherwise the count
// runs from previousAmount, or from the stored amount if none is given: a cell at 10 updated to 15
// runs from 10, or from 3 if 3 is passed.
void ItemDisplayComponent::UpdateAmount(int newAmount, bool animate, std::optional<int> previousAmount) {
    if (!animate || !_itemCountText) {
        UpdateAmount(newAmount);
        return;
    }
    // The start value must be read before _amount is overwritten. The new amount is stored at
    // once, so GetAmount and clicks report it while the text is still running.
    const int from = previousAmount.value_or(_amount);
    _amount = newAmount;
    TMPTextChangeExtensions::PlayHeroPowerChangeAnimation(_itemCountText.Get(), static_cast<int64_t>(from),
                                                          static_cast<int64_t>(newAmount));
}

engine::Vec2 ItemDisplayComponent::GetIconWorldPosition() const {
    return _itemIcon ? _itemIcon->GetNode()->Position() : GetNode()->Position();
}

void ItemDisplayComponent::SetInteractable(bool interactable) {
    // The flag is kept beside the button's own state because OnClicked is public and can be called
    // without the button.
    _isInteractable = interactable;
    if (_itemButton) _itemButton->SetInteractable(interactable);
}

void ItemDisplayComponent::SetShowCountText(bool show) {
    _showCountText = show;
    RefreshAmount();
}

void ItemDisplayComponent::OnClicked() {
    if (!_isInteractable) return;
    // The signal goes out whether or not the popup is wanted, so a screen that turns the popup off
    // still hears the click.
    OnItemClicked.Emit(_currencyType, _amount);
    if (_showDetailPopupOnClick) ShowDetailPopup();
}

void ItemDisplayComponent::ShowDetailPopup() {
    OnItemDetailRequested.Emit(_currencyType, _amount);
    // A box's detail lists what it can give.
    std::string_view popup = IsSkinBoxType(_currencyType)       ? kSkinBoxDetailPopup
                             : IsLuckySpecialBox(_currencyType) ? kLuckyBoxDetailPopup
                                                                : kItemDetailPopup;
    ScreenRegistry::ShowByName(popup, UIParams{_currencyType, _amount});
}

void ItemDisplayComponent::SetDoubleRewardDisplay(bool show) {
    if (_doubleRewardOverlay) _doubleRewardOverlay->SetActive(show);
}

// Scales the badge up and back, by default to 1.2 in 0.18 s and to 1 in 0.12 s, so the awaiting
// caller resumes after about 0.3 s. The badge stays visible afterwards, and without a badge the
// task ends at once.
engine::Task<> ItemDisplayComponent::PlayDoubleIconBounceAsync() {
    if (!_doubleRewardOverlay) co_return;
    engine::Node* badge = _doubleRewardOverlay.Get();
    badge->SetActive(true);
    engine::Sequence* bounce = engine::Tweens::MakeSequence(this);
    bounce->Append(engine::Tweens::ScaleTo(badge, {_doubleIconPopUpScale, _doubleIconPopUpScale},
                                           _doubleIconPopUpDuration)
                       ->SetEase(engine::Ease::OutBack));
    bounce->Append(engine::Tweens::ScaleTo(badge, {1, 1}, _doubleIconReturnDuration));
    // Unscaled time lets the bounce run, and the awaiting caller go on, even while game time is
    // stopped.
    bounce->SetUnscaled();
    co_await bounce->AsTask();
}

void ItemDisplayComponent::SetSpecialBoxEffect(bool show) {
    special_box_effect::Show(_specialBoxEffectInstance, _specialBoxEffectPrefab, GetNode(), show);
}

void SetupOrHide(ItemDisplayComponent* display, ECurrencyType type, int amount) {
    if (!display) return;
    if (amount < 1) {
        // A hidden cell keeps its former type and amount, since SetupItem isn't reached.
        display->GetNode()->SetActive(false);
        return;
    }
    display->GetNode()->SetActive(true);
    display->SetupItem(type, amount, ItemDisplayComponent::LoadCurrencyData(type));
}

const engine::UiImage* ItemDisplayComponent::ShownRewardPicture() const { return _itemIcon.Get(); }
const engine::UiText* ItemDisplayComponent::ShownRewardAmountText() const { return _itemCountText.Get(); }

}  // namespace cb
