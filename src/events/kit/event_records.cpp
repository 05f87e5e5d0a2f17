/*
 * Stateless helpers, each of which returns a plain default or does nothing when the shop, profile,
 * wallet or device store it needs is absent.
 */
#include "events/kit/event_records.h"

#include "core/managers/managers.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "shop/shop_manager.h"

namespace cb::event_kit {

bool IsHeroSkinBox(const engine::Ref<ShopManager>& shop, int32_t rewardBoxId) {
    if (rewardBoxId < 1 || !shop) return false;
    SelectionBoxDataSO box;
    // The type is read only once the lookup has succeeded, so an unknown id is never judged by an
    // unfilled box.
    return shop->TryGetSkinSelectionBox(rewardBoxId, box) && box.boxType == ESelectionBoxType::HeroSkin;
}

void FillPlayerPart(DrawRecordBase& record) {
    record.level = 1;
    record.profile_border = 0;
    record.profile_icon = 0;
    if (auto player = Managers::Find<PlayerDataManager>()) {
        record.level = player->CurrentLevel;
        record.profile_border = player->EquippedFrameIndex;
        record.profile_icon = player->EquippedIconIndex;
    }
}

void EmptyCurrency(CurrencyManager* wallet, ECurrencyType type) {
    if (!wallet) return;
    // A balance of zero or below is left alone, so the change is always negative: 7 held gives -7.
    if (const int32_t balance = wallet->GetCurrency(type); balance > 0)
        wallet->ModifyCurrency(type, -balance, false, true);
}

bool ReadDeviceFlag(const char* key) {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    // Only a stored 1 reads as on; any other integer counts as off.
    return store && store->GetInt(key, 0) == 1;
}

void WriteDeviceFlag(const char* key, bool on) {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    if (!store) return;
    store->SetInt(key, on ? 1 : 0);
    store->Flush();
}

}  // namespace cb::event_kit
