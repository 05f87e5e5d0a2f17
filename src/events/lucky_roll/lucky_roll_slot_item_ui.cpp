#include "events/lucky_roll/lucky_roll_slot_item_ui.h"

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
#include "meta/skins/unit_skin_manager.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "shop/selection/screens/skin_selection_popup.h"
#include "shop/shop_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(LuckyRollSlotItemUI, "_selectionBadge", "_selectionBoxIcon", "_highlightVFX",
                   "_selectionRequiredVFX");

namespace {

constexpr std::string_view kSkinBoxDetailPopup = "SkinBoxDetailPopupUI";
constexpr std::string_view kItemDetailPopup = "ItemDetailPopupUI";

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void LuckyRollSlotItemUI::Awake() {
    if (_itemButton) _itemButton->OnClick(this, &LuckyRollSlotItemUI::OnItemClicked);
}

void LuckyRollSlotItemUI::OnDestroy() {
    if (_itemButton) _itemButton->onClick.DisconnectOwner(this);
}

void LuckyRollSlotItemUI::Setup(const RouletteProbability& slot) {
    Setup(slot.Index, slot.RewardType, slot.Amount, slot.IsSkinBox, slot.RewardBoxId, slot.SkinBoxName);
}

void LuckyRollSlotItemUI::Setup(int32_t slotIndex, ECurrencyType rewardType, int32_t amount, bool isSkinBox,
                                int32_t boxId, std::string boxName) {
    _slotIndex = slotIndex;
    _rewardType = rewardType;
    _rewardAmount = amount;
    _isSkinBox = isSkinBox;
    _rewardBoxId = boxId;
    _skinBoxName = std::move(boxName);
    _hasSelection = false;
    _selectedSkin = ECurrencyType::None;
    UpdateVisuals();
}

void LuckyRollSlotItemUI::UpdateVisuals() { _isSkinBox ? SetupSkinBoxVisuals() : SetupCurrencyVisuals(); }

std::string LuckyRollSlotItemUI::GetSelectionKey() const {
    return engine::Compose(kSelectionKeyFormat, _keyPrefix, _slotIndex);
}

void LuckyRollSlotItemUI::SetIcon(engine::UiImage* image, std::optional<std::string> spritePath) {
    if (!image) return;
    const bool shown = spritePath && !spritePath->empty();
    if (shown) {
        image->SetSprite(*spritePath);
        image->color = engine::Color::White();
    }
    image->GetNode()->SetActive(shown);
}

void LuckyRollSlotItemUI::SetRarityFrameOf(ECurrencyType currency) {
    if (!_rarityBackground) return;
    const CurrencyDataSO* data = ItemDisplayComponent::LoadCurrencyData(currency);
    if (!data) return;
    if (auto frame = ResourceUtility::LoadSprite(ResourceUtility::GetChipRarityFramePath(data->rarity)))
        _rarityBackground->SetSprite(frame->path);
}

void LuckyRollSlotItemUI::SetupCurrencyVisuals() {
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

void LuckyRollSlotItemUI::SetupSkinBoxVisuals() {
    if (auto stored = TryGetSavedSelection(GetSelectionKey())) {
        _hasSelection = true;
        _selectedSkin = *stored;
    }
    _hasSelection ? ShowChosenLook() : ShowNeedsChoiceLook();
}

void LuckyRollSlotItemUI::ShowNeedsChoiceLook() {
    ShowSelectionRequiredVFX();
    if (_itemIcon) _itemIcon->GetNode()->SetActive(false);
    if (_amountText) _amountText->GetNode()->SetActive(false);
    SetShown(_selectionBadge.Get(), true);
    auto shop = Managers::Find<ShopManager>();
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

// A unit skin shows its own picture; any other skin its currency's icon.
void LuckyRollSlotItemUI::ShowChosenLook() {
    HideSelectionRequiredVFX();
    SetShown(_selectionBadge.Get(), false);
    if (_selectionBoxIcon) _selectionBoxIcon->GetNode()->SetActive(false);
    std::optional<std::string> iconPath;
    SelectionBoxDataSO box;
    auto shop = Managers::Find<ShopManager>();
    auto unitSkins = Managers::Find<UnitSkinManager>();
    if (shop && unitSkins && shop->TryGetSkinSelectionBox(_rewardBoxId, box) &&
        box.boxType == ESelectionBoxType::UnitSkin) {
        auto group = unitSkins->GetSkinGroupByCurrencyType(_selectedSkin);
        if (group && !group->empty())
            if (auto sprite = ResourceUtility::GetUnitSkinIcon(group->front()->unitSkinId))
                iconPath = sprite->path;
    }
    if (!iconPath)
        if (auto sprite = ResourceUtility::GetCurrencyIcon(_selectedSkin)) iconPath = sprite->path;
    SetIcon(_itemIcon.Get(), iconPath);
    if (_amountText) {
        _amountText->SetText("1");
        _amountText->GetNode()->SetActive(true);
    }
    SetRarityFrameOf(_selectedSkin);
}

void LuckyRollSlotItemUI::ShowHighlight() { SetShown(_highlightVFX.Get(), true); }
void LuckyRollSlotItemUI::HideHighlight() { SetShown(_highlightVFX.Get(), false); }
void LuckyRollSlotItemUI::ShowSelectionRequiredVFX() { SetShown(_selectionRequiredVFX.Get(), true); }
void LuckyRollSlotItemUI::HideSelectionRequiredVFX() { SetShown(_selectionRequiredVFX.Get(), false); }

void LuckyRollSlotItemUI::OnItemClicked() {
    if (_isSkinBox)
        ShowSkinSelectionAsync().Forget();
    else
        ShowDetailPopup();
}

void LuckyRollSlotItemUI::ShowDetailPopup() {
    if (!UIManager::Find()) return;
    ScreenRegistry::ShowByName(IsSkinBoxType(_rewardType) ? kSkinBoxDetailPopup : kItemDetailPopup,
                               UIParams{_rewardType, static_cast<int>(_rewardAmount)});
}

engine::Task<std::optional<ECurrencyType>> LuckyRollSlotItemUI::ShowSkinSelectionAsync() {
    if (!_isSkinBox) co_return std::nullopt;
    auto ui = UIManager::Find();
    SkinSelectionPopup* popup = ui ? ui->Show<SkinSelectionPopup>() : nullptr;
    if (!popup) co_return std::nullopt;
    engine::Ref<LuckyRollSlotItemUI> self(this);
    const std::string key = GetSelectionKey();
    const std::optional<ECurrencyType> picked =
        co_await popup->ShowAndGetSelectionAsync(_rewardBoxId, _slotIndex);
    if (!self || !picked) co_return picked;
    SaveSelection(key, *picked);
    _selectedSkin = *picked;
    _hasSelection = true;
    UpdateVisuals();
    OnSkinSelected.Emit(_slotIndex, *picked);
    co_return picked;
}

void LuckyRollSlotItemUI::SaveSelection(const std::string& key, ECurrencyType skin) {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    if (!store) return;
    store->SetString(key, engine::EnumName(skin));
    store->Flush();
}

std::optional<ECurrencyType> LuckyRollSlotItemUI::TryGetSavedSelection(const std::string& key) {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    if (!store || !store->HasKey(key)) return std::nullopt;
    const std::string text = store->GetString(key);
    if (text.empty()) return std::nullopt;
    auto skin = engine::ParseEnum<ECurrencyType>(text);
    if (!skin || !engine::IsDefined(*skin)) return std::nullopt;
    return skin;
}

void LuckyRollSlotItemUI::ClearSelection(int32_t slotIndex, const std::string& keyPrefix) {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    const std::string key = engine::Compose(kSelectionKeyFormat, keyPrefix, slotIndex);
    if (!store || !store->HasKey(key)) return;
    store->DeleteKey(key);
    store->Flush();
}

}  // namespace cb
