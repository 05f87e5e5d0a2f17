// The cells of the rewards popup: what is shown for each reward and granted item, in which order,
// and what a tap on each opens.
#include <algorithm>

#include "engine/scene/node.h"
#include "engine/signals/signal.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"
#include "player/currency/currency_families.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/reward_tiles.h"
#include "ui/popups/special_box_reward_payload.h"
#include "ui/widgets/item_display_component.h"

namespace cb {
namespace {

// Opened through the registry by name, so this code needs no include of that screen's class.
constexpr std::string_view kItemDetailPopup = "ItemDetailPopupUI";

// The wallet resolves these tokens into the chips and gear that the popup lists on their own.
bool IsRandomToken(ECurrencyType type) { return IsRandomChipType(type) || IsRandomEquipmentType(type); }

// The set compares pointers, so an item counts as held when it is the same shared object, not one
// with equal contents.
template <typename T>
bool Holds(const std::set<std::shared_ptr<T>>& set, const std::shared_ptr<T>& item) {
    return set.count(item) > 0;
}

}  // namespace

// Destroys the holder, which is the cell's parent, and the cell goes with it. Destroying the cell
// alone would leave an empty slot in the list. A cell that is already gone is skipped, and both
// lists end up empty.
void RewardClaimPopupUI::ClearCells() {
    for (auto& cell : _itemDisplayComponents)
        if (cell) {
            cell->OnItemClicked.DisconnectOwner(this);
            cell->GetNode()->Parent()->Destroy();
        }
    for (auto& cell : _otherComponents)
        if (cell) cell->Parent()->Destroy();
    _itemDisplayComponents.clear();
    _otherComponents.clear();
}

// Lays out the list in a fixed order: currencies, chips, gear, modules, vanguard modules, then
// what the special box gave. Cells are appended to the content, so the order of these loops is the
// order on screen.
void RewardClaimPopupUI::RebuildCells() {
    if (!_scrollContent || _currencyItemPrefab.empty()) return;
    ClearCells();
    for (const auto& [type, amount] : _rewards)
        if (amount >= 1 && !IsRandomToken(type)) AddCurrencyCell(type, amount, false);
    const SpecialBoxRewardPayload* special = _specialBoxPayload.get();
    for (const auto& chip : _generatedChips)
        if (!special || !Holds(special->chips, chip)) AddChipCell(chip, false);
    for (const auto& equipment : _generatedEquipments)
        if (!special || !Holds(special->equipments, equipment)) AddEquipmentCell(equipment, false);
    for (const ArkModuleDataSO* module : _generatedModules) AddModuleCell(module);
    for (const VanguardModuleDataSO* module : _generatedVanguardModules) AddVanguardModuleCell(module);
    if (special) {
        for (const auto& [type, amount] : special->currencies)
            if (amount >= 1) AddCurrencyCell(type, amount, true);
        for (const auto& equipment : special->equipments) AddEquipmentCell(equipment, true);
        for (const auto& chip : special->chips) AddChipCell(chip, true);
    }
    // Comes after the last cell is added, because the popup's size depends on how many there are.
    SizeToCells();
    ScrollToTopNextFrameAsync().Forget();
}

namespace {
// Each cell sits in a holder that the list lays out, so that its entrance may move it.
engine::Node* Holder(engine::Node* content) {
    engine::Node* holder = content->AddChild("Reward");
    holder->AddComponent<engine::RectTransform>();
    return holder;
}
// Returns the cell, whose parent is a new holder; ClearCells relies on that parent. An empty
// prefab name adds nothing, and a template that cannot be made takes its holder away again, so no
// blank slot remains.
engine::Node* Instantiate(const std::string& prefab, engine::Node* content) {
    if (prefab.empty()) return nullptr;
    engine::Node* holder = Holder(content);
    engine::Node* cell = engine::TemplateLibrary::Main().Instantiate(prefab, holder);
    if (!cell) holder->Destroy();
    return cell;
}
}  // namespace

ItemDisplayComponent* RewardClaimPopupUI::AddCurrencyCell(ECurrencyType type, int32_t amount,
                                                          bool specialBox) {
    engine::Node* node = Instantiate(_currencyItemPrefab, _scrollContent.Get());
    auto* cell = node ? node->GetComponent<ItemDisplayComponent>() : nullptr;
    if (!cell) return nullptr;
    // The popup explains its cells itself, with the amount received.
    cell->SetShowDetailPopup(false);
    // Row gives null for a currency that has no row in the table, and that null is passed on.
    cell->SetupItem(type, amount, Row(type));
    if (specialBox) cell->SetSpecialBoxEffect(true);
    cell->OnItemClicked.Connect(this, &RewardClaimPopupUI::OnCurrencyCellClicked);
    // Being in this list is what lets ClearCells remove the cell and PlayCellCascade animate it.
    _itemDisplayComponents.emplace_back(cell);
    return cell;
}

// The detail screen receives its parameters by position: the currency type first, then the amount
// shown on the cell.
void RewardClaimPopupUI::OnCurrencyCellClicked(ECurrencyType type, int amount) {
    ScreenRegistry::ShowByName(kItemDetailPopup, UIParams{type, amount});
}

void RewardClaimPopupUI::AddChipCell(const std::shared_ptr<Chip>& chip, bool specialBox) {
    engine::Node* node = Instantiate(_chipItemPrefab, _scrollContent.Get());
    if (!node || !reward_tiles::FillChip(*node, chip, {.specialBox = specialBox})) return;
    // Chips, gear and modules share this list of plain nodes, which ClearCells and PlayCellCascade
    // go through after the currency cells.
    _otherComponents.emplace_back(node);
}

void RewardClaimPopupUI::AddEquipmentCell(const std::shared_ptr<Equipment>& equipment, bool specialBox) {
    engine::Node* node = Instantiate(_equipmentItemPrefab, _scrollContent.Get());
    if (!node || !reward_tiles::FillEquipment(*node, equipment, {.specialBox = specialBox})) return;
    _otherComponents.emplace_back(node);
}

void RewardClaimPopupUI::AddModuleCell(const ArkModuleDataSO* module) {
    engine::Node* node = Instantiate(_moduleIconPrefab, _scrollContent.Get());
    if (!node || !reward_tiles::FillArkModule(*node, module)) return;
    _otherComponents.emplace_back(node);
}

void RewardClaimPopupUI::AddVanguardModuleCell(const VanguardModuleDataSO* module) {
    engine::Node* node = Instantiate(_moduleIconPrefab, _scrollContent.Get());
    if (!node || !reward_tiles::FillVanguardModule(*node, module)) return;
    _otherComponents.emplace_back(node);
}

void RewardClaimPopupUI::SizeToCells() {
    // A count equal to the threshold still gets the small size: with a threshold of 10, ten cells
    // stay small and eleven switch to large. The frame and the scroll view change together, both
    // along axis 1, the height.
    const bool large = static_cast<int>(CellCount()) > _itemCountThreshold;
    if (_popupContainer)
        _popupContainer->SetSizeWithCurrentAnchors(1, large ? _largePopupHeight : _smallPopupHeight);
    if (_scrollView)
        if (auto* rect = _scrollView->GetNode()->GetComponent<engine::RectTransform>())
            rect->SetSizeWithCurrentAnchors(1, large ? _largeScrollHeight : _smallScrollHeight);
}

engine::Task<> RewardClaimPopupUI::ScrollToTopNextFrameAsync() {
    co_await engine::NextFrame();
    // The popup may have been closed during the frame of waiting, so its state is checked again
    // before anything is touched.
    if (!IsOpenAndActive() || !_scrollView) co_return;
    // The layout is brought up to date first, since a normalized position depends on the content's
    // final height. On axis 1, the value 1 is the top.
    if (_scrollView->content) engine::UiLayout::RebuildNow(_scrollView->content->GetNode());
    _scrollView->SetNormalizedPosition(1, 1);
}

}  // namespace cb
