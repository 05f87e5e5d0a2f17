/*
 * Runs the chests, counters and item lists of the shop tab. Init wires the buttons, draws the
 * costs, subscribes to currency and chip changes, loads the shop rows and fills both grids from
 * them. Afterwards the two events drive the Refresh methods, while the items redraw themselves. A
 * chest button leads through OpenChestAsync to the gacha service and then to the result popup,
 * with _chestOpening barring a second opening meanwhile. Clean ends the subscriptions and also
 * runs on destruction.
 */
#include "modes/vanguard/screens/vanguard_shop_panel.h"

#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "meta/chips/chip.h"
#include "modes/vanguard/screens/vanguard_gacha_rate_popup.h"
#include "modes/vanguard/screens/vanguard_shop_item.h"
#include "modes/vanguard/vanguard_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(VanguardShopPanel, "_standardRateButton", "_specialRateButton", "_standardPityButton",
                   "_specialPityButton", "_standardGridContainer", "_specialGridContainer",
                   "_standardItemTemplate", "_specialItemTemplate");

namespace {

constexpr float kToastSeconds = 2;
// The price shown while the chest service is missing.
constexpr int32_t kFallbackOpenCost = 100;
// The order must match the texts in _chipCounters, since RefreshChipCounters pairs them by index:
// slot 0 is Rare, slot 4 is Transcend.
constexpr EChipRarityType kCountedRarities[] = {EChipRarityType::Rare, EChipRarityType::Epic,
                                                EChipRarityType::Legendary, EChipRarityType::Mythic,
                                                EChipRarityType::Transcend};

// Looked up afresh on each call and null when the manager is missing, so callers need a fallback:
// RefreshCostTexts shows kFallbackOpenCost and RefreshChipCounters shows 0.
VanguardChipGachaService* Gacha() {
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    return manager ? manager->ChipGacha() : nullptr;
}

// Tests a range of enum values with both ends included, so it depends on the chest currencies
// standing together in ECurrencyType. A currency inserted between these two would count as a chest
// currency too.
bool IsChestCurrency(ECurrencyType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(ECurrencyType::VanguardStandardDS) &&
           value <= static_cast<int32_t>(ECurrencyType::VanguardSpecialKey);
}

}  // namespace

void VanguardShopPanel::WireChest(const engine::Ref<engine::Button>& button, EVanguardChestType chest,
                                  ECurrencyType pay, const char* badge) {
    if (!button) return;
    button->onClick.Clear();
    // Chest and currency are captured by value because the click comes long after this call has
    // returned.
    button->onClick.Connect(this, [this, chest, pay] {
        AudioUtils::PlayButtonClick();
        OpenChestAsync(chest, pay).Forget();
    });
    RedDotComponent* dot = RedDotComponent::GetOrAdd(button->GetNode());
    // The id is set before registering, so the dot registers under this button's own badge.
    dot->SetNodeID(badge);
    dot->RegisterToManager();
}

