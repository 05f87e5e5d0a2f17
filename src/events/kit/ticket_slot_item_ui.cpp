/*
 * Draws one roulette slot and keeps the player's skin choice for it on the device. Setup stores
 * the slot's data, forgets the choice held in memory and redraws; for a skin box the redraw reads
 * the saved choice back and picks the chosen or the needs-a-choice look. A click opens the skin
 * popup for a box and a detail popup for any other slot. A confirmed skin is saved, drawn and then
 * signalled. The key prefix has to be set before Setup, since the redraw builds the key from it.
 */
#include "events/kit/ticket_slot_item_ui.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "events/kit/roulette_wheel.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "shop/selection/screens/skin_selection_popup.h"
#include "shop/shop_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

namespace {

constexpr std::string_view kSkinBoxDetailPopup = "SkinBoxDetailPopupUI";
constexpr std::string_view kItemDetailPopup = "ItemDetailPopupUI";

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void TicketSlotItemUI::Awake() {
    if (_itemButton) _itemButton->OnClick(this, &TicketSlotItemUI::OnItemClicked);
}

void TicketSlotItemUI::OnDestroy() {
    if (_itemButton) _itemButton->onClick.DisconnectOwner(this);
}

void TicketSlotItemUI::Setup(const RouletteProbability& slot) {
    Setup(slot.Index, slot.RewardType, slot.Amount, slot.IsSkinBox, slot.RewardBoxId, slot.SkinBoxName);
}

void TicketSlotItemUI::Setup(int32_t slotIndex, ECurrencyType rewardType, int32_t amount, bool isSkinBox,
                             int32_t boxId, std::string boxName) {
    _slotIndex = slotIndex;
    _rewardType = rewardType;
    _rewardAmount = amount;
    _isSkinBox = isSkinBox;
    _rewardBoxId = boxId;
    _skinBoxName = std::move(boxName);
    // The same component can be set up again for another slot; without this reset a box with
    // nothing saved would show the skin of the slot before.
    _hasSelection = false;
    _selectedSkin = ECurrencyType::None;
    UpdateVisuals();
}

void TicketSlotItemUI::UpdateVisuals() { _isSkinBox ? SetupSkinBoxVisuals() : SetupCurrencyVisuals(); }

std::string TicketSlotItemUI::GetSelectionKey() const {
    // Prefix "wheel" and slot 3 give "wheel_slot_3"; ClearSelection composes the same format, so
    // the two must stay in step.
    return engine::Compose(kSelectionKeyFormat, _keyPrefix, _slotIndex);
}

void TicketSlotItemUI::SetIcon(engine::UiImage* image, std::optional<std::string> spritePath) {
    if (!image) return;
    // A missing path and an empty one both hide the image, so a slot set up again doesn't keep an
    // old picture.
    const bool shown = spritePath && !spritePath->empty();
    if (shown) {
        image->SetSprite(*spritePath);
        image->color = engine::Color::White();
    }
    image->GetNode()->SetActive(shown);
}

void TicketSlotItemUI::SetRarityFrameOf(ECurrencyType currency) {
    if (!_rarityBackground) return;
    const CurrencyDataSO* data = ItemDisplayComponent::LoadCurrencyData(currency);
    // A currency without data, or a frame that fails to load, leaves the frame already shown.
    if (!data) return;
    if (auto frame = ResourceUtility::LoadSprite(ResourceUtility::GetChipRarityFramePath(data->rarity)))
        _rarityBackground->SetSprite(frame->path);
}

void TicketSlotItemUI::SetupCurrencyVisuals() {
    // Switches off whatever an earlier skin-box look left on before the plain reward is drawn.
    SetShown(_selectionBadge.Get(), false);
    if (_selectionBoxIcon) _selectionBoxIcon->GetNode()->SetActive(false);
    HideSelectionRequiredVFX();
    auto icon = ResourceUtility::GetCurrencyIcon(_rewardType);
    SetIcon(_itemIcon.Get(), icon ? std::optional(icon->path) : std::nullopt);
    if (_amountText) {
        _amountText->SetText(std::to_string(_rewardAmount));
        _amountText->GetNode()->SetActive(true);
    }
    SetRarityFrameOf(_rewardType);
}

void TicketSlotItemUI::SetupSkinBoxVisuals() {
    // A saved choice overrides the one in memory; when nothing is saved, a choice made since Setup
    // still counts, as when there is no store to write to.
    if (auto stored = TryGetSavedSelection(GetSelectionKey())) {
        _hasSelection = true;
        _selectedSkin = *stored;
    }
    _hasSelection ? ShowChosenLook() : ShowNeedsChoiceLook();
}

void TicketSlotItemUI::ShowNeedsChoiceLook() {
    ShowSelectionRequiredVFX();
    if (_itemIcon) _itemIcon->GetNode()->SetActive(false);
    if (_amountText) _amountText->GetNode()->SetActive(false);
    SetShown(_selectionBadge.Get(), true);
    auto shop = Managers::Find<ShopManager>();
    // Without the shop the box's icon and frame stay as they were, while the badge and effect
    // above already ask for a choice.
    if (!_selectionBoxIcon || !shop) return;
    SelectionBoxDataSO box;
    if (!shop->TryGetSkinSelectionBox(_rewardBoxId, box)) {
        _selectionBoxIcon->GetNode()->SetActive(false);
        return;
    }
    auto icon = ResourceUtility::GetSelectionBoxIcon(box.boxType);
    SetIcon(_selectionBoxIcon.Get(), icon ? std::optional(icon->path) : std::nullopt);
    if (_rarityBackground)
        if (auto frame = ResourceUtility::LoadSprite(ResourceUtility::GetChipRarityFramePath(box.boxRarity)))
            _rarityBackground->SetSprite(frame->path);
}

void TicketSlotItemUI::ShowChosenLook() {
    HideSelectionRequiredVFX();
    SetShown(_selectionBadge.Get(), false);
    if (_selectionBoxIcon) _selectionBoxIcon->GetNode()->SetActive(false);
    const std::optional<std::string> iconPath = ChosenSkinIcon();
    SetIcon(_itemIcon.Get(), iconPath);
    if (_amountText) {
        // A chosen skin reads as one piece, whatever amount the slot's row carries.
        _amountText->SetText("1");
        _amountText->GetNode()->SetActive(true);
    }
    SetRarityFrameOf(_selectedSkin);
}

std::optional<std::string> TicketSlotItemUI::ChosenSkinIcon() const {
    auto sprite = ResourceUtility::GetCurrencyIcon(_selectedSkin);
    return sprite ? std::optional(sprite->path) : std::nullopt;
}

void TicketSlotItemUI::ShowHighlight() { SetShown(_highlightVFX.Get(), true); }
void TicketSlotItemUI::HideHighlight() { SetShown(_highlightVFX.Get(), false); }
void TicketSlotItemUI::ShowSelectionRequiredVFX() { SetShown(_selectionRequiredVFX.Get(), true); }
void TicketSlotItemUI::HideSelectionRequiredVFX() { SetShown(_selectionRequiredVFX.Get(), false); }

void TicketSlotItemUI::OnItemClicked() {
    if (_isSkinBox)
        ShowSkinSelectionAsync().Forget();
    else
        ShowDetailPopup();
}

void TicketSlotItemUI::ShowDetailPopup() {
    if (!UIManager::Find()) return;
    // A slot that isn't a selection box can still pay out a skin-box currency, so the popup is
    // chosen by the reward's type and not by _isSkinBox.
    ScreenRegistry::ShowByName(IsSkinBoxType(_rewardType) ? kSkinBoxDetailPopup : kItemDetailPopup,
                               UIParams{_rewardType, static_cast<int>(_rewardAmount)});
}

engine::Task<std::optional<ECurrencyType>> TicketSlotItemUI::ShowSkinSelectionAsync() {
    if (!_isSkinBox) co_return std::nullopt;
    auto ui = UIManager::Find();
    SkinSelectionPopup* popup = ui ? ui->Show<SkinSelectionPopup>() : nullptr;
    if (!popup) co_return std::nullopt;
    engine::Ref<TicketSlotItemUI> self(this);
    // Built before the wait, so the choice is saved under the prefix and slot in force when the
    // popup opened.
    const std::string key = GetSelectionKey();
    const std::optional<ECurrencyType> picked =
        co_await popup->ShowAndGetSelectionAsync(_rewardBoxId, _slotIndex);
    // A closed popup yields no pick and changes nothing. If the slot is gone, the pick still goes
    // back to the caller but isn't saved.
    if (!self || !picked) co_return picked;
    // Saved ahead of UpdateVisuals, which reads the store again: with an older skin still stored,
    // the redraw would put that one back over the new pick.
    SaveSelection(key, *picked);
    _selectedSkin = *picked;
    _hasSelection = true;
    UpdateVisuals();
    // Emitted last, so listeners that ask the slot find the new skin and HasSelection() true.
    OnSkinSelected.Emit(_slotIndex, *picked);
    co_return picked;
}

void TicketSlotItemUI::SaveSelection(const std::string& key, ECurrencyType skin) {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    if (!store) return;
    // Stored by enumerator name, so renumbering the currencies keeps saved choices valid, while
    // renaming one drops them.
    store->SetString(key, engine::EnumName(skin));
    store->Flush();
}

std::optional<ECurrencyType> TicketSlotItemUI::TryGetSavedSelection(const std::string& key) {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    if (!store || !store->HasKey(key)) return std::nullopt;
    const std::string text = store->GetString(key);
    if (text.empty()) return std::nullopt;
    auto skin = engine::ParseEnum<ECurrencyType>(text);
    // Parsing alone isn't enough: the value must also be a declared currency, or the slot counts
    // as not chosen.
    if (!skin || !engine::IsDefined(*skin)) return std::nullopt;
    return skin;
}

void TicketSlotItemUI::ClearSelection(int32_t slotIndex, const std::string& keyPrefix) {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    const std::string key = engine::Compose(kSelectionKeyFormat, keyPrefix, slotIndex);
    if (!store || !store->HasKey(key)) return;
    // Touches the store alone; a slot already on screen keeps its choice in memory until its next
    // Setup.
    store->DeleteKey(key);
    store->Flush();
}

}  // namespace cb
