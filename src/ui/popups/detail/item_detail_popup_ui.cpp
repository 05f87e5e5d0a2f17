/*
 * Fills the item detail popup from its first parameter, which may be a currency type, a currency
 * row or a profile icon. Opened clears the leftovers of the last opening, reads any amounts, draws
 * the item and starts the entrance animation. Both currency forms meet in UpdateItemDisplay, whose
 * steps all read _currentCurrencyData; a profile icon is drawn by its own method from the icon
 * record. Random boxes also get slots with their drop rates, which lengthen the content area.
 * Because one instance is reused, each path must undo what another may have hidden or added.
 */
#include "ui/popups/detail/item_detail_popup_ui.h"

#include <algorithm>

#include "core/assets/resource_utility.h"
#include "core/features/ark_mode.h"
#include "core/features/box_drop_rates.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/detail/acquisition_path_display_component.h"
#include "ui/popups/detail/item_drop_rate_slot.h"
#include "ui/widgets/rarity_label_component.h"

namespace cb {

REGISTER_SCREEN(ItemDetailPopupUI, "_contentRectTransform", "_popupContainer", "_backgroundCanvasGroup",
                "_backgroundButton", "_itemIcon", "_itemRarityIcon", "_itemNameText", "_itemDescriptionText",
                "_itemRarityLabel", "_itemQuantityText", "_acquisitionPathScrollContent");

namespace {

// Position 1 is the plain amount in the two-value form and the held amount in the three-value
// form.
constexpr size_t kHeldAndAmount = 1, kRequired = 2;
// Shares position 1 with the amounts. The type of the first parameter decides which reading
// applies.
constexpr size_t kProfileFrame = 1;
// Both prefixes are compared with the enumerator names of ECurrencyType, so renaming a box there
// would switch off its drop rates.
constexpr std::string_view kChipBoxPrefix = "RandomChip";
constexpr std::string_view kEquipmentBoxPrefix = "RandomEquipment";
constexpr std::string_view kHordeRouteKey = "route_swarm";
constexpr std::string_view kEnough = "#00FF00";
constexpr std::string_view kShort = "#FF0000";

// The order is part of the data format: weight i of a box belongs to entry i here. Reordering the
// list would put rates under the wrong rarity.
const std::vector<EChipRarityType> kRarities = {
    EChipRarityType::Common,    EChipRarityType::Uncommon, EChipRarityType::Rare,     EChipRarityType::Epic,
    EChipRarityType::Legendary, EChipRarityType::Mythic,   EChipRarityType::Transcend};

void ShowFrame(engine::UiImage* image, EChipRarityType rarity) {
    if (!image) return;
    // Activated each time because ShowProfileIconDetail may have hidden the frame. If the sprite
    // cannot be loaded, the image keeps its current one.
    image->GetNode()->SetActive(true);
    if (auto frame = ResourceUtility::LoadSprite(ResourceUtility::GetChipRarityFramePath(rarity)))
        image->SetSprite(frame->path);
}

}  // namespace

// The cb:: qualifier selects the free function; without it this method would call itself.
bool ItemDetailPopupUI::IsArkCurrency(ECurrencyType type) { return cb::IsArkCurrency(type); }

std::string ItemDetailPopupUI::LookUpOrKey(const std::string& key) {
    std::string text = UIText::Get(key);
    // Handing the key back lets callers pass plain text as well as a key, and keeps a missing
    // translation visible.
    return text.empty() ? key : text;
}

// ---------------------------------------------------------------- opening and closing

void ItemDetailPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // One instance serves every opening; each opening resets what the last one showed.
    uiOptions.isDestroyOnHide = false;
    // Starts invisible, so nothing flashes up before the entrance animation takes over scale and
    // alpha.
    if (_popupContainer) _popupContainer->SetLocalScale({0, 0});
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    if (_backgroundButton) _backgroundButton->OnClick(this, &ItemDetailPopupUI::ClosePopup);
}

void ItemDetailPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Must come before the parameters are read: ReadAmounts writes a value just when one was
    // given, so an old amount or price would otherwise survive.
    ResetForOpening();
    if (const auto* type = params.Get<ECurrencyType>(0)) {
        ReadAmounts(params);
        ShowItemDetail(*type);
    } else if (const auto* row = params.Get<const CurrencyDataSO*>(0); row && *row) {
        ReadAmounts(params);
        ShowItemDetail(*row);
    } else if (const auto* icon = params.Get<const ProfileIconRuntimeDataSO::IconData*>(0); icon && *icon) {
        _displayQuantity = 1;
        const auto* frame = params.Get<Sprite>(kProfileFrame);
        ShowProfileIconDetail(**icon, frame ? std::optional<Sprite>(*frame) : std::nullopt);
    }
    PlayOpenAnimation();
}