void VanguardShopPanel::Init() {
    WireChest(_standardDSButton, EVanguardChestType::Standard, ECurrencyType::VanguardStandardDS,
              "Lobby.Vanguard.Shop.StandardGacha.DS");
    WireChest(_standardKeyButton, EVanguardChestType::Standard, ECurrencyType::VanguardStandardKey,
              "Lobby.Vanguard.Shop.StandardGacha.Key");
    WireChest(_specialDSButton, EVanguardChestType::Special, ECurrencyType::VanguardSpecialDS,
              "Lobby.Vanguard.Shop.SpecialGacha.DS");
    WireChest(_specialKeyButton, EVanguardChestType::Special, ECurrencyType::VanguardSpecialKey,
              "Lobby.Vanguard.Shop.SpecialGacha.Key");
    // Both rate buttons open the same popup; the chest in the parameters tells it which one was
    // pressed.
    for (auto [button, chest] : {std::pair{_standardRateButton, EVanguardChestType::Standard},
                                 std::pair{_specialRateButton, EVanguardChestType::Special}})
        if (button) {
            button->onClick.Clear();
            button->onClick.Connect(this, [chest] {
                AudioUtils::PlayButtonClick();
                ScreenRegistry::ShowByName("VanguardGachaRatePopup", UIParams{chest});
            });
        }
    // The callback of either pity button refreshes both of them.
    if (_standardPityButton)
        _standardPityButton->Setup(EVanguardChestType::Standard, [this] { RefreshPity(); });
    if (_specialPityButton) _specialPityButton->Setup(EVanguardChestType::Special, [this] { RefreshPity(); });
    RefreshPity();
    RefreshCostTexts();
    // Unsubscribing first keeps a repeated Init from handling each event twice. It also means that
    // removing a handler that was never added has to be harmless.
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &VanguardShopPanel::OnCurrencyChanged);
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &VanguardShopPanel::OnCurrencyChanged);
    EventManager::Unsubscribe(GameEventType::VanguardChipChanged, this, &VanguardShopPanel::OnChipChanged);
    EventManager::Subscribe(GameEventType::VanguardChipChanged, this, &VanguardShopPanel::OnChipChanged);
    // Runs before the items are built, so that a unit already due is in the stock when they first
    // read it.
    if (engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>())
        manager->CheckShopAdCharge();
    // Must come before the grids, which both read _shopList.
    LoadShopRows();
    BuildGrid(_standardGridContainer, _standardItemTemplate, false);
    BuildGrid(_specialGridContainer, _specialItemTemplate, true);
    RefreshChipCounters();
}

void VanguardShopPanel::LoadShopRows() {
    _shopList.clear();
    // Rows are copied out of the loaded resources and null entries skipped. If nothing is found
    // the list stays empty, a warning is logged and both grids end up without items.
    if (engine::Ref<ResourceManager> resources = Managers::Find<ResourceManager>())
        for (const auto& row : resources->LoadAllResourcesInFolder<VanguardShopDataSO>(ShopSOFolder))
            if (row) _shopList.push_back(*row);
    if (_shopList.empty()) engine::Log::Warn("[VanguardShopPanel] 상점 SO를 찾지 못함: {}", ShopSOFolder);
    // Stable, so rows that share an index keep their loading order: indexes 3, 1, 3 become 1, 3, 3
    // with the first 3 still ahead of the second.
    engine::StableSort(_shopList, [](const auto& a, const auto& b) { return a.index < b.index; });
}

// The special grid sells the special stones, the standard grid everything else.
void VanguardShopPanel::BuildGrid(const engine::Ref<engine::Node>& container, const engine::TemplateRef& item,
                                  bool special) {
    if (!container || item.Empty()) return;
    // Whatever the container held goes first, so building again does not list the items twice.
    for (engine::Node* child : container->Children()) child->Destroy();
    for (const VanguardShopDataSO& row : _shopList) {
        // The two calls, with special false and true, put each row in exactly one grid. A
        // VanguardSpecialDS row compares true, so it is skipped when special is false and made
        // when it is true.
        if ((row.productType == ECurrencyType::VanguardSpecialDS) != special) continue;
        engine::Node* made = item.Instantiate(container.Get());
        if (!made) continue;
        made->SetName("Item" + std::to_string(row.index));
        if (auto* shopItem = made->GetComponent<VanguardShopItem>()) shopItem->Setup(row);
    }
}

// Can run more than once, by a direct call and again from OnDestroy. The items already made are
// not affected by clearing the list, as each holds its own copy of its row.
void VanguardShopPanel::Clean() {
    _shopList.clear();
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &VanguardShopPanel::OnCurrencyChanged);
    EventManager::Unsubscribe(GameEventType::VanguardChipChanged, this, &VanguardShopPanel::OnChipChanged);
}

void VanguardShopPanel::OnDestroy() { Clean(); }

void VanguardShopPanel::RefreshPity() {
    if (_standardPityButton) _standardPityButton->Refresh();
    if (_specialPityButton) _specialPityButton->Refresh();
}

