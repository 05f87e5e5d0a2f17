// The skin choice of a selection-box item, through the shop's selection popup.
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "events/event_shop/event_shop_item_ui.h"
#include "shop/selection/screens/skin_selection_popup.h"
#include "ui/framework/ui_manager.h"

namespace cb {

// A pick is kept on the device for the item; a cancel forgets any earlier pick.
engine::Task<> EventShopItemUI::HandleSelectionBoxIconClickAsync() {
    if (!_data || _data->productType != EProductType::SelectionBox) co_return;
    auto ui = UIManager::Find();
    SkinSelectionPopup* popup = ui ? ui->Show<SkinSelectionPopup>() : nullptr;
    if (!popup) co_return;
    engine::Ref<EventShopItemUI> self(this);
    const std::optional<ECurrencyType> picked =
        co_await popup->ShowAndGetSelectionAsync(_data->rewardBoxId, _data->itemID);
    if (!self) co_return;
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    const std::string key = SelectionKey(_data->itemID);
    if (picked) {
        if (settings) {
            settings->SetString(key, engine::EnumName(*picked));
            settings->Flush();
        }
        _selectedCurrency = *picked;
        _hasSelection = true;
    } else {
        if (settings && settings->HasKey(key)) {
            settings->DeleteKey(key);
            settings->Flush();
        }
        _selectedCurrency = ECurrencyType::None;
        _hasSelection = false;
    }
    DrawStoredSelection();
}

}  // namespace cb