void ItemDetailPopupUI::ResetForOpening() {
    // Items that are not boxes never touch the slots, so those of an earlier box have to be
    // switched off here.
    for (auto& slot : _itemDropRateSlotList)
        if (slot) slot->GetNode()->SetActive(false);
    // Axis 1 is the height. StretchContentSize adds to the current height, so without this the
    // content would grow with every box opened.
    if (_contentRectTransform) _contentRectTransform->SetSizeWithCurrentAnchors(1, _defaultHeight);
    _displayQuantity.reset();
    _costCurrent.reset();
    _costRequired.reset();
}

// [type, amount] shows that amount; [type, held, required] shows the held amount against a price.
void ItemDetailPopupUI::ReadAmounts(const UIParams& params) {
    const int* held = params.Get<int>(kHeldAndAmount);
    const int* required = params.Get<int>(kRequired);
    // Held 3 and required 5 set the shown amount to 3 and the price to 3 of 5. If the third value
    // is not an int, the held amount is kept alone.
    if (params.Count() > kRequired && held && required) {
        _displayQuantity = *held;
        _costCurrent = *held;
        _costRequired = *required;
    } else if (params.Count() > kHeldAndAmount && held) {
        _displayQuantity = *held;
    }
}

void ItemDetailPopupUI::Closed(const UIParams& params) {
    // Stops an entrance that is still running, so that it does not go on animating a closed popup.
    if (_showSequence) _showSequence->Kill();
    UIBase::Closed(params);
}

void ItemDetailPopupUI::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void ItemDetailPopupUI::PlayOpenAnimation() {
    // Two running sequences would drive the same scale and alpha, so the old one ends before the
    // new one starts.
    if (_showSequence) _showSequence->Kill();
    _showSequence = engine::Ref<engine::Sequence>(UiTweens::PopupEntrance(
        this, _backgroundCanvasGroup.Get(), _popupContainer.Get(), _animationDuration));
}

// ---------------------------------------------------------------- the item

void ItemDetailPopupUI::ShowItemDetail(ECurrencyType type) {
    auto wallet = Managers::Find<CurrencyManager>();
    // Without a wallet, or without a row for this type, nothing is redrawn.
    if (const CurrencyDataSO* row = wallet ? wallet->GetCurrencyData(type) : nullptr) ShowItemDetail(row);
}

void ItemDetailPopupUI::ShowItemDetail(const CurrencyDataSO* currencyData) {
    // The pointer is kept, not a copy of the row, so the row must outlive its use by the update
    // methods.
    _currentCurrencyData = currencyData;
    UpdateItemDisplay();
}

void ItemDetailPopupUI::UpdateItemDisplay() {
    // UpdateItemIcon and ShowDropRates use the row without testing it and rely on this check.
    if (!_currentCurrencyData) return;
    UpdateItemIcon();
    UpdateItemName();
    UpdateItemQuantity();
    UpdateItemDescription();
    UpdateAcquisitionPaths();
    ShowDropRates();
}

void ItemDetailPopupUI::UpdateItemIcon() {
    if (!_itemIcon) return;
    const CurrencyDataSO& row = *_currentCurrencyData;
    if (!row.iconPath.empty()) {
        if (auto sprite = ResourceUtility::LoadSprite(row.iconPath)) _itemIcon->SetSprite(sprite->path);
        _itemIcon->color = engine::Color::White();
        if (_itemRarityLabel) {
            // Switched on again because a profile icon shown earlier hides the label.
            _itemRarityLabel->GetNode()->SetActive(true);
            _itemRarityLabel->Initialize(row.rarity);
        }
    }
    ShowFrame(_itemRarityIcon.Get(), row.rarity);
}

void ItemDetailPopupUI::UpdateItemName() {
    if (_itemNameText && _currentCurrencyData)
        _itemNameText->SetText(UIText::Get(_currentCurrencyData->currencyName));
}

std::string ItemDetailPopupUI::QuantityLabel() const {
    // The built-in label stands in when the lookup yields an empty text.
    std::string label = UIText::Get("ui_quantity");
    return label.empty() ? std::string(kQuantityFallback) : label;
}