void VanguardShopPanel::RefreshCostTexts() {
    VanguardChipGachaService* gacha = Gacha();
    auto cost = [gacha](EVanguardChestType chest, ECurrencyType pay) {
        return std::to_string(gacha ? gacha->GetOpenCost(chest, pay) : kFallbackOpenCost);
    };
    if (_standardDSCostText)
        _standardDSCostText->SetText(cost(EVanguardChestType::Standard, ECurrencyType::VanguardStandardDS));
    if (_specialDSCostText)
        _specialDSCostText->SetText(cost(EVanguardChestType::Special, ECurrencyType::VanguardSpecialDS));
    // The key price is a fixed text, unlike the stone costs, which are asked of the service.
    if (_standardKeyCostText) _standardKeyCostText->SetText("1");
    if (_specialKeyCostText) _specialKeyCostText->SetText("1");
}

void VanguardShopPanel::RefreshChipCounters() {
    VanguardChipGachaService* gacha = Gacha();
    // Stops at the shorter of the two lists, so a layout with only three texts shows Rare, Epic
    // and Legendary.
    for (size_t i = 0; i < _chipCounters.size() && i < std::size(kCountedRarities); ++i)
        if (_chipCounters[i])
            _chipCounters[i]->SetText(
                std::to_string(gacha ? gacha->GetRemainingDrawableCount(kCountedRarities[i]) : 0));
}

void VanguardShopPanel::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    // Changes to other currencies cannot alter what a chest shows, so they cause no redraw. The
    // chip counters are left out as well; they follow OnChipChanged.
    if (!IsChestCurrency(data.CurrencyType)) return;
    RefreshPity();
    RefreshCostTexts();
}

void VanguardShopPanel::OnChipChanged() {
    RefreshChipCounters();
    RefreshPity();
}

// One opening at a time; a chest that cannot be paid ends quietly (the wallet tells the player).
engine::Task<> VanguardShopPanel::OpenChestAsync(EVanguardChestType chest, ECurrencyType pay) {
    // Drops a second click while an opening is still waiting, so one chest is not requested twice.
    // The flag is shared by all four chest buttons.
    if (_chestOpening) co_return;
    _chestOpening = true;
    engine::Ref<VanguardShopPanel> self(this);
    // Resets the flag on every way out, including the early returns and an exception; a path that
    // left it set would block all later openings. The panel is held through a Ref and tested, so
    // nothing is written if it was destroyed during the wait.
    struct Clear {
        engine::Ref<VanguardShopPanel> panel;
        ~Clear() {
            if (panel) panel->_chestOpening = false;
        }
    } clear{self};
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    VanguardChipGachaService* gacha = manager ? manager->ChipGacha() : nullptr;
    if (!gacha) co_return;
    // Checked before the chest is requested: with no chip left to draw, the player gets a message
    // and no opening is started.
    if (!gacha->HasAnyDrawableChip()) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("vanguard_chip_all_owned"),
                                kToastSeconds, ToastType::Default);
        co_return;
    }
    std::optional<VanguardChipEntries> entries = co_await gacha->OpenChestSetAsync(chest, pay);
    // The panel may have been destroyed during the wait, so self is tested before the member calls
    // further down. No entries, or an empty set, means there is no result to show.
    if (!self || !entries || entries->empty()) co_return;
    std::vector<Chip> chips;
    // Each entry becomes one chip; entries that yield none are skipped, and if that leaves nothing
    // the popup is not shown.
    for (const VanguardChipPoolEntry* entry : *entries)
        if (std::shared_ptr<Chip> chip = VanguardChipFactory::ToChip(entry, 1)) chips.push_back(*chip);
    if (chips.empty()) co_return;
    ScreenRegistry::ShowByName("VanguardGachaResultPopup", UIParams{chest, chips});
    RefreshPity();
    RefreshCostTexts();
}

}  // namespace cb