void ItemDetailPopupUI::UpdateItemQuantity(bool) {
    if (!_itemQuantityText || !_currentCurrencyData) return;
    const ECurrencyType type = _currentCurrencyData->currencyType;
    int amount = 0;
    // An amount from the opener wins over the player's balance. Otherwise ark currencies are read
    // from ArkMode and all others from the wallet.
    if (_displayQuantity) {
        amount = *_displayQuantity;
    } else if (IsArkCurrency(type)) {
        auto* ark = Managers::FindAs<ArkMode>();
        if (!ark) return;
        amount = ark->GetCurrency(type);
    } else {
        auto wallet = Managers::Find<CurrencyManager>();
        if (!wallet) return;
        amount = wallet->GetCurrency(type);
    }
    // A price below 1 is not shown as a price, and the plain amount appears instead. Held 3 of
    // required 5 gives a red 3 followed by /5, while held 5 of 5 turns green. A negative held
    // amount is printed as 0, though the colour compares the real value.
    if (_costCurrent && _costRequired && *_costRequired >= 1) {
        const int held = *_costCurrent, required = *_costRequired;
        _itemQuantityText->SetText(
            UIText::Get("ui_required") + ": <color=" + std::string(held >= required ? kEnough : kShort) +
            ">" + std::to_string(std::max(held, 0)) + "</color>/" + std::to_string(std::max(required, 0)));
        return;
    }
    _itemQuantityText->SetText(QuantityLabel() + ": " + std::to_string(amount));
}

void ItemDetailPopupUI::UpdateItemDescription() {
    if (!_itemDescriptionText || !_currentCurrencyData) return;
    const std::string& key = _currentCurrencyData->description;
    // An empty key gets the general no-description text; a key without a translation is shown
    // itself.
    _itemDescriptionText->SetText(key.empty() ? UIText::Get(kNoDescriptionKey) : LookUpOrKey(key));
}

// ---------------------------------------------------------------- routes

void ItemDetailPopupUI::ClearRoutes() {
    if (!_acquisitionPathScrollContent) return;
    for (engine::Node* child : _acquisitionPathScrollContent->Children()) child->Destroy();
}

void ItemDetailPopupUI::AddRoute(const std::string& key, EAcquisitionRouteType type) {
    // The row is created directly under the scroll content, which is what lets ClearRoutes find it
    // again. A template that cannot be created adds no row.
    engine::Node* row = engine::TemplateLibrary::Main().Instantiate(_acquisitionPathDisplayPrefab,
                                                                    _acquisitionPathScrollContent.Get());
    if (!row) return;
    if (auto* path = row->GetComponent<AcquisitionPathDisplayComponent>()) path->SetupPath(key, type);
}

void ItemDetailPopupUI::UpdateAcquisitionPaths() {
    if (!_acquisitionPathScrollContent || _acquisitionPathDisplayPrefab.empty() || !_currentCurrencyData)
        return;
    // The rows of the previous item are still there in a reused popup, so they go first.
    ClearRoutes();
    const auto& paths = _currentCurrencyData->acquisitionPaths;
    const auto& routes = _currentCurrencyData->acquisitionRouteTypes;
    // Texts and routes are paired by index, and the shorter list sets the limit: three texts with
    // two route types give two rows.
    const size_t count = std::min(paths.size(), routes.size());
    for (size_t i = 0; i < count; ++i) AddRoute(paths[i], routes[i]);
}

// ---------------------------------------------------------------- drop rates

void ItemDetailPopupUI::ShowDropRates() {
    const std::string name(engine::EnumName(_currentCurrencyData->currencyType));
    // Currencies with neither prefix are not random boxes and leave slots and height as
    // ResetForOpening set them.
    if (name.starts_with(kChipBoxPrefix)) {
        ShowChipDropRates(name);
    } else if (name.starts_with(kEquipmentBoxPrefix)) {
        ShowEquipmentDropRates(name);
    }
}

namespace {
// Fills one slot per positive weight, packed from the first; how many were filled.
template <typename Fill>
int FillSlots(const std::vector<engine::Ref<ItemDropRateSlot>>& slots, const std::vector<int32_t>& weights,
              Fill fill) {
    // Summed in 64 bits, because several large 32-bit weights could overflow an int.
    int64_t sum = 0;
    for (int32_t w : weights) sum += w;
    const auto total = static_cast<float>(sum);
    int k = 0;
    for (size_t i = 0; i < weights.size() && i < kRarities.size(); ++i) {
        // Weights 0, 30, 70 fill the first slot with Uncommon at 0.3 and the second with Rare at
        // 0.7, and return 2. If every weight is 0, the loop skips them all and the division is
        // never reached.
        if (weights[i] <= 0) continue;
        if (static_cast<size_t>(k) < slots.size() && slots[static_cast<size_t>(k)])
            fill(*slots[static_cast<size_t>(k)], static_cast<float>(weights[i]) / total, kRarities[i]);
        // Counted even when no slot exists for the entry, so the result can be larger than the
        // number of slots.
        ++k;
    }
    return k;
}
}  // namespace

void ItemDetailPopupUI::ShowChipDropRates(const std::string& boxName) {
    const BoxDropRates* drops = Managers::FindAs<BoxDropRates>();
    const std::optional<BoxDropWeights> box = drops ? drops->ChipBoxWeights(boxName) : std::nullopt;
    // An unknown box, or no drop rate source, leaves the content at its default height.
    if (!box) return;
    const std::string icon = _currentCurrencyData->iconPath;
    StretchContentSize(FillSlots(_itemDropRateSlotList, box->weights,
                                 [&](ItemDropRateSlot& slot, float rate, EChipRarityType rarity) {
                                     slot.UseSlot(icon, rate, rarity);
                                 }));
}

void ItemDetailPopupUI::ShowEquipmentDropRates(const std::string& boxName) {
    const BoxDropRates* drops = Managers::FindAs<BoxDropRates>();
    const std::optional<BoxDropWeights> box = drops ? drops->EquipmentBoxWeights(boxName) : std::nullopt;
    if (!box) return;
    const std::string icon = _currentCurrencyData->iconPath;
    // Equipment slots also take the box's tier, which chip slots do without.
    const int tier = box->tier;
    StretchContentSize(FillSlots(_itemDropRateSlotList, box->weights,
                                 [&](ItemDropRateSlot& slot, float rate, EChipRarityType rarity) {
                                     slot.UseSlot(tier, icon, rate, rarity);
                                 }));
}

void ItemDetailPopupUI::StretchContentSize(int dropSlotIndex) {
    if (!_contentRectTransform) return;
    const int rows = dropSlotIndex / static_cast<int>(kDropRateSlotsPerRow) + 1;
    // Adds to the present height, so it belongs after ResetForOpening and once per opening; a
    // second call would stretch the content again.
    _contentRectTransform->SetSizeWithCurrentAnchors(
        1, _contentRectTransform->Size().y + _dropRateHeight * static_cast<float>(rows));
}

// Counts by each slot's own active flag, which ResetForOpening clears.
int ItemDetailPopupUI::ShownDropRateSlots() const {
    int shown = 0;
    for (const auto& slot : _itemDropRateSlotList)
        if (slot && slot->GetNode()->ActiveSelf()) ++shown;
    return shown;
}

// ---------------------------------------------------------------- profile icons

void ItemDetailPopupUI::ShowProfileIconDetail(const ProfileIconRuntimeDataSO::IconData& icon,
                                              std::optional<Sprite> frame) {
    if (_itemIcon) {
        // A sprite already held by the icon record is preferred, and the path is loaded when there
        // is none.
        std::optional<Sprite> picture =
            icon.iconSprite ? icon.iconSprite : ResourceUtility::LoadSprite(icon.iconPath);
        if (picture) _itemIcon->SetSprite(picture->path);
        _itemIcon->color = engine::Color::White();
    }
    if (_itemNameText) _itemNameText->SetText(UIText::Get(icon.iconNameKey));
    if (_itemDescriptionText) _itemDescriptionText->SetText(UIText::Get(icon.unlockDescriptionKey));
    if (_itemQuantityText) _itemQuantityText->SetText(QuantityLabel() + ": 1");
    // Hidden here for profile icons; UpdateItemIcon switches it back on for currencies.
    if (_itemRarityLabel) _itemRarityLabel->GetNode()->SetActive(false);
    if (_itemRarityIcon) {
        if (frame) _itemRarityIcon->SetSprite(frame->path);
        // The frame depends on the opener: without one the image is hidden, so the rarity frame of
        // an earlier item does not stay around the icon.
        _itemRarityIcon->GetNode()->SetActive(frame.has_value());
    }
    if (!_acquisitionPathScrollContent) return;
    // Cleared before the condition is tested, so an icon without a route does not keep the rows of
    // the last item.
    ClearRoutes();
    // Icons unlocked by a horde tier get a single row leading to the swarm route; other unlock
    // conditions leave the list empty.
    if (icon.unlockCondition == EProfileUnlockCondition::HordeTierUnlocked &&
        !_acquisitionPathDisplayPrefab.empty())
        AddRoute(std::string(kHordeRouteKey), EAcquisitionRouteType::Swarm);
}

}  // namespace cb
